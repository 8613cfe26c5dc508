/*
 * Shows one delivery line of an employee for insert, change, delete or view, and saves it together
 * with what depends on it: the employee's assignment, the control the line belongs to and the
 * warehouse movements. The line and the employee come from the context's shared buffers, and the
 * period, company and warehouse from its global values, so the caller has to fill these before
 * opening the form. Accepting works in two phases: checks and questions first, with nothing
 * written, then a single transaction that repeats the checks another user could have upset. If
 * that transaction fails, the line in memory and the movement objects are put back as well, so the
 * clerk can try again from the same form.
 */
#include "deliveries/by_employee/delivery_form.hpp"

#include <memory>
#include <optional>

#include "common/audited_form.hpp"
#include "common/date_entry.hpp"
#include "common/inventory_movements.hpp"
#include "common/pass_through.hpp"
#include "common/run_log.hpp"
#include "common/security.hpp"
#include "common/sibling_lookup.hpp"
#include "deliveries/by_employee/employee_rules.hpp"
#include "deliveries/by_employee/stock.hpp"
#include "deliveries/generation/control_numbers.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"

namespace qvdt {

using db::Sql;
using suite::Cdt;
using suite::Dlc;
using suite::Dle;
using suite::Dte;
using suite::Emp;

namespace {

const AuditedFormProfile kProfile{
    "DLE",
    {"CLASE_DOTA", "CNT_ETG", "TLL_DTE", "FCH_ETG", "ESTADO", "VALOR"},
    {"CLASE_DOTA", "EMPLEADO", "CNT_ETG", "TLL_DTE", "FCH_ETG", "ESTADO", "VALOR", "OBSERVACION"},
    {},
    ActionPlace::Title,
    "View Record",
    "Insertando Movimiento de Dotacion",
    "Cambiando Movimiento de Dotacion",
    "Está seguro de Borrar ?"};

constexpr const char* kCalendarClosed =
    "El calendario de inventario está cerrado para el año - mes - bodega y compañia seleccionado ";

// Clipping and upper-casing let the callers compare with a plain capital: a setting stored as "g"
// still equals "G".
std::string upperSetting(Context& ctx, std::string_view key, std::string_view description,
                         std::string_view fallback) {
    return values::upper(values::clip(qvlq::leervsv(ctx, key, 0, description, "Alfanumerica", fallback)));
}

// Yes is passed again as the last argument of the message; any answer other than Yes counts as a
// refusal.
bool yes(Context& ctx, std::string text, std::string caption) {
    return ui::message(ctx.option(), ui::Message{std::move(text), std::move(caption), ui::Icon::Exclamation,
                                                 ui::Answer::Yes | ui::Answer::No, ui::Answer::Yes}) ==
           ui::Answer::Yes;
}

// Lives for one opening of the window. It edits the context's line buffer in place, so what the
// clerk types is at once visible to whoever shares that buffer, and accept() has to undo it by
// hand when saving fails.
class DeliveryForm {
  public:
    explicit DeliveryForm(Context& ctx)
        : ctx_{ctx}, record_{ctx.buffer<Dle>()}, employee_{ctx.buffer<Emp>()} {}

    void run() {
        SecuredWindow window{
            ctx_,
            "Wndt:FrmDLEporEmp",
            "Registro de Entrega por Empleado",
            {"?DLE:CLASE_DOTA", "?CallLookup", "?DLE:CNT_ETG", "?DLE:TLL_DTE", "?DLE:FCH_ETG", "?Button5",
             "?DLE:ESTADO", "?DLE:VALOR", "?OK", "?Cancel", "?Help"}};
        // Without the window nothing has been primed or read yet, so the caller's buffers stay as
        // they were.
        if (!window) return;
        window_ = &window;
        AuditedForm<Dle> form{ctx_, window, kProfile, record_};
        form_ = &form;
        // Copied before prime() can clear the buffer. Accepting later compares with this copy to
        // see what the clerk altered, and reads from it whether the line's stock had left; both
        // uses concern changes and deletions, not new lines.
        stored_ = record_;
        if (form.request() == suite::InsertRecord) prime();
        describe();
        // "G" makes this form offer the issue of stock for a new line; with "R", the fallback, or
        // another value, the line is saved without that question.
        dischargeHere_ =
            upperSetting(ctx_, "Qvdt:Descarga", "Indica donde descarga inventario (R o G)", "R") == "G";
        // Turns on the stock check and the stock questions; with anything but "S" they are
        // skipped.
        inventory_ = upperSetting(ctx_, "Qvdt:MnjInv", "Indica si maneja la tabla de articulos", "N") == "S";
        // The debug flag of the balance recalculation: the setting's first character as a number.
        const std::string debug = upperSetting(ctx_, "Wvdt:GenDte", "Visualizar debug ogen_dte", "N");
        // Just the first character counts: "3" gives 3, "12" gives 1, and "N" or an empty setting
        // gives 0.
        balanceDebug_ = !debug.empty() && debug[0] >= '0' && debug[0] <= '9' ? debug[0] - '0' : 0;
        const bool inserting = form.request() == suite::InsertRecord;

        window.run(
            ui::Column{
                ui::Sheet{
                    "?Sheet1",
                    tab_,
                    {ui::Tab{
                        "General",
                        {ui::Form{
                            ui::Entry{"?DLE:CLASE_DOTA", "Elemento :", record_.clase_dota, "@s12"}
                                .withTip("Clase de Dotacion")
                                .isReadOnly(!inserting)
                                .onAccepted([&] { elementChosen(false); })
                                .withLookup([&] { elementChosen(true); }, "?CallLookup"),
                            ui::Label{"?CDT:DESCRIPCION", "", description_, "@s50"},
                            ui::Label{"?DLE:EMPLEADO", "Empleado:", record_.empleado, "@s20"},
                            ui::Label{"?GLO:APENMB", "", ctx_.glo.apenmb, "@s50"},
                            ui::Entry{"?DLE:CNT_ETG", "Cantidad Entregada :", record_.cnt_etg, "@n-7.0"}.withTip(
                                "Cantidad Entregada"),
                            ui::Entry{"?DLE:TLL_DTE", "Talla :", record_.tll_dte, "@s12"}.withTip(
                                "Talla de la Dotacion"),
                            withCalendar(ctx_,
                                         ui::Entry{"?DLE:FCH_ETG", "Fecha de Entrega :", record_.fch_etg, "@d6."}
                                             .withTip("Fecha de Entrega"),
                                         record_.fch_etg, "?Button5"),
                            ui::Entry{"?DLE:ESTADO", "Estado :", record_.estado, "@s1"}.withTip(
                                "Estado de La entrega"),
                            ui::Entry{"?DLE:VALOR", "Valor Dotacion :", record_.valor, "@n10.2"},
                            ui::Memo{"?DLE:OBSERVACION", "Observación :", record_.observacion, 3},
                        }}}}},
                ui::Buttons{ui::Button{"?OK", "&Aceptar", [&] { accept(); }}.asDefault(),
                            ui::Close{"&Cancelar", "?Cancel"},
                            ui::Button{"?Help", "&Ayuda",
                                       [&] {
                                           brf55::o_traertf(ctx_, helpKey(window.key()), ctx_.brf.aplicacion,
                                                            "QVDT", window.key());
                                       }}},
            },
            [&] {
                // The element is fixed once the line exists: its control was chosen for that
                // element, and a change does not look for another control.
                if (!inserting) {
                    window.disable("?DLE:CLASE_DOTA");
                    window.disable("?CallLookup");
                }
                form.opened();
            });
        form.closed();
    }

  private:
    // Starts from an empty line, so nothing of the record last held in the buffer leaks into the
    // new one. The control number stays unset here; placeUnderControl() fills it during the save.
    void prime() {
        record_ = Dle{};
        record_.empleado = employee_.empleado;
        record_.fch_etg = ctx_.glo.fch_etg;
        copyEmployeeInto(record_);
        record_.estado = " ";
    }
    void copyEmployeeInto(Dle& line) const { by_employee::copyEmployee(line, employee_); }

    // An element that is not found, such as the blank one of a new line, clears the description
    // instead of leaving the previous one on screen.
    void describe() {
        auto cdt = readOrStop(ctx_, StopForm::Full, "CDT", false,
                              [&] { return db::fetch<Cdt>(ctx_.db(), {record_.clase_dota}); });
        description_ = cdt ? cdt->descripcion : std::string{};
    }

    // The element typed or looked up, and the quantity and size of the employee's assignment.
    void elementChosen(bool lookup) {
        // Leaving the field blank is allowed and opens no list; the lookup button goes on even
        // with a blank code.
        if (!lookup && values::clip(record_.clase_dota).empty()) return;
        // The button skips the read on purpose: an empty result leads into the list below even
        // when the code on screen is valid.
        auto cdt = lookup ? std::nullopt : db::fetch<Cdt>(ctx_.db(), {record_.clase_dota});
        if (!cdt) {
            // The shared element buffer carries the code both ways: the typed one goes in before
            // the list opens, and the chosen one is read from it afterwards.
            ctx_.buffer<Cdt>().clase_dota = record_.clase_dota;
            if (!openLookup(ctx_, window_->lookupRequest(),
                            [&] { suite::callSibling(ctx_, "QVCO9:BRWCDT"); })) {
                // After a typed code that was not found, the cursor goes back to the field; after
                // the button, it stays where it was.
                if (!lookup) window_->focus("?DLE:CLASE_DOTA");
                return;
            }
            record_.clase_dota = ctx_.buffer<Cdt>().clase_dota;
        }
        describe();
        // Replaces whatever quantity and size were on screen. With no assignment for this element
        // both are left as they are.
        if (auto dte = db::fetch<Dte>(ctx_.db(), {record_.empleado, record_.clase_dota})) {
            record_.cnt_etg = dte->cantidad;
            record_.tll_dte = dte->talla;
        }
    }

    // Whether the inventory calendar lets stock leave in the month of the period's start; the
    // clerk is told when it does not.
    bool calendarOpen() {
        const auto& glo = ctx_.glo;
        // Year and month are passed as plain numbers turned to text, without a leading zero: a
        // period starting in March 2024 asks for "2024" and "3".
        auto month =
            db::fetch<suite::Cai>(ctx_.db(), {glo.ciausr, glo.bodega, std::to_string(glo.fch_ini.year()),
                                              std::to_string(glo.fch_ini.month())});
        if (!month) {
            ui::message(ctx_.option(),
                        "No existe el calendario de inventario para el año - mes - bodega y compañia "
                        "seleccionado: no se dio salida a los artículos",
                        "Control de Inventarios");
            return false;
        }
        // A blank state means open; any other value closes the month.
        if (!values::clip(month->estado).empty()) {
            ui::message(ctx_.option(), kCalendarClosed, "");
            return false;
        }
        return true;
    }

    // Runs in a fixed order: refusals, then questions, then the transaction. An early return
    // leaves the window open with the typed values, except in view mode, where accepting merely
    // closes it.
    void accept() {
        if (form_->viewOnly()) {
            window_->close();
            return;
        }
        const int request = form_->request();
        const bool inserting = request == suite::InsertRecord;
        const bool deleting = request == suite::DeleteRecord;
        // This first look takes no lock and spares the clerk useless questions; the one that
        // decides is repeated under lock inside the transaction.
        if (!inserting && !controlStillOpen()) return;
        std::optional<Cdt> cdt;
        std::optional<Dte> assignment;
        try {
            cdt = db::fetch<Cdt>(ctx_.db(), {record_.clase_dota});
            if (cdt) assignment = db::fetch<Dte>(ctx_.db(), {employee_.empleado, cdt->clase_dota});
        } catch (const db::Error& error) {
            stopForStatement(ctx_, error, StopForm::Full, "CDT");
            return;
        }
        if (!cdt) {
            ui::message(ctx_.option(), "Clase de dotacion No definida" + record_.clase_dota, "Revise!! ");
            window_->focus("?DLE:CNT_ETG");
            return;
        }
        if (inserting && alreadyDelivered(*cdt)) return;
        const std::string article = stockArticle(*cdt);
        // A deletion takes nothing out, so it needs no stock. New lines are checked even when this
        // form does not issue the stock itself.
        if (inventory_ && !deleting && !stockSuffices(article)) return;

        // Every question before anything is written.
        const bool updateAssignment =
            assignment &&
            yes(ctx_, "Desea Actualizar los datos de la Dotación|de este empleado ?", "Confirme");
        // Both must be missing for the assignment to fill them in: quantity 0 with size "M" stays
        // as typed. With no assignment the quantity becomes 0 and the size blank.
        if (inserting && record_.cnt_etg <= 0 && values::clip(record_.tll_dte).empty()) {
            record_.cnt_etg = assignment ? assignment->cantidad : 0;
            record_.tll_dte = assignment ? assignment->talla : std::string{};
        }
        // At most one of the two becomes true, since one needs a new line and the other a
        // deletion; that is why a single movement writer is enough below. When the calendar
        // refuses, the issue is dropped but the line is still saved.
        bool issue = false, giveBack = false;
        if (inserting && dischargeHere_ && inventory_ &&
            yes(ctx_, "Desea Dar salida a artículos de Bodega ?", "Control de Inventarios"))
            issue = calendarOpen();
        // Only stock that left the warehouse can come back.
        if (deleting && inventory_ && stored_.mvi_salida != 0 &&
            yes(ctx_, "Desea Devolver artículos a Bodega ?", "Control de Inventarios"))
            giveBack = true;

        // Stays null when no stock is to move; the run log and the movement steps below depend on
        // that.
        std::unique_ptr<InventoryMovements> movements;
        if (issue)
            movements = std::make_unique<InventoryMovements>(ctx_, MovementKind::Issue, ctx_.glo.ciausr,
                                                             ctx_.glo.traninvsalida);
        if (giveBack)
            movements = std::make_unique<InventoryMovements>(ctx_, MovementKind::Return, ctx_.glo.ciausr,
                                                             ctx_.glo.traninvdevolu);
        if (movements) movements->setBalanceOption(balanceDebug_);
        std::optional<RunLog> log;
        if (movements)
            log.emplace(ctx_, "Para El proceso wndt:frmDLEporEmp " +
                                  values::format(values::Picture{"@d6."}, values::Clock::today()));

        // A change of a line whose stock left moves the difference with it.
        ChangedLineStock changedStock{ctx_, ctx_.glo.ciausr};

        // Taken after the defaults above, so a failed save brings back the line with the quantity
        // and size already filled in.
        const Dle before = record_;
        // Everything written for this line happens inside this callback, so an exception thrown
        // from any step leaves complete() to report failure and nothing is half saved.
        bool done = form_->complete([&] {
            auto& conn = ctx_.db();
            // Again as stored now, under lock: another user may have closed the control since.
            if (!inserting) {
                // The row lock, in the form the database dialect gives, keeps the control from
                // being closed between this check and the write of the line.
                auto control = db::first<Dlc>(
                    conn, Sql{" WHERE CNSDLC = "} << record_.cnsdlc << conn.dialect().lockRows());
                if (!control || !values::clip(control->estado).empty())
                    throw db::Error{"el control de entregas " + record_.cnsdlc + " ya no está abierto", "",
                                    "DLC"};
            }
            keepAssignment(*cdt, assignment, updateAssignment, deleting);
            // Has to come before the movement and the insert: both use the control number that
            // this step puts in the line.
            if (inserting) placeUnderControl(*cdt);
            if (movements) {
                // The stock check left the shared year and month at the delivery date; the
                // movement is dated today, so they are set again to today's month.
                std::tie(ctx_.glo.ano, ctx_.glo.mes) = InventoryMovements::monthTexts(values::Clock::today());
                try {
                    movements->move(record_, article, values::Clock::today(), record_.cnsdlc);
                    movements->recalculate();
                } catch (const MovementLineFailed& error) {
                    // A movement line is told without table or statement.
                    throw StatementStop{error, stopMessage(error, StopForm::Short)};
                }
            }
            switch (request) {
                case suite::InsertRecord:
                    db::insert(conn, record_);
                    break;
                case suite::ChangeRecord: {
                    // As stored now: another user may have issued or changed it since it was read.
                    auto stored = db::fetch<Dle>(conn, {record_.cnsdlc, record_.empleado});
                    if (!stored) throw db::Error{"la línea de entrega ya no existe", "", "DLE"};
                    // A new quantity or size revalues the line, unless the clerk typed its value.
                    if (record_.valor == stored_.valor &&
                        (record_.cnt_etg != stored->cnt_etg ||
                         values::clip(record_.tll_dte) != values::clip(stored->tll_dte)))
                        record_.valor = by_employee::revaluedLine(*stored, record_.cnt_etg, cdt->vlr_unit);
                    // Taken from the row just read: the form's copy may date from before another
                    // user issued the stock, and saving it would wipe out that mark.
                    record_.mvi_salida = stored->mvi_salida;
                    // Needs both the row as stored and the line as edited to know the difference,
                    // so it runs before the update replaces the former.
                    changedStock.move(*stored, record_, article, values::Clock::today(), record_.cnsdlc);
                    db::update(conn, record_);
                    break;
                }
                case suite::DeleteRecord:
                    db::remove(conn, record_);
                    break;
            }
        });
        if (!done) {
            // Nothing was kept: the form shows the line as it was before "Aceptar".
            record_ = before;
            // The database has already undone the movements; these objects must drop their memory
            // of them too, or a later use would build on a header that does not exist.
            changedStock.rolledBack();
            if (movements) {
                movements->discardPending();
                movements->forgetHeader();
            }
        }
        // Reached after success and failure alike, so a log that was started is closed in both
        // cases.
        if (log) log->end();
    }

    // A line of a control that is no longer open (closed, or gone) is neither changed nor
    // deleted; the clerk is told before anything is asked.
    bool controlStillOpen() {
        // A control that was deleted gives an empty result and gets the same message as a closed
        // one. A failed read also answers false, after its own message.
        std::optional<Dlc> control;
        try {
            control = db::fetch<Dlc>(ctx_.db(), {record_.cnsdlc});
        } catch (const db::Error& error) {
            stopForStatement(ctx_, error, StopForm::Full, "DLC");
            return false;
        }
        if (control && values::clip(control->estado).empty()) return true;
        ui::message(ctx_.option(),
                    "El control de entregas " + std::string{values::clip(record_.cnsdlc)} +
                        " ya no está abierto: su entrega no se puede cambiar ni borrar.",
                    "Revise");
        return false;
    }

    // The employee's line of the element in a control of the window's period, open or closed,
    // if there is one: its control number. Under the caller's lock inside a transaction.
    std::optional<std::string> deliveredIn(db::Connection& conn, const Cdt& cdt) {
        const auto& glo = ctx_.glo;
        // Element and period are matched on the control, not on the line, and the dates must be
        // equal: a control for 1 to 15 January does not count in a period of 1 to 31 January.
        auto row = conn.firstRow(Sql{"SELECT DLE.CNSDLC FROM DLE JOIN DLC ON DLC.CNSDLC = DLE.CNSDLC"
                                     " WHERE DLE.EMPLEADO = "}
                                 << employee_.empleado << " AND DLC.CLASE_DOTA = " << cdt.clase_dota
                                 << " AND DLC.FINI = " << glo.fch_ini << " AND DLC.FFIN = " << glo.fch_fnl);
        if (!row) return std::nullopt;
        return db::asText(row->at(0));
    }
    std::string deliveredText(const Cdt& cdt) const {
        return "El empleado " + std::string{values::clip(employee_.empleado)} + " ya tiene su entrega de " +
               std::string{values::clip(cdt.clase_dota)} + " en este período.";
    }
    // An employee gets one line of an element in a period: a second one is refused before
    // anything is asked or written, and the form keeps what was typed.
    bool alreadyDelivered(const Cdt& cdt) {
        // A failed read answers true, because the caller stops on true and must not go on without
        // knowing.
        try {
            if (!deliveredIn(ctx_.db(), cdt)) return false;
        } catch (const db::Error& error) {
            stopForStatement(ctx_, error, StopForm::Full, "DLE");
            return true;
        }
        ui::message(ctx_.option(), deliveredText(cdt), "Revise");
        window_->focus("?DLE:CLASE_DOTA");
        return true;
    }

    // The stock of the line's size, counting on a change what the line itself already took.
    bool stockSuffices(const std::string& article) {
        // employeeStock() is given no month, so the month of the delivery date is left in the
        // shared values first.
        std::tie(ctx_.glo.ano, ctx_.glo.mes) = InventoryMovements::monthTexts(record_.fch_etg);
        double stock = 0;
        try {
            stock = by_employee::employeeStock(ctx_, article, record_.tll_dte, true);
        } catch (const db::Error& error) {
            stopForStatement(ctx_, error, StopForm::Full, "SAI");
            return false;
        }
        // Example: the line already took 2 of size M and 1 is left. The available stock is then 1
        // + 2 = 3, so a change to 3 passes and one to 4 is refused. If the size changes, the old
        // pieces are of another size and add nothing.
        if (form_->request() == suite::ChangeRecord && stored_.mvi_salida != 0 &&
            values::clip(stored_.tll_dte) == values::clip(record_.tll_dte))
            stock += stored_.cnt_etg;
        if (record_.cnt_etg <= stock) return true;
        ui::message(ctx_.option(),
                    "No hay existencias del artículo " + values::format(values::Picture{""}, record_.cnt_etg),
                    "Revise!! " + values::format(values::Picture{""}, stock));
        window_->focus("?DLE:CNT_ETG");
        return false;
    }

    // The employee's assignment follows the line: made for a new or changed line that has none,
    // updated when the clerk said so. A deleted line never makes one.
    void keepAssignment(const Cdt& cdt, const std::optional<Dte>& assignment, bool update, bool deleting) {
        auto& conn = ctx_.db();
        if (!assignment) {
            if (deleting) return;
            // The new assignment copies the line's quantity and size, takes the delivery date as
            // its last delivery and starts with state 1 as of today.
            Dte made;
            made.empleado = employee_.empleado;
            made.clase_dota = cdt.clase_dota;
            made.cantidad = record_.cnt_etg;
            made.talla = record_.tll_dte;
            made.ult_etg = record_.fch_etg;
            made.estado = 1;
            made.fecha_estado = values::Clock::today();
            db::insert(conn, made);
            return;
        }
        if (!update) return;
        // Starts from the assignment as read, so columns other than quantity and size are written
        // back with the values they had.
        Dte changed = *assignment;
        changed.cantidad = record_.cnt_etg;
        changed.talla = record_.tll_dte;
        db::update(conn, changed);
    }

    // A new line joins the open control of its element (and structure code) and of exactly the
    // window's period with the earliest delivery date; without one, a control is made for it.
    void placeUnderControl(const Cdt& cdt) {
        auto& conn = ctx_.db();
        const auto& glo = ctx_.glo;
        // With "1", employees of different structure codes go to separate controls of the same
        // element; otherwise the code stays blank and one control serves them together.
        const bool byStructure = values::clip(cdt.indestruadm) == "1";
        std::string code;
        if (byStructure)
            code = by_employee::employeeCode(by_employee::formColumns(), cdt.indice, employee_)
                       .value_or(std::string{});
        // The lock on the table comes before the duplicate check, the search and the numbering;
        // otherwise two users could each find no control and make one. A dialect may have no such
        // statement and return an empty one, which is not run.
        Sql lock = conn.dialect().exclusiveLock("DLC");
        if (!lock.empty()) conn.execute(lock);
        // Another user may have delivered it meanwhile.
        if (deliveredIn(conn, cdt)) throw db::Error{deliveredText(cdt), "", "DLE"};
        // The search ignores the line's own delivery date: with open controls for 10 and 20 March,
        // a line dated 20 March joins the one of 10 March.
        Sql same = Sql{" WHERE CLASE_DOTA = "} << cdt.clase_dota;
        if (byStructure) same << " AND INDICE = " << cdt.indice << " AND CODINDICE = " << code;
        same << " AND FINI = " << glo.fch_ini << " AND FFIN = " << glo.fch_fnl
             << " AND ESTADO = " << std::string{} << " ORDER BY FCH_ETG";
        std::optional<Dlc> control = db::first<Dlc>(conn, same);
        if (!control) {
            // The new control takes its delivery date from this line and carries the code used in
            // the search, so the next line of the same element, code and period finds it.
            Dlc made;
            made.clase_dota = cdt.clase_dota;
            made.indice = cdt.indice;
            made.codindice = code;
            made.nro_etg = "1";
            made.fini = glo.fch_ini;
            made.ffin = glo.fch_fnl;
            made.fch_etg = record_.fch_etg;
            // The number is chosen from the delivery date and inserted at once, while the table
            // lock still holds where the dialect has one.
            made.cnsdlc = generation::freeControlNumberByElement(conn, made.fch_etg);
            db::insert(conn, made);
            control = made;
        }
        record_.cnsdlc = control->cnsdlc;
        record_.indice = cdt.indice;
        record_.codindice = code;
        // Overwrites the value shown on the form: 3 pieces at a unit value of 20,000 give 60,000.
        record_.valor = cdt.vlr_unit * record_.cnt_etg;
    }

    Context& ctx_;
    Dle& record_;
    // Read straight from the shared buffer, so it must keep holding the same employee while the
    // window is open.
    const Emp& employee_;
    Dle stored_;  // the line as the caller left it
    // This pointer and the next refer to local objects of run(), which sets them before any
    // handler can fire; they must not be used once run() has returned.
    SecuredWindow* window_ = nullptr;
    AuditedForm<Dle>* form_ = nullptr;
    std::string description_;
    int tab_ = 0;
    bool dischargeHere_ = false;
    bool inventory_ = false;
    int balanceDebug_ = 0;  // "Wvdt:GenDte"
};

}  // namespace

// The caller must have the employee and the line in their buffers and the period, delivery date,
// company and warehouse in the global values; none of them is checked here.
void FrmDlePorEmp(Context& ctx) {
    DeliveryForm{ctx}.run();
}

}  // namespace qvdt
