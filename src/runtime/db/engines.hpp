#pragma once
// The two engines' constructors; callers use db::open().

#include <memory>
#include <string>

#include "runtime/db/connection.hpp"

namespace db {
std::unique_ptr<Connection> openSqlite(const std::string& path);
std::unique_ptr<Connection> openPostgres(const std::string& url);
}  // namespace db
