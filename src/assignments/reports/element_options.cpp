/*
 * Runs the options window shared by the catalogue reports: it edits the module-wide range and type
 * in place, checks typed codes against the catalogue and hands over to the report named by the
 * profile. Lookups and typed codes both end in offerPrint, which decides whether printing is
 * offered, though after typing this depends on the profile.
 */
#include "assignments/reports/element_options.hpp"

#include "common/security.hpp"
#include "common/sibling_lookup.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

bool lookUpElement(Context& ctx, int request, std::string& code) {
    return lookUpCode<suite::Cdt>(ctx, "QVCO9:BRWCDT", request, &suite::Cdt::clase_dota, code);
}

void elementOptionsWindow(Context& ctx, const ElementOptionsProfile& profile) {
    bool protection = ctx.glo.boton[239] == 'P';
    SecuredWindow window{
        ctx,
        profile.key,
        protection ? profile.protectionTitle : profile.title,
        {"?Button3", "?Button5", "?Button4", "?Close", "?glo:clase_dota_d", "?glo:clase_dota_h"}};
    if (!window) return;

    // These are references to the module-wide values, so each edit is at once what the report will
    // read.
    std::string& from = ctx.glo.clase_dota_d;
    std::string& to = ctx.glo.clase_dota_h;
    std::string& type = ctx.glo.clasif_tpasig;
    auto offerPrint = [&] {
        // Tests that both ends are filled, not that they are in order.
        window.showAllowed("?Button3", !values::clip(from).empty() && !values::clip(to).empty());
    };
    auto lookupButton = [&](std::string& code, bool isFrom) {
        // The flag is copied because it is a parameter that is gone by the time the button is
        // pressed; the code refers to the module-wide string, which lives on.
        return [&, isFrom] {
            // Choosing A10 as the first element while the last is blank makes the range A10 to
            // A10. A last element already filled is kept.
            if (lookUpElement(ctx, window.lookupRequest(), code) && isFrom && values::clip(to).empty())
                to = code;
            offerPrint();
        };
    };
    // A typed code must be in the catalogue; one that is not opens the lookup.
    auto typed = [&](std::string& code, const char* control) {
        return [&, control] {
            // A blank code is accepted without a search, so an end of the range can be cleared.
            if (!values::clip(code).empty() &&
                !db::fetch<suite::Cdt>(ctx.db(), {std::string{values::clip(code)}})) {
                // The lookup works on a copy, so when it is cancelled the typed text stays for
                // correction and the focus returns to its field.
                std::string chosen = code;
                if (!lookUpElement(ctx, window.lookupRequest(), chosen)) {
                    window.focus(control);
                    return;
                }
                code = chosen;
            }
            // Reached with a blank, a known or a newly chosen code, but not after a cancelled
            // lookup.
            if (profile.followsTyping) offerPrint();
        };
    };
    auto print = [&] { profile.print(ctx); };

    window.run(
        ui::Column{
            ui::Group{"Elemento:",
                      {ui::Form{
                          ui::Entry{"?glo:clase_dota_d", "&Desde", from, "@s12"}
                              .onAccepted(typed(from, "?glo:clase_dota_d"))
                              .withLookup(lookupButton(from, true), "?Button5"),
                          ui::Entry{"?glo:clase_dota_h", "&Hasta", to, "@s12"}
                              .onAccepted(typed(to, "?glo:clase_dota_h"))
                              .withLookup(lookupButton(to, false), "?Button4"),
                      }}},
            ui::Form{
                ui::Drop{"?glo:clasif_tpasig", "&Tipo Asignación:", type, {"Manual", "Automatica", "Todos"}}
                    .onAccepted([&] {
                        if (profile.followsTyping) offerPrint();
                    })},
            ui::Buttons{ui::Button{"?Button3", "&Imprimir", print}.asDefault(),
                        ui::Close{"&Salir", "?Close"}},
        },
        offerPrint);
}

}  // namespace qvdt
