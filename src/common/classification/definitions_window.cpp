/*
 * Runs an options window whose state is split between the shared globals (the level queue, the
 * code range, the elements, the period) and a few strings of the window object. Changing how the
 * structure is read rebuilds the queue and the lists, then refreshes the controls; accepting a
 * code checks it against the chosen level and refreshes too. The Continue button appears once a
 * level and both code bounds are there. Pressing it turns the choices into a condition and an
 * order in the globals and calls one of three reports. Levels are found by name, since list and
 * queue positions can differ.
 */
#include "common/classification/definitions_window.hpp"

#include <algorithm>

#include "common/classification/levels.hpp"
#include "common/classification/queue.hpp"
#include "common/date_entry.hpp"
#include "common/pass_through.hpp"
#include "common/procedure_calls.hpp"
#include "common/security.hpp"
#include "common/sibling_lookup.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

namespace {

using namespace classification;
using db::Sql;

// Each text is both what the drop shows and the value compared later, so changing one changes the
// list and the test together. "De Elementos" occurs twice because it answers two separate
// questions: how the structure is read, and which report is wanted.
constexpr const char* kByEmployees = "De Empleados";
constexpr const char* kByRules = "De Elementos";
constexpr const char* kDeliveries = "De Entregas";
constexpr const char* kRules = "De Elementos";

// The rows here are kept in the order of their names.
void addByName(std::vector<suite::QclEntry>& queue, suite::QclEntry level) {
    // Names are compared clipped and in upper case, so "ccosto" goes between "Area" and "Nivel". A
    // name equal to one already there is placed after it.
    auto place = std::upper_bound(queue.begin(), queue.end(), level, [](const auto& a, const auto& b) {
        return values::upper(values::clip(a.clasifica)) < values::upper(values::clip(b.clasifica));
    });
    queue.insert(place, std::move(level));
}

// The level of a name, without regard to case; -1 when there is none.
int levelNamed(const std::vector<suite::QclEntry>& queue, std::string_view name) {
    // The first match wins. The result is a position in the queue as it stands now, so it must be
    // looked up again once the queue may have changed.
    for (std::size_t i = 0; i < queue.size(); ++i)
        if (values::equalsNoCase(queue[i].clasifica, name)) return static_cast<int>(i);
    return -1;
}

// Holds the window and the texts its drops are bound to. The handlers capture `this`, so the
// object has to live for as long as the window runs.
class DefinitionsWindow {
  public:
    explicit DefinitionsWindow(Context& ctx)
        : ctx_{ctx},
          window_{ctx,
                  "wndt:WinRptDleDrs",
                  "Informe Definición - Entregas,  por Estructura Administrativa",
                  {"?glo:clase_dota_d", "?CallLookup", "?glo:clase_dota_h", "?CallLookup:2", "?Button7:2",
                   "?Button7", "?glo:desde", "?Button3", "?glo:hasta", "?Button4", "?Button6", "?Close"}} {}

    void run() {
        if (!window_) return;
        auto& glo = ctx_.glo;
        // Must be set before build(), which asks byRules() which of the two structures to load.
        // Each opening therefore starts from the employee structure, whatever was chosen last
        // time.
        reading_ = kByEmployees;
        build();
        cntfechas_ = qvlq::leervsv(ctx_, "qvdt:cntfechas", 0, "Control de fecha de entrega dotacion ",
                                   "Alfanumerica", "S");
        // The range of codes, under the name of the chosen level.
        ui::Node codes = ui::Group{
            "",
            {ui::Form{
                ui::Entry{"?glo:desde", "&Desde", glo.desde, "@s20"}
                    .onAccepted([this] { code(ctx_.glo.desde, "?glo:desde", true, false); })
                    .withLookup([this] { code(ctx_.glo.desde, "?glo:desde", true, true); }, "?Button3"),
                ui::Entry{"?glo:hasta", "&Hasta", glo.hasta, "@s20"}
                    .onAccepted([this] { code(ctx_.glo.hasta, "?glo:hasta", false, false); })
                    .withLookup([this] { code(ctx_.glo.hasta, "?glo:hasta", false, true); }, "?Button4")}}};
        // The group gets a name of its own so that update() can change its caption to the chosen
        // level.
        codes.name = "?LOC:NIVEL";
        window_.run(
            ui::Column{
                ui::Form{
                    ui::Drop{"?LOC:TIPOESTRUC", "Tipo de Estructura :", reading_, {kByEmployees, kByRules}}
                        .onAccepted([this] {
                            // Codes of one structure mean nothing in another, so both bounds are
                            // emptied. build() has to come before update(), which looks the chosen
                            // name up in the new queue; with empty bounds Continue is then hidden
                            // until a new range is given.
                            ctx_.glo.desde.clear();
                            ctx_.glo.hasta.clear();
                            build();
                            update();
                        }),
                    ui::Label{"?LOC:CNTFECHAS", "qvdt:cntfechas :", cntfechas_, "@s1"},
                    ui::Drop{"?GLO:CLASIF_DTE", "Estructura :", glo.clasif_dte, choices_}.onAccepted([this] {
                        // The queue already holds the levels of this structure, so a change of
                        // level needs no build(): only the old range is dropped and the controls
                        // are refreshed.
                        ctx_.glo.desde.clear();
                        ctx_.glo.hasta.clear();
                        update();
                    }),
                    ui::Check{"?GLO:SALTO", " Salto de Pagina por Rompimiento", glo.salto},
                    ui::Drop{"?LOC:TIPO", "Informe de  :", report_, reports_},
                    ui::Row{
                        ui::Entry{"?glo:clase_dota_d", "&Elemento:", glo.clase_dota_d, "@s12"}
                            .withTip("Desde")
                            .onAccepted(
                                [this] { element(ctx_.glo.clase_dota_d, "?glo:clase_dota_d", false); })
                            .withLookup([this] { element(ctx_.glo.clase_dota_d, "?glo:clase_dota_d", true); },
                                        "?CallLookup"),
                        ui::Entry{"?glo:clase_dota_h", "", glo.clase_dota_h, "@s12"}
                            .withTip("Hasta")
                            .onAccepted(
                                [this] { element(ctx_.glo.clase_dota_h, "?glo:clase_dota_h", false); })
                            .withLookup([this] { element(ctx_.glo.clase_dota_h, "?glo:clase_dota_h", true); },
                                        "?CallLookup:2")},
                    ui::Row{
                        withCalendar(
                            ctx_, ui::Entry{"?GLO:FCH_INI", "&Fecha :", glo.fch_ini, "@d6."}.withTip("Desde"),
                            glo.fch_ini, "?Button7:2"),
                        withCalendar(ctx_,
                                     ui::Entry{"?GLO:FCH_FNL", "", glo.fch_fnl, "@d6."}.withTip("Hasta"),
                                     glo.fch_fnl, "?Button7")},
                },
                codes,
                ui::Buttons{ui::Button{"?Button6", "&Continuar", [this] { proceed(); }}.asDefault(),
                            ui::Close{"&Salir", "?Close"}},
            },
            [this] { update(); });
    }

  private:
    // Compares the text of the drop itself, so the answer follows the user's choice without a
    // separate flag to keep in step.
    bool byRules() const { return values::equalsNoCase(reading_, kByRules); }

    // GLO:QCL and the choices of "Estructura :" for the way the structure is read.
    void build() {
        auto& glo = ctx_.glo;
        auto& queue = glo.qcl;
        queue.clear();
        choices_.clear();
        // Both branches normally replace this. It survives only when no kind of the rules was
        // found: the former name then stays, the queue is empty, and update() keeps Continue
        // hidden.
        std::string preselect = glo.clasif_dte;
        if (!byRules()) {
            // A kind whose definition cannot be read is told as the kinds are, and no kind's
            // level is offered.
            try {
                for (const auto& kind : companyKinds(ctx_)) {
                    // The kind is listed before its level is known. One that yields no level can
                    // still be picked, but it has no entry in the queue, so update() leaves
                    // Continue hidden for it.
                    choices_.emplace_back(values::clip(kind));
                    auto level = levelOfKind(ctx_, kind, kDeliveryColumns);
                    if (!level) continue;
                    presetCompanyLevel(ctx_, *level, CompanyPreset::BySetting);
                    addByName(queue, std::move(*level));
                }
            } catch (const db::Error& error) {
                stopForStatement(ctx_, error, StopForm::Short, "DTR", false);
                // Kinds read before the failure are dropped as well, so the list is never partly
                // filled; the employee level added below is then the sole choice.
                queue.clear();
                choices_.clear();
            }
            // Added outside the try block, so this level is offered even when the kinds could not
            // be read. It comes last in the list, while addByName() files it among the queue
            // entries by name.
            choices_.emplace_back("Empleado");
            suite::QclEntry employee = plainLevel("Empleado", "DLE.EMPLEADO", "Empleado");
            presetCompanyLevel(ctx_, employee, CompanyPreset::BySetting);
            addByName(queue, std::move(employee));
            preselect = "Empleado";
        } else {
            // Declared outside the try block so that a failed query simply leaves it empty; the
            // loop is then skipped and the message for an empty structure follows.
            std::vector<db::Row> kinds;
            try {
                kinds = ctx_.db().rows(Sql{"SELECT DISTINCT INDICE FROM DRS ORDER BY INDICE"});
            } catch (const db::Error& error) {
                stopForStatement(ctx_, error, StopForm::Short, "DRS", false);
            }
            for (const auto& row : kinds) {
                std::string kind{values::clip(db::asText(row[0]))};
                // Blank kinds are skipped. DISTINCT may still return names that differ only in
                // case or trailing blanks, and levelNamed() ignores case, so just the first of
                // them is kept.
                if (kind.empty() || levelNamed(queue, kind) >= 0) continue;
                suite::QclEntry level = plainLevel(kind, "DLE.INDICE", "");
                presetCompanyLevel(ctx_, level, CompanyPreset::BySetting);
                addByName(queue, std::move(level));
            }
            if (queue.empty())
                ui::message(ctx_.option(), "Ud. No tiene La dotacion Definida por Estructura ",
                            "Atencion seleccione por Empleado", ui::Icon::Information);
            // Here the list is copied from the queue, so both have the same order. The
            // preselection ends on the last name: with "Area" and "Nivel" it is "Nivel".
            for (const auto& level : queue) {
                choices_.emplace_back(values::clip(level.clasifica));
                preselect = choices_.back();
            }
        }
        // The rules report is offered only over the kinds of the rules.
        reports_ =
            byRules() ? std::vector<std::string>{kDeliveries, kRules} : std::vector<std::string>{kDeliveries};
        // The earlier choice may no longer be in the new list, so the report goes back to the one
        // that both structures offer.
        report_ = kDeliveries;
        glo.clasif_dte = preselect;
        window_.setItems("?GLO:CLASIF_DTE", choices_);
        window_.setItems("?LOC:TIPO", reports_);
    }

    // Which options apply, and whether the choices are complete enough to run a report.
    void update() {
        auto& glo = ctx_.glo;
        // Enabled first and then disabled where it does not apply, so the result does not depend
        // on the state left by the previous call.
        window_.enable("?LOC:TIPO");
        if (!byRules() || values::equalsNoCase(glo.clasif_dte, "Empleado")) {
            window_.disable("?LOC:TIPO");
            // A disabled drop keeps its value, and proceed() reads that value; resetting it keeps
            // a rules report chosen earlier from being carried over.
            report_ = kDeliveries;
        }
        // Hidden by default, so that a blank bound or a level missing from the queue needs no
        // branch of its own.
        window_.hide("?Button6");
        int level = levelNamed(glo.qcl, glo.clasif_dte);
        // The prompt before "Desde" names the level only once the choices are complete; until
        // then it keeps what it last said.
        if (!values::clip(glo.desde).empty() && !values::clip(glo.hasta).empty() && level >= 0) {
            window_.showAllowed("?Button6", true);
            window_.setCaption("?LOC:NIVEL",
                               std::string{values::clip(glo.qcl[static_cast<std::size_t>(level)].clasifica)});
        }
    }

    // An element bound: a typed code is looked up in the catalogue; the button always opens it.
    void element(std::string& code, const char* control, bool always) {
        // A blank code is accepted as no bound, and a code found in the catalogue stays as typed.
        // Otherwise the catalogue opens, with the code placed in the record buffer beforehand.
        if (!always) {
            if (values::clip(code).empty() || db::fetch<suite::Cdt>(ctx_.db(), {code})) return;
        }
        ctx_.buffer<suite::Cdt>().clase_dota = code;
        bool chosen =
            openLookup(ctx_, window_.lookupRequest(), [&] { suite::callSibling(ctx_, "QVCO9:BRWCDT"); });
        // The response left by the catalogue window is cleared whether or not a row was chosen, so
        // that later code does not take it for an answer of this window.
        ctx_.globalResponse = suite::NoResponse;
        if (chosen)
            code = ctx_.buffer<suite::Cdt>().clase_dota;
        else if (!always)
            window_.focus(control);
    }

    // A code bound of the chosen level: checked among its codes, with its lookup.
    void code(std::string& bound, const char* control, bool from, bool always) {
        auto& glo = ctx_.glo;
        int position = levelNamed(glo.qcl, glo.clasif_dte);
        if (position >= 0) {
            // Has to run before the buffer is read, because the entry there is the one that
            // makeCurrent() puts in place for this position.
            makeCurrent(ctx_, position);
            const suite::QclEntry& level = ctx_.buffer<CurrentLevel>().entry;
            glo.indice = level.clasifica;
            LevelCodes codes{ctx_, level};
            bound = std::string{values::clip(bound)};
            if (always || (!bound.empty() && !codes.onFile(bound))) {
                if (auto chosen = codes.choose(bound, window_.lookupRequest()))
                    bound = *chosen;
                else if (!always) {
                    window_.focus(control);
                    update();
                    // Leaves before the upper bound is adjusted, so a rejected lower code is not
                    // copied into it.
                    return;
                }
            }
        }
        // The bounds compare as text. A lower bound of "200" with an empty upper one gives "200"
        // to "200", a range of one code. Accepting the upper bound never moves the lower one.
        if (from && glo.hasta < glo.desde) glo.hasta = glo.desde;
        update();
    }

    void proceed() {
        auto& glo = ctx_.glo;
        // Cleared before the level is looked up, so that an early return leaves no condition or
        // order from a previous run.
        glo.filtrado = {};
        glo.orden = {};
        int position = levelNamed(glo.qcl, glo.clasif_dte);
        if (position < 0) return;
        // The chosen level takes part in the report's group key for this run only; a preset
        // company level keeps the priority it had.
        auto& chosen = glo.qcl[static_cast<std::size_t>(position)];
        // Kept because the line below overwrites it: a level with priority 0 counts as used while
        // the report runs and goes back to 0 afterwards. The change must precede
        // definitionsClassification(), which orders by the used levels of the queue.
        int priority = chosen.cns;
        chosen.cns = 1;
        // The values are given by position, so their order must follow the fields of
        // DefinitionsChoice; swapping two neighbouring strings would still compile. They are
        // copies, which keeps the level's name available after the report has run.
        DefinitionsChoice choice{byRules(),        values::equalsNoCase(report_, kRules),
                                 glo.clasif_dte,   glo.desde,
                                 glo.hasta,        glo.clase_dota_d,
                                 glo.clase_dota_h, glo.fch_ini,
                                 glo.fch_fnl};
        Classification built = definitionsClassification(glo.qcl, chosen, choice);
        glo.filtrado = built.filtrado;
        glo.orden = built.orden;
        // The structure decides first and the kind of report second, so the rules report is
        // reached only with the rule structure.
        if (!choice.byElementRules)
            callProcedure(ctx_, "QVDT:RPTDLEEMP");
        else if (!choice.rulesReport)
            callProcedure(ctx_, "WNDT:RPTDLEDRS");
        else
            callProcedure(ctx_, "WNDT:RPTDRSCDT");
        // The report may have altered the shared queue, which could leave the reference taken
        // earlier dangling. The level is therefore found again by its copied name, and if it is
        // gone nothing is restored.
        position = levelNamed(glo.qcl, choice.level);
        if (position >= 0) glo.qcl[static_cast<std::size_t>(position)].cns = priority;
    }

    Context& ctx_;
    SecuredWindow window_;
    std::string reading_;               // LOC:TIPOESTRUC how the structure is read
    std::string report_;                // LOC:TIPO which report: of deliveries or of element rules
    std::string cntfechas_;             // LOC:CNTFECHAS the delivery-date control setting, shown only
    std::vector<std::string> choices_;  // the levels or kinds offered in "Estructura :"
    std::vector<std::string> reports_;  // the reports offered in "Informe de  :"
};

}  // namespace

// The temporary object lasts until run() returns, which covers the handlers that point to it. Its
// own strings start afresh on each call, while the range, elements and period stay in the globals.
void WinRptDleDrs(Context& ctx) {
    DefinitionsWindow{ctx}.run();
}

}  // namespace qvdt
