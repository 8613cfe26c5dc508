#pragma once
// QVDT:SLCEMPDTE, "Historia Entregas por Empleado": the employees the user may see, the elements
// assigned to the highlighted one, and the deliveries of the highlighted assignment with their
// control's date, period and structure. Opened with the select request it serves as an employee
// lookup: the chosen employee is left in the EMP buffer and the response is "completed".

#include "common/context.hpp"

namespace qvdt {

void SlcEmpDte(Context& ctx);

}  // namespace qvdt
