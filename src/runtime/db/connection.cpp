/*
 * Turns the engine-neutral calls of Connection into the do-methods that each engine supplies,
 * adding what both share: the statement count, the provoked failures and the nesting of
 * transactions. Reads go straight to doQuery; writes first render their text and ask the fault
 * plan, so a provoked failure stops them before the engine sees them. The second half builds SQL
 * from the table descriptions: column types per engine, table and index creation, and catalogue
 * probes. createTables runs that SQL in a Transaction, whose begin, commit and rollback move
 * depth_.
 */
#include "runtime/db/connection.hpp"

#include <cmath>
#include <cstdio>

#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"

namespace db {

// The base class is initialised first and copies the message, so moving it into driverMessage
// afterwards leaves what() whole.
Error::Error(std::string message, std::string stmt, std::string tbl)
    : std::runtime_error{message},
      driverMessage{std::move(message)},
      statement{std::move(stmt)},
      table{std::move(tbl)} {}

// Returns true for a single caller per arming, even with several threads. Armed with 2, the first
// call swaps 2 for 1 and returns false, the second swaps 1 for 0 and returns true, and later calls
// find 0 and leave it there.
bool FaultPlan::Countdown::reached() {
    seen_.fetch_add(1);
    int left = left_.load();
    // A failed exchange reloads left, so the loop retries with the current count. After a
    // successful one, left still holds the value from before the decrement, which the return
    // tests.
    while (left > 0 && !left_.compare_exchange_weak(left, left - 1)) {
    }
    return left == 1;
}

void FaultPlan::beforeWrite(const std::string& statement) {
    if (writes_.reached()) throw Error{"fallo de escritura provocado", statement};
}

void FaultPlan::beforeBegin(const std::string& command) {
    if (begins_.reached()) throw Error{"fallo provocado al iniciar la transacción", command};
}

std::string Dialect::literal(const Value& value) const {
    if (std::holds_alternative<Null>(value)) return "NULL";
    if (auto s = std::get_if<std::string>(&value)) {
        // Clipped as the bound value is, so that the statement shown is the one that ran.
        std::string out = "'";
        for (char c : values::clip(*s)) {
            out += c;
            // An inner quote is doubled, so O'Brien is written 'O''Brien'.
            if (c == '\'') out += '\'';
        }
        return out + "'";
    }
    if (auto d = std::get_if<values::Date>(&value)) return "'" + d->iso() + "'";
    return asText(value);
}

std::unique_ptr<Cursor> Connection::query(const Sql& statement) {
    // Counted before it is sent, so a statement that the engine rejects counts too. Reads do not
    // pass the fault plan.
    ++statements_;
    return doQuery(statement);
}

std::vector<Row> Connection::rows(const Sql& statement) {
    std::vector<Row> out;
    auto cursor = query(statement);
    Row row;
    while (cursor->next(row)) out.push_back(row);
    return out;
}

std::optional<Row> Connection::firstRow(const Sql& statement) {
    // The cursor closes on return. On PostgreSQL its destructor still receives the rows left over,
    // so a statement that matches many rows costs their whole transfer unless it limits itself.
    auto cursor = query(statement);
    Row row;
    if (!cursor->next(row)) return std::nullopt;
    return row;
}

Value Connection::single(const Sql& statement) {
    auto row = firstRow(statement);
    if (!row || row->empty()) return Null{};
    return (*row)[0];
}

std::int64_t Connection::execute(const Sql& statement) {
    // Comes before the count: a write stopped here is neither counted nor sent.
    faults_.beforeWrite(statement.render(dialect()));
    ++statements_;
    return doExecute(statement);
}

std::int64_t Connection::insertReturning(const Sql& statement, const std::string& identityColumn) {
    faults_.beforeWrite(statement.render(dialect()));
    ++statements_;
    return doInsertReturning(statement, identityColumn);
}

void Connection::load(std::string_view table, const std::vector<std::string>& columns,
                      const std::vector<Row>& rows) {
    // The results are dropped; the calls matter only for what identifier refuses. The PostgreSQL
    // doLoad pastes these names into its COPY command as they are.
    Sql::identifier(table);
    for (const auto& c : columns) Sql::identifier(c);
    // Every row is measured before anything is sent, so a row of the wrong width leaves the
    // database untouched.
    for (const Row& row : rows)
        if (row.size() != columns.size())
            throw std::logic_error{"a row loaded into " + std::string{table} + " has " +
                                   std::to_string(row.size()) + " values for " +
                                   std::to_string(columns.size()) + " columns"};
    // An empty load is no write: it neither moves the fault countdown nor adds to the statement
    // count.
    if (rows.empty()) return;
    faults_.beforeWrite("COPY " + std::string{table});
    ++statements_;
    doLoad(table, columns, rows);
}

// The first call opens the transaction; one at depth 1 sets savepoint sp1, one at depth 2 sets
// sp2.
void Connection::begin() {
    if (depth_ == 0) {
        faults_.beforeBegin(beginCommand());
        doRaw(beginCommand());
    } else {
        doRaw(("SAVEPOINT sp" + std::to_string(depth_)).c_str());
    }
    // Raised only once the command has succeeded. If it throws, a Transaction under construction
    // has no destructor run, so no rollback would come to lower the depth again.
    ++depth_;
}

void Connection::commit() {
    if (depth_ == 0) throw std::logic_error{"commit without a transaction"};
    // Only the outermost commit counts as a write for the fault plan. If COMMIT throws, depth_
    // stays at 1, so the Transaction's destructor still sends ROLLBACK.
    if (depth_ == 1) {
        faults_.beforeWrite("COMMIT");
        doRaw("COMMIT");
    } else {
        // The savepoint bears the depth at which it was set: at depth 2 the innermost is sp1.
        doRaw(("RELEASE SAVEPOINT sp" + std::to_string(depth_ - 1)).c_str());
    }
    --depth_;
}

void Connection::rollback() {
    if (depth_ == 0) return;
    // Lowered before the command is sent. After a lost connection, the PostgreSQL idle()
    // reconnects only at depth 0, so the outermost rollback must already show that depth.
    --depth_;
    if (depth_ == 0) {
        doRaw("ROLLBACK");
    } else {
        doRaw(("ROLLBACK TO SAVEPOINT sp" + std::to_string(depth_)).c_str());
        // ROLLBACK TO undoes the work but keeps the savepoint, so it is released as well to keep
        // the server's nesting in step with depth_.
        doRaw(("RELEASE SAVEPOINT sp" + std::to_string(depth_)).c_str());
    }
}

namespace detail {

// Text columns are NOT NULL, so Null becomes the empty string there; in columns of other kinds
// Null stays Null.
Value storedValue(const ColumnInfo& column, Value value) {
    if (column.kind == ColumnKind::Text) {
        if (std::holds_alternative<Null>(value)) return std::string{};
        return values::stored(asText(value), column.capacity);
    }
    return value;
}

Sql columnList(const TableInfo& table, bool withIdentity) {
    std::vector<Sql> names;
    for (const auto& c : table.columns()) {
        // The database computes twin columns itself and rejects values written to them.
        if (c.kind == ColumnKind::Twin) continue;
        if (c.kind == ColumnKind::Identity && !withIdentity) continue;
        names.push_back(Sql::identifier(c.name));
    }
    return Sql::join(names, ", ");
}

// Values follow the order of the key's columns and pass through storedValue, so that they compare
// in the form in which the columns hold them. A Null for a column that is not text matches no row,
// since "= NULL" is never true in SQL.
Sql primaryKeyCondition(const TableInfo& table, const std::vector<Value>& keyValues) {
    const KeyInfo* key = table.primaryKey();
    if (!key) throw std::logic_error{"table " + table.name() + " has no unique key"};
    if (keyValues.size() != key->columns.size())
        throw std::logic_error{"key " + key->name + " of " + table.name() + " takes " +
                               std::to_string(key->columns.size()) + " values"};
    std::vector<Sql> parts;
    for (std::size_t i = 0; i < keyValues.size(); ++i)
        parts.push_back(Sql::identifier(key->columns[i])
                        << " = " << storedValue(*table.column(key->columns[i]), keyValues[i]));
    return Sql::join(parts, " AND ");
}

}  // namespace detail

namespace {

// For Real and Integer the text ends in "DEFAULT ", and the caller must append numberDefault to
// complete it.
Sql columnType(Engine engine, const ColumnInfo& c) {
    bool pg = engine == Engine::Postgres;
    switch (c.kind) {
        case ColumnKind::Text:
            // COLLATE "C" compares by byte, as SQLite does by default, so codes sort alike on both
            // engines.
            return pg ? (Sql{"VARCHAR("} << Sql::integer(static_cast<std::int64_t>(c.capacity))
                                         << ") COLLATE \"C\" NOT NULL DEFAULT ''")
                      : Sql{"TEXT NOT NULL DEFAULT ''"};
        case ColumnKind::Real:
            return pg ? Sql{"DOUBLE PRECISION NOT NULL DEFAULT "} : Sql{"REAL NOT NULL DEFAULT "};
        case ColumnKind::Integer:
            return pg ? Sql{"BIGINT NOT NULL DEFAULT "} : Sql{"INTEGER NOT NULL DEFAULT "};
        case ColumnKind::Date:
            return pg ? Sql{"DATE"} : Sql{"TEXT"};
        case ColumnKind::Time:
            return Sql{"INTEGER"};
        case ColumnKind::Identity:
            return pg ? Sql{"BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"}
                      : Sql{"INTEGER PRIMARY KEY AUTOINCREMENT"};
        case ColumnKind::Twin:
            return pg ? (Sql{"VARCHAR(64) COLLATE \"C\" GENERATED ALWAYS AS ("} << Sql::identifier(c.twinOf)
                                                                                << ") STORED")
                      : (Sql{"TEXT GENERATED ALWAYS AS ("} << Sql::identifier(c.twinOf) << ") VIRTUAL");
    }
    return {};
}

Sql numberDefault(const ColumnInfo& c) {
    double v = c.defaultValue ? asReal(*c.defaultValue) : 0.0;
    if (c.kind == ColumnKind::Integer || std::floor(v) == v)
        return Sql::integer(static_cast<std::int64_t>(v));
    throw std::logic_error{"fractional default of " + c.name};
}

}  // namespace

// The table comes first because its indexes need it. IF NOT EXISTS lets the statements run again,
// but a table already there gains no new columns that way; addMissingColumn adds those.
std::vector<Sql> createStatements(const Dialect& dialect, const TableInfo& table) {
    std::vector<Sql> columns;
    for (const auto& c : table.columns()) {
        Sql column = Sql::identifier(c.name) << " " << columnType(dialect.engine(), c);
        if (c.kind == ColumnKind::Real || c.kind == ColumnKind::Integer) column << numberDefault(c);
        columns.push_back(column);
    }
    std::vector<Sql> out;
    out.push_back(Sql{"CREATE TABLE IF NOT EXISTS "} << Sql::identifier(table.name()) << " ("
                                                     << Sql::join(columns, ", ") << ")");
    for (const auto& k : table.keys()) {
        std::vector<Sql> cols;
        for (const auto& c : k.columns) cols.push_back(Sql::identifier(c));
        Sql index = k.unique ? Sql{"CREATE UNIQUE INDEX IF NOT EXISTS "} : Sql{"CREATE INDEX IF NOT EXISTS "};
        // The table's name goes in front because index names are shared across the schema, and two
        // tables may have keys of the same name.
        index << Sql::identifier(table.name() + "_" + k.name) << " ON " << Sql::identifier(table.name())
              << " (" << Sql::join(cols, ", ") << ")";
        out.push_back(index);
    }
    return out;
}

}  // namespace db

namespace db {

// Both sides are upper-cased, since PostgreSQL folds unquoted names to lower case and SQLite keeps
// them as written.
bool tableExists(Connection& connection, const std::string& name) {
    Sql probe =
        connection.engine() == Engine::Postgres
            ? (Sql{"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                   "AND UPPER(table_name) = "}
               << values::upper(name))
            : (Sql{"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND UPPER(name) = "}
               << values::upper(name));
    return asInteger(connection.single(probe)) > 0;
}

bool columnExists(Connection& connection, const std::string& table, const std::string& column) {
    if (connection.engine() == Engine::Postgres)
        return asInteger(connection.single(Sql{"SELECT COUNT(*) FROM information_schema.columns WHERE "
                                               "table_schema = current_schema() "
                                               "AND UPPER(table_name) = "}
                                           << values::upper(table)
                                           << " AND UPPER(column_name) = " << values::upper(column))) > 0;
    // Value 1 of each row is the column's name. An unknown table yields no rows, and so false.
    for (const auto& row : connection.rows(Sql{"PRAGMA table_info("} << Sql::identifier(table) << ")"))
        if (values::upper(asText(row.at(1))) == values::upper(column)) return true;
    return false;
}

void addMissingColumn(Connection& connection, const TableInfo& table, const std::string& column) {
    const ColumnInfo* c = table.column(column);
    if (!c) throw std::logic_error{"table " + table.name() + " declares no column " + column};
    if (columnExists(connection, table.name(), c->name)) return;
    Sql add = Sql{"ALTER TABLE "} << Sql::identifier(table.name()) << " ADD COLUMN "
                                  << Sql::identifier(c->name) << " " << columnType(connection.engine(), *c);
    // Rows already in the table take this default, without which a NOT NULL column could not be
    // added to them.
    if (c->kind == ColumnKind::Real || c->kind == ColumnKind::Integer) add << numberDefault(*c);
    connection.execute(add);
}

bool hasTables(Connection& connection) {
    // In LIKE a bare underscore matches any character, hence the escape. The filter leaves out
    // SQLite's own tables, such as the sqlite_sequence that AUTOINCREMENT creates.
    Sql probe =
        connection.engine() == Engine::Postgres
            ? Sql{"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema()"}
            : Sql{"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                  "ESCAPE '\\'"};
    return asInteger(connection.single(probe)) > 0;
}

// Call it outside a transaction: SQLite cannot switch to write-ahead logging inside one.
void useWriteAheadLog(Connection& connection) {
    if (connection.engine() != Engine::Sqlite) return;
    // The pragma answers with the mode in force; when it could not change, that is the old one.
    connection.single(Sql{"PRAGMA journal_mode=WAL"});
}

// Both engines can undo table creation, so a failure part-way leaves none of these tables behind.
// Inside a caller's transaction this is a savepoint, and the caller's own commit still decides.
void createTables(Connection& connection, const std::vector<const TableInfo*>& tables) {
    Transaction tx{connection};
    if (connection.engine() == Engine::Postgres) {
        // The server's own lower() depends on the database's locale; this one does not.
        connection.execute(
            Sql{"CREATE OR REPLACE FUNCTION qv_fold(t TEXT) RETURNS TEXT LANGUAGE SQL IMMUTABLE AS $$ "
                "SELECT translate(lower(t), 'ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÑñÇçÝýÿ', "
                "'aaaaaaaaaaaaeeeeeeeeiiiiiiiioooooooooouuuuuuuunnccyyy') $$"});
    }
    for (const TableInfo* table : tables)
        for (const Sql& statement : createStatements(connection.dialect(), *table))
            connection.execute(statement);
    tx.commit();
}

}  // namespace db
