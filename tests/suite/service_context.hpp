#pragma once
// A context for calling the suite's services from a test: its own suite-wide values over a
// connection, and a database of either engine with every table of the suite.

#include <gtest/gtest.h>

#include <memory>

#include "runtime/db/schema.hpp"
#include "runtime/ui/option.hpp"
#include "suite/context.hpp"
#include "suite/tables/all.hpp"
#include "support/test_database.hpp"

namespace testsupport {

struct ServiceContext : suite::Context {
    ServiceContext(ui::Option& option, db::Connection& connection) : suite::Context{option, connection} {}
    suite::Glo& suiteGlo() override { return glo; }
    suite::Glo glo;
};

// Every table of the suite, empty; `ctx` acts for the user "ANA" of the company "C1".
class SuiteDatabase : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        conn = database.connect();
        db::createTables(*conn, suite::allTables());
        ctx = std::make_unique<ServiceContext>(option, *conn);
        ctx->brf.usuario = "ANA";
        ctx->glo.ciausr = "C1";
    }
    template <typename R>
    void add(R record) {
        db::insert(*conn, record);
    }
    std::int64_t count(const db::Sql& statement) { return db::asInteger(conn->single(statement)); }

    TestDatabase database{GetParam()};
    std::unique_ptr<db::Connection> conn;
    ui::Option option{"Prueba"};
    std::unique_ptr<ServiceContext> ctx;
};

}  // namespace testsupport
