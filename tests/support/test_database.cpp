/*
 * Gives a test its own storage and removes it afterwards: a temporary folder holding one file for
 * SQLite, or a schema on the shared server for PostgreSQL. The constructor works out the target
 * once, and connect() opens that same target each time, so several connections see the same
 * tables.
 */
#include "support/test_database.hpp"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#include <unistd.h>

namespace testsupport {
namespace {
std::string uniqueName(const char* prefix) {
    static std::atomic<int> counter{0};
    std::random_device random;
    // The process id separates test programs running together and the counter separates databases
    // within one, as in t4321_0_57310.
    return std::string{prefix} + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
           std::to_string(random() % 100000);
}

std::string serverUrl() {
    const char* url = std::getenv("DOTACION_TEST_PG");
    if (!url || !*url)
        throw std::runtime_error{
            "DOTACION_TEST_PG is not set: run the tests through scripts/test, which starts a server"};
    return url;
}
}  // namespace

std::string engineName(db::Engine engine) {
    return engine == db::Engine::Sqlite ? "Sqlite" : "Postgres";
}

TestDatabase::TestDatabase(db::Engine engine) : engine_{engine} {
    if (engine == db::Engine::Sqlite) {
        folder_ = (std::filesystem::temp_directory_path() / uniqueName("dotacion_test_")).string();
        std::filesystem::create_directories(folder_);
        target_ = folder_ + "/test.db";
        return;
    }
    std::string base = serverUrl();
    schema_ = uniqueName("t");
    auto admin = db::open(base);
    admin->execute(db::Sql{"CREATE SCHEMA "} << db::Sql::identifier(schema_));
    // The encoded %3D reaches the server as "=", so unqualified table names resolve to this
    // schema.
    target_ = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
}

TestDatabase::~TestDatabase() {
    // An exception leaving a destructor would end the program, so a failed removal is dropped.
    try {
        if (engine_ == db::Engine::Sqlite) {
            std::filesystem::remove_all(folder_);
        } else {
            auto admin = db::open(serverUrl());
            admin->execute(db::Sql{"DROP SCHEMA "} << db::Sql::identifier(schema_) << " CASCADE");
        }
    } catch (...) {
    }
}

std::unique_ptr<db::Connection> TestDatabase::connect() const {
    return db::open(target_);
}

}  // namespace testsupport
