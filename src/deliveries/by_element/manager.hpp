#pragma once
// WVDT:MNJDTERLS, "Entrega de Elementos": the delivery manager of a delivery by element. The
// clerk sets the element range, the period and the delivery date, generates the period's
// controls (per element, or per element and structure code) and goes on to generate their lines;
// or, once controls exist, consults them, prints their reports, extracts them or removes the
// lines without a size. Closed controls are never removed.

#include <cstdint>
#include <vector>

#include "common/context.hpp"
#include "runtime/db/sql.hpp"

namespace qvdt {

void MnjDteRls(Context& ctx);

namespace delivery_manager {

// The conditions (" WHERE …") of the controls the manager works on: those of the option's element
// range and period, by element; by structure, one for each code in QESTRU, matching its kind and
// code exactly. `openOnly` leaves the closed ones out.
std::vector<db::Sql> controlsOfPeriod(const Context& ctx, bool byStructure, bool openOnly);
// "Extracción": removes the open controls of the period with their lines, in the caller's
// transaction, and returns how many controls went. The stock that left the warehouse for those
// lines comes back with them, under GLO:COMPANIA and GLO:TRANINVDEVOLU in today's month.
std::int64_t extractOpenControls(Context& ctx, bool byStructure);
// "Borrado No Asignados": removes the lines without a size of the open controls of the period,
// the employees' assignments of that element that have no size either, and the controls that
// lost lines here and have none left; in the caller's transaction, giving back the stock of
// the lines removed as the extraction does. Returns the lines removed.
std::int64_t removeUnsizedLines(Context& ctx, bool byStructure);

}  // namespace delivery_manager

}  // namespace qvdt
