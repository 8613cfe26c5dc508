// Every report that the module exports, started by its exported name on the demo company by a
// user without its right. A report asks for the output device first and checks the right once
// the device is chosen, as every report of the suite does; refused, it ends there: after the
// device dialog nothing more shows, neither a progress window, a preview nor a message, and no
// output file is made. (What each report does with its right is shown by its own tests, with the
// values its options window gives it.) Both engines.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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

INSTANTIATE_TEST_SUITE_P(Engines, ReportRights, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
