#pragma once
// WVDT:MNJDTERLS, "Entrega de Elementos": the delivery manager of a delivery by element. The
// clerk sets the element range, the period and the delivery date, generates the period's
// controls (per element, or per element and structure code) and goes on to generate their lines;
// or, once controls exist, consults them, prints their reports, extracts them or removes the
// lines without a size. Closed controls are never removed.

#include "common/context.hpp"

namespace qvdt {

void MnjDteRls(Context& ctx);

}  // namespace qvdt
