// The main road of the module on the demo company, pressed through the real windows on both
// engines: a new element in the catalogue and its assignment to an employee, the period's
// delivery of that element from the delivery manager, and its vouchers from the delivery reports
// menu: the original to a PDF that is read back, with its mark and the stock it issues, the
// original again without lines, and the copy with all of them.

#include <gtest/gtest.h>

#include <filesystem>

#include "reports/deliveries/voucher_data.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/date.hpp"
#include "shell/tree.hpp"
#include "suite/demo/demo.hpp"
#include "suite/services/article_stock.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

using db::Sql;
using values::Date;
using vouchertest::count;
using vouchertest::pdfText;

constexpr const char* kTree = "Dotación de Empleados";
constexpr const char* kManager = "Entrega de Elementos";
constexpr const char* kSelection = "Control de Entregas de Elementos de Dotacion";
constexpr const char* kDevice = "Salida del Informe";
constexpr const char* kMenu = "Informes de Entregas";
constexpr const char* kVouchers = "Comprobantes de Entrega";
constexpr const char* kClassification = "Clasificacion para Recibos de Dotacion";
constexpr const char* kElement = "ZAPDIEL";
constexpr const char* kDescription = "Zapato dieléctrico con puntera";
constexpr const char* kArticle = "BOTAS";  // the demo's boots: the new element moves their stock
constexpr const char* kEmployee = "E000001";

class VoucherJourney : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        suite::installSiblings();
        suite::fillDemo(data.db(), {});
        data.grant({"Qvdtm:TreeApp", "Qvco9:BrwCDT", "QVCO9:FRMCDT", "HUNO1:SLCART", "Qvdt:SlcForDef",
                    "QVCO9:BRWDTE", "QVCO9:FRMDTE", "CO2:SLCEMP", "Wndt:WinSlcForEtg", "Wvdt:MnjDteRls",
                    "Qvdt:SlcTagDLC", "Qvdt:RptGenDLE", "QV2DT:SLCCPDT", "Qvdt:WinRPtDLE", "nom02866",
                    "Qvdt:WinClaDLEComp", "nom02866r2"});
        data.setting("Qvdt:MnjEstrucADM", "N");  // deliveries by element, assignments per employee
        data.setting("Wvdt:GenDte", "0");
        folder = std::filesystem::temp_directory_path() / ("recibos-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        Date today = values::Clock::today();
        unsigned first = (today.month() - 1) / 4 * 4 + 1;
        end = values::endOfMonth(Date::fromYmd(today.year(), first + 3, 1));
        // The demo's calendar runs from last year's first period: three of last year, then this one.
        calendarRow = 3 + static_cast<int>(first - 1) / 4;
        // A size of the boots that the warehouse holds plenty of this month.
        for (const auto& s : db::select<suite::Sai>(
                 data.db(), Sql{" WHERE ARTICULO = "} << std::string{kArticle} << " AND COMPANIA = "
                                                      << std::string{"01"} << " ORDER BY TALLA"))
            if (s.saldo >= 5 && size.empty()) size = s.talla;
    }
    void TearDown() override {
        app.closeEverything();
        std::filesystem::remove_all(folder);
    }

    double stock() {
        double left = 0;
        qvdt::runProcedure("Existencias", [&](qvdt::Context& ctx) {
            ctx.glo.ciausr = "01";
            left = qvco9::verificaexistdte(ctx, kArticle, size);
        });
        return left;
    }
    std::vector<suite::Dle> lines() {
        return db::select<suite::Dle>(data.db(), Sql{" WHERE CLASE_DOTA = "} << std::string{kElement});
    }
    std::size_t issues() {
        return db::select<suite::Mvm>(data.db(), Sql{" WHERE ARTICULO = "}
                                                     << std::string{kArticle}
                                                     << " AND DB_CR = " << std::string{"CR"})
            .size();
    }

    // "Informe" in the voucher window with the personalised format, to a PDF; returns its text.
    std::string printVouchers(const std::string& name) {
        std::string base = (folder / name).string();
        app.within(kVouchers).press("Informe").choosePopup("Personalizado");
        app.within(kClassification).expectWindow(kClassification).press("?ContinuarInforme");
        app.within("");
        if (app.messageText().find("No Indico Clasificacion") != std::string::npos) app.answer("Aceptar");
        testsupport::sendReportTo(app, "Disco (PDF)", base);
        app.expectMessage("El informe se guardó en el archivo").answer("Aceptar");
        app.expectWindow("Comprobante de Entrega Personalizado").press("Cerrar");
        app.within(kVouchers).expectWindow(kVouchers);
        return pdfText(base + ".pdf");
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    std::filesystem::path folder;
    std::string size;
    Date end;
    int calendarRow = 0;
};

TEST_P(VoucherJourney, DefineGeneratePrintTheOriginalAgainAndTheCopy) {
    ASSERT_FALSE(size.empty()) << "the demo stocks the boots";
    qvdt::startProcedure("Qvdtm:TreeApp", qvdt::shell::TreeApp);
    app.expectWindow(kTree);

    // Define: the element, then its assignment to the employee, in a size the warehouse holds.
    app.choose("Elementos de Dotación").within("Elementos de Dotación y Protección");
    app.expectWindow("Elementos de Dotación y Protección").press("Agregar");
    app.within("Elemento - Agregar").expectWindow("Elemento - Agregar");
    app.type("?CDT:CLASE_DOTA", kElement)
        .type("?CDT:DESCRIPCION", kDescription)
        .type("?CDT:ARTICULO", kArticle);
    app.press("Aceptar").within("Elementos de Dotación y Protección").press("Cerrar");
    ASSERT_TRUE(db::fetch<suite::Cdt>(data.db(), {std::string{kElement}}));

    app.within(kTree).choose("Asignacion de Elementos de Dotación");
    app.within("Seleccionar la Forma de Definir Asignación").press("Aceptar");
    app.within("Asignación de Elementos a Empleados").expectWindow("Asignación de Elementos a Empleados");
    app.press("Agregar").within("Asignación - Agregar").expectWindow("Asignación - Agregar");
    app.type("?DTE:EMPLEADO", kEmployee).type("?DTE:CLASE_DOTA", kElement).type("?DTE:TALLA", size);
    app.type("?DTE:CANTIDAD", "2").press("Aceptar");
    app.within("Asignación de Elementos a Empleados").press("Cerrar");
    ASSERT_TRUE(db::fetch<suite::Dte>(data.db(), {std::string{kEmployee}, std::string{kElement}}));

    // Generate the period's delivery of the element.
    app.within(kTree).choose("Generación de Entregas");
    app.within("Seleccione la Forma de Entrega").expectWindow("Seleccione la Forma de Entrega");
    app.pick("?LOC:FORMAETG", "Por Elemento").press("Aceptar");
    app.within(kManager).expectWindow(kManager);
    app.type("?glo:dte_d", kElement).type("?glo:dte_h", kElement);
    app.press("?Button13").within("Calendario de Entregas").expectWindow("Calendario de Entregas");
    app.select("?Browse", calendarRow).press("Seleccionar");
    app.within(kManager).press("?Button9").within(kSelection).expectWindow(kSelection);
    app.press("?Button4").press("?Button5");  // mark every control, process the marked ones
    app.within(kDevice).expectWindow(kDevice).press("Aceptar");
    app.within("").expectWindow("Generacion de Entregas").within("Generacion de Entregas").press("Cerrar");
    app.within(kSelection).press("Salir");
    app.within("");
    if (!app.messageText().empty()) app.answer("No");
    ASSERT_EQ(lines().size(), 1u) << "one line for the employee";
    EXPECT_EQ(lines().front().empleado, kEmployee);
    EXPECT_EQ(values::clip(lines().front().estado), "");
    const double before = stock();
    const std::size_t issuedBefore = issues();

    // The vouchers, from the delivery reports menu of the manager.
    app.within(kManager).expectWindow(kManager).press("Informes de Entregas");
    app.within(kMenu).expectWindow(kMenu).press("Recibos");
    app.within(kVouchers).expectWindow(kVouchers);
    EXPECT_EQ(app.text("?GLO:TIPORECIBO"), "Original");
    app.type("?GLO:E_D", kEmployee);
    EXPECT_EQ(app.text("?GLO:E_H"), kEmployee) << "the blank upper bound follows";

    std::string original = printVouchers("original");
    EXPECT_EQ(count(original, kDescription), 2) << "the company's and the employee's copies\n" << original;
    EXPECT_EQ(count(original, "EMPRESA"), 1);
    EXPECT_EQ(count(original, "EMPLEADO"), 1);
    EXPECT_EQ(lines().front().estado, "E") << "the original marks its line delivered";
    EXPECT_EQ(issues(), issuedBefore + 1) << "and issues it from the warehouse";
    EXPECT_DOUBLE_EQ(stock(), before - 2);

    std::string again = printVouchers("otra_vez");
    EXPECT_EQ(count(again, kDescription), 0) << "an original again prints no delivered line";
    EXPECT_EQ(count(again, "EMPLEADO"), 1) << "but the employee still gets the voucher";
    EXPECT_EQ(issues(), issuedBefore + 1);

    app.within(kVouchers).pick("?GLO:TIPORECIBO", "Copia");
    std::string copy = printVouchers("copia");
    EXPECT_EQ(count(copy, kDescription), 2) << "a copy prints every line";
    EXPECT_EQ(count(copy, "COPIA"), 2) << "pdftotext reads the spaced mark as one word";
    EXPECT_EQ(issues(), issuedBefore + 1) << "and issues nothing";
    EXPECT_DOUBLE_EQ(stock(), before - 2);

    app.within(kVouchers).press("Cancelar");
    app.within(kMenu).press("Salir");
    app.within(kManager).press("Salir");
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherJourney, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
