#pragma once
// The sort-and-search family of browses: a sheet of two tabs above a list. The first tab orders
// by the key and locates by its entry; the second orders by description and searches by it.
//
//     SortAndSearch family{ctx, elements, {"Por Elemento", "UPPER(CDT.CLASE_DOTA)", ...}};
//     ... family.sheet() in the layout ...
//
// Moving to the first tab shows every row whose key is not blank (the show-all filter), in the
// first tab's order; moving to the second keeps the filter and orders by the second tab's order,
// whose description sorts as a clerk reads it (lower case and accented letters with their letters).
// Accepting the description entry filters with "DESCRIPCION LIKE" and the text as typed followed
// by "%" ("%" and "_" typed are wildcards too), without regard to case or accents. Each filter is also left
// in GLO:FILTRADO for the report that reads it next.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/browse.hpp"
#include "runtime/ui/layout.hpp"
#include "runtime/values/text.hpp"

namespace qvdt {

// What differs between the members of the family.
struct SortAndSearchProfile {
    std::string firstTab;       // "Por Elemento"
    db::Sql firstOrder;         // "UPPER(CDT.CLASE_DOTA)"
    std::string keyEntry;       // control of the first tab's entry, "?CDT:CLASE_DOTA"
    std::string keyCaption;     // "Elemento :"
    std::string secondTab;      // "Por Descripción"
    db::Sql secondOrder;        // "UPPER(CDT.DESCRIPCION)"
    db::Sql showAllColumn;      // the key column of the show-all text, "CLASE_DOTA"
    std::string searchEntry;    // control of the description entry, "?loc:Descripcion"
    std::string searchCaption;  // "Descripción:"
    int keyWidth = 20;          // characters of the first tab's entry
    int searchWidth = 60;       // characters of the description entry
    // Where a window has two families, each sheet needs a name of its own.
    std::string sheetName = "?CurrentTab";
    // The column that the first tab's entry locates on, when it is not the key column.
    db::Sql locateColumn = {};
    // The description search finds the text anywhere ("%" before and after), not only at the start.
    bool searchAnywhere = false;
};

template <db::Declared R>
class SortAndSearch {
  public:
    SortAndSearch(Context& ctx, Browse<R>& list, SortAndSearchProfile profile)
        : ctx_{ctx}, list_{list}, profile_{std::move(profile)} {}

    // The sheet with its two tabs, for the window's layout; `besideKey` (a button of the key's
    // tab, such as a window's "insertar") stands after the key entry, on the first tab.
    ui::Node sheet(std::optional<ui::Node> besideKey = std::nullopt) {
        ui::Node keyTab = ui::Tab{profile_.firstTab,
                                  {ui::Form{ui::Entry{profile_.keyEntry, profile_.keyCaption, key_,
                                                      "@s" + std::to_string(profile_.keyWidth)}
                                                .onAccepted([this] { locate(); })}}};
        if (besideKey) keyTab.children.push_back(std::move(*besideKey));
        return ui::Sheet{
            profile_.sheetName,
            tab_,
            {keyTab, ui::Tab{profile_.secondTab,
                             {ui::Form{ui::Entry{profile_.searchEntry, profile_.searchCaption, search_,
                                                 "@s" + std::to_string(profile_.searchWidth)}
                                           .onAccepted([this] { this->search(); })}}}},
            [this] { tabChanged(); }};
    }

    // Runs after a tab change, a locate or a search moved the list, so that child lists follow.
    void onChanged(std::function<void()> handler) { changed_ = std::move(handler); }

    int tab() const { return tab_; }
    std::string& keyText() { return key_; }

  private:
    void tabChanged() {
        if (tab_ == 0) {
            // The show-all text: the key column, " <> " and a quoted single blank.
            db::Sql showAll = db::Sql{profile_.showAllColumn} << " <> " << std::string{" "};
            ctx_.glo.filtrado = showAll;
            list_.setFilter(showAll);
            list_.setOrder(profile_.firstOrder);
            orderedByText_ = true;
        } else {
            list_.setOrder(inReadingOrder(profile_.secondOrder));
        }
        list_.current = 0;
        if (changed_) changed_();
    }

    // The entry locator: the first row at or after the typed key, compared the way the list is
    // ordered (the key itself until the first tab change, then in upper case).
    void locate() {
        std::string typed{values::clip(key_)};
        const db::Sql& column =
            profile_.locateColumn.empty() ? profile_.showAllColumn : profile_.locateColumn;
        if (orderedByText_) {
            list_.locate(db::Sql{"UPPER("} << column << ")", values::upper(typed));
        } else {
            list_.locate(column, typed);
        }
        if (changed_) changed_();
    }

    // The order text with its description item sorting as a clerk reads the descriptions; the
    // other items (codes, kinds) keep their own order.
    db::Sql inReadingOrder(const db::Sql& order) const {
        std::vector<db::Sql> items;
        for (const db::Sql& item : order.items()) {
            std::string text{values::clip(item.render(ctx_.db().dialect()))};
            text.erase(0, text.find_first_not_of(' '));
            bool description = text == "UPPER(DESCRIPCION)" || text == "DESCRIPCION";
            items.push_back(description ? ctx_.db().dialect().readingOrder(db::Sql{"DESCRIPCION"}) : item);
        }
        return db::Sql::join(items, ", ");
    }

    void search() {
        // A typed backslash is a letter like any other. PostgreSQL would take it for the escape
        // of the pattern and SQLite would not, so both are told that it is the escape and each
        // typed one is doubled: the engines find the same rows.
        std::string pattern;
        for (char c : values::fold(values::clip(search_))) {
            if (c == '\\') pattern += '\\';
            pattern += c;
        }
        pattern += "%";
        if (profile_.searchAnywhere) pattern = "%" + pattern;
        // Descriptions compare without regard to case or accents, as every description search.
        db::Sql filter = ctx_.db().dialect().folded(db::Sql{"DESCRIPCION"})
                         << " LIKE " << pattern << " ESCAPE '\\'";
        ctx_.glo.filtrado = filter;
        list_.setFilter(filter);
        list_.current = 0;
        if (changed_) changed_();
    }

    Context& ctx_;
    Browse<R>& list_;
    SortAndSearchProfile profile_;
    int tab_ = 0;
    bool orderedByText_ = false;
    std::function<void()> changed_;
    std::string key_;
    std::string search_;
};

}  // namespace qvdt
