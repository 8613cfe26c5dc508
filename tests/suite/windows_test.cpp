// The suite's windows, pressed through the real widgets: a rule chosen in the security definition
// is stored and the rights services then answer with it; help is shown, and written by those who
// may define security.

#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/ui/window.hpp"
#include "suite/service_context.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/system.hpp"

namespace {

class SuiteWindows : public testsupport::SuiteDatabase {
  protected:
    void TearDown() override {
        EXPECT_TRUE(app.windowTitles().empty());
        ui::waitForAllOptions();
    }

    // A window of a procedure whose "Seguridad" button opens the definition over its own controls,
    // as the window security hooks do on Alt+F12.
    void openProcedure() {
        ui::startOption("Qvdt:WinPrueba", [this](ui::Option& option) {
            auto connection = database.connect();
            testsupport::ServiceContext procedure{option, *connection};
            procedure.brf.aplicacion = "QVDT";
            procedure.brf.proceso = "Qvdt:WinPrueba";
            ui::Window window{option, "Prueba"};
            window.run(ui::Column{ui::Buttons{
                ui::Button{"?Imprimir", "&Imprimir", [] {}},
                ui::Button{"?Seguridad", "S&eguridad",
                           [&] {
                               brf55::brf045(procedure, window.controlNames(), {{"?DLE:CNT_ETG", "DLE"}});
                           }},
                ui::Close{"&Salir"}}});
        });
        app.settle();
    }

    void openHelp(const std::string& user) {
        ui::startOption("Ayuda", [this, user](ui::Option& option) {
            auto connection = database.connect();
            testsupport::ServiceContext procedure{option, *connection};
            procedure.brf.usuario = user;
            brf55::o_traertf(procedure, "Qvdt_WinPrueba", "QVDT", "QVDT", "Qvdt:WinPrueba");
        });
        app.settle();
    }

    ui::Driver app;
};

TEST_P(SuiteWindows, ARuleChosenForAControlIsStoredForTheGroup) {
    add(suite::Gru{"OPER", "Operarios"});
    add(suite::Scc{"QVDT", "Qvdt:WinPrueba", "?Salir", "", "1", ""});  // a common rule already there
    openProcedure();
    app.press("Seguridad").expectWindow("Definición de Seguridad - Qvdt:WinPrueba");
    EXPECT_EQ(app.rows("?Controles"),
              (std::vector<std::string>{"?Imprimir", "?Seguridad", "?Close", "?DLE:CNT_ETG"}));

    app.pick("Grupo", "OPER - Operarios").select("?Controles", 0).press("Deshabilitar");
    app.select("?Controles", 3).press("Ocultar");
    // Another control, for every group, and back to nothing: nothing is stored for it.
    app.pick("Grupo", "(Todos los grupos)").select("?Controles", 1).press("Ocultar").press("Ninguna");
    app.press("Guardar").expectNoWindow("Definición de Seguridad - Qvdt:WinPrueba");
    app.press("Salir");
    ui::waitForAllOptions();

    EXPECT_EQ(brf55::leerspr(*ctx, "QVDT", "Qvdt:WinPrueba"), "1");
    EXPECT_EQ(brf55::leerscc(*ctx, "QVDT", "Qvdt:WinPrueba", "?Imprimir", "OPER"), "1D");
    EXPECT_EQ(brf55::leerscc(*ctx, "QVDT", "Qvdt:WinPrueba", "?Imprimir", "ADM"), "  ");
    EXPECT_EQ(brf55::leerscc(*ctx, "QVDT", "Qvdt:WinPrueba", "?Seguridad", ""), "  ");
    EXPECT_EQ(count(db::Sql{"SELECT COUNT(*) FROM SCC"}), 2) << "the untouched common rule stays";
    // The field's rule, and its table now applies field rules per group.
    auto field = brf55::leersfc(*ctx, "DLE", "?DLE:CNT_ETG", "OPER");
    EXPECT_TRUE(field.hide && !field.disable);
    EXPECT_FALSE(brf55::leersfc(*ctx, "DLE", "?DLE:CNT_ETG", "ADM").found);
    EXPECT_EQ(brf55::leersfl(*ctx, "DLE").substr(18), "11 ");

    // Opened again, the window shows the stored rule; cancelling stores nothing.
    openProcedure();
    app.press("Seguridad").pick("Grupo", "OPER - Operarios").select("?Controles", 0);
    EXPECT_TRUE(app.checked("Deshabilitar"));
    EXPECT_FALSE(app.checked("Ninguna"));
    app.press("Ninguna").press("Cancelar").press("Salir");
    ui::waitForAllOptions();
    EXPECT_EQ(brf55::leerscc(*ctx, "QVDT", "Qvdt:WinPrueba", "?Imprimir", "OPER"), "1D");
}

TEST_P(SuiteWindows, HelpIsShownToAllAndWrittenByWhoMayDefineSecurity) {
    add(suite::Prm{"QVDT", "BRF045", "U", "ANA", 1, 1, 1, 1});
    openHelp("ANA");
    app.expectWindow("Ayuda - Qvdt:WinPrueba");
    EXPECT_EQ(app.text("?Aviso"), "No hay ayuda registrada para este procedimiento.");
    app.type("?AYD:TEXTO", "Genera las entregas del periodo.").press("Guardar");
    app.expectNoWindow("Ayuda - Qvdt:WinPrueba");
    ui::waitForAllOptions();
    auto help = db::fetch<suite::Ayd>(
        *conn, {std::string{"QVDT"}, std::string{"QVDT"}, std::string{"Qvdt_WinPrueba"}});
    ASSERT_TRUE(help);
    EXPECT_EQ(help->texto, "Genera las entregas del periodo.");

    openHelp("LUIS");
    EXPECT_EQ(app.text("?AYD:TEXTO"), "Genera las entregas del periodo.");
    EXPECT_FALSE(app.visible("Guardar"));
    app.press("Cerrar");

    db::remove(*conn, *help);
    openHelp("LUIS");
    // Without a help of its own the window opens on the user guide, headings without their marks.
    std::string guide = app.text("?Guia");
    EXPECT_EQ(guide.rfind("Guía del usuario\n", 0), 0u) << guide.substr(0, 80);
    EXPECT_NE(guide.find("\nGenerar las entregas del período\n"), std::string::npos);
    EXPECT_EQ(guide.find("## "), std::string::npos);
    app.press("Procedimiento");
    EXPECT_EQ(app.text("?AYD:TEXTO"), "No hay ayuda registrada para este procedimiento.");
    app.press("Cerrar");
}

INSTANTIATE_TEST_SUITE_P(Engines, SuiteWindows, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
