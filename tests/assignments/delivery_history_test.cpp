// The delivery history by employee, pressed through its real window on both engines.

#include <gtest/gtest.h>

#include <cstdio>

#include "assignments/queries/delivery_history.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"
#include "support/module_fixture.hpp"

namespace {

using suite::Dle;
using suite::Dte;
using suite::Emp;
using values::Date;

// Checks a window of three linked lists, where the highlighted employee decides the assignments
// shown and the highlighted assignment decides the deliveries. SetUp seeds a small set of rows
// with deliberate gaps, and the tests start the option, work its lists through app and compare
// rows by position. The same window is also run as a lookup that hands an employee back, over
// several hundred rows, and under different visibility settings. A test that reads what the option
// leaves behind, or starts it again, waits for it to end first.
Emp employee(std::string code, std::string surname, std::string name, std::string company,
             std::string state) {
    Emp e{std::move(code), std::move(surname), std::move(name)};
    e.compania = std::move(company);
    e.estado = std::move(state);
    e.oficio = "SOL";
    return e;
}

class DeliveryHistory : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        data.grant({"Qvdt:SlcEMPDTE"});
        // By code the order is E1, E2, E3, but by surname Alvarez, Martinez, Zapata, that is E1,
        // E3, E2, so a change of order is visible. Company and state vary for the visibility test.
        for (const Emp& e :
             {employee("E1", "Alvarez", "Ana", "01", ""), employee("E2", "Zapata", "Bruno", "02", ""),
              employee("E3", "Martinez", "Carla", "01", "R")})
            add(e);
        add(suite::Dts{"Oficio", "SOL", "Soldador"});
        add(suite::Cdt{"CAM01", "Camisa de dril"});
        // With no catalogue row its description must come out blank, and the assignment must still
        // be listed.
        Dte inactive{"E1", "VIEJO"};  // an element no longer in the catalogue
        inactive.estado = 0;
        add(Dte{"E1", "CAM01", "M", 2});
        add(inactive);
        suite::Dlc control{"20260105",
                           "CAM01",
                           "Oficio",
                           "SOL",
                           Date::fromYmd(2026, 1, 5),
                           Date::fromYmd(2025, 7, 1),
                           Date::fromYmd(2025, 12, 31),
                           "3"};
        add(control);
        // Both lines belong to E1 and CAM01, so they appear together and differ just in whether a
        // control row is found for them.
        for (const char* number : {"20260105", "GONE"}) {  // the second line's control no longer exists
            Dle line{number, "E1", "CAM01"};
            line.cnt_etg = 2;
            line.tll_dte = "M";
            line.oficio = "SOL";
            add(line);
        }
    }
    void TearDown() override { app.closeEverything(); }
    // Takes the record by value, so temporaries and the const items of a loop can be passed alike.
    template <typename R>
    void add(R record) {
        db::insert(data.db(), record);
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(DeliveryHistory, ShowsTheAssignmentsAndDeliveriesOfTheHighlightedEmployee) {
    qvdt::startProcedure("Qvdt:SlcEMPDTE", qvdt::SlcEmpDte);
    app.expectWindow("Historia Entregas por Empleado");
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"E1", "E2", "E3"}));
    EXPECT_EQ(app.rows("?Browse:1", 8)[0], "Soldador");
    EXPECT_EQ(app.text("?EMP:OFICIO"), "SOL") << "the group shows the highlighted employee";
    // The button belongs to the use as a lookup; this start made no such request.
    EXPECT_FALSE(app.visible("Seleccionar"));

    EXPECT_EQ(app.rows("?Browse:2", 1), (std::vector<std::string>{"CAM01", "VIEJO"}));
    EXPECT_EQ(app.icons("?Browse:2", 0), (std::vector<int>{0, 1})) << "ticked when active";
    EXPECT_EQ(app.rows("?Browse:2", 2), (std::vector<std::string>{"Camisa de dril", ""}));
    EXPECT_EQ(app.rows("?Browse:3", 0), (std::vector<std::string>{"5.01.2026", ""}))
        << "a line whose control is gone shows blank date, period, number and structure";
    EXPECT_EQ(app.rows("?Browse:3", 6), (std::vector<std::string>{"3", ""}));
    EXPECT_EQ(app.rows("?Browse:3", 7)[0], "Soldador");

    // Row 1 is VIEJO, for which nothing was delivered.
    app.select("?Browse:2", 1);
    EXPECT_TRUE(app.rows("?Browse:3").empty()) << "the deliveries follow the assignment";
    app.select("?Browse:1", 1);
    EXPECT_TRUE(app.rows("?Browse:2").empty()) << "the assignments follow the employee";

    // A click on the name's heading orders by surname; on a worked-out column it changes nothing.
    app.clickHeading("?Browse:1", 1);
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"E1", "E3", "E2"}));
    app.clickHeading("?Browse:1", 8);
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"E1", "E3", "E2"}));
    // Typing a code replaces the order by surname with the order by code, which puts E2 back in
    // row 1.
    app.type("?EMP:EMPLEADO", "E2");
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"E1", "E2", "E3"}))
        << "the tab's order comes back";
    EXPECT_EQ(app.current("?Browse:1"), 1);
    app.press("Salir");
}

TEST_P(DeliveryHistory, LocatesBySurnameAndServesAsAnEmployeeLookup) {
    Emp chosen;
    int response = 0;
    // The option fills chosen and response through references once the window has closed, so they
    // may be read after waitForAllOptions and not before.
    qvdt::startProcedure("Qvdt:SlcEMPDTE", [&](qvdt::Context& ctx) {
        ctx.globalRequest = suite::SelectRecord;
        qvdt::SlcEmpDte(ctx);
        chosen = ctx.buffer<Emp>();
        response = ctx.globalResponse;
    });
    app.expectWindow("Historia Entregas por Empleado");
    app.press("Por Apellido").type("?EMP:APELLIDO", "mar");
    // Lower-case letters come after capitals in byte order, so "mar" lies beyond Zapata. "Mar"
    // below finds Martinez, the first surname not before it.
    EXPECT_EQ(app.current("?Browse:1"), 2) << "nothing at or after \"mar\" in byte order: the last row";
    app.type("?EMP:APELLIDO", "Mar");
    EXPECT_EQ(app.current("?Browse:1"), 1);
    EXPECT_EQ(app.text("?EMP:APELLIDO"), "Martinez") << "the entry shows the highlighted row's surname";
    app.press("Seleccionar");
    ui::waitForAllOptions();
    EXPECT_EQ(response, suite::RequestCompleted);
    EXPECT_EQ(chosen.empleado, "E3");
}

TEST_P(DeliveryHistory, GoesToEitherEndOfManyEmployeesAndScrollsBackFromALocatedOne) {
    for (int n = 0; n < 340; ++n) {
        char code[8];
        // Zero padding keeps text order equal to number order. The codes F000 to F339 follow E1,
        // E2 and E3, which makes 343 employees.
        std::snprintf(code, sizeof code, "F%03d", n);
        add(employee(code, "Sosa", "Nombre", "01", ""));
    }
    qvdt::startProcedure("Qvdt:SlcEMPDTE", qvdt::SlcEmpDte);
    app.expectWindow("Historia Entregas por Empleado");
    app.keysIn("?Browse:1", "Ctrl+End");
    EXPECT_EQ(app.text("?EMP:EMPLEADO"), "F339");
    app.keysIn("?Browse:1", "Ctrl+Home");
    EXPECT_EQ(app.text("?EMP:EMPLEADO"), "E1");

    // End holds the last rows; paging up past them reads the ones before, and the highlight
    // and what follows it stay on the row the user is on, keys pressed meanwhile included.
    app.keysIn("?Browse:1", "Ctrl+End");
    for (int i = 0; i < 14; ++i) app.keysIn("?Browse:1", "PgUp, PgUp, PgUp");
    std::string here = app.text("?EMP:EMPLEADO");
    // The helper below takes the digits after the letter, so the test must have stopped on an F
    // code and not on a short one such as E1.
    ASSERT_EQ(here.size(), 4u);
    EXPECT_LT(here, "F139") << "above the rows that End read";
    // Counts from here, which stays fixed while the highlight moves. With F120 one Up gives F119,
    // and the two that follow give F117, three rows before the start.
    auto before = [&](int rows) {
        char code[16];
        std::snprintf(code, sizeof code, "F%03d", std::stoi(here.substr(1)) - rows);
        return std::string{code};
    };
    app.keysIn("?Browse:1", "Up");
    EXPECT_EQ(app.text("?EMP:EMPLEADO"), before(1));
    app.keysIn("?Browse:1", "Up, Up");
    EXPECT_EQ(app.text("?EMP:EMPLEADO"), before(3));
    app.type("?EMP:EMPLEADO", "F200");
    EXPECT_EQ(app.text("?EMP:EMPLEADO"), "F200");
    app.press("Salir");
}

// Which employees the settings let the user see.
struct Visibility {
    const char* byCompany;    // "EmpXCia"
    const char* retired;      // "EmpRet"
    const char* userRetired;  // "EmpRet" followed by the user; nullptr = not set
    std::vector<std::string> listed;
};

TEST_P(DeliveryHistory, ListsTheEmployeesThatTheSettingsLetTheUserSee) {
    // The user's own value wins over the general one: "N" shows the retired E3 although the
    // general setting hides it. A lower-case "s" counts as "S", and with both limits on, E1 alone
    // remains.
    const std::vector<Visibility> cases{
        {"0", "", nullptr, {"E1", "E2", "E3"}}, {"1", "", nullptr, {"E1", "E3"}},
        {"0", "S", nullptr, {"E1", "E2"}},      {"0", "S", "s", {"E1", "E2"}},
        {"0", "S", "N", {"E1", "E2", "E3"}},    {"1", "S", "S", {"E1"}},
    };
    for (const Visibility& c : cases) {
        data.setting("EmpXCia", c.byCompany);
        data.setting("EmpRet", c.retired);
        std::string userKey = "EmpRet" + std::string{testsupport::ModuleDatabase::kUser};
        if (c.userRetired) {
            data.setting(userKey, c.userRetired);
        } else {
            // The cases share one database. Deleting the user's row gives a case without such a
            // value a true "not set", whatever ran before it.
            data.db().execute(db::Sql{"DELETE FROM VSV WHERE IDVARIABLE = "} << userKey);
        }
        qvdt::startProcedure("Qvdt:SlcEMPDTE", qvdt::SlcEmpDte);
        EXPECT_EQ(app.rows("?Browse:1"), c.listed) << "EmpXCia " << c.byCompany << ", EmpRet " << c.retired;
        app.press("Salir");
        // The option must have ended before the next round changes the settings and starts it
        // again.
        ui::waitForAllOptions();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DeliveryHistory,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
