/*
 * Shows delivery controls above and the employee lines of the highlighted control below, and opens
 * the forms that edit either. One closure ties the lists together: it loads the control buffer,
 * moves the range of the lines and adjusts the line buttons. The forms receive their record
 * through the shared buffers and their mode through the global request, and both lists are
 * refreshed when a form returns. The same window also serves as a lookup, where activating a
 * control chooses it instead of editing it.
 */
#include "deliveries/by_hand/control_browse.hpp"

#include <map>
#include <utility>

#include "common/browse.hpp"
#include "common/security.hpp"
#include "deliveries/by_element/selection.hpp"
#include "deliveries/by_hand/control_form.hpp"
#include "deliveries/by_hand/line_form.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using suite::Cdt;
using suite::Dlc;
using suite::Dle;
using suite::Emp;

namespace {

std::string cut(const std::string& text, std::size_t characters) {
    return std::string{values::cutToCharacters(text, characters)};
}

// The open controls of the manager's element range and period, within the structure-code range
// of `level` when one is set.
Sql openControls(const Context& ctx, const LevelRange& level) {
    const auto& glo = ctx.glo;
    // The element bounds are inclusive, but the period must match exactly: with the manager on 1
    // to 31 January, a control for 1 to 15 January is not listed. The period and element range
    // must therefore be set in GLO before the window opens.
    Sql where = Sql{"ESTADO = "} << std::string{} << " AND CLASE_DOTA >= " << glo.dte_d
                                 << " AND CLASE_DOTA <= " << glo.dte_h << " AND FINI = " << glo.fch_ini
                                 << " AND FFIN = " << glo.fch_fnl;
    // Both ends are included, and without a level the structure codes do not restrict the list.
    if (level.set()) where << " AND CODINDICE >= " << level.desde << " AND CODINDICE <= " << level.hasta;
    return where;
}

}  // namespace

// The level is applied once, when the filter is built, so a different level needs the window to be
// opened again.
void BrwDlc(Context& ctx, const LevelRange& level) {
    SecuredWindow window{ctx,
                         "Wvdt:BrwDLC",
                         "Movimiento de Elementos de Dotacion",
                         {"?Insert", "?Change", "?Delete", "?Insert:2", "?Change:2", "?Delete:2", "?Select",
                          "?Close", "?Help", "?DLC:CLASE_DOTA", "?DLE:EMPLEADO"}};
    if (!window) return;
    // Decides three things further down: whether the select button shows, what activating a
    // control does, and which button the list stands for.
    const bool lookup = window.request() == suite::SelectRecord;

    Lookup<Cdt> element{ctx, [](const Cdt& c) { return cut(c.descripcion, 30); }};
    // Descriptions are kept per pair of kind and code, so controls sharing a structure share one
    // service call. The lambda is mutable because it fills its own captured map. The refresh after
    // a form does not clear this map, unlike the two name lookups, so a description stays as first
    // read while the window is open.
    auto structure =
        [&ctx, cache = std::map<std::pair<std::string, std::string>, std::string>{}](const Dlc& c) mutable {
            // Only a control with both parts blank skips the service; one blank part alone still
            // forms a key and is looked up.
            if (values::clip(c.indice).empty() && values::clip(c.codindice).empty()) return std::string{};
            auto key = std::make_pair(c.indice, c.codindice);
            auto found = cache.find(key);
            if (found == cache.end())
                found = cache.emplace(key, cut(qvlq::describedts(ctx, c.indice, c.codindice), 40)).first;
            return found->second;
        };
    Lookup<Emp> employee{ctx, [](const Emp& e) { return cut(employeeName(e), 45); }};

    auto under = [](std::string group, Browse<Dlc>::Column column) {
        column.group = std::move(group);
        return column;
    };
    Browse<Dlc> controls{
        ctx,
        {under("Elemento", {"Elemento", 12, &Dlc::clase_dota}),
         under("Elemento", {"Descripción", 30, [&](const Dlc& c) { return element({c.clase_dota}); }}),
         under("De la Entrega", {"Fecha", 11, &Dlc::fch_etg, "@d6."}),
         under("De la Entrega",
               {"Nro Entrega", 12, [](const Dlc& c) { return c.nro_etg; }, ui::Align::Right}),
         under("De la Entrega", {"Fecha Inicial", 14, &Dlc::fini, "@d6."}),
         under("De la Entrega", {"Fecha Final", 12, &Dlc::ffin, "@d6."}),
         under("Estructura Administrativa", {"Descripcion", 30, structure}),
         under("Estructura Administrativa", {"Estructura", 14, &Dlc::codindice}),
         under("Estructura Administrativa", {"Indice", 14, &Dlc::indice}),
         {"Cantidad Entregada", 21, &Dlc::cnt_etg, "@n10.2"},
         {"Valor Dotacion", 17, &Dlc::valor, "@n14.2"},
         {"Total Empleado", 17, &Dlc::totalemp, "@n10.2"},
         {"Cns", 18, &Dlc::cnsdlc},
         {"Estado de La entrega", 8, &Dlc::estado}}};
    // The element entry searches the upper-cased form of this same column.
    controls.setOrder(Sql{"CLASE_DOTA"});
    controls.setFilter(openControls(ctx, level));

    // This list has no range of its own yet; it depends on follow to be tied to a control.
    Browse<Dle> lines{ctx,
                      {{"Empleado", 14, &Dle::empleado},
                       {"Apellidos y Nombre", 45, [&](const Dle& d) { return employee({d.empleado}); }},
                       {"Cantidad Entregada", 21, &Dle::cnt_etg, "@n-7.0"},
                       {"Talla", 12, &Dle::tll_dte}}};
    lines.setOrder(Sql{"EMPLEADO"});

    // The rights at opening: with none at all, the buttons stay and every form only shows.
    const bool anyRight = window.rights() != 0;
    // A user with some rights but not this one loses the button: with a_mod set and a_adi at 0,
    // changing is offered and inserting is not. The three flags are worked out once and serve both
    // the control and the line buttons.
    const bool mayAdd = !anyRight || ctx.brf.a_adi != 0;
    const bool mayChange = !anyRight || ctx.brf.a_mod != 0;
    const bool mayDelete = !anyRight || ctx.brf.a_bor != 0;

    // References to the shared buffers, not copies: assigning to them is what passes the record to
    // a form or back to the caller.
    Dlc& controlBuffer = ctx.buffer<Dlc>();
    Dle& lineBuffer = ctx.buffer<Dle>();
    bool haveControl = false;
    // Must run whenever the highlighted control may have changed; otherwise the lower list and the
    // control buffer would still belong to the previous one.
    auto follow = [&] {
        auto control = controls.highlighted();
        haveControl = control.has_value();
        if (control) controlBuffer = *control;
        // With no control highlighted the range moves to a blank key instead of staying on the
        // last control's lines.
        lines.setRange(Sql{"CNSDLC = "} << (control ? control->cnsdlc : std::string{}));
        // The old row position referred to another control's lines, so the list starts again at
        // its first row.
        lines.current = 0;
        // Line buttons need a control to work on as well as the right, so an empty upper list
        // hides them and a missing right keeps them hidden.
        window.showAllowed("?Insert:2", haveControl && mayAdd);
        window.showAllowed("?Change:2", haveControl && mayChange);
        window.showAllowed("?Delete:2", haveControl && mayDelete);
    };
    // The order matters: the controls are reset first because follow reads the highlighted one,
    // and the lines are reset last, once their range points to that control. Names are forgotten
    // beforehand so that the redrawn rows look them up again.
    auto refresh = [&] {
        element.forget();
        employee.forget();
        controls.reset();
        follow();
        lines.reset();
    };

    // Inserting needs no highlighted control; changing and deleting copy it to the buffer first
    // and do nothing without one. The refresh follows whatever the form's outcome, cancelled or
    // not.
    auto controlForm = [&](int request) {
        if (request != suite::InsertRecord) {
            auto control = controls.highlighted();
            if (!control) return;
            controlBuffer = *control;
        }
        // The request passes through the window's rights before the form sees it, so it must be
        // set here, just before the call, and not to the raw value.
        ctx.globalRequest = window.requestFor(request);
        FrmDlc(ctx);
        refresh();
    };
    // Unlike the control form, this needs a highlighted control even for an insertion, since a new
    // line belongs to the control left in the buffer. Changing or deleting needs a highlighted
    // line as well.
    auto lineForm = [&](int request) {
        auto control = controls.highlighted();
        if (!control) return;
        controlBuffer = *control;
        if (request != suite::InsertRecord) {
            auto line = lines.highlighted();
            if (!line) return;
            lineBuffer = *line;
        }
        ctx.globalRequest = window.requestFor(request);
        FrmDle(ctx);
        // The controls are refreshed too, not just the lines, so the upper list does not go on
        // showing rows read before the line was edited.
        refresh();
    };

    // Bound to the two search entries, so they have to outlive the window's run.
    std::string elementTyped, employeeTyped;
    // Fills the buffer before closing, because the caller reads the chosen control from there.
    // Without a highlighted row the window stays open.
    auto choose = [&] {
        if (auto chosen = controls.highlighted()) {
            controlBuffer = *chosen;
            window.response = suite::RequestCompleted;
            window.close();
        }
    };
    ui::Button select{"?Select", "&Seleccionar", choose};
    select.hidden = !lookup;
    // Sets the visibility at opening. The line buttons are adjusted again by follow, while the
    // control buttons keep this state; pressing change or delete on an empty list simply returns
    // from controlForm.
    auto updateButton = [](const char* name, const char* caption, bool allowed, ui::Handler pressed) {
        ui::Button button{name, caption, std::move(pressed)};
        button.hidden = !allowed;
        return button;
    };

    int controlTab = 0, lineTab = 0;
    // Besides the upper list and the element entry, run itself is handed follow as its last
    // argument, because the lines have no range until it has been called.
    window.run(
        ui::Column{
            ui::Sheet{"?CurrentTab",
                      controlTab,
                      {ui::Tab{"Por Control de Entrega",
                               {ui::Form{ui::Entry{"?DLC:CLASE_DOTA", "E&lemento :", elementTyped, "@s12"}
                                             .onAccepted([&] {
                                                 // An element typed in any case finds its controls.
                                                 controls.locate(Sql{"UPPER(CLASE_DOTA)"},
                                                                 values::upper(values::clip(elementTyped)));
                                                 // Locating moves the highlight from code, so the
                                                 // lines are brought along explicitly.
                                                 follow();
                                             })},
                                ui::List{"?Browse:1", controls.headings(), controls, controls.current, 8}
                                    .onSelected(follow)
                                    .onActivated([&] {
                                        // Has to agree with the button named in standsFor below:
                                        // choosing in a lookup, changing otherwise.
                                        if (lookup)
                                            choose();
                                        else
                                            controlForm(suite::ChangeRecord);
                                    })
                                    .standsFor(lookup ? "?Select" : "?Change"),
                                ui::Buttons{
                                    updateButton("?Insert", "&Insertar", mayAdd,
                                                 [&] { controlForm(suite::InsertRecord); }),
                                    updateButton("?Change", "&Cambiar", mayChange,
                                                 [&] { controlForm(suite::ChangeRecord); }),
                                    updateButton("?Delete", "&Borrar", mayDelete,
                                                 [&] { controlForm(suite::DeleteRecord); }),
                                }}}}},
            ui::Sheet{
                "?Sheet2",
                lineTab,
                {ui::Tab{
                    "Detalles por Empleado",
                    {ui::Form{ui::Entry{"?DLE:EMPLEADO", "E&mpleado :", employeeTyped, "@s20"}.onAccepted(
                         [&] { lines.locate(Sql{"EMPLEADO"}, std::string{values::clip(employeeTyped)}); })},
                     ui::List{"?Browse:2", lines.headings(), lines, lines.current, 8}
                         .onActivated([&] { lineForm(suite::ChangeRecord); })
                         .standsFor("?Change:2"),
                     ui::Buttons{
                         updateButton("?Insert:2", "I&nsertar", mayAdd,
                                      [&] { lineForm(suite::InsertRecord); }),
                         updateButton("?Change:2", "C&ambiar", mayChange,
                                      [&] { lineForm(suite::ChangeRecord); }),
                         updateButton("?Delete:2", "B&orrar", mayDelete,
                                      [&] { lineForm(suite::DeleteRecord); }),
                     }}}}},
            ui::Buttons{
                select,
                ui::Button{
                    "?Help", "A&yuda",
                    [&] { brf55::o_traertf(ctx, "Wvdt_BrwDLC", ctx.brf.aplicacion, "QVDT", "Wvdt:BrwDLC"); }},
                ui::Close{"&Salir", "?Close"}},
        },
        [&] { follow(); });
    // Closing without a choice counts as cancelled even if forms saved changes meanwhile; the
    // response speaks of the selection alone.
    ctx.globalResponse =
        window.response == suite::RequestCompleted ? suite::RequestCompleted : suite::RequestCancelled;
}

// Entry for callers without a range of their own: the level in force at the moment of opening is
// used.
void BrwDlc(Context& ctx) {
    BrwDlc(ctx, currentLevel(ctx));
}

}  // namespace qvdt
