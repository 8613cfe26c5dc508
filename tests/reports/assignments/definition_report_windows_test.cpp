// The windows that lead to the definition reports, pressed through their widgets: the options
// they leave for the reports, the element range with its lookups, and the needs by size started
// as an option of its own while the window stays free.

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include "common/procedure_calls.hpp"
#include "reports/assignments/definition_windows.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "support/hidden_lookups.hpp"
#include "support/module_fixture.hpp"

namespace {

constexpr const char* kEntry = "Informes de Definición (Asignación)";
constexpr const char* kByElement = "Informes de Definición de Asignación por Elemento";

// What a report found when it started.
struct Seen {
    std::string from, to;
    int salto = 0, retirados = 0;
    bool ownOption = false;  // ran as an option of its own, not inside the window's
};

class DefinitionReportWindows : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        data.grant({"Wvdt:WinInfDot", "Wndt:WinInfGen"});
        for (suite::Cdt element : {suite::Cdt{"BOT01", "Botas"}, suite::Cdt{"CAM01", "Camisa"}})
            db::insert(data.db(), element);
        qvdt::setProcedureFinder([this](std::string_view name) -> qvdt::Procedure {
            std::string procedure{name};
            if (procedure == "WNDT:WININFGEN") return qvdt::WinInfGen;
            return [this, procedure](qvdt::Context& ctx) {
                std::unique_lock lock{mutex};
                seen[procedure] = {ctx.glo.clase_dota_d, ctx.glo.clase_dota_h, ctx.glo.salto,
                                   ctx.glo.retirados};
                seen[procedure].ownOption = &ctx != window;
                changed.notify_all();
            };
        });
    }
    void TearDown() override {
        app.closeEverything();
        qvdt::setProcedureFinder({});
    }
    // The element browse answers with `code`, or cancels when it is blank.
    void browseAnswers(const std::string& code) {
        suite::installSibling({"QVCO9:BRWCDT", "QVCO9", [code](suite::Context& ctx) {
                                   ctx.buffer<suite::Cdt>().clase_dota = code;
                                   ctx.globalResponse =
                                       code.empty() ? suite::RequestCancelled : suite::RequestCompleted;
                               }});
    }
    Seen seenBy(const std::string& procedure) {
        std::unique_lock lock{mutex};
        changed.wait_for(lock, std::chrono::seconds{20}, [&] { return seen.count(procedure) > 0; });
        return seen[procedure];
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Seen> seen;
    qvdt::Context* window = nullptr;  // the option of the windows
};

TEST_P(DefinitionReportWindows, TheOptionsReachBothWindowsAndTheRangeOffersTheReports) {
    qvdt::startProcedure("Wvdt:WinInfDot", [this](qvdt::Context& ctx) {
        window = &ctx;
        ctx.glo.clase_dota_d = "CAM01";
        ctx.glo.clase_dota_h.clear();
        qvdt::WinInfDot(ctx);
    });
    app.expectWindow(kEntry).press("?GLO:SALTO").press("?GLO:RETIRADOS").press("Informes Clasificados");
    Seen classified = seenBy("WNDT:WINDTECLA");
    EXPECT_EQ(classified.salto, 1);
    EXPECT_EQ(classified.retirados, 1);

    app.within(kEntry).press("Informes Generales");
    app.within(kByElement).expectWindow(kByElement);
    // With a blank bound no report is offered.
    EXPECT_FALSE(app.visible("?Button6"));
    EXPECT_FALSE(app.visible("?Button7"));
    // The lookup of "Desde" fills the blank "Hasta".
    browseAnswers("BOT01");
    app.press("?CallLookup");
    EXPECT_EQ(app.text("?glo:clase_dota_h"), "BOT01");
    EXPECT_TRUE(app.visible("?Button6"));
    // A filled "Hasta" is never changed, even when it is now below "Desde".
    browseAnswers("CAM01");
    app.press("?CallLookup");
    EXPECT_EQ(app.text("?glo:clase_dota_d"), "CAM01");
    EXPECT_EQ(app.text("?glo:clase_dota_h"), "BOT01");
    // A typed code that is not in the catalogue and not chosen stays, and changes nothing else.
    browseAnswers("");
    app.type("?glo:clase_dota_h", "");
    app.type("?glo:clase_dota_d", "NOEXISTE");
    EXPECT_EQ(app.text("?glo:clase_dota_d"), "NOEXISTE");
    EXPECT_EQ(app.text("?glo:clase_dota_h"), "");
    app.type("?glo:clase_dota_h", "CAM01");
    app.type("?glo:clase_dota_d", "BOT01");
    EXPECT_TRUE(app.visible("?Button7"));

    // The needs by size run beside the window: it stays free for the general report meanwhile.
    app.press("?Button7");
    Seen needs = seenBy("WNDT:RPTDTERESUMIDO");
    EXPECT_EQ(needs.from, "BOT01");
    EXPECT_EQ(needs.to, "CAM01");
    EXPECT_EQ(needs.retirados, 1);
    EXPECT_TRUE(needs.ownOption);
    // Another option leaves another range in the process's values meanwhile: pressed again, the
    // needs report still takes the range that this window shows.
    {
        std::unique_lock lock{mutex};
        seen.erase("WNDT:RPTDTERESUMIDO");
    }
    qvdt::Glo others;
    suite::Brf othersBrf;
    qvdt::Process::instance().snapshot(others, othersBrf);
    others.clase_dota_d = "ZZZ";
    others.retirados = 0;
    qvdt::Process::instance().set(others, othersBrf);
    app.within(kByElement).press("?Button7");
    Seen again = seenBy("WNDT:RPTDTERESUMIDO");
    EXPECT_EQ(again.from, "BOT01");
    EXPECT_EQ(again.retirados, 1);
    app.within(kByElement).press("?Button6");
    Seen general = seenBy("WNDT:RPTDTEG");
    EXPECT_EQ(general.from, "BOT01");
    EXPECT_EQ(general.to, "CAM01");
    EXPECT_FALSE(general.ownOption);
    app.within(kByElement).press("Salir");
    app.within(kEntry).press("Salir");
}

// A rule kept under the name of an entry's "..." button hides that button, and only it: its entry
// and the other element lookup stay.
TEST_P(DefinitionReportWindows, ControlRulesReachTheLookupButtonsByTheirOwnNames) {
    auto open = [this] {
        qvdt::startProcedure("lookups", [](qvdt::Context& ctx) { qvdt::WinInfGen(ctx); });
        app.within(kByElement).expectWindow(kByElement);
    };
    testsupport::expectEachLookupHidesAlone(
        data, app,
        {
            {"Wndt:WinInfGen", open, "?CallLookup", "?glo:clase_dota_d", "?CallLookup:4"},
            {"Wndt:WinInfGen", open, "?CallLookup:4", "?glo:clase_dota_h", "?CallLookup"},
        });
}

INSTANTIATE_TEST_SUITE_P(Engines, DefinitionReportWindows,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
