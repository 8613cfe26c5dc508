#pragma once
// A fresh, empty database for one test, on either engine. The PostgreSQL server is the one that
// scripts/test starts (its URL in DOTACION_TEST_PG); without it the PostgreSQL cases fail, they
// never skip.

#include <memory>
#include <ostream>
#include <string>

#include "runtime/db/connection.hpp"

namespace testsupport {

class TestDatabase {
  public:
    explicit TestDatabase(db::Engine engine);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    db::Engine engine() const { return engine_; }
    // What db::open() takes to reach this database: a file path or a server URL.
    const std::string& target() const { return target_; }
    std::unique_ptr<db::Connection> connect() const;

  private:
    db::Engine engine_;
    std::string target_;
    std::string schema_;  // PostgreSQL: the schema that isolates this test
    std::string folder_;  // SQLite: the temporary folder of the file
};

std::string engineName(db::Engine engine);

// Names the parameterised cases "Sqlite" and "Postgres".
struct EngineName {
    template <typename Param>
    std::string operator()(const Param& info) const {
        return engineName(info.param);
    }
};

}  // namespace testsupport

namespace db {
// How test listings name an engine.
inline void PrintTo(Engine engine, std::ostream* out) {
    *out << testsupport::engineName(engine);
}
}  // namespace db
