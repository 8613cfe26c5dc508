// The delivery controls with their lines, and the deletes of one control or one line, pressed
// through their windows on both engines.

#include <gtest/gtest.h>

#include "deliveries/queries/control_details.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "support/delivery_rows.hpp"
#include "support/module_fixture.hpp"

namespace {

using suite::Dlc;
using suite::Dle;

// Each test starts from the same rows: control "A" with two lines, "C" with one and "NUEVO" with
// none. Tests press buttons in the window and then read the tables through `data`, so a list that
// merely looks right isn't enough to pass.
class ControlDetails : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        data.grant({"Qvdt:SlcDLE", "Wvdt:SlcDLC"});
        suite::Cdt shirt{"CAM01", "Camisa de dril"};
        db::insert(data.db(), shirt);
        // Only the first element names `std::pair`; the type of the list is deduced from it, and
        // the braces that follow convert to it.
        for (auto [code, surname] : {std::pair{"E001", "Pérez Gómez"}, {"E002", "Ñúñez"}}) {
            suite::Emp e;
            e.empleado = code;
            e.apellido = surname;
            e.nombre = "Ana";
            db::insert(data.db(), e);
        }
        // "NUEVO" has no line yet, as a control that a generation elsewhere has just made.
        for (const char* number : {"A", "NUEVO", "C"}) {
            Dlc control = testsupport::marchControl(number, "CAM01");
            // The three controls get the same totals, whatever lines they have. That makes
            // `totalemp` a fixed 2, which a later test uses to see that deleting a line leaves the
            // totals alone.
            control.cnt_etg = 3;
            control.valor = 30000;
            control.totalemp = 2;
            db::insert(data.db(), control);
        }
        for (auto [control, employee] : {std::pair{"A", "E001"}, {"A", "E002"}, {"C", "E001"}}) {
            Dle line = testsupport::deliveryLine(control, employee, "CAM01", 1);
            db::insert(data.db(), line);
        }
    }
    // Several tests end with their window still open. It is closed here, while the database member
    // still exists.
    void TearDown() override { app.closeEverything(); }

    // `control` is captured by value, so the procedure has its own copy and doesn't depend on the
    // caller's string. An empty string opens the window with no control at all.
    void open(const std::string& control) {
        qvdt::startProcedure("Qvdt:SlcDLE", [control](qvdt::Context& ctx) { qvdt::SlcDle(ctx, control); });
        app.expectWindow("Consultar Detalles de Entregas por Período");
    }
    bool exists(const char* control) { return db::fetch<Dlc>(data.db(), {std::string{control}}).has_value(); }
    // The count is cast to a signed `long` so that it compares with plain integer literals without
    // mixing signedness.
    long lines(const char* control) {
        return static_cast<long>(
            db::select<Dle>(data.db(), db::Sql{" WHERE CNSDLC = "} << std::string{control}).size());
    }

    // Declared before `app` because members are destroyed in reverse order: the driver goes first,
    // the database after it.
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(ControlDetails, ShowsTheGivenControlWithItsLinesAndTheTwinShowsAll) {
    open("A");
    EXPECT_EQ(app.rows("?Browse:1"), std::vector<std::string>{"CAM01"});
    EXPECT_EQ(app.rows("?Browse:4"), (std::vector<std::string>{"E001", "E002"}));
    EXPECT_TRUE(app.visible("Borrar Control"));
    app.press("Salir");
    ui::waitForAllOptions();

    // With no control given there is nothing to delete, so both delete buttons are hidden as well
    // as both lists empty.
    open("");
    EXPECT_TRUE(app.rows("?Browse:1").empty());
    EXPECT_TRUE(app.rows("?Browse:4").empty());
    EXPECT_FALSE(app.visible("Borrar Control"));
    EXPECT_FALSE(app.visible("Borrarr Empleado"));
    app.press("Salir");
    ui::waitForAllOptions();

    qvdt::startProcedure("Wvdt:SlcDLC", qvdt::SlcDlc);
    app.expectWindow("Consultar Entregas por Período");
    EXPECT_EQ(app.rows("?Browse:1").size(), 3u);
    EXPECT_FALSE(app.visible("Borrar Control")) << "to read only";
    app.select("?Browse:1", 2);  // "NUEVO", after "A" and "C"
    EXPECT_TRUE(app.rows("?Browse:4").empty());
    app.press("Salir");
}

TEST_P(ControlDetails, DeletingAControlAsksAndTakesItsLinesAndNoOtherControl) {
    open("A");
    app.press("Borrar Control").expectMessage("Va a borrar el Contro de Entregas A").answer("Cancelar");
    app.expectMessage("No se realizo ningun Boorado").answer("Aceptar");
    EXPECT_TRUE(exists("A"));
    EXPECT_EQ(lines("A"), 2);
    EXPECT_TRUE(exists("NUEVO")) << "another control without lines stays";

    app.press("Borrar Control").expectMessage("Va a borrar el Contro de Entregas A").answer("Sí");
    EXPECT_TRUE(app.rows("?Browse:1").empty());
    EXPECT_FALSE(exists("A"));
    EXPECT_EQ(lines("A"), 0);
    EXPECT_TRUE(exists("NUEVO"));
    // "C" shares the element CAM01 and the employee E001 with "A", so a delete that matched on
    // either, and not on the control number, would show up here.
    EXPECT_TRUE(exists("C"));
    app.press("Salir");
    ui::waitForAllOptions();

    // A control without lines goes without a question.
    open("NUEVO");
    app.press("Borrar Control");
    // An empty text rules out both a question and an error message.
    EXPECT_TRUE(app.messageText().empty());
    EXPECT_FALSE(exists("NUEVO"));
}

TEST_P(ControlDetails, AFailedDeleteLeavesTheControlWithAllItsLines) {
    // The lines go first, then the control: the second statement fails.
    qvdt::startProcedure("Qvdt:SlcDLE", [](qvdt::Context& ctx) {
        // The fault belongs to the connection the window works with, which is reached through its
        // context; that is why `open` isn't used. It is set before the window starts, so write 1
        // deletes the lines and write 2, the control, fails.
        ctx.db().faults().failWrite(2);
        qvdt::SlcDle(ctx, "A");
    });
    app.press("Borrar Control").expectMessage("Va a borrar").answer("Sí");
    app.expectMessage("fallo de escritura provocado").answer("Continuar");
    EXPECT_TRUE(exists("A"));
    // Both lines being there shows that the first delete, which had succeeded, was undone with the
    // second.
    EXPECT_EQ(lines("A"), 2);
}

TEST_P(ControlDetails, DeletingALineTakesTheControlOnlyWhenItWasTheLast) {
    open("A");
    // Rows count from 0, so row 1 is E002 and E001 is left.
    app.select("?Browse:4", 1).press("Borrarr Empleado");
    EXPECT_EQ(app.rows("?Browse:4"), std::vector<std::string>{"E001"});
    EXPECT_EQ(lines("A"), 1);
    EXPECT_EQ(db::fetch<Dlc>(data.db(), {std::string{"A"}})->totalemp, 2) << "totals wait for the closing";
    app.press("Salir");
    ui::waitForAllOptions();

    open("C");
    app.select("?Browse:4", 0).press("Borrarr Empleado");
    EXPECT_FALSE(exists("C"));
    EXPECT_TRUE(app.rows("?Browse:1").empty());
    // "NUEVO" has no lines either, so the delete removes the control just emptied and not every
    // empty one.
    EXPECT_TRUE(exists("NUEVO"));
}

// A closed control keeps the totals of its lines: none of them is deleted alone, while the
// whole control still may be.
TEST_P(ControlDetails, ALineOfAClosedControlIsNotDeletedAlone) {
    // Written straight to the table before the window opens, so the control is already closed when
    // it is shown. CNT_ETG becomes 2 in place of the 3 from `SetUp`.
    data.db().execute(db::Sql{"UPDATE DLC SET ESTADO = "} << std::string{"1"} << ", CNT_ETG = " << 2
                                                          << " WHERE CNSDLC = " << std::string{"A"});
    open("A");
    app.select("?Browse:4", 1).press("Borrarr Empleado");
    app.expectMessage("El control de entregas A ya no está abierto: no se borró nada.").answer("Aceptar");
    EXPECT_EQ(lines("A"), 2);
    EXPECT_EQ(app.rows("?Browse:4"), (std::vector<std::string>{"E001", "E002"}));
    app.press("Borrar Control").expectMessage("Va a borrar").answer("Sí");
    EXPECT_FALSE(exists("A"));
    EXPECT_EQ(lines("A"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ControlDetails, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
