// A generation and an original voucher run, each killed (SIGKILL) at a random moment of its
// process, on both engines: the database holds its invariants after the kill; the job started
// again finishes, and leaves the same lines, movements and balances as an unbroken run on a
// fresh copy of the same data.
//
// The moments come from a seeded generator, spread over the measured length of an unbroken run
// of the same job. DOTACION_KILL_SEED sets the seed and DOTACION_KILLS the number of kills of
// each job on each engine; the test prints both, so that a failure can be replayed.
// DOTACION_KILL_EMPLOYEES sets the size of the demo company: with many thousands a generation
// commits its controls in several groups, and kills also fall between them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <random>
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
using faulttest::Outcome;

constexpr std::uint32_t kDefaultSeed = 20250611;
constexpr int kDefaultKills = 3;

std::uint32_t environmentNumber(const char* name, std::uint32_t fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    return static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
}

std::int64_t count(db::Connection& db, const Sql& statement) {
    return db::asInteger(db.single(statement));
}

// The set-up of a trial and where a kill of its job fell, read from what it left.
struct Job {
    std::string name;
    // Settings and earlier jobs on the fresh demo database.
    std::function<void(testsupport::ModuleDatabase&)> prepare;
    // Where in the job the database says the kill fell; `reference` is the unbroken run's end.
    std::function<std::string(db::Connection&, db::Connection& reference)> where;
};

// Every open control is one of the period's: the demo's earlier delivery is closed.
std::string whereInGeneration(db::Connection& db, db::Connection& reference) {
    const Sql open{"SELECT COUNT(*) FROM DLC WHERE ESTADO = "};
    const Sql withLines{
        "SELECT COUNT(DISTINCT DLE.CNSDLC) FROM DLE JOIN DLC ON DLC.CNSDLC = DLE.CNSDLC "
        "WHERE DLC.ESTADO = "};
    auto made = count(db, Sql{open} << std::string{});
    auto all = count(reference, Sql{open} << std::string{});
    auto generated = count(db, Sql{withLines} << std::string{});
    auto allGenerated = count(reference, Sql{withLines} << std::string{});
    if (made == 0) return "before the first control";
    if (made < all) return "while making the controls";
    if (generated == 0) return "controls made, before the lines committed";
    if (generated < allGenerated) return "after some controls' lines committed";
    return "after every line committed";
}

std::string whereInVouchers(db::Connection& db, db::Connection&) {
    auto marked = count(db, Sql{"SELECT COUNT(*) FROM DLE WHERE ESTADO = "} << std::string{"E"});
    return marked == 0 ? "before the marks and issues committed" : "after the marks and issues committed";
}

std::vector<Job> jobs() {
    return {
        {"generate", [](testsupport::ModuleDatabase& data) { data.setting("Qvdt:Descarga", "G"); },
         whereInGeneration},
        {"vouchers",
         [](testsupport::ModuleDatabase& data) {
             // The lines to print, with the stock leaving at the voucher (the demo's setting).
             auto made = faulttest::runWorker(data.database().target(), {"generate"});
             ASSERT_EQ(made.status, 0) << made.output;
         },
         whereInVouchers},
    };
}

class KilledJobs : public ::testing::TestWithParam<db::Engine> {
  protected:
    // A fresh demo database made ready for `job`.
    std::unique_ptr<testsupport::ModuleDatabase> fresh(const Job& job) {
        auto data = std::make_unique<testsupport::ModuleDatabase>(GetParam());
        suite::DemoSize size;
        size.employees = static_cast<int>(environmentNumber("DOTACION_KILL_EMPLOYEES", 200));
        suite::fillDemo(data->db(), size);
        job.prepare(*data);
        return data;
    }
};

TEST_P(KilledJobs, StartedAgainTheJobEndsAsAnUnbrokenRun) {
    const std::uint32_t seed = environmentNumber("DOTACION_KILL_SEED", kDefaultSeed);
    const int kills = static_cast<int>(environmentNumber("DOTACION_KILLS", kDefaultKills));
    std::cout << "[ kills    ] " << testsupport::engineName(GetParam()) << ": seed " << seed << ", " << kills
              << " kills of each job (DOTACION_KILL_SEED, DOTACION_KILLS), "
              << environmentNumber("DOTACION_KILL_EMPLOYEES", 200) << " employees (DOTACION_KILL_EMPLOYEES)"
              << std::endl;
    std::mt19937 random{seed + (GetParam() == db::Engine::Postgres ? 1u : 0u)};
    auto started = steady_clock::now();
    int killedInRun = 0;

    for (const Job& job : jobs()) {
        SCOPED_TRACE(job.name);
        auto reference = fresh(job);
        if (HasFatalFailure()) return;
        auto unbroken = faulttest::runWorker(reference->database().target(), {job.name});
        ASSERT_EQ(unbroken.status, 0) << unbroken.output;
        ASSERT_EQ(testsupport::invariantViolations(reference->db()), std::vector<std::string>{});
        const Outcome expected = faulttest::outcomeOf(reference->db());
        ASSERT_FALSE(expected.lines.empty());
        const auto length = unbroken.took;
        std::map<std::string, int> fell;

        for (int k = 0; k < kills; ++k) {
            auto delay = milliseconds{std::uniform_int_distribution<long>{0, length.count()}(random)};
            SCOPED_TRACE("kill " + std::to_string(k + 1) + " after " + std::to_string(delay.count()) + " ms");
            auto data = fresh(job);
            if (HasFatalFailure()) return;
            const std::string target = data->database().target();
            {
                faulttest::WorkerProcess worker{target, {job.name}};
                bool endedFirst = worker.wait(delay);
                if (endedFirst) {
                    ASSERT_EQ(worker.status(), 0) << worker.output();
                    ++fell["ended before the kill"];
                } else {
                    worker.kill();
                    ++killedInRun;
                    ++fell[job.where(data->db(), reference->db())];
                }
            }
            ASSERT_EQ(testsupport::invariantViolations(data->db()), std::vector<std::string>{});
            auto again = faulttest::runWorker(target, {job.name});
            ASSERT_EQ(again.status, 0) << again.output;
            EXPECT_EQ(testsupport::invariantViolations(data->db()), std::vector<std::string>{});
            Outcome outcome = faulttest::outcomeOf(data->db());
            ASSERT_TRUE(outcome == expected) << faulttest::differences(expected, outcome);
        }
        std::string did = unbroken.output.substr(0, unbroken.output.find('\n'));
        std::cout << "[ kills    ] " << did << "; unbroken run " << length.count() << " ms; kills:";
        for (const auto& [where, times] : fell) std::cout << " " << where << " " << times << ";";
        std::cout << std::endl;
    }
    std::cout << "[ kills    ] " << killedInRun << " processes killed in "
              << duration_cast<seconds>(steady_clock::now() - started).count() << " s" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Engines, KilledJobs, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
