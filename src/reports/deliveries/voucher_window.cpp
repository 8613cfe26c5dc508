/*
 * Runs the window that collects employee, element and period ranges and prints delivery vouchers
 * from them. The entries are bound to fields of ctx.glo, and that is also how the choices reach
 * the classification window, the two built-in reports and the external library. Every accepted
 * code, lookup and print ends by calling offer, which decides again whether the print button is
 * shown. Printing first clears the old classification, then runs the classification window, and
 * only then calls the library or a report, since these read the condition and order it leaves
 * behind.
 */
#include "reports/deliveries/voucher_window.hpp"

#include "common/classification/window.hpp"
#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "common/sibling_lookup.hpp"
#include "reports/deliveries/normal_voucher.hpp"
#include "reports/deliveries/personal_voucher.hpp"
#include "reports/deliveries/voucher_library.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

namespace vouchers {
namespace {
// The static is built on first use, so a replacement can be installed before any window has
// opened. Returning a reference lets installClassification assign to it.
std::function<void(Context&)>& classification() {
    static std::function<void(Context&)> window = WinClaDleComp;
    return window;
}
}  // namespace

// An empty function brings back WinClaDleComp, so the stored window can always be called.
void installClassification(std::function<void(Context&)> window) {
    classification() = window ? std::move(window) : WinClaDleComp;
}
}  // namespace vouchers

namespace {

// The whole catalogue: its first and its highest code. A failed statement is copied to the
// clipboard and told; going on, the range stays blank and the window opens.
void presetElementRange(Context& ctx) {
    ctx.glo.dte_d.clear();
    ctx.glo.dte_h.clear();
    auto row = readOrStop(ctx, StopForm::WithoutTable, {}, true, [&] {
        return ctx.db().firstRow(db::Sql{"SELECT MIN(CDT.CLASE_DOTA), MAX(CDT.CLASE_DOTA) FROM CDT"});
    });
    if (row) {
        ctx.glo.dte_d = db::asText((*row)[0]);
        ctx.glo.dte_h = db::asText((*row)[1]);
    }
}

}  // namespace

void Nom02866(Context& ctx) {
    SecuredWindow window{ctx,
                         "nom02866",
                         "Comprobantes de Entrega",
                         {"?Btnfecha", "?GLO:E_D", "?CallLookup:3", "?GLO:E_H", "?CallLookup:4", "?glo:dte_d",
                          "?CallLookup:5", "?glo:dte_h", "?CallLookup:6", "?Button4", "?Cancel"}};
    if (!window) return;
    // Set at each opening, so a "Copia" chosen last time does not carry over.
    ctx.glo.tiporecibo = "Original";
    // Read once per opening and cut to 29 characters; a change of the setting takes effect when
    // the window is opened again.
    std::string format{values::cutToCharacters(
        values::clip(qvlq::leervsv(ctx, "qvdt:formatoV", 1, "politica de formato del volante de entrega",
                                   "Alfanumerica", "")),
        29)};
    presetElementRange(ctx);
    // Lives as long as the window and is captured by reference, so it carries from one print to
    // the next.
    long lastLibraryResult = 0;

    // The button needs all four codes to be nonblank. The period and the order of the bounds are
    // not examined here.
    auto offer = [&] {
        bool ranges = !values::clip(ctx.glo.e_d).empty() && !values::clip(ctx.glo.e_h).empty() &&
                      !values::clip(ctx.glo.dte_d).empty() && !values::clip(ctx.glo.dte_h).empty();
        window.showAllowed("?Button4", ranges);
    };
    // In a window opened to view, both lookups answer false at once, so a typed code that is not
    // on file is simply refused.
    const bool noLookups = window.request() == suite::ViewOnly;
    auto employee = [&](std::string& code) {
        return !noLookups &&
               lookUpCode<suite::Emp>(ctx, "CO2:SLCEMP", window.lookupRequest(), &suite::Emp::empleado, code);
    };
    auto element = [&](std::string& code) {
        return !noLookups && lookUpCode<suite::Cdt>(ctx, "QVCO9:BRWCDT", window.lookupRequest(),
                                                    &suite::Cdt::clase_dota, code);
    };
    // A typed code must be on file; one that is not opens the lookup, and without a choice the
    // entry is refused. After the "Desde" code, a blank "Hasta" takes it.
    auto typed = [&](std::string& code, std::string* to, const char* control, auto exists, auto lookup) {
        // The closure outlives this call, so the parameters to, control, exists and lookup are
        // copied into it. code refers to a field of ctx.glo, which stays in place while the window
        // runs, so it can be captured by reference.
        return [&, to, control, exists, lookup] {
            if (!values::clip(code).empty() && !exists(std::string{values::clip(code)})) {
                // The lookup works on a copy, so a cancelled one can't alter the entry. The early
                // return also skips the step that fills the upper bound, and an unknown code never
                // spreads to it.
                std::string chosen = code;
                if (!lookup(chosen)) {
                    window.focus(control);
                    offer();
                    return;
                }
                code = chosen;
            }
            // Only a blank upper bound is filled: typing 100 sets both to 100, and changing the
            // lower one to 200 afterwards leaves the upper at 100.
            if (to && values::clip(*to).empty()) *to = code;
            offer();
        };
    };
    // A code picked here comes from the lookup itself, so it is not checked again. A cancelled
    // lookup fills nothing.
    auto button = [&](std::string& code, std::string* to, auto lookup) {
        return [&, to, lookup] {
            if (lookup(code) && to && values::clip(*to).empty()) *to = code;
            offer();
        };
    };
    auto employeeOnFile = [&](const std::string& code) {
        return db::fetch<suite::Emp>(ctx.db(), {code}).has_value();
    };
    auto elementOnFile = [&](const std::string& code) {
        return db::fetch<suite::Cdt>(ctx.db(), {code}).has_value();
    };

    // The calendar opens as every lookup of the window does; the period is the row it leaves
    // highlighted, chosen or not. A window opened to view opens no calendar and keeps its period.
    auto period = [&] {
        // Stays false when the calendar could not be called; the row buffer is then not read and
        // the period keeps its dates.
        bool opened = false;
        openLookup(ctx, window.lookupRequest(), [&] { opened = suite::callSibling(ctx, "QV2DT:SLCCPDT"); });
        if (opened) {
            const suite::Cpdt& row = ctx.buffer<suite::Cpdt>();
            ctx.glo.fch_ini = row.f_ini;
            ctx.glo.fch_fnl = row.f_fin;
        }
        offer();
    };

    auto report = [&] {
        static const std::vector<std::string> kFormats{"Normal", "Personalizado"};
        int chosen = ui::popup(ctx.option(), kFormats);
        std::string item = chosen >= 0 ? kFormats[static_cast<std::size_t>(chosen)] : std::string{};
        // Cleared before each print, so the condition and order of an earlier classification can't
        // reach this one through selectionOf or the library's values.
        ctx.glo.filtrado = {};
        ctx.glo.orden = {};
        ctx.glo.orden_dll.clear();
        // Reset before the call so that only the classification window's own answer is read, and
        // again after it so that this answer doesn't linger for what runs next.
        ctx.globalResponse = suite::NoResponse;
        vouchers::classification()(ctx);
        int classified = ctx.globalResponse;
        ctx.globalResponse = suite::NoResponse;

        // A named format takes the place of both built-in reports, so the item picked from the
        // popup plays no part in this branch.
        if (!values::clip(format).empty()) {
            vouchers::LibraryCall call = vouchers::callVoucherLibrary(ctx, format, lastLibraryResult);
            if (call.called) {
                // Kept only when the procedure ran. If one print returns 5 and the next can't load
                // the library, the message shows 5; before any successful call it shows 0.
                lastLibraryResult = call.result;
            } else {
                ui::message(ctx.option(), ui::Message{"Error de Ejecución del DLL : " +
                                                          std::to_string(lastLibraryResult) + " " + call.file,
                                                      "", ui::Icon::Question});
            }
        } else if (classified == suite::RequestCompleted) {
            if (values::upper(values::clip(item)) == "NORMAL")
                Nom02866R(ctx);
            else
                Nom02866R2(ctx);
        } else {
            ui::message(ctx.option(), ui::Message{"Proceso No continuado", "Atencion", ui::Icon::Question});
            ctx.glo.qcl.clear();
        }
        offer();
    };

    // The closures above refer to locals of this function, so the window has to run before it
    // returns. The "Desde" entries pass the address of their upper bound to be filled, the "Hasta"
    // entries pass nullptr. The control name given to typed repeats the entry's own, since focus
    // goes back to that control when a code is refused.
    window.run(
        ui::Column{
            ui::Row{ui::Label{"Politica de formato del volante de entrega ==> qvdt:formatoV"},
                    ui::Label{"?LOC:FORMATO", "", format, "@s20"}},
            // The "from" bounds under "Desde" with the prompts, the "to" bounds beside them under
            // "Hasta", the calendar of delivery periods after the period's end.
            ui::Row{
                ui::Group{
                    "Desde",
                    {ui::Form{
                        ui::Entry{"?GLO:FCH_INI", "&Periodo", ctx.glo.fch_ini, "@d6.b"}.withTip("Desde"),
                        ui::Entry{"?GLO:E_D", "&Empleado :", ctx.glo.e_d, "@s20"}
                            .withTip("Empleado")
                            .onAccepted(
                                typed(ctx.glo.e_d, &ctx.glo.e_h, "?GLO:E_D", employeeOnFile, employee))
                            .withLookup(button(ctx.glo.e_d, &ctx.glo.e_h, employee), "?CallLookup:3"),
                        ui::Entry{"?glo:dte_d", "E&lemento :", ctx.glo.dte_d, "@s12"}
                            .withWidth(20)  // as wide as the employee's, so that the buttons line up
                            .withTip("Clase de Dotación")
                            .onAccepted(
                                typed(ctx.glo.dte_d, &ctx.glo.dte_h, "?glo:dte_d", elementOnFile, element))
                            .withLookup(button(ctx.glo.dte_d, &ctx.glo.dte_h, element), "?CallLookup:5")}}},
                ui::Group{
                    "Hasta",
                    {ui::Form{
                        ui::Row{ui::Entry{"?GLO:FCH_FNL", "", ctx.glo.fch_fnl, "@d6."}.withTip("Hasta"),
                                ui::Button{"?Btnfecha", "...", period}.withTip("Periodos de entrega")},
                        ui::Entry{"?GLO:E_H", "", ctx.glo.e_h, "@s20"}
                            .withTip("empleado hasta")
                            .onAccepted(typed(ctx.glo.e_h, nullptr, "?GLO:E_H", employeeOnFile, employee))
                            .withLookup(button(ctx.glo.e_h, nullptr, employee), "?CallLookup:4"),
                        ui::Entry{"?glo:dte_h", "", ctx.glo.dte_h, "@s12"}
                            .withTip("Hasta")
                            .onAccepted(typed(ctx.glo.dte_h, nullptr, "?glo:dte_h", elementOnFile, element))
                            .withLookup(button(ctx.glo.dte_h, nullptr, element), "?CallLookup:6")}}}},
            ui::Form{
                ui::Drop{"?GLO:TIPORECIBO", "&Tipo de Recibo :", ctx.glo.tiporecibo, {"Original", "Copia"}},
                ui::Memo{"?GLO:OBSERVACION", "&Observaciones :", ctx.glo.observacion, 3}.withLimit(255),
            },
            ui::Buttons{ui::Button{"?Button4", "&Informe", report}.asDefault(),
                        ui::Close{"&Cancelar", "?Cancel"}},
        },
        offer);
}

}  // namespace qvdt
