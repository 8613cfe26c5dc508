#pragma once
// Opening the suite's database: a new one is created ready for work, one of this program's
// version is used as it is, and any other is refused untouched.

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/db/connection.hpp"

namespace suite {

// The version of the tables that this program declares, recorded in ESQ.
inline constexpr std::int32_t kSchemaVersion = 2;

// Opens `target` (a file path or a server URL, as db::open takes it) and prepares it as
// prepareDatabase() does. Throws db::Error when the database can't be opened or is not a
// database, and std::runtime_error with a message for the user when it is of another version.
std::unique_ptr<db::Connection> openDatabase(const std::string& target, const std::string& user);

// Makes an open database ready for the program.
// - Empty (no table at all): creates every table of allTables() and records kSchemaVersion in
//   ESQ, the settings row "Rpt:Logo" that the reports run over, the group "ADM" (administrators) with the
//   right to every key of the application (a PRM row of brf55::kEveryKey with all four rights) and the user
//   `user` in that group. All of it commits together or not at all; two processes that set up the same new
//   database at once take turns, and the second finds it made.
// - Of this version (the highest ESQ version is kSchemaVersion): nothing is written.
// - Of an earlier version: brought to this one, each version's changes recorded in ESQ, all in
//   one transaction; two processes that open it at once take turns, and the second finds it done.
// - Anything else (tables without a version, or a later version): refused, nothing written.
// On SQLite the file is then switched to write-ahead logging, so that several processes share it.
// `application` is the application code of the grant (BRF:APLICACION).
void prepareDatabase(db::Connection& connection, const std::string& user,
                     const std::string& application = "QVDT");

}  // namespace suite
