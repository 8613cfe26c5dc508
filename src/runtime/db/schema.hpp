#pragma once
// Creating the declared tables and their indexes on either engine.

#include <string>
#include <vector>

#include "runtime/db/connection.hpp"
#include "runtime/db/table.hpp"

namespace db {

// The CREATE TABLE and CREATE INDEX statements of one table for the connection's engine.
std::vector<Sql> createStatements(const Dialect& dialect, const TableInfo& table);

// Creates every table that does not exist yet, in one transaction.
void createTables(Connection& connection, const std::vector<const TableInfo*>& tables);

bool tableExists(Connection& connection, const std::string& name);

// Whether the table `table` has the column `column` (names compared without regard to case).
bool columnExists(Connection& connection, const std::string& table, const std::string& column);

// Adds the declared column `column` of `table` to a table created before it was declared, as
// createStatements() declares it (a text column blank, a number its default, in every row that
// is there). Nothing when the column is there already.
void addMissingColumn(Connection& connection, const TableInfo& table, const std::string& column);

// Whether the database holds any table at all (of the schema in use, on PostgreSQL).
bool hasTables(Connection& connection);

// SQLite: switches the file to write-ahead logging, so that readers and one writer of several
// processes work side by side; the mode stays with the file. Run outside any transaction. When
// another connection holds the file at that moment the mode stays as it was, to be set by a
// later opening. Nothing on PostgreSQL.
void useWriteAheadLog(Connection& connection);

}  // namespace db
