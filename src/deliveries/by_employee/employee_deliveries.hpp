#pragma once
// QVDT:SLCENTEMP, "Entrega de Elementos por Empleado": the clerk picks one employee, sees every
// delivery line of that employee (or only those of the period), records, changes or removes a
// line through the delivery form, generates the employee's deliveries for the period from the
// assignments, and prints the employee's vouchers.
//
// Opened by the choice of delivery form after it set the delivery date (GLO:FCH_ETG); the period
// starts on that date and leaves GLO:FCH_INI and GLO:FCH_FNL as the clerk last set them. After
// "Recibo" the employee and cost-centre ranges stay set to this employee and line.

#include "common/context.hpp"

namespace qvdt {

void SlcEntEmp(Context& ctx);

}  // namespace qvdt
