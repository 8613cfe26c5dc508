// A first day on a database the program has just made, not the demo, pressed through the windows
// alone as a new clerk would: the company and its city, the way of delivering, an employee, an
// element and its assignment, the delivery calendar and the legal minimum salary, a generation by
// element and its original voucher, whose PDF names the company and its city. Both engines.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "common/context.hpp"
#include "reports/deliveries/voucher_data.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/date.hpp"
#include "runtime/values/picture.hpp"
#include "shell/tree.hpp"
#include "suite/database.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "support/report_output.hpp"
#include "support/test_database.hpp"

namespace {

using db::Sql;
using values::Date;

// Captions that the steps below pass both to within, to choose where the next action goes, and to
// expectWindow, to check what is open. Accents differ from one caption to another, as in
// "Dotación" and "Dotacion", so copy them as they stand.
constexpr const char* kTree = "Dotación de Empleados";
constexpr const char* kManager = "Entrega de Elementos";
constexpr const char* kSelection = "Control de Entregas de Elementos de Dotacion";
constexpr const char* kDevice = "Salida del Informe";
constexpr const char* kVouchers = "Comprobantes de Entrega";
constexpr const char* kClassification = "Clasificacion para Recibos de Dotacion";

// The parameter is the database engine. GoogleTest builds a new fixture object for each run, so
// each engine starts on its own TestDatabase and nothing entered under one is seen by the other.
class FirstDay : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        suite::installSiblings();
        // As the program makes a new database and starts on it: the clerk, no company yet.
        connection = database.connect();
        suite::prepareDatabase(*connection, kClerk);
        qvdt::Glo glo;
        suite::Brf brf;
        // Both records carry the clerk for whom the database was prepared, so the session and the
        // stored data agree on the user.
        glo.usuario = brf.usuario = kClerk;
        brf.grupo = "ADM";
        // The engine goes to the program as text and must follow the test parameter, since the
        // target set on the next line belongs to that same engine.
        glo.motor = GetParam() == db::Engine::Postgres ? "POSTGRESQL" : "SQLITE";
        qvdt::Process::instance().setDatabase(database.target());
        qvdt::Process::instance().set(glo, brf);
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Runs within one process share the name, which works because TearDown removes the
        // folder after each.
        folder = std::filesystem::temp_directory_path() / ("primer-dia-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // Windows are closed first, while the connection, the database and the folder still exist;
        // the members are destroyed only after TearDown.
        app.closeEverything();
        std::filesystem::remove_all(folder);
    }

    // Adds a row in the list that the tree row opens, through its form.
    void add(const std::string& row, const std::string& list, const std::string& form,
             const std::vector<std::pair<std::string, std::string>>& fields) {
        // Walks the whole round trip: tree row, list, form, back to the list, then out. It fits
        // only rows that open their list directly. The closing within("") drops the window scope,
        // so the caller has to choose a window again before its next action.
        app.within(kTree).choose(row).within(list).expectWindow(list).press("Agregar");
        app.within(form).expectWindow(form);
        for (const auto& [entry, text] : fields) app.type(entry, text);
        app.press("Aceptar").within(list).expectWindow(list).press("Cerrar");
        app.within("");
    }

    static constexpr const char* kClerk = "clerk";
    // Declared before the connection on purpose: members are destroyed in reverse order, so the
    // connection closes before its database goes away.
    testsupport::TestDatabase database{GetParam()};
    std::unique_ptr<db::Connection> connection;
    ui::Driver app;
    std::filesystem::path folder;
};

TEST_P(FirstDay, FromANewDatabaseToAnOriginalVoucherThatNamesTheCompanyAndItsCity) {
    const values::Picture d6{"@d6."};
    const Date today = values::Clock::today();
    // The period is the current month, so today is inside it whenever the test runs: on 15
    // February 2024 it goes from the 1st to the 29th. Today is read once, which keeps all the
    // dates consistent if midnight passes.
    const Date start = Date::fromYmd(today.year(), today.month(), 1);
    const Date end = values::endOfMonth(start);

    qvdt::startProcedure("Qvdtm:TreeApp", qvdt::shell::TreeApp);
    app.expectWindow(kTree);

    // The company, with a city that is made from the company form's lookup.
    app.choose("Datos de la empresa").within("Datos de la Empresa").press("Agregar");
    app.within("Compañía - Agregar").expectWindow("Compañía - Agregar");
    app.type("?EPR:COMPANIA", "01").type("?EPR:NOMBRE", "Confecciones del Valle").type("?EPR:NIT", "900123");
    // No city CALI has been entered yet, so typing the code brings up the list of cities. The
    // scope is cleared before looking for it because it is a window other than the form.
    app.type("?EPR:CIUDAD", "CALI").within("").expectWindow("Ciudades").within("Ciudades").press("Agregar");
    app.within("Ciudad - Agregar").type("?CIU:CIUDAD", "CALI").type("?CIU:NOMBRE", "Santiago de Cali");
    // The new city is picked by position, so it has to be the first row of the list. Selecting it
    // returns to the company form, which is still open and is saved next.
    app.press("Aceptar").within("Ciudades").select("?Browse", 0).press("Seleccionar");
    app.within("Compañía - Agregar").press("Aceptar");
    app.within("Datos de la Empresa").press("Cerrar");
    app.within("");

    // Deliveries by element, assignments per employee.
    add("Variables de Usuario", "Variables de Usuario", "Variable - Agregar",
        {{"?VSV:IDVARIABLE", "Qvdt:MnjEstrucADM"}, {"?VSV:VALOR", "N"}});

    // The employee: the form proposes the user's company.
    app.within(kTree).choose("Empleados").within("Empleados").press("Agregar");
    app.within("Empleado - Agregar").expectWindow("Empleado - Agregar");
    EXPECT_EQ(app.text("?EMP:COMPANIA"), "01") << "the company just made is the user's";
    app.type("?EMP:EMPLEADO", "E1").type("?EMP:APELLIDO", "Rojas").type("?EMP:NOMBRE", "Ana");
    // Hired 400 days ago, well before the period: its first day is at most 30 days back, even on
    // the 31st.
    app.type("?EMP:F_INGRESO", values::format(d6, today.plusDays(-400)));
    app.type("?EMP:F_ANTIGUEDAD", values::format(d6, today.plusDays(-400)));
    app.press("Aceptar").within("Empleados").press("Cerrar");
    app.within("");

    add("Elementos de Dotación", "Elementos de Dotación y Protección", "Elemento - Agregar",
        {{"?CDT:CLASE_DOTA", "CAM01"}, {"?CDT:DESCRIPCION", "Camisa de dril"}});

    // Done step by step and not through add, because a window asking how to define the assignment
    // comes between the tree and the list. Its proposed choice is accepted.
    app.within(kTree).choose("Asignacion de Elementos de Dotación");
    app.within("Seleccionar la Forma de Definir Asignación").press("Aceptar");
    app.within("Asignación de Elementos a Empleados").expectWindow("Asignación de Elementos a Empleados");
    app.press("Agregar").within("Asignación - Agregar").expectWindow("Asignación - Agregar");
    app.type("?DTE:EMPLEADO", "E1").type("?DTE:CLASE_DOTA", "CAM01").type("?DTE:CANTIDAD", "1");
    app.press("Aceptar").within("Asignación de Elementos a Empleados").press("Cerrar");
    app.within("");

    add("Calendario de Entregas", "Calendario de Entregas", "Periodo de Entrega - Agregar",
        {{"?CPDT:F_INI", values::format(d6, start)}, {"?CPDT:F_FIN", values::format(d6, end)}});
    add("Variables del Sistema", "Variables del Sistema", "Variables del Sistema - Agregar",
        {{"?VSY:COMPANIA", "01"}, {"?VSY:SAL_MIN_LEGA", "1300000"}});

    // The generation of the period, by element.
    app.within(kTree).choose("Generación de Entregas");
    app.within("Seleccione la Forma de Entrega").expectWindow("Seleccione la Forma de Entrega");
    app.pick("?LOC:FORMAETG", "Por Elemento").press("Aceptar");
    app.within(kManager).expectWindow(kManager);
    // The same code at both ends of the range limits the generation to the one element made above.
    app.type("?glo:dte_d", "CAM01").type("?glo:dte_h", "CAM01");
    app.press("?Button13").within("Calendario de Entregas").expectWindow("Calendario de Entregas");
    app.select("?Browse", 0).press("Seleccionar");
    app.within(kManager).press("?Button9").within(kSelection).expectWindow(kSelection);
    app.press("?Button4").press("?Button5");
    app.within(kDevice).expectWindow(kDevice).press("Aceptar");
    app.within("");
    // Read before anything else is pressed, so that a warning raised by the generation would still
    // be showing.
    EXPECT_EQ(app.messageText(), "") << "no warning about the minimum salary";
    app.expectWindow("Generacion de Entregas").within("Generacion de Entregas").press("Cerrar");
    app.within(kSelection).press("Salir");
    app.within("");
    // A question may or may not appear on leaving; when it does, it must be answered before the
    // manager window can be used.
    if (!app.messageText().empty()) app.answer("No");
    // Checked through the fixture's own connection, not the windows, so the row must really be
    // stored. One employee with one assigned element gives one line; without it the voucher steps
    // would be pointless, hence the ASSERT.
    auto lines = db::select<suite::Dle>(*connection, Sql{" WHERE CLASE_DOTA = "} << std::string{"CAM01"});
    ASSERT_EQ(lines.size(), 1u);

    // The original voucher, to a PDF.
    app.within(kManager).press("Informes de Entregas");
    app.within("Informes de Entregas").expectWindow("Informes de Entregas").press("Recibos");
    app.within(kVouchers).expectWindow(kVouchers).type("?GLO:E_D", "E1");
    app.press("Informe").choosePopup("Normal");
    app.within(kClassification).expectWindow(kClassification).press("?ContinuarInforme");
    app.within("");
    // The notice about the classification is accepted if it shows, but the test does not require
    // it.
    if (app.messageText().find("No Indico Clasificacion") != std::string::npos) app.answer("Aceptar");
    std::string base = (folder / "original").string();
    testsupport::sendReportTo(app, "Disco (PDF)", base);
    app.expectMessage("El informe se guardó en el archivo").answer("Aceptar");
    app.expectWindow("Comprobante de Entrega").press("Cerrar");
    const std::string pdf = vouchertest::pdfText(base + ".pdf");
    EXPECT_NE(pdf.find("Confecciones del Valle"), std::string::npos) << pdf;
    // The company form was given only the code CALI, so finding this name shows that the voucher
    // looked the city up.
    EXPECT_NE(pdf.find("Santiago de Cali"), std::string::npos) << pdf;
    // Printing the original has to leave the single generated line in state E.
    EXPECT_EQ(db::select<suite::Dle>(*connection, Sql{" WHERE ESTADO = "} << std::string{"E"}).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, FirstDay, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
