// The security shell that every window carries, pressed through a small window of its own: the
// right to open it, the rules that hide or disable its controls, its help and the offer of its
// security definition. Both engines.

#include <gtest/gtest.h>

#include "common/security.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"

namespace {

constexpr const char* kKey = "Qvdt:WinPrueba";
constexpr const char* kTitle = "Ventana de prueba";

// A window whose five buttons carry rules, opened with the request given.
void openWindow(int request) {
    // The window is still open after this function returns, so the lambda takes the request by
    // value instead of a reference to a parameter that is gone by then.
    qvdt::startProcedure(kKey, [request](qvdt::Context& ctx) {
        // Set before the window is built from the same context, because a rule of kind "2" depends
        // on the request.
        ctx.globalRequest = request;
        qvdt::SecuredWindow window{
            ctx, kKey, kTitle, {"?Oculto", "?Apagado", "?Minuscula", "?AlCambiar", "?Libre"}};
        // The window tests false when the user may not open it. Leaving here, before run, is what
        // shows nothing at all.
        if (!window) return;
        // The caption is the control's name without its first character, so "?Oculto" reads
        // "Oculto".
        auto button = [](const char* name) { return ui::Button{name, name + 1, [] {}}; };
        window.run(ui::Column{ui::Buttons{button("?Oculto"), button("?Apagado"), button("?Minuscula"),
                                          button("?AlCambiar"), button("?Libre"), ui::Close{"&Salir"}}});
    });
}

class Security : public ::testing::TestWithParam<db::Engine> {
  protected:
    // Stores the right and the rules but not the procedure's flag, so the rules lie idle until
    // rulesOn() is called.
    void SetUp() override {
        data.grant({kKey});
        // Rules for the user's group; the window names its controls in another case.
        for (suite::Scc rule :
             {suite::Scc{"QVDT", kKey, "?OCULTO", testsupport::ModuleDatabase::kGroup, "1", ""},
              suite::Scc{"QVDT", kKey, "?Apagado", testsupport::ModuleDatabase::kGroup, "1", "D"},
              suite::Scc{"QVDT", kKey, "?Minuscula", testsupport::ModuleDatabase::kGroup, "1", "d"},
              suite::Scc{"QVDT", kKey, "?AlCambiar", testsupport::ModuleDatabase::kGroup, "2", "D"}})
            db::insert(data.db(), rule);
    }
    // Some tests end with a window still open, such as the help or the security definition; it is
    // closed here.
    void TearDown() override { app.closeEverything(); }
    void rulesOn() {
        suite::Spr flag{"QVDT", kKey, "1"};
        db::insert(data.db(), flag);
    }

    // Declared before the driver, so the database is built first and destroyed last.
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(Security, ControlRulesHideOrDisableByTheirKindAndTheWindowsRequest) {
    struct Case {
        bool rules;
        int request;
        bool ocultoVisible, apagadoEnabled, minusculaEnabled, alCambiarEnabled;
    };
    // Without the procedure's flag no rule applies; a rule "2" disables only while changing.
    const Case cases[] = {
        {false, suite::ChangeRecord, true, true, true, true},
        {true, suite::ChangeRecord, false, false, false, false},
        {true, suite::InsertRecord, false, false, false, true},
        {true, suite::ViewOnly, false, false, false, true},
    };
    // The cases share one database and the flag is never taken out again, so the case without
    // rules has to come first. With the flag stored, an insert request leaves "?AlCambiar"
    // enabled, as its rule is "2", while "?Minuscula" stays disabled by its lower-case "d".
    for (const Case& c : cases) {
        SCOPED_TRACE("rules " + std::to_string(c.rules) + ", request " + std::to_string(c.request));
        // The second case stores the flag; the third and fourth find it there, and no duplicate is
        // inserted.
        if (c.rules && !db::fetch<suite::Spr>(data.db(), {std::string{"QVDT"}, std::string{kKey}})) rulesOn();
        openWindow(c.request);
        app.expectWindow(kTitle);
        EXPECT_EQ(app.visible("?Oculto"), c.ocultoVisible);
        EXPECT_EQ(app.enabled("?Apagado"), c.apagadoEnabled);
        EXPECT_EQ(app.enabled("?Minuscula"), c.minusculaEnabled);
        EXPECT_EQ(app.enabled("?AlCambiar"), c.alCambiarEnabled);
        EXPECT_TRUE(app.visible("?Apagado")) << "disabled, not hidden";
        EXPECT_TRUE(app.enabled("?Libre") && app.visible("?Libre")) << "a control without a rule";
        // Each case closes its window, so the next expectWindow cannot be met by the previous one.
        app.press("Salir").expectNoWindow(kTitle);
    }
}

TEST_P(Security, AUserWithoutTheRightSeesNothing) {
    db::Sql revoke{"DELETE FROM PRM"};
    data.db().execute(revoke);
    openWindow(suite::NoRequest);
    // Waits before looking, since an empty list read too early would prove nothing.
    ui::waitForAllOptions();
    EXPECT_TRUE(app.windowTitles().empty());
    EXPECT_EQ(app.messageText(), "") << "no message either";
}

TEST_P(Security, TheSecurityDefinitionIsOfferedAndOpensOnlyForWhoMayDefineIt) {
    openWindow(suite::NoRequest);
    app.expectWindow(kTitle);
    app.key("Alt+F12").expectMessage("Define Seguridad en QVDT").answer("Cancelar");
    EXPECT_EQ(app.windowTitles().size(), 1u);
    app.key("Alt+F12").expectMessage(std::string{"para el Procedimiento"}).answer("Sí");
    EXPECT_EQ(app.windowTitles().size(), 1u) << "no right to BRF045: the window stays as it was";
    EXPECT_TRUE(app.enabled("?Libre"));

    // Granted while the window is already open: the right is looked up when the question is
    // answered, not when the window opens.
    data.grant({"BRF045"});
    app.key("Alt+F12").expectMessage(kKey).answer("Sí");
    app.expectWindow(std::string{"Definición de Seguridad - "} + kKey);
}

TEST_P(Security, AltF11ShowsTheHelpKeptUnderTheKeyWithUnderscores) {
    // The help's title differs from the window's own by its last letter, so the caption expected
    // below can only come from this row.
    suite::Ayd help{"QVDT", "QVDT", "Qvdt_WinPrueba", "Ventana de pruebas", "Cómo se usa."};
    db::insert(data.db(), help);
    openWindow(suite::NoRequest);
    app.expectWindow(kTitle);
    app.key("Alt+F11").expectWindow("Ayuda - Ventana de pruebas");
}

INSTANTIATE_TEST_SUITE_P(Engines, Security, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
