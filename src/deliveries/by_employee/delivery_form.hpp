#pragma once
// WNDT:FRMDLEPOREMP, "Registro de Entrega por Empleado": records, changes or deletes one delivery
// line of the employee chosen in the per-employee delivery window.
//
// It works on what its caller leaves current: the employee (EMP buffer), the line (DLE buffer:
// the selected line, or anything for an insert), the window's period (GLO:FCH_INI, GLO:FCH_FNL)
// and the delivery date (GLO:FCH_ETG); the request comes in GLOBALREQUEST and GLOBALRESPONSE is
// "completed" when the clerk accepted it.
//
// A change of a line whose stock already left (DLE:MVI_SALIDA) moves the difference with it: the
// extra quantity leaves, what the line no longer holds comes back, and a new size takes all of the
// old size back and all of the new one out.
//
// On "Aceptar" every question is asked first (the assignment's update, the issue or the return
// of the stock); then the employee's assignment, the line's delivery control, the stock
// movement, the line and its audit entries commit together, or none of them does. A new line
// joins the open control of its element and period with the earliest delivery date, or a new
// control; its value is the element's unit value times the quantity. An employee has at most
// one line of an element in a period: a second one is refused before anything is written. A
// line whose control is no longer open is neither changed nor deleted (checked when "Aceptar" is
// pressed and again inside the transaction). A change of quantity or size revalues the line at
// its own unit value, unless the clerk typed its value.

#include "common/context.hpp"

namespace qvdt {

void FrmDlePorEmp(Context& ctx);

}  // namespace qvdt
