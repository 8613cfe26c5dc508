// The one-row report driver: the work runs once over the settings row "Rpt:Logo", whatever the
// case of its name and however many rows match; without the row it does not run and says why.

#include <gtest/gtest.h>

#include "common/one_row_report.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"

namespace {

class OneRowReport : public ::testing::TestWithParam<db::Engine> {
  protected:
    void TearDown() override { app.closeEverything(); }

    // Runs the driver in an option and counts the runs of its work.
    int runs() {
        int count = 0;
        qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) { qvdt::overLogoRow(ctx, [&] { ++count; }); });
        ui::waitForAllOptions();
        return count;
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(OneRowReport, TheWorkRunsOnceWhateverTheCaseAndCountOfTheRow) {
    data.setting("RPT:LOGO", "logo.png");
    EXPECT_EQ(runs(), 1);
    data.setting("rpt:logo", "");
    data.setting("Rpt:Logo", "otro.png");
    EXPECT_EQ(runs(), 1) << "three matching rows still run the work once";
}

TEST_P(OneRowReport, WithoutTheRowNothingRunsAndTheClerkIsTold) {
    int count = 0;
    qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) { qvdt::overLogoRow(ctx, [&] { ++count; }); });
    app.expectMessage("falta la variable del sistema \"Rpt:Logo\"").answer("Aceptar");
    ui::waitForAllOptions();
    EXPECT_EQ(count, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, OneRowReport, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
