#include "reports/deliveries/voucher_effects.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "common/inventory_movements.hpp"
#include "runtime/db/records.hpp"

namespace qvdt::vouchers {

using db::Sql;

namespace {
// Lines a statement: two values each, well within what both engines bind.
constexpr std::size_t kChunk = 400;
}  // namespace

void VoucherEffects::markDelivered(const suite::Dle& line) {
    marks_.push_back({line.cnsdlc, line.empleado});
}

void VoucherEffects::discharge(const suite::Dle& line, const suite::Cdt& element) {
    discharges_.push_back({line, stockArticle(element)});
}

namespace {

// "(CNSDLC, EMPLEADO) IN (VALUES (…), …)" over keys [from, to).
template <typename KeyOf, typename Item>
Sql keysIn(const std::vector<Item>& items, std::size_t from, std::size_t to, KeyOf keyOf) {
    Sql keys;
    for (std::size_t i = from; i < to; ++i) {
        const VoucherEffects::Key& key = keyOf(items[i]);
        if (i > from) keys << ", ";
        keys << "(" << key.cnsdlc << ", " << key.empleado << ")";
    }
    return Sql{"(CNSDLC, EMPLEADO) IN (VALUES "} << keys << ")";
}

}  // namespace

VoucherEffects::Outcome VoucherEffects::commit(Context& ctx) {
    Outcome outcome;
    if (empty()) return outcome;
    db::Connection& db = ctx.db();
    db::Transaction tx{db};

    if (!discharges_.empty()) {
        // The lines whose stock is still in the warehouse, read under lock: a clerk printing the
        // same originals at the same time waits here and then finds them issued.
        std::set<std::pair<std::string, std::string>> inStock;
        auto keyOf = [](const Discharge& d) { return Key{d.line.cnsdlc, d.line.empleado}; };
        for (std::size_t from = 0; from < discharges_.size(); from += kChunk) {
            std::size_t to = std::min(discharges_.size(), from + kChunk);
            auto cursor =
                db.query(Sql{"SELECT CNSDLC, EMPLEADO FROM DLE WHERE MVI_SALIDA = "}
                         << 0 << " AND " << keysIn(discharges_, from, to, keyOf) << db.dialect().lockRows());
            db::Row row;
            while (cursor->next(row)) inStock.insert({db::asText(row[0]), db::asText(row[1])});
        }
        InventoryMovements issues{ctx, MovementKind::Issue, ctx.glo.compania, ctx.glo.traninvsalida};
        std::vector<Key> issued;
        for (Discharge& d : discharges_) {
            if (!inStock.erase({d.line.cnsdlc, d.line.empleado})) continue;
            d.line.mvi_salida = 0;
            if (issues.move(d.line, d.articulo, d.line.fch_etg, d.line.cnsdlc))
                issued.push_back({d.line.cnsdlc, d.line.empleado});
        }
        issues.recalculate();
        auto same = [](const Key& k) -> const Key& { return k; };
        for (std::size_t from = 0; from < issued.size(); from += kChunk) {
            std::size_t to = std::min(issued.size(), from + kChunk);
            db.execute(Sql{"UPDATE DLE SET MVI_SALIDA = "} << issues.header() << " WHERE MVI_SALIDA = " << 0
                                                           << " AND " << keysIn(issued, from, to, same));
        }
        outcome.discharged = issued.size();
    }

    auto same = [](const Key& k) -> const Key& { return k; };
    for (std::size_t from = 0; from < marks_.size(); from += kChunk) {
        std::size_t to = std::min(marks_.size(), from + kChunk);
        outcome.marked += static_cast<std::size_t>(db.execute(
            Sql{"UPDATE DLE SET ESTADO = "} << std::string{"E"} << " WHERE ESTADO = " << std::string{}
                                            << " AND " << keysIn(marks_, from, to, same)));
    }
    tx.commit();
    return outcome;
}

}  // namespace qvdt::vouchers
