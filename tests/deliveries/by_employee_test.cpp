// Delivery by employee, pressed through its window and its delivery form on both engines: the
// generation for one employee, a line recorded, corrected and deleted with its audit entries, the
// stock that leaves and comes back, and a write that fails leaving nothing behind.

#include <gtest/gtest.h>

#include "common/pass_through.hpp"
#include "common/procedure_calls.hpp"
#include "common/run_log.hpp"
#include "deliveries/by_employee/delivery_form.hpp"
#include "deliveries/by_employee/employee_deliveries.hpp"
#include "deliveries/employee_window.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/system.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;
using deliverytest::kDelivery;
using suite::Aud;
using suite::Cdt;
using suite::Dlc;
using suite::Dle;
using suite::Dte;
using suite::Emp;
using values::Date;

// Stores a record made in place.
template <typename R>
void put(db::Connection& connection, R record) {
    db::insert(connection, record);
}

class ByEmployee : public deliverytest::EmployeeWindow {
  protected:
    void SetUp() override {
        EmployeeWindow::SetUp();
        auto& c = data.db();
        struct Person {
            const char* code;
            const char* surname;
            const char* sex;
            const char* company;
            const char* state;
        };
        for (Person p :
             {Person{"E000001", "Gómez Pérez", "F", "01", ""}, Person{"E000002", "López", "M", "01", ""},
              Person{"E000003", "Ñúñez", "M", "02", "R"}}) {
            Emp e = deliverytest::employeeOfTrade(p.code, p.surname, p.sex);
            e.compania = p.company;
            e.estado = p.state;
            put(c, e);
        }
        deliverytest::addShirtByTrade(c);
        Cdt boots{"BOT01", "Botas de seguridad", "M", 90000};
        Cdt gloves{"GUA01", "Guantes", "U", 5000};
        for (const Cdt& e : {boots, gloves}) put(c, e);
        for (const char* employee : {"E000001", "E000002"}) {
            put(c, Dte{employee, "CAM01", "M", 2});
            put(c, Dte{employee, "BOT01", "38", 1});
        }
    }

    // Opens the window and sets the period January to April.
    void openForPeriod() {
        open();
        app.type("?GLO:FCH_INI", "01.01.2026").type("?GLO:FCH_FNL", "30.04.2026");
    }
    // A cost centre longer than the twelve characters that the voucher range once held.
    static constexpr const char* kLongCostCentre = "100-OBRA-NORTE-01";
    // Gives E000001 the long cost centre and generates her period: of her two assignments only
    // the shirt is made, since the boots are for the other sex.
    void generateForTheFirstEmployee() {
        data.db().execute(Sql{"UPDATE EMP SET CCOSTO = "} << std::string{kLongCostCentre}
                                                          << " WHERE EMPLEADO = " << std::string{"E000001"});
        openForPeriod();
        app.press("Generar Entregas");
        app.expectMessage("Empleado con inconsistencias:").answer("Aceptar");
        app.expectMessage("Generados 2 Elementos").answer("Aceptar");
    }
    std::vector<Dle> lines(const std::string& employee) {
        return db::select<Dle>(data.db(), Sql{" WHERE EMPLEADO = "} << employee << " ORDER BY CLASE_DOTA");
    }
    std::vector<Aud> audit() { return db::select<Aud>(data.db(), Sql{" ORDER BY CNSAUD"}); }
};

TEST_P(ByEmployee, TheListsFollowTheEmployeeAndTheSettingsHideOthers) {
    open();
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"E000001", "E000002", "E000003"}));
    EXPECT_EQ(app.text("?GLO:FCH_INI"), "1.02.2026") << "the period starts on the delivery date";
    EXPECT_TRUE(app.text("?GLO:FCH_FNL").empty());
    app.press("Por Apellido").type("?EMP:APELLIDO", "L");
    EXPECT_EQ(app.text("?EMP:CCOSTO"), "100");
    app.press("Salir");
    ui::waitForAllOptions();

    // A click on a heading orders by that column: the composed name by the surname alone.
    struct Change {
        const char* code;
        const char* surname;
        Date hired;
    };
    for (Change change : {Change{"E000001", "Zea", Date::fromYmd(2024, 3, 1)},
                          Change{"E000002", "López", Date::fromYmd(2021, 5, 1)},
                          Change{"E000003", "Arias", Date::fromYmd(2023, 1, 9)}}) {
        Emp e = *db::fetch<Emp>(data.db(), {change.code});
        e.apellido = change.surname;
        e.nombre = change.code == std::string{"E000003"} ? "Zoe" : "Ana";
        e.f_ingreso = change.hired;
        db::update(data.db(), e);
    }
    open();
    app.clickHeading("?Browse:1", 1);
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"E000003", "E000002", "E000001"}));
    EXPECT_EQ(app.text("?EMP:EMPLEADO"), "E000003") << "the first row in the new order is the current one";
    app.clickHeading("?Browse:1", 4);
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"E000002", "E000003", "E000001"}))
        << "\"Ingreso\" orders by the hiring date";
    app.press("Salir");
    ui::waitForAllOptions();

    data.setting("EmpXCia", "1");
    data.setting("EmpRet", "S");
    data.setting("EmpRetprueba", "S");
    open();
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"E000001", "E000002"}))
        << "another company's and the retired employee are not listed";
}

TEST_P(ByEmployee, GeneratesOneControlAndLinePerElementByStructureAndNeverTwice) {
    generateForTheFirstEmployee();
    EXPECT_EQ(app.messageText(), "") << "the last assignment passed";
    EXPECT_TRUE(app.checked("?LOC:SOLOESTE"));
    EXPECT_EQ(app.rows("?LIST"), std::vector<std::string>{"CAM01"});

    auto written = lines("E000001");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].valor, 40000) << "unit value times quantity";
    EXPECT_EQ(written[0].dia_prd, 120) << "calendar days of the period";
    EXPECT_EQ(written[0].nro_etg, "1");
    EXPECT_EQ(written[0].apellido, "Gómez Pérez Ana");
    auto control = db::fetch<Dlc>(data.db(), {written[0].cnsdlc});
    ASSERT_TRUE(control);
    EXPECT_EQ(control->codindice, "001");
    EXPECT_EQ(control->cnsdlc.substr(0, 8), "20260201");
    EXPECT_EQ(control->valor, 0) << "the totals stay at zero";
    auto logs = takeLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("Para el Empleado E000001 La Dotacion BOT01 Sexo no corresponde: F - M"),
              std::string::npos)
        << logs[0];

    app.press("Generar Entregas");
    app.expectMessage("Empleado con inconsistencias:").answer("Aceptar");
    app.expectMessage("Generados 1 Elementos").answer("Aceptar");
    app.expectMessage("Elemento ya entregado: CAM01").answer("Aceptar");
    EXPECT_EQ(lines("E000001").size(), 1u) << "no second line";

    // The window's counter numbers the next control, whoever it is for.
    app.press("Por Empleado").type("?EMP:EMPLEADO", "E000002").press("Generar Entregas");
    app.expectMessage("Generados 2 Elementos").answer("Aceptar");
    auto other = lines("E000002");
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].nro_etg, "2");
    EXPECT_EQ(db::select<Dlc>(data.db()).size(), 2u);
}

// When the count of earlier deliveries cannot be made the clerk is told, nothing is delivered, and
// the log says so once, in a line of its own.
TEST_P(ByEmployee, AFailedCountOfEarlierDeliveriesIsLoggedOnceAndDeliversNothing) {
    data.db().execute(Sql{"ALTER TABLE DLC RENAME TO DLC_APARTE"});
    openForPeriod();
    app.press("Generar Entregas");
    // The stop of the failed statement goes on with "Continuar"; the notices that follow are read.
    for (int shown = 0; shown < 6 && !app.messageText().empty(); ++shown) {
        try {
            app.answer("Continuar");
        } catch (const std::runtime_error&) {
            app.answer("Aceptar");
        }
    }
    EXPECT_EQ(app.messageText(), "");
    EXPECT_TRUE(lines("E000001").empty());
    std::string all;
    for (const auto& log : takeLogs()) all += log;
    auto first = all.find(" Verificacion Adelantos");
    ASSERT_NE(first, std::string::npos) << all;
    EXPECT_EQ(all.find(" Verificacion Adelantos", first + 1), std::string::npos) << "once\n" << all;
    EXPECT_EQ(all.find("La Dotacion CAM01  Verificacion"), std::string::npos) << "bare\n" << all;
    data.db().execute(Sql{"ALTER TABLE DLC_APARTE RENAME TO DLC"});
}

TEST_P(ByEmployee, TheVoucherGetsTheLinesPeriodAndTheWindowKeepsItsOwn) {
    struct Seen {
        Date from, to;
        std::string employeeFrom, employeeTo, costCentre;
        int fromDelivery = 0;
    };
    std::vector<Seen> seen;
    qvdt::setProcedureFinder([&](std::string_view name) -> qvdt::Procedure {
        if (name != "NOM02866") return {};
        return [&](qvdt::Context& ctx) {
            seen.push_back({ctx.glo.fch_ini, ctx.glo.fch_fnl, ctx.suiteGlo().e_d, ctx.suiteGlo().e_h,
                            ctx.glo.cco_ini, ctx.glo.desde_entrega});
        };
    });
    generateForTheFirstEmployee();
    app.type("?GLO:FCH_INI", "1.02.2026").press("Ver sólo este periodo");  // unticked: every line
    EXPECT_EQ(app.rows("?LIST"), std::vector<std::string>{"CAM01"});
    app.select("?LIST", 0).press("Recibo");
    app.press("Ver sólo este periodo");
    EXPECT_TRUE(app.rows("?LIST").empty()) << "no control has the window's period";
    app.press("Recibo");
    qvdt::setProcedureFinder({});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].from, Date::fromYmd(2026, 1, 1)) << "the period of the line's control";
    EXPECT_EQ(seen[0].to, Date::fromYmd(2026, 4, 30));
    EXPECT_EQ(seen[0].employeeFrom, "E000001");
    EXPECT_EQ(seen[0].employeeTo, "E000001");
    EXPECT_EQ(seen[0].costCentre, kLongCostCentre) << "the line's cost centre, whole";
    EXPECT_EQ(seen[0].fromDelivery, 1);
    EXPECT_EQ(seen[1].from, Date::fromYmd(2026, 2, 1)) << "with the box ticked, the window's own period";
    EXPECT_EQ(app.text("?GLO:FCH_INI"), "1.02.2026") << "the window's period comes back";
}

TEST_P(ByEmployee, ALineIsRecordedCorrectedAndDeletedWithItsAuditEntries) {
    openForPeriod();
    app.press("Insertar").expectWindow("Insertando Movimiento de Dotacion");
    // The form reads the debug flag of the balance recalculation, which the suite then lists.
    auto debug = db::fetch<suite::Vsv>(data.db(), {std::string{"Wvdt:GenDte"}});
    ASSERT_TRUE(debug);
    EXPECT_EQ(debug->descripcion, "Visualizar debug ogen_dte");
    EXPECT_EQ(debug->valor, "N");
    app.type("?DLE:CLASE_DOTA", "CAM01");
    EXPECT_EQ(app.text("?DLE:CNT_ETG"), "2") << "the assignment's quantity";
    EXPECT_EQ(app.text("?DLE:TLL_DTE"), "M");
    app.type("?DLE:CNT_ETG", "3").type("?DLE:VALOR", "1").press("Aceptar");
    app.expectMessage("Desea Actualizar los datos de la Dotación").answer("No");
    app.expectWindow("Entrega de Elementos por Empleado");
    auto recorded = lines("E000001");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].valor, 60000) << "unit value times quantity, not what was typed";
    EXPECT_EQ(db::fetch<Dte>(data.db(), {std::string{"E000001"}, std::string{"CAM01"}})->cantidad, 2)
        << "the answer No leaves the assignment";
    auto control = db::fetch<Dlc>(data.db(), {recorded[0].cnsdlc});
    ASSERT_TRUE(control);
    EXPECT_EQ(control->nro_etg, "1");
    EXPECT_EQ(control->codindice, "001");
    auto entries = audit();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].imagen, "") << "an insert's first image is blank";
    EXPECT_EQ(entries[1].accion, 1);

    // An element the employee holds no assignment of gets one, without a question.
    app.press("Insertar").type("?DLE:CLASE_DOTA", "GUA01").type("?DLE:CNT_ETG", "1").press("Aceptar");
    app.expectWindow("Entrega de Elementos por Empleado");
    auto made = db::fetch<Dte>(data.db(), {std::string{"E000001"}, std::string{"GUA01"}});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->estado, 1);
    EXPECT_EQ(made->ult_etg, kDelivery);

    // A change keeps a typed value and, with Sí, brings the assignment in step.
    app.select("?LIST", 0).press("Cambiar").expectWindow("Cambiando Movimiento de Dotacion");
    EXPECT_FALSE(app.enabled("?DLE:CLASE_DOTA"));
    app.type("?DLE:CNT_ETG", "4").type("?DLE:VALOR", "12345").press("Aceptar");
    app.expectMessage("Desea Actualizar los datos de la Dotación").answer("Sí");
    app.expectWindow("Entrega de Elementos por Empleado");
    recorded = lines("E000001");
    EXPECT_EQ(recorded[0].valor, 12345);
    EXPECT_EQ(recorded[0].cnt_etg, 4);
    EXPECT_EQ(db::fetch<Dte>(data.db(), {std::string{"E000001"}, std::string{"CAM01"}})->cantidad, 4);
    entries = audit();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[4].accion, 9);
    EXPECT_EQ(entries[5].accion, 2);
    EXPECT_NE(entries[4].imagen, entries[5].imagen) << "both images, before and after";

    // Deleting a line of an element without an assignment makes none.
    db::remove(data.db(), *made);
    app.select("?LIST", 1).press("Borrar").press("Aceptar");
    app.expectWindow("Entrega de Elementos por Empleado");
    EXPECT_EQ(lines("E000001").size(), 1u);
    EXPECT_FALSE(db::fetch<Dte>(data.db(), {std::string{"E000001"}, std::string{"GUA01"}}));
    entries = audit();
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[7].accion, 3);

    // A closed control takes no new line: the next one gets a control of its own.
    data.db().execute(Sql{"UPDATE DLC SET ESTADO = "} << std::string{"1"});
    app.press("Por Empleado").type("?EMP:EMPLEADO", "E000002");
    app.press("Insertar").type("?DLE:CLASE_DOTA", "CAM01").press("Aceptar");
    app.expectMessage("Desea Actualizar los datos de la Dotación").answer("No");
    app.expectWindow("Entrega de Elementos por Empleado");
    auto second = lines("E000002");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0].cnsdlc, recorded[0].cnsdlc);
}

// Closes every control with the totals of its lines, as the closing does.
void closeControls(db::Connection& c) {
    c.execute(Sql{"UPDATE DLE SET ESTADO = "} << std::string{"1"});
    c.execute(Sql{"UPDATE DLC SET ESTADO = "}
              << std::string{"1"}
              << ", CNT_ETG = (SELECT COALESCE(SUM(CNT_ETG), 0) FROM DLE WHERE DLE.CNSDLC = DLC.CNSDLC)"
                 ", VALOR = (SELECT COALESCE(SUM(VALOR), 0) FROM DLE WHERE DLE.CNSDLC = DLC.CNSDLC)"
                 ", TOTALEMP = (SELECT COUNT(*) FROM DLE WHERE DLE.CNSDLC = DLC.CNSDLC)");
}

// A line whose control was closed is refused on "Aceptar" before anything is asked, and again
// inside the change when the control closes while a question is open: nothing changes.
TEST_P(ByEmployee, ALineOfAClosedControlIsNeitherChangedNorDeleted) {
    openForPeriod();
    app.press("Insertar").type("?DLE:CLASE_DOTA", "CAM01").press("Aceptar");
    app.expectMessage("Desea Actualizar").answer("No");
    app.expectWindow("Entrega de Elementos por Empleado");
    closeControls(data.db());
    const Dle recorded = lines("E000001").at(0);
    const auto entries = audit().size();
    auto unchanged = [&] {
        auto now = lines("E000001");
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(std::tie(now[0].cnt_etg, now[0].valor, now[0].tll_dte),
                  std::tie(recorded.cnt_etg, recorded.valor, recorded.tll_dte));
        EXPECT_EQ(db::fetch<Dte>(data.db(), {std::string{"E000001"}, std::string{"CAM01"}})->cantidad, 2);
        EXPECT_EQ(audit().size(), entries);
        EXPECT_EQ(testsupport::invariantViolations(data.db()), std::vector<std::string>{});
    };
    for (const char* button : {"Cambiar", "Borrar"}) {
        SCOPED_TRACE(button);
        app.select("?LIST", 0).press(button);
        if (button == std::string{"Cambiar"}) app.type("?DLE:CNT_ETG", "5");
        app.press("Aceptar").expectMessage("ya no está abierto: su entrega no se puede cambiar ni borrar");
        app.answer("Aceptar");
        EXPECT_EQ(app.messageText(), "") << "nothing asked";
        app.press("Cancelar").expectWindow("Entrega de Elementos por Empleado");
        unchanged();
    }

    // Closed while the clerk answers the assignment's question.
    data.db().execute(Sql{"UPDATE DLC SET ESTADO = "} << std::string{});
    for (const char* button : {"Cambiar", "Borrar"}) {
        SCOPED_TRACE(std::string{button} + " while the control closes");
        app.select("?LIST", 0).press(button);
        if (button == std::string{"Cambiar"}) app.type("?DLE:CNT_ETG", "5");
        app.press("Aceptar").expectMessage("Desea Actualizar");
        closeControls(data.db());
        app.answer("Sí").expectMessage("ya no está abierto").answer("Continuar");
        app.press("Cancelar").expectWindow("Entrega de Elementos por Empleado");
        unchanged();
        data.db().execute(Sql{"UPDATE DLC SET ESTADO = "} << std::string{});
    }
}

// One line of an element for an employee in a period: a second one is refused in words before
// anything is written, whether the first one's control is open or closed, and the form keeps
// what was typed.
TEST_P(ByEmployee, ASecondLineOfTheElementInThePeriodIsRefusedAndTheFormStays) {
    openForPeriod();
    app.press("Insertar").type("?DLE:CLASE_DOTA", "CAM01").press("Aceptar");
    app.expectMessage("Desea Actualizar").answer("No");
    app.expectWindow("Entrega de Elementos por Empleado");
    const auto entries = audit().size();
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed control" : "open control");
        if (closed) closeControls(data.db());
        app.press("Insertar")
            .type("?DLE:CLASE_DOTA", "CAM01")
            .type("?DLE:CNT_ETG", "3")
            .type("?DLE:TLL_DTE", "L");
        app.press("Aceptar").expectMessage(
            "El empleado E000001 ya tiene su entrega de CAM01 en este período.");
        app.answer("Aceptar");
        EXPECT_EQ(app.messageText(), "") << "nothing asked";
        app.expectWindow("Insertando Movimiento de Dotacion");
        EXPECT_EQ(app.text("?DLE:CNT_ETG"), "3");
        EXPECT_EQ(app.text("?DLE:TLL_DTE"), "L");
        app.press("Cancelar").expectWindow("Entrega de Elementos por Empleado");
        EXPECT_EQ(lines("E000001").size(), 1u);
        EXPECT_EQ(db::select<Dlc>(data.db()).size(), 1u) << "no control made for it";
        EXPECT_EQ(audit().size(), entries);
        EXPECT_EQ(testsupport::invariantViolations(data.db()), std::vector<std::string>{});
    }
}

// A change of quantity or size revalues the line at its own unit value; a value the clerk typed
// stays. The closing then adds the values the lines hold.
TEST_P(ByEmployee, AChangedQuantityOrSizeRevaluesTheLineUnlessAValueIsTyped) {
    openForPeriod();
    app.press("Insertar").type("?DLE:CLASE_DOTA", "CAM01").press("Aceptar");
    app.expectMessage("Desea Actualizar").answer("No");
    app.expectWindow("Entrega de Elementos por Empleado");
    ASSERT_EQ(lines("E000001").at(0).valor, 40000) << "2 at 20,000";
    struct Step {
        const char* quantity;  // nullptr: left as it is
        const char* size;
        const char* value;
        double quantityAfter, valueAfter;
    };
    for (Step step : {Step{"3", nullptr, nullptr, 3, 60000}, Step{nullptr, "L", nullptr, 3, 60000},
                      Step{"1", nullptr, "5000", 1, 5000}, Step{"2", nullptr, nullptr, 2, 10000},
                      Step{nullptr, nullptr, "7000", 2, 7000}}) {
        SCOPED_TRACE(step.valueAfter);
        app.select("?LIST", 0).press("Cambiar");
        if (step.quantity) app.type("?DLE:CNT_ETG", step.quantity);
        if (step.size) app.type("?DLE:TLL_DTE", step.size);
        if (step.value) app.type("?DLE:VALOR", step.value);
        app.press("Aceptar").expectMessage("Desea Actualizar").answer("No");
        app.expectWindow("Entrega de Elementos por Empleado");
        auto line = lines("E000001").at(0);
        EXPECT_EQ(line.cnt_etg, step.quantityAfter);
        EXPECT_EQ(line.valor, step.valueAfter);
    }
    closeControls(data.db());
    EXPECT_EQ(testsupport::invariantViolations(data.db()), std::vector<std::string>{});
}

TEST_P(ByEmployee, StockLeavesWhenTheMonthIsOpenAndOnlyStockThatLeftComesBack) {
    data.setting("Qvdt:MnjInv", "S");
    data.setting("Qvdt:Descarga", "G");
    suite::Sai balance{"01", "01", "2026", "02", "ART-CAM", "M", 5};
    balance.saldo = 5;
    db::insert(data.db(), balance);
    openForPeriod();

    app.press("Insertar").type("?DLE:CLASE_DOTA", "CAM01").type("?DLE:CNT_ETG", "6").press("Aceptar");
    app.expectMessage("No hay existencias del artículo 6").answer("Aceptar");
    app.type("?DLE:CNT_ETG", "5").press("Aceptar");  // all there is passes
    app.expectMessage("Desea Actualizar").answer("No");
    app.expectMessage("Desea Dar salida a artículos de Bodega ?").answer("Sí");
    app.expectMessage("no se dio salida a los artículos").answer("Aceptar");
    app.expectWindow("Entrega de Elementos por Empleado");
    auto first = lines("E000001");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].mvi_salida, 0) << "without an inventory month nothing moved";
    EXPECT_TRUE(db::select<suite::Mvm>(data.db()).empty());

    put(data.db(), suite::Cai{"01", "01", "2026", "1", ""});
    app.press("Por Empleado").type("?EMP:EMPLEADO", "E000002");
    app.press("Insertar").type("?DLE:CLASE_DOTA", "CAM01").type("?DLE:CNT_ETG", "1").press("Aceptar");
    app.expectMessage("Desea Actualizar").answer("No");
    app.expectMessage("Desea Dar salida a artículos de Bodega ?").answer("Sí");
    app.expectWindow("Entrega de Elementos por Empleado");
    auto issued = lines("E000002");
    ASSERT_EQ(issued.size(), 1u);
    EXPECT_NE(issued[0].mvi_salida, 0);
    auto moved = db::select<suite::Mvm>(data.db());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].db_cr, "CR");
    EXPECT_EQ(moved[0].q_mvmes, 1);

    // Four are left; a change counts the one this line already took, and no more.
    app.select("?LIST", 0).press("Cambiar").type("?DLE:CNT_ETG", "6").press("Aceptar");
    app.expectMessage("No hay existencias del artículo 6").answer("Aceptar");
    app.type("?DLE:CNT_ETG", "5").press("Aceptar");
    app.expectMessage("Desea Actualizar").answer("No");
    app.expectWindow("Entrega de Elementos por Empleado");
    EXPECT_EQ(lines("E000002")[0].cnt_etg, 5);
    EXPECT_EQ(lines("E000002")[0].mvi_salida, issued[0].mvi_salida) << "still the one issue";
    moved = db::select<suite::Mvm>(data.db(), Sql{" ORDER BY CNSMVM"});
    ASSERT_EQ(moved.size(), 2u) << "the four more leave with the change";
    EXPECT_EQ(moved[1].db_cr, "CR");
    EXPECT_EQ(moved[1].q_mvmes, 4);

    app.select("?LIST", 0).press("Borrar").press("Aceptar");
    app.expectMessage("Desea Actualizar").answer("No");
    app.expectMessage("Desea Devolver artículos a Bodega ?").answer("Sí");
    app.expectWindow("Entrega de Elementos por Empleado");
    EXPECT_TRUE(lines("E000002").empty());
    moved = db::select<suite::Mvm>(data.db(), Sql{" ORDER BY CNSMVM"});
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[2].db_cr, "DB");
    EXPECT_EQ(moved[2].q_mvmes, 5) << "all five come back";

    // The first line's stock never left: deleting it offers no return.
    app.press("Por Empleado").type("?EMP:EMPLEADO", "E000001");
    app.select("?LIST", 0).press("Borrar").press("Aceptar");
    app.expectMessage("Desea Actualizar").answer("No");
    app.expectWindow("Entrega de Elementos por Empleado");
    EXPECT_TRUE(lines("E000001").empty());
    EXPECT_EQ(db::select<suite::Mvm>(data.db()).size(), 3u);
}

// A closed inventory month is told where it matters: a period may not start in it (the start
// becomes today), and no stock leaves in it, while the line is still recorded. Without a legal
// minimum salary for the delivery year the window says so and does not open.
TEST_P(ByEmployee, AClosedInventoryMonthAndAMissingMinimumSalaryAreTold) {
    data.setting("Qvdt:MnjInv", "S");
    data.setting("Qvdt:Descarga", "G");
    constexpr const char* kClosed = "El calendario de inventario está cerrado para el año - mes - bodega";
    put(data.db(), suite::Cai{"01", "01", "2026", "1", "C"});
    open();
    app.type("?GLO:FCH_INI", "15.01.2026").expectMessage(kClosed).answer("Aceptar");
    EXPECT_EQ(app.text("?GLO:FCH_INI"), "10.02.2026") << "the start becomes today";
    EXPECT_TRUE(app.focused("?GLO:FCH_INI"));
    app.type("?GLO:FCH_INI", "1.03.2026");
    EXPECT_EQ(app.messageText(), "") << "a month without a calendar row lets the date stand";
    EXPECT_EQ(app.text("?GLO:FCH_INI"), "1.03.2026");

    // The month closes after the period was set: the line goes in, its stock stays.
    app.type("?GLO:FCH_INI", "1.02.2026").type("?GLO:FCH_FNL", "30.04.2026");
    suite::Sai balance{"01", "01", "2026", "02", "ART-CAM", "M", 5};
    balance.saldo = 5;
    put(data.db(), balance);
    put(data.db(), suite::Cai{"01", "01", "2026", "2", "C"});
    app.press("Insertar").type("?DLE:CLASE_DOTA", "CAM01").press("Aceptar");
    app.expectMessage("Desea Actualizar").answer("No");
    app.expectMessage("Desea Dar salida a artículos de Bodega ?").answer("Sí");
    app.expectMessage(kClosed).answer("Aceptar");
    app.expectWindow("Entrega de Elementos por Empleado");
    auto recorded = lines("E000001");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].mvi_salida, 0);
    EXPECT_TRUE(db::select<suite::Mvm>(data.db()).empty());

    // An element taken out of the catalogue meanwhile is refused at "Aceptar"; the form stays open.
    app.press("Insertar").type("?DLE:CLASE_DOTA", "GUA01");
    data.db().execute(Sql{"DELETE FROM CDT WHERE CLASE_DOTA = "} << std::string{"GUA01"});
    app.press("Aceptar").expectMessage("Clase de dotacion No definidaGUA01").answer("Aceptar");
    app.expectWindow("Insertando Movimiento de Dotacion");
    EXPECT_TRUE(app.focused("?DLE:CNT_ETG"));
    app.press("Cancelar");
    EXPECT_EQ(lines("E000001").size(), 1u);
    app.expectWindow("Entrega de Elementos por Empleado").press("Salir");
    ui::waitForAllOptions();

    data.db().execute(Sql{"DELETE FROM ESSO"});
    qvdt::startProcedure("Qvdt:SlcEntEMP", [](qvdt::Context& ctx) {
        ctx.glo.fch_etg = kDelivery;
        qvdt::SlcEntEmp(ctx);
    });
    app.expectMessage("Tabla ESSO SAL_MIN_LEGA = 0  ").answer("Aceptar");
    ui::waitForAllOptions();
    EXPECT_TRUE(app.windowTitles().empty()) << "the window does not open";
}

TEST_P(ByEmployee, AFailedWriteLeavesNoAssignmentControlLineNorAuditEntry) {
    // Stored settings are read without a write, so the writes counted are the form's own.
    data.setting("Qvdt:Descarga", "R");
    data.setting("Qvdt:MnjInv", "N");
    data.setting("Wvdt:GenDte", "N");
    const std::string employee = "E000001", element = "GUA01";
    auto nothingKept = [&] {
        EXPECT_FALSE(db::fetch<Dte>(data.db(), {employee, element}));
        EXPECT_TRUE(db::select<Dlc>(data.db()).empty());
        EXPECT_TRUE(lines(employee).empty());
        EXPECT_TRUE(audit().empty());
    };
    // The assignment, the control, the line, the two audit entries and the commit may each fail.
    int failuresSeen = 0;
    for (int failing = 1; failing <= 10; ++failing) {
        SCOPED_TRACE(failing);
        int response = 0;
        qvdt::startProcedure("Wndt:FrmDLEporEmp", [&, failing](qvdt::Context& ctx) {
            ctx.glo.fch_ini = Date::fromYmd(2026, 1, 1);
            ctx.glo.fch_fnl = Date::fromYmd(2026, 4, 30);
            ctx.glo.fch_etg = kDelivery;
            ctx.buffer<Emp>() = *db::fetch<Emp>(ctx.db(), {employee});
            ctx.globalRequest = suite::InsertRecord;
            ctx.db().faults().failWrite(failing);
            qvdt::FrmDlePorEmp(ctx);
            ctx.db().faults().failWrite(0);
            response = ctx.globalResponse;
        });
        app.expectWindow("Insertando Movimiento de Dotacion");
        app.type("?DLE:CLASE_DOTA", element).type("?DLE:CNT_ETG", "1").press("Aceptar");
        if (app.messageText().find("fallo de escritura provocado") == std::string::npos) {
            ui::waitForAllOptions();
            EXPECT_EQ(response, suite::RequestCompleted);
            break;
        }
        ++failuresSeen;
        app.answer("Continuar");
        nothingKept();
        // The form is still open with what was typed, and the next try keeps everything.
        app.expectWindow("Insertando Movimiento de Dotacion").press("Aceptar");
        ui::waitForAllOptions();
        EXPECT_EQ(response, suite::RequestCompleted);
        ASSERT_EQ(lines(employee).size(), 1u);
        EXPECT_EQ(lines(employee)[0].valor, 5000);
        EXPECT_TRUE(db::fetch<Dte>(data.db(), {employee, element}));
        EXPECT_EQ(audit().size(), 2u);
        for (const char* table : {"DLE", "DLC", "AUD"})
            data.db().execute(Sql{"DELETE FROM "} << Sql::identifier(table));
        data.db().execute(Sql{"DELETE FROM DTE WHERE CLASE_DOTA = "} << element);
    }
    EXPECT_GE(failuresSeen, 5);
}

// With the stock leaving at recording, every write of the form fails in turn: the movement line
// is told as the error text and the engine's words alone, every other write in the full form
// with the table and the statement, and nothing is kept.
TEST_P(ByEmployee, AFailedMovementLineIsToldWithoutTableNorStatement) {
    // Stored, so that reading them writes nothing and the writes counted are the form's own.
    data.setting("Qvdt:MnjInv", "S");
    data.setting("Qvdt:Descarga", "G");
    data.setting("INVENTARIO_SAI", "N");
    data.setting("Wvdt:GenDte", "N");
    suite::Sai balance{"01", "01", "2026", "02", "ART-CAM", "M", 5};
    balance.saldo = 5;
    db::insert(data.db(), balance);
    put(data.db(), suite::Cai{"01", "01", "2026", "1", ""});
    const std::string failure = "fallo de escritura provocado";
    const std::string shortForm = std::string{qvdt::kStatementFailed} + " " + failure;
    int toldShort = 0, failuresSeen = 0;
    for (int failing = 1; failing <= 20; ++failing) {
        SCOPED_TRACE(failing);
        qvdt::startProcedure("Wndt:FrmDLEporEmp", [&, failing](qvdt::Context& ctx) {
            ctx.glo.fch_ini = Date::fromYmd(2026, 1, 1);
            ctx.glo.fch_fnl = Date::fromYmd(2026, 4, 30);
            ctx.glo.fch_etg = kDelivery;
            ctx.glo.compania = ctx.glo.ciausr = "01";
            ctx.glo.bodega = "01";
            ctx.glo.traninvsalida = "02";
            ctx.glo.usuario = "prueba";
            ctx.buffer<Emp>() = *db::fetch<Emp>(ctx.db(), {std::string{"E000001"}});
            ctx.globalRequest = suite::InsertRecord;
            ctx.db().faults().failWrite(failing);
            qvdt::FrmDlePorEmp(ctx);
            ctx.db().faults().failWrite(0);
        });
        app.expectWindow("Insertando Movimiento de Dotacion");
        app.type("?DLE:CLASE_DOTA", "CAM01")
            .type("?DLE:CNT_ETG", "1")
            .type("?DLE:TLL_DTE", "M")
            .press("Aceptar");
        app.expectMessage("Desea Actualizar").answer("No");
        app.expectMessage("Desea Dar salida a artículos de Bodega ?").answer("Sí");
        std::string said = app.messageText();
        if (said.find(failure) == std::string::npos) {
            ui::waitForAllOptions();
            break;
        }
        ++failuresSeen;
        if (said == shortForm)
            ++toldShort;
        else
            EXPECT_EQ(said.rfind(std::string{qvdt::kStatementFailed} + " DLE ", 0), 0u) << said;
        app.answer("Continuar");
        app.expectWindow("Insertando Movimiento de Dotacion").press("Cancelar");
        ui::waitForAllOptions();
        EXPECT_TRUE(lines("E000001").empty());
        EXPECT_TRUE(db::select<suite::Mvm>(data.db()).empty());
    }
    EXPECT_GE(failuresSeen, 5);
    EXPECT_EQ(toldShort, 1) << "one write holds the movement line";
    ASSERT_EQ(db::select<suite::Mvm>(data.db()).size(), 1u) << "the run that fails nothing issues";
}

INSTANTIATE_TEST_SUITE_P(Engines, ByEmployee, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
