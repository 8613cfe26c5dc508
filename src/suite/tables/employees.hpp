#pragma once
// Employees as the endowment module reads them (it never writes them), and their earlier
// employments.

#include <span>
#include <string>
#include <string_view>

#include "runtime/db/table.hpp"
#include "runtime/values/date.hpp"

namespace suite {

// EMP: employees. Each organisational column holds the employee's code for one structure kind.
struct Emp {
    std::string empleado;       // employee code
    std::string apellido;       // surnames
    std::string nombre;         // first names
    std::string sexo;           // sex letter
    values::Date f_ingreso;     // hiring date
    values::Date f_antiguedad;  // seniority date: start of the current employment
    std::string area;           // area
    std::string oficio;         // trade (position)
    std::string tipo_nom;       // payroll type (TNM)
    std::string clase_nom;      // payroll class
    std::string cod_nom3;       // third payroll code, copied into delivery lines
    std::string cod_nom4;       // fourth payroll code, copied into delivery lines
    std::string rel_laboral;    // labour relation
    std::string rel_sindical;   // union relation
    std::string grupo;          // group
    std::string subgrupo;       // subgroup
    std::string docto_ident;    // identity document
    std::string rel_sucursal;   // branch as the delivery generation selects it
    std::string dpto;           // department
    std::string ccosto;         // cost centre
    std::string estado;         // blank = active, "R" = retired
    values::Date f_retiro;      // retirement date; none while active
    std::string tp_contr;       // contract type
    std::string jornada;        // working-day type
    double n_hrs_p = 0;         // hours per working day
    std::string tercero;        // counterparty code (structure kind "Tercero")
    std::string clase;          // employee class as printed on vouchers
    std::string ubicacion;      // location
    std::string nivel;          // level
    std::string seccion;        // section
    std::string suc_cia;        // company branch
    std::string compania;       // the employee's company
    std::string clase_emp;      // employee class (structure kind "ClaseEmpleado")
    std::string division;       // division
    std::string subdivision;    // subdivision
    std::string proyecto;       // project
    std::string producto;       // product (structure kind "Producto")

    static const db::Table<Emp>& table();
};

// A structure kind by its name ("Ccosto", "Oficio", as TRC and DTR write it) and what holds an
// employee's code for it: an EMP column, qualified or not, or a field.
struct StructureColumn {
    std::string_view kind;
    std::string_view column;
};

// The twenty kinds that have a column of their own in EMP, each with that unqualified column.
// The classification queue and the entitlement windows match kind names against it.
std::span<const StructureColumn> employeeStructureColumns();

// EMR: earlier employments of an employee.
struct Emr {
    std::string empleado;       // employee code
    values::Date f_retiro;      // retirement date of that employment
    values::Date f_antiguedad;  // start date of that employment

    static const db::Table<Emr>& table();
};

}  // namespace suite
