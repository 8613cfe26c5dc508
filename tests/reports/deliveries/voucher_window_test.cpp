// The voucher window pressed through its real widgets on both engines: originals to a PDF that is
// read back, the marks and the stock they leave, and the external voucher library of a format.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "reports/deliveries/voucher_data.hpp"
#include "reports/deliveries/voucher_library.hpp"
#include "reports/deliveries/voucher_window.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

using namespace vouchertest;

// Also compared with the whole of windowTitles() where a test proves that the voucher window is
// the one window open.
constexpr const char* kWindow = "Comprobantes de Entrega";
constexpr const char* kClassification = "Clasificacion para Recibos de Dotacion";

// A test inserts its employees and lines, calls open(), drives the window and reads the rows back.
// The option runs apart from the test body, so whatever it does on closing can be read only after
// waitForAllOptions().
class VoucherWindow : public ::testing::TestWithParam<db::Engine> {
  protected:
    // Tests in one process share the folder's name, which depends on the process id alone, so
    // TearDown has to empty it for the next one.
    void SetUp() override {
        suite::installSiblings();
        data.grant({"nom02866", "nom02866r", "nom02866r2", "Qvdt:WinClaDLEComp"});
        data.setting("Rpt:Logo", "");
        fillCatalogue(data.db());
        folder = std::filesystem::path{::testing::TempDir()} / ("voucher_window_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    // The windows close first, so that no option is still at work when its surroundings go. The
    // classification handler is installed for the whole process, not for the fixture: left in
    // place, a test's lambda would answer for the tests after it.
    void TearDown() override {
        app.closeEverything();
        qvdt::vouchers::installClassification({});
        std::filesystem::remove_all(folder);
    }

    // Opens the window as the delivery reports menu does, with the period and the employees.
    void open(const std::function<void(qvdt::Context&)>& after = {}) {
        // Captured by value because open() returns while the procedure is still inside Nom02866: a
        // reference to `after` would dangle by the time it is called. What `after` itself captures
        // by reference must outlive the option, so those tests wait for it to end.
        qvdt::startProcedure("nom02866", [=, this](qvdt::Context& ctx) {
            ctx.glo.fch_ini = kStart;
            ctx.glo.fch_fnl = kEnd;
            ctx.glo.fch_etg = kDelivered;
            ctx.glo.e_d = "1001";
            ctx.glo.e_h = "1002";
            ctx.glo.dte_d = ctx.glo.dte_h = "PAN01";  // replaced by the whole catalogue
            ctx.glo.bodega = "01";
            ctx.glo.traninvsalida = "SD";
            ctx.glo.pathdll = FORMATS_FOLDER;
            qvdt::Nom02866(ctx);
            // Runs when Nom02866 has returned, that is, once the window is closed, and is the
            // tests' way to see what the option leaves in the context.
            if (after) after(ctx);
        });
        app.expectWindow(kWindow);
    }
    // Goes on from the classification window without classifying (the company has no levels).
    void continueUnclassified() {
        // The driver's scope has to leave the classification window before the message can be
        // found, and it stays unset on return; callers that go on in the voucher window name it
        // again.
        app.within(kClassification).expectWindow(kClassification).press("?ContinuarInforme");
        app.within("").expectMessage("No Indico Clasificacion").answer("Aceptar");
    }
    // "Informe" with the personalised format, to a PDF; returns its text.
    std::string printPersonalised() {
        std::string base = (folder / "recibos").string();
        // The runs of a test share one file name. Without the removal, a run that wrote nothing
        // would be judged by the PDF of the run before.
        std::filesystem::remove(base + ".pdf");
        app.within(kWindow).press("Informe").choosePopup("Personalizado");
        continueUnclassified();
        testsupport::sendReportTo(app, "Disco (PDF)", base);
        app.expectMessage("El informe se guardó en el archivo").answer("Aceptar");
        app.expectWindow("Comprobante de Entrega Personalizado").press("Cerrar");
        return pdfText(base + ".pdf");
    }
    // Filters by article and month but not by size, so it serves while a test stocks a single size
    // of the shirt. With no row it gives -1, which fails the comparison instead of passing for an
    // empty stock.
    double balance() {
        auto row = db::first<suite::Sai>(data.db(), db::Sql{" WHERE ARTICULO = "}
                                                        << std::string{"ART-CAM01"}
                                                        << " AND MES = " << std::string{"03"});
        return row ? row->saldo : -1;
    }

    // Declared before the driver, so destroyed after it: the database outlives the windows that
    // use it.
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    std::filesystem::path folder;
};

// Three printings of the same lines in one window: the original marks and issues, the second
// original finds the lines delivered, and the copy shows them without touching marks or stock. The
// order matters, as each step starts from what the one before left.
TEST_P(VoucherWindow, OriginalsGoToAPdfMarkTheirLinesAndIssueTheStockOnce) {
    // These two settings make an original take its lines out of the stock.
    data.setting("Qvdt:Descarga", "R");
    data.setting("Qvdt:MnjInv", "S");
    data.setting("qvdt:nombrefun", "Luz Marina Ospina");
    // March opens with 20 shirts of size M. The trousers get no balance row, and their line must
    // still produce its movement.
    suite::Sai stock{"01", "01", "2026", "03", "ART-CAM01", "M", 20, 0, 0, 0, 20};
    db::insert(data.db(), stock);
    suite::Emp maria = employee("1001", "Núñez Peñaloza", "María José", "F", "001");
    suite::Emp andres = employee("1002", "Gómez", "Andrés", "M", "001");
    // The elements of a braced list are const, so the loops copy each one to hand insert a record
    // that it may change.
    for (suite::Emp e : {maria, andres}) db::insert(data.db(), e);
    for (suite::Dle d : {line("C1", maria, "CAM01", 2, "M"), line("C2", maria, "PAN01", 1, "10"),
                         line("C1", andres, "CAM01", 3, "M")})
        db::insert(data.db(), d);

    open();
    // open() set both bounds to PAN01; the window replaces them with the first and last element
    // codes, BOT01 and PAN01, with CAM01 between.
    EXPECT_EQ(app.text("?glo:dte_d"), "BOT01") << "the whole catalogue";
    EXPECT_EQ(app.text("?glo:dte_h"), "PAN01");
    EXPECT_EQ(app.text("?GLO:TIPORECIBO"), "Original");
    // The observation keeps 255 characters at most, counted as letters, not bytes.
    std::string tooLong;
    // Each ñ takes two bytes in UTF-8, so 300 letters are 600 bytes and the 255 kept are 510. A
    // limit of 255 bytes would cut the 128th letter in half.
    for (int i = 0; i < 300; ++i) tooLong += "ñ";
    app.type("?GLO:OBSERVACION", tooLong);
    EXPECT_EQ(app.text("?GLO:OBSERVACION"), tooLong.substr(0, 2 * 255));
    app.type("?GLO:OBSERVACION", "Dotación del primer semestre");

    std::string original = printPersonalised();
    // Two employees with one shirt line each, times the company's and the employee's copies, make
    // four. The observation and the signer's name appear once per copy, so they are four as well.
    EXPECT_EQ(count(original, "Camisa de dril manga larga"), 4) << original;
    EXPECT_EQ(count(original, "Dotación del primer semestre"), 4);
    EXPECT_EQ(count(original, "Luz Marina Ospina"), 4);
    EXPECT_NE(original.find("catorce de marzo de dos mil veintiséis"), std::string::npos);
    for (const auto& [control, emp] : {std::pair{"C1", "1001"}, {"C2", "1001"}, {"C1", "1002"}})
        EXPECT_EQ(db::fetch<suite::Dle>(data.db(), {std::string{control}, std::string{emp}})->estado, "E");
    // The run shares one inventory header between both employees, with a movement for each of the
    // three lines.
    EXPECT_EQ(db::select<suite::Mvi>(data.db()).size(), 1u);
    EXPECT_EQ(db::select<suite::Mvm>(data.db()).size(), 3u);
    // 20 in stock less the 2 and 3 shirts delivered is 15; "left" in the message means that five
    // went out.
    EXPECT_DOUBLE_EQ(balance(), 15) << "five shirts of size M left";

    std::string again = printPersonalised();
    EXPECT_EQ(count(again, "Camisa"), 0) << "an original again prints no delivered line";
    EXPECT_EQ(count(again, "EMPLEADO"), 2) << "but each employee still gets both copies";
    EXPECT_EQ(db::select<suite::Mvm>(data.db()).size(), 3u);

    app.within(kWindow).pick("?GLO:TIPORECIBO", "Copia");
    std::string copy = printPersonalised();
    EXPECT_EQ(count(copy, "Camisa de dril manga larga"), 4) << "a copy prints every line";
    EXPECT_EQ(count(copy, "COPIA"), 4);
    EXPECT_EQ(db::select<suite::Mvm>(data.db()).size(), 3u);
    EXPECT_DOUBLE_EQ(balance(), 15);
    app.within(kWindow).press("Cancelar");
}

// The marks depend on the output being written. If the line were marked here, the next original
// would leave it out and the employee would have no printed original.
TEST_P(VoucherWindow, AnOriginalWhosePdfCannotBeWrittenMarksNothingAndSaysSo) {
    suite::Emp pedro = employee("1001", "Ruiz", "Pedro", "M", "001");
    db::insert(data.db(), pedro);
    suite::Dle d = line("C1", pedro, "CAM01", 2, "M");
    db::insert(data.db(), d);
    open();
    app.press("Informe").choosePopup("Normal");
    continueUnclassified();
    // The PDF's name is taken by a folder, so the file can't be written.
    std::string nowhere = (folder / "recibos").string();
    // The folder inside keeps the .pdf folder from being empty, so it can't simply be removed the
    // way an empty one could.
    std::filesystem::create_directories(nowhere + ".pdf/ocupado");
    testsupport::sendReportTo(app, "Disco (PDF)", nowhere);
    // Two messages come in this order: why the file failed, then that no voucher was marked. Both
    // must be answered before the window takes more input.
    app.expectMessage("No se pudo reemplazar el archivo " + nowhere + ".pdf: es una carpeta")
        .answer("Aceptar");
    app.expectMessage("No se marcó ningún recibo como entregado").answer("Aceptar");
    app.within(kWindow).press("Cancelar");
    ui::waitForAllOptions();
    EXPECT_EQ(db::fetch<suite::Dle>(data.db(), {std::string{"C1"}, std::string{"1001"}})->estado, "");
}

TEST_P(VoucherWindow, TheNormalVoucherWritesALineOfTheTextFilePerPrintedLine) {
    suite::Emp pedro = employee("1001", "Ruiz", "Pedro", "M", "001");
    db::insert(data.db(), pedro);
    for (suite::Dle d : {line("C1", pedro, "CAM01", 2, "M"), line("C2", pedro, "PAN01", 1.5, "32")})
        db::insert(data.db(), d);
    open();
    std::string base = (folder / "recibos").string();
    app.press("Informe").choosePopup("Normal");
    continueUnclassified();
    testsupport::sendReportTo(app, "Archivo de texto", base);
    app.expectMessage("Se escribieron 2 líneas").answer("Aceptar");
    app.expectWindow("Comprobante de Entrega").press("Cerrar");
    app.within(kWindow).press("Cancelar");
    ui::waitForAllOptions();
    // The text output adds .syt to the base name. Binary mode keeps the line ends as they were
    // written, so that \r\n can be checked.
    std::ifstream in{base + ".syt", std::ios::binary};
    std::stringstream text;
    text << in.rdbuf();
    // The quantity has twelve digits before the point, padded with zeros, and two after: 1.5
    // becomes 000000000001.50. A comma follows the last field too. The file is in a single-byte
    // encoding, where ó is \xf3, although the window and the PDF text use UTF-8.
    EXPECT_EQ(text.str(),
              "Ruiz Pedro,CAM01,Camisa de dril manga larga,M,000000000002.00,\r\n"
              "Ruiz Pedro,PAN01,Pantal\xf3n de dril azul,32,000000000001.50,\r\n");
    // Output to a text file counts as printing, so the original marks its lines here as it does
    // with a PDF.
    EXPECT_EQ(db::fetch<suite::Dle>(data.db(), {std::string{"C2"}, std::string{"1001"}})->estado, "E");
}

TEST_P(VoucherWindow, ACancelledClassificationPrintsNothing) {
    suite::Emp maria = employee("1001", "Núñez Peñaloza", "María José", "F", "001");
    db::insert(data.db(), maria);
    suite::Dle d = line("C1", maria, "CAM01", 2, "M");
    db::insert(data.db(), d);
    // The handler takes the place of the classification window, so none is expected below. It
    // leaves an entry in the queue on purpose, to show that cancelling clears what was half
    // chosen.
    qvdt::vouchers::installClassification([](qvdt::Context& ctx) {
        ctx.glo.qcl = {suite::QclEntry{1, "Ccosto"}};
        ctx.globalResponse = suite::RequestCancelled;
    });
    // Starts at 1 so that the 0 expected at the end can come only from the callback having run.
    std::size_t queue = 1;
    open([&](qvdt::Context& ctx) { queue = ctx.glo.qcl.size(); });
    app.within(kWindow).press("Informe").choosePopup("Normal");
    app.within("").expectMessage("Proceso No continuado").answer("Aceptar");
    app.within(kWindow).press("Cancelar");
    ui::waitForAllOptions();
    EXPECT_EQ(queue, 0u) << "the classification queue is emptied";
    EXPECT_EQ(db::fetch<suite::Dle>(data.db(), {std::string{"C1"}, std::string{"1001"}})->estado, "");
}

// The upper employee bound is one of the values that offer "Informe". The button must follow each
// edit while the window is open, not just the values it opened with.
TEST_P(VoucherWindow, BlankingARangeHidesInforme) {
    open();
    EXPECT_TRUE(app.visible("Informe"));
    app.type("?GLO:E_H", "");
    EXPECT_FALSE(app.visible("Informe"));
    app.type("?GLO:E_H", "1002");
    EXPECT_TRUE(app.visible("Informe"));
    app.press("Cancelar");
}

// The period comes from the calendar row left highlighted, chosen or not; a zero start hides
// nothing.
TEST_P(VoucherWindow, ThePeriodButtonTakesTheCalendarRowLeftHighlighted) {
    // SetUp doesn't grant the calendar, so the tests that open it do so themselves.
    data.grant({"QV2DT:SLCCPDT"});
    for (suite::Cpdt p : {suite::Cpdt{kStart, kEnd}, suite::Cpdt{values::Date::fromYmd(2026, 7, 1),
                                                                 values::Date::fromYmd(2026, 12, 31)}})
        db::insert(data.db(), p);
    open();
    app.press("?Btnfecha").within("Calendario de Entregas").expectWindow("Calendario de Entregas");
    // Rows count from zero, so this highlights the second period, July to December. Leaving with
    // "Cerrar" instead of "Seleccionar" must still bring it back.
    app.select("?Browse", 1).press("Cerrar");
    app.within(kWindow);
    EXPECT_EQ(app.text("?GLO:FCH_INI"), "1.07.2026");
    EXPECT_EQ(app.text("?GLO:FCH_FNL"), "31.12.2026");
    app.type("?GLO:FCH_INI", "");
    EXPECT_TRUE(app.visible("Informe")) << "the period is not among the values that offer it";
    app.press("Cancelar");
}

// The calendar is a lookup like the others: a user whose rights add up to nothing sees it to view
// (no "Seleccionar"), and still takes the row left highlighted; a window opened to view opens none
// and keeps its period.
TEST_P(VoucherWindow, ThePeriodCalendarFollowsTheUsersRightsAndTheWindowsRequest) {
    data.grant({"QV2DT:SLCCPDT"});
    suite::Cpdt later{values::Date::fromYmd(2026, 7, 1), values::Date::fromYmd(2026, 12, 31)};
    db::insert(data.db(), later);
    // The rights are cleared on the voucher window's own key, not on the calendar's: the mode in
    // which the calendar opens comes from the window that calls it.
    data.db().execute(db::Sql{"UPDATE PRM SET A_ADI = 0, A_MOD = 0, A_BOR = 0, A_VERONLY = 0 WHERE CLAVE = "}
                      << std::string{"nom02866"});
    open();
    app.press("?Btnfecha").within("Calendario de Entregas").expectWindow("Calendario de Entregas");
    EXPECT_FALSE(app.visible("?Select")) << "opened to view";
    app.select("?Browse", 0).press("Cerrar");
    app.within(kWindow);
    EXPECT_EQ(app.text("?GLO:FCH_INI"), "1.07.2026");
    app.press("Cancelar");
    // The first option must be gone before the second starts, or its window would still count in
    // the titles compared below.
    ui::waitForAllOptions();

    // Started without open(), because the request has to be set before Nom02866 runs and the
    // callback of open() comes after it.
    qvdt::startProcedure("nom02866", [](qvdt::Context& ctx) {
        ctx.glo.fch_ini = kStart;
        ctx.glo.fch_fnl = kEnd;
        ctx.globalRequest = suite::ViewOnly;
        qvdt::Nom02866(ctx);
    });
    app.expectWindow(kWindow);
    const std::string start = app.text("?GLO:FCH_INI");
    app.press("?Btnfecha");
    EXPECT_EQ(app.windowTitles(), std::vector<std::string>{kWindow}) << "no calendar opens";
    EXPECT_EQ(app.text("?GLO:FCH_INI"), start) << "the period stays";
    app.press("Cancelar");
}

// A control rule that hides "Informe" keeps it hidden, however the ranges are filled.
TEST_P(VoucherWindow, AControlRuleKeepsInformeHidden) {
    // One row switches the control rules on for this window and the other hides ?Button4, which
    // carries "Informe", for the test user's group. Both go in before the window opens.
    suite::Spr rulesOn{"QVDT", "nom02866", "1"};
    suite::Scc hidden{"QVDT", "nom02866", "?Button4", testsupport::ModuleDatabase::kGroup, "1", ""};
    db::insert(data.db(), rulesOn);
    db::insert(data.db(), hidden);
    open();
    EXPECT_FALSE(app.visible("Informe"));
    // Writing a full range again is what brings the button back in BlankingARangeHidesInforme;
    // here the rule must win over it.
    app.type("?GLO:E_H", "1002");
    EXPECT_FALSE(app.visible("Informe"));
    app.press("Cancelar");
}

// Splits each row at its first '=' alone, because values may hold the sign too:
// "filtrado=DLE.CCOSTO >= '001'" gives the key filtrado and keeps the >= in the value. Rows
// without '=' are skipped, and a repeated key keeps its last value.
std::map<std::string, std::string> readValues(const std::string& path) {
    std::map<std::string, std::string> out;
    std::ifstream in{path};
    for (std::string row; std::getline(in, row);) {
        auto equals = row.find('=');
        if (equals != std::string::npos) out[row.substr(0, equals)] = row.substr(equals + 1);
    }
    return out;
}

TEST_P(VoucherWindow, TheExternalLibraryReceivesEveryValueAndGloOrdenComesBack) {
    data.setting("qvdt:formatoV", "acme");
    std::string received = (folder / "acme.txt").string();
    // Tells the acme library, loaded into this same process, where to write what it receives, so
    // it must be set before "Informe" is pressed.
    setenv("ACME_SALIDA", received.c_str(), 1);
    // A classification that the clerk cancels: the library is called all the same.
    qvdt::vouchers::installClassification([](qvdt::Context& ctx) {
        // The library receives the filter as plain text, so the bound values have to be written
        // out as SQL literals. The apostrophe of O'Hara shows that it is doubled there: 'O''Hara'.
        ctx.glo.filtrado = db::Sql{"DLE.CCOSTO >= "} << std::string{"001"}
                                                     << " AND DLE.CCOSTO <= " << std::string{"O'Hara"};
        // Two different orders, to tell them apart: the library must be given the text of
        // orden_dll under the name "orden", while the context ends with DLE.CCOSTO in orden.
        ctx.glo.orden = db::Sql::identifier("DLE.CCOSTO");
        ctx.glo.orden_dll = "EMP.CCOSTO,EMP.AREA";
        ctx.globalResponse = suite::RequestCancelled;
    });
    std::string orderAfter = "?";
    open([&](qvdt::Context& ctx) { orderAfter = ctx.glo.orden.render(ctx.db().dialect()); });
    EXPECT_EQ(app.text("?LOC:FORMATO"), "acme");
    app.type("?GLO:OBSERVACION", "Entrega especial");
    app.press("Informe").choosePopup("");
    app.press("Cancelar");
    ui::waitForAllOptions();

    auto got = readValues(received);
    // The maps are compared whole, so a value too many fails as well as one missing or changed.
    // The element bounds are BOT01 and PAN01, those the window put in, not the ones that open()
    // set.
    std::map<std::string, std::string> expected{
        {"version", "1"},
        {"f_inicial", "2026-01-01"},
        {"f_final", "2026-06-30"},
        {"f_cierre", "2026-03-14"},
        {"e_d", "1001"},
        {"e_h", "1002"},
        {"input", "BOT01"},
        {"ouput", "PAN01"},
        {"camrpmto", "Entrega especial"},
        {"tmp", "Original"},
        {"w_ccosto", ""},
        {"nomccj", ""},
        {"filtrado", "DLE.CCOSTO >= '001' AND DLE.CCOSTO <= 'O''Hara'"},
        {"orden", "EMP.CCOSTO,EMP.AREA"},
        {"database", data.database().target()},
        {"usuario", testsupport::ModuleDatabase::kUser},
        {"compania", testsupport::ModuleDatabase::kCompany},
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(orderAfter, "DLE.CCOSTO") << "GLO:ORDEN is back after the call";
}

TEST_P(VoucherWindow, ALibraryThatCannotBeCalledIsTold) {
    struct Case {
        const char* format;
        std::string message;
    };
    // The expected messages join folder and file name directly, so FORMATS_FOLDER has to end in a
    // slash.
    const std::string folderText = FORMATS_FOLDER;
    // No such file, a file without the procedure, and a name that steps out of the folder give the
    // same message. For "otro" it names the upper-case file, the second of the two names that
    // libraryFiles offers.
    const Case cases[] = {
        {"falta", "Error de Ejecución del DLL : 0 " + folderText + "falta.DLL"},
        {"otro", "Error de Ejecución del DLL : 0 " + folderText + "OTRO.DLL"},  // no OTRO_F inside
        {"../acme", "Error de Ejecución del DLL : 0 " + folderText + "../acme.DLL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        data.setting("qvdt:formatoV", c.format);
        // The window is opened anew for each format, once the setting is in place. Cancelling the
        // classification doesn't stop an external format, so the call is still tried and its
        // failure told.
        open();
        app.press("Informe").choosePopup("Normal");
        app.within(kClassification).expectWindow(kClassification).press("Cancelar");
        app.within("").expectMessage(c.message).answer("Aceptar");
        app.within(kWindow).press("Cancelar");
        ui::waitForAllOptions();
    }
}

TEST(VoucherLibrary, NamesItsFilesAndProcedure) {
    using qvdt::vouchers::libraryFiles;
    // The name is offered as written and in upper case, in that order, which matters where file
    // names tell case apart. Trailing blanks go, and a folder without its slash gets one.
    EXPECT_EQ(libraryFiles("/opt/formatos/", "acme "),
              (std::pair<std::string, std::string>{"/opt/formatos/acme.DLL", "/opt/formatos/ACME.DLL"}));
    EXPECT_EQ(libraryFiles("/opt/formatos", "Acme")->first, "/opt/formatos/Acme.DLL");
    // Separators of either kind and blank names yield no files at all, which keeps a format's name
    // inside the formats folder.
    for (const char* refused : {"../acme", "sub/acme", "a\\b", "  "})
        EXPECT_FALSE(libraryFiles("/x/", refused));
    EXPECT_EQ(qvdt::vouchers::libraryProcedure("acme"), "ACME_F");
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherWindow, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
