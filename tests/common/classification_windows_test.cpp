// The classification windows pressed through their real widgets on both engines: the levels of
// the company listed, one level edited in the level form (its code checks and lookups included),
// and the queue, order and condition that each window leaves for what it serves.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "common/classification/definitions_window.hpp"
#include "common/classification/window.hpp"
#include "common/procedure_calls.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"
#include "support/hidden_lookups.hpp"
#include "support/module_fixture.hpp"

namespace {

using suite::QclEntry;

// What a window left when it closed, or when the report it started ran.
struct Left {
    std::vector<QclEntry> qcl;
    std::string orden, filtrado, ordenDll;
    int response = 0;
};

class ClassificationWindows : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        suite::installSiblings();
        data.grant({"Qvdt:WinClaDLE", "wndt:WinDteCla", "Qvdt:WinClaDLEComp", "wndt:WinRptDleDrs",
                    "Qvdt:FrmDTEQCL", "HUNO0:SLCDTS", "HUNO0:SLCDTX"});
        data.setting("Qvdt:MnjEstrucADM", "N");
        auto& db = data.db();
        auto add = [&db](auto row) { db::insert(db, row); };
        for (suite::Dtr kind :
             {suite::Dtr{"Ccosto", "Centro de costo", 0, "Centro de Costo"},
              suite::Dtr{"Oficio", "Oficio", 0, "Oficio"}, suite::Dtr{"Sucursal", "Sucursal", 1, "Sucursal"},
              suite::Dtr{"TipoNomina", "Tipo de nómina", 0, "Tipo de Nómina"}})
            db::insert(db, kind);
        // The company names its cost-centre kind in upper case.
        for (const char* kind : {"CCOSTO", "Oficio", "Sucursal", "TipoNomina"})
            add(suite::Trc{"01", kind, kind});
        for (const char* code : {"001", "050", "099", "200"}) add(suite::Dts{"Ccosto", code, code});
        add(suite::Dts{"Oficio", "A1", "Soldador"});
        add(suite::Dtx{"Sucursal", "B1", "01", "Norte"});
        add(suite::Dtx{"Sucursal", "B9", "02", "De otra compañía"});
        // Reports started by name leave what they found.
        qvdt::setProcedureFinder([this](std::string_view name) -> qvdt::Procedure {
            return
                [this, report = std::string{name}](qvdt::Context& ctx) { reports[report] = snapshot(ctx); };
        });
    }
    void TearDown() override {
        app.closeEverything();
        qvdt::setProcedureFinder({});
    }

    static Left snapshot(qvdt::Context& ctx) {
        return {ctx.glo.qcl, ctx.glo.orden.render(ctx.db().dialect()),
                ctx.glo.filtrado.render(ctx.db().dialect()), ctx.glo.orden_dll, ctx.globalResponse};
    }

    // Starts `window` as an option after `prepare` has set its values; `left` receives what it left.
    void start(void (*window)(qvdt::Context&), const std::function<void(qvdt::Context&)>& prepare = {}) {
        qvdt::startProcedure("classification", [this, window, prepare](qvdt::Context& ctx) {
            if (prepare) prepare(ctx);
            window(ctx);
            left = snapshot(ctx);
        });
    }

    // Edits row `row` of the list in the level form.
    void edit(int row, const std::string& priority, const std::string& from, const std::string& to) {
        app.select("?List", row).press("?IndicarClasificacion").expectWindow("Asignar Clasificación");
        app.type("?QCL:CNS", priority).type("?QCL:DESDE", from).type("?QCL:HASTA", to).press("?Button2");
    }

    static std::vector<std::string> names(const std::vector<QclEntry>& queue) {
        std::vector<std::string> out;
        out.reserve(queue.size());
        for (const auto& e : queue) out.push_back(e.clasifica + ":" + std::to_string(e.cns));
        return out;
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    Left left;
    std::map<std::string, Left> reports;
};

TEST_P(ClassificationWindows, BeforeADeliveryLevelsGiveOrderAndFilterOnDeliveryLines) {
    start(qvdt::WinClaDle, [](qvdt::Context& ctx) { ctx.glo.trcindicecia = "SUCURSAL"; });
    app.expectWindow("Clasificacion para Recibos de Dotacion");
    // The company level comes preset last; a kind without a delivery column is not listed.
    EXPECT_EQ(app.rows("?List"), (std::vector<std::string>{"0", "0", "1"}));
    edit(0, "2", "050", "099");
    app.within("Clasificacion para Recibos de Dotacion");
    app.press("?ContinuarInforme");
    ui::waitForAllOptions();
    EXPECT_EQ(names(left.qcl), (std::vector<std::string>{"Oficio:0", "Sucursal:1", "Ccosto:2"}));
    EXPECT_EQ(left.qcl[2].campo, "DLE.CCOSTO");
    EXPECT_EQ(left.qcl[2].orden_cns, 2);
    EXPECT_EQ(left.qcl[1].desde + left.qcl[1].hasta, "0z");
    EXPECT_EQ(left.orden, "DLE.SUCURSAL,DLE.CCOSTO");
    EXPECT_EQ(left.filtrado,
              "DLE.SUCURSAL >= '0' AND DLE.SUCURSAL <= 'z' AND DLE.CCOSTO >= '050' AND "
              "DLE.CCOSTO <= '099'");
    EXPECT_EQ(left.response, suite::RequestCompleted);
}

TEST_P(ClassificationWindows, BeforeADeliveryASettingListsOnlyItsLevelAndNoLevelUsedStillCompletes) {
    data.setting("Qvdt:MnjEstrucADM", "S");
    data.setting("Qvdt:EstrucADM", "Ccosto");
    start(qvdt::WinClaDle);
    app.expectWindow("Clasificacion para Recibos de Dotacion");
    EXPECT_EQ(app.rows("?List").size(), 1u);
    app.press("?ContinuarInforme").expectMessage("No Indico Clasificacion").answer("Aceptar");
    ui::waitForAllOptions();
    EXPECT_EQ(names(left.qcl), std::vector<std::string>{"Ccosto:0"});
    EXPECT_EQ(left.orden + left.filtrado, "");
    EXPECT_EQ(left.response, suite::RequestCompleted);
}

TEST_P(ClassificationWindows, TheLevelFormLooksUpCodesNotOnFileAndCancelLeavesTheQueue) {
    start(qvdt::WinClaDle);
    app.expectWindow("Clasificacion para Recibos de Dotacion");
    // Rows: Ccosto, Oficio, Sucursal (codes per company).
    app.select("?List", 2).press("?IndicarClasificacion").expectWindow("Asignar Clasificación");
    app.type("?QCL:CNS", "1");
    // Another company's branch is not this company's: the lookup opens; cancelled, the code stays.
    app.type("?QCL:DESDE", "B9").expectWindow("Códigos de Estructura por Compañía");
    EXPECT_EQ(app.rows("?Browse"), std::vector<std::string>{"Sucursal"}) << "only the company's codes";
    app.press("Cerrar").expectWindow("Asignar Clasificación");
    EXPECT_EQ(app.text("?QCL:DESDE"), "B9");
    EXPECT_EQ(app.text("?QCL:HASTA"), "");
    // The lookup button chooses a code, and "to" is raised to it.
    app.press("?Button3").expectWindow("Códigos de Estructura por Compañía");
    app.select("?Browse", 0).press("Seleccionar").expectWindow("Asignar Clasificación");
    EXPECT_EQ(app.text("?QCL:DESDE"), "B1");
    EXPECT_EQ(app.text("?QCL:HASTA"), "B1");
    app.press("?Cancel").expectWindow("Clasificacion para Recibos de Dotacion");
    // A typed "to" below "from" stays as typed; a code on file opens no lookup.
    edit(0, "1", "099", "001");
    app.within("Clasificacion para Recibos de Dotacion").press("?Cancel");
    ui::waitForAllOptions();
    EXPECT_EQ(names(left.qcl), (std::vector<std::string>{"Oficio:0", "Sucursal:0", "Ccosto:1"}));
    EXPECT_EQ(left.qcl[2].desde + "-" + left.qcl[2].hasta, "099-001");
    EXPECT_EQ(left.response, suite::RequestCancelled);
}

TEST_P(ClassificationWindows, AssignmentReportsRunTheChosenReportAndTheWindowStaysOpen) {
    start(qvdt::WinDteCla);
    const std::string title = "Informes de Asignación de Elementos Clasificado";
    app.expectWindow(title);
    // Ccosto, Empleado, Oficio, Sucursal: the employee level after the kinds, all unused.
    EXPECT_EQ(app.rows("?List").size(), 4u);
    // "Ordenado por :" is on screen at opening, and goes and comes back with each change of the box.
    EXPECT_TRUE(app.visible("?GLO:CLASIF_DTE"));
    app.press("?GLO:POR_EMPLEADO");
    EXPECT_TRUE(app.visible("?GLO:CLASIF_DTE"));
    edit(0, "1", "001", "099");
    app.within(title).press("?ContinuarInforme");
    ASSERT_TRUE(reports.count("WNDT:RPTDTEEMPCLA"));
    EXPECT_EQ(reports["WNDT:RPTDTEEMPCLA"].orden, "EMP.CCOSTO,EMP.APELLIDO,EMP.EMPLEADO");
    EXPECT_EQ(reports["WNDT:RPTDTEEMPCLA"].filtrado, "EMP.CCOSTO >= '001' AND EMP.CCOSTO <= '099'");
    // By element, with the delivery control: the same levels, ordered by element after them.
    app.press("?GLO:POR_EMPLEADO").press("?GLO:CTL_ENT");
    EXPECT_FALSE(app.visible("?GLO:CLASIF_DTE"));
    app.press("?ContinuarInforme");
    ASSERT_TRUE(reports.count("WNDT:RPTDTECLA"));
    EXPECT_EQ(reports["WNDT:RPTDTECLA"].orden, "EMP.CCOSTO,DTE.CLASE_DOTA");
    app.press("?Cancel");
    ui::waitForAllOptions();
    EXPECT_EQ(left.qcl.back().clasifica, "Ccosto");
    EXPECT_EQ(left.response, suite::RequestCancelled);
}

TEST_P(ClassificationWindows, DeliveryReportsPutTheHighestPriorityFirstAndGiveTheLibraryItsOrder) {
    auto preset = [](qvdt::Context& ctx) {
        ctx.glo.trcindicecia = "Sucursal";
        ctx.glo.activaemprestruc = 1;
        ctx.glo.cia_trc_d = "B1";
        ctx.glo.cia_trc_h = "B5";
    };
    start(qvdt::WinClaDleComp, preset);
    app.expectWindow("Clasificacion para Recibos de Dotacion");
    EXPECT_EQ(app.rows("?List"), (std::vector<std::string>{"1", "0", "0"}));
    edit(1, "2", "001", "099");
    app.within("Clasificacion para Recibos de Dotacion").press("?ContinuarInforme");
    ui::waitForAllOptions();
    EXPECT_EQ(names(left.qcl), (std::vector<std::string>{"Ccosto:2", "Sucursal:1", "Oficio:0"}));
    EXPECT_EQ(left.qcl[1].indicecia, "Sucursal");
    EXPECT_EQ(left.orden, "DLE.CCOSTO,DLE.SUCURSAL");
    EXPECT_EQ(left.ordenDll, "EMP.CCOSTO,EMP.SUCURSAL");
    EXPECT_EQ(left.filtrado,
              "DLE.CCOSTO >= '001' AND DLE.CCOSTO <= '099' AND DLE.SUCURSAL >= 'B1' AND "
              "DLE.SUCURSAL <= 'B5'");
    EXPECT_EQ(left.response, suite::RequestCompleted);

    // Asked from the per-employee delivery window it closes at once, the texts as they were.
    start(qvdt::WinClaDleComp, [&](qvdt::Context& ctx) {
        preset(ctx);
        ctx.glo.desde_entrega = 1;
        ctx.glo.orden = db::Sql{"DLE.OFICIO"};
    });
    ui::waitForAllOptions();
    EXPECT_EQ(left.orden, "DLE.OFICIO");
    EXPECT_EQ(names(left.qcl), (std::vector<std::string>{"Sucursal:1", "Ccosto:0", "Oficio:0"}));
    EXPECT_EQ(left.response, suite::RequestCompleted);
}

TEST_P(ClassificationWindows, DefinitionsAgainstDeliveriesByEmployeeLevelsAndByRuleKinds) {
    for (suite::Drs rule : {suite::Drs{"CAM01", "Oficio", "A1"}, suite::Drs{"BOT01", "Ccosto", "001"},
                            suite::Drs{"CAM01", "Ccosto", "050"}})
        db::insert(data.db(), rule);
    start(qvdt::WinRptDleDrs, [](qvdt::Context& ctx) {
        ctx.glo.trcindicecia = "Sucursal";
        ctx.glo.clase_dota_d = "A";
        ctx.glo.clase_dota_h = "Z";
        ctx.glo.fch_ini = values::Date::fromYmd(2026, 1, 1);
        ctx.glo.fch_fnl = values::Date::fromYmd(2026, 4, 30);
    });
    const std::string title = "Informe Definición - Entregas,  por Estructura Administrativa";
    app.expectWindow(title);
    EXPECT_EQ(app.text("?GLO:CLASIF_DTE"), "Empleado");
    EXPECT_FALSE(app.enabled("?LOC:TIPO"));
    EXPECT_FALSE(app.visible("?Button6"));
    // The page break belongs to the level: it stands between "Estructura :" and "Informe de  :".
    EXPECT_LT(app.place("?GLO:CLASIF_DTE").top, app.place("?GLO:SALTO").top);
    EXPECT_LT(app.place("?GLO:SALTO").top, app.place("?LOC:TIPO").top);
    // The prompt over the codes names the level only once "Continuar" can run it.
    EXPECT_EQ(app.text("?LOC:NIVEL"), "");
    // The kind is offered as the company writes it, and found by its name whatever the case.
    app.pick("?GLO:CLASIF_DTE", "CCOSTO");
    EXPECT_EQ(app.text("?LOC:NIVEL"), "") << "no codes yet";
    app.type("?glo:desde", "001").type("?glo:hasta", "099");
    EXPECT_TRUE(app.visible("?Button6"));
    EXPECT_EQ(app.text("?LOC:NIVEL"), "Ccosto");
    app.press("?Button6");
    ASSERT_TRUE(reports.count("QVDT:RPTDLEEMP"));
    const Left& byEmployees = reports["QVDT:RPTDLEEMP"];
    EXPECT_EQ(byEmployees.orden, "DLE.CCOSTO,DLE.SUCURSAL,DLE.APELLIDO,DLE.EMPLEADO,DLE.CLASE_DOTA");
    EXPECT_NE(byEmployees.filtrado.find("DLE.CCOSTO >= '001' AND DLE.CCOSTO <= '099'"), std::string::npos)
        << byEmployees.filtrado;
    // A kind that has no delivery column can be chosen but runs nothing; the prompt stays.
    app.pick("?GLO:CLASIF_DTE", "TipoNomina").type("?glo:desde", "1").type("?glo:hasta", "2");
    EXPECT_FALSE(app.visible("?Button6"));
    EXPECT_EQ(app.text("?LOC:NIVEL"), "Ccosto");

    // By rule kinds: the kinds of the rules, the last one chosen, the report choice free.
    app.pick("?LOC:TIPOESTRUC", "De Elementos");
    EXPECT_EQ(app.text("?GLO:CLASIF_DTE"), "Oficio");
    EXPECT_TRUE(app.enabled("?LOC:TIPO"));
    app.pick("?LOC:TIPO", "De Elementos").type("?glo:desde", "A1").type("?glo:hasta", "A1").press("?Button6");
    ASSERT_TRUE(reports.count("WNDT:RPTDRSCDT"));
    EXPECT_EQ(reports["WNDT:RPTDRSCDT"].filtrado,
              "DRS.CLASE_DOTA BETWEEN 'A' AND 'Z' AND DRS.INDICE = 'Oficio' AND DRS.CODINDICE >= 'A1' AND "
              "DRS.CODINDICE <= 'A1'");
    app.press("Salir");
    ui::waitForAllOptions();
    // The preset company level kept its priority through the first run, the chosen level did not.
    std::vector<std::string> expected{"Ccosto:0", "Oficio:0"};
    EXPECT_EQ(names(left.qcl), expected);
    EXPECT_EQ(names(byEmployees.qcl),
              (std::vector<std::string>{"Ccosto:1", "Empleado:0", "Oficio:0", "Sucursal:1"}));
}

// A rule kept under the name of an entry's "..." button hides that button, and only it: its entry
// and the neighbouring button (itself a case) stay.
TEST_P(ClassificationWindows, ControlRulesReachTheLookupButtonsByTheirOwnNames) {
    const std::string definitions = "Informe Definición - Entregas,  por Estructura Administrativa";
    auto openDefinitions = [&] {
        start(qvdt::WinRptDleDrs);
        app.expectWindow(definitions);
    };
    auto openLevelForm = [&] {
        start(qvdt::WinClaDle);
        app.expectWindow("Clasificacion para Recibos de Dotacion");
        app.select("?List", 0).press("?IndicarClasificacion").expectWindow("Asignar Clasificación");
    };
    testsupport::expectEachLookupHidesAlone(
        data, app,
        {
            {"wndt:WinRptDleDrs", openDefinitions, "?CallLookup", "?glo:clase_dota_d", "?CallLookup:2"},
            {"wndt:WinRptDleDrs", openDefinitions, "?CallLookup:2", "?glo:clase_dota_h", "?CallLookup"},
            {"wndt:WinRptDleDrs", openDefinitions, "?Button7:2", "?GLO:FCH_INI", "?Button7"},
            {"wndt:WinRptDleDrs", openDefinitions, "?Button7", "?GLO:FCH_FNL", "?Button7:2"},
            {"wndt:WinRptDleDrs", openDefinitions, "?Button3", "?glo:desde", "?Button4"},
            {"wndt:WinRptDleDrs", openDefinitions, "?Button4", "?glo:hasta", "?Button3"},
            {"Qvdt:FrmDTEQCL", openLevelForm, "?Button3", "?QCL:DESDE", "?Button4"},
            {"Qvdt:FrmDTEQCL", openLevelForm, "?Button4", "?QCL:HASTA", "?Button3"},
        });
}

INSTANTIATE_TEST_SUITE_P(Engines, ClassificationWindows,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
