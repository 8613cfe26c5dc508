#pragma once
// The delivery controls with their lines, one employee a line.
//
// QVDT:SLCDLE(control), "Consultar Detalles de Entregas por Período": the one control whose number
// it is given, with its lines; "Borrar Control" removes the control with all its lines (after a
// question when it has any) and "Borrarr Empleado" the highlighted line, each as one transaction
// that also gives back the stock that left the warehouse for the lines deleted.
// A control left without lines goes with them; no other control is touched, so a control that
// another user's generation has just made and not yet filled stays. Opened with a blank number
// it shows nothing and offers no deletes.
//
// WVDT:SLCDLC, "Consultar Entregas por Período": every control with its lines, to read only.
//
// Opened with the select request either serves as a lookup of controls: the chosen control is
// left in the DLC buffer and the response is "completed".

#include <string>

#include "common/context.hpp"

namespace qvdt {

void SlcDle(Context& ctx, const std::string& control);
void SlcDlc(Context& ctx);

}  // namespace qvdt
