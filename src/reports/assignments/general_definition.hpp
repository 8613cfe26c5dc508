#pragma once
// The general definition report: the assignments of a range of elements (GLO:CLASE_DOTA_D to
// GLO:CLASE_DOTA_H), one line per employee who holds the element, grouped by element with the
// element's total quantity, a new page after each total when GLO:SALTO is 1. Active and inactive
// assignments print alike; employees whom the user may not see are left out, and retired ones
// unless GLO:RETIRADOS is set. An employee who is not on file prints with a blank name and
// counts as active; an element not in the catalogue prints with a blank description and sex.
// Pages are numbered straight through, page breaks included.

#include "common/context.hpp"
#include "reports/assignments/assignment_rows.hpp"
#include "runtime/report/layout.hpp"
#include "runtime/report/run.hpp"

namespace qvdt {

void RptDteG(Context& ctx);  // WNDT:RPTDTEG

namespace assignment_reports {

// The layout, with the heading of the handling mode (GLO:BOTON element 240 "P": protective
// equipment) and the page break after each element's total (GLO:SALTO).
report::Layout generalLayout(const Glo& glo);
// Prints the assignments of the range on `run`; returns how many lines were printed.
long feedGeneral(Context& ctx, report::Run& run, Output& output);

}  // namespace assignment_reports
}  // namespace qvdt
