#pragma once
// Keyed access to declared tables: a record in, a record out, every value bound.
//
//     auto dle = db::fetch<Dle>(conn, {cnsdlc, empleado});      // by the first unique key
//     for (auto& d : db::select<Dle>(conn, Sql{" WHERE CNSDLC = "} << cnsdlc)) …
//     db::insert(conn, record);  db::update(conn, record);  db::remove(conn, record);
//
// Texts are stored clipped and cut to their capacity, never inside a character.

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <vector>

#include "runtime/db/connection.hpp"
#include "runtime/db/table.hpp"
#include "runtime/values/text.hpp"

namespace db {

namespace detail {
// The value as it is stored in a column of that kind: texts clipped and cut.
Value storedValue(const ColumnInfo& column, Value value);
Sql columnList(const TableInfo& table, bool withIdentity);
Sql primaryKeyCondition(const TableInfo& table, const std::vector<Value>& values);
}  // namespace detail

// "SELECT <every column> FROM <table>": rows of it map onto the record, column by column.
template <Declared R>
Sql selectAll() {
    const auto& t = R::table();
    return Sql{"SELECT "} << detail::columnList(t, true) << " FROM " << Sql::identifier(t.name());
}

template <Declared R>
R fromRow(const Row& row) {
    R record{};
    std::size_t i = 0;
    for (const auto& c : R::table().boundColumns()) {
        if (!c.set) continue;
        if (i < row.size()) c.set(record, row[i]);
        ++i;
    }
    return record;
}

// Rows of the table chosen by `tail` (" WHERE … ORDER BY …"), in order.
template <Declared R>
std::vector<R> select(Connection& connection, const Sql& tail = {}) {
    std::vector<R> out;
    auto cursor = connection.query(Sql{selectAll<R>()} << tail);
    Row row;
    while (cursor->next(row)) out.push_back(fromRow<R>(row));
    return out;
}

// Streams the rows without holding them all.
template <Declared R, typename F>
void forEach(Connection& connection, const Sql& tail, F&& each) {
    auto cursor = connection.query(Sql{selectAll<R>()} << tail);
    Row row;
    while (cursor->next(row)) each(fromRow<R>(row));
}

template <Declared R>
std::optional<R> first(Connection& connection, const Sql& tail) {
    auto row = connection.firstRow(Sql{selectAll<R>()} << tail);
    if (!row) return std::nullopt;
    return fromRow<R>(*row);
}

// The row with these values of the table's first unique key.
template <Declared R>
std::optional<R> fetch(Connection& connection, std::initializer_list<Value> keyValues) {
    return first<R>(connection, Sql{" WHERE "} << detail::primaryKeyCondition(R::table(), keyValues));
}

template <Declared R>
std::vector<Value> primaryKeyValues(const R& record) {
    const auto& t = R::table();
    const KeyInfo* key = t.primaryKey();
    if (!key) throw std::logic_error{"table " + t.name() + " has no unique key"};
    std::vector<Value> out;
    for (const auto& c : key->columns) out.push_back(detail::storedValue(*t.column(c), t.get(record, c)));
    return out;
}

// Inserts the record; an identity column receives the number the database gave.
template <Declared R>
void insert(Connection& connection, R& record) {
    const auto& t = R::table();
    Sql values;
    bool firstColumn = true;
    for (const auto& c : t.boundColumns()) {
        if (!c.get || c.info.kind == ColumnKind::Identity) continue;
        if (!firstColumn) values << ", ";
        values << detail::storedValue(c.info, c.get(record));
        firstColumn = false;
    }
    Sql statement = Sql{"INSERT INTO "} << Sql::identifier(t.name()) << " (" << detail::columnList(t, false)
                                        << ") VALUES (" << values << ")";
    if (const ColumnInfo* id = t.identity()) {
        t.set(record, id->name, Value{connection.insertReturning(statement, id->name)});
    } else {
        connection.execute(statement);
    }
}

// Loads many records at once (Connection::load): for bulk writes inside a transaction. Identity
// columns are left to the database and not read back.
template <Declared R>
void load(Connection& connection, const std::vector<R>& records) {
    if (records.empty()) return;
    const auto& t = R::table();
    std::vector<std::string> columns;
    for (const auto& c : t.boundColumns())
        if (c.get && c.info.kind != ColumnKind::Identity) columns.push_back(c.info.name);
    std::vector<Row> rows;
    rows.reserve(records.size());
    for (const R& record : records) {
        Row row;
        row.reserve(columns.size());
        for (const auto& c : t.boundColumns())
            if (c.get && c.info.kind != ColumnKind::Identity)
                row.push_back(detail::storedValue(c.info, c.get(record)));
        rows.push_back(std::move(row));
    }
    connection.load(t.name(), columns, rows);
}

// Writes every column of the row with the record's key; false when there is no such row.
template <Declared R>
bool update(Connection& connection, const R& record) {
    const auto& t = R::table();
    Sql assignments;
    bool firstColumn = true;
    for (const auto& c : t.boundColumns()) {
        if (!c.get || c.info.kind == ColumnKind::Identity) continue;
        if (!firstColumn) assignments << ", ";
        assignments << Sql::identifier(c.info.name) << " = " << detail::storedValue(c.info, c.get(record));
        firstColumn = false;
    }
    return connection.execute(Sql{"UPDATE "} << Sql::identifier(t.name()) << " SET " << assignments
                                             << " WHERE "
                                             << detail::primaryKeyCondition(t, primaryKeyValues(record))) > 0;
}

template <Declared R>
bool remove(Connection& connection, const R& record) {
    const auto& t = R::table();
    return connection.execute(Sql{"DELETE FROM "}
                              << Sql::identifier(t.name()) << " WHERE "
                              << detail::primaryKeyCondition(t, primaryKeyValues(record))) > 0;
}

}  // namespace db
