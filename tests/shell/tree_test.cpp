// The menu tree as a user meets it: rights, modes, search, the inventory set-up, starting an
// option on its own thread and hiding until the frame brings it back. Both engines.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <thread>

#include "common/pass_through.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "shell/host_frame.hpp"
#include "shell/tree.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"

namespace {

// Each test runs on a fresh fixture for one engine, which holds the user's rights, a driver for
// the windows, and the last code and parameter that the tree sent to its host frame. Rights and
// settings are stored before open(), because the tests expect the tree to come up with them
// already applied.
class Tree : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        data.grant(
            {"Qvdtm:TreeApp", "QVDT:SLCDRSCDT", "Qvdt:SlcDrsCdt", "WNDT:WINSLCFORETG", "QVCO5:BRWEMP"});
        // The tree filters its rows by the user's rights.
        suite::Spr filtered{"QVDT", "Qvdtm:TreeApp", "1"};
        db::insert(data.db(), filtered);
        // The callback captures this fixture, so it must not outlive it; TearDown takes it out
        // again. It writes to atomics because a procedure may call it from a thread other than the
        // test's.
        qvdt::shell::setHostFrame([this](int code, int parameter) {
            lastCode = code;
            lastParameter = parameter;
        });
    }
    // The windows close first, while the callback and the fields it writes still exist. Only then
    // is the callback emptied.
    void TearDown() override {
        app.closeEverything();
        qvdt::shell::setHostFrame({});
    }
    // Returns after the driver has settled, so a test can read the window, or the message shown in
    // its place, straight away.
    void open() {
        qvdt::startProcedure("Qvdtm:TreeApp", qvdt::shell::TreeApp);
        app.settle();
    }
    // Compares whole captions with the rows the list gives at this moment; part of a caption does
    // not count as shown.
    bool shows(const std::string& caption) {
        auto rows = app.rows("?LIST1");
        return std::find(rows.begin(), rows.end(), caption) != rows.end();
    }

    // Declared before the driver, so it is built first and destroyed after it.
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    // The parameter starts at -1 so that a reported 0, which means that no option was started,
    // differs from no report at all.
    std::atomic<int> lastCode{0}, lastParameter{-1};
};

TEST_P(Tree, ShowsTheRowsTheUserMayUseAndSearchesThem) {
    open();
    app.expectWindow("Dotación de Empleados");
    EXPECT_EQ(lastCode, qvdt::shell::kTreeOpened);
    EXPECT_TRUE(shows("Generación de Entregas"));
    EXPECT_FALSE(shows("Cierre de Entregas")) << "no right to Qvdt:TagDLCc";
    EXPECT_TRUE(shows("Novedades Dotación")) << "always there";
    EXPECT_FALSE(shows("Sistema de Inventarios")) << "inventory handling is off by default";

    // The typed text is lower case and only the start of the caption, yet it must find the row.
    app.type("?LOC:FIND", "generaci");
    EXPECT_EQ(app.text("?LIST1"), "Generación de Entregas");
    EXPECT_EQ(app.text("?LOC:FIND"), "Generación de Entregas") << "the entry shows the found row";
    app.type("?LOC:FIND", "zzz").expectMessage("'zzz' not found.").answer("No");
}

TEST_P(Tree, MarksTheChosenRowInWhiteOnOrange) {
    open();
    app.select("?LIST1", 0);
    // The process id keeps test programs running at the same time from writing to one picture.
    std::string png = ::testing::TempDir() + "tree_selection_" + std::to_string(getpid()) + ".png";
    app.capture(png);
    // The picture's colours, counted by ImageMagick: lines such as "  1234: (...) #FBAA2F srgb(...)".
    std::map<std::string, long> pixels;
    // If the command cannot be started or prints nothing, the map stays empty and the assertion
    // below reports it instead of a wrong colour.
    if (FILE* pipe = popen(("convert '" + png + "' -format %c histogram:info:-").c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string text{line};
            auto hash = text.find('#');
            // Seven characters from the '#' give the key, so "#FBAA2FFF" also counts as "#FBAA2F".
            // atol skips the leading blanks and stops at the colon: "  1234: (...)" adds 1234.
            if (hash != std::string::npos) pixels[text.substr(hash, 7)] += std::atol(line);
        }
        pclose(pipe);
    }
    // Removed before the assertions, since a failing ASSERT leaves the test at once and the file
    // would stay behind.
    std::remove(png.c_str());
    ASSERT_FALSE(pixels.empty()) << "ImageMagick read no picture";
    EXPECT_GT(pixels["#FBAA2F"], 100) << "the chosen row's background: red 251, green 170, blue 47";
    // A colour that is not in the picture reads as 0, because the map's operator[] creates a
    // missing entry with that value.
    EXPECT_EQ(pixels["#2FAAFB"], 0) << "the same bytes taken the other way round";
}

TEST_P(Tree, ExpandsCollapsesRestartsASearchAndHidesOnTheArrow) {
    open();
    // The current row stays chosen while the tree opens and closes its folders.
    // The search entry shows the caption of the row they make current.
    app.press("Expandir Todo");
    EXPECT_EQ(app.text("?LIST1"), "Dotación de Empleados") << "the first row becomes the current one";
    app.select("?LIST1", 3);
    EXPECT_NE(app.text("?LOC:FIND"), "Dotación de Empleados");
    app.press("Expandir Todo");
    EXPECT_EQ(app.text("?LOC:FIND"), "Dotación de Empleados");
    app.select("?LIST1", 3);
    app.press("Contraer Todo");
    EXPECT_EQ(app.text("?LIST1"), "Dotación de Empleados") << "collapsed, the list shows the first row";
    EXPECT_EQ(app.text("?LOC:FIND"), "Dotación de Empleados");

    // From the last match the search goes round to the beginning, which finds it again.
    app.type("?LOC:FIND", "Generación de Entregas");
    app.type("?LOC:FIND", "Generación de Entregas")
        .expectMessage("Continue search from beginning?")
        .answer("Sí");
    EXPECT_EQ(app.text("?LIST1"), "Generación de Entregas");

    // Picked in the flat list with "Exactamente" ticked, a row starts at once.
    app.press("?LOC:EXACT");
    auto flat = app.rows("?LIST2");
    // The row's place in the flat list depends on which rows are there, so it is looked up by
    // caption and turned into an index.
    auto employees = std::find(flat.begin(), flat.end(), "Empleados");
    ASSERT_NE(employees, flat.end());
    app.activate("?LIST2", static_cast<int>(employees - flat.begin()))
        .expectMessage("QVCO5, que no está instalado")
        .answer("Aceptar");

    app.press("?BUTTON3");
    app.expectNoWindow("Dotación de Empleados");
    EXPECT_EQ(lastCode, qvdt::shell::kTreeHidden);
    EXPECT_EQ(lastParameter, 0) << "no option was started";
    qvdt::shell::postToTree(qvdt::shell::kShowTree);
    app.expectWindow("Dotación de Empleados");
}

TEST_P(Tree, ComesBackWhenTheHostMovesItsChangeCounterOnly) {
    open();
    app.press("?BUTTON3").expectNoWindow("Dotación de Empleados");
    qvdt::shell::postToTree(qvdt::shell::kUserEvent);
    app.settle().expectNoWindow("Dotación de Empleados");  // the counter has not moved

    // Both records are read and written back together, so that only the counter differs from what
    // the process held.
    qvdt::Glo glo;
    suite::Brf brf;
    qvdt::Process::instance().snapshot(glo, brf);
    glo.cambios += 1;
    qvdt::Process::instance().set(glo, brf);
    qvdt::shell::postToTree(qvdt::shell::kUserEvent);
    app.expectWindow("Dotación de Empleados");

    // Coming back made the tree take note of the new count, so a further user event with that
    // count leaves it hidden, while kShowTree brings it back whatever the count.
    app.press("?BUTTON3").expectNoWindow("Dotación de Empleados");
    qvdt::shell::postToTree(qvdt::shell::kUserEvent);
    app.settle().expectNoWindow("Dotación de Empleados");  // the same counter a second time
    qvdt::shell::postToTree(qvdt::shell::kShowTree);
    app.expectWindow("Dotación de Empleados");
}

TEST_P(Tree, OpensOnTheOptionUsedLastWhenItIsOneOfItsRows) {
    struct Case {
        const char* last;     // BRF:PROCESO as the last option left it
        const char* current;  // the row the tree opens on
    };
    // The second name differs from the first only in case and must find the same row. The third
    // has no right in SetUp and so no row, and the tree falls back to its first row.
    for (const Case& c : {Case{"Wndt:WinSlcForEtg", "Generación de Entregas"},
                          Case{"wndt:winslcforetg", "Generación de Entregas"},
                          Case{"Qvdt:SlcTagDLC", "Dotación de Empleados"}}) {
        SCOPED_TRACE(c.last);
        // The name is set in the same context that TreeApp receives. The lambda owns a copy of the
        // text, as it runs apart from this loop.
        qvdt::startProcedure("Qvdtm:TreeApp", [last = std::string{c.last}](qvdt::Context& ctx) {
            ctx.brf.proceso = last;
            qvdt::shell::TreeApp(ctx);
        });
        app.settle().expectWindow("Dotación de Empleados");
        EXPECT_EQ(app.text("?LIST1"), c.current);
        app.closeEverything();
    }
}

TEST_P(Tree, StartsAnOptionOnItsOwnThreadAndNamesWhatIsNotInstalled) {
    open();
    app.choose("Consultas");  // a folder starts nothing
    EXPECT_EQ(app.windowTitles().size(), 1u);
    app.choose("Empleados").expectMessage("QVCO5, que no está instalado").answer("Aceptar");
}

TEST_P(Tree, ProtectiveModeRetitlesAndHidesUntilTheFrameBringsItBack) {
    // The key is the fixed word followed by the user's name, so the mode holds for this user
    // alone.
    data.setting("ManejoDotacion" + std::string{testsupport::ModuleDatabase::kUser}, "P");
    qvdt::Glo glo;
    suite::Brf brf;
    qvdt::Process::instance().snapshot(glo, brf);
    // Must be in the process's record before the tree opens; with it, starting an option hides the
    // tree.
    brf.ocultaarbol = "1";
    qvdt::Process::instance().set(glo, brf);
    open();
    app.expectWindow("Elementos de Protección Personal");
    EXPECT_TRUE(shows("Definición Elementos por Estructura"));
    app.choose("Definición Elementos por Estructura");
    app.expectWindow("Elementos de Protección Personal por Estructura Administrativa");
    // The option's title begins with the tree's own title, so this holds only because titles are
    // compared whole.
    app.expectNoWindow("Elementos de Protección Personal");
    EXPECT_EQ(lastCode, qvdt::shell::kTreeHidden);
    EXPECT_GT(lastParameter, 1) << "the started option's thread";
    qvdt::shell::postToTree(qvdt::shell::kShowTree);
    app.expectWindow("Elementos de Protección Personal");
    // The tree closes first, and the option it started goes on.
    app.within("Elementos de Protección Personal").press("Salir").within("");
    app.expectNoWindow("Elementos de Protección Personal");
    // Selecting a row proves that the option still answers, not merely that its window is left on
    // the screen.
    app.select("?Browse:1", 0).expectWindow("Elementos de Protección Personal por Estructura Administrativa");
}

TEST_P(Tree, InventoryHandlingCreatesTheMainWarehouseOnce) {
    // A lower case "s" switches inventory handling on just as "S" does in the tests below.
    data.setting("Qvdt:MnjInv", "s");
    data.grant({"Inventarios"});
    open();
    EXPECT_TRUE(shows("Sistema de Inventarios"));
    EXPECT_FALSE(shows("Movimiento de Inventarios")) << "its right was not given";
    auto warehouse = db::fetch<suite::Bdg>(
        data.db(), {std::string{testsupport::ModuleDatabase::kCompany}, std::string{"01"}});
    ASSERT_TRUE(warehouse);
    EXPECT_EQ(warehouse->nombre, "Bodega Principal");
    qvdt::Glo glo;
    suite::Brf brf;
    qvdt::Process::instance().snapshot(glo, brf);
    EXPECT_EQ(glo.traninvsalida, "02");
    EXPECT_EQ(glo.traninvdevolu, "03");
}

TEST_P(Tree, AMainWarehouseThatCannotBeCreatedEndsTheProgramWithoutATree) {
    data.setting("Qvdt:MnjInv", "S");
    // The trigger refuses every insert into BDG but leaves reading alone, so only the creation
    // fails. SQLite takes the refusal inside the trigger; PostgreSQL needs a function first, which
    // the trigger then calls.
    if (GetParam() == db::Engine::Sqlite) {
        data.db().execute(
            db::Sql{"CREATE TRIGGER no_bdg BEFORE INSERT ON BDG BEGIN SELECT RAISE(ABORT, 'no'); END"});
    } else {
        data.db().execute(
            db::Sql{"CREATE FUNCTION no_bdg() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
                    "'no'; END $$"});
        data.db().execute(
            db::Sql{"CREATE TRIGGER no_bdg BEFORE INSERT ON BDG FOR EACH ROW EXECUTE FUNCTION no_bdg()"});
    }
    open();
    app.expectMessage("No se pudo Crear Bodega Ppal").answer("Aceptar");
    app.settle().expectNoWindow("Dotación de Empleados");
    EXPECT_TRUE(app.windowTitles().empty()) << "no stop dialog offers to go on";
}

TEST_P(Tree, AnUnreadableWarehouseTableIsToldThenEndsTheProgramAsAWarehouseNotCreated) {
    data.setting("Qvdt:MnjInv", "S");
    data.db().execute(db::Sql{"ALTER TABLE BDG RENAME TO BDG_FUERA"});
    open();
    std::string told = app.messageText();
    // rfind with position 0 matches only at the start, so the message must begin with the failure
    // text and the table's name; the rest may differ by engine.
    EXPECT_EQ(told.rfind(std::string{qvdt::kStatementFailed} + " BDG ", 0), 0u) << told;
    app.answer("Continuar");
    app.expectMessage("No se pudo Crear Bodega Ppal").answer("Aceptar");
    app.settle().expectNoWindow("Dotación de Empleados");
    data.db().execute(db::Sql{"ALTER TABLE BDG_FUERA RENAME TO BDG"});
}

TEST_P(Tree, AnOptionStartsWithTheModuleThatTheTreeNamedForIt) {
    data.setting("Qvdt:MnjInv", "S");
    data.grant({"Inventarios", "Huno1:SlcART"});
    // A promise cannot be copied, while a callable kept in a std::function must be. The shared
    // pointer solves this and keeps the promise alive for the option's thread even if the test
    // ends early.
    auto seen = std::make_shared<std::promise<std::string>>();
    auto module = seen->get_future();
    suite::installSibling(
        {"HUNO1:SLCART", "HUNO1", [seen](suite::Context& ctx) { seen->set_value(ctx.suiteGlo().modulo); }});
    open();
    app.choose("Catálogo de Artículos");
    // Bounded, because get() would wait for good if the option never started.
    ASSERT_EQ(module.wait_for(std::chrono::seconds{10}), std::future_status::ready);
    EXPECT_EQ(module.get(), "QVINV");
}

// A double click on a row found by "Exactamente" starts its option once, as Enter does.
TEST_P(Tree, ADoubleClickOnAFoundRowStartsItsOptionOnce) {
    // A procedure is installed once for the whole run: the count is the run's.
    static std::atomic<int> starts{0};
    // Both engines run in one process, so the count left by the first is cleared for the second.
    starts = 0;
    // The installation lasts for the run, so this test has to come after those that expect QVCO5
    // to be missing.
    suite::installSibling({"QVCO5:BRWEMP", "QVCO5", [](suite::Context&) { ++starts; }});
    open();
    app.type("?LOC:FIND", "Empleados");
    app.press("?LOC:EXACT");
    auto flat = app.rows("?LIST2");
    auto employees = std::find(flat.begin(), flat.end(), "Empleados");
    ASSERT_NE(employees, flat.end());
    app.doubleClickRow("?LIST2", static_cast<int>(employees - flat.begin()));
    // Waits up to 500 times 20 ms, ten seconds, for the first start. The further 200 ms give a
    // second, unwanted start time to show in the count.
    for (int i = 0; i < 500 && starts == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds{20});
    app.settle();
    std::this_thread::sleep_for(std::chrono::milliseconds{200});
    EXPECT_EQ(starts, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, Tree, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
