// The stop dialog of a failed statement, and the unit of work that it rolls back.

#include <gtest/gtest.h>

#include "common/pass_through.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"

namespace {

TEST(StopMessage, HasItsFourForms) {
    db::Error error{"columna desconocida", "DELETE FROM DLE WHERE X = 'a'"};
    struct Case {
        qvdt::StopForm form;
        std::string expected;
    };
    std::string head{qvdt::kStatementFailed};
    for (const Case& c :
         {Case{qvdt::StopForm::Full, head + " DLE columna desconocida DELETE FROM DLE WHERE X = 'a'"},
          Case{qvdt::StopForm::WithoutTable, head + " columna desconocida DELETE FROM DLE WHERE X = 'a'"},
          Case{qvdt::StopForm::Labelled, head + " DLE columna desconocida"},
          Case{qvdt::StopForm::Short, head + " columna desconocida"}, Case{qvdt::StopForm::Bare, head}})
        EXPECT_EQ(qvdt::stopMessage(error, c.form, "DLE"), c.expected);
    db::Error lost{"Se perdió la conexión con el servidor", "SELECT 1"};
    // A lost connection is told even in the Bare form, which otherwise shows the head alone. The
    // message is added, but the statement is still left out.
    lost.connectionLost = true;
    EXPECT_EQ(qvdt::stopMessage(lost, qvdt::StopForm::Bare), head + " Se perdió la conexión con el servidor");
}

class UnitOfWork : public ::testing::TestWithParam<db::Engine> {
  protected:
    void TearDown() override { app.closeEverything(); }
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(UnitOfWork, AFailedStatementStopsAndIsRolledBackWhenTheUserGoesOn) {
    // Starts as true, so the check below passes only if unitOfWork really returned false.
    bool done = true;
    qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) {
        done = qvdt::unitOfWork(ctx, qvdt::StopForm::Full, "VSV", [&] {
            // This insert succeeds by itself. Its absence at the end is what shows that the whole
            // unit is rolled back, not just the statement that failed.
            suite::Vsv first{"Prueba:Uno", "", "Alfanumerica", "1"};
            db::insert(ctx.db(), first);
            suite::Vsv again{"Prueba:Uno", "", "Alfanumerica", "2"};  // the key is taken
            db::insert(ctx.db(), again);
        });
    });
    // The procedure stays at the dialog until it is answered, so the answer must come before the
    // wait for it to end.
    app.expectMessage(std::string{qvdt::kStatementFailed} + " VSV").answer("Continuar");
    ui::waitForAllOptions();
    EXPECT_FALSE(done) << "the failed unit is not reported as done";
    // Read through the fixture's database after the procedure has ended, so the check sees what
    // was left behind and not the unit's own view of its rows.
    EXPECT_FALSE(db::fetch<suite::Vsv>(data.db(), {std::string{"Prueba:Uno"}})) << "and nothing of it stays";
}

INSTANTIATE_TEST_SUITE_P(Engines, UnitOfWork, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
