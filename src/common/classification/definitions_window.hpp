#pragma once
// WNDT:WINRPTDLEDRS, "Informe Definición - Entregas,  por Estructura Administrativa": the
// options of the reports of deliveries and of element rules by administrative structure. The
// user reads the structure either by the levels that classify employees ("De Empleados") or by
// the kinds for which element rules exist ("De Elementos"), picks one level or kind and a range
// of its codes, a range of elements and a delivery period, and runs the deliveries report by
// employee structure, the deliveries report by rule structure, or the rules report. The window
// stays open for further runs.

#include "common/context.hpp"

namespace qvdt {

void WinRptDleDrs(Context& ctx);

}  // namespace qvdt
