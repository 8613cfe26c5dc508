#pragma once
// QVDT:RPTGENDLE, "Generacion de Entregas": generates the delivery lines of the controls in
// GLO:QTX, writes their totals, prints the result report (every assignment examined, with its
// reason) and shows the run log when the run wrote into it. GLO:QTX is emptied at the end.
// The run is on the option's thread, with a progress window whose "Cancelar" stops it between
// controls.

#include <vector>

#include "common/context.hpp"
#include "deliveries/generation/lines.hpp"
#include "runtime/report/layout.hpp"

namespace qvdt {

void RptGenDle(Context& ctx);

namespace generation {
// The result report's layout and its pages for the rows, in the order of the setting.
report::Layout resultLayout();
// The minimum salary of the run: the legal one of the delivery year, else "Qvdt:Salminimo";
// tells the clerk when there is none.
double runMinimumSalary(Context& ctx);
}  // namespace generation

}  // namespace qvdt
