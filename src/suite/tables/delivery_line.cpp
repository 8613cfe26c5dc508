/*
 * Fills the employee part of a delivery line from an employee record in memory; nothing is written
 * to the database here.
 */
#include "suite/tables/delivery_line.hpp"

#include "runtime/values/text.hpp"

namespace suite {

void copyEmployee(Dle& line, const Emp& e) {
    // Both parts are clipped before joining, so padding does not widen the gap: PEREZ and ANA give
    // "PEREZ ANA".
    line.apellido = std::string{values::clip(e.apellido)} + " " + std::string{values::clip(e.nombre)};
    line.ccosto = e.ccosto;
    line.sexo = e.sexo;
    line.oficio = e.oficio;
    line.fch_ret = e.f_retiro;
    line.compania = e.compania;
    line.tipo_nom = e.tipo_nom;
    line.clase_nom = e.clase_nom;
    line.cod_nom3 = e.cod_nom3;
    line.cod_nom4 = e.cod_nom4;
    line.rel_laboral = e.rel_laboral;
    line.rel_sindical = e.rel_sindical;
    line.area = e.area;
    line.dpto = e.dpto;
    line.grupo = e.grupo;
    line.subgrupo = e.subgrupo;
    line.ubicacion = e.ubicacion;
    line.nivel = e.nivel;
    line.seccion = e.seccion;
    // The line's branch comes from the company branch, not from rel_sucursal.
    line.sucursal = e.suc_cia;
    line.clase_emp = e.clase_emp;
    line.division = e.division;
    line.subdivision = e.subdivision;
    line.proyecto = e.proyecto;
}

}  // namespace suite
