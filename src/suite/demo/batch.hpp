#pragma once
// Writes many records of one declared table in multi-row INSERT statements: one statement for
// several hundred rows instead of one per row, every value still bound. Both engines take the
// same statement; a statement stays under the number of bound values either accepts.
//
//     BatchInsert<Dte> assignments{conn};
//     for (…) assignments.add(assignment);
//     assignments.flush();                  // writes what is left; call it before committing
//
// Identity columns are left to the database; records are written as db::insert() writes them.
// Not thread-safe: one batch belongs to the connection's thread.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "runtime/db/connection.hpp"
#include "runtime/db/records.hpp"

namespace suite::demo {

template <db::Declared R>
class BatchInsert {
  public:
    explicit BatchInsert(db::Connection& connection) : connection_{connection} {
        std::size_t columns = 0;
        for (const auto& c : R::table().boundColumns())
            if (c.get && c.info.kind != db::ColumnKind::Identity) ++columns;
        // SQLite takes at most 32766 bound values in a statement, PostgreSQL 65535.
        rowsPerStatement_ = std::clamp<std::size_t>(kValuesPerStatement / std::max<std::size_t>(columns, 1),
                                                    1, kRowsPerStatement);
    }
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    void add(const R& record) {
        const auto& table = R::table();
        if (pending_ == 0) {
            statement_ = db::Sql{"INSERT INTO "} << db::Sql::identifier(table.name()) << " ("
                                                 << db::detail::columnList(table, false) << ") VALUES ";
        } else {
            statement_ << ", ";
        }
        statement_ << "(";
        bool first = true;
        for (const auto& c : table.boundColumns()) {
            if (!c.get || c.info.kind == db::ColumnKind::Identity) continue;
            if (!first) statement_ << ", ";
            statement_ << db::detail::storedValue(c.info, c.get(record));
            first = false;
        }
        statement_ << ")";
        ++written_;
        if (++pending_ == rowsPerStatement_) flush();
    }

    void flush() {
        if (pending_ == 0) return;
        connection_.execute(statement_);
        statement_ = {};
        pending_ = 0;
    }

    std::int64_t written() const { return written_; }

  private:
    static constexpr std::size_t kValuesPerStatement = 30000;
    static constexpr std::size_t kRowsPerStatement = 500;

    db::Connection& connection_;
    db::Sql statement_;
    std::size_t rowsPerStatement_ = 1;
    std::size_t pending_ = 0;
    std::int64_t written_ = 0;
};

}  // namespace suite::demo
