#include "reports/deliveries/report_windows.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/pass_through.hpp"
#include "common/procedure_calls.hpp"
#include "common/security.hpp"
#include "common/sibling_lookup.hpp"
#include "reports/deliveries/detailed_deliveries.hpp"
#include "reports/deliveries/size_summaries.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"

namespace qvdt {

using db::Sql;

namespace {

bool blank(const std::string& text) {
    return values::clip(text).empty();
}

// The ranges an options window may show.
enum class Range { CostCentre, Office, Employee, Element };

// The "to" bound follows the "from" bound when it is lower, or only when it is blank.
enum class UpperBound { BelowFrom, WhenBlank };

// What tells one options window from another. A window names only where it differs from the
// defaults, which are what most of them do.
struct Variant {
    const char* key;
    const char* title;
    std::vector<Range> rows;         // top to bottom
    bool reportKind = false;         // the list "Detallado" / "Resumido", set to "Detallado" at opening
    bool offeredWhenFilled = true;   // "Informe" only while every value shown is filled
    bool fillsCostCentreTo = false;  // a blank cost-centre "to" takes the highest code of CCO
    bool fillsElementTo = false;     // a blank element "to" takes the highest code of CDT
    UpperBound upper = UpperBound::BelowFrom;
    bool shortCostCentrePrompt = false;           // "CCosto :" in place of "Centro de Costo :"
    const char* costCentreButtons[2] = {"", ""};  // the cost-centre range's two "..." buttons
    std::function<void(Context&)> report;
};

bool detailed(const Context& ctx) {
    return values::clip(ctx.glo.tip_inf) == "Detallado";
}

// The report by classification runs after the classification window; when the clerk cancels
// there it runs unclassified, never with the filter another window left.
void classifiedReport(Context& ctx) {
    callProcedure(ctx, "QVDT:WINCLADLECOMP");
    if (ctx.globalResponse != suite::RequestCompleted) {
        ctx.glo.filtrado = {};
        ctx.glo.orden = {};
        for (auto& level : ctx.glo.qcl) level.cns = 0;
    }
    if (detailed(ctx))
        RptDlcClaDet(ctx);
    else
        RptDlcClaRet(ctx);
}

const Variant kNom02863{
    .key = "nom02863",
    .title = "Informes por Centro de Costo",
    .rows = {Range::CostCentre, Range::Employee, Range::Element},
    .reportKind = true,
    .costCentreButtons = {"?Button7", "?Button8"},
    .report = [](Context& ctx) { detailed(ctx) ? Nom02863Rd(ctx) : Nom02863Rs(ctx); },
};
const Variant kNom02864{
    .key = "nom02864",
    .title = "Informes por Oficio Centro de Costo",
    .rows = {Range::Office, Range::CostCentre, Range::Employee, Range::Element},
    .costCentreButtons = {"?Button9", "?Button10"},
    .report = Nom02864R,
};
const Variant kNom02865{
    .key = "nom02865",
    .title = "Informes Personal Retirado",
    .rows = {Range::Employee, Range::Element, Range::CostCentre},
    .offeredWhenFilled = false,
    .fillsCostCentreTo = true,
    .fillsElementTo = true,
    .shortCostCentrePrompt = true,
    .costCentreButtons = {"?Button7", "?Button8"},
    .report = Nom02865R,
};
const Variant kByEmployee{
    .key = "Qvdt:WinRptEntregaEmp",
    .title = "Informes por Empleado",
    .rows = {Range::Employee, Range::Element},
    .offeredWhenFilled = false,
    .fillsElementTo = true,
    .upper = UpperBound::WhenBlank,
    .report = RptEntregaEmp,
};
const Variant kByClassification{
    .key = "Qvdt:WinRptDLCCla",
    .title = "Informes por Clasificado",
    .rows = {Range::Employee, Range::Element},
    .reportKind = true,
    .report = classifiedReport,
};

class OptionsWindow {
  public:
    OptionsWindow(Context& ctx, const Variant& v) : ctx_{ctx}, v_{v} {}

    void run() {
        SecuredWindow window{ctx_, v_.key, v_.title, ruleControls()};
        if (!window) return;
        window_ = &window;
        auto& glo = ctx_.glo;
        if (v_.reportKind) glo.tip_inf = "Detallado";

        // The "from" bounds under "Desde" with the prompts, the "to" bounds beside them under "Hasta".
        ui::Node from = ui::Form{}, to = ui::Form{};
        for (Range range : v_.rows) {
            from.children.push_back(fromEntry(range));
            to.children.push_back(toEntry(range));
        }
        ui::Node layout = ui::Column{ui::Row{ui::Group{"Desde", {from}}, ui::Group{"Hasta", {to}}}};
        if (v_.reportKind)
            layout.children.push_back(
                ui::Form{ui::Drop{"?GLO:TIP_INF", "Tipo de Informe :", glo.tip_inf, {"Detallado", "Resumido"}}
                             .withTip("Tipo de Informe")
                             .onAccepted([this] { offer(); })});
        window.run(
            ui::Column{layout,
                       ui::Buttons{ui::Button{"?Button4", "&Informe", [this] { report(); }}.asDefault(),
                                   ui::Close{"&Cancelar", "?Cancel"}}},
            [this] { offer(); });
    }

  private:
    struct Bounds {
        const char* prompt;
        std::string *from, *to;
        const char *fromName, *toName, *fromTip, *toTip;
        const char* picture;
    };

    Bounds boundsOf(Range range) {
        auto& glo = ctx_.glo;
        switch (range) {
            case Range::CostCentre:
                return {v_.shortCostCentrePrompt ? "CCosto :" : "Centro de Costo :",
                        &glo.cco_ini,
                        &glo.cco_fnl,
                        "?glo:cco_ini",
                        "?glo:cco_fnl",
                        "Centro de Costo",
                        "ccos hasta",
                        "@s20"};
            case Range::Office:
                return {"Oficio :",     &glo.ofi_ini, &glo.ofi_fnl,   "?glo:ofi_ini",
                        "?glo:ofi_fnl", "Oficio",     "oficio final", "@s20"};
            case Range::Employee:
                return {"Empleado :", &glo.e_d,   &glo.e_h,         "?GLO:E_D",
                        "?GLO:E_H",   "Empleado", "empleado hasta", "@s20"};
            case Range::Element:
                break;
        }
        return {"Elemento :", &glo.dte_d,          &glo.dte_h, "?glo:dte_d",
                "?glo:dte_h", "Clase de Dotación", "Hasta",    "@s12"};
    }

    // The controls whose rules the window keeps: each range's entries and "..." buttons, from the
    // top, then the two buttons.
    std::vector<std::string> ruleControls() {
        std::vector<std::string> controls;
        for (Range range : v_.rows) {
            const Bounds b = boundsOf(range);
            auto [fromButton, toButton] = lookupButtons(range);
            controls.insert(controls.end(), {b.fromName, fromButton, b.toName, toButton});
        }
        controls.insert(controls.end(), {"?Button4", "?Cancel"});
        return controls;
    }

    // The control names of a range's two "..." buttons, under which their rules are kept.
    std::pair<std::string, std::string> lookupButtons(Range range) const {
        switch (range) {
            case Range::CostCentre:
                return {v_.costCentreButtons[0], v_.costCentreButtons[1]};
            case Range::Office:
                return {"?CallLookup:7", "?CallLookup:8"};
            case Range::Employee:
                return {"?CallLookup:3", "?CallLookup:4"};
            case Range::Element:
                break;
        }
        return {"?CallLookup:5", "?CallLookup:6"};
    }

    // The "from" entries stand in a column under their prompts, each as wide as the widest
    // bound, so that their "..." buttons line up as the "to" entries' do beside them.
    static constexpr int kBoundWidth = 20;

    ui::Node fromEntry(Range range) {
        Bounds b = boundsOf(range);
        return ui::Entry{b.fromName, b.prompt, *b.from, b.picture}
            .withWidth(kBoundWidth)
            .withTip(b.fromTip)
            .onAccepted([this, range, b] { typed(range, *b.from, b.fromName, true); })
            .withLookup([this, range, b] { button(range, *b.from, true); }, lookupButtons(range).first);
    }
    ui::Node toEntry(Range range) {
        Bounds b = boundsOf(range);
        return ui::Entry{b.toName, "", *b.to, b.picture}
            .withTip(b.toTip)
            .onAccepted([this, range, b] { typed(range, *b.to, b.toName, false); })
            .withLookup([this, range, b] { button(range, *b.to, false); }, lookupButtons(range).second);
    }

    // The request of a lookup: none when the window itself is view-only.
    std::optional<int> request() const {
        if (window_->lookupRequest() == suite::NoRequest) return std::nullopt;
        return window_->lookupRequest();
    }

    // The cost-centre level of GLO:QCL, as the delivery reports menu built it.
    const suite::QclEntry* costCentreLevel() const {
        for (const auto& level : ctx_.glo.qcl)
            if (values::equalsNoCase(values::clip(level.clasifica), "CCosto")) return &level;
        return nullptr;
    }

    // The cost-centre kind as its codes are filed (the level's name may differ from it in case).
    std::string costCentreKind() {
        const suite::QclEntry* level = costCentreLevel();
        qvlq::KindDefinition kind = qvlq::verdtr(ctx_, level->clasifica);
        return kind.found ? kind.name : std::string{values::clip(level->clasifica)};
    }

    bool onFile(Range range, const std::string& code) {
        auto& db = ctx_.db();
        const std::string c{values::clip(code)};
        switch (range) {
            case Range::Office:
                return db::fetch<suite::Ofi>(db, {c}).has_value();
            case Range::Employee:
                return db::fetch<suite::Emp>(db, {c}).has_value();
            case Range::Element:
                return db::fetch<suite::Cdt>(db, {c}).has_value();
            case Range::CostCentre: {
                const suite::QclEntry* level = costCentreLevel();
                if (level->tipo != 0)
                    return db::fetch<suite::Dtx>(db, {costCentreKind(), c, ctx_.glo.ciausr}).has_value();
                return db::fetch<suite::Dts>(db, {costCentreKind(), c}).has_value();
            }
        }
        return false;
    }

    bool chooseCode(Range range, std::string& code) {
        switch (range) {
            case Range::Office:
                if (auto r = request())
                    return lookUpCode<suite::Ofi>(ctx_, "COMUN:BRWOFI", *r, &suite::Ofi::oficio, code);
                return false;
            case Range::Employee:
                if (auto r = request())
                    return lookUpCode<suite::Emp>(ctx_, "CO2:SLCEMP", *r, &suite::Emp::empleado, code);
                return false;
            case Range::Element:
                if (auto r = request())
                    return lookUpCode<suite::Cdt>(ctx_, "QVCO9:BRWCDT", *r, &suite::Cdt::clase_dota, code);
                return false;
            case Range::CostCentre: {
                const suite::QclEntry* level = costCentreLevel();
                ctx_.glo.indice = level->clasifica;
                const std::string kind = costCentreKind();
                if (level->tipo != 0)
                    return lookUpCode<suite::Dtx>(ctx_, "HUNO0:BRWDTX", suite::SelectRecord,
                                                  &suite::Dtx::codigo, code, [&](suite::Dtx& r) {
                                                      r.indice = kind;
                                                      r.compania = ctx_.glo.ciausr;
                                                  });
                return lookUpCode<suite::Dts>(ctx_, "HUNO0:BRWDTS", suite::SelectRecord, &suite::Dts::codigo,
                                              code, [&](suite::Dts& r) { r.indice = kind; });
            }
        }
        return false;
    }

    // A code typed and left: a code not on file opens the lookup; a lookup left without a choice
    // keeps the typed code and the focus on the entry.
    void typed(Range range, std::string& code, const char* control, bool isFrom) {
        if (range == Range::CostCentre && !costCentreLevel()) return offer();
        if (!blank(code) && !onFile(range, code)) {
            std::string chosen = code;
            if (!chooseCode(range, chosen)) {
                window_->focus(control);
                return offer();
            }
            code = chosen;
        }
        if (isFrom) followFrom(range);
        offer();
    }

    void button(Range range, std::string& code, bool isFrom) {
        if (range == Range::CostCentre && !costCentreLevel()) return offer();
        std::string chosen = code;
        if (chooseCode(range, chosen)) code = chosen;
        if (isFrom) followFrom(range);
        offer();
    }

    void followFrom(Range range) {
        Bounds b = boundsOf(range);
        bool follow = v_.upper == UpperBound::WhenBlank
                          ? blank(*b.to)
                          : std::string{values::clip(*b.to)} < std::string{values::clip(*b.from)};
        if (follow && !blank(*b.from)) *b.to = *b.from;
    }

    void offer() {
        bool filled = true;
        if (v_.offeredWhenFilled) {
            for (Range range : v_.rows) {
                Bounds b = boundsOf(range);
                filled = filled && !blank(*b.from) && !blank(*b.to);
            }
            if (v_.reportKind) filled = filled && !blank(ctx_.glo.tip_inf);
        }
        window_->showAllowed("?Button4", filled);
    }

    // The highest code of a catalogue, for a blank upper bound. A failed statement is told, and
    // once the clerk goes on the bound stays blank and the report still opens.
    void highest(const char* table, const char* column, std::string& bound) {
        if (!blank(bound)) return;
        bound = db::asText(readOrStop(ctx_, StopForm::Full, table, true, [&] {
            return ctx_.db().single(Sql{"SELECT MAX("} << Sql::identifier(column) << ") FROM "
                                                       << Sql::identifier(table));
        }));
    }

    void report() {
        auto& glo = ctx_.glo;
        if (v_.fillsCostCentreTo) highest("CCO", "CCOSTO", glo.cco_fnl);
        if (v_.fillsElementTo) highest("CDT", "CLASE_DOTA", glo.dte_h);
        v_.report(ctx_);
        offer();
    }

    Context& ctx_;
    const Variant& v_;
    SecuredWindow* window_ = nullptr;
};

}  // namespace

void Nom02863(Context& ctx) {
    OptionsWindow{ctx, kNom02863}.run();
}
void Nom02864(Context& ctx) {
    OptionsWindow{ctx, kNom02864}.run();
}
void Nom02865(Context& ctx) {
    OptionsWindow{ctx, kNom02865}.run();
}
void WinRptEntregaEmp(Context& ctx) {
    OptionsWindow{ctx, kByEmployee}.run();
}
void WinRptDlcCla(Context& ctx) {
    OptionsWindow{ctx, kByClassification}.run();
}

}  // namespace qvdt
