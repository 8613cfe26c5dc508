// Every report that the module exports, started by its exported name on the demo company by a
// user without its right. A report asks for the output device first and checks the right once
// the device is chosen, as every report of the suite does; refused, it ends there: after the
// device dialog nothing more shows, neither a progress window, a preview nor a message, and no
// output file is made. With its right and nothing set beforehand, each runs to its end without a
// failed statement. (What each report prints is shown by its own tests, with the values its
// options window gives it.) Both engines.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "common/pass_through.hpp"
#include "runtime/db/records.hpp"
#include "shell/demo_options.hpp"
#include "shell/procedures.hpp"
#include "suite/tables/system.hpp"

namespace {

using db::Sql;
namespace fs = std::filesystem;

constexpr const char* kDevice = "Salida del Informe";

const std::vector<std::string>& reports() {
    static const std::vector<std::string> names{"NOM02866R",
                                                "NOM02866R2",
                                                "QVDT:RPTGENDLE",
                                                "QVDT:RPTFICHACDT",
                                                "WNDT:RPTCDT",
                                                "QVDT:RPTEXISCDT",
                                                "QVDT:RPTEXISCDT_ANTES",
                                                "WNDT:RPTDLEDRS",
                                                "QVDT:RPTDLEEMP",
                                                "WNDT:RPTDRSCDT",
                                                "NOM02863RD",
                                                "NOM02864R",
                                                "NOM02865R",
                                                "QVDT:RPTENTREGAEMP",
                                                "QVDT:RPTDLCCLADET",
                                                "NOM02863RS",
                                                "QVDT:RPTDLCCLARET",
                                                "WNDT:RPTDTEEMPCLACTL",
                                                "WNDT:RPTDTEEMPCLA",
                                                "WNDT:RPTDTECLA",
                                                "WNDT:RPTDTEG",
                                                "WNDT:RPTDTERESUMIDO"};
    return names;
}

class ReportRights : public shelltest::DemoOptions {
  protected:
    void SetUp() override {
        DemoOptions::SetUp();
        folder = fs::path{::testing::TempDir()} / ("informes_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        DemoOptions::TearDown();
        fs::remove_all(folder);
    }

    // Starts the report as another module does, to the report text file in `folder`.
    void start(const qvdt::shell::ExportedProcedure& procedure) {
        auto run = procedure.run;
        std::string base = (folder / "salida").string();
        qvdt::startProcedure(procedure.key, [run, base](qvdt::Context& ctx) {
            ctx.brf.destino = "Archivo";
            ctx.brf.tmpfile = base;
            run(ctx, {});
        });
    }

    fs::path folder;
};

TEST_P(ReportRights, WithoutItsRightAReportEndsOnceTheDeviceIsChosen) {
    for (const std::string& name : reports()) {
        SCOPED_TRACE(name);
        const qvdt::shell::ExportedProcedure* procedure = qvdt::shell::findExported(name);
        ASSERT_NE(procedure, nullptr) << "not exported";

        data.db().execute(Sql{"DELETE FROM PRM"});
        start(*procedure);
        try {
            app.expectWindow(kDevice).press("Aceptar");
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the device dialog: " << e.what();
        }
        ui::waitForAllOptions();
        EXPECT_TRUE(app.windowTitles().empty() && app.messageText().empty())
            << "without the right: " << seen();
        EXPECT_TRUE(fs::is_empty(folder)) << "no output is made";
        app.closeEverything();

        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    // The same road with the right writes the report: the catalogue listing, which needs no
    // values from an options window.
    data.grant({"Wndt:RptCdt"});
    start(*qvdt::shell::findExported("WNDT:RPTCDT"));
    app.expectWindow(kDevice).press("Aceptar");
    app.expectMessage("Se escribieron").answer("Aceptar");
    EXPECT_TRUE(fs::exists(folder / "salida.syt"));
}

// Started by name with its right and nothing set beforehand (as `--open` or another module with
// empty parameters starts it), every report runs to its end: it prints what it finds, or says
// there is nothing, and no statement fails on the values that no options window gave it.
TEST_P(ReportRights, WithItsRightAndNoValuesGivenEveryReportRunsToItsEnd) {
    std::mutex mutex;
    std::vector<std::string> failures;
    ui::onOptionFailure([&](const ui::OptionFailure& f) {
        std::lock_guard lock{mutex};
        failures.push_back(f.what);
    });
    for (const std::string& name : reports()) {
        SCOPED_TRACE(name);
        const qvdt::shell::ExportedProcedure* procedure = qvdt::shell::findExported(name);
        ASSERT_NE(procedure, nullptr) << "not exported";
        data.grant({procedure->key});
        start(*procedure);
        try {
            app.expectWindow(kDevice).press("Aceptar");
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the device dialog: " << e.what();
        }
        // Whatever the report tells, the clerk reads and goes on.
        std::vector<std::string> told;
        for (int i = 0; i < 20 && !app.messageText().empty(); ++i) {
            told.push_back(app.messageText());
            app.answer(app.controls().front().name);
        }
        for (const std::string& text : told)
            EXPECT_EQ(text.find(qvdt::kStatementFailed), std::string::npos) << text;
        // The structure reports, which take what their options window chose, take every row.
        for (auto [report, table] :
             {std::pair{"WNDT:RPTDLEDRS", "DLE"}, {"QVDT:RPTDLEEMP", "DLE"}, {"WNDT:RPTDRSCDT", "DRS"}}) {
            if (name != report) continue;
            auto rows =
                db::asInteger(data.db().single(Sql{"SELECT COUNT(*) FROM "} << Sql::identifier(table)));
            ASSERT_GT(rows, 0);
            std::string written = "Se escribieron " + std::to_string(rows) + " líneas";
            EXPECT_TRUE(
                std::any_of(told.begin(), told.end(),
                            [&](const std::string& t) { return t.find(written) != std::string::npos; }))
                << written << "; told: " << ::testing::PrintToString(told);
        }
        app.closeEverything();
        std::lock_guard lock{mutex};
        EXPECT_EQ(failures, std::vector<std::string>{}) << "what ended the report";
        failures.clear();
    }
    ui::onOptionFailure({});
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportRights, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
