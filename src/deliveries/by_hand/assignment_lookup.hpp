#pragma once
// WVDT:BRWDTE, "Consulta de Dotación Por Empleado": the assignments of the current control's
// element (the DLC buffer), by employee, to choose one for a delivery line. For a control by
// trade (structure kind "OFICIO" in any case) only the employees whose trade is the control's
// code are offered; employees whom the user may not see are never listed. "Seleccionar" leaves
// the assignment in the DTE buffer with the response "completed".

#include "common/context.hpp"

namespace qvdt {

void BrwDte(Context& ctx);

}  // namespace qvdt
