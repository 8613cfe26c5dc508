/*
 * Refuses a delivery period unless a single CPDT row that is still open covers it, reading those
 * rows afresh on each call once the setting asks for it.
 */
#include "deliveries/generation/period_validation.hpp"

#include "common/pass_through.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"

namespace qvdt::generation {

bool insideOnePeriod(std::span<const suite::Cpdt> openPeriods, values::Date first, values::Date last) {
    // Both ends count as inside, and one row must hold both days: with periods 1-15 and 16-30, a
    // delivery from 10 to 20 is refused. An empty list refuses everything.
    for (const auto& p : openPeriods)
        if (p.f_ini <= first && first <= p.f_fin && p.f_ini <= last && last <= p.f_fin) return true;
    return false;
}

int o_validecptd(Context& ctx, values::Date first, values::Date last) {
    std::string on = qvlq::leervsv(ctx, "Qvdt:ValideCPDT", 0, "Validar Periodos en Entregas de Dotacion",
                                   "Alfanumerica", "");
    if (values::upper(values::clip(on)) != "S") return 0;
    std::vector<suite::Cpdt> open;
    try {
        // The NULL test is needed because SQL's <> alone would drop rows without an ESTADO.
        open =
            db::select<suite::Cpdt>(ctx.db(), db::Sql{" WHERE ESTADO <> "}
                                                  << std::string{"1"} << " OR ESTADO IS NULL ORDER BY F_INI");
    } catch (const db::Error& error) {
        // A failed read refuses the period, just as finding none does.
        stopForStatement(ctx, error, StopForm::Full, "CPDT");
        return 1;
    }
    if (insideOnePeriod(open, first, last)) return 0;
    values::Picture d6{"@d6."};
    ui::message(ctx.option(), ui::Message{"En esas Fechas del " + values::format(d6, first) + " Al " +
                                              values::format(d6, last),
                                          "No existen periodos", ui::Icon::Information});
    return 1;
}

}  // namespace qvdt::generation
