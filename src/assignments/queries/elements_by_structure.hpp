#pragma once
// QVDT:SLCDRSCDT, "Consulta de Elementos por Estructura Administrativa": the structure codes
// valid for all companies and, for the highlighted one, the elements it is entitled to. Opened
// with the select request it serves as a lookup of structure codes: the chosen code is left in
// the DTS buffer and the response is "completed".

#include "common/context.hpp"

namespace qvdt {

void SlcDrsCdt(Context& ctx);

}  // namespace qvdt
