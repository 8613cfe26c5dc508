#pragma once
// WNDT:WINSLCFORETG, "Seleccione la Forma de Entrega": where every delivery run begins. By
// employee it opens the per-employee delivery with the delivery date; by element it opens the
// delivery manager, first asking for the classification when deliveries go by administrative
// structure.

#include "common/context.hpp"

namespace qvdt {

void WinSlcForEtg(Context& ctx);

}  // namespace qvdt
