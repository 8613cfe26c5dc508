#pragma once
// The classification windows that list the levels of the user's company in GLO:QCL, let the user
// give a level its priority and range in the level form, and turn the used levels into GLO:ORDEN
// and GLO:FILTRADO for what they serve. They are one window with a table of differences:
//
//   QVDT:WINCLADLE      before a delivery by element by structure; may be limited to one level
//                       by setting; closes as completed on "Continuar ".
//   WNDT:WINDTECLA      the classified assignment reports: employee columns, an employee level,
//                       the report options; each "Continuar " runs the chosen report and the
//                       window stays open.
//   QVDT:WINCLADLECOMP  the delivery report by classification and the vouchers: highest priority
//                       first, the company level preset from the suite's values, the order also
//                       for the external voucher library; closes at once, as completed, when the
//                       vouchers come from the per-employee delivery window.
//
// Each leaves GLOBALRESPONSE completed after "Continuar " and cancelled after "Cancelar".

#include "common/context.hpp"

namespace qvdt {

void WinClaDle(Context& ctx);
void WinDteCla(Context& ctx);
void WinClaDleComp(Context& ctx);

}  // namespace qvdt
