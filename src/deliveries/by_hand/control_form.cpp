/*
 * Records, changes, deletes or shows one delivery control by hand, working directly on the
 * caller's DLC buffer. Entering an element or a code refreshes the element's data and, on a new
 * control, queries the earlier controls and fills in the next delivery through
 * proposeNextDelivery. accept() checks the input and asks about existing lines before it hands
 * write() to the audited form. A change or a delete first compares the stored record with the copy
 * taken on opening, so that copy must be made before the entries can touch the buffer.
 */
#include "deliveries/by_hand/control_form.hpp"

#include "common/audited_form.hpp"
#include "common/date_entry.hpp"
#include "common/inventory_movements.hpp"
#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "common/sibling_lookup.hpp"
#include "deliveries/generation/control_numbers.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/siblings.hpp"

namespace qvdt {

using db::Sql;
using suite::Cdt;
using suite::Dlc;
using suite::Drs;

// With no earlier control lastEnd stays at yesterday, so the period runs from today to today plus
// 59 days. After a latest period that ended on 31 March the proposal is 1 April to 30 May, 60 days
// counting both ends, with the delivery on 30 May.
DeliveryProposal proposeNextDelivery(std::span<const Dlc> earlier, values::Date today) {
    values::Date lastEnd = today.plusDays(-1);
    const Dlc* latest = nullptr;
    // On equal delivery dates the later entry wins; propose() sorts by FCH_ETG and CNSDLC, which
    // makes it the one with the highest control number. The winner's FFIN is used even if another
    // control's period ends later.
    for (const Dlc& control : earlier)
        if (!latest || control.fch_etg >= latest->fch_etg) latest = &control;
    if (latest) lastEnd = latest->ffin;
    DeliveryProposal proposal;
    // Counted from how many controls there are, not from the numbers they carry: three earlier
    // controls give delivery four, whatever their NRO_ETG holds.
    proposal.nro_etg = generation::deliveryNumberText(static_cast<int>(earlier.size()) + 1);
    proposal.fini = lastEnd.plusDays(1);
    proposal.ffin = lastEnd.plusDays(kProposedPeriodDays);
    proposal.fch_etg = proposal.ffin;
    return proposal;
}

namespace {

// CNSDLC is in none of these lists: the user never types it, and write() assigns it on an insert.
const AuditedFormProfile kControlForm{
    "DLC",
    {"CLASE_DOTA", "FINI", "FFIN", "FCH_ETG", "NRO_ETG"},
    {"CLASE_DOTA", "INDICE", "CODINDICE", "VALOR", "FINI", "FFIN", "FCH_ETG", "NRO_ETG"},
    {"CLASE_DOTA"},
    ActionPlace::StatusLine,
    "View Record",
    "Insertando Historia de Dotacion",
    "Cambiando Historia de Dotacion",
    {}};

// One object serves one call of FrmDlc. window_ and form_ point to locals of run(), so the
// handlers that use them may run only while window.run() is under way.
class ControlForm {
  public:
    explicit ControlForm(Context& ctx) : ctx_{ctx}, control_{ctx.buffer<Dlc>()} {}

    void run() {
        SecuredWindow window{ctx_, "Wvdt:FrmDLC", "Registro de Historia de Entregas"};
        if (!window) return;
        window_ = &window;
        AuditedForm<Dlc> form{ctx_, window, kControlForm, control_};
        form_ = &form;
        if (form.request() == suite::InsertRecord) control_ = Dlc{};
        // Taken after an insert has blanked the buffer and before the entries are bound to it.
        // Taken any later, it could hold the user's edits and stillAsOpened() would compare the
        // wrong values.
        opened_ = control_;
        if (auto element = readOrStop(ctx_, StopForm::Full, "CDT", false,
                                      [&] { return db::fetch<Cdt>(ctx_.db(), {control_.clase_dota}); }))
            element_ = *element;
        const bool fixed = form.viewOnly() || form.request() == suite::DeleteRecord;

        window.run(
            ui::Column{
                ui::Sheet{
                    "?Sheet1",
                    tab_,
                    {ui::Tab{
                        "General",
                        {ui::Form{
                             ui::Entry{"?DLC:CLASE_DOTA", "&Elemento:", control_.clase_dota, "@s12"}
                                         .isReadOnly(fixed)
                                         .onAccepted([&] { elementEntered(); })
                                         .onLookup([&] {
                                             if (chooseElement()) applyElement();
                                         }),
                             ui::Label{"?CDT:DESCRIPCION", "", element_.descripcion, "@s40"},
                             ui::Entry{"?DLC:INDICE", "Estructura:", control_.indice, "@s20"}.isReadOnly(),
                             ui::Entry{"?DLC:CODINDICE", "C&odigo:", control_.codindice, "@s20"}
                                 .onAccepted([&] { codeEntered(); }),
                             ui::Entry{"?DLC:VALOR", "Costo &Unitario:", control_.valor, "@n10.2"}},
                         ui::Group{"De la Entrega",
                                   {ui::Form{withCalendar(ctx_,
                                                          ui::Entry{"?DLC:FINI", "Fecha &Inicial :",
                                                                    control_.fini, "@d6."},
                                                          control_.fini, "?Button1"),
                                             withCalendar(ctx_,
                                                          ui::Entry{"?DLC:FFIN", "Fecha &Final :",
                                                                    control_.ffin, "@d6."},
                                                          control_.ffin, "?Button2"),
                                             withCalendar(ctx_,
                                                          ui::Entry{"?DLC:FCH_ETG", "F&echa :",
                                                                    control_.fch_etg, "@d6."},
                                                          control_.fch_etg, "?Button3"),
                                             ui::Entry{"?DLC:NRO_ETG", "&Nro :", control_.nro_etg, "@s2"}}}}}}}},
                ui::Label{"?Status", "", form.statusLine, "@s40"},
                ui::Buttons{ui::Button{"?OK", "&Aceptar", [&] { accept(); }}.asDefault(),
                            ui::Close{"&Cancelar", "?Cancel"},
                            ui::Button{"?Help", "A&yuda",
                                       [&] {
                                           brf55::o_traertf(ctx_, "Wvdt_FrmDLC", ctx_.brf.aplicacion, "QVDT",
                                                            "Wvdt:FrmDLC");
                                       }}}},
            [&] {
                form.opened();
                showCodeEntry();
            });
        form.closed();
    }

  private:
    // A blank or unknown element leaves element_ empty, which counts as not delivered by
    // structure.
    bool byStructure() const { return values::clip(element_.indestruadm) == "1"; }
    bool editable() const { return !form_->viewOnly() && form_->request() != suite::DeleteRecord; }
    void showCodeEntry() { window_->enable("?DLC:CODINDICE", byStructure() && editable()); }

    // The element browse of the catalogue; false when nothing was chosen.
    bool chooseElement() {
        // The typed code goes to the browse through the CDT buffer, and the choice comes back in
        // the same buffer; the rest is blanked so that no earlier element's data goes along.
        ctx_.buffer<Cdt>() = Cdt{};
        ctx_.buffer<Cdt>().clase_dota = control_.clase_dota;
        if (form_->request() == suite::DeleteRecord) return false;
        if (!openLookup(ctx_, window_->lookupRequest(), [&] { suite::callSibling(ctx_, "QVCO9:BRWCDT"); })) {
            window_->focus("?DLC:CLASE_DOTA");
            return false;
        }
        control_.clase_dota = ctx_.buffer<Cdt>().clase_dota;
        return true;
    }

    void elementEntered() {
        if (values::clip(control_.clase_dota).empty()) {
            // Emptying element_ also makes byStructure() false, so the code entry is disabled
            // until an element is named.
            element_ = Cdt{};
            showCodeEntry();
            return;
        }
        // A known code skips the browse. An unknown one opens it, and without a choice nothing is
        // applied: the cost, structure and dates stay as they were.
        if (!db::fetch<Cdt>(ctx_.db(), {control_.clase_dota}) && !chooseElement()) return;
        applyElement();
    }

    // The element's structure kind and unit cost, and on an insert the next delivery.
    void applyElement() {
        // Read again here because chooseElement() may have replaced the typed code.
        auto element = db::fetch<Cdt>(ctx_.db(), {control_.clase_dota});
        element_ = element.value_or(Cdt{});
        if (byStructure()) {
            // A code belongs to one structure kind, so it is dropped when the kind changes.
            // Accepting an element of the same kind again keeps the code already given.
            if (values::clip(control_.indice) != values::clip(element_.indice)) control_.codindice.clear();
            control_.indice = element_.indice;
        } else {
            control_.indice.clear();
            control_.codindice.clear();
        }
        // Replaces the cost on a change as well as on an insert, so a different cost has to be
        // typed after the element.
        control_.valor = element_.vlr_unit;
        showCodeEntry();
        // For an element by structure whose code is still blank this proposal is provisional;
        // codeEntered() makes it again once the code is known.
        if (form_->request() == suite::InsertRecord) propose();
        if (byStructure() && values::clip(control_.codindice).empty()) window_->focus("?DLC:CODINDICE");
    }

    // The code of an element by structure must be one of the element's rules.
    bool codeKnown() {
        return db::fetch<Drs>(ctx_.db(), {control_.clase_dota, control_.indice, control_.codindice})
            .has_value();
    }
    void codeEntered() {
        // A blank code may be left here so that the user can move about the form; accept() is what
        // refuses it.
        if (values::clip(control_.codindice).empty()) return;
        if (!codeKnown()) {
            refuseCode();
            return;
        }
        // The code narrows the controls that are counted, so number and dates are worked out anew
        // and replace what the entries held.
        if (form_->request() == suite::InsertRecord) propose();
    }
    void refuseCode() {
        ui::message(ctx_.option(),
                    "El código " + control_.codindice + " no tiene reglas de entrega del elemento " +
                        control_.clase_dota + " por " + control_.indice + ".",
                    "Revise");
        window_->focus("?DLC:CODINDICE");
    }

    void propose() {
        // Neither the state nor the period is filtered: closed controls count too, since both the
        // delivery number and the next period build on them.
        Sql earlier = Sql{" WHERE CLASE_DOTA = "} << control_.clase_dota;
        if (byStructure())
            earlier << " AND INDICE = " << control_.indice << " AND CODINDICE = " << control_.codindice;
        std::vector<Dlc> controls;
        try {
            controls = db::select<Dlc>(ctx_.db(), Sql{earlier} << " ORDER BY FCH_ETG, CNSDLC");
        } catch (const db::Error& error) {
            // The four proposed fields keep their values when the query fails; the user can still
            // type them.
            stopForStatement(ctx_, error, StopForm::Short, "DLC", false);
            return;
        }
        DeliveryProposal next = proposeNextDelivery(controls, values::Clock::today());
        control_.nro_etg = next.nro_etg;
        control_.fini = next.fini;
        control_.ffin = next.ffin;
        control_.fch_etg = next.fch_etg;
    }

    void accept() {
        // The entries' handlers may not have run for what the buffer holds now, so element and
        // code are checked once more. A delete skips this, so a control whose element or rule has
        // since gone can still be deleted.
        if (editable()) {
            if (!db::fetch<Cdt>(ctx_.db(), {control_.clase_dota})) {
                window_->focus("?DLC:CLASE_DOTA");
                return;
            }
            if (byStructure() && (values::clip(control_.codindice).empty() || !codeKnown())) {
                refuseCode();
                return;
            }
        }
        if (form_->request() == suite::DeleteRecord) {
            // The question comes before complete() starts the writing, and only when there are
            // lines. With No as the default answer, a hasty Enter deletes nothing.
            auto lines = db::asInteger(
                ctx_.db().single(Sql{"SELECT COUNT(*) FROM DLE WHERE CNSDLC = "} << control_.cnsdlc));
            if (lines > 0 &&
                ui::message(ctx_.option(),
                            ui::Message{"El control tiene " + std::to_string(lines) +
                                            " líneas de entrega, que se borrarán con él. ¿Continúa?",
                                        "Confirme", ui::Icon::Exclamation, ui::Answer::Yes | ui::Answer::No,
                                        ui::Answer::No}) != ui::Answer::Yes)
                return;
        }
        form_->complete([&] { write(); });
    }

    void write() {
        auto& conn = ctx_.db();
        switch (form_->request()) {
            case suite::InsertRecord: {
                // Derived from the delivery date as accepted, so it is assigned at the last
                // moment, after the user can no longer edit that date.
                control_.cnsdlc = generation::freeControlNumberByElement(conn, control_.fch_etg);
                db::insert(conn, control_);
                break;
            }
            case suite::ChangeRecord:
                stillAsOpened(conn);
                if (!db::update(conn, control_))
                    throw db::Error{"el control de entregas ya no existe", "", "DLC"};
                break;
            case suite::DeleteRecord:
                stillAsOpened(conn);
                // Must come before the DELETE below: the returns are worked out from the control's
                // DLE lines, which are gone afterwards.
                giveBackIssuedLines();
                conn.execute(Sql{"DELETE FROM DLE WHERE CNSDLC = "} << control_.cnsdlc);
                if (!db::remove(conn, control_))
                    throw db::Error{"el control de entregas ya no existe", "", "DLC"};
                break;
        }
    }

    // Read again under lock, in the form's transaction: a control that another clerk closed
    // meanwhile is neither reopened nor deleted, and one whose totals or dates another clerk (or
    // a generation) changed meanwhile is not overwritten with what the form read before.
    void stillAsOpened(db::Connection& conn) {
        // Looks for the number in the opening copy, not in the buffer that the form has been
        // editing.
        auto now =
            db::first<Dlc>(conn, Sql{" WHERE CNSDLC = "} << opened_.cnsdlc << conn.dialect().lockRows());
        if (!now) throw db::Error{"el control de entregas ya no existe", "", "DLC"};
        // Tested before the image comparison so that the user is told the control was closed, not
        // merely that it changed.
        if (!values::clip(now->estado).empty())
            throw db::Error{"el control de entregas " + opened_.cnsdlc + " ya no está abierto", "", "DLC"};
        if (recordImage(*now) != recordImage(opened_))
            throw db::Error{
                "otro usuario cambió el control de entregas " + opened_.cnsdlc + ": vuelva a abrirlo", "",
                "DLC"};
    }

    // The stock that left the warehouse for the control's lines comes back with them, to where
    // each line's issue took it from, in today's month.
    void giveBackIssuedLines() {
        InventoryMovements returns{ctx_, MovementKind::Return, ctx_.glo.ciausr, ctx_.glo.traninvdevolu};
        giveBackBeforeDeleting(ctx_, returns, Sql{" WHERE CNSDLC = "} << control_.cnsdlc,
                               values::Clock::today());
    }

    Context& ctx_;
    Dlc& control_;
    // On an insert this is a blank record and is not consulted; only changes and deletes are
    // compared with it.
    Dlc opened_;  // the control as the form opened on it
    Cdt element_;
    SecuredWindow* window_ = nullptr;
    FormShell* form_ = nullptr;
    int tab_ = 0;
};

}  // namespace

void FrmDlc(Context& ctx) {
    ControlForm{ctx}.run();
}

}  // namespace qvdt
