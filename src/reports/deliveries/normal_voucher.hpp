#pragma once
// NOM02866R, the normal delivery voucher: one voucher per employee with the delivered elements,
// sizes and quantities, the employee's statement that the company delivered them, and the
// signature block. An original leaves out the lines whose original was printed before and marks
// the lines it prints delivered; a copy says "COPIA" and changes nothing.

#include <string>

#include "common/context.hpp"
#include "reports/deliveries/voucher_effects.hpp"
#include "reports/deliveries/voucher_feed.hpp"
#include "runtime/report/layout.hpp"
#include "runtime/report/run.hpp"

namespace qvdt {

void Nom02866R(Context& ctx);

namespace vouchers {

// The layout; with `pageEachEmployee` every employee's voucher ends its page.
report::Layout normalLayout(bool pageEachEmployee);

// Prints the normal vouchers of the option's selection into `run` and gathers what the
// original changes into `effects`. `placeAndDate` is the line under the signature.
void feedNormal(Context& ctx, report::Run& run, VoucherEffects& effects, const std::string& placeAndDate,
                const Feed& feed);

}  // namespace vouchers
}  // namespace qvdt
