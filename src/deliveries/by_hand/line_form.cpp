#include "deliveries/by_hand/line_form.hpp"

#include "common/audited_form.hpp"
#include "common/inventory_movements.hpp"
#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "common/sibling_lookup.hpp"
#include "deliveries/by_employee/employee_rules.hpp"
#include "deliveries/by_hand/assignment_lookup.hpp"
#include "deliveries/closing/control_totals.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"

namespace qvdt {

using suite::Cdt;
using suite::Dlc;
using suite::Dle;
using suite::Dte;
using suite::Emp;

std::string employeeName(const Emp& employee) {
    return std::string{values::clip(employee.apellido)} + " " + std::string{values::clip(employee.nombre)};
}

namespace {

const AuditedFormProfile kLineForm{"DLE",
                                   {"CLASE_DOTA", "EMPLEADO", "TLL_DTE", "CNT_ETG"},
                                   {"CLASE_DOTA", "EMPLEADO", "TLL_DTE", "CNT_ETG", "OBSERVACION"},
                                   {"EMPLEADO"},
                                   ActionPlace::None,
                                   {},
                                   {},
                                   {},
                                   {}};

class LineForm {
  public:
    explicit LineForm(Context& ctx) : ctx_{ctx}, line_{ctx.buffer<Dle>()}, control_{ctx.buffer<Dlc>()} {}

    void run() {
        SecuredWindow window{ctx_, "Wvdt:FrmDLE", "Registro de Movimiento de Elementos"};
        if (!window) return;
        window_ = &window;
        AuditedForm<Dle> form{ctx_, window, kLineForm, line_};
        form_ = &form;
        const bool inserting = form.request() == suite::InsertRecord;
        if (inserting) prime();
        auto element = readOrStop(ctx_, StopForm::Full, "CDT", false,
                                  [&] { return db::fetch<Cdt>(ctx_.db(), {line_.clase_dota}); });
        description_ = element ? element->descripcion : std::string{};
        showName();
        if (!inserting) copiedFor_ = line_.empleado;

        window.run(
            ui::Column{
                ui::Sheet{"?Sheet1",
                          tab_,
                          {ui::Tab{"General",
                                   {ui::Form{
                                       ui::Entry{"?DLE:CLASE_DOTA", "Elemento :", line_.clase_dota, "@s12"}
                                           .isReadOnly(),
                                       ui::Label{"?CDT:DESCRIPCION", "", description_, "@s40"},
                                       employeeEntry(inserting && !form.viewOnly()),
                                       ui::Label{"?LOC:APENOM", "", name_, "@s45"},
                                       ui::Entry{"?DLE:TLL_DTE", "&Talla :", line_.tll_dte, "@s12"},
                                       ui::Entry{"?DLE:CNT_ETG", "&Cantidad Entregada :", line_.cnt_etg, "@n-7.0"},
                                       ui::Memo{"?DLE:OBSERVACION", "&Observación :", line_.observacion, 3}}}}}},
                ui::Buttons{ui::Button{"?OK", "&Aceptar", [&] { accept(); }}.asDefault(),
                            ui::Close{"&Cancelar", "?Cancel"},
                            ui::Button{"?Help", "A&yuda",
                                       [&] {
                                           brf55::o_traertf(ctx_, "Wvdt_FrmDLE", ctx_.brf.aplicacion, "QVDT",
                                                            "Wvdt:FrmDLE");
                                       }}}},
            [&] { form.opened(); });
        form.closed();
    }

  private:
    // The employee: looked up on a new line, the line's key otherwise.
    ui::Node employeeEntry(bool editable) {
        ui::Entry entry{"?DLE:EMPLEADO", "&Empleado :", line_.empleado, "@s12"};
        if (!editable) return entry.isReadOnly();
        return entry.onAccepted([this] { employeeEntered(); }).onLookup([this] { lookup(); });
    }

    // A new line of the current control.
    void prime() {
        line_ = Dle{};
        line_.clase_dota = control_.clase_dota;
        line_.cnsdlc = control_.cnsdlc;
        line_.indice = control_.indice;
        line_.codindice = control_.codindice;
        line_.nro_etg = control_.nro_etg;
        line_.fch_etg = control_.fch_etg;
        line_.estado = " ";
        line_.observacion = ctx_.glo.input;
    }

    void showName() {
        auto employee = readOrStop(ctx_, StopForm::Full, "EMP", false,
                                   [&] { return db::fetch<Emp>(ctx_.db(), {line_.empleado}); });
        name_ = employee ? employeeName(*employee) : std::string{};
    }

    // The employee's assignment of the control's element, when there is one.
    std::optional<Dte> assignmentOf(const std::string& employee) {
        return db::fetch<Dte>(ctx_.db(), {employee, line_.clase_dota});
    }

    void employeeEntered() {
        if (values::clip(line_.empleado).empty()) {
            name_.clear();
            return;
        }
        auto assignment = assignmentOf(line_.empleado);
        if (!assignment) {
            if (!chooseAssignment()) return;
            assignment = ctx_.buffer<Dte>();
        }
        take(*assignment);
    }

    void lookup() {
        if (!chooseAssignment()) return;
        take(ctx_.buffer<Dte>());
    }

    // The assignment lookup; false (with the cursor back on the employee) when nothing was chosen.
    bool chooseAssignment() {
        ctx_.buffer<Dte>() = Dte{};
        ctx_.buffer<Dte>().empleado = line_.empleado;
        if (!openLookup(ctx_, window_->lookupRequest(), [&] { BrwDte(ctx_); })) {
            window_->focus("?DLE:EMPLEADO");
            return false;
        }
        line_.empleado = ctx_.buffer<Dte>().empleado;
        return true;
    }

    // The employee named: the name follows, and a new line takes the assignment and the
    // employee's data, once per employee, so that a size or quantity typed afterwards stays.
    void take(const Dte& assignment) {
        showName();
        if (form_->request() != suite::InsertRecord || copiedFor_ == line_.empleado) return;
        auto employee = db::fetch<Emp>(ctx_.db(), {line_.empleado});
        by_employee::copyEmployee(line_, employee.value_or(Emp{}));
        line_.tll_dte = assignment.talla;
        line_.cnt_etg = assignment.cantidad;
        copiedFor_ = line_.empleado;
    }

    void accept() {
        if (form_->request() == suite::InsertRecord && !form_->viewOnly()) {
            if (values::clip(line_.empleado).empty() || copiedFor_ != line_.empleado) {
                // Not yet taken from an assignment (the entry was left blank or refused).
                window_->focus("?DLE:EMPLEADO");
                return;
            }
            if (db::fetch<Dle>(ctx_.db(), {line_.cnsdlc, line_.empleado})) {
                ui::message(ctx_.option(),
                            "El empleado " + line_.empleado + " ya tiene su entrega en este control.",
                            "Revise");
                window_->focus("?DLE:EMPLEADO");
                return;
            }
        }
        ChangedLineStock stock{ctx_, ctx_.glo.ciausr};
        stock_ = &stock;
        if (!form_->complete([&] { write(); })) stock.rolledBack();
        stock_ = nullptr;
    }

    // The line and its control's recount, in the form's transaction.
    void write() {
        auto& conn = ctx_.db();
        auto control = db::fetch<Dlc>(conn, {line_.cnsdlc});
        if (!control || !values::clip(control->estado).empty())
            throw db::Error{"el control de entregas " + line_.cnsdlc + " ya no está abierto", "", "DLC"};
        switch (form_->request()) {
            case suite::InsertRecord: {
                auto element = db::fetch<Cdt>(conn, {line_.clase_dota});
                line_.valor = (element ? element->vlr_unit : 0) * line_.cnt_etg;
                db::insert(conn, line_);
                break;
            }
            case suite::ChangeRecord: {
                auto before = db::fetch<Dle>(conn, {line_.cnsdlc, line_.empleado});
                if (!before) throw db::Error{"la línea de entrega ya no existe", "", "DLE"};
                // The form changes the size, the quantity and the remark; the rest stays as stored
                // now, with what another clerk wrote meanwhile (an original voucher's mark, the
                // stock that left for it).
                Dle edited = std::move(line_);
                line_ = *before;
                line_.tll_dte = edited.tll_dte;
                line_.cnt_etg = edited.cnt_etg;
                line_.observacion = edited.observacion;
                // A new quantity at the line's own unit value (the element's, for a line without one).
                if (line_.cnt_etg != before->cnt_etg) {
                    auto element = db::fetch<Cdt>(conn, {line_.clase_dota});
                    line_.valor =
                        by_employee::revaluedLine(*before, line_.cnt_etg, element ? element->vlr_unit : 0);
                }
                // What left the warehouse for the line follows its new quantity or size.
                if (before->mvi_salida != 0)
                    stock_->move(*before, line_, articleOf(conn), values::Clock::today(), line_.cnsdlc);
                db::update(conn, line_);
                break;
            }
            case suite::DeleteRecord: {
                // As stored now: what left the warehouse for it is what comes back with it.
                auto before = db::fetch<Dle>(conn, {line_.cnsdlc, line_.empleado});
                if (!before || !db::remove(conn, *before))
                    throw db::Error{"la línea de entrega ya no existe", "", "DLE"};
                if (before->mvi_salida != 0)
                    stock_->removed(*before, articleOf(conn), values::Clock::today(), line_.cnsdlc);
                break;
            }
        }
        recountQuantities(conn, line_.cnsdlc);
    }

    // The article under which the line's element moves stock.
    std::string articleOf(db::Connection& conn) { return stockArticleOf(conn, line_.clase_dota); }

    Context& ctx_;
    Dle& line_;
    const Dlc& control_;
    SecuredWindow* window_ = nullptr;
    FormShell* form_ = nullptr;
    ChangedLineStock* stock_ = nullptr;  // while "Aceptar" writes
    std::string description_;
    std::string name_;       // LOC:APENOM
    std::string copiedFor_;  // the employee whose data the line holds
    int tab_ = 0;
};

}  // namespace

void FrmDle(Context& ctx) {
    LineForm{ctx}.run();
}

}  // namespace qvdt
