// Eight processes generate, print the original vouchers of and close the same period at once,
// on both engines, with the stock leaving at generation and at the voucher: none hangs (each has
// a deadline), none crashes, a conflict between them ends in a retry or a clear message, and the
// database holds its invariants with no line and no issue twice. A ninth run afterwards finds
// nothing left to do that the eight should have done: the period ends as one unbroken run ends it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "faults/job_outcome.hpp"
#include "faults/worker_process.hpp"
#include "runtime/db/connection.hpp"
#include "suite/demo/demo.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using namespace std::chrono;
using db::Sql;

constexpr int kProcesses = 8;
constexpr auto kDeadline = seconds{180};
const std::vector<std::string> kJobs{"generate", "vouchers", "close"};

// The engine, and where the stock leaves ("Qvdt:Descarga": "G" at generation, "R" at the voucher).
class EightAtOnce : public ::testing::TestWithParam<std::tuple<db::Engine, const char*>> {
  protected:
    std::unique_ptr<testsupport::ModuleDatabase> fresh(const suite::DemoSize& size) {
        auto data = std::make_unique<testsupport::ModuleDatabase>(std::get<0>(GetParam()));
        suite::fillDemo(data->db(), size);
        data->setting("Qvdt:Descarga", std::get<1>(GetParam()));
        return data;
    }
};

// Checks that the invariants leave to the tests: one control of an element in a period, and one
// line of an employee for an element in a period, whatever control holds it.
std::vector<std::string> duplicates(db::Connection& db) {
    std::vector<std::string> out;
    for (const auto& row :
         db.rows(Sql{"SELECT CLASE_DOTA, INDICE, CODINDICE, FINI, COUNT(*) FROM DLC "
                     "GROUP BY CLASE_DOTA, INDICE, CODINDICE, FINI, FFIN HAVING COUNT(*) > 1"}))
        out.push_back("element " + db::asText(row[0]) + " has " + db::asText(row[4]) +
                      " controls in one period");
    for (const auto& row : db.rows(Sql{"SELECT DLE.CLASE_DOTA, DLE.EMPLEADO, COUNT(*) FROM DLE "
                                       "JOIN DLC ON DLC.CNSDLC = DLE.CNSDLC "
                                       "GROUP BY DLE.CLASE_DOTA, DLE.EMPLEADO, DLC.FINI, DLC.FFIN "
                                       "HAVING COUNT(*) > 1"}))
        out.push_back("employee " + db::asText(row[1]) + " has " + db::asText(row[2]) + " lines of " +
                      db::asText(row[0]) + " in one period");
    return out;
}

// A closed control whose lines are not all closed: the closing missed lines being written.
std::vector<std::string> openLinesOfClosedControls(db::Connection& db) {
    std::vector<std::string> out;
    for (const auto& row : db.rows(Sql{"SELECT DLC.CNSDLC, DLC.CLASE_DOTA, COUNT(*) FROM DLE JOIN DLC ON "
                                       "DLC.CNSDLC = DLE.CNSDLC WHERE DLC.ESTADO = "}
                                   << std::string{"1"} << " AND DLE.ESTADO <> " << std::string{"1"}
                                   << " GROUP BY DLC.CNSDLC, DLC.CLASE_DOTA"))
        out.push_back("closed control " + db::asText(row[0]) + " of " + db::asText(row[1]) + " has " +
                      db::asText(row[2]) + " lines not closed");
    return out;
}

// What a worker printed, for the failure message.
std::string printed(const std::vector<std::unique_ptr<faulttest::WorkerProcess>>& workers) {
    std::string out;
    for (std::size_t i = 0; i < workers.size(); ++i)
        out +=
            "process " + std::to_string(i + 1) + " (" +
            (workers[i]->ended() ? "exit " + std::to_string(workers[i]->status()) : std::string{"running"}) +
            "):\n" + workers[i]->output();
    return out;
}

using Jobs = std::vector<std::vector<std::string>>;

// Starts one process for each list of `jobs` at once, then, once `ready` returns, one for each
// of `later`, and waits for them all under the deadline. Checks that none hung or crashed, that
// each that stopped said why, and that the invariants and the checks above hold afterwards.
void runAtOnce(db::Connection& db, const std::string& target, const Jobs& jobs, const Jobs& later = {},
               const std::function<void()>& ready = {}) {
    auto started = steady_clock::now();
    std::vector<std::unique_ptr<faulttest::WorkerProcess>> workers;
    for (const auto& list : jobs) workers.push_back(std::make_unique<faulttest::WorkerProcess>(target, list));
    if (ready) ready();
    for (const auto& list : later)
        workers.push_back(std::make_unique<faulttest::WorkerProcess>(target, list));
    std::vector<faulttest::WorkerProcess*> all;
    all.reserve(workers.size());
    for (auto& w : workers) all.push_back(w.get());
    bool ended = faulttest::WorkerProcess::waitAll(all, started + kDeadline);
    auto took = duration_cast<milliseconds>(steady_clock::now() - started);
    if (!ended)
        for (auto& w : workers) w->kill();
    ASSERT_TRUE(ended) << "a process hung past " << kDeadline.count() << " s\n" << printed(workers);

    int succeeded = 0;
    for (std::size_t i = 0; i < workers.size(); ++i) {
        const auto& w = *workers[i];
        SCOPED_TRACE("process " + std::to_string(i + 1) + ": " + w.output());
        // 0: every job went through; 1: a job stopped with what the module told the clerk.
        EXPECT_TRUE(w.status() == 0 || w.status() == 1) << "ended by signal or abort";
        if (w.status() == 1) {
            EXPECT_NE(w.output().find(" | "), std::string::npos) << "no message said why";
        }
        if (w.status() == 0) ++succeeded;
    }
    std::cout << "[ at once  ] " << succeeded << " of " << workers.size() << " processes went through in "
              << took.count() << " ms\n"
              << printed(workers) << std::flush;
    EXPECT_EQ(testsupport::invariantViolations(db), std::vector<std::string>{});
    EXPECT_EQ(duplicates(db), std::vector<std::string>{});
}

TEST_P(EightAtOnce, NoDuplicateNoDoubleIssueNoHang) {
    auto reference = fresh({});
    auto alone = faulttest::runWorker(reference->database().target(), kJobs);
    ASSERT_EQ(alone.status, 0) << alone.output;
    const auto expected = faulttest::outcomeOf(reference->db());
    ASSERT_FALSE(expected.lines.empty());
    ASSERT_FALSE(expected.movements.empty());

    auto data = fresh({});
    const std::string target = data->database().target();
    runAtOnce(data->db(), target, Jobs(kProcesses, kJobs));
    if (HasFatalFailure()) return;

    auto after = faulttest::runWorker(target, kJobs);
    ASSERT_EQ(after.status, 0) << after.output;
    EXPECT_EQ(testsupport::invariantViolations(data->db()), std::vector<std::string>{});
    auto outcome = faulttest::outcomeOf(data->db());
    EXPECT_TRUE(outcome == expected) << faulttest::differences(expected, outcome);
}

// Half of the processes close the period over and over, from the moment its controls exist,
// while the other half generate, print and close it: a control is closed with every line it
// holds, or before it got any, and then it gets none.
TEST_P(EightAtOnce, ClosingsWhileLinesAreGenerated) {
    suite::DemoSize bigger;
    bigger.employees = 2000;  // a generation long enough for the closings to fall inside it
    auto data = fresh(bigger);
    const std::string target = data->database().target();
    const Jobs closings(kProcesses / 2, std::vector<std::string>(6, "close"));
    runAtOnce(data->db(), target, Jobs(kProcesses / 2, kJobs), closings, [&] {
        auto db = data->database().connect();
        auto deadline = steady_clock::now() + seconds{30};
        while (steady_clock::now() < deadline &&
               db::asInteger(db->single(Sql{"SELECT COUNT(*) FROM DLC WHERE ESTADO = "} << std::string{})) ==
                   0)
            std::this_thread::sleep_for(milliseconds{5});
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(openLinesOfClosedControls(data->db()), std::vector<std::string>{});

    auto after = faulttest::runWorker(target, kJobs);
    ASSERT_EQ(after.status, 0) << after.output;
    EXPECT_EQ(testsupport::invariantViolations(data->db()), std::vector<std::string>{});
    EXPECT_EQ(openLinesOfClosedControls(data->db()), std::vector<std::string>{});
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<db::Engine, const char*>>& info) {
    return testsupport::engineName(std::get<0>(info.param)) +
           (std::string{std::get<1>(info.param)} == "G" ? "_StockAtGeneration" : "_StockAtVoucher");
}

INSTANTIATE_TEST_SUITE_P(Engines, EightAtOnce,
                         ::testing::Combine(::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                                            ::testing::Values("G", "R")),
                         caseName);

}  // namespace
