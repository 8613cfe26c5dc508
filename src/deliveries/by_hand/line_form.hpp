#pragma once
// WVDT:FRMDLE, "Registro de Movimiento de Elementos": one delivery line of the current control
// (the DLC buffer) recorded, changed, deleted or shown by hand, with the request in
// GLOBALREQUEST. The form is audited (file code "DLE").
//
// A new line takes the control's element, structure, delivery number and date, and the remark
// in GLO:INPUT. The user names the employee by code or through the lookup of the employee's
// assignments of the element; the line then takes the assignment's size and quantity and a copy
// of the employee's personal and organisational data as they are that day. A size or quantity
// typed afterwards is kept. A new line's value is the element's unit value times its quantity;
// a new quantity on a change keeps the line's own unit value.
// The element and, on a change, the employee (the line's key) are not edited.
//
// A change of a line whose stock already left the warehouse (DLE:MVI_SALIDA) issues the extra
// quantity or gives back what it no longer holds (all of it, and all of the new size out, when
// the size changed); deleting such a line gives back all it held. Both under the user's company
// (GLO:CIAUSR) in today's month.
//
// The line, its stock movements and balances, the control's recounted quantity and number of
// lines, and the audit entries commit together; a line never joins, changes or leaves a control that is no
// longer open, and an employee has one line per control.

#include "common/context.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

// The employee's surname, one blank and first names, each clipped.
std::string employeeName(const suite::Emp& employee);

void FrmDle(Context& ctx);

}  // namespace qvdt
