#pragma once
// The summaries by size that the classified assignment window offers as "Resumido por Talla":
// the quantity by classification group, element and size, of the assignments (QV2DT:RPTDTECLARES)
// or of the deliveries made to the same employees (QV2DT:RPTDLEEMPRES). They stand in for those
// of the second endowment module, under its names: each takes the page break per group as its
// one parameter, and reads the classification (GLO:FILTRADO and the used levels of GLO:QCL) as the
// window leaves it. Retired employees count only with GLO:RETIRADOS.

#include "common/context.hpp"

namespace qvdt {

// Installs both as procedures of the sibling module (idempotent).
void installSizeSummaries();

void RptDteClaRes(Context& ctx, bool pageBreakPerGroup);  // assignments by size
void RptDleEmpRes(Context& ctx, bool pageBreakPerGroup);  // deliveries by size

}  // namespace qvdt
