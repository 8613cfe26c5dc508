#pragma once
// The module's browses: the suite's list over a table (suite/browse.hpp) under the module's own
// names, and what the query, selection and marking windows add around it.
//
// Tabs that give a list a key order each, with an entry locator per tab whose entry shows the
// highlighted row's value:
//
//     TabOrders<Emp> tabs{employees, {{"Por Empleado", Sql{"EMPLEADO"}, "?EMP:EMPLEADO", "Empleado :",
//                                      [](const Emp& e) { return e.empleado; }}, ...}};
//     ... tabs.sheet("?CurrentTab") in the layout; tabs.follow() after each new selection ...
//
// A child list follows its parent's highlight through a range set in the parent's onSelected;
// the window skips the work of a highlight that a later one replaces, so it keeps up with a
// held key. A browse that serves as a lookup shows its Select button only for the select request
// (selectButton). Update buttons follow the user's rights (showUpdateButtons). A marking list
// keeps the keys of the rows the user marked (Marks).

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/context.hpp"
#include "common/security.hpp"
#include "runtime/ui/layout.hpp"
#include "runtime/values/text.hpp"
#include "suite/browse.hpp"

namespace qvdt {
using suite::Browse;
using suite::Lookup;

// One tab of a list's sheet: its key order and the entry that locates in it.
template <db::Declared R>
struct TabOrder {
    std::string tab;                             // "Por Apellido"
    db::Sql order;                               // "APELLIDO, NOMBRE, EMPLEADO"
    std::string entry;                           // "?EMP:APELLIDO"
    std::string caption;                         // "Apellido :"
    std::function<std::string(const R&)> shown;  // the value of a row that the entry shows
    db::Sql locateOn;                            // what the entry locates on; empty = the order's first item
    int width = 30;                              // characters of the entry
};

template <db::Declared R>
class TabOrders {
  public:
    TabOrders(Browse<R>& list, std::vector<TabOrder<R>> tabs) : list_{list}, tabs_{std::move(tabs)} {
        texts_.resize(tabs_.size());
        list_.setOrder(tabs_.front().order);
    }

    // The sheet, for the window's layout; `changed` runs after a tab change or a locate moved
    // the list (so that its child lists follow).
    ui::Node sheet(std::string name, ui::Handler changed = {}) {
        changed_ = std::move(changed);
        ui::Node sheet = ui::Sheet{std::move(name), tab_, {}, [this] { tabChanged(); }};
        for (std::size_t i = 0; i < tabs_.size(); ++i) {
            const TabOrder<R>& t = tabs_[i];
            sheet.children.push_back(ui::Tab{
                t.tab,
                {ui::Form{ui::Entry{t.entry, t.caption, texts_[i], "@s" + std::to_string(t.width)}.onAccepted(
                    [this, i] { locate(i); })}}});
        }
        return sheet;
    }

    // After each new selection: the selected tab's entry shows the highlighted row's value.
    void follow() {
        auto row = list_.highlighted();
        const TabOrder<R>& t = tabs_[static_cast<std::size_t>(tab_)];
        texts_[static_cast<std::size_t>(tab_)] = row && t.shown ? t.shown(*row) : std::string{};
    }

    int tab() const { return tab_; }

  private:
    void tabChanged() {
        list_.setOrder(tabs_[static_cast<std::size_t>(tab_)].order);
        list_.current = 0;
        follow();
        if (changed_) changed_();
    }
    // The tab's own order comes back first: after a click on a heading the list may be in
    // another one, in which the entry's value would not mark a place.
    void locate(std::size_t i) {
        const TabOrder<R>& t = tabs_[i];
        list_.setOrder(t.order);
        db::Sql on = t.locateOn.empty() ? t.order.items().front() : t.locateOn;
        list_.locate(on, std::string{values::clip(texts_[i])});
        if (changed_) changed_();
    }

    Browse<R>& list_;
    std::vector<TabOrder<R>> tabs_;
    std::vector<std::string> texts_;
    int tab_ = 0;
    ui::Handler changed_;
};

// The Select button of a browse that can serve as a lookup: shown only when the window was opened
// with the select request.
inline ui::Button selectButton(const SecuredWindow& window, ui::Handler choose) {
    ui::Button select{"?Select:2", "&Seleccionar", std::move(choose)};
    select.hidden = window.request() != suite::SelectRecord;
    return select;
}

// Insert, Change and Delete of a browse follow the user's rights: with any right at all, each is
// shown only with its own right (A_ADI, A_MOD, A_BOR); with none, they stay as the window has
// them, and the forms they open are view only (SecuredWindow::requestFor).
inline void showUpdateButtons(SecuredWindow& window, const suite::Brf& brf, const std::string& insert,
                              const std::string& change, const std::string& remove) {
    if (window.rights() == 0) return;
    window.show(insert, brf.a_adi != 0);
    window.show(change, brf.a_mod != 0);
    window.show(remove, brf.a_bor != 0);
}

// The rows a user marked in a marking list, by their key. A mark column shows them:
//
//     Marks<Dlc> marks{[](const Dlc& d) { return d.cnsdlc; }};
//     Browse<Dlc> controls{ctx, {marks.column(), {"Control", 30, &Dlc::cnsdlc}}};
//     ui::List{...}.onActivated([&] { marks.toggle(controls.highlighted()); controls.changed(); })
template <db::Declared R>
class Marks {
  public:
    explicit Marks(std::function<std::string(const R&)> key) : key_{std::move(key)} {}

    void toggle(const std::optional<R>& row) {
        if (!row) return;
        std::string k = key_(*row);
        if (!marked_.erase(k)) marked_.insert(k);
    }
    bool marked(const R& row) const { return marked_.count(key_(row)) > 0; }
    void clear() { marked_.clear(); }
    const std::set<std::string>& keys() const { return marked_; }

    // A narrow column with a tick on the marked rows.
    typename Browse<R>::Column column(std::string header = "") const {
        typename Browse<R>::Column c{std::move(header), 2, [this](const R& r) {
                                         return marked(r) ? std::string{"✓"} : std::string{};
                                     }};
        c.align = ui::Align::Center;
        return c;
    }

  private:
    std::function<std::string(const R&)> key_;
    std::set<std::string> marked_;
};

}  // namespace qvdt
