// A transaction that cannot start, the first, then the second and so on until a run goes
// through, in the flows that open one to write deliveries and stock: the generation by element,
// the closing window and an original voucher's marks and stock issue. On both engines and on
// real widgets: every time the clerk is told, nothing of the run is kept, and the deliveries and
// the stock stay whole.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "deliveries/generation/controls.hpp"
#include "deliveries/generation/lines.hpp"
#include "faults/window_sweeps.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "support/demo_generation.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;
using faulttest::Failing;

class FailedStarts : public ::testing::TestWithParam<db::Engine> {
  protected:
    void TearDown() override { app.closeEverything(); }

    // Runs `body` as an option and answers the stop dialog of a failed start; true when the
    // clerk was shown one.
    bool runTold(const std::function<void(qvdt::Context&)>& body) {
        return faulttest::runAnsweringStops(app, Failing::Starts, body) > 0;
    }

    std::int64_t count(const char* table) {
        return db::asInteger(data.db().single(Sql{"SELECT COUNT(*) FROM "} << Sql::identifier(table)));
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(FailedStarts, AGenerationThatCannotStartIsToldAndWritesNothing) {
    testsupport::fillDemoForGeneration(data);
    std::vector<std::string> numbers;
    EXPECT_FALSE(runTold([&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        qvdt::generation::createControls(ctx, {});
        numbers = testsupport::periodControls(ctx);
    }));
    ASSERT_FALSE(numbers.empty());
    if (numbers.size() > 2) numbers.resize(2);
    auto generated = [&] {
        return db::asInteger(data.db().single(Sql{"SELECT COUNT(*) FROM DLE WHERE CNSDLC IN ("}
                                              << numbers.front() << ", " << numbers.back() << ")"));
    };
    const auto movements = count("MVM");
    // What each balance row closes with, as the generation finds it.
    auto closing = [&] {
        std::vector<double> out;
        for (const auto& row : db::select<suite::Sai>(data.db(), Sql{" ORDER BY ARTICULO, TALLA, ANO, MES"}))
            out.push_back(row.saldo);
        return out;
    };
    const auto stock = closing();

    bool done = false;
    int failures = 0;
    for (int n = 1; n <= faulttest::kMostStarts && !done; ++n) {
        SCOPED_TRACE(faulttest::tryName(Failing::Starts, n));
        qvdt::generation::GenerationResult result;
        bool fired = false;
        bool told = runTold([&](qvdt::Context& ctx) {
            testsupport::setDemoGeneration(ctx);
            auto settings = testsupport::generationSettings(ctx);
            int before = faulttest::seen(ctx.db(), Failing::Starts);
            faulttest::arm(ctx.db(), Failing::Starts, n);
            result = qvdt::generation::generateLines(ctx, numbers, settings);
            faulttest::arm(ctx.db(), Failing::Starts, 0);
            fired = faulttest::fired(ctx.db(), Failing::Starts, before, n);
        });
        EXPECT_EQ(told, fired) << "a start that failed is told, and only then";
        auto scope = testsupport::InvariantScope{{numbers.begin(), numbers.end()}};
        EXPECT_EQ(testsupport::invariantViolations(data.db(), scope), std::vector<std::string>{});
        if (!fired) {
            EXPECT_GT(result.written, 0);
            EXPECT_EQ(generated(), result.written);
            done = true;
            break;
        }
        ++failures;
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(result.written, 0);
        EXPECT_EQ(generated(), 0);
        EXPECT_EQ(count("MVM"), movements);
        EXPECT_EQ(closing(), stock) << "no balance moved";
    }
    EXPECT_TRUE(done);
    EXPECT_GE(failures, 1);
}

TEST_P(FailedStarts, AClosingThatCannotStartIsToldAndClosesNothing) {
    data.grant({"Qvdt:TagDLCc"});
    faulttest::addTwoControlsToClose(data.db());
    EXPECT_GE(faulttest::sweepClosing(app, data.db(), Failing::Starts), 1);
}

TEST_P(FailedStarts, AnOriginalVoucherWhoseMarksCannotStartIsToldAndMovesNothing) {
    faulttest::addOneEmployeeToVoucher(data);
    bool done = false;
    int failures = 0;
    for (int n = 1; n <= faulttest::kMostStarts && !done; ++n) {
        SCOPED_TRACE(faulttest::tryName(Failing::Starts, n));
        faulttest::VoucherCommit result;
        bool told = runTold(
            [&](qvdt::Context& ctx) { result = faulttest::commitOriginalVoucher(ctx, Failing::Starts, n); });
        EXPECT_EQ(told, result.fired) << "a start that failed is told, and only then";
        EXPECT_EQ(testsupport::invariantViolations(data.db()), std::vector<std::string>{});
        done = result.committed;
        if (!result.committed) {
            ++failures;
            EXPECT_EQ(count("MVM"), 0);
            EXPECT_EQ(count("MVI"), 0);
            EXPECT_EQ(faulttest::shirtLineState(data.db()), "");
        }
    }
    EXPECT_TRUE(done);
    EXPECT_GE(failures, 1);
    EXPECT_EQ(faulttest::shirtLineState(data.db()), "E");
}

INSTANTIATE_TEST_SUITE_P(Engines, FailedStarts, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
