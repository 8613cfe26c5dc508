/*
 * Runs the menu window that opens the delivery reports, with a from-to range of elements on top.
 * The range lives in ctx.glo (dte_d and dte_h) and is edited there in place, where the detailed
 * reports read it. Typed codes and the lookup buttons share one catalogue lookup, and a change of
 * the lower end can pull the upper end up. On closing, the response is set to cancelled and the
 * structure levels are cleared.
 */
#include "reports/deliveries/report_windows.hpp"

#include <string>

#include "common/pass_through.hpp"
#include "common/procedure_calls.hpp"
#include "common/security.hpp"
#include "common/sibling_lookup.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

namespace {

bool blank(const std::string& text) {
    return values::clip(text).empty();
}

}  // namespace

void WinRptDle(Context& ctx) {
    SecuredWindow window{ctx,
                         "Qvdt:WinRPtDLE",
                         "Informes de Entregas",
                         {"?glo:dte_d", "?CallLookup", "?glo:dte_h", "?CallLookup:2", "?Button11",
                          "?Button12", "?Button13", "?Button14", "?Button14:2", "?Button9", "?Cancel"}};
    if (!window) return;
    auto& glo = ctx.glo;
    glo.desde_entrega = 0;
    // Structure kinds that cannot be read are told, and the menu opens with no levels.
    readOrStop(ctx, StopForm::Short, "TRC", false, [&] { qvlq::o_crearqcl(ctx, "EMP"); });

    // Opens the element list and answers whether one was chosen; a view-only request opens nothing
    // and counts as not chosen.
    auto lookUpElement = [&](std::string& code) {
        if (window.request() == suite::ViewOnly) return false;
        return lookUpCode<suite::Cdt>(ctx, "QVCO9:BRWCDT", window.lookupRequest(), &suite::Cdt::clase_dota,
                                      code);
    };
    // Keeps the range from being upside down after the lower end changes: with B20 as from and A10
    // as to, to becomes B20. A blank to sorts before any code, so it is filled too; a blank from
    // changes nothing.
    auto follow = [&] {
        if (!blank(glo.dte_d) && std::string{values::clip(glo.dte_h)} < std::string{values::clip(glo.dte_d)})
            glo.dte_h = glo.dte_d;
    };
    // Accepts a blank code or one on file as it stands. Any other code opens the list on a copy,
    // so giving up leaves the typed text, returns the focus to the field and skips follow().
    auto typed = [&](std::string& code, const char* control, bool isFrom) {
        return [&, control, isFrom] {
            if (!blank(code) && !db::fetch<suite::Cdt>(ctx.db(), {std::string{values::clip(code)}})) {
                std::string chosen = code;
                if (!lookUpElement(chosen)) {
                    window.focus(control);
                    return;
                }
                code = chosen;
            }
            if (isFrom) follow();
        };
    };
    auto button = [&](std::string& code, bool isFrom) {
        return [&, isFrom] {
            std::string chosen = code;
            if (lookUpElement(chosen)) code = chosen;
            if (isFrom) follow();
        };
    };
    auto open = [&](const char* procedure) { return [&ctx, procedure] { callProcedure(ctx, procedure); }; };

    window.run(ui::Column{
        ui::Row{ui::Group{"Desde",
                          {ui::Form{ui::Entry{"?glo:dte_d", "Elemento:", glo.dte_d, "@s12"}
                                        .withTip("Clase de Dotación")
                                        .onAccepted(typed(glo.dte_d, "?glo:dte_d", true))
                                        .withLookup(button(glo.dte_d, true), "?CallLookup")}}},
                ui::Group{"Hasta",
                          {ui::Form{ui::Entry{"?glo:dte_h", "", glo.dte_h, "@s12"}
                                        .withTip("Hasta")
                                        .onAccepted(typed(glo.dte_h, "?glo:dte_h", false))
                                        .withLookup(button(glo.dte_h, false), "?CallLookup:2")}}}},
        ui::Column{ui::Button{"?Button11", "Por &Centro de Costo", open("NOM02863")},
                   ui::Button{"?Button12", "Por &Oficio", open("NOM02864")},
                   ui::Button{"?Button13", "De Personal &Retirado", open("NOM02865")},
                   ui::Button{"?Button14", "Reci&bos",
                              [&] {
                                  // Set again just before the call, since other entries of the
                                  // menu may have run after the window opened.
                                  glo.desde_entrega = 0;
                                  callProcedure(ctx, "NOM02866");
                              }},
                   ui::Button{"?Button14:2", "Por Empleado", open("QVDT:WINRPTENTREGAEMP")},
                   ui::Button{"?Button9", "Clasificado", open("QVDT:WINRPTDLCCLA")}},
        ui::Buttons{ui::Close{"&Salir", "?Cancel"}},
    });
    ctx.globalResponse = suite::RequestCancelled;
    glo.qcl.clear();
}

}  // namespace qvdt
