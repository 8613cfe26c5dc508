#pragma once
// NOM02866R2, the personalised delivery voucher "ENTREGA DE VESTIDO Y CALZADO DE LABOR": for each
// employee one sheet with the company's copy ("EMPRESA") and the employee's copy ("EMPLEADO"),
// each with the employee's data, the delivered elements two to a row, the observation, the
// signature block and the legal note on work clothing. An original marks the printed lines
// delivered and, when the inventory is handled and the stock leaves at the voucher, issues each
// line that the company's copy prints from the warehouse.

#include <string>

#include "common/context.hpp"
#include "reports/deliveries/voucher_effects.hpp"
#include "reports/deliveries/voucher_feed.hpp"
#include "runtime/report/layout.hpp"
#include "runtime/report/run.hpp"

namespace qvdt {

void Nom02866R2(Context& ctx);

namespace vouchers {

// The settings that the personalised voucher reads when it opens.
struct PersonalSettings {
    std::string descarga;    // "Qvdt:Descarga": where the stock leaves, "R" at the voucher
    std::string mnjinv;      // "Qvdt:MnjInv": "S" when the inventory is handled
    std::string nombrefun;   // "qvdt:nombrefun": who delivers
    std::string cargofun;    // "qvdt:cargofun": that person's position
    std::string pieimprime;  // "qvdt:pieImprime": which signature block prints
};
PersonalSettings readPersonalSettings(Context& ctx);

report::Layout personalLayout();

// Prints the personalised vouchers of the option's selection into `run` and gathers what the
// original changes into `effects`. `dateInWords` is the delivery date written in words.
void feedPersonal(Context& ctx, report::Run& run, VoucherEffects& effects, const PersonalSettings& settings,
                  const std::string& dateInWords, const Feed& feed);

}  // namespace vouchers
}  // namespace qvdt
