#pragma once
// The deliveries by administrative structure: the delivery lines that the definitions-against-
// deliveries window chooses (GLO:FILTRADO, in the order GLO:ORDEN), grouped by structure code and,
// inside it, by employee, one line per delivered element, with the value delivered per employee
// and per structure code.
//
// WNDT:RPTDLEDRS groups on the structure code stored on the line of a delivery by structure, and
// shows the code's description. QVDT:RPTDLEEMP groups on the classification of the line's copy of
// the employee's structure (the used levels of GLO:QCL, the chosen one among them), shows the
// key and its description, totals quantities as well as values, and heads each page with the
// company of the row's company level. With the level "Empleado" it groups nothing: one group
// with a blank key.
//
// Values are printed and summed as stored; the line total of the text file is the stored value,
// which already is the line's amount. With GLO:SALTO each structure group begins a new page.

#include "common/context.hpp"

namespace qvdt {

void RptDleDrs(Context& ctx);  // WNDT:RPTDLEDRS
void RptDleEmp(Context& ctx);  // QVDT:RPTDLEEMP

}  // namespace qvdt
