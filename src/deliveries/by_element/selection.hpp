#pragma once
// QVDT:SLCTAGDLC, "Control de Entregas de Elementos de Dotacion": the open controls of the
// period, delivery date and element range (and structure-code range), to mark and generate, to
// generate all at once, or to extract one: its lines are deleted and, when their stock left at
// generation, it comes back to the warehouse, all in one transaction. On closing it offers to
// delete the controls of the list that were left without lines.

#include <memory>
#include <string>
#include <vector>

#include "common/context.hpp"
#include "common/inventory_movements.hpp"
#include "suite/tables/endowment.hpp"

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

enum class Extraction { Done, NotOpen, Failed, NotStarted };
// Deletes `lines` of the open control `cnsdlc`, returning the stock of those whose `giveBack`
// is set, all in one transaction; `returns` is the window's return writer (made on first use).
// A failure rolls everything back, and the next return writes a new header.
Extraction extractControl(Context& ctx, const std::string& cnsdlc, std::vector<suite::Dle>& lines,
                          const std::vector<bool>& giveBack, std::unique_ptr<InventoryMovements>& returns);
// The exported procedure: the level of the classification queue.
void SlcTagDlc(Context& ctx);

}  // namespace qvdt
