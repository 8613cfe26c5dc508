#pragma once
// The windows that lead to the reports on assignments.
//
// WVDT:WININFDOT, "Informes de Definición (Asignación)", holds the two options every assignment
// report reads (GLO:SALTO, a page per group, and GLO:RETIRADOS, retired staff included) and opens
// either the reports by element or the classified reports.
//
// WNDT:WININFGEN, "Informes de Definición de Asignación por Elemento", takes the range of
// elements GLO:CLASE_DOTA_D / GLO:CLASE_DOTA_H (each bound checked against the catalogue, with
// its lookup) and runs the general report on its own thread, or starts the needs by size as an
// option of its own, which takes the range and options as they stand and leaves the window free.
// The reports are offered only while both bounds are filled. Neither window gives its values a
// default: each shows what the last window of the process left.

#include "common/context.hpp"

namespace qvdt {

void WinInfDot(Context& ctx);  // WVDT:WININFDOT
void WinInfGen(Context& ctx);  // WNDT:WININFGEN

}  // namespace qvdt
