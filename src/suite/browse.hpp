#pragma once
// A list over a table, as every query, selection and marking window of the module shows one.
//
//     Browse<suite::Dts> codes{ctx, {{"Indice", 20, &Dts::indice}, {"Codigo", 20, &Dts::codigo},
//                                    {"Descripcion", 40, &Dts::descripcion}}};
//     codes.setOrder(Sql{"INDICE, CODIGO"});
//     codes.setFilter(Sql{"DESCRIPCION LIKE "} << typed + "%");
//     ui::List{"?List", codes.headings(), codes, codes.current}
//
// What the list shows is one statement: the table's rows within the range (a child list's
// relation to its parent's row) and the filter (a search or show-all), in the order.
//
// The list holds a stretch of those rows, never the whole table: it opens with the first rows,
// reads more as the user scrolls towards either end of what it holds, and a locator or the
// Home and End keys read the stretch around the row they go to. Each read is one statement of
// a hundred rows that starts from a row's place in the order (its order values and the table's
// key), so opening a list, locating in it and going to its end take as long with a hundred
// thousand rows as with a thousand. The order's items must not be NULL (texts never are).
//
// Rows that a window must check one by one (a rule no statement can express) pass through a
// row filter; such a list reads its rows once and keeps them, so it is for child lists. Cells
// that need a description from another table look it up through a Lookup, which keeps what it
// has read.
//
// Columns may carry icons (one of the column's image files picked per row), a heading over a
// group of neighbours, a tip, and the order that a click on their heading gives the list:
//
//     Browse<Dte>::Column state{"Est", 3, [](const Dte& d) { return std::to_string(d.estado); }};
//     state.icons = {"Checkon.ico", "checkoff.ico"};
//     state.icon = [](const Dte& d) { return d.estado != 0 ? 0 : 1; };
//     Browse<Emp>::Column hired{"Ingreso", 10, &Emp::f_ingreso, "@d6."};
//     hired.group = "Fechas";
//     hired.order = Sql{"F_INGRESO"};
//     ... ui::List{...}.onHeading([&](int column) { employees.orderByColumn(column); })

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/db/records.hpp"
#include "runtime/ui/layout.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"
#include "suite/context.hpp"

namespace suite {

template <db::Declared R>
class Browse : public ui::ListSource {
  public:
    struct Column {
        std::string header;
        int width = 10;  // characters; 0 = a value the rows carry and the user does not read
        std::function<std::string(const R&)> cell;
        ui::Align align = ui::Align::Left;
        std::string group;                  // heading over this column and its neighbours of the group
        std::string tip;                    // shown over the heading
        std::vector<std::string> icons;     // image files the cells may show
        std::function<int(const R&)> icon;  // which of them a row shows; -1 for none
        db::Sql order;  // the order that a click on the heading gives; empty = the list keeps its own

        Column(std::string h, int w, std::string R::*text) : header{std::move(h)}, width{w} {
            cell = [text](const R& r) { return r.*text; };
        }
        Column(std::string h, int w, std::function<std::string(const R&)> f, ui::Align a = ui::Align::Left)
            : header{std::move(h)}, width{w}, cell{std::move(f)}, align{a} {}
        // A number or a date shown with a picture, at the right.
        template <typename V>
        Column(std::string h, int w, V R::*member, const std::string& picture)
            : header{std::move(h)}, width{w} {
            values::Picture p{picture};
            cell = [member, p](const R& r) {
                return std::string{values::clip(trimLeft(values::format(p, r.*member)))};
            };
            align = ui::Align::Right;
        }
    };

    Browse(suite::Context& ctx, std::vector<Column> columns) : ctx_{ctx}, columns_{std::move(columns)} {}

    // The list's order (a key's columns or an order text, items separated by commas, each
    // ascending); the table's unique key breaks ties.
    void setOrder(db::Sql order) { change(order_, std::move(order)); }
    const db::Sql& order() const { return order_; }
    // A condition that limits the list to the rows related to a parent row; empty for none.
    void setRange(db::Sql range) { change(range_, std::move(range)); }
    // The SQL filter of a search or show-all; empty for none.
    void setFilter(db::Sql filter) { change(filter_, std::move(filter)); }
    const db::Sql& filter() const { return filter_; }
    // A check that each row must pass to be listed.
    void setRowFilter(std::function<bool(const R&)> check) {
        rowFilter_ = std::move(check);
        reset();
    }
    // Colours of a row (ListRow's foreground and background), set from its record.
    void setRowStyle(std::function<void(const R&, ui::ListRow&)> style) {
        style_ = std::move(style);
        changed();
    }

    // A click on the heading of `column`: the list takes that column's order and goes back to
    // its first row. A column without an order leaves the list as it was; returns whether the
    // order changed.
    bool orderByColumn(int column) {
        if (column < 0 || column >= static_cast<int>(columns_.size())) return false;
        const db::Sql& order = columns_[static_cast<std::size_t>(column)].order;
        if (order.empty()) return false;
        setOrder(order);
        current = 0;
        return true;
    }

    std::vector<ui::ListColumn> headings() const {
        std::vector<ui::ListColumn> out;
        for (const auto& c : columns_) {
            ui::ListColumn heading{c.header, c.width, c.align};
            heading.group = c.group;
            heading.icons = c.icons;
            heading.tip = c.tip;
            out.push_back(std::move(heading));
        }
        return out;
    }

    // The highlighted row's index, bound to the list control.
    int current = 0;

    // The record of a row, or nullopt past the end.
    std::optional<R> at(int index) {
        if (index < 0) return std::nullopt;
        load();
        while (index >= static_cast<int>(held_.size()) && !atEnd_) readAfter();
        if (index >= static_cast<int>(held_.size())) return std::nullopt;
        return held_[static_cast<std::size_t>(index)];
    }
    std::optional<R> highlighted() { return at(current); }

    // An entry locator: moves the highlight to the first row whose `expression` is at or after
    // `value` (the last row when there is none); `expression` is the order's first item, or its
    // first after those that the range fixes. Returns the row.
    template <typename V>
    int locate(const db::Sql& expression, const V& value) {
        if (rowFilter_) {
            // Few rows, all held: the first row at or after the value, by one statement.
            std::vector<R> from = guarded([&] {
                return db::select<R>(ctx_.db(), whereAnd(db::Sql{expression} << " >= " << value)
                                                    << orderBy(false) << " LIMIT 1");
            });
            load();
            current = static_cast<int>(held_.size()) - 1;
            if (!from.empty())
                for (std::size_t i = 0; i < held_.size(); ++i)
                    if (sameKey(held_[i], from.front())) {
                        current = static_cast<int>(i);
                        break;
                    }
            if (current < 0) current = held_.empty() ? -1 : 0;
            return current;
        }
        std::vector<R> after = read(whereAnd(db::Sql{expression} << " >= " << value), false);
        std::vector<R> before = read(whereAnd(db::Sql{expression} << " < " << value), true);
        settle(std::move(before), std::move(after));
        current = std::clamp(firstAfter_, 0, static_cast<int>(held_.size()) - 1);
        if (held_.empty()) current = -1;
        return current;
    }
    // A step locator, for List::onTyped: the letters typed, as capitals, locate on `expression`.
    std::function<void(const std::string&)> stepLocator(db::Sql expression) {
        return [this, expression](const std::string& typed) { locate(expression, values::upper(typed)); };
    }

    // Forgets what was read, so the next look shows the table as it is now, from its start.
    void reset() {
        held_.clear();
        loaded_ = false;
        changed();
    }

    int count() override {
        load();
        return static_cast<int>(held_.size());
    }

    std::vector<ui::ListRow> rows(int offset, int limit) override {
        load();
        std::vector<ui::ListRow> out;
        for (int i = offset; i < offset + limit; ++i) {
            auto record = at(i);
            if (!record) break;
            out.push_back(rowOf(*record));
        }
        // Near the end of what is held: the next rows come now, so the screen can scroll on.
        if (!atEnd_ && offset + limit + kChunk / 2 > static_cast<int>(held_.size())) {
            std::size_t before = held_.size();
            readAfter();
            if (held_.size() != before) grown();
        }
        // At the start of what is held: the rows before it, which move every row down.
        if (!atStart_ && offset < kChunk / 2) readBefore();
        return out;
    }

    int edge(bool last) override {
        load();
        if (last && !atEnd_) {
            std::vector<R> before = read(whereAnd({}), true, 2);
            settle(std::move(before), {});
        } else if (!last && !atStart_) {
            reset();
            load();
        }
        current = last ? static_cast<int>(held_.size()) - 1 : (held_.empty() ? -1 : 0);
        return current;
    }

    // The row as the list shows it.
    ui::ListRow rowOf(const R& record) const {
        ui::ListRow row;
        bool icons = false;
        for (const auto& c : columns_) {
            row.cells.push_back(c.cell ? c.cell(record) : std::string{});
            row.icons.push_back(c.icon ? c.icon(record) : -1);
            icons = icons || c.icon;
        }
        if (!icons) row.icons.clear();
        if (style_) style_(record, row);
        return row;
    }

  private:
    // Rows read by one statement; a list holds at most a few of these at either side of the row
    // the user went to.
    static constexpr int kChunk = 100;

    static std::string trimLeft(const std::string& s) {
        auto first = s.find_first_not_of(' ');
        return first == std::string::npos ? std::string{} : s.substr(first);
    }

    void change(db::Sql& slot, db::Sql value) {
        if (slot == value) return;
        slot = std::move(value);
        reset();
    }

    db::Sql condition() const {
        db::Sql where;
        if (!range_.empty()) where << " WHERE (" << range_ << ")";
        if (!filter_.empty())
            where << (where.empty() ? db::Sql{" WHERE ("} : db::Sql{" AND ("}) << filter_ << ")";
        return where;
    }
    db::Sql whereAnd(const db::Sql& more) const {
        db::Sql where = condition();
        if (!more.empty()) where << (where.empty() ? db::Sql{" WHERE ("} : db::Sql{" AND ("}) << more << ")";
        return where;
    }

    // The order's items followed by the table's unique key.
    std::vector<db::Sql> orderItems() const {
        std::vector<db::Sql> items = order_.items();
        if (const db::KeyInfo* key = R::table().primaryKey())
            for (const auto& column : key->columns) items.push_back(db::Sql::identifier(column));
        return items;
    }
    db::Sql orderBy(bool backwards) const {
        std::vector<db::Sql> terms;
        for (db::Sql item : orderItems()) terms.push_back(backwards ? item << " DESC" : item);
        return db::Sql{" ORDER BY "} << db::Sql::join(terms, ", ");
    }
    // The rows after (or before) `record` in the order. Its order values are read from the
    // database first, so an order of UPPER(...) items compares as the database computes it, and
    // then bound, so the comparison can walk the order's index from that row.
    db::Sql beyond(const R& record, bool backwards) const {
        std::vector<db::Sql> items = orderItems();
        db::Sql key;
        if (const db::KeyInfo* primary = R::table().primaryKey()) {
            std::vector<db::Sql> equal;
            for (const auto& column : primary->columns)
                equal.push_back(db::Sql::identifier(column) << " = " << R::table().get(record, column));
            key = db::Sql::join(equal, " AND ");
        }
        auto values = guarded([&] {
            return ctx_.db().firstRow(db::Sql{"SELECT "} << db::Sql::join(items, ", ") << " FROM "
                                                         << db::Sql::identifier(R::table().name())
                                                         << " WHERE " << key);
        });
        std::vector<db::Sql> bound;
        for (std::size_t i = 0; i < items.size(); ++i)
            bound.push_back(db::Sql{}
                            << (values && i < values->size() ? (*values)[i] : db::Value{db::Null{}}));
        return db::Sql{"("} << db::Sql::join(items, ", ") << (backwards ? db::Sql{") < ("} : db::Sql{") > ("})
                            << db::Sql::join(bound, ", ") << ")";
    }

    // Up to `chunks` chunks of rows, and one more row when there are more.
    std::vector<R> read(const db::Sql& where, bool backwards, int chunks = 1) {
        return guarded([&] {
            return db::select<R>(ctx_.db(), db::Sql{where} << orderBy(backwards) << " LIMIT "
                                                           << db::Sql::integer(chunks * kChunk + 1));
        });
    }

    // A read that fails is told to the user, and the list goes on without its rows.
    template <typename Read>
    auto guarded(Read&& read) const -> decltype(read()) {
        try {
            return read();
        } catch (const db::Error& error) {
            if (!ctx_.tellFailedRead(error)) throw;
            return {};
        }
    }

    // Holds `before` (read backwards) and `after`, each with its extra row telling whether more
    // lie beyond. Rows before the one the user goes to are read two chunks deep, so that the
    // rows the screen shows above it are held without reading on at once.
    void settle(std::vector<R> before, std::vector<R> after) {
        held_.clear();
        atStart_ = static_cast<int>(before.size()) <= 2 * kChunk;
        atEnd_ = static_cast<int>(after.size()) <= kChunk;
        if (!atStart_) before.pop_back();
        if (!atEnd_) after.pop_back();
        for (auto& r : before) held_.push_front(std::move(r));
        firstAfter_ = static_cast<int>(held_.size());
        for (auto& r : after) held_.push_back(std::move(r));
        loaded_ = true;
        changed();
    }

    void load() {
        if (loaded_) return;
        loaded_ = true;
        held_.clear();
        atStart_ = true;
        if (rowFilter_) {
            try {
                db::forEach<R>(ctx_.db(), db::Sql{condition()} << orderBy(false), [&](const R& r) {
                    if (rowFilter_(r)) held_.push_back(r);
                });
            } catch (const db::Error& error) {
                if (!ctx_.tellFailedRead(error)) throw;
                held_.clear();
            }
            atEnd_ = true;
            return;
        }
        std::vector<R> first = read(condition(), false);
        atEnd_ = static_cast<int>(first.size()) <= kChunk;
        if (!atEnd_) first.pop_back();
        held_.assign(first.begin(), first.end());
    }

    void readAfter() {
        if (atEnd_ || held_.empty()) {
            atEnd_ = true;
            return;
        }
        std::vector<R> more = read(whereAnd(beyond(held_.back(), false)), false);
        atEnd_ = static_cast<int>(more.size()) <= kChunk;
        if (!atEnd_) more.pop_back();
        for (auto& r : more) held_.push_back(std::move(r));
    }

    void readBefore() {
        if (atStart_ || held_.empty()) {
            atStart_ = true;
            return;
        }
        std::vector<R> more = read(whereAnd(beyond(held_.front(), true)), true);
        atStart_ = static_cast<int>(more.size()) <= kChunk;
        if (!atStart_) more.pop_back();
        for (auto& r : more) held_.push_front(std::move(r));
        int moved = static_cast<int>(more.size());
        if (moved == 0) return;
        if (current >= 0) current += moved;
        shifted(moved);
    }

    bool sameKey(const R& a, const R& b) const {
        if (const db::KeyInfo* key = R::table().primaryKey()) {
            for (const auto& column : key->columns)
                if (!(R::table().get(a, column) == R::table().get(b, column))) return false;
            return true;
        }
        return false;
    }

    suite::Context& ctx_;
    std::vector<Column> columns_;
    db::Sql order_, range_, filter_;
    std::function<bool(const R&)> rowFilter_;
    std::function<void(const R&, ui::ListRow&)> style_;
    std::deque<R> held_;
    bool loaded_ = false;
    bool atStart_ = true;
    bool atEnd_ = true;
    int firstAfter_ = 0;
};

// Descriptions of codes kept as they are read: a list shows each description once per window,
// not once per row. A missing row gives a blank description.
template <db::Declared T>
class Lookup {
  public:
    Lookup(suite::Context& ctx, std::function<std::string(const T&)> describe)
        : ctx_{ctx}, describe_{std::move(describe)} {}
    std::string operator()(std::initializer_list<db::Value> key) {
        std::string cacheKey;
        for (const auto& v : key) cacheKey += db::asText(v) + '\x1f';
        auto found = cache_.find(cacheKey);
        if (found != cache_.end()) return found->second;
        // A description that cannot be read is told, once until forget(), and shows blank.
        std::optional<T> row;
        if (!failed_) try {
                row = db::fetch<T>(ctx_.db(), key);
            } catch (const db::Error& error) {
                if (!ctx_.tellFailedRead(error)) throw;
                failed_ = true;
            }
        return cache_[cacheKey] = row ? describe_(*row) : std::string{};
    }
    void forget() {
        cache_.clear();
        failed_ = false;
    }

  private:
    suite::Context& ctx_;
    std::function<std::string(const T&)> describe_;
    std::map<std::string, std::string> cache_;
    bool failed_ = false;
};

}  // namespace suite
