#include "suite/tables/employees.hpp"

namespace suite {
namespace {

// In the order the suite has always matched them; the first row a name matches wins.
constexpr StructureColumn kEmployeeStructureColumns[] = {
    {"Area", "AREA"},
    {"Depto", "DPTO"},
    {"Oficio", "OFICIO"},
    {"Ccosto", "CCOSTO"},
    {"RelacionSindical", "REL_SINDICAL"},
    {"RelacionLaboral", "REL_LABORAL"},
    {"Grupo", "GRUPO"},
    {"Subgrupo", "SUBGRUPO"},
    {"Ubicacion", "UBICACION"},
    {"Nivel", "NIVEL"},
    {"Sucursal", "SUC_CIA"},
    {"Seccion", "SECCION"},
    {"Producto", "PRODUCTO"},
    {"Proyecto", "PROYECTO"},
    {"TipoNomina", "TIPO_NOM"},
    {"ClaseNomina", "CLASE_NOM"},
    {"ClaseEmpleado", "CLASE_EMP"},
    {"ContratoTrabajo", "TP_CONTR"},
    {"Division", "DIVISION"},
    {"Subdivision", "SUBDIVISION"},
};

}  // namespace

std::span<const StructureColumn> employeeStructureColumns() {
    return kEmployeeStructureColumns;
}

const db::Table<Emp>& Emp::table() {
    static const db::Table<Emp> t{
        "EMP",
        {
            db::text("EMPLEADO", &Emp::empleado, 21),
            db::text("APELLIDO", &Emp::apellido, 161),
            db::text("NOMBRE", &Emp::nombre, 161),
            db::text("SEXO", &Emp::sexo, 2),
            db::date("F_INGRESO", &Emp::f_ingreso),
            db::date("F_ANTIGUEDAD", &Emp::f_antiguedad),
            db::text("AREA", &Emp::area, 21),
            db::text("OFICIO", &Emp::oficio, 21),
            db::text("TIPO_NOM", &Emp::tipo_nom, 5),
            db::text("CLASE_NOM", &Emp::clase_nom, 5),
            // The two further payroll codes are unnamed; they take the names of their copies in DLE.
            db::text("COD_NOM3", &Emp::cod_nom3, 5),
            db::text("COD_NOM4", &Emp::cod_nom4, 5),
            db::text("REL_LABORAL", &Emp::rel_laboral, 21),
            db::text("REL_SINDICAL", &Emp::rel_sindical, 21),
            db::text("GRUPO", &Emp::grupo, 21),
            db::text("SUBGRUPO", &Emp::subgrupo, 21),
            db::text("DOCTO_IDENT", &Emp::docto_ident, 21),
            // Our width, as the other structure codes.
            db::text("REL_SUCURSAL", &Emp::rel_sucursal, 21),
            db::text("DPTO", &Emp::dpto, 21),
            db::text("CCOSTO", &Emp::ccosto, 21),
            db::text("ESTADO", &Emp::estado, 2),
            db::date("F_RETIRO", &Emp::f_retiro),
            // Our width, as the other structure codes.
            db::text("TP_CONTR", &Emp::tp_contr, 21),
            db::text("JORNADA", &Emp::jornada, 2),
            db::real("N_HRS_P", &Emp::n_hrs_p),
            // Our width, as an employee code, which it stands for in the delivery form.
            db::text("TERCERO", &Emp::tercero, 21),
            db::text("CLASE", &Emp::clase, 5),
            db::text("UBICACION", &Emp::ubicacion, 21),
            db::text("NIVEL", &Emp::nivel, 21),
            db::text("SECCION", &Emp::seccion, 21),
            db::text("SUC_CIA", &Emp::suc_cia, 21),
            db::text("COMPANIA", &Emp::compania, 21),
            db::text("CLASE_EMP", &Emp::clase_emp, 21),
            db::text("DIVISION", &Emp::division, 21),
            db::text("SUBDIVISION", &Emp::subdivision, 21),
            db::text("PROYECTO", &Emp::proyecto, 21),
            // The entitlement conditions by structure name this column for the kind "Producto".
            db::text("PRODUCTO", &Emp::producto, 21),
            // One report names the branch by this name.
            db::twin<Emp>("SUCURSAL", "SUC_CIA"),
        },
        {
            db::unique("EMPLLAVE", {"EMPLEADO"}),
            // Employee browses: by surname, and by identity document.
            db::key("EMPLLAVE5", {"APELLIDO", "NOMBRE", "EMPLEADO"}),
            db::key("EMPLLAVE7", {"DOCTO_IDENT"}),
        }};
    return t;
}

const db::Table<Emr>& Emr::table() {
    static const db::Table<Emr> t{"EMR",
                                  {
                                      db::text("EMPLEADO", &Emr::empleado, 21),
                                      db::date("F_RETIRO", &Emr::f_retiro),
                                      db::date("F_ANTIGUEDAD", &Emr::f_antiguedad),
                                  },
                                  // Our key: the days worked read an employee's employments in
                                  // the order of their starts.
                                  {db::unique("EMRLLAVE", {"EMPLEADO", "F_ANTIGUEDAD"})}};
    return t;
}

}  // namespace suite
