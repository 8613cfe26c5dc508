#pragma once
// QVDT:SLCTAGDLC, "Control de Entregas de Elementos de Dotacion": the open controls of the
// period, delivery date and element range (and structure-code range), to mark and generate, to
// generate all at once, or to extract one: its lines are deleted and, when their stock left at
// generation, it comes back to the warehouse, all in one transaction. On closing it offers to
// delete the controls of the list that were left without lines.

#include <string>

#include "common/context.hpp"

namespace qvdt {

// A structure level and its code range, as the classification left them.
struct LevelRange {
    std::string clasifica;
    std::string desde;
    std::string hasta;
    bool set() const { return !clasifica.empty() && !desde.empty() && !hasta.empty(); }
};

// The level of the classification queue's current entry (the last one, as the choice of delivery
// leaves it).
LevelRange currentLevel(const Context& ctx);

void SlcTagDlc(Context& ctx, const LevelRange& level);
// The exported procedure: the level of the classification queue.
void SlcTagDlc(Context& ctx);

}  // namespace qvdt
