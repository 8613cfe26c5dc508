#include "reports/deliveries/voucher_effects.hpp"

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>
#include <utility>

#include "common/inventory_movements.hpp"
#include "common/pass_through.hpp"
#include "runtime/db/records.hpp"

namespace qvdt::vouchers {

using db::Sql;

namespace {
// Employees a statement: few statements, and well within the values that both engines bind.
constexpr std::size_t kChunk = 2000;
}  // namespace

void VoucherEffects::markDelivered(const suite::Dle& line) {
    marks_.push_back({line.cnsdlc, line.empleado});
}

void VoucherEffects::discharge(const suite::Dle& line, const suite::Cdt& element) {
    discharges_.push_back({line, stockArticle(element)});
}

namespace {

// Calls `each` with conditions "CNSDLC = … AND EMPLEADO IN (…)" that together choose the lines
// of `keys`: one control at a time, so that both engines go straight to the rows by the key.
void forKeys(std::vector<VoucherEffects::Key> keys, const std::function<void(const Sql&)>& each) {
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return std::tie(a.cnsdlc, a.empleado) < std::tie(b.cnsdlc, b.empleado);
    });
    for (std::size_t from = 0; from < keys.size();) {
        std::size_t to = from;
        Sql employees;
        while (to < keys.size() && to - from < kChunk && keys[to].cnsdlc == keys[from].cnsdlc) {
            if (to > from) employees << ", ";
            employees << keys[to].empleado;
            ++to;
        }
        each(Sql{"CNSDLC = "} << keys[from].cnsdlc << " AND EMPLEADO IN (" << employees << ")");
        from = to;
    }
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
        std::vector<Key> candidates;
        for (const Discharge& d : discharges_) candidates.push_back({d.line.cnsdlc, d.line.empleado});
        std::set<std::pair<std::string, std::string>> inStock;
        forKeys(candidates, [&](const Sql& keys) {
            auto cursor = db.query(Sql{"SELECT CNSDLC, EMPLEADO FROM DLE WHERE MVI_SALIDA = "}
                                   << 0 << " AND " << keys << db.dialect().lockRows());
            db::Row row;
            while (cursor->next(row)) inStock.insert({db::asText(row[0]), db::asText(row[1])});
        });
        InventoryMovements issues{ctx, MovementKind::Issue, ctx.glo.compania, ctx.glo.traninvsalida};
        std::vector<Key> issued;
        try {
            for (Discharge& d : discharges_) {
                if (!inStock.erase({d.line.cnsdlc, d.line.empleado})) continue;
                d.line.mvi_salida = 0;
                if (issues.move(d.line, d.articulo, d.line.fch_etg, d.line.cnsdlc))
                    issued.push_back({d.line.cnsdlc, d.line.empleado});
            }
            issues.recalculate();
        } catch (const MovementLineFailed& error) {
            throw StatementStop{error,
                                std::string{kMovementLineFailed} + stopMessage(error, StopForm::Short)};
        }
        forKeys(issued, [&](const Sql& keys) {
            db.execute(Sql{"UPDATE DLE SET MVI_SALIDA = "} << issues.header() << " WHERE MVI_SALIDA = " << 0
                                                           << " AND " << keys);
        });
        outcome.discharged = issued.size();
    }

    forKeys(marks_, [&](const Sql& keys) {
        outcome.marked += static_cast<std::size_t>(
            db.execute(Sql{"UPDATE DLE SET ESTADO = "}
                       << std::string{"E"} << " WHERE ESTADO = " << std::string{} << " AND " << keys));
    });
    tx.commit();
    return outcome;
}

}  // namespace qvdt::vouchers
