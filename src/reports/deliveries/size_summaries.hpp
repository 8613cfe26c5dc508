#pragma once
// The size summaries: the delivered quantities of the chosen period by element and size, with the
// sizes as columns and a last column "TOT" (see size_matrix.hpp).
//
//   NOM02863RS          one block per cost centre (its whole code), in the cost-centre, employee
//                       and element ranges, under the user's self-service restriction
//   QVDT:RPTDLCCLARET   one block per classification key of the delivery lines, computed as each
//                       line is read, within the classification that the classification window
//                       left (GLO:FILTRADO, GLO:QCL), in the employee and element ranges
//
// Lines of employees who are retired ("R") or not on file count nowhere. With no delivery line
// at all the clerk is told "No hay Liquidacion"; with none selected, "No se Genero el Resumen".

#include "common/context.hpp"

namespace qvdt {

void Nom02863Rs(Context& ctx);
void RptDlcClaRet(Context& ctx);

}  // namespace qvdt
