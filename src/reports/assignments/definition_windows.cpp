#include "reports/assignments/definition_windows.hpp"

#include "common/procedure_calls.hpp"
#include "common/security.hpp"
#include "common/sibling_lookup.hpp"
#include "reports/assignments/needs_by_size.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

namespace {

// The element browse of the common module as a lookup starting on `code`; true with the chosen
// code in `code` when the clerk chose one. A window opened to view only opens no lookup.
bool chooseElement(Context& ctx, const SecuredWindow& window, std::string& code) {
    if (window.request() == suite::ViewOnly) return false;
    bool chosen =
        lookUpCode<suite::Cdt>(ctx, "QVCO9:BRWCDT", window.lookupRequest(), &suite::Cdt::clase_dota, code);
    ctx.globalResponse = suite::NoResponse;
    return chosen;
}

}  // namespace

void WinInfDot(Context& ctx) {
    SecuredWindow window{
        ctx, "Wvdt:WinInfDot", "Informes de Definición (Asignación)", {"?Button2", "?Button3", "?Close"}};
    if (!window) return;
    auto& glo = ctx.glo;
    auto open = [&](const char* procedure) {
        return [&ctx, &window, procedure] {
            callProcedure(ctx, procedure);
            window.refresh();
        };
    };
    window.run(ui::Column{
        ui::Group{"",
                  {ui::Check{"?GLO:SALTO", "Salto de Pagina por Rompimiento ?", glo.salto}.withTip(
                       "Salto de Pagina por Rompimiento"),
                   ui::Check{"?GLO:RETIRADOS", "Incluye Personal Retirado ?", glo.retirados}.withTip(
                       "Incluye Personal Retirado ?")}},
        ui::Buttons{ui::Button{"?Button2", "Informes &Generales", open("WNDT:WININFGEN")},
                    ui::Button{"?Button3", "Informes &Clasificados", open("WNDT:WINDTECLA")},
                    ui::Close{"&Salir", "?Close"}},
    });
    ctx.globalResponse = suite::RequestCancelled;
}

void WinInfGen(Context& ctx) {
    SecuredWindow window{ctx,
                         "Wndt:WinInfGen",
                         "Informes de Definición de Asignación por Elemento",
                         {"?glo:clase_dota_d", "?CallLookup", "?glo:clase_dota_h", "?CallLookup:4",
                          "?Button6", "?Button7", "?Close"}};
    if (!window) return;
    std::string& from = ctx.glo.clase_dota_d;
    std::string& to = ctx.glo.clase_dota_h;

    // The reports need both ends of the range; a reversed range reaches them as it is.
    auto offerReports = [&] {
        bool complete = !values::clip(from).empty() && !values::clip(to).empty();
        window.showAllowed("?Button6", complete);
        window.showAllowed("?Button7", complete);
    };
    // A blank "Hasta" takes the "Desde" just settled; one already filled is never changed.
    auto settled = [&](bool isFrom) {
        window.refresh();
        if (isFrom && values::clip(to).empty()) to = from;
        offerReports();
    };
    // A typed code must be in the catalogue; one that is not opens the lookup, and when the clerk
    // leaves it without a choice the focus goes back to the entry and nothing else happens.
    auto typed = [&](std::string& code, const char* control, bool isFrom) {
        return [&, control, isFrom] {
            if (!values::clip(code).empty() &&
                !db::fetch<suite::Cdt>(ctx.db(), {std::string{values::clip(code)}})) {
                if (!chooseElement(ctx, window, code)) {
                    window.focus(control);
                    return;
                }
            }
            settled(isFrom);
        };
    };
    auto lookup = [&](std::string& code, bool isFrom) {
        return [&, isFrom] {
            chooseElement(ctx, window, code);
            settled(isFrom);
        };
    };
    auto general = [&] {
        callProcedure(ctx, "WNDT:RPTDTEG");
        window.refresh();
    };
    // The needs by size run as an option of their own: they take the range and the options as
    // this window shows them now (not as another option may have left the process's copy), and
    // the clerk goes on working here meanwhile.
    auto bySize = [&] {
        ctx.publish();
        startNeedsReport(ctx, [](Context& own) { callProcedure(own, "WNDT:RPTDTERESUMIDO"); });
        window.refresh();
    };

    window.run(
        ui::Column{
            // The range under the headings "Desde" and "Hasta", the prompt before the first bound.
            ui::Row{ui::Group{"Desde",
                              {ui::Form{ui::Entry{"?glo:clase_dota_d", "&Elemento :", from, "@s12"}
                                            .withTip("Clase de Dotación")
                                            .onAccepted(typed(from, "?glo:clase_dota_d", true))
                                            .withLookup(lookup(from, true), "?CallLookup")}}},
                    ui::Group{"Hasta",
                              {ui::Form{ui::Entry{"?glo:clase_dota_h", "", to, "@s12"}
                                            .withTip("Clase de Dotación")
                                            .onAccepted(typed(to, "?glo:clase_dota_h", false))
                                            .withLookup(lookup(to, false), "?CallLookup:4")}}}},
            ui::Buttons{ui::Button{"?Button6", "&General", general}.asDefault(),
                        ui::Button{"?Button7", "&Resumido por Talla", bySize}, ui::Close{"&Salir", "?Close"}},
        },
        offerReports);
    ctx.globalResponse = suite::RequestCancelled;
}

}  // namespace qvdt
