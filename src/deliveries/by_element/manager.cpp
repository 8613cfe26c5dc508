#include "deliveries/by_element/manager.hpp"

#include "common/inventory_movements.hpp"
#include "common/pass_through.hpp"
#include "common/procedure_calls.hpp"
#include "common/run_log.hpp"
#include "common/security.hpp"
#include "common/sibling_lookup.hpp"
#include "deliveries/by_element/selection.hpp"
#include "deliveries/by_hand/control_browse.hpp"
#include "deliveries/generation/controls.hpp"
#include "deliveries/generation/lines.hpp"
#include "deliveries/generation/period_validation.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using suite::Dlc;

namespace {

// Runs the statements of one table, naming it in a failure that names none, so that the stop
// dialog shows the table the failed statement was sent to.
template <typename Work>
auto onTable(std::string_view table, Work&& work) {
    try {
        return work();
    } catch (db::Error& error) {
        if (error.table.empty()) error.table = table;
        throw;
    }
}

class Manager {
  public:
    explicit Manager(Context& ctx) : ctx_{ctx} {}

    void run() {
        SecuredWindow window{
            ctx_,
            "Wvdt:MnjDteRls",
            "Entrega de Elementos",
            {"?LOC:DEBUG", "?glo:dte_d", "?CallLookup", "?glo:dte_h", "?CallLookup:2", "?Button13",
             "?Button9", "?Button4", "?Button10", "?Button11", "?Button12", "?Button14", "?Cancel"}};
        if (!window) return;
        window_ = &window;
        auto& glo = ctx_.glo;
        glo.fch_ini = values::Clock::today();
        if (glo.fch_etg.isNull()) glo.fch_etg = values::Clock::today();
        byStructure_ = glo.claestru == "1";
        borraNoAsig_ =
            values::upper(values::clip(qvlq::leervsv(
                ctx_, "Qvdt:BorraNoasig", 0, "Permitir Borrar No Asignados", "Alfanumerica", "N"))) == "S";
        kind_ = std::string{
            values::cutToCharacters(qvlq::leervsv(ctx_, "Qvdt:EstrucADM", 0,
                                                  "Indica la Estructura Administrativa", "Alfanumerica", ""),
                                    20)};
        debug_ = static_cast<std::uint8_t>(generation::settingNumber(
            qvlq::leervsv(ctx_, "Qvdt:MnjDteRls", 0, "Visualizar wvdt:MnjDteRls", "Numerica", "0")));
        // The level and range shown, handed to the browse and the selection whatever another window
        // does to the classification queue meanwhile; a delivery by element has none.
        if (byStructure_) level_ = currentLevel(ctx_);
        glo.fch_fnl = {};

        window.run(
            ui::Column{
                ui::Row{ui::Label{"?GLO:CLAESTRU", "Por estructura?", glo.claestru, "@s1"},
                        ui::Label{"?LOC:CLASIFICA", "", level_.clasifica, "@s60"},
                        ui::Label{"?LOC:DESDE", "", level_.desde, "@s20"},
                        ui::Label{"?LOC:HASTA", "", level_.hasta, "@s20"}},
                ui::Form{ui::Entry{"?LOC:DEBUG", "Debug Qvdt:MnjDteRls ==>", debug_, "@n3"}},
                // The "from" bounds under "Desde" with their prompts, the "to" bounds beside them.
                ui::Row{ui::Group{"Desde",
                                  {ui::Form{ui::Entry{"?glo:dte_d", "Elemento :", glo.dte_d, "@s12"}
                                                .withTip("Clase de Dotación")
                                                .onAccepted([&] { elementFrom(false); })
                                                .withLookup([&] { elementFrom(true); }, "?CallLookup"),
                                            ui::Entry{"?GLO:FCH_INI", "Periodo :", glo.fch_ini, "@d6."}
                                                .onAccepted([&] {
                                                    if (glo.fch_fnl < glo.fch_ini) glo.fch_fnl = glo.fch_ini;
                                                    refresh();
                                                })
                                                .withLookup([&] { period(); }, "?Button13")}}},
                        ui::Group{"Hasta",
                                  {ui::Form{ui::Entry{"?glo:dte_h", "", glo.dte_h, "@s12"}
                                                .withTip("Hasta")
                                                .onAccepted([&] { elementTo(false); })
                                                .withLookup([&] { elementTo(true); }, "?CallLookup:2"),
                                            ui::Entry{"?GLO:FCH_FNL", "", glo.fch_fnl, "@d6."}.onAccepted(
                                                [&] { refresh(); })}}}},
                ui::Form{ui::Entry{"?GLO:FCH_ETG", "Fecha de Generación :", glo.fch_etg, "@d6."}
                             .withTip("Fecha de Entrega")
                             .onAccepted([&] { refresh(); })
                             .withLookup(
                                 [&] {
                                     glo.fch_etg = brf55::o_calendar(ctx_, glo.fch_etg);
                                     refresh();
                                 },
                                 "?Button14"),
                         ui::Check{"?GLO:VRF_EMR", "Verificar Retiros", glo.vrf_emr}.onAccepted(
                             [&] { refresh(); })},
                ui::Buttons{ui::Button{"?Button9", "&Generacion del Período", [&] { generate(); }},
                            ui::Button{"?Button4", "&Consulta / Modificación", [&] { BrwDlc(ctx_, level_); }},
                            ui::Button{"?Button10", "Informes de Entregas",
                                       [&] { callProcedure(ctx_, "QVDT:WINRPTDLE"); }},
                            ui::Button{"?Button11", byStructure_ ? "Extracción Parcial" : "Extracción Total",
                                       [&] { extract(); }},
                            ui::Button{"?Button12", "Borrado No Asignados", [&] { removeUnsized(); }},
                            ui::Close{"&Salir", "?Cancel"}},
                ui::Label{"?GLO:TREG", "", glo.treg, "@n10"},
            },
            [&] { refresh(); });
    }

  private:
    std::vector<Sql> selections(bool openOnly) const {
        return delivery_manager::controlsOfPeriod(ctx_, byStructure_, openOnly);
    }

    struct Existing {
        bool any = false;
        bool closed = false;
    };

    Existing existing(bool tell) {
        Existing found;
        // The first control of each selection (the earliest delivery) tells whether the period is
        // closed: a later closed one leaves the rest of the period to be extracted or cleaned,
        // and those never touch a closed control.
        auto look = [&](const Sql& where) {
            auto first = db::first<Dlc>(ctx_.db(), Sql{where} << " ORDER BY FCH_ETG, CNSDLC");
            if (!first) return;
            found.any = true;
            if (!values::clip(first->estado).empty()) found.closed = true;
        };
        const auto& glo = ctx_.glo;
        if (byStructure_) {
            Sql byElement = Sql{" WHERE CLASE_DOTA >= "} << glo.dte_d << " AND CLASE_DOTA <= " << glo.dte_h
                                                         << " AND FINI = " << glo.fch_ini
                                                         << " AND FFIN = " << glo.fch_fnl
                                                         << " AND INDICE = " << std::string{};
            if (db::first<Dlc>(ctx_.db(), byElement)) {
                if (tell)
                    ui::message(ctx_.option(), "Ya se hizo una Generacion Normal",
                                "No se puede hacer por estructura");
                found.any = true;
                return found;
            }
        }
        for (const Sql& where : selections(false)) look(where);
        return found;
    }

    void refresh() {
        auto& w = *window_;
        for (const char* b : {"?Button9", "?Button4", "?Button10", "?Button11"}) w.disable(b);
        w.hide("?Button12");
        const auto& glo = ctx_.glo;
        if (values::clip(glo.dte_d).empty() || values::clip(glo.dte_h).empty() || glo.fch_ini.isNull() ||
            glo.fch_fnl.isNull() || glo.fch_etg.isNull())
            return;
        if (generation::o_validecptd(ctx_, glo.fch_ini, glo.fch_fnl) != 0) return;
        Existing found;
        try {
            found = existing(true);
        } catch (const db::Error& error) {
            stopForStatement(ctx_, error, StopForm::Full, "DLC");
            return;
        }
        // A button that a control rule disables or hides stays so whatever exists.
        if (!found.any) {
            w.enableAllowed("?Button9", true);
            return;
        }
        w.enableAllowed("?Button4", true);
        w.enableAllowed("?Button10", true);
        if (!found.closed) {
            w.enableAllowed("?Button11", true);
            if (borraNoAsig_) w.showAllowed("?Button12", true);
        }
    }

    bool lookupElement(std::string& code, const char* control, bool always) {
        if (!always) {
            if (values::clip(code).empty()) return true;
            if (db::fetch<suite::Cdt>(ctx_.db(), {code})) return true;
        }
        ctx_.buffer<suite::Cdt>().clase_dota = code;
        if (!openLookup(ctx_, window_->lookupRequest(), [&] { suite::callSibling(ctx_, "QVCO9:BRWCDT"); })) {
            window_->focus(control);
            return false;
        }
        code = ctx_.buffer<suite::Cdt>().clase_dota;
        return true;
    }

    void elementFrom(bool lookup) {
        auto& glo = ctx_.glo;
        if (!lookupElement(glo.dte_d, "?glo:dte_d", lookup)) return;
        if (glo.dte_h < glo.dte_d) glo.dte_h = glo.dte_d;
        refresh();
    }
    void elementTo(bool lookup) {
        refresh();
        lookupElement(ctx_.glo.dte_h, "?glo:dte_h", lookup);
        refresh();
    }

    // The calendar opens as every lookup of the window does (to view for a user without rights);
    // the period is the row it leaves highlighted.
    void period() {
        bool opened = false;
        openLookup(ctx_, window_->lookupRequest(),
                   [&] { opened = suite::callSibling(ctx_, "QV2DT:SLCCPDT"); });
        const auto& chosen = ctx_.buffer<suite::Cpdt>();
        auto& glo = ctx_.glo;
        if (opened && !chosen.f_ini.isNull()) {
            glo.fch_ini = chosen.f_ini;
            glo.fch_fnl = chosen.f_fin;
            glo.fch_etg = chosen.f_fin;
        }
        refresh();
    }

    void generate() {
        auto& glo = ctx_.glo;
        RunLog log{ctx_, "    Para la generacion Wvdt:MnjDteRls "};
        int made = 0;
        if (generation::o_validecptd(ctx_, glo.fch_ini, glo.fch_fnl) == 0) {
            try {
                generation::createControls(
                    ctx_, {byStructure_, kind_, level_.desde, level_.hasta, debug_ != 0}, made);
            } catch (const db::Error& error) {
                // The element, rule and numbering statements name their table; the rule statement
                // is also left on the clipboard. The controls made before the failure stay, and
                // the selection lists them.
                stopForStatement(ctx_, error, error.table.empty() ? StopForm::Short : StopForm::Labelled,
                                 error.table, error.table == "DRS");
            }
            if (made == 0)
                ui::message(ctx_.option(), "No se genero el Control de Entregas", "Atencion");
            else
                SlcTagDlc(ctx_, level_);
        }
        refresh();
        glo.treg = 0;
        log.end();
    }

    bool confirm(const char* caption) {
        ui::Answer answer =
            ui::message(ctx_.option(),
                        ui::Message{"Existe Control de Entregas - Borrar y Continuar ?", caption,
                                    ui::Icon::Exclamation, ui::Answer::Ok | ui::Answer::No, ui::Answer::Ok});
        if (answer == ui::Answer::Ok) return true;
        ui::message(ctx_.option(), "Proceso No Continuado", " No Borro Control de Entregas");
        return false;
    }

    // Runs `work` in one transaction. A failed statement on the controls stops with its table,
    // the driver's words and the statement, which goes to the clipboard; one on another table
    // with its table and the driver's words, its statement on the clipboard only when
    // `copyEvery`. Everything is rolled back.
    template <typename Work>
    void inOneUnit(bool copyEvery, Work&& work) {
        try {
            db::Transaction tx{ctx_.db()};
            work();
            tx.commit();
        } catch (const db::Error& error) {
            std::string table = error.table.empty() ? "DLC" : error.table;
            bool controls = table == "DLC";
            stopForStatement(ctx_, error, controls ? StopForm::Full : StopForm::Labelled, table,
                             controls || copyEvery);
        }
    }

    // Every open control of the range and period, with its lines, in one transaction.
    void extract() {
        if (!confirm("Generacion de Entregas")) return;
        inOneUnit(false, [&] { delivery_manager::extractOpenControls(ctx_, byStructure_); });
        refresh();
    }

    // Each statement of the cleaning that fails is left on the clipboard.
    void removeUnsized() {
        if (!confirm("Borrar Elementos No Asigandos")) return;
        inOneUnit(true, [&] { delivery_manager::removeUnsizedLines(ctx_, byStructure_); });
        refresh();
    }

    Context& ctx_;
    SecuredWindow* window_ = nullptr;
    bool byStructure_ = false;
    bool borraNoAsig_ = false;
    std::string kind_;
    std::uint8_t debug_ = 0;
    LevelRange level_;
};

}  // namespace

void MnjDteRls(Context& ctx) {
    Manager{ctx}.run();
}

namespace delivery_manager {

std::vector<Sql> controlsOfPeriod(const Context& ctx, bool byStructure, bool openOnly) {
    const auto& glo = ctx.glo;
    Sql base = Sql{" WHERE CLASE_DOTA >= "} << glo.dte_d << " AND CLASE_DOTA <= " << glo.dte_h
                                            << " AND FINI = " << glo.fch_ini << " AND FFIN = " << glo.fch_fnl;
    if (openOnly) base << " AND ESTADO = " << std::string{};
    if (!byStructure) return {base};
    std::vector<Sql> out;
    for (const auto& code : glo.qestru)
        if (!values::clip(code.codigo).empty())
            out.push_back(Sql{base} << " AND INDICE = " << code.indice << " AND CODINDICE = " << code.codigo);
    return out;
}

std::int64_t extractOpenControls(Context& ctx, bool byStructure) {
    std::int64_t removed = 0;
    // The stock that already left the warehouse for the lines (at their generation or at their
    // original voucher) comes back with them, as one return document of the extraction.
    InventoryMovements returns{ctx, MovementKind::Return, ctx.glo.compania, ctx.glo.traninvdevolu};
    for (const Sql& where : controlsOfPeriod(ctx, byStructure, true)) {
        Sql ofControls = Sql{" WHERE CNSDLC IN (SELECT CNSDLC FROM DLC"} << where << ")";
        onTable("DLE", [&] {
            giveBackBeforeDeleting(ctx, returns, ofControls, values::Clock::today());
            ctx.db().execute(Sql{"DELETE FROM DLE"} << ofControls);
        });
        removed += onTable("DLC", [&] { return ctx.db().execute(Sql{"DELETE FROM DLC"} << where); });
    }
    return removed;
}

std::int64_t removeUnsizedLines(Context& ctx, bool byStructure) {
    auto& conn = ctx.db();
    std::int64_t removed = 0;
    // A line without a size may have left the warehouse with its original voucher: its stock
    // comes back with it.
    InventoryMovements returns{ctx, MovementKind::Return, ctx.glo.compania, ctx.glo.traninvdevolu};
    for (const Sql& where : controlsOfPeriod(ctx, byStructure, true)) {
        Sql ofControls = Sql{" WHERE CNSDLC IN (SELECT CNSDLC FROM DLC"}
                         << where << ") AND TLL_DTE = " << std::string{};
        onTable("DTE", [&] {
            conn.execute(Sql{"DELETE FROM DTE WHERE TALLA = "}
                         << std::string{} << " AND EXISTS (SELECT 1 FROM DLE" << ofControls
                         << " AND DLE.EMPLEADO = DTE.EMPLEADO AND DLE.CLASE_DOTA = DTE.CLASE_DOTA)");
        });
        std::vector<std::string> touched;
        removed += onTable("DLE", [&] {
            for (const auto& row : conn.rows(Sql{"SELECT DISTINCT CNSDLC FROM DLE"} << ofControls))
                touched.push_back(db::asText(row[0]));
            giveBackBeforeDeleting(ctx, returns, ofControls, values::Clock::today());
            return conn.execute(Sql{"DELETE FROM DLE"} << ofControls);
        });
        // Only the controls that lost lines here, once they have none left.
        onTable("DLC", [&] {
            for (const auto& number : touched)
                conn.execute(Sql{"DELETE FROM DLC WHERE CNSDLC = "}
                             << number
                             << " AND NOT EXISTS (SELECT 1 FROM DLE WHERE DLE.CNSDLC = DLC.CNSDLC)");
        });
    }
    return removed;
}

}  // namespace delivery_manager

}  // namespace qvdt
