/*
 * Lists the whole element catalogue so that the user can mark elements, and entitles the structure
 * code found in the globals to each one through entitleCodeToElement. The catalogue is read once
 * into queue, which holds the marks; rows is just its text for the list and is rebuilt by show
 * after each change. Elements are processed one at a time, so a failure in one does not take back
 * those done before it. The mark is removed on success, which leaves the unfinished ones visible.
 */
#include "assignments/definitions/element_marking.hpp"

#include "assignments/definitions/entitlements.hpp"
#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "common/structure_columns.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"

namespace qvdt {

using db::Sql;

namespace {

// QCDT: one element of the catalogue and its mark.
struct Marked {
    std::uint8_t proceso = 0;  // QCDT:PROCESO 1 = marked
    suite::Cdt element;
};

ui::ListRow rowOf(const Marked& m) {
    // The order of these eight cells must match the headings given to the list in TagCdt, since
    // the two are paired by position alone.
    const suite::Cdt& e = m.element;
    return ui::ListRow{{m.proceso ? "Sí" : "", e.clase_dota, e.descripcion, e.sexo, e.tp_asig, e.indestruadm,
                        e.indice, e.tipoelemento}};
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    // The bar starts a new line in a message, so {"A1", "B2"} becomes "|A1|B2" and the first
    // element already stands below the sentence it is added to.
    for (const auto& line : lines) out += "|" + line;
    return out;
}

}  // namespace

void TagCdt(Context& ctx) {
    SecuredWindow window{
        ctx, "Qvdt:TagCDT", "Seleccionar CDT", {"?Button5", "?Button6", "?Button3", "?Button7", "?Close"}};
    if (!window) return;
    const std::string kind{values::clip(ctx.glo.indice)};
    const std::string code{values::clip(ctx.glo.codigo_estruc)};
    auto dts = readOrStop(ctx, StopForm::Full, "DTS", false, [&] {
        return db::fetch<suite::Dts>(ctx.db(), {kind, code});
    });
    // A code that is not in the table is no error here: the title simply ends without a
    // description.
    std::string description = dts ? std::string{values::clip(dts->descripcion)} : std::string{};
    bool protection = ctx.glo.boton[239] == 'P';
    window.setTitle(
        std::string{protection ? "Selección de Elementos de Proteccion por Empleado por Estructura definida "
                               : "Selección de Elementos de Dotación por Estructura definida "} +
        kind + " " + code + " " + description);

    std::vector<Marked> queue;
    try {
        db::forEach<suite::Cdt>(ctx.db(), Sql{" ORDER BY CLASE_DOTA"}, [&](const suite::Cdt& e) {
            queue.push_back(Marked{0, e});
        });
    } catch (const db::Error& e) {
        // Without the catalogue there is nothing to mark, so the function ends before the window
        // is run.
        stopForStatement(ctx, e, StopForm::Full, "CDT", false);
        return;
    }
    std::vector<ui::ListRow> rows;
    auto show = [&] {
        rows.clear();
        for (const auto& m : queue) rows.push_back(rowOf(m));
    };
    show();
    // -1 stands for no row. flip tests the position against both ends, so activating an empty list
    // does nothing.
    int current = queue.empty() ? -1 : 0;
    int tab = 0;
    std::uint8_t enrol = 0;  // LOC:MATRICULADTE

    auto flip = [&] {
        if (current < 0 || current >= static_cast<int>(queue.size())) return;
        auto& m = queue[static_cast<std::size_t>(current)];
        m.proceso = m.proceso ? 0 : 1;
        show();
    };
    auto markAll = [&](bool invert) {
        for (auto& m : queue) m.proceso = invert ? (m.proceso ? 0 : 1) : 0;
        show();
    };

    auto process = [&](bool all) {
        ui::Message retiredQuestion{"Procesar Retirados para la asignacion de elementos - Continua?",
                                    "Asignacion Dotación", ui::Icon::Question,
                                    ui::Answer::Ok | ui::Answer::No, ui::Answer::Ok};
        // A No does not cancel the run; it goes on without the retired employees. The question
        // comes before the marks are looked at, so it appears even when nothing is marked.
        bool includeRetired = ui::message(ctx.option(), retiredQuestion) == ui::Answer::Ok;
        bool anything = false;
        // With all set, a single row in the queue is enough; an empty catalogue still counts as
        // nothing to do.
        for (const auto& m : queue) anything = anything || all || m.proceso;
        // With enrolment asked, the reminder shows even when nothing was marked.
        auto remind = [&] {
            if (enrol)
                ui::message(ctx.option(),
                            " Atencion - Para su revision,'No olvide complementar los Datos de Talla y "
                            "Cantidad en DTE",
                            "", ui::Icon::None);
        };
        if (!anything) {
            remind();
            return;
        }
        if (kind.empty() || code.empty()) {
            ui::message(ctx.option(),
                        kind.empty() ? "Debe Indicar Estructura" : "Debe Indicar Codigo de la Estructura",
                        "Atencion");
            return;
        }
        // Built once for the whole run, so every element gets the same date even if the run passes
        // midnight.
        CodeEntitlement entitlement{kind, code, enrol != 0, includeRetired, values::Clock::today()};
        std::vector<std::string> missing;
        for (auto& m : queue) {
            if (!all && !m.proceso) continue;
            try {
                ElementOutcome outcome = entitleCodeToElement(ctx.db(), m.element.clase_dota, entitlement);
                // The element has left the catalogue since the queue was read. Skipping the rest
                // of the loop body keeps its mark and collects it for one message at the end.
                if (!outcome.found) {
                    missing.push_back(m.element.clase_dota);
                    continue;
                }
            } catch (const db::Error& e) {
                // The element's writes were undone together; it stays marked, and the others go on.
                stopForStatement(ctx, e, StopForm::WithoutTable);
                continue;
            }
            // The queue is not read again after the run, so the row is brought up to date by hand.
            // The kind is fitted to the column's capacity, as a stored value would be.
            m.proceso = 0;
            m.element.indestruadm = "1";
            m.element.indice = values::stored(kind, suite::Cdt::table().column("INDICE")->capacity);
        }
        show();
        window.refresh();
        // An empty condition means the employees of the code cannot be determined from their data.
        // It is tested after the loop because it concerns enrolment alone; the entitlements
        // already written stay.
        if (enrol && !entitlementCondition(kind, code)) {
            // Nobody could be enrolled: the clerk is told why instead of being reminded of sizes.
            ui::message(ctx.option(),
                        "La Estructura Administrativa " + kind +
                            " no tiene columna en los datos del Empleado:|no se puede saber qué "
                            "Empleados son de " +
                            code + ", y no se matriculó a ninguno.",
                        "Atencion");
        } else {
            remind();
        }
        if (!missing.empty())
            ui::message(ctx.option(),
                        "Estos elementos ya no están en el catálogo y siguen marcados:" + joined(missing),
                        "Atencion");
    };

    window.run(ui::Column{
        ui::Sheet{
            "?CurrentTab",
            tab,
            {ui::Tab{"Plantillas",
                     {ui::List{"?Browse:1",
                               {{"Proceso", 8, ui::Align::Center},
                                {"Dotacion", 12},
                                {"Descripcion", 34},
                                {"Sexo", 5, ui::Align::Center},
                                {"Asigancion", 12},
                                {"Ind Estructura", 15, ui::Align::Center, "Estructura"},
                                {"Estructura", 14, ui::Align::Left, "Estructura"},
                                {"Tipo de Elemento", 18}},
                               rows,
                               current,
                               14}
                          .onActivated(flip),
                      ui::Check{"?LOC:MATRICULADTE", "Matricular Empleados Automaticamente?", enrol}}}}},
        ui::Buttons{ui::Button{"?Button5", "&DesMarcar", [&] { markAll(false); }},
                    ui::Button{"?Button6", "&Invertir", [&] { markAll(true); }},
                    ui::Button{"?Button3", "&Procesar Marcados", [&] { process(false); }},
                    ui::Button{"?Button7", "&Todos", [&] { process(true); }}, ui::Close{"&Salir"}},
    });
}

}  // namespace qvdt
