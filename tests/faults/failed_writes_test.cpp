// Each write of the generation by element and of the extraction fails in turn, the first, then
// the second and so on until a run goes through, on both engines: every time the failure is told
// and the deliveries and the stock stay whole (no line without its control, totals that are their
// lines', balances that are their movements', no stock issued twice).

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "deliveries/by_element/selection.hpp"
#include "deliveries/generation/controls.hpp"
#include "deliveries/generation/lines.hpp"
#include "faults/planned_faults.hpp"
#include "runtime/db/records.hpp"
#include "runtime/files/spool.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "support/demo_generation.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;
using faulttest::Failing;
using faulttest::kFailedWrite;
using faulttest::kMostWrites;
using suite::Dle;

// Whether the n-th write from `before` was reached, that is whether the planned fault fired.
bool faultFired(qvdt::Context& ctx, int before, int n) {
    return faulttest::fired(ctx.db(), Failing::Writes, before, n);
}

// Generation by element on the demo company, with its stock leaving at generation.
class GenerationFaults : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override { testsupport::fillDemoForGeneration(data); }

    // The period's controls, made once; the sweeps run over the first two, so that a failure in
    // the second finds the first one's lines committed.
    std::vector<std::string> controls(qvdt::Context& ctx) {
        qvdt::generation::createControls(ctx, {});
        auto out = testsupport::periodControls(ctx);
        if (out.size() > 2) out.resize(2);
        return out;
    }

    // Takes the period's generation back, lines, movements and balances, to the state of `stock`.
    void undo(const std::vector<std::string>& numbers, const std::vector<suite::Sai>& stock) {
        auto& c = data.db();
        db::Transaction tx{c};
        for (const auto& number : numbers) {
            c.execute(Sql{"DELETE FROM DLE WHERE CNSDLC = "} << number);
            c.execute(Sql{"UPDATE DLC SET CNT_ETG = 0, VALOR = 0, TOTALEMP = 0 WHERE CNSDLC = "} << number);
        }
        c.execute(Sql{"DELETE FROM MVM"});
        c.execute(Sql{"DELETE FROM MVI"});
        c.execute(Sql{"DELETE FROM SAI"});
        db::load(c, stock);
        tx.commit();
    }

    testsupport::InvariantScope generatedScope(const std::vector<std::string>& numbers) {
        return {std::set<std::string>(numbers.begin(), numbers.end())};
    }

    testsupport::ModuleDatabase data{GetParam()};
};

TEST_P(GenerationFaults, EachFailedWriteIsToldAndLosesNothing) {
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        auto numbers = controls(ctx);
        ASSERT_EQ(numbers.size(), 2u);
        const auto stock = db::select<suite::Sai>(ctx.db());
        ASSERT_EQ(testsupport::invariantViolations(ctx.db()), std::vector<std::string>{});

        // Read, and so registered, before the sweep: a setting whose registration fails still
        // answers with its default and loses nothing, so its writes are not the generation's.
        const auto run = testsupport::generationSettings(ctx);
        int failures = 0;
        std::int64_t unbroken = -1;
        for (int n = 1; n <= kMostWrites; ++n) {
            SCOPED_TRACE("write " + std::to_string(n) + " fails");
            int before = ctx.db().faults().writesSeen();
            ctx.db().faults().failWrite(n);
            auto result = qvdt::generation::generateLines(ctx, numbers, run);
            ctx.db().faults().failWrite(0);
            EXPECT_EQ(testsupport::invariantViolations(ctx.db(), generatedScope(numbers)),
                      std::vector<std::string>{});
            if (!faultFired(ctx, before, n)) {
                unbroken = result.written;
                break;
            }
            ++failures;
            // The rows of the control that failed say why it has no lines.
            bool told = false;
            for (const auto& row : result.rows)
                told = told || row.observacion.find(kFailedWrite) != std::string::npos;
            EXPECT_TRUE(told || result.cancelled) << "the failure shows in the result";
            auto stored = db::asInteger(ctx.db().single(Sql{"SELECT COUNT(*) FROM DLE WHERE CNSDLC IN ("}
                                                        << numbers[0] << ", " << numbers[1] << ")"));
            EXPECT_EQ(stored, result.written) << "what the result counts as written is what is stored";
            undo(numbers, stock);
        }
        EXPECT_GT(unbroken, 0) << "a run that fails nothing generates";
        EXPECT_GE(failures, 4);
    });
}

// The same sweep with slices of one employee and the result rows spilled from the first: a
// failure after the first slices of a control takes back all of that control's lines, and its
// rows, read back from the spill, say why.
TEST_P(GenerationFaults, AFailedWriteInALaterSliceTakesTheWholeControlBack) {
    const std::size_t threshold = files::spoolThreshold();
    files::setSpoolThreshold(0);
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        auto numbers = controls(ctx);
        ASSERT_EQ(numbers.size(), 2u);
        const auto stock = db::select<suite::Sai>(ctx.db());
        auto run = testsupport::generationSettings(ctx);
        run.slice = 1;
        int failures = 0;
        for (int n = 1; n <= kMostWrites; ++n) {
            SCOPED_TRACE("write " + std::to_string(n) + " fails");
            int before = ctx.db().faults().writesSeen();
            ctx.db().faults().failWrite(n);
            auto result = qvdt::generation::generateLines(ctx, numbers, run);
            ctx.db().faults().failWrite(0);
            EXPECT_EQ(testsupport::invariantViolations(ctx.db(), generatedScope(numbers)),
                      std::vector<std::string>{});
            if (!faultFired(ctx, before, n)) break;
            ++failures;
            bool told = false;
            double rowsDelivered = 0;
            for (const auto& row : result.rows) {
                told = told || row.observacion.find(kFailedWrite) != std::string::npos;
                rowsDelivered += row.cnt_etg;
            }
            EXPECT_TRUE(told || result.cancelled) << "the failure shows in the result";
            auto stored = db::asInteger(ctx.db().single(Sql{"SELECT COUNT(*) FROM DLE WHERE CNSDLC IN ("}
                                                        << numbers[0] << ", " << numbers[1] << ")"));
            EXPECT_EQ(stored, result.written);
            auto quantity =
                db::asReal(ctx.db().single(Sql{"SELECT COALESCE(SUM(CNT_ETG), 0) FROM DLE WHERE CNSDLC IN ("}
                                           << numbers[0] << ", " << numbers[1] << ")"));
            EXPECT_DOUBLE_EQ(rowsDelivered, quantity) << "the rows deliver what the lines hold";
            undo(numbers, stock);
        }
        EXPECT_GE(failures, 4);
    });
    files::setSpoolThreshold(threshold);
}

// The extraction of a generated control with its stock given back.
TEST_P(GenerationFaults, EachFailedWriteOfAnExtractionIsToldAndLosesNothing) {
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        auto numbers = controls(ctx);
        ASSERT_GT(qvdt::generation::generateLines(ctx, numbers, testsupport::generationSettings(ctx)).written,
                  0);
        auto scope = generatedScope(numbers);
        ASSERT_EQ(testsupport::invariantViolations(ctx.db(), scope), std::vector<std::string>{});
        const auto lines = db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << numbers[0]);
        ASSERT_FALSE(lines.empty());
        std::vector<bool> giveBack(lines.size(), true);
        std::unique_ptr<qvdt::InventoryMovements> returns;
        bool done = false;
        int failures = 0;
        for (int n = 1; n <= kMostWrites && !done; ++n) {
            SCOPED_TRACE("write " + std::to_string(n) + " fails");
            auto copy = lines;
            int before = ctx.db().faults().writesSeen();
            ctx.db().faults().failWrite(n);
            auto outcome = qvdt::extractControl(ctx, numbers[0], copy, giveBack, returns);
            ctx.db().faults().failWrite(0);
            bool fired = faultFired(ctx, before, n);
            // An extracted control keeps its former totals, without lines, until it is generated
            // again or cleaned: it is then no longer a generated one.
            auto after = scope;
            if (!fired) after.generated.erase(numbers[0]);
            EXPECT_EQ(testsupport::invariantViolations(ctx.db(), after), std::vector<std::string>{});
            if (!fired) {
                EXPECT_EQ(outcome, qvdt::Extraction::Done);
                done = true;
                break;
            }
            ++failures;
            // Failed is what the window tells the clerk as a cancelled extraction.
            EXPECT_EQ(outcome, qvdt::Extraction::Failed);
            EXPECT_EQ(db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << numbers[0]).size(), lines.size());
        }
        EXPECT_TRUE(done);
        EXPECT_GE(failures, 3);
        EXPECT_TRUE(db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << numbers[0]).empty());
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, GenerationFaults,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
