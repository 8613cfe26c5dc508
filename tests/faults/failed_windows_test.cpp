// Each write of the closing and of an original voucher's marks and stock issue fails in turn, the
// first, then the second and so on until a run goes through, on both engines and on real widgets:
// every time the clerk is told and the deliveries and the stock stay whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pass_through.hpp"
#include "faults/window_sweeps.hpp"
#include "reports/deliveries/voucher_effects.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/inventory.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using faulttest::Failing;

// The closing window over two controls with their lines, and the original voucher's marks and
// stock issue, pressed on real widgets.
class WindowFaults : public ::testing::TestWithParam<db::Engine> {
  protected:
    void TearDown() override { app.closeEverything(); }
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(WindowFaults, EachFailedWriteOfAClosingIsToldAndLosesNothing) {
    data.grant({"Qvdt:TagDLCc"});
    faulttest::addTwoControlsToClose(data.db());
    EXPECT_GE(faulttest::sweepClosing(app, data.db(), Failing::Writes), 3);
}

TEST_P(WindowFaults, EachFailedWriteOfAnOriginalVoucherIsToldAndLosesNothing) {
    namespace v = qvdt::vouchers;
    faulttest::addOneEmployeeToVoucher(data);
    bool done = false;
    int failures = 0, toldAsMovementLine = 0;
    for (int n = 1; n <= faulttest::kMostWrites && !done; ++n) {
        SCOPED_TRACE(faulttest::tryName(Failing::Writes, n));
        faulttest::VoucherCommit result;
        int told = faulttest::runAnsweringStops(
            app, Failing::Writes,
            [&](qvdt::Context& ctx) { result = faulttest::commitOriginalVoucher(ctx, Failing::Writes, n); },
            [&](const std::string& said) {
                // The issue movement lines have their own words; every other write the runtime's.
                if (said.rfind(v::kMovementLineFailed, 0) == 0)
                    ++toldAsMovementLine;
                else
                    EXPECT_EQ(said.rfind(qvdt::kStatementFailed, 0), 0u) << said;
            });
        EXPECT_EQ(testsupport::invariantViolations(data.db()), std::vector<std::string>{});
        EXPECT_EQ(told, result.fired ? 1 : 0) << "a failed write is told, once, and only then";
        if (result.fired) ++failures;
        done = result.committed;
        if (!result.committed) {
            EXPECT_TRUE(db::select<suite::Mvm>(data.db()).empty());
            EXPECT_EQ(faulttest::shirtLineState(data.db()), "");
        }
    }
    EXPECT_TRUE(done);
    EXPECT_GE(failures, 4) << "header, movements, balances and marks are each a write";
    EXPECT_EQ(toldAsMovementLine, 1) << "the two lines' movements are one write";
    EXPECT_EQ(faulttest::shirtLineState(data.db()), "E");
}

INSTANTIATE_TEST_SUITE_P(Engines, WindowFaults, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
