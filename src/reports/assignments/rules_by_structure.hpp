#pragma once
// WNDT:RPTDRSCDT, the rules by administrative structure: which elements each code of one
// structure kind is entitled to, for the range of codes and elements that the definitions-
// against-deliveries window chose (GLO:FILTRADO over DRS, in the order GLO:ORDEN). One group per
// structure code, headed by the code and its description; one line per element with its
// description, the sex it is meant for and its periodicity in days. With GLO:SALTO each group's
// footer starts a new page, on which the next group begins.

#include "common/context.hpp"

namespace qvdt {

void RptDrsCdt(Context& ctx);  // WNDT:RPTDRSCDT

}  // namespace qvdt
