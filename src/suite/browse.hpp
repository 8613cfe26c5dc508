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
// relation to its parent's row) and the filter (a search or show-all), in the order, a page at a
// time. Rows that a window must check one by one (a rule no statement can express) pass through
// a row filter; such a list reads its rows once and keeps them. Cells that need a description
// from another table look it up through a Lookup, which keeps what it has read.

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/db/records.hpp"
#include "runtime/ui/layout.hpp"
#include "runtime/values/picture.hpp"
#include "suite/context.hpp"

namespace suite {

template <db::Declared R>
class Browse : public ui::ListSource {
  public:
    struct Column {
        std::string header;
        int width = 10;  // characters
        std::function<std::string(const R&)> cell;
        ui::Align align = ui::Align::Left;

        Column(std::string h, int w, std::string R::*text) : header{std::move(h)}, width{w} {
            cell = [text](const R& r) { return r.*text; };
        }
        Column(std::string h, int w, std::function<std::string(const R&)> f, ui::Align a = ui::Align::Left)
            : header{std::move(h)}, width{w}, cell{std::move(f)}, align{a} {}
        // A number or a date shown with a picture, at the right.
        template <typename V>
        Column(std::string h, int w, V R::*member, std::string picture) : header{std::move(h)}, width{w} {
            values::Picture p{picture};
            cell = [member, p](const R& r) {
                return std::string{values::clip(trimLeft(values::format(p, r.*member)))};
            };
            align = ui::Align::Right;
        }
    };

    Browse(suite::Context& ctx, std::vector<Column> columns) : ctx_{ctx}, columns_{std::move(columns)} {}

    // The list's order (a key's columns or an order text); the table's unique key breaks ties.
    void setOrder(db::Sql order) { change(order_, std::move(order)); }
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

    std::vector<ui::ListColumn> headings() const {
        std::vector<ui::ListColumn> out;
        for (const auto& c : columns_) out.push_back({c.header, c.width, c.align});
        return out;
    }

    // The highlighted row's index, bound to the list control.
    int current = 0;

    // The record of a row, or nullopt past the end.
    std::optional<R> at(int index) {
        if (index < 0) return std::nullopt;
        if (rowFilter_) {
            loadFiltered();
            if (index >= static_cast<int>(filtered_.size())) return std::nullopt;
            return filtered_[static_cast<std::size_t>(index)];
        }
        int start = index / kPage * kPage;
        auto page = pages_.find(start);
        if (page == pages_.end()) page = pages_.emplace(start, read(start, kPage)).first;
        if (index - start >= static_cast<int>(page->second.size())) return std::nullopt;
        return page->second[static_cast<std::size_t>(index - start)];
    }
    std::optional<R> highlighted() { return at(current); }

    // Moves the highlight to the first row whose `expression` is at or after `value` in the
    // list's order (an entry locator); returns the row.
    template <typename V>
    int locate(const db::Sql& expression, const V& value) {
        if (rowFilter_) throw std::logic_error{"a list with a row filter locates with locateFirst()"};
        db::Sql where = condition();
        where << (where.empty() ? db::Sql{" WHERE "} : db::Sql{" AND "}) << expression << " < " << value;
        current = static_cast<int>(db::asInteger(ctx_.db().single(
            db::Sql{"SELECT COUNT(*) FROM "} << db::Sql::identifier(R::table().name()) << where)));
        return clampCurrent();
    }
    // The same for a list with a row filter: the first row for which `atOrAfter` holds.
    int locateFirst(const std::function<bool(const R&)>& atOrAfter) {
        loadFiltered();
        current = static_cast<int>(filtered_.size());
        for (std::size_t i = 0; i < filtered_.size(); ++i)
            if (atOrAfter(filtered_[i])) {
                current = static_cast<int>(i);
                break;
            }
        return clampCurrent();
    }

    // Forgets what was read, so the next look shows the table as it is now.
    void reset() {
        pages_.clear();
        filtered_.clear();
        filteredLoaded_ = false;
        total_.reset();
        changed();
    }

    int count() override {
        if (rowFilter_) {
            loadFiltered();
            return static_cast<int>(filtered_.size());
        }
        if (!total_)
            total_ = static_cast<int>(db::asInteger(ctx_.db().single(
                db::Sql{"SELECT COUNT(*) FROM "} << db::Sql::identifier(R::table().name()) << condition())));
        return *total_;
    }

    std::vector<ui::ListRow> rows(int offset, int limit) override {
        std::vector<ui::ListRow> out;
        for (int i = offset; i < offset + limit; ++i) {
            auto record = at(i);
            if (!record) break;
            ui::ListRow row;
            for (const auto& c : columns_) row.cells.push_back(c.cell(*record));
            out.push_back(std::move(row));
        }
        return out;
    }

  private:
    static constexpr int kPage = 100;

    static std::string trimLeft(std::string s) {
        auto first = s.find_first_not_of(' ');
        return first == std::string::npos ? std::string{} : s.substr(first);
    }
    int clampCurrent() {
        int rows = count();
        if (current >= rows) current = rows - 1;
        if (current < 0) current = rows > 0 ? 0 : -1;
        return current;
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

    db::Sql orderBy() const {
        std::vector<db::Sql> terms;
        if (!order_.empty()) terms.push_back(order_);
        if (const db::KeyInfo* key = R::table().primaryKey())
            for (const auto& column : key->columns) terms.push_back(db::Sql::identifier(column));
        return db::Sql{" ORDER BY "} << db::Sql::join(terms, ", ");
    }

    std::vector<R> read(int offset, int limit) {
        return db::select<R>(ctx_.db(), db::Sql{condition()} << orderBy() << " LIMIT "
                                                             << db::Sql::integer(limit) << " OFFSET "
                                                             << db::Sql::integer(offset));
    }

    void loadFiltered() {
        if (filteredLoaded_) return;
        filtered_.clear();
        db::forEach<R>(ctx_.db(), db::Sql{condition()} << orderBy(), [&](const R& r) {
            if (rowFilter_(r)) filtered_.push_back(r);
        });
        filteredLoaded_ = true;
    }

    suite::Context& ctx_;
    std::vector<Column> columns_;
    db::Sql order_, range_, filter_;
    std::function<bool(const R&)> rowFilter_;
    std::map<int, std::vector<R>> pages_;
    std::vector<R> filtered_;
    bool filteredLoaded_ = false;
    std::optional<int> total_;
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
        auto row = db::fetch<T>(ctx_.db(), key);
        return cache_[cacheKey] = row ? describe_(*row) : std::string{};
    }
    void forget() { cache_.clear(); }

  private:
    suite::Context& ctx_;
    std::function<std::string(const T&)> describe_;
    std::map<std::string, std::string> cache_;
};

}  // namespace suite
