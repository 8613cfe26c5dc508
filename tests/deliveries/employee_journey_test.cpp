// A clerk's day with one employee's delivery, pressed through the real windows on both engines:
// from the menu to the delivery by employee, a line recorded, its receipt printed to a PDF, the
// line corrected by hand from the delivery manager with both images in the audit log, the control
// closed and reopened, and the period exported to the inventory transfer file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "deliveries/employee_window.hpp"
#include "deliveries/transfer/siesa_transfer.hpp"
#include "reports/deliveries/voucher_data.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "shell/tree.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

using db::Sql;
using suite::Aud;
using suite::Dle;
using values::Date;

// Walks one delivery through its whole life by pressing windows with ui::Driver, while the checks
// read the tables directly through the ModuleDatabase that serves the engine under test. The
// single test is one chain: each step works on the line that the first one records, and the
// control number kept from that line finds its header again after the correction, the closing and
// the reopening. A step moved or left out therefore changes what the later ones see. The titles
// below are what the driver finds windows and menu entries by, so they must match the screen text.
constexpr const char* kTree = "Dotación de Empleados";
constexpr const char* kChoice = "Seleccione la Forma de Entrega";
constexpr const char* kByEmployee = "Entrega de Elementos por Empleado";
constexpr const char* kVouchers = "Comprobantes de Entrega";
constexpr const char* kManager = "Entrega de Elementos";
constexpr const char* kControls = "Movimiento de Elementos de Dotacion";
constexpr const char* kClosing = "Cierre de Entregas";

class EmployeeJourney : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        values::Clock::fix({Date::fromYmd(2026, 2, 10), values::Time::fromHms(9, 30, 0)});
        suite::installSiblings();
        data.grant({"Qvdtm:TreeApp", "Wndt:WinSlcForEtg", "Qvdt:SlcEntEMP", "Wndt:FrmDLEporEmp", "nom02866",
                    "nom02866r", "nom02866r2", "Qvdt:WinClaDLEComp", "Wvdt:MnjDteRls", "Wvdt:BrwDLC",
                    "Wvdt:FrmDLE", "Wvdt:FrmDLC", "Qvdt:TagDLCc", "Qvdt:ExpDleSiesa"});
        data.setting("Qvdt:MnjEstrucADM", "N");
        data.setting("Rpt:Logo", "");
        // The process id is all that varies in the name, so both engines run in one process share
        // it and rely on TearDown to remove the folder between them; separate processes stay
        // apart.
        folder = std::filesystem::path{::testing::TempDir()} / ("jornada_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        auto& c = data.db();
        deliverytest::addSalariesAndAudit(c);
        suite::Emp maria = deliverytest::employeeOfTrade("E000001", "Núñez Peñaloza", "F");
        maria.nombre = "María José";
        // employeeOfTrade fills f_antiguedad with 1 January 2020 but leaves f_ingreso unset, so it
        // is copied here.
        maria.f_ingreso = maria.f_antiguedad;
        db::insert(c, maria);
        // Unit value 20000 here and quantity 2 in the assignment give the 40000 expected of the
        // recorded line. The ñ of the description, like the one in the surname, is looked for
        // later in the text of the PDF.
        suite::Cdt shirt{"CAM01", "Camisa de dril añil", "U", 20000};
        suite::Dte assigned{"E000001", "CAM01", "M", 2};
        db::insert(c, shirt);
        db::insert(c, assigned);
    }
    // GoogleTest calls this even when an ASSERT has cut the test short, so windows may still be
    // open; they are closed before the clock is released and the folder goes.
    void TearDown() override {
        app.closeEverything();
        values::Clock::release();
        std::filesystem::remove_all(folder);
    }

    // Reads the table afresh at each call, so a check sees what is stored and not what a window
    // shows; the order makes index 0 a fixed line.
    std::vector<Dle> lines() { return db::select<Dle>(data.db(), Sql{" ORDER BY CNSDLC, EMPLEADO"}); }
    // Keeps the entries of DLE in the order of their number, on which the positions 0 to 3 checked
    // in the test depend.
    std::vector<Aud> audit() {
        return db::select<Aud>(data.db(),
                               Sql{" WHERE ARCHIVO = "} << std::string{"DLE"} << " ORDER BY CNSAUD");
    }

    // Declared before the driver and so destroyed after it: C++ destroys members in reverse order,
    // and the database outlives the driver.
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    std::filesystem::path folder;
};

TEST_P(EmployeeJourney, DeliverPrintCorrectCloseReopenAndExport) {
    qvdt::startProcedure("Qvdtm:TreeApp", qvdt::shell::TreeApp);
    app.expectWindow(kTree).choose("Generación de Entregas");

    // The delivery by employee, for the first four months of the year.
    app.within(kChoice).expectWindow(kChoice);
    // The delivery date of 1 February lies inside the period typed next, January to April, and
    // inside the February range exported at the end.
    app.pick("?LOC:FORMAETG", "Por Empleado").type("?GLO:FCH_ETG", "1.02.2026").press("Aceptar");
    app.within(kByEmployee).expectWindow(kByEmployee);
    app.type("?GLO:FCH_INI", "1.01.2026").type("?GLO:FCH_FNL", "30.04.2026");
    app.press("Insertar").within("Insertando Movimiento de Dotacion");
    app.type("?DLE:CLASE_DOTA", "CAM01");
    // No quantity was typed: choosing the element brings the 2 of the assignment into the form.
    EXPECT_EQ(app.text("?DLE:CNT_ETG"), "2") << "the assignment's quantity";
    app.press("Aceptar").within("").expectMessage("Desea Actualizar los datos de la Dotación").answer("No");
    app.within(kByEmployee).expectWindow(kByEmployee);
    auto recorded = lines();
    // An ASSERT, since the next lines index the first element and would read past the end of an
    // empty list.
    ASSERT_EQ(recorded.size(), 1u);
    const std::string control = recorded[0].cnsdlc;
    EXPECT_EQ(recorded[0].valor, 40000) << "unit value times quantity";
    EXPECT_EQ(app.rows("?LIST"), std::vector<std::string>{"CAM01"});

    // Its receipt, an original to a PDF: the line counts as delivered.
    std::string pdf = (folder / "recibo").string();
    app.select("?LIST", 0).press("Recibo").within(kVouchers).expectWindow(kVouchers);
    app.press("Informe").choosePopup("Normal");
    // The path goes in without an extension; the file is read back under the same name with .pdf
    // added.
    testsupport::sendReportTo(app, "Disco (PDF)", pdf);
    app.expectMessage("El informe se guardó en el archivo").answer("Aceptar");
    app.expectWindow("Comprobante de Entrega").within("Comprobante de Entrega").press("Cerrar");
    std::string receipt = vouchertest::pdfText(pdf + ".pdf");
    EXPECT_NE(receipt.find("Camisa de dril añil"), std::string::npos) << receipt;
    EXPECT_NE(receipt.find("Núñez Peñaloza"), std::string::npos) << receipt;
    app.within(kVouchers).press("Cancelar");
    app.within(kByEmployee).expectWindow(kByEmployee);
    EXPECT_EQ(lines()[0].estado, "E") << "an original marks its line";
    EXPECT_EQ(app.text("?GLO:FCH_INI"), "1.01.2026") << "the window keeps its period";
    app.press("Salir");
    app.within("").expectNoWindow(kByEmployee);

    // The correction by hand, from the delivery manager on the same period.
    app.within(kTree).choose("Generación de Entregas");
    app.within(kChoice).pick("?LOC:FORMAETG", "Por Elemento").press("Aceptar");
    app.within(kManager).expectWindow(kManager);
    app.type("?glo:dte_d", "CAM01").type("?glo:dte_h", "CAM01");
    app.type("?GLO:FCH_INI", "1.01.2026").type("?GLO:FCH_FNL", "30.04.2026");
    ASSERT_TRUE(app.enabled("?Button4")) << "the period has its control";
    app.press("?Button4").within(kControls).expectWindow(kControls);
    EXPECT_EQ(app.rows("?Browse:1"), std::vector<std::string>{"CAM01"});
    EXPECT_EQ(app.rows("?Browse:2"), std::vector<std::string>{"E000001"});
    app.select("?Browse:2", 0).press("?Change:2");
    app.within("Registro de Movimiento de Elementos").type("?DLE:CNT_ETG", "3").press("Aceptar");
    app.within(kControls).expectWindow(kControls);
    // The form changes the line from 2 to 3; the header must follow, and with a single line in the
    // control its total is that same 3.
    EXPECT_EQ(lines()[0].cnt_etg, 3);
    EXPECT_EQ(db::fetch<suite::Dlc>(data.db(), {control})->cnt_etg, 3) << "the control is recounted";
    app.press("Salir");
    app.within(kManager).press("Salir");
    app.within("").expectNoWindow(kManager);

    // The audit log holds both images of each change made in a form: the insert and the
    // correction (the receipt's mark is not a form's change).
    auto entries = audit();
    // Two changes with two entries each: 0 and 1 are the images before and after the insert, 2 and
    // 3 those before and after the correction.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].imagen, "") << "nothing stood before the insert";
    EXPECT_NE(entries[1].imagen.find("E000001"), std::string::npos);
    EXPECT_EQ(entries[2].accion, 9) << "the line before the correction";
    EXPECT_EQ(entries[3].accion, suite::ChangeRecord);
    EXPECT_NE(entries[2].imagen, entries[3].imagen);

    // Closed, then reopened.
    app.within(kTree).choose(kClosing);
    app.within(kClosing).expectWindow(kClosing);
    ASSERT_EQ(app.rows("?List", 4), std::vector<std::string>{"CAM01"});
    app.activate("?List", 0).press("Procesar Marcados");
    EXPECT_TRUE(app.messageText().empty());
    auto closed = *db::fetch<suite::Dlc>(data.db(), {control});
    EXPECT_EQ(closed.estado, "1");
    EXPECT_EQ(closed.cnt_etg, 3);
    EXPECT_EQ(closed.totalemp, 1);
    EXPECT_EQ(lines()[0].estado, "1");
    EXPECT_EQ(app.icons("?List", 0), std::vector<int>{1});
    app.activate("?List", 0).press("Deshacer");
    EXPECT_EQ(db::fetch<suite::Dlc>(data.db(), {control})->estado, "");
    // Reopening leaves the state empty; the E that the receipt had set before the closing does not
    // come back.
    EXPECT_EQ(lines()[0].estado, "");
    app.press("Salir");
    app.within("").expectNoWindow(kClosing);

    // The transfer file: start, header, the one movement and the end, each 2682 bytes and CR LF.
    auto file = folder / "SIESA.TXT";
    data.setting("Qvdt:ARCHIVOsiesa", file.string());
    qvdt::startProcedure("Qvdt:ExpDleSiesa", qvdt::ExpDleSiesa);
    app.within("Transferencia de Dotacion a Inventarios Siesa").type("?loc:F_CIA", "001");
    app.type("Del :", "01.02.2026").type("Al :", "28.02.2026").press("Aceptar");
    app.within("").expectNoWindow("Transferencia de Dotacion a Inventarios Siesa");
    // Opened in binary so that CR LF is read as two bytes on any platform, as the size and offsets
    // below count them.
    std::ifstream in{file, std::ios::binary};
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    ASSERT_EQ(text.size(), 4u * (2682 + 2));
    // The line ends fall at 2682, 5366, 8050 and 10734, in a file of 4 x 2684 = 10736 bytes.
    for (std::size_t at = 2682; at < text.size(); at += 2684) EXPECT_EQ(text.substr(at, 2), "\r\n");
    // The movement is the third record, so it begins after two whole ones, at 2 x 2684 = 5368.
    const std::string movement = text.substr(std::size_t{2684} * 2, 2682);
    EXPECT_EQ(movement.substr(7, 4), "0470");
    EXPECT_EQ(movement.substr(171, 20), "              3.0000") << "the corrected quantity";
    // The slice stops one character short of CAM01; it shows the zeros written ahead of the code.
    EXPECT_EQ(movement.substr(2555, 7), "000CAM0");
}

INSTANTIATE_TEST_SUITE_P(Engines, EmployeeJourney,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
