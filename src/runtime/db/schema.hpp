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

}  // namespace db
