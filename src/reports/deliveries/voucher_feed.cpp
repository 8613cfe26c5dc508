/*
 * Fetches each element from the database once per Elements object, remembering blank records too,
 * and shows the notice about an original already handed over.
 */
#include "reports/deliveries/voucher_feed.hpp"

#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"

namespace qvdt::vouchers {

const suite::Cdt& Elements::operator()(const std::string& code) {
    auto found = known_.find(code);
    if (found != known_.end()) return found->second;
    suite::Cdt element = db::fetch<suite::Cdt>(db_, {code}).value_or(suite::Cdt{});
    // Map nodes don't move, so references returned for earlier codes stay valid as others are
    // added.
    return known_.emplace(code, std::move(element)).first->second;
}

void tellAlreadyDelivered(Context& ctx) {
    ui::message(ctx.option(), "El original ya fue entregado", "Debe imprimir una copia", ui::Icon::Question);
}

}  // namespace qvdt::vouchers
