// A seeded random walk through the windows of the demo company, on real widgets: from the menu
// tree it opens options, presses buttons, types texts drawn from the hostile ones and from
// ordinary values, picks items, chooses and opens rows, clicks headings, presses keys, answers
// every question and closes windows. Afterwards the deliveries and the stock keep their
// invariants, and nothing is left waiting with no window on screen.
//
// DOTACION_WALK_SEED and DOTACION_WALK_ACTIONS choose the walk (a fixed seed and a few hundred
// actions by default); both are printed, so that a failing walk can be walked again, and with
// DOTACION_WALK_TRACE set every action is printed as it is done.

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "faults/hostile_texts.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/ui/option.hpp"
#include "shell/host_frame.hpp"
#include "shell/procedures.hpp"
#include "shell/tree.hpp"
#include "suite/demo/demo.hpp"
#include "suite/siblings.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using Kind = ui::Driver::Control::Kind;

constexpr const char* kTree = "Dotación de Empleados";
constexpr const char* kStopButton = "Terminar el programa";  // ends the whole program
constexpr const char* kNoRest = "the program did not come to rest";

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// What the walk did, for the report at its end.
struct Figures {
    std::uint64_t actions = 0;
    std::uint64_t windowsOpened = 0;
    std::uint64_t dialogsAnswered = 0;
    std::uint64_t missed = 0;      // a control gone or disabled between seeing it and acting on it
    std::set<std::string> faults;  // each one once; the walk goes on after all but a block
    bool blocked = false;          // nothing more can be done: the walk ends there
};

class Walk {
  public:
    Walk(std::uint64_t seed, ui::Driver& app) : random_{seed}, app_{app} {}

    // Each action is printed as it is done when DOTACION_WALK_TRACE is set.
    void trace(const std::string& action) {
        if (tracing_) std::cout << "walk " << ++done_ << ": " << action << std::endl;
    }

    void step(Figures& figures) {
        if (ui::runningOptions() == 0) {
            trace("the menu tree");
            qvdt::startProcedure("Qvdtm:TreeApp", qvdt::shell::TreeApp);
            return;
        }
        auto front = app_.controls();
        if (front.empty()) {
            // The tree hides while an option it started works; the frame brings it back when the
            // clerk clicks it, which is all there is to do with nothing else on screen.
            trace("the frame brings the tree back");
            qvdt::shell::postToTree(qvdt::shell::kShowTree);
            app_.settle();
            if (app_.windowTitles().empty() && app_.messageText().empty() && ui::runningOptions() > 0) {
                figures.faults.insert("options left running with nothing on screen");
                figures.blocked = true;
            }
            return;
        }
        if (front.front().kind == Kind::Answer) {
            std::vector<std::string> buttons;
            for (const auto& c : front)
                if (c.name != kStopButton) buttons.push_back(c.name);
            std::string shown = app_.messageText();
            if (buttons.size() < front.size()) figures.faults.insert("a statement failed: " + shown);
            const std::string& button = pick(buttons);
            trace("answer \"" + button + "\" to \"" + shown + "\"");
            app_.answer(button);
            ++figures.dialogsAnswered;
            return;
        }
        if (front.front().kind == Kind::Popup) {
            const auto& items = front.front().items;
            std::string item = items.empty() || chance(0.2) ? std::string{} : pick(items);
            trace("popup \"" + item + "\"");
            app_.choosePopup(item);
            ++figures.dialogsAnswered;
            return;
        }
        // Too many windows over one another: close the newest, as a clerk would.
        if (app_.windowTitles().size() > 6 || chance(0.06)) {
            trace("Esc");
            app_.key("Esc");
            return;
        }
        if (chance(0.03)) {
            static const std::vector<std::string> keys{"Return",   "Delete", "Insert",
                                                       "Ctrl+End", "Home",   "Alt+F11"};
            const std::string& key = pick(keys);
            trace(key);
            app_.key(key);
            return;
        }
        // The menu has many controls and few of them lead anywhere: half the time in it, a row.
        std::vector<ui::Driver::Control> trees;
        for (const auto& c : front)
            if (c.kind == Kind::Tree) trees.push_back(c);
        bool inMenu = !trees.empty() && app_.windowTitles().back() == kTree;
        const auto& c = inMenu && chance(0.5) ? trees.front() : front[index(front.size())];
        trace("in " + (app_.windowTitles().empty() ? std::string{} : app_.windowTitles().back()) + ": " +
              c.name);
        switch (c.kind) {
            case Kind::Button:
            case Kind::Tab:
                app_.press(c.name);
                break;
            case Kind::Entry:
            case Kind::Memo:
                app_.type(c.name, text());
                break;
            case Kind::Spin: {
                int low = std::stoi(c.items.at(0)), high = std::stoi(c.items.at(1));
                app_.type(c.name, std::to_string(std::uniform_int_distribution<int>{low, high}(random_)));
                break;
            }
            case Kind::Drop:
                app_.pick(c.name, pick(c.items));
                break;
            case Kind::Tree:
                app_.choose(pick(c.items));
                break;
            case Kind::List:
                if (c.rows > 0 && chance(0.8)) {
                    int row = static_cast<int>(index(static_cast<std::size_t>(c.rows)));
                    if (chance(0.5))
                        app_.select(c.name, row);
                    else
                        app_.activate(c.name, row);
                } else if (c.columns > 0) {
                    app_.clickHeading(c.name, static_cast<int>(index(static_cast<std::size_t>(c.columns))));
                }
                break;
            default:
                break;
        }
    }

  private:
    bool chance(double p) { return std::uniform_real_distribution<double>{0, 1}(random_) < p; }
    std::size_t index(std::size_t size) {
        return std::uniform_int_distribution<std::size_t>{0, size - 1}(random_);
    }
    const std::string& pick(const std::vector<std::string>& items) { return items[index(items.size())]; }
    // Half of the texts are hostile, half are what a clerk types on an ordinary day.
    std::string text() {
        static const std::vector<std::string> ordinary{
            "",  "E000001", "E000150", "CAMISA",     "BOTAS",  "M",    "42",    "01",   "1",
            "0", "Camisa",  "dril",    "15/03/2026", "1/1/26", "2026", "100",   "12,5", "Oficio",
            "S", "N",       "zzz",     "31/12/2025", "*",      "ZZZZ", "Ccosto"};
        if (chance(0.5)) return faults::hostileTexts()[index(faults::hostileTexts().size())].text;
        return pick(ordinary);
    }

    std::mt19937_64 random_;
    ui::Driver& app_;
    bool tracing_ = std::getenv("DOTACION_WALK_TRACE") != nullptr;
    std::uint64_t done_ = 0;
};

class RandomWalk : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        suite::installSiblings();
        suite::fillDemo(data.db(), {.employees = 60, .elements = 12});
        for (const auto& procedure : qvdt::shell::exportedProcedures()) data.grant({procedure.key});
        qvdt::shell::setHostFrame([](int, int) {});
        ui::onOptionFailure([this](const ui::OptionFailure& f) {
            std::lock_guard lock{mutex};
            failures.insert("the option " + f.option + " ended by an error: " + f.what);
        });
        // Reports and files the walk asks for land in a folder of its own.
        folder = std::filesystem::temp_directory_path() / ("dotacion_walk_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        try {
            app.closeEverything();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        ui::onOptionFailure({});
        qvdt::shell::setHostFrame({});
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    testsupport::ModuleDatabase data{GetParam()};
    // Long runs under the sanitizers take their time; a wait this long is a window left blocked.
    ui::Driver app{120000};
    std::mutex mutex;
    std::set<std::string> failures;  // options that an exception ended, each once
    std::filesystem::path folder, previous;
};

TEST_P(RandomWalk, LeavesTheInvariantsWholeAndNoWindowBlocked) {
    std::uint64_t seed = fromEnvironment("DOTACION_WALK_SEED", 20260314);
    std::uint64_t actions = fromEnvironment("DOTACION_WALK_ACTIONS", 300);
    std::cout << "walk: DOTACION_WALK_SEED=" << seed << " DOTACION_WALK_ACTIONS=" << actions << std::endl;
    Walk walk{seed + static_cast<std::uint64_t>(GetParam()), app};
    Figures figures;
    std::set<std::string> seen;
    auto started = std::chrono::steady_clock::now();
    for (; figures.actions < actions; ++figures.actions) {
        try {
            walk.step(figures);
            auto titles = app.windowTitles();
            std::set<std::string> now{titles.begin(), titles.end()};
            for (const auto& t : now)
                if (!seen.count(t)) ++figures.windowsOpened;
            seen = std::move(now);
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            if (what.find(kNoRest) != std::string::npos) {
                figures.faults.insert("blocked at action " + std::to_string(figures.actions) + ": " + what);
                figures.blocked = true;
                break;
            }
            ++figures.missed;  // the screen moved on between looking and acting
        }
        if (figures.blocked) break;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::unique_lock lock{mutex};
    std::cout << "walk: " << figures.actions << " actions, " << figures.windowsOpened << " windows opened, "
              << figures.dialogsAnswered << " dialogs answered, " << figures.missed << " missed, "
              << figures.faults.size() + failures.size() << " faults, " << seconds << " s" << std::endl;

    lock.unlock();
    app.closeEverything();
    ui::waitForAllOptions();
    lock.lock();
    EXPECT_EQ(figures.faults, std::set<std::string>{}) << "seed " << seed << ", action " << figures.actions;
    EXPECT_EQ(failures, std::set<std::string>{}) << "seed " << seed;
    EXPECT_EQ(testsupport::invariantViolations(data.db()), std::vector<std::string>{});
    EXPECT_GT(figures.windowsOpened, 3u) << "the walk went somewhere";
}

INSTANTIATE_TEST_SUITE_P(Engines, RandomWalk, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
