// Every window that the module exports, opened by its exported name on the demo company as the
// tree or another module opens it: a user without its right sees nothing at all, neither the
// window nor a message; with the right the window opens, and a control rule stored for the
// user's group hides or disables the named control. Both engines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "shell/demo_options.hpp"
#include "shell/procedures.hpp"
#include "suite/demo/demo.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;

enum class Rule { Hide, Disable };

struct WindowCase {
    const char* name;     // the exported name
    const char* title;    // the window that opens with the right
    const char* control;  // a control of its rules
    Rule rule;
    std::vector<std::string> arguments = {};
    // What the caller sets before opening it (a form's request and record, a lookup's values).
    std::function<void(qvdt::Context&)> prime = {};
};

// The first employee of the demo company in the employee buffer, and an insert request.
void insertForFirstEmployee(qvdt::Context& ctx) {
    if (auto employee = db::first<suite::Emp>(ctx.db(), Sql{" ORDER BY EMPLEADO"}))
        ctx.buffer<suite::Emp>() = *employee;
    ctx.globalRequest = suite::InsertRecord;
}

// The correction by hand works on the delivery control current in its browse: the demo's first.
void onFirstControl(qvdt::Context& ctx, int request) {
    if (auto control = db::first<suite::Dlc>(ctx.db(), Sql{" ORDER BY CNSDLC"}))
        ctx.buffer<suite::Dlc>() = *control;
    ctx.globalRequest = request;
}

// An audited form's rules are the field rules of its table: the table takes them, and `control`
// has one that hides it.
void hideField(qvdt::Context& ctx, const std::string& file, const std::string& control) {
    auto& db = ctx.db();
    db.execute(Sql{"DELETE FROM SFC WHERE ARCHIVO = "} << file);
    db.execute(Sql{"DELETE FROM SFL WHERE ARCHIVO = "} << file);
    suite::Sfl table{file, "", "1", "", ""};
    db::insert(db, table);
    suite::Sfc rule{file, control, "", "", "", "", "", "1", ""};
    db::insert(db, rule);
}

const std::vector<WindowCase>& windows() {
    static const std::vector<WindowCase> cases{
        {"QVDTM:TREEAPP", "Dotación de Empleados", "?Button7", Rule::Hide},
        {"QVDT:SLCDRSCDT", "Elementos de Dotación por Estructura Administrativa", "?Close", Rule::Hide},
        {"NOM02866", "Comprobantes de Entrega", "?Cancel", Rule::Disable},
        {"QVDT:SLCDTE", "Consultar Definición de Dotación por Elemento", "?Close", Rule::Hide},
        {"QVDT:SLCEMPDTE", "Historia Entregas por Empleado", "?Close", Rule::Disable},
        {"WNDT:WINSLCFORETG", "Seleccione la Forma de Entrega", "?Button1", Rule::Hide},
        {"WVDT:MNJDTERLS", "Entrega de Elementos", "?Button9", Rule::Disable},
        {"QVDT:SLCTAGDLC", "Control de Entregas de Elementos de Dotacion", "?Button3", Rule::Hide},
        {"QVDT:WNDFICHACDT", "Impresión de Ficha Técnica", "?Invertir", Rule::Disable},
        {"QVDT:SLCFORDEF", "Seleccionar la Forma de Definir Asignación", "?Button1", Rule::Hide},
        {"QVDT:BRWDEFPORESTRU", "Definición de Elementos por Estructura", "?Close", Rule::Disable},
        {"QVDT:TAGCDT", "Selección de Elementos de Dotación por Estructura definida   ", "?Button5",
         Rule::Hide},
        {"QVDT:WINASIDRS",
         "Asignación por Estructura",
         "?Button1",
         Rule::Disable,
         {"Oficio", "001", "Soldador", "CAM01", "Camisa"}},
        {"QVDT:EXPDLESIESA", "Transferencia de Dotacion a Inventarios Siesa", "?Button1", Rule::Hide},
        {"WVDT:SLCDLC", "Consultar Entregas por Período", "?Close", Rule::Hide},
        {"QVDT:SLCENTEMP", "Entrega de Elementos por Empleado", "?Recibo", Rule::Disable},
        {"WNDT:FRMDLEPOREMP",
         "Insertando Movimiento de Dotacion",
         "?DLE:VALOR",
         Rule::Hide,
         {},
         insertForFirstEmployee},
        {"WVDT:BRWDLC", "Movimiento de Elementos de Dotacion", "?Insert", Rule::Disable},
        {"WVDT:FRMDLC",
         "Registro de Historia de Entregas",
         "?DLC:CLASE_DOTA",
         Rule::Hide,
         {},
         [](qvdt::Context& ctx) {
             onFirstControl(ctx, suite::InsertRecord);
             hideField(ctx, "DLC", "?DLC:CLASE_DOTA");
         }},
        // A calendar button goes with the date that a field rule hides, and answers to its own
        // name where the window's rules list it.
        {"WVDT:FRMDLC",
         "Registro de Historia de Entregas",
         "?Button1",
         Rule::Hide,
         {},
         [](qvdt::Context& ctx) {
             onFirstControl(ctx, suite::InsertRecord);
             hideField(ctx, "DLC", "?DLC:FINI");
         }},
        {"WNDT:FRMDLEPOREMP",
         "Insertando Movimiento de Dotacion",
         "?Button5",
         Rule::Disable,
         {},
         insertForFirstEmployee},
        {"QVDT:EXPDLESIESA", "Transferencia de Dotacion a Inventarios Siesa", "?Button7", Rule::Disable},
        {"WVDT:FRMDLE",
         "Registro de Movimiento de Elementos",
         "?DLE:CNT_ETG",
         Rule::Hide,
         {},
         [](qvdt::Context& ctx) {
             onFirstControl(ctx, suite::InsertRecord);
             hideField(ctx, "DLE", "?DLE:CNT_ETG");
         }},
        {"WVDT:BRWDTE",
         "Consulta de Dotación Por Empleado",
         "?Select",
         Rule::Disable,
         {},
         [](qvdt::Context& ctx) { onFirstControl(ctx, suite::SelectRecord); }},
        {"QVDT:TAGDLCC", "Cierre de Entregas", "?Button8", Rule::Hide},
        {"QVDT:SLCDLE", "Consultar Detalles de Entregas por Período", "?Button4", Rule::Disable, {"1"}},
        {"QVDT:FRMDTEQCL", "Asignar Clasificación", "?Button2", Rule::Hide},
        {"QVDT:WINCLADLE", "Clasificacion para Recibos de Dotacion", "?IndicarClasificacion", Rule::Hide},
        {"WNDT:WINDTECLA", "Informes de Asignación de Elementos Clasificado", "?ContinuarInforme",
         Rule::Disable},
        {"QVDT:WINCLADLECOMP", "Clasificacion para Recibos de Dotacion", "?ContinuarInforme", Rule::Hide},
        {"WNDT:WINRPTDLEDRS", "Informe Definición - Entregas,  por Estructura Administrativa", "?Close",
         Rule::Disable},
        {"WNDT:WINRPTCDT", "Informe de Elementos de Dotación (Listado)", "?Button3", Rule::Hide},
        {"QVDT:SLCEXISCDT", "Existencias por Elemento", "?Close", Rule::Disable},
        {"QVDT:WINRPTEXISCDT", "Informe de Existencias de Elementos de Dotación", "?Close", Rule::Disable},
        // A lookup button answers to the name its rules give it.
        {"QVDT:WINRPTEXISCDT", "Informe de Existencias de Elementos de Dotación", "?Button4", Rule::Disable},
        {"WVDT:WININFDOT", "Informes de Definición (Asignación)", "?Button2", Rule::Hide},
        {"WNDT:WININFGEN", "Informes de Definición de Asignación por Elemento", "?Button6", Rule::Hide},
        {"QVDT:WINRPTDLE", "Informes de Entregas", "?Button11", Rule::Disable},
        {"NOM02863", "Informes por Centro de Costo", "?Button7", Rule::Hide},
        {"NOM02864", "Informes por Oficio Centro de Costo", "?glo:ofi_ini", Rule::Disable},
        {"NOM02865", "Informes Personal Retirado", "?Button4", Rule::Hide},
        {"QVDT:WINRPTENTREGAEMP", "Informes por Empleado", "?GLO:E_D", Rule::Disable},
        {"QVDT:WINRPTDLCCLA", "Informes por Clasificado", "?Cancel", Rule::Hide},
    };
    return cases;
}

class WindowRights : public shelltest::DemoOptions {
  protected:
    void open(const WindowCase& c, const qvdt::shell::ExportedProcedure& procedure) {
        auto run = procedure.run;
        qvdt::startProcedure(procedure.key, [run, c](qvdt::Context& ctx) {
            if (c.prime) c.prime(ctx);
            run(ctx, c.arguments);
        });
    }
};

TEST_P(WindowRights, WithoutItsRightNoWindowOpensAndWithItItsControlRulesHold) {
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        const qvdt::shell::ExportedProcedure* procedure = qvdt::shell::findExported(c.name);
        ASSERT_NE(procedure, nullptr) << "not exported";

        data.db().execute(Sql{"DELETE FROM PRM"});
        data.db().execute(Sql{"DELETE FROM SPR"});
        data.db().execute(Sql{"DELETE FROM SCC"});
        open(c, *procedure);
        ui::waitForAllOptions();
        EXPECT_TRUE(app.windowTitles().empty() && app.messageText().empty())
            << "without the right: " << seen();
        app.closeEverything();

        // The right and the rule are stored under the key the procedure is started with.
        data.grant({procedure->key});
        suite::Spr flag{"QVDT", procedure->key, "1"};
        db::insert(data.db(), flag);
        suite::Scc rule{"QVDT",    procedure->key,
                        c.control, testsupport::ModuleDatabase::kGroup,
                        "1",       c.rule == Rule::Disable ? "D" : ""};
        db::insert(data.db(), rule);
        open(c, *procedure);
        try {
            app.expectWindow(c.title);
            app.within(c.title);
            if (c.rule == Rule::Hide)
                EXPECT_FALSE(app.visible(c.control)) << c.control << " is hidden";
            else
                EXPECT_FALSE(app.enabled(c.control)) << c.control << " is disabled";
        } catch (const std::exception& e) {
            ADD_FAILURE() << "with the right: " << e.what();
        }
        app.within("");
        app.closeEverything();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, WindowRights, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
