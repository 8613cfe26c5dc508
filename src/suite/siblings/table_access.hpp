#pragma once
// A declared table seen through its column names, whatever its record type: the sibling windows
// are written once for every table, so they read, list and write rows as values by column, and
// hand the chosen row to the option's typed record buffer.
//
//     const TableAccess& cdt = tableAccess("CDT");
//     Values row = cdt.blank();
//     row[cdt.column("CLASE_DOTA")] = std::string{"CAM01"};
//     cdt.insert(ctx.db(), row);
//
// Values are in the order of the table's declared columns; a column that the database keeps by
// itself (a twin) holds Null. Lists are suite::Browse lists, read a page at a time.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/db/records.hpp"
#include "suite/browse.hpp"
#include "suite/context.hpp"

namespace suite::siblings {

using Values = std::vector<db::Value>;

// One column of a list: its heading and how a row shows in it.
struct Cell {
    std::string header;
    int width = 10;  // characters
    ui::Align align = ui::Align::Left;
    std::function<std::string(const Values&)> text;
};

// A list over one table, as the windows drive it.
class RowList {
  public:
    virtual ~RowList() = default;
    virtual ui::ListSource& source() = 0;
    virtual int& current() = 0;
    virtual std::vector<ui::ListColumn> headings() const = 0;
    virtual void setOrder(db::Sql order) = 0;
    virtual void setRange(db::Sql range) = 0;
    virtual void setFilter(db::Sql filter) = 0;
    virtual std::optional<Values> at(int index) = 0;
    // Highlights the first row whose `expression` is at or after `value`.
    virtual int locate(const db::Sql& expression, const db::Value& value) = 0;
    virtual void reset() = 0;
    virtual int count() = 0;
};

struct TableAccess {
    const db::TableInfo* info = nullptr;
    std::function<Values()> blank;  // a new record, with the record's own defaults
    std::function<std::unique_ptr<RowList>(Context&, std::vector<Cell>)> list;
    // Rows chosen by `tail` (" WHERE … ORDER BY …").
    std::function<std::vector<Values>(db::Connection&, const db::Sql& tail)> select;
    std::function<void(db::Connection&, Values&)> insert;        // an identity column gets its number
    std::function<bool(db::Connection&, const Values&)> update;  // by the first unique key
    std::function<bool(db::Connection&, const Values&)> remove;
    // The option's record buffer of the table, copied out and in.
    std::function<Values(Context&)> buffer;
    std::function<void(Context&, const Values&)> setBuffer;

    const std::string& name() const { return info->name(); }
    // Index of a column (case-blind); throws std::out_of_range for a name the table lacks.
    std::size_t column(std::string_view name) const;
    bool has(std::string_view name) const { return info->column(name) != nullptr; }
    const db::ColumnInfo& columnInfo(std::string_view name) const { return info->columns()[column(name)]; }
    // The condition that finds the row with the key values of `row`.
    db::Sql keyCondition(const Values& row) const;
};

template <db::Declared R>
Values valuesOf(const R& record) {
    const auto& t = R::table();
    Values out;
    out.reserve(t.columns().size());
    for (const auto& c : t.boundColumns()) out.push_back(c.get ? c.get(record) : db::Value{db::Null{}});
    return out;
}

template <db::Declared R>
R recordOf(const Values& row) {
    const auto& t = R::table();
    R record{};
    std::size_t i = 0;
    for (const auto& c : t.boundColumns()) {
        if (c.set && i < row.size()) c.set(record, row[i]);
        ++i;
    }
    return record;
}

template <db::Declared R>
class TypedRowList final : public RowList {
  public:
    TypedRowList(Context& ctx, std::vector<Cell> cells) : browse_{ctx, columns(std::move(cells))} {}
    ui::ListSource& source() override { return browse_; }
    int& current() override { return browse_.current; }
    std::vector<ui::ListColumn> headings() const override { return browse_.headings(); }
    void setOrder(db::Sql order) override { browse_.setOrder(std::move(order)); }
    void setRange(db::Sql range) override { browse_.setRange(std::move(range)); }
    void setFilter(db::Sql filter) override { browse_.setFilter(std::move(filter)); }
    std::optional<Values> at(int index) override {
        auto record = browse_.at(index);
        if (!record) return std::nullopt;
        return valuesOf(*record);
    }
    int locate(const db::Sql& expression, const db::Value& value) override {
        return browse_.locate(expression, value);
    }
    void reset() override { browse_.reset(); }
    int count() override { return browse_.count(); }

  private:
    static std::vector<typename Browse<R>::Column> columns(std::vector<Cell> cells) {
        std::vector<typename Browse<R>::Column> out;
        for (auto& cell : cells) {
            auto text = std::move(cell.text);
            out.emplace_back(cell.header, cell.width,
                             std::function<std::string(const R&)>{
                                 [text](const R& record) { return text(valuesOf(record)); }},
                             cell.align);
        }
        return out;
    }
    Browse<R> browse_;
};

template <db::Declared R>
TableAccess accessTo() {
    TableAccess a;
    a.info = &R::table();
    a.blank = [] { return valuesOf(R{}); };
    a.list = [](Context& ctx, std::vector<Cell> cells) -> std::unique_ptr<RowList> {
        return std::make_unique<TypedRowList<R>>(ctx, std::move(cells));
    };
    a.select = [](db::Connection& connection, const db::Sql& tail) {
        std::vector<Values> out;
        db::forEach<R>(connection, tail, [&](const R& record) { out.push_back(valuesOf(record)); });
        return out;
    };
    a.insert = [](db::Connection& connection, Values& row) {
        R record = recordOf<R>(row);
        db::insert(connection, record);
        row = valuesOf(record);
    };
    a.update = [](db::Connection& connection, const Values& row) {
        return db::update(connection, recordOf<R>(row));
    };
    a.remove = [](db::Connection& connection, const Values& row) {
        return db::remove(connection, recordOf<R>(row));
    };
    a.buffer = [](Context& ctx) { return valuesOf(ctx.buffer<R>()); };
    a.setBuffer = [](Context& ctx, const Values& row) { ctx.buffer<R>() = recordOf<R>(row); };
    return a;
}

// Every table of the suite by its name (case-blind); nullptr for a name no table has.
const TableAccess* findTable(std::string_view name);
// The same, throwing std::out_of_range for an unknown name.
const TableAccess& tableAccess(std::string_view name);

}  // namespace suite::siblings
