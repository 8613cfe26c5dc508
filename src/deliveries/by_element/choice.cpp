/*
 * Opens the window that chooses between a delivery by employee and one by element, then hands over
 * to the procedure of that choice. The lambdas share the local form, the structure setting and the
 * option's globals. structureLock and visibility run in that order at opening and after each
 * change of form, and accept reads the claestru they left. The classification queue is emptied on
 * every acceptance and stays filled only for a run by structure.
 */
#include "deliveries/by_element/choice.hpp"

#include "common/classification/queue.hpp"
#include "common/date_entry.hpp"
#include "common/procedure_calls.hpp"
#include "common/security.hpp"
#include "deliveries/by_element/manager.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"

namespace qvdt {

void WinSlcForEtg(Context& ctx) {
    SecuredWindow window{
        ctx, "Wndt:WinSlcForEtg", "Seleccione la Forma de Entrega", {"?Button1", "?Button3", "?Close"}};
    if (!window) return;
    auto& glo = ctx.glo;
    glo.fch_etg = values::Clock::today();
    std::string form = "Por Empleado";
    std::string validate = qvlq::leervsv(ctx, "Qvdt:ValideCPDT", 0,
                                         "Validar Periodos en Entregas de Dotacion", "Alfanumerica", "");
    // The comparison is exact after clipping: "S" turns the lock on, while "s" or "SI" leaves it
    // off.
    bool lockedByStructure =
        values::clip(qvlq::leervsv(ctx, "Qvdt:MnjEstrucADM", 0,
                                   "Indica si maneja dotacion por Estructura Administrativa", "Alfanumerica",
                                   "S")) == "S";
    if (lockedByStructure) {
        form = "Por Elemento";
        glo.claestru = "1";
    }
    // Must run before visibility: it sets claestru to "1" whatever the form is, and visibility
    // then puts it back to "0" for a delivery by employee.
    auto structureLock = [&] {
        window.enable("?GLO:CLAESTRU");
        if (lockedByStructure) {
            glo.claestru = "1";
            window.disable("?GLO:CLAESTRU");
        }
    };
    // What the form of delivery shows; a control that a rule hides stays hidden.
    auto visibility = [&] {
        window.showAllowed("?Button1", true);
        for (const char* c : {"?GLO:FCH_ETG", "?Button3", "?GLO:CLAESTRU"}) window.hide(c);
        if (values::upper(form) != "POR EMPLEADO") {
            window.showAllowed("?GLO:CLAESTRU", true);
            return;
        }
        window.showAllowed("?GLO:FCH_ETG", true);
        window.showAllowed("?Button3", true);
        // Without a date there is nothing to accept with. Entering one runs visibility again,
        // which brings the button back.
        if (glo.fch_etg.isNull()) window.hide("?Button1");
        glo.claestru = "0";
    };
    auto accept = [&] {
        // Cleared before either branch, so that no order, filter or level of an earlier run
        // reaches the next window.
        glo.orden = {};
        glo.filtrado = {};
        glo.qcl.clear();
        if (values::upper(values::clip(form)) == "POR EMPLEADO") {
            callProcedure(ctx, "QVDT:SLCENTEMP");
            window.close();
            return;
        }
        if (glo.claestru == "1") {
            callProcedure(ctx, "QVDT:WINCLADLE");
            if (ctx.globalResponse != suite::RequestCompleted) {
                ui::message(ctx.option(), "No se Indico Clasificacion",
                            "Se continua sin clasificacion Atencion");
                // Going on without a classification turns the run into one by element: with
                // claestru at "0" the manager takes no level.
                glo.qcl.clear();
                glo.claestru = "0";
            }
            // Counts the levels with a positive cns. Levels with cns 0, 4 and 7 give 2, so the
            // window stays open for another try; none or one passes.
            int used = 0;
            if (glo.claestru != "0")
                for (const auto& level : glo.qcl)
                    if (level.cns > 0) ++used;
            if (used > 1) {
                ui::message(ctx.option(), "No se Puede Indicar mas de un clasificador", "Revise");
                return;
            }
            classification::fillStructureCodes(ctx);
            // No code of the level in its range: the run goes by element, and a delivery by
            // element carries no level nor range for the windows after it to filter by.
            if (glo.claestru != "1") glo.qcl.clear();
        }
        // The manager copies claestru and the level when it starts, so both must be settled by
        // now.
        MnjDteRls(ctx);
        window.close();
    };
    window.run(
        ui::Column{
            ui::Row{ui::Label{"Validar Periodos en Entregas de Dotacion ===> Qvdt:ValideCPDT"},
                    ui::Label{"?LOC:VALIDE", "", validate, "@s5"}},
            // "Aceptar" comes straight after the setting, before the choices it acts on.
            ui::Buttons{ui::Button{"?Button1", "&Aceptar", accept}.asDefault()},
            ui::Group{
                "",
                {ui::Form{ui::Drop{"?LOC:FORMAETG", "Forma Entrega :", form, {"Por Elemento", "Por Empleado"}}
                              .onAccepted([&] {
                                  structureLock();
                                  visibility();
                              })}}},
            ui::Form{withCalendar(ctx,
                                  ui::Entry{"?GLO:FCH_ETG", "Fecha de Entrega :", glo.fch_etg, "@d6."}
                                      .withTip("Fecha de Entrega")
                                      .onAccepted(visibility),
                                  glo.fch_etg, "?Button3", visibility)},
            ui::Check{"?GLO:CLAESTRU", "Se entrega por Estructura Administrativa ?", glo.claestru, "1", "0"},
            ui::Buttons{ui::Close{"&Salir", "?Close"}},
        },
        [&] {
            structureLock();
            visibility();
        });
}

}  // namespace qvdt
