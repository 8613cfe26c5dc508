#include "reports/deliveries/voucher_effects.hpp"

#include <algorithm>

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
    discharges_.push_back({line, element.articulo});
}

VoucherEffects::Outcome VoucherEffects::commit(Context& ctx) {
    Outcome outcome;
    if (empty()) return outcome;
    db::Connection& db = ctx.db();
    db::Transaction tx{db};
    for (std::size_t from = 0; from < marks_.size(); from += kChunk) {
        std::size_t to = std::min(marks_.size(), from + kChunk);
        Sql keys;
        for (std::size_t i = from; i < to; ++i) {
            if (i > from) keys << ", ";
            keys << "(" << marks_[i].cnsdlc << ", " << marks_[i].empleado << ")";
        }
        outcome.marked += static_cast<std::size_t>(db.execute(
            Sql{"UPDATE DLE SET ESTADO = "} << std::string{"E"} << " WHERE ESTADO = " << std::string{}
                                            << " AND (CNSDLC, EMPLEADO) IN (VALUES " << keys << ")"));
    }
    tx.commit();
    return outcome;
}

}  // namespace qvdt::vouchers
