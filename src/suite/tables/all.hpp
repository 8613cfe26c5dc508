#pragma once
// Every table that the endowment module and the suite around it use, for creating the schema,
// checking it and loading demo data.

#include <vector>

#include "runtime/db/table.hpp"

namespace suite {

// The declarations in an order in which a table comes after the tables its codes point into
// (companies before employees, elements before assignments, controls before their lines), so that
// creating, filling and checking in this order, and dropping in the reverse one, needs no fix-ups.
std::vector<const db::TableInfo*> allTables();

}  // namespace suite
