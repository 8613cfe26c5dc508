#pragma once
// The endowment tables: the element catalogue, the rules that entitle structure codes to elements,
// the assignments of elements to employees, the delivery controls and their lines, and the
// calendar of delivery periods.

#include <cstdint>
#include <string>

#include "runtime/db/table.hpp"
#include "runtime/values/date.hpp"

namespace suite {

// CDT: element catalogue, one row per endowment or protective-equipment element.
struct Cdt {
    std::string clase_dota;         // element code
    std::string descripcion;        // description
    std::string sexo;               // sex the element is meant for: "M", "F" or "U" (either)
    double vlr_unit = 0;            // unit value; the value of a delivery line comes from it
    std::int16_t ind_per = 0;       // 1 = permanent element (left out of period generations)
    std::string tp_asig;            // assignment type: "Manual" or "Automatica"
    std::string indestruadm;        // "1" = delivered by administrative structure (rules in DRS)
    std::string indice;             // structure kind by which the element is delivered
    std::string indnrosalmin;       // "1" = the salary cap applies, counted in minimum salaries
    double dia_min = 0;             // minimum days worked in the period to be entitled
    double top_slr = 0;             // salary cap as a number of minimum salaries
    double cnt_exis = 0;            // initial stock
    std::string articulo;           // inventory article of the element
    std::string tipoelemento;       // "Dotacion", "Proteccion" or "Ambos"
    std::string color;              // colour
    std::int32_t periodicidad = 0;  // periodicity in days; copied into new rules

    static const db::Table<Cdt>& table();
};

// DRS: rule entitling one administrative-structure code to one element, with its criteria.
struct Drs {
    std::string clase_dota;         // element code
    std::string indice;             // structure kind
    std::string codindice;          // structure code within the kind
    double dia_min = 0;             // minimum days worked to be entitled
    double top_slr = 0;             // salary cap in minimum salaries
    values::Date ult_etg;           // date of the last delivery
    std::string indnrosalmin;       // "1" = the salary cap applies
    std::int32_t periodicidad = 0;  // periodicity in days

    static const db::Table<Drs>& table();
};

// DTE: assignment of an element to an employee, with size and quantity per delivery.
struct Dte {
    std::string empleado;       // employee code
    std::string clase_dota;     // element code
    std::string talla;          // size; blank = no size assigned yet
    double cantidad = 0;        // quantity handed out at each delivery
    values::Date ult_etg;       // date of the last delivery
    std::uint8_t estado = 1;    // 1 = active assignment; any other value = inactive
    values::Date fecha_estado;  // date on which the row was created or last activated
    std::string observacion;    // remark
    std::string cdgcia;         // company code
    std::string nrocontrato;    // contract number

    static const db::Table<Dte>& table();
};

// DLC: delivery control, the header of one element's delivery for a period (and structure code).
struct Dlc {
    std::string cnsdlc;      // control number: date and clock, or clock "#" kind and code
    std::string clase_dota;  // element code
    std::string indice;      // structure kind of a control by structure; blank by element
    std::string codindice;   // structure code of a control by structure; blank by element
    values::Date fch_etg;    // delivery date
    values::Date fini;       // period start
    values::Date ffin;       // period end
    std::string nro_etg;     // delivery number of the element (and structure code)
    double cnt_etg = 0;      // total quantity delivered by the lines
    double valor = 0;        // total value of the lines
    double totalemp = 0;     // number of lines
    std::string estado;      // blank = open, "1" = closed

    static const db::Table<Dlc>& table();
};

// DLE: delivery line of one employee and element within a control, with a snapshot of the
// employee's organisational fields taken when the line is made.
struct Dle {
    std::string cnsdlc;           // control the line belongs to
    std::string empleado;         // employee code
    std::string clase_dota;       // element code (the control's)
    std::string indice;           // structure kind (the control's; blank by element)
    std::string codindice;        // structure code (the control's; blank by element)
    values::Date fch_etg;         // delivery date
    std::string apellido;         // employee's name at delivery: surnames, one blank, first names
    std::string sexo;             // employee's sex at delivery
    std::string ccosto;           // employee's cost centre at delivery
    std::string oficio;           // employee's trade at delivery
    std::string nro_etg;          // delivery number, copied from the control
    double cnt_etg = 0;           // quantity delivered
    std::string tll_dte;          // size delivered; blank = no size
    values::Date fch_ret;         // employee's retirement date when the line was made
    double dia_prd = 0;           // days worked in the period when the line was generated
    double valor = 0;             // value of the line
    std::string compania;         // employee's company
    std::string tipo_nom;         // employee's payroll type
    std::string clase_nom;        // employee's payroll class
    std::string cod_nom3;         // employee's third payroll code
    std::string cod_nom4;         // employee's fourth payroll code
    std::string rel_laboral;      // employee's labour relation
    std::string rel_sindical;     // employee's union relation
    std::string area;             // employee's area
    std::string dpto;             // employee's department
    std::string grupo;            // employee's group
    std::string subgrupo;         // employee's subgroup
    std::string ubicacion;        // employee's location
    std::string nivel;            // employee's level
    std::string seccion;          // employee's section
    std::string sucursal;         // employee's branch (from EMP.SUC_CIA)
    std::string clase_emp;        // employee class
    std::string division;         // employee's division
    std::string subdivision;      // employee's subdivision
    std::string proyecto;         // employee's project
    std::string estado;           // blank = recorded, "E" = original voucher printed, "1" = closed
    std::string observacion;      // remark
    std::int64_t mvi_salida = 0;  // inventory document (MVI) that issued the line's stock; 0 = not issued

    static const db::Table<Dle>& table();
};

// CPDT: calendar of delivery periods, maintained by the sibling endowment module.
struct Cpdt {
    values::Date f_ini;  // first day of the period
    values::Date f_fin;  // last day of the period
    std::string estado;  // "1" = closed

    static const db::Table<Cpdt>& table();
};

}  // namespace suite
