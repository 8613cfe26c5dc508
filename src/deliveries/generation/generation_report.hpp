#pragma once
// QVDT:RPTGENDLE, "Generacion de Entregas": generates the delivery lines of the controls in
// GLO:QTX, writes their totals, shows the run log when the run wrote into it, and prints the
// result report (every assignment examined, with its reason) where the clerk chose in the output
// device dialog; its preview exports the rows, and its text file holds one line per row with the
// export's columns. GLO:QTX is emptied at the end. The run is on the option's thread, with a
// progress window whose "Cancelar" stops it between controls; a cancelled run reports the
// controls it finished, every page noted "Generación cancelada".

#include <vector>

#include "common/context.hpp"
#include "deliveries/generation/lines.hpp"
#include "runtime/report/layout.hpp"
#include "runtime/report/run.hpp"

namespace qvdt {

void RptGenDle(Context& ctx);

namespace generation {
// The result report's layout.
report::Layout resultLayout();
// Feeds the rows, in the report's order, to `run`: the first code of a row is the
// element when `byElement`, else the employee. `each` (when given) is called after each row is
// printed.
void printResult(report::Run& run, const ResultRows& rows, bool byElement,
                 const std::function<void(const ResultRow&)>& each = {});
// The minimum salary of the run: the legal one of the delivery year, else "Qvdt:Salminimo";
// tells the clerk when there is none.
double runMinimumSalary(Context& ctx);
}  // namespace generation

}  // namespace qvdt
