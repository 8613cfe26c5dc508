// Lists whose double click or Enter does what one of their window's buttons does: while the
// button is there and enabled, activating a row does its work; once a control rule of the user's
// group (or, in the sibling lists, a missing right) hides or disables the button, the row does
// nothing. Opened on the demo company, both engines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "shell/demo_options.hpp"
#include "shell/procedures.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;

enum class Bar { HideByRule, DisableByRule, NoChangeRight };

struct ListCase {
    const char* name;    // the exported procedure, or the sibling's browse
    const char* title;   // the window the list stands in
    const char* list;    // the list activated (its first row)
    const char* button;  // the button its activation stands for
    Bar bar;
    // What the caller sets before opening the window; `barred` for the run in which the button
    // is taken away.
    std::function<void(qvdt::Context&, bool barred)> prime = {};
    // Whether the activation did the button's work; by default, a window opened or closed.
    std::function<bool(ui::Driver&)> acted = {};
    std::vector<std::string> arguments = {};
};

// The demo's delivery control, open again, as the delivery manager hands its period to the browse.
void openDemoControl(qvdt::Context& ctx, bool) {
    auto control = db::first<suite::Dlc>(ctx.db(), Sql{" ORDER BY CNSDLC"});
    ASSERT_TRUE(control);
    control->estado = "";
    db::update(ctx.db(), *control);
    ctx.glo.dte_d = "A";
    ctx.glo.dte_h = "ZZZZZZZZZZZZ";
    ctx.glo.fch_ini = control->fini;
    ctx.glo.fch_fnl = control->ffin;
    ctx.glo.qcl.clear();
    ctx.buffer<suite::Dlc>() = *control;
}

void selecting(qvdt::Context& ctx, bool) {
    ctx.globalRequest = suite::SelectRecord;
}

// The first employee of the list, given one of the demo's delivery lines.
void firstEmployeeWithALine(qvdt::Context& ctx, bool) {
    auto employee = db::first<suite::Emp>(ctx.db(), Sql{" ORDER BY EMPLEADO"});
    auto line = db::first<suite::Dle>(ctx.db(), Sql{" ORDER BY EMPLEADO"});
    ASSERT_TRUE(employee && line);
    if (line->empleado != employee->empleado)
        ctx.db().execute(Sql{"UPDATE DLE SET EMPLEADO = "} << employee->empleado
                                                           << " WHERE CNSDLC = " << line->cnsdlc
                                                           << " AND EMPLEADO = " << line->empleado);
    ctx.glo.fch_etg = line->fch_etg;
}

const std::vector<ListCase>& lists() {
    static const std::vector<ListCase> cases{
        {"WVDT:BRWDLC", "Movimiento de Elementos de Dotacion", "?Browse:1", "?Change", Bar::HideByRule,
         openDemoControl},
        {"WVDT:BRWDLC", "Movimiento de Elementos de Dotacion", "?Browse:2", "?Change:2", Bar::HideByRule,
         openDemoControl},
        {"WVDT:BRWDLC", "Movimiento de Elementos de Dotacion", "?Browse:2", "?Change:2", Bar::DisableByRule,
         openDemoControl},
        // The row of a closed control offers "Deshacer", unless a rule disables it.
        {"QVDT:TAGDLCC", "Cierre de Entregas", "?List", "?Deshacer", Bar::DisableByRule,
         [](qvdt::Context& ctx, bool) {
             ctx.db().execute(Sql{"UPDATE DLC SET ESTADO = "} << std::string{"1"});
         },
         [](ui::Driver& app) { return app.enabled("?Deshacer"); }},
        {"QVDT:SLCDRSCDT", "Elementos de Dotación por Estructura Administrativa", "?Browse:1", "?Select:2",
         Bar::HideByRule, selecting},
        {"QVDT:SLCEMPDTE", "Historia Entregas por Empleado", "?Browse:1", "?Select:2", Bar::DisableByRule,
         selecting},
        {"WVDT:BRWDTE", "Consulta de Dotación Por Empleado", "?Browse:1", "?Select", Bar::HideByRule,
         [](qvdt::Context& ctx, bool) {
             if (auto control = db::first<suite::Dlc>(ctx.db(), Sql{" ORDER BY CNSDLC"}))
                 ctx.buffer<suite::Dlc>() = *control;
             ctx.globalRequest = suite::SelectRecord;
         }},
        {"QVDT:SLCENTEMP", "Entrega de Elementos por Empleado", "?LIST", "?Change", Bar::HideByRule,
         firstEmployeeWithALine},
        {"QVCO9:BRWCDT", "Elementos de Dotación y Protección", "?Browse", "?Change", Bar::NoChangeRight},
        {"QVDT:WINCLADLE", "Clasificacion para Recibos de Dotacion", "?List", "?IndicarClasificacion",
         Bar::HideByRule},
        {"WNDT:WINDTECLA", "Informes de Asignación de Elementos Clasificado", "?List",
         "?IndicarClasificacion", Bar::DisableByRule},
    };
    return cases;
}

class ListActions : public shelltest::DemoOptions {
  protected:
    void open(const ListCase& c, bool barred) {
        if (const qvdt::shell::ExportedProcedure* procedure = qvdt::shell::findExported(c.name)) {
            auto run = procedure->run;
            qvdt::startProcedure(procedure->key, [run, c, barred](qvdt::Context& ctx) {
                if (c.prime) c.prime(ctx, barred);
                run(ctx, c.arguments);
            });
        } else {
            qvdt::startProcedure(c.name, [c, barred](qvdt::Context& ctx) {
                if (c.prime) c.prime(ctx, barred);
                suite::callSibling(ctx, c.name);
            });
        }
    }
    // Stores the rule that takes the button away (or none that touches it).
    void rule(const ListCase& c, const std::string& key, bool barred) {
        data.db().execute(Sql{"DELETE FROM SCC"});
        data.db().execute(Sql{"DELETE FROM SPR"});
        if (c.bar == Bar::NoChangeRight) {
            data.db().execute(Sql{"DELETE FROM PRM WHERE CLAVE = "} << key);
            suite::Prm right{"QVDT", key,
                             "U",    testsupport::ModuleDatabase::kUser,
                             1,      static_cast<std::uint8_t>(barred ? 0 : 1),
                             1,      1};
            db::insert(data.db(), right);
            return;
        }
        suite::Spr flag{"QVDT", key, "1"};
        db::insert(data.db(), flag);
        suite::Scc scc{"QVDT",
                       key,
                       barred ? c.button : "?Ninguno",
                       testsupport::ModuleDatabase::kGroup,
                       "1",
                       c.bar == Bar::DisableByRule ? "D" : ""};
        db::insert(data.db(), scc);
    }
};

TEST_P(ListActions, ARowDoesWhatItsButtonDoesOnlyWhileTheButtonIsThere) {
    for (const ListCase& c : lists()) {
        SCOPED_TRACE(std::string{c.name} + " " + c.list + " " + c.button);
        const qvdt::shell::ExportedProcedure* procedure = qvdt::shell::findExported(c.name);
        const std::string key = procedure ? procedure->key : std::string{c.name};
        data.db().execute(Sql{"DELETE FROM PRM"});
        data.grant({key, "Wvdt:FrmDLC", "Wvdt:FrmDLE", "Wndt:FrmDLEporEmp", "Qvdt:FrmDTEQCL"});
        for (bool barred : {false, true}) {
            SCOPED_TRACE(barred ? "button taken away" : "button there");
            rule(c, key, barred);
            open(c, barred);
            try {
                app.expectWindow(c.title).within(c.title);
                ASSERT_FALSE(app.rows(c.list).empty()) << "a row to activate";
                if (barred) {
                    EXPECT_FALSE(app.visible(c.button) && app.enabled(c.button)) << "the button is away";
                }
                const std::vector<std::string> before = app.windowTitles();
                app.within("").activate(c.list, 0);
                bool acted = c.acted ? c.acted(app.within(c.title))
                                     : app.windowTitles() != before || !app.messageText().empty();
                EXPECT_EQ(acted, !barred) << seen();
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what() << "; " << seen();
            }
            app.within("");
            app.closeEverything();
        }
    }
}

// The mouse's double click does the button's work once: the window it opens, closed again, does
// not come back.
TEST_P(ListActions, ADoubleClickDoesTheButtonsWorkOnce) {
    for (const ListCase& c : lists()) {
        if (c.acted) continue;
        SCOPED_TRACE(std::string{c.name} + " " + c.list + " " + c.button);
        const qvdt::shell::ExportedProcedure* procedure = qvdt::shell::findExported(c.name);
        const std::string key = procedure ? procedure->key : std::string{c.name};
        data.db().execute(Sql{"DELETE FROM PRM"});
        data.grant({key, "Wvdt:FrmDLC", "Wvdt:FrmDLE", "Wndt:FrmDLEporEmp", "Qvdt:FrmDTEQCL"});
        rule(c, key, false);
        open(c, false);
        try {
            app.expectWindow(c.title).within(c.title);
            const std::vector<std::string> before = app.windowTitles();
            app.within("").doubleClickRow(c.list, 0);
            std::vector<std::string> after = app.windowTitles();
            if (after.size() > before.size()) {
                const std::string opened = after.back();
                app.within(opened).key("Esc");
                if (!app.messageText().empty()) app.answer("Sí");
                app.within("");
                EXPECT_EQ(app.windowTitles(), before) << "the window opened once: " << seen();
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << "; " << seen();
        }
        app.within("");
        app.closeEverything();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ListActions, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
