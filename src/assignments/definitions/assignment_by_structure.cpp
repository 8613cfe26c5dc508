/*
 * Shows the kind, code and element it was given as labels and, on "Generar", hands them to
 * writeStructureRule together with the answer of the check box. The generate lambda does all the
 * work and closes the window whether or not the write succeeds. What the caller learns travels
 * through window.response, which is translated into ctx.globalResponse once the window has ended.
 */
#include "assignments/definitions/assignment_by_structure.hpp"

#include "assignments/definitions/entitlements.hpp"
#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"

namespace qvdt {

void WinAsiDrs(Context& ctx, const std::string& kind, const std::string& code,
               const std::string& codeDescription, const std::string& element,
               const std::string& elementDescription) {
    SecuredWindow window{ctx, "Qvdt:WinAsiDRS", "Asignación por Estructura", {"?Button1", "?Cancel"}};
    if (!window) return;
    std::uint8_t keepExisting = 0;  // LOC:RESPETARDRS
    std::string shownKind{values::clip(kind)};
    std::string shownCode =
        std::string{values::clip(code)} + "  " + std::string{values::clip(codeDescription)};
    std::string shownElement =
        std::string{values::clip(element)} + "  " + std::string{values::clip(elementDescription)};

    auto generate = [&] {
        // Tested on the clipped texts, so one that clips to nothing counts as missing. The window
        // stays open after the message and nothing has been written.
        if (values::clip(kind).empty() || values::clip(code).empty() || values::clip(element).empty()) {
            ui::message(ctx.option(),
                        "Faltan la estructura, el código o el elemento: no se puede generar la asignación.",
                        "Atencion");
            return;
        }
        try {
            // Drs takes the element first and then kind and code, unlike this function's own
            // parameters. All three are strings, so a swapped order would still compile.
            writeStructureRule(ctx.db(), suite::Drs{element, kind, code}, keepExisting != 0);
        } catch (const db::Error& e) {
            // The error text alone, as this window has always stopped; the old rule is kept.
            stopForStatement(ctx, e, StopForm::Bare, {}, false);
            // Once its statements have run the window is done, the failed one included.
            window.close();
            return;
        }
        // Reached only after the write succeeded; the error path closes without setting it.
        window.response = suite::RequestCompleted;
        window.close();
    };

    window.run(ui::Column{
        ui::Form{ui::Label{"?IN:DRSINDICE", "Estructura Administrativa:", shownKind, "@s20"},
                 ui::Label{"?IN:DRSCODINDICE", "Código:", shownCode, "@s60"},
                 ui::Label{"?IN:CDTCLASE_DOTA", "Elemento:", shownElement, "@s60"}},
        ui::Check{"?LOC:RESPETARDRS", " Respetar asignaciones existentes para la Estructura seleccionada",
                  keepExisting},
        ui::Buttons{ui::Button{"?Button1", "&Generar", generate}.asDefault(),
                    ui::Close{"&Cancelar", "?Cancel"}},
    });
    ctx.globalResponse =
        window.response == suite::RequestCompleted ? suite::RequestCompleted : suite::RequestCancelled;
}

}  // namespace qvdt
