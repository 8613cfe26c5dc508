/*
 * Builds one window in two variants, a list of controls above and the lines of the highlighted
 * control below. Both entry points pass a Variant to details(), whose lambdas share its locals by
 * reference: moving the highlight calls follow(), which sets a new range on the lines. The deletes
 * do their work inside unitOfWork and then call refresh(), which reloads both lists. When the
 * window ends, its response is reduced to completed or cancelled in ctx.globalResponse.
 */
#include "deliveries/queries/control_details.hpp"

#include "common/browse.hpp"
#include "common/inventory_movements.hpp"
#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using suite::Cdt;
using suite::Dlc;
using suite::Dle;
using suite::Emp;

namespace {

// What differs between the two windows.
struct Variant {
    // Names the window for SecuredWindow and also gives the help button its topic through helpKey.
    const char* key;
    const char* title;
    bool withDeletes;  // the one-control window, which may delete
    // Must follow the controls that the variant really builds: "?Button4" and "?Button5" are
    // listed just where withDeletes is true.
    std::vector<std::string> ruleControls;
};

const Variant kOneControl{"Qvdt:SlcDLE",
                          "Consultar Detalles de Entregas por Período",
                          true,
                          {"?Close", "?Help", "?Select:2", "?Button4", "?DLE:EMPLEADO", "?Button5"}};
const Variant kAllControls{"Wvdt:SlcDLC",
                           "Consultar Entregas por Período",
                           false,
                           {"?Close", "?Help", "?Select:2", "?DLE:EMPLEADO"}};

std::string cut(const std::string& text, std::size_t characters) {
    return std::string{values::cutToCharacters(text, characters)};
}

// A column shown under the heading of its group.
Browse<Dlc>::Column under(std::string group, Browse<Dlc>::Column column) {
    column.group = std::move(group);
    return column;
}

void details(Context& ctx, const Variant& variant, const std::string& parameter) {
    SecuredWindow window{ctx, variant.key, variant.title, variant.ruleControls};
    // Returns before any statement runs, and ctx.globalResponse is not set on this path.
    if (!window) return;
    // Read once for two uses: whether the select button is shown and whether activating a control
    // chooses it.
    const bool lookup = window.request() == suite::SelectRecord;
    // The one clipped copy that the ranges, the deletes, the messages and the visibility of the
    // delete buttons all work from.
    const std::string number{values::clip(parameter)};

    // Both lookups are declared before the browses because the column functions hold them by
    // reference, so they must outlive the browses.
    Lookup<Cdt> element{ctx, [](const Cdt& c) { return c.descripcion; }};
    Lookup<Emp> employee{
        ctx, [](const Emp& e) {
            return cut(std::string{values::clip(e.apellido)} + " " + std::string{values::clip(e.nombre)}, 45);
        }};
    Browse<Dlc> controls{ctx,
                         {under("Elemento", {"Elemento", 12, &Dlc::clase_dota}),
                          under("Elemento", {"Descripción", 30,
                                             [&](const Dlc& c) { return cut(element({c.clase_dota}), 30); }}),
                          under("De la Entrega", {"Fecha", 11, &Dlc::fch_etg, "@d6."}),
                          under("De la Entrega", {"Nro Entrega", 12, [](const Dlc& c) { return c.nro_etg; },
                                                  ui::Align::Right}),
                          under("De la Entrega", {"Fecha Inicial", 13, &Dlc::fini, "@d6."}),
                          under("De la Entrega", {"Fecha Final", 12, &Dlc::ffin, "@d6."}),
                          under("Estructura Administrativa", {"Indice", 14, &Dlc::indice}),
                          under("Estructura Administrativa", {"Estructura", 14, &Dlc::codindice}),
                          {"Cantidad Entregada", 21, &Dlc::cnt_etg, "@n12.2"},
                          {"Valor Dotacion", 16, &Dlc::valor, "@n14.2"},
                          {"Total Empleado", 16, &Dlc::totalemp, "@n10.2"},
                          {"Cns", 20, &Dlc::cnsdlc}}};
    // Without this range, as in the read-only variant, the browse lists every control.
    if (variant.withDeletes) controls.setRange(Sql{"CNSDLC = "} << number);

    Browse<Dle> lines{ctx,
                      {{"Empleado", 20, &Dle::empleado},
                       {"Apellidos y Nombre", 40, [&](const Dle& d) { return employee({d.empleado}); }},
                       {"Cantidad Entregada", 21, &Dle::cnt_etg, "@n-10"},
                       {"Talla", 12, &Dle::tll_dte},
                       {"Valor", 14, &Dle::valor, "@n14.2"},
                       {"Consecutivo", 20, &Dle::cnsdlc},
                       {"Elemento", 12, &Dle::clase_dota}}};
    // The lines of the highlighted control, by employee.
    auto follow = [&] {
        auto control = controls.highlighted();
        // With no control highlighted the range is still replaced, so the lines of the control
        // shown before do not stay in force.
        lines.setRange(Sql{"CNSDLC = "} << (control ? control->cnsdlc : std::string{}));
        // The old row index belonged to another control's lines and could lie past the end of the
        // new ones.
        lines.current = 0;
    };
    // Called once before the window runs, so that the lower list starts with a range instead of
    // the whole DLE table.
    follow();
    std::string typed;
    // Reads typed at the moment of the call; the employee entry edits that same variable and calls
    // this once the value is accepted.
    auto locate = [&] { lines.locate(Sql{"EMPLEADO"}, typed); };

    auto refresh = [&] {
        // The order matters: follow() takes its range from the highlighted control, so the
        // controls are reloaded first and the lines last.
        controls.reset();
        follow();
        lines.reset();
    };
    // The control on show, when the deletes have left it without lines; no other control.
    auto removeIfEmpty = [&] {
        // The test for remaining lines is part of the DELETE itself, so a control that has gained
        // a line since an earlier count is kept.
        ctx.db().execute(Sql{"DELETE FROM DLC WHERE DLC.CNSDLC = "}
                         << number << " AND NOT EXISTS (SELECT 1 FROM DLE WHERE DLE.CNSDLC = DLC.CNSDLC)");
    };
    // What left the warehouse for the lines about to be deleted (at their generation or at their
    // original voucher) comes back, as a control's extraction gives it back.
    auto giveBack = [&](const Sql& lines) {
        // Here lines is the WHERE clause of the rows about to go, not the browse of the same name.
        // The call must come before the DELETE, while that clause still finds the rows.
        InventoryMovements returns{ctx, MovementKind::Return, ctx.glo.compania, ctx.glo.traninvdevolu};
        giveBackBeforeDeleting(ctx, returns, lines, values::Clock::today());
    };
    auto deleteControl = [&] {
        bool withLines = false;
        try {
            // This count runs outside the transaction and just decides whether to ask. If a line
            // is added after a count of zero, removeIfEmpty finds it and leaves the control alone.
            withLines = db::asInteger(ctx.db().single(Sql{"SELECT COUNT(*) FROM DLE WHERE DLE.CNSDLC = "}
                                                      << number)) > 0;
        } catch (const db::Error& error) {
            stopForStatement(ctx, error, StopForm::WithoutTable);
            return;
        }
        if (!withLines) {
            unitOfWork(ctx, StopForm::WithoutTable, {}, removeIfEmpty);
        } else {
            ui::Message question{" Va a borrar el Contro de Entregas " + number + " |" +
                                     "- Si esta seguro Indique Yes |" + " Continua : ? ",
                                 "Responder ", ui::Icon::Question, ui::Answer::Yes | ui::Answer::Cancel,
                                 ui::Answer::Cancel};
            // Anything but an explicit Yes ends here with nothing changed; Cancel is also the
            // default answer.
            if (ui::message(ctx.option(), question) != ui::Answer::Yes) {
                ui::message(ctx.option(), "No se realizo ningun Boorado", "Atencion");
                return;
            }
            // The lines, the stock that left for them and their control go together or not at all.
            unitOfWork(ctx, StopForm::WithoutTable, {}, [&] {
                // One clause serves both the return of stock and the delete, so both select rows
                // by the same condition.
                Sql ofControl = Sql{" WHERE CNSDLC = "} << number;
                giveBack(ofControl);
                ctx.db().execute(Sql{"DELETE FROM DLE"} << ofControl);
                ctx.db().execute(Sql{"DELETE FROM DLC WHERE DLC.CNSDLC = "} << number);
            });
        }
        refresh();
    };
    // A closed control keeps the totals of its lines, so none of its lines goes alone: the clerk
    // is told, before and again inside the delete.
    const std::string notOpen = "El control de entregas " + number + " ya no está abierto: no se borró nada.";
    auto closed = [&](db::Connection& conn, bool lock) {
        // A control is closed when its estado is not blank; a control that is not found counts as
        // not closed. With lock set, the dialect's locking clause is added to the read, which is
        // useful just inside a transaction.
        auto control = db::first<Dlc>(
            conn, Sql{" WHERE CNSDLC = "} << number << (lock ? conn.dialect().lockRows() : Sql{}));
        return control && !values::clip(control->estado).empty();
    };
    auto deleteLine = [&] {
        // The row is held in a local for the whole operation, so the delete works on the line that
        // was highlighted when the button was pressed.
        auto line = lines.highlighted();
        if (!line) return;
        bool refused = false;
        try {
            // A first look without a lock, so that the usual refusal is a plain message and no
            // transaction is started for it.
            refused = closed(ctx.db(), false);
        } catch (const db::Error& error) {
            stopForStatement(ctx, error, StopForm::WithoutTable);
            return;
        }
        if (refused) {
            ui::message(ctx.option(), notOpen, "Atencion");
            return;
        }
        unitOfWork(ctx, StopForm::WithoutTable, {}, [&] {
            // Repeated under a lock because the control may have been closed since the first look.
            // The throw comes before any stock is given back or any row deleted.
            if (closed(ctx.db(), true)) throw db::Error{notOpen, "", "DLC"};
            // A line is identified by control, employee and element together; every row that
            // matches all three is given back and deleted.
            Sql ofLine = Sql{" WHERE CNSDLC = "} << number << " AND EMPLEADO = " << line->empleado
                                                 << " AND CLASE_DOTA = " << line->clase_dota;
            giveBack(ofLine);
            ctx.db().execute(Sql{"DELETE FROM DLE"} << ofLine);
            // Kept in the same unit of work, so that the last line and the control it leaves empty
            // disappear together.
            removeIfEmpty();
        });
        refresh();
    };

    auto choose = [&] {
        // With nothing highlighted the window stays open. Otherwise the buffer is filled before
        // the close, since the caller takes the chosen control from there.
        if (auto chosen = controls.highlighted()) {
            ctx.buffer<Dlc>() = *chosen;
            window.response = suite::RequestCompleted;
            window.close();
        }
    };
    ui::Button select{"?Select:2", "&Seleccionar", choose};
    // Set before the button is copied into the buttons list below; a later change to this local
    // would not reach the window.
    select.hidden = !lookup;
    ui::Buttons buttons{
        select,
        ui::Button{
            "?Help", "&Ayuda",
            [&] { brf55::o_traertf(ctx, helpKey(variant.key), ctx.brf.aplicacion, "QVDT", variant.key); }},
        ui::Close{"&Salir", "?Close"}};
    if (variant.withDeletes) {
        // Shown only when the window was given a control.
        ui::Button removeControl{"?Button4", "Borrar &Control", deleteControl};
        ui::Button removeLine{"?Button5", "Borrarr &Empleado", deleteLine};
        // Must precede the insert, which copies both buttons. With a blank number both stay
        // hidden, so neither delete can be started without a control.
        removeControl.hidden = removeLine.hidden = number.empty();
        // Inserted at the front, so the two deletes stand before the select, help and close
        // buttons.
        buttons.children.insert(buttons.children.begin(), {removeControl, removeLine});
    }

    int controlTab = 0, lineTab = 0;
    window.run(ui::Column{
        ui::Sheet{"?CurrentTab",
                  controlTab,
                  {ui::Tab{"Por Control de Entrega",
                           {ui::List{"?Browse:1", controls.headings(), controls, controls.current, 6}
                                .onSelected(follow)
                                .onActivated([&] {
                                    // Outside a lookup, activating a control does nothing.
                                    if (lookup) choose();
                                })
                                .standsFor("?Select:2")}}}},
        ui::Sheet{
            "?Sheet2",
            lineTab,
            {ui::Tab{"Detalles por Empleado",
                     {ui::Form{ui::Entry{"?DLE:EMPLEADO", "E&mpleado :", typed, "@s20"}.onAccepted(locate)},
                      ui::List{"?Browse:4", lines.headings(), lines, lines.current, 10}}}}},
        buttons,
    });
    // Every ending other than a choice counts as cancelled, even when lines or controls were
    // deleted meanwhile.
    ctx.globalResponse =
        window.response == suite::RequestCompleted ? suite::RequestCompleted : suite::RequestCancelled;
}

}  // namespace

void SlcDle(Context& ctx, const std::string& control) {
    details(ctx, kOneControl, control);
}

void SlcDlc(Context& ctx) {
    // The empty number reaches no statement here: this variant sets no range on the controls and
    // builds no delete buttons.
    details(ctx, kAllControls, {});
}

}  // namespace qvdt
