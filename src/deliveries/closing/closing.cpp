/*
 * Lists the delivery controls, lets the user mark them, and closes or reopens the marked ones or
 * every listed one. The list draws its rows from controls_ through rows_, which adds the colours,
 * while the marks live apart in marked_, keyed by control number, so they survive a reload. Invert
 * and the closing walks do not use the visible rows: they query the numbers again under the same
 * filter through listed(). Whatever changes marks or states must reload the list afterwards, or it
 * would go on showing the old ones.
 */
#include "deliveries/closing/closing.hpp"

#include <set>
#include <string>
#include <vector>

#include "common/browse.hpp"
#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "deliveries/closing/control_totals.hpp"
#include "deliveries/queries/control_details.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using suite::Cdt;
using suite::Dlc;

namespace {

constexpr int kRed = 0xFF0000;
constexpr int kWhite = 0xFFFFFF;

// Only a state of exactly 1, once clipped, counts as closed. The tick, the red rows and the offer
// of "Deshacer" all go through this test, so they agree.
bool closed(const Dlc& control) {
    return values::clip(control.estado) == "1";
}

// The state of a control with its check: ticked when closed.
Browse<Dlc>::Column state() {
    Browse<Dlc>::Column column{"Cerrado", 8, &Dlc::estado};
    column.align = ui::Align::Center;
    column.icons = {"checkoff.ico", "Checkon.ico"};
    // The result is an index into icons: 0 gives the empty box, 1 the ticked one, so the order of
    // the two names matters.
    column.icon = [](const Dlc& c) { return closed(c) ? 1 : 0; };
    return column;
}

// Takes the column by value and returns it with its heading group set, which lets the constructor
// name the group in place. Columns under one heading must be given the same text.
Browse<Dlc>::Column under(std::string group, Browse<Dlc>::Column column) {
    column.group = std::move(group);
    return column;
}

// The list of controls with closed ones in red, over the browse that reads them.
class ControlRows : public ui::ListSource {
  public:
    explicit ControlRows(Browse<Dlc>& browse) : browse_{browse} {}
    int count() override { return browse_.count(); }
    // Row i of the page is control offset + i of the browse: with offset 28, the fourth row (i =
    // 3) is control 31. A row whose control can no longer be read keeps its ordinary colours.
    std::vector<ui::ListRow> rows(int offset, int limit) override {
        std::vector<ui::ListRow> out = browse_.rows(offset, limit);
        for (std::size_t i = 0; i < out.size(); ++i) {
            auto control = browse_.at(offset + static_cast<int>(i));
            if (control && closed(*control)) {
                out[i].foreground = out[i].selectedForeground = kRed;
                out[i].selectedBackground = kWhite;
            }
        }
        return out;
    }

  private:
    Browse<Dlc>& browse_;
};

class Closing {
  public:
    // The column functions capture this and read marked_, which is declared after controls_ and so
    // is built later; they must not be called before the constructor has finished.
    explicit Closing(Context& ctx)
        : ctx_{ctx},
          element_{ctx, [](const Cdt& c) { return std::string{values::cutToCharacters(c.descripcion, 30)}; }},
          controls_{
              ctx,
              {state(),
               {"Marca", 5, [this](const Dlc& c) { return std::string{marked_.count(c.cnsdlc) ? "1" : "0"}; },
                ui::Align::Center},
               under("De la Entrega", {"Fecha", 11, &Dlc::fch_etg, "@d6."}),
               under("De la Entrega",
                     {"Nro Entrega", 12, [](const Dlc& c) { return c.nro_etg; }, ui::Align::Right}),
               under("Elemento", {"Elemento", 12, &Dlc::clase_dota}),
               under("Elemento",
                     {"Descripción", 30, [this](const Dlc& c) { return element_({c.clase_dota}); }}),
               under("Del Periodo", {"Inicial", 11, &Dlc::fini, "@d6."}),
               under("Del Periodo", {"Final", 11, &Dlc::ffin, "@d6."}),
               under("De la Estrucutura", {"Indice", 14, &Dlc::indice}),
               under("De la Estrucutura", {"Codigo", 14, &Dlc::codindice})}},
          rows_{controls_} {
        controls_.setOrder(Sql{"CLASE_DOTA"});
    }

    void run() {
        SecuredWindow window{ctx_,
                             "Qvdt:TagDLCc",
                             "Cierre de Entregas",
                             {"?Button8", "?Cancel", "?DLC:CLASE_DOTA", "?Button3", "?Button4", "?Button5",
                              "?Button6", "?Deshacer", "?Help"}};
        if (!window) return;
        window_ = &window;
        int tab = 0;
        window.run(ui::Column{
            ui::List{"?List", controls_.headings(), rows_, controls_.current, 14}.onActivated([&] { toggle(); }),
            ui::Sheet{"?Sheet1",
                      tab,
                      {ui::Tab{"Por Elemento",
                               {ui::Row{ui::Form{ui::Entry{"?DLC:CLASE_DOTA", "&Elemento:", locator_, "@s12"}
                                                     .withTip("Clase de Dotacion")
                                                     .onAccepted([&] { locate(); })},
                                        ui::Check{"?LOC:FILTRAR", "&Mostrar solo los no cerrados", onlyOpen_}
                                            .withTip("Muestra solo los estados = ''")
                                            .onAccepted([&] { applyFilter(); }),
                                        ui::Stretch{}}}}}},
            ui::Buttons{ui::Button{"?Button8", "&Consultar Detalles", [&] { details(); }},
                        ui::Button{"?Button3", "&Desmarcar", [&] {
                                       // Clears every mark, including those on controls that the
                                       // filter hides at the moment.
                                       marked_.clear();
                                       reload();
                                   }},
                        ui::Button{"?Button4", "&Invertir Marcas", [&] { invert(); }},
                        ui::Button{"?Button5", "&Procesar Marcados", [&] { walk(false, false); }},
                        ui::Button{"?Button6", "&Todos", [&] { walk(true, false); }},
                        ui::Button{"?Deshacer", "Des&hacer", [&] { walk(all_, true); }},
                        ui::Button{"?Help", "A&yuda",
                                   [&] {
                                       brf55::o_traertf(ctx_, "Qvdt_TagDLCc", ctx_.brf.aplicacion, "QVDT",
                                                        "Qvdt:TagDLCc");
                                   }},
                        ui::Close{"&Salir", "?Cancel"}},
        });
    }

  private:
    // The controls that the list shows: all, or the open ones.
    Sql filter() const { return onlyOpen_ ? Sql{"ESTADO = "} << std::string{} : Sql{}; }

    // The marks are drawn by a column function, so a change to marked_ alone shows only after the
    // rows are read again.
    void reload() {
        controls_.reset();
        rows_.changed();
    }
    void applyFilter() {
        controls_.setFilter(filter());
        // The old position would point at some other control, or past the end, in the newly
        // filtered list.
        controls_.current = 0;
        rows_.changed();
    }
    // An element typed in any case finds its controls.
    void locate() {
        controls_.locate(Sql{"UPPER(CLASE_DOTA)"}, values::upper(values::clip(locator_)));
        rows_.changed();
    }

    // Row accepted: its mark flips; "Deshacer" is offered for a closed control.
    void toggle() {
        auto control = controls_.highlighted();
        if (!control) return;
        // erase() returns how many numbers it removed: 1 means the control was marked and now is
        // not, 0 means it was not, so it is inserted.
        if (!marked_.erase(control->cnsdlc)) marked_.insert(control->cnsdlc);
        // Follows the row just accepted, not the whole set of marks.
        window_->enableAllowed("?Deshacer", closed(*control));
        reload();
    }

    // Builds a new set from the listed controls only. With 1, 2 and 3 listed and marks on 2 and 9,
    // the result is 1 and 3: the mark on 9, which is not listed, is dropped.
    void invert() {
        std::set<std::string> inverted;
        for (const std::string& number : listed())
            if (!marked_.count(number)) inverted.insert(number);
        marked_ = std::move(inverted);
        reload();
    }

    void details() {
        auto control = controls_.highlighted();
        // With no row highlighted the details open with an empty control number.
        SlcDle(ctx_, control ? control->cnsdlc : std::string{});
        element_.forget();
        reload();
    }

    // The numbers of every control that the list's filter passes, in the list's order.
    std::vector<std::string> listed() {
        std::vector<std::string> numbers;
        // filter() gives the bare condition, as the browse takes it, so the keyword is added here,
        // and only when there is a condition: a lone WHERE would break the statement.
        Sql where = onlyOpen_ ? Sql{" WHERE "} << filter() : Sql{};
        for (const auto& row :
             ctx_.db().rows(Sql{"SELECT CNSDLC FROM DLC"} << where << " ORDER BY CLASE_DOTA, CNSDLC"))
            numbers.push_back(db::asText(row[0]));
        return numbers;
    }

    // Closes (or reopens) the chosen controls, all in one transaction.
    void walk(bool all, bool reopen) {
        if (!reopen) all_ = all;
        std::vector<std::string> chosen;
        try {
            // The numbers are collected before the transaction begins. Marks on controls outside
            // the current filter are not processed and stay in marked_.
            for (const std::string& number : listed())
                if (all || marked_.count(number)) chosen.push_back(number);
        } catch (const db::Error& error) {
            stopForStatement(ctx_, error, StopForm::Full, "DLC");
            return;
        }
        int closedCount = 0;
        // A failure is told as the line query's: its text, the table and the driver's words, the
        // statement on the clipboard.
        bool done = unitOfWork(ctx_, StopForm::Labelled, "DLE", [&] {
            for (const std::string& number : chosen) {
                bool changed = reopen ? reopenControl(ctx_.db(), number) : closeControl(ctx_.db(), number);
                // Counts only the closings that closeControl() reports as a change; reopenings do
                // not count.
                if (changed && !reopen) ++closedCount;
            }
        });
        // Marks go only once the whole transaction has succeeded, so after a failure the same
        // selection can be tried again. A walk over all controls did not use the marks and leaves
        // them alone.
        if (done && !all)
            for (const std::string& number : chosen) marked_.erase(number);
        reload();
        // Said only for a closing that ran through without changing a control. A failed walk gets
        // no second message here, and a reopening gets none either.
        if (done && !reopen && closedCount == 0)
            ui::message(ctx_.option(), "No efectuo el Cierre", "Atencion");
    }

    Context& ctx_;
    SecuredWindow* window_ = nullptr;
    Lookup<Cdt> element_;
    Browse<Dlc> controls_;
    ControlRows rows_;
    std::set<std::string> marked_;  // control numbers
    std::uint8_t onlyOpen_ = 0;     // LOC:FILTRAR
    std::string locator_;
    bool all_ = false;  // the last walk took every control ("Todos")
};

}  // namespace

void TagDlcc(Context& ctx) {
    Closing{ctx}.run();
}

}  // namespace qvdt
