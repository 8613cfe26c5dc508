/*
 * Lists the open delivery controls of one element range, period and delivery date, and lets the
 * user generate lines for them, take the lines out of one, or delete those that have no lines. The
 * window keeps controls, marks and display rows as parallel vectors under one cursor, and load
 * rebuilds them together. Generation receives its control numbers through glo.qtx. Extraction
 * first asks all its questions in the window and then runs extractControl, which owns the
 * transaction and answers with an outcome that the window turns into a message.
 */
#include "deliveries/by_element/selection.hpp"

#include <set>

#include "common/inventory_movements.hpp"
#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "deliveries/generation/generation_report.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using suite::Dlc;
using suite::Dle;

// The last entry of the classification queue is the level in force. An empty queue gives a default
// LevelRange.
LevelRange currentLevel(const Context& ctx) {
    if (ctx.glo.qcl.empty()) return {};
    const auto& e = ctx.glo.qcl.back();
    return {std::string{values::clip(e.clasifica)}, std::string{values::clip(e.desde)},
            std::string{values::clip(e.hasta)}};
}

namespace {

class Selection {
  public:
    Selection(Context& ctx, const LevelRange& level) : ctx_{ctx}, level_{level} {
        // Any number but 0 becomes 1, the value behind the check box.
        debug_ = generation::settingNumber(qvlq::leervsv(ctx, "Wvdt:GenDte", 0,
                                                         "Visualizar generacion de Entregas Qvdt:RptGenDLE",
                                                         "Numerica", "0")) != 0;
    }

    void run() {
        SecuredWindow window{ctx_,
                             "Qvdt:SlcTagDLC",
                             "Control de Entregas de Elementos de Dotacion",
                             {"?Cancel", "?DLC:CLASE_DOTA", "?Button3", "?Button4", "?Button5", "?Button6",
                              "?Button7", "?Help"}};
        if (!window) return;
        window_ = &window;
        // Filled before the window runs, so the first display already has its rows and a valid
        // cursor.
        load();
        // Closing is never refused, whatever the answer to the cleaning question. The close button
        // calls clean as well, and cleaned_ keeps the question from coming twice.
        window.canClose([&] {
            clean();
            return true;
        });
        int tab = 0;
        std::string locator;
        window.run(ui::Column{
            ui::List{"?List", columns(), rows_, current_, 12}.onActivated([&] { toggle(); }),
            ui::Sheet{"?Sheet1",
                      tab,
                      {ui::Tab{"Por Elementos",
                               {ui::Check{"?LOC:DEBUG", "Visualizar generacion de Entregas Qvdt:RptGenDLE ===> Wvdt:GenDte",
                                          debug_},
                                ui::Form{ui::Entry{"?DLC:CLASE_DOTA", "Elemento:", locator, "@s12"}.onAccepted(
                                    [&] { locate(locator); })}}}}},
            ui::Buttons{ui::Button{"?Button3", "&Desmarcar", [&] { markAll(0); }},
                        ui::Button{"?Button4", "&Invertir Marcas", [&] { invert(); }},
                        ui::Button{"?Button5", "&Procesar Marcados", [&] { processMarked(); }},
                        ui::Button{"?Button6", "&Todos", [&] { processAll(); }},
                        ui::Button{"?Button7", "&Extraer", [&] { extract(); }},
                        ui::Button{"?Help", "&Ayuda",
                                   [&] {
                                       brf55::o_traertf(ctx_, "Qvdt_SlcTagDLC", ctx_.brf.aplicacion, "QVDT",
                                                        "Qvdt:SlcTagDLC");
                                   }},
                        ui::Close{"&Salir", "?Cancel", [&] { clean(); }}},
        });
    }

  private:
    static std::vector<ui::ListColumn> columns() {
        return {{"Procesar", 8, ui::Align::Right},
                {"Fecha", 11, ui::Align::Left, "De la Entrega"},
                {"Nro Entrega", 11, ui::Align::Right, "De la Entrega"},
                {"Elemento", 12, ui::Align::Left, "Elemento"},
                {"Descripción", 30, ui::Align::Left, "Elemento"},
                {"Inicial", 11, ui::Align::Left, "Del Periodo"},
                {"Final", 11, ui::Align::Left, "Del Periodo"},
                {"Indice", 14, ui::Align::Left, "De la Estrucutura"},
                {"Codigo", 14, ui::Align::Left, "De la Estrucutura"},
                {"CNSDLC", 30, ui::Align::Left, "De la Estrucutura"}};
    }

    // The condition of the list: open controls of the range, period and (when set) code range.
    Sql listed() const {
        // Shared by the list, the filter given to the generation and the DELETE of clean, which
        // appends its own " AND ...": keep it one WHERE made of AND terms. It is narrower than the
        // manager's controlsOfPeriod, since it also fixes FCH_ETG. The globals are read at each
        // call, so list and cleaning agree only while range, period and date stay the same.
        const auto& glo = ctx_.glo;
        Sql where = Sql{" WHERE ESTADO = "} << std::string{} << " AND CLASE_DOTA >= " << glo.dte_d
                                            << " AND CLASE_DOTA <= " << glo.dte_h
                                            << " AND FINI = " << glo.fch_ini << " AND FFIN = " << glo.fch_fnl
                                            << " AND FCH_ETG = " << glo.fch_etg;
        // Both bounds are inclusive: equal bounds list a single code.
        if (level_.set())
            where << " AND CODINDICE >= " << level_.desde << " AND CODINDICE <= " << level_.hasta;
        return where;
    }

    // A reload (after an extraction) keeps the marks of the controls still listed. A table that
    // cannot be read is told, and the list is empty.
    void load() {
        // Marks are remembered by control number because positions shift. With 101, 102 and 103
        // listed and 102 marked, if 101 was closed meanwhile, 102 moves from index 1 to 0 and is
        // still marked.
        std::set<std::string> marked;
        for (std::size_t i = 0; i < controls_.size(); ++i)
            if (marks_[i] == 1) marked.insert(controls_[i].cnsdlc);
        controls_ = readOrStop(ctx_, StopForm::Full, "DLC", false, [&] {
            return db::select<Dlc>(ctx_.db(), Sql{listed()} << " ORDER BY CNSDLC");
        });
        // Resized before refreshRows, which reads a mark for every control.
        marks_.assign(controls_.size(), 0);
        for (std::size_t i = 0; i < controls_.size(); ++i)
            if (marked.count(controls_[i].cnsdlc)) marks_[i] = 1;
        refreshRows();
    }

    // Rebuilds every row from controls_ and marks_, with one element lookup per control. An
    // element not found leaves the description blank.
    void refreshRows() {
        values::Picture d6{"@d6."};
        rows_.clear();
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            const Dlc& c = controls_[i];
            auto element = db::fetch<suite::Cdt>(ctx_.db(), {c.clase_dota});
            rows_.push_back(
                {{std::to_string(marks_[i]), values::format(d6, c.fch_etg), c.nro_etg, c.clase_dota,
                  element ? element->descripcion : std::string{}, values::format(d6, c.fini),
                  values::format(d6, c.ffin), c.indice, c.codindice, c.cnsdlc}});
        }
        // Keeps the cursor inside the list: at index 4 of five rows, losing one row moves it to 3.
        // An empty list gives -1, which the next line turns into 0 once there are rows again.
        if (current_ >= static_cast<int>(rows_.size())) current_ = static_cast<int>(rows_.size()) - 1;
        if (current_ < 0 && !rows_.empty()) current_ = 0;
    }

    void toggle() {
        if (current_ < 0 || current_ >= static_cast<int>(marks_.size())) return;
        // Flipping with ^= 1 relies on marks being just 0 or 1. Only the first cell is rewritten,
        // which spares the element lookups of a full refresh.
        marks_[current_] ^= 1;
        rows_[current_].cells[0] = std::to_string(marks_[current_]);
    }
    void markAll(int mark) {
        // The assignment inside the call stores the mark and yields the value to show, so vector
        // and cell cannot differ.
        for (std::size_t i = 0; i < marks_.size(); ++i) rows_[i].cells[0] = std::to_string(marks_[i] = mark);
    }
    void invert() {
        for (std::size_t i = 0; i < marks_.size(); ++i) rows_[i].cells[0] = std::to_string(marks_[i] ^= 1);
    }
    // The list is in control-number order: the locator goes to the first control of the element
    // typed, in any case, or else of the nearest element after it.
    void locate(const std::string& element) {
        // An exact match ends the search at once. Otherwise the smallest code above the typed one
        // wins: typing "B" over C2, A1, BX first takes C2, then BX, and lands on index 2.
        const std::string typed = values::upper(values::clip(element));
        int nearest = -1;
        std::string nearestCode;
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            std::string code = values::upper(values::clip(controls_[i].clase_dota));
            if (code == typed) {
                current_ = static_cast<int>(i);
                return;
            }
            // The strict comparison keeps the first control when several share the nearest code,
            // that is, the one with the lowest control number.
            if (code > typed && (nearest < 0 || code < nearestCode)) {
                nearest = static_cast<int>(i);
                nearestCode = code;
            }
        }
        // When every code sorts before the typed one, the cursor stays where it was.
        if (nearest >= 0) current_ = nearest;
    }

    // Hands the marked numbers to the generation and leaves the window open, so all_ stays false
    // and the cleaning is still offered on close.
    void processMarked() {
        ctx_.glo.qtx.clear();
        for (std::size_t i = 0; i < controls_.size(); ++i)
            if (marks_[i] == 1) {
                ctx_.glo.qtx.push_back(controls_[i].cnsdlc);
                // Unmarked as soon as it is queued, so pressing the button again does not send the
                // same control twice.
                marks_[i] = 0;
            }
        refreshRows();
        if (ctx_.glo.qtx.empty()) {
            ui::message(ctx_.option(), "No efectuo Ninguna Seleccion", "Atencion");
            return;
        }
        RptGenDle(ctx_);
    }

    // Once "Todos" was pressed the window no longer offers the cleaning on close, even when it
    // found nothing to generate.
    void processAll() {
        ctx_.glo.qtx.clear();
        all_ = true;
        for (const Dlc& c : controls_) ctx_.glo.qtx.push_back(c.cnsdlc);
        // The whole list also travels as a condition, unlike in processMarked, which leaves
        // filtrado as it is.
        ctx_.glo.filtrado = listed();
        if (ctx_.glo.qtx.empty()) {
            ui::message(ctx_.option(), "No efectuo Ninguna Seleccion", "Atencion");
            return;
        }
        RptGenDle(ctx_);
        // all_ is already set here, so clean returns without asking anything.
        window_->close();
    }

    void extract() {
        // Also covers the empty list, where the cursor is -1.
        if (current_ < 0 || current_ >= static_cast<int>(controls_.size())) return;
        const Dlc control = controls_[current_];
        ui::Answer sure =
            ui::message(ctx_.option(), ui::Message{"Existe Control de Entregas - Borrar y Continuar ?",
                                                   "Generacion de Entregas", ui::Icon::Exclamation,
                                                   ui::Answer::Ok | ui::Answer::No, ui::Answer::Ok});
        if (sure != ui::Answer::Ok) {
            ui::message(ctx_.option(), "Proceso No Continuado", " No Borro Control de Entregas");
            return;
        }
        // Read before the transaction starts, so that it does not stay open while the user
        // answers. extractControl deletes exactly these rows, not whatever the control holds by
        // then.
        std::vector<Dle> lines;
        try {
            lines = db::select<Dle>(ctx_.db(), Sql{" WHERE CLASE_DOTA = "}
                                                   << control.clase_dota << " AND CNSDLC = " << control.cnsdlc
                                                   << " ORDER BY EMPLEADO");
        } catch (const db::Error& error) {
            stopForStatement(ctx_, error, StopForm::Labelled, "DLE", false);
            return;
        }
        // Every question first: which lines give their stock back. It is asked of each line whose
        // stock left the warehouse, whether at its generation or at its original voucher, and of
        // no other line.
        std::vector<bool> giveBack(lines.size(), false);
        // The answers stay aligned with lines by index. For mvi_salida values 0, 12 and 15 there
        // are two questions and the first entry remains false. A "No" only skips the stock return;
        // the line is deleted all the same.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].mvi_salida == 0) continue;
            giveBack[i] =
                ui::message(ctx_.option(), ui::Message{"Desea Devolver artículos a Bodega ?",
                                                       "Control de Inventarios", ui::Icon::Exclamation,
                                                       ui::Answer::Yes | ui::Answer::No, ui::Answer::No}) ==
                ui::Answer::Yes;
        }
        // Only outcomes that can change the list go on to the reload. NotStarted and Failed left
        // the data as it was and return, while NotOpen reloads so that a control closed or deleted
        // elsewhere drops out.
        switch (extractControl(ctx_, control.cnsdlc, lines, giveBack, returns_)) {
            case Extraction::NotStarted:
                ui::message(ctx_.option(), "No se pudo iniciar la extracción: no se borró nada.", "Error");
                return;
            case Extraction::NotOpen:
                ui::message(ctx_.option(), "El control de entregas ya no está abierto: no se borró nada.",
                            "Revise");
                break;
            case Extraction::Failed:
                ui::message(ctx_.option(), "Errores al Extraer.. Se anula transaccion", "Error");
                return;
            case Extraction::Done:
                break;
        }
        load();
    }

    // The controls of this list left without lines are deleted, in one statement and
    // transaction; other controls are never touched.
    void clean() {
        if (all_ || cleaned_) return;
        // Set before asking, so a "No" counts as an answer too and the question is not repeated.
        cleaned_ = true;
        ui::Answer answer =
            ui::message(ctx_.option(), ui::Message{"Desea Limpiar las entregas no generadas ?", "Confirme",
                                                   ui::Icon::Exclamation, ui::Answer::Yes | ui::Answer::No,
                                                   ui::Answer::Yes});
        if (answer != ui::Answer::Yes) return;
        try {
            db::Transaction tx{ctx_.db()};
            // Lines are checked inside the DELETE and not against the loaded list, so a control
            // that got lines while the window was open is kept.
            ctx_.db().execute(Sql{"DELETE FROM DLC"}
                              << listed()
                              << " AND NOT EXISTS (SELECT 1 FROM DLE WHERE DLE.CNSDLC = DLC.CNSDLC)");
            tx.commit();
        } catch (const db::Error& error) {
            // The failure is only told: the window still closes, and cleaned_ prevents a second
            // attempt.
            ui::message(ctx_.option(),
                        "No se pudieron limpiar las entregas no generadas.|" + error.driverMessage, "Error");
        }
    }

    Context& ctx_;
    LevelRange level_;
    SecuredWindow* window_ = nullptr;
    std::uint8_t debug_ = 0;
    std::vector<Dlc> controls_;
    // Holds 0 or 1 for each control, with the same length and order as controls_ and rows_.
    std::vector<int> marks_;
    std::vector<ui::ListRow> rows_;
    // Index into the three vectors, or -1 while the list is empty.
    int current_ = 0;
    bool all_ = false;
    bool cleaned_ = false;
    // Empty until a line first gives stock back. extractControl creates it and the window keeps
    // it, so later extractions from the same window go on with the same object.
    std::unique_ptr<InventoryMovements> returns_;
};

}  // namespace

// Deletes the given lines of one control in a single transaction, returning stock for those
// flagged. The control row itself is not deleted here: it stays open without lines until clean or
// the manager's extraction removes it.
Extraction extractControl(Context& ctx, const std::string& cnsdlc, std::vector<Dle>& lines,
                          const std::vector<bool>& giveBack, std::unique_ptr<InventoryMovements>& returns) {
    auto& conn = ctx.db();
    // Held in an optional so that a failure to begin can be told apart from a later one, and so
    // that the handler below can end the transaction at a chosen moment.
    std::optional<db::Transaction> tx;
    try {
        tx.emplace(conn);
    } catch (const db::Error&) {
        return Extraction::NotStarted;
    }
    // The point to go back to on failure. An object created during this call has nothing earlier
    // to keep, hence 0.
    const std::size_t headersBefore = returns ? returns->mark() : 0;
    try {
        // Another user may have closed the control meanwhile.
        auto now = db::fetch<Dlc>(conn, {cnsdlc});
        // Checked inside the transaction and before any write, so leaving here without a commit
        // loses nothing.
        if (!now || !values::clip(now->estado).empty()) return Extraction::NotOpen;
        // The lines are all of the control's element: its article is read once.
        std::string article;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A giveBack shorter than lines counts as "no" for the rest.
            if (i < giveBack.size() && giveBack[i]) {
                if (!returns)
                    returns = std::make_unique<InventoryMovements>(ctx, MovementKind::Return,
                                                                   ctx.glo.compania, ctx.glo.traninvdevolu);
                if (article.empty()) article = stockArticleOf(conn, lines[i].clase_dota);
                // The return is recorded while the line still exists; its removal follows.
                returns->move(lines[i], article, values::Clock::today(), cnsdlc);
            }
            // A line that vanished since it was read undoes the whole extraction: if the second of
            // three is gone, the first one's removal and stock return are rolled back too.
            if (!db::remove(conn, lines[i])) throw db::Error{"la línea ya no existe", "", "DLE"};
        }
        // Runs once after the last move and before the commit, so the recalculation stands or
        // falls with the deletions.
        if (returns) returns->recalculate();
        tx->commit();
        return Extraction::Done;
    } catch (const db::Error&) {
        // The transaction is ended first; then the shared returns object goes back to its mark,
        // keeping what earlier extractions put in it.
        tx.reset();
        if (returns) returns->rollBackTo(headersBefore);
        return Extraction::Failed;
    }
}

void SlcTagDlc(Context& ctx, const LevelRange& level) {
    Selection{ctx, level}.run();
}

// For callers without a level of their own: it takes the one in the queue at this moment, whereas
// the manager passes the level it copied when it opened.
void SlcTagDlc(Context& ctx) {
    SlcTagDlc(ctx, currentLevel(ctx));
}

}  // namespace qvdt
