#pragma once
// WVDT:BRWDLC, "Movimiento de Elementos de Dotacion": the open delivery controls of the delivery
// manager's element range and period (and of the classification's structure-code range, when
// one is set), with the lines of the highlighted control, to consult and correct them by hand in
// the control form and the line form. The buttons follow the user's rights; with no right at all
// every form opens to view only.

#include "common/context.hpp"
#include "deliveries/by_element/selection.hpp"

namespace qvdt {

// The controls within `level`'s code range when it is set: the delivery manager hands its own.
void BrwDlc(Context& ctx, const LevelRange& level);
// The exported procedure: the level of the classification queue.
void BrwDlc(Context& ctx);

}  // namespace qvdt
