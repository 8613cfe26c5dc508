#pragma once
// The catalogue listing: the elements of a range of codes, of one assignment type or of all,
// with their sex, unit value, assignment type and permanence.
//
// WNDT:WINRPTCDT, its options window, builds the condition of the range and the type into
// GLO:FILTRADO and runs WNDT:RPTCDT, which lists the catalogue rows of that condition by
// description through the report output shell. Each printed element is an export row and, with
// the output "Archivo", a line of the text file: sex, unit value, code, description and type.

#include "common/context.hpp"

namespace qvdt {

void WinRptCdt(Context& ctx);
void RptCdt(Context& ctx);

}  // namespace qvdt
