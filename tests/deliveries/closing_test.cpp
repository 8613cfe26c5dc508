// The closing and reopening of delivery controls, pressed through the window on both engines:
// totals from the lines, the states of lines and controls, the marks, "Todos" beyond the rows on
// screen, and a failure that leaves a control as it was.

#include <gtest/gtest.h>

#include "deliveries/closing/closing.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/endowment.hpp"
#include "support/delivery_rows.hpp"
#include "support/module_fixture.hpp"

namespace {

using suite::Dlc;
using suite::Dle;

class Closing : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        data.grant({"Qvdt:TagDLCc", "Qvdt:SlcDLE"});
        suite::Cdt shirt{"CAM01", "Camisa de dril"};
        db::insert(data.db(), shirt);
        // In element order: A (CAM01), B (GUA01, no lines), C (PAN01).
        addControl("A", "CAM01");
        addControl("B", "GUA01");
        addControl("C", "PAN01");
        addLine("A", "E001", 1.5, 100.25, "");
        addLine("A", "E002", 2, 200, "E");
        addLine("C", "E001", 3, 30, "");
    }
    void TearDown() override { app.closeEverything(); }

    void addControl(const std::string& number, const std::string& element, const std::string& state = "") {
        // Totals that a closing must replace with its lines'.
        Dlc control = testsupport::marchControl(number, element);
        control.cnt_etg = control.valor = control.totalemp = 99;
        control.estado = state;
        db::insert(data.db(), control);
    }
    void addLine(const std::string& control, const std::string& employee, double quantity, double value,
                 const std::string& state) {
        Dle line = testsupport::deliveryLine(control, employee, "CAM01", quantity, value);
        line.estado = state;
        db::insert(data.db(), line);
    }
    void open() {
        qvdt::startProcedure("Qvdt:TagDLCc", qvdt::TagDlcc);
        app.expectWindow("Cierre de Entregas");
    }
    Dlc control(const std::string& number) { return *db::fetch<Dlc>(data.db(), {number}); }
    std::vector<std::string> lineStates(const std::string& number) {
        std::vector<std::string> states;
        for (const Dle& line :
             db::select<Dle>(data.db(), db::Sql{" WHERE CNSDLC = "} << number << " ORDER BY EMPLEADO"))
            states.push_back(line.estado);
        return states;
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(Closing, AMarkedControlClosesWithItsLinesAndExactTotals) {
    open();
    EXPECT_EQ(app.rows("?List").size(), 3u);
    app.activate("?List", 0).press("Procesar Marcados");
    EXPECT_TRUE(app.messageText().empty()) << "one control was closed";

    Dlc a = control("A");
    EXPECT_EQ(a.estado, "1");
    EXPECT_DOUBLE_EQ(a.cnt_etg, 3.5) << "quantities add up with their decimals";
    EXPECT_DOUBLE_EQ(a.valor, 300.25);
    EXPECT_EQ(a.totalemp, 2);
    EXPECT_EQ(lineStates("A"), (std::vector<std::string>{"1", "1"})) << "the printed line closes too";
    EXPECT_EQ(control("C").estado, "") << "not marked";
    EXPECT_EQ(control("C").cnt_etg, 99);
    EXPECT_EQ(app.rows("?List"), (std::vector<std::string>{"1", "", ""}));
    EXPECT_EQ(app.icons("?List", 0), (std::vector<int>{1, 0, 0})) << "ticked when closed, unticked when open";

    // The mark went with the processing: nothing is left to process.
    app.press("Procesar Marcados").expectMessage("No efectuo el Cierre").answer("Aceptar");

    // The check box shows the open controls only.
    app.press("Mostrar solo los no cerrados");
    EXPECT_EQ(app.rows("?List"), (std::vector<std::string>{"", ""}));
    app.press("Mostrar solo los no cerrados");
    EXPECT_EQ(app.rows("?List").size(), 3u);

    // Reopening: the control and its closed lines back to open; a printed line ends blank.
    app.activate("?List", 0);
    EXPECT_TRUE(app.enabled("Deshacer"));
    app.press("Deshacer");
    EXPECT_TRUE(app.messageText().empty());
    EXPECT_EQ(control("A").estado, "");
    EXPECT_EQ(lineStates("A"), (std::vector<std::string>{"", ""}));
}

TEST_P(Closing, TodosTakesEveryControlTheFilterPassesAndAControlWithoutLinesClosesEmpty) {
    // More controls than the list holds at a time.
    for (int i = 0; i < 130; ++i) addControl("Z" + std::to_string(1000 + i), "ZAP01");
    addControl("Y", "CAM01", "1");
    open();
    app.press("Todos");
    EXPECT_TRUE(app.messageText().empty());
    int open = static_cast<int>(db::asInteger(
        data.db().single(db::Sql{"SELECT COUNT(*) FROM DLC WHERE ESTADO = "} << std::string{})));
    EXPECT_EQ(open, 0);
    Dlc b = control("B");
    EXPECT_EQ(b.estado, "1");
    EXPECT_EQ(b.cnt_etg, 0);
    EXPECT_EQ(b.valor, 0);
    EXPECT_EQ(b.totalemp, 0);
    EXPECT_EQ(control("Y").cnt_etg, 0) << "an already closed control is counted again";
    EXPECT_EQ(control("Z1129").estado, "1");

    // "Deshacer" after "Todos" reopens every listed control.
    app.press("Deshacer");
    open = static_cast<int>(db::asInteger(
        data.db().single(db::Sql{"SELECT COUNT(*) FROM DLC WHERE ESTADO = "} << std::string{})));
    EXPECT_EQ(open, 134);
}

TEST_P(Closing, TheEntryLocatesByElementAndTheDetailsShowTheHighlightedControl) {
    open();
    app.type("?DLC:CLASE_DOTA", "PAN").press("Consultar Detalles");
    app.expectWindow("Consultar Detalles de Entregas por Período");
    EXPECT_EQ(app.rows("?Browse:1"), std::vector<std::string>{"PAN01"});
    app.press("Salir");
    app.within("Cierre de Entregas");

    // All but A, by inverting A's mark.
    app.activate("?List", 0).press("Invertir Marcas").press("Procesar Marcados");
    EXPECT_EQ(control("A").estado, "");
    EXPECT_EQ(control("B").estado, "1");
    EXPECT_EQ(control("C").estado, "1");
}

TEST_P(Closing, AFailureLeavesTheControlAndItsLinesAsTheyWereAndIsTold) {
    // The lines and the control of A, those of C, and the commit: each may fail.
    for (int failing : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(failing);
        qvdt::startProcedure("Qvdt:TagDLCc", [failing](qvdt::Context& ctx) {
            ctx.db().faults().failWrite(failing);
            qvdt::TagDlcc(ctx);
        });
        app.expectWindow("Cierre de Entregas");
        app.activate("?List", 0).activate("?List", 2).press("Procesar Marcados");
        app.expectMessage("fallo de escritura provocado");
        EXPECT_NE(app.messageText().find(" DLE "), std::string::npos) << app.messageText();
        EXPECT_EQ(app.messageText().find("UPDATE "), std::string::npos)
            << "the statement goes to the clipboard";
        app.answer("Continuar");
        EXPECT_TRUE(app.messageText().empty()) << "told once";
        EXPECT_EQ(control("A").estado, "");
        EXPECT_EQ(control("A").cnt_etg, 99);
        EXPECT_EQ(lineStates("A"), (std::vector<std::string>{"", "E"}));
        EXPECT_EQ(control("C").estado, "");
        EXPECT_EQ(lineStates("C"), std::vector<std::string>{""});
        app.press("Salir");
        ui::waitForAllOptions();
    }
    // The marks stay after a failure, so the next press closes what was chosen.
    qvdt::startProcedure("Qvdt:TagDLCc", [](qvdt::Context& ctx) {
        ctx.db().faults().failWrite(1);
        qvdt::TagDlcc(ctx);
    });
    app.expectWindow("Cierre de Entregas");
    app.activate("?List", 0).press("Procesar Marcados");
    app.expectMessage("fallo de escritura provocado").answer("Continuar");
    app.press("Procesar Marcados");
    EXPECT_EQ(control("A").estado, "1");
}

INSTANTIATE_TEST_SUITE_P(Engines, Closing, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
