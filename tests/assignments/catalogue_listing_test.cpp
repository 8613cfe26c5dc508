// The catalogue listing from its options window to every destination of the report output shell,
// pressed through the real windows and read back with programs we did not write, on both engines.

#include <gtest/gtest.h>

#include <filesystem>

#include "assignments/reports/catalogue_listing.hpp"
#include "assignments/reports/element_stock.hpp"
#include "runtime/db/records.hpp"
#include "runtime/report/wmf_pages.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "support.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

using output_test::TempFolder;
using suite::Cdt;

// The driver finds windows by these titles, so they must match the real ones to the letter,
// accents included.
constexpr const char* kOptions = "Informe de Elementos de Dotación (Listado)";
constexpr const char* kDevice = "Salida del Informe";
constexpr const char* kPreview = "Informe de Elementos";

// Sets just the fields that the listing prints or filters by; the rest keep the defaults of Cdt.
Cdt element(const char* code, const char* description, const char* sex, double value, const char* type,
            std::int16_t permanent = 0) {
    Cdt c;
    c.clase_dota = code;
    c.descripcion = description;
    c.sexo = sex;
    c.vlr_unit = value;
    c.tp_asig = type;
    c.ind_per = permanent;
    return c;
}

// Holds a new database, a driver and a temporary folder for each test. The tests share open() and
// printTo(), and differ in the destination they choose and in how they read the result back.
class CatalogueListing : public ::testing::TestWithParam<db::Engine> {
  protected:
    // The options window and the report are separate procedures, each with its own right, so both
    // are granted.
    void SetUp() override {
        data.grant({"Wndt:WinRptCdt", "Wndt:RptCdt"});
        // Each row has a purpose: A10 carries a comma and quotes inside its text, A20 is the only
        // "Manual" one, and B10 falls outside the range A10 to A30.
        for (Cdt c : {element("A10", "Overol, \"enterizo\"", "M", 52000.5, "Automatica", 1),
                      element("A20", "Botas de seguridad", "U", 98000, "Manual"),
                      element("A30", "Camisa de dril", "F", 35000, "Automatica"),
                      element("B10", "Casco", "U", 15000, "Automatica")})
            db::insert(data.db(), c);
        // The base name has no extension; each destination adds its own, such as .syt, .pdf, .wsy
        // or 001.wmf.
        base = (folder / "listado").string();
    }
    void TearDown() override { app.closeEverything(); }

    // Opens the options window with a range and a type, as an earlier window left them.
    void open(const char* from, const char* to, const char* type) {
        // Captures by value because the procedure goes on running after open() has returned, when
        // references to its parameters would dangle. The globals are set before WinRptCdt, which
        // reads them as its window opens.
        qvdt::startProcedure("Wndt:WinRptCdt", [=](qvdt::Context& ctx) {
            ctx.glo.clase_dota_d = from;
            ctx.glo.clase_dota_h = to;
            ctx.glo.clasif_tpasig = type;
            qvdt::WinRptCdt(ctx);
        });
        app.expectWindow(kOptions);
    }
    // Prints, choosing the destination and the files' base name in the device dialog.
    void printTo(const std::string& destination) {
        app.within(kOptions).press("Imprimir");
        // The preview and the printer take no file name. Every other destination gets the base
        // name, Email included, since its attachments are named after it.
        const bool toFile = destination != "Vista previa" && destination != "Impresora";
        testsupport::sendReportTo(app, destination, toFile ? base : "");
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    TempFolder folder;
    std::string base;
};

TEST_P(CatalogueListing, TheTextFileHasTheExportColumnsOfTheRangeAndTypeInDescriptionOrder) {
    // Of the four elements, A20 is left out by its type and B10 by the range, which leaves two
    // lines. Their order is that of the descriptions, "Camisa" before "Overol", the reverse of
    // their codes.
    open("A10", "A30", "Automatica");
    printTo("Archivo de texto");
    // The message has to be answered before the preview can be reached, and the preview closed
    // before the options window is used again.
    app.expectMessage("Se escribieron 2 líneas").answer("Aceptar");
    app.expectWindow(kPreview).press("Cerrar");
    // Sex, unit value, code, description and type; the comma inside a text stands as it is.
    EXPECT_EQ(output_test::readBytes(base + ".syt"),
              "F,000000035000.00,A30,Camisa de dril,Automatica,\r\n"
              "M,000000052000.50,A10,Overol, \"enterizo\",Automatica,\r\n");

    // "Todos" lists every type of the range; the window stayed open for another run.
    app.within(kOptions).pick("?glo:clasif_tpasig", "Todos");
    // The range is unchanged, so A20 joins the other two and the count goes from 2 to 3.
    printTo("Archivo de texto");
    app.expectMessage("Se escribieron 3 líneas").answer("Aceptar");
    app.expectWindow(kPreview).press("Cerrar");
    std::string all = output_test::readBytes(base + ".syt");
    EXPECT_NE(all.find("U,000000098000.00,A20,Botas de seguridad,Manual,"), std::string::npos) << all;
    EXPECT_EQ(all.find("B10"), std::string::npos) << "outside the range";
    app.within(kOptions).press("Salir");
}

TEST_P(CatalogueListing, DiscoIsAPdfWhoseTextCanBeRead) {
    open("A10", "B10", "Todos");
    printTo("Disco (PDF)");
    app.expectMessage("listado.pdf").answer("Aceptar");
    app.expectWindow(kPreview).press("Cerrar");
    // The final "-" makes pdftotext write to standard output, where the test can search it. The
    // status is asserted first, because after a failure the output would hold an error and not the
    // report.
    auto text = output_test::run({"pdftotext", "-layout", base + ".pdf", "-"});
    ASSERT_EQ(text.status, 0) << text.output;
    for (const char* expected :
         {"Elementos de Dotación", "Pagina 1 de 1", "Sistema - Kestrova", "Ref - Wndt:RptCdt",
          "Botas de seguridad", "98,000.00", "Vlr. Unitario", "Permanente"})
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected << "\n" << text.output;
}

TEST_P(CatalogueListing, MetaFilesAreIndexedWithTheReportsGeometry) {
    open("A10", "B10", "Todos");
    printTo("MetaFile");
    app.expectMessage("Se guardó 1 página").answer("Aceptar");
    app.expectWindow(kPreview).press("Cerrar");
    // The index keeps the report's geometry as one string and the path of each page file. Four
    // elements fit on one page, hence the single 001.wmf.
    report::PageIndex index = report::readPageIndex(base + ".wsy");
    EXPECT_EQ(index.geometry, "#REPORT,AT(333,1542,7927,8833),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)");
    ASSERT_EQ(index.metafiles, std::vector<std::string>{base + "001.wmf"});
    // Converting the page to SVG shows that another program can read it, and turns the drawing
    // into text that can be searched for "Casco".
    auto svg = output_test::run({"wmf2svg", "-o", (folder / "pagina.svg").string(), index.metafiles[0]});
    ASSERT_EQ(svg.status, 0) << svg.output;
    EXPECT_NE(output_test::readBytes(folder / "pagina.svg").find("Casco"), std::string::npos);
}

TEST_P(CatalogueListing, EmailSendsThePagesToTheRecipientTyped) {
    std::filesystem::create_directories(folder / "llegado");
    // The sink has to exist before the settings are stored, since its port is known only then. It
    // leaves each mail as a numbered pair: 001.env with the envelope and 001.eml with the message.
    output_test::SmtpSink sink{folder / "llegado", "plain"};
    data.setting("Brf:MailServidor", "127.0.0.1");
    data.setting("Brf:MailPuerto", std::to_string(sink.port()));
    data.setting("Brf:MailSeguridad", "NINGUNA");
    data.setting("Brf:MailRemitente", "dotacion@empresa.test");
    open("A10", "B10", "Todos");
    printTo("Email");
    app.within("Enviar Informe por Correo").type("?LOC:PARA", "jefe@empresa.test").press("Enviar");
    app.within("").expectMessage("El informe se envió a jefe@empresa.test").answer("Aceptar");
    app.expectWindow(kPreview).press("Cerrar");
    // The envelope lists the sender from the settings and then the recipient typed in the dialog,
    // one per line.
    EXPECT_EQ(output_test::readBytes(folder / "llegado" / "001.env"),
              "dotacion@empresa.test\njefe@empresa.test\n");
    std::string mail = output_test::readBytes(folder / "llegado" / "001.eml");
    // The index refers to the page files, so the mail has to carry both for the recipient to open
    // the report.
    EXPECT_NE(mail.find("listado.wsy"), std::string::npos);
    EXPECT_NE(mail.find("listado001.wmf"), std::string::npos);
}

TEST_P(CatalogueListing, TheExportFromThePreviewHasTypedNumbers) {
    open("A10", "A30", "Todos");
    printTo("Vista previa");
    app.expectWindow(kPreview).press("Exportacion");
    std::string xlsx = (folder / "catalogo.xlsx").string();
    app.within("Exportar Informe").type("?LOC:ARCHIVO", xlsx).press("Exportar");
    app.within("").expectMessage("Se exportaron 3 filas").answer("Aceptar");
    app.expectWindow(kPreview).press("Cerrar");
    // repr() prints text in quotes and numbers without them, so 98000 beside 'A20' in the expected
    // row proves that the cell holds a number. The same value exported as text would read '98000'
    // and fail the test.
    auto read = output_test::python(
        "import sys, openpyxl\n"
        "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
        "for row in sheet.iter_rows(values_only=True): print(repr(row))\n",
        {xlsx});
    EXPECT_NE(read.output.find(
                  "('SEXO', 'COSTO UNITARIO', 'CLASE DE DOTACIóN', 'DESCRIPCION', 'TIPO DE ASIGNACIóN')"),
              std::string::npos)
        << read.output;
    EXPECT_NE(read.output.find("('U', 98000, 'A20', 'Botas de seguridad', 'Manual')"), std::string::npos)
        << read.output;
}

TEST_P(CatalogueListing, ACancelledChoiceShowsNothingAndABlankBoundOffersNoPrint) {
    // With the last element blank the range is incomplete, and the print button stays hidden.
    open("A10", "", "Todos");
    EXPECT_FALSE(app.visible("Imprimir"));
    // The lookup of the first element fills the blank last one.
    suite::installSibling({"QVCO9:BRWCDT", "QVCO9", [](suite::Context& ctx) {
                               // Takes the place of the catalogue lookup: the chosen code goes
                               // into the shared Cdt buffer, and the completed response tells the
                               // calling window to take it.
                               ctx.buffer<Cdt>().clase_dota = "A20";
                               ctx.globalResponse = suite::RequestCompleted;
                           }});
    app.press("?Button5");
    // The lookup was for the first element alone; the last one gets A20 as well because it was
    // blank.
    EXPECT_EQ(app.text("?glo:clase_dota_d"), "A20");
    EXPECT_EQ(app.text("?glo:clase_dota_h"), "A20");
    EXPECT_TRUE(app.visible("Imprimir"));
    // Typing no longer decides it in this window: only the opening and the lookups do.
    app.type("?glo:clase_dota_h", "");
    EXPECT_TRUE(app.visible("Imprimir"));

    app.type("?glo:clase_dota_h", "A30");
    app.press("Imprimir");
    app.within(kDevice).expectWindow(kDevice).press("Cancelar");
    app.within("").expectWindow(kOptions).expectNoWindow(kPreview);
    // Cancelling in the device dialog leads back to the options window with no preview and no
    // message about written files.
    EXPECT_TRUE(app.messageText().empty());
    app.within(kOptions).press("Salir");
}

TEST_P(CatalogueListing, TheRangeAndTypeCarryOverBetweenTheStockAndListingWindows) {
    data.grant({"Qvdt:WinRptExisCdt"});
    constexpr const char* kStock = "Informe de Existencias de Elementos de Dotación";
    // Runs the window without setting any globals first, so the values seen later can come only
    // from what was typed here.
    qvdt::startProcedure("Qvdt:WinRptExisCdt", qvdt::WinRptExisCdt);
    app.within(kStock).expectWindow(kStock);
    app.type("?glo:clase_dota_d", "A20")
        .type("?glo:clase_dota_h", "B10")
        .pick("?glo:clasif_tpasig", "Manual");
    app.press("Salir");
    // The first procedure has to end before the next one starts, so that its last values are in
    // place when the listing window opens.
    ui::waitForAllOptions();

    qvdt::startProcedure("Wndt:WinRptCdt", qvdt::WinRptCdt);
    app.within(kOptions).expectWindow(kOptions);
    EXPECT_EQ(app.text("?glo:clase_dota_d"), "A20");
    EXPECT_EQ(app.text("?glo:clase_dota_h"), "B10");
    EXPECT_EQ(app.text("?glo:clasif_tpasig"), "Manual");
    EXPECT_TRUE(app.visible("Imprimir")) << "both ends are filled when the window opens";
    // Changes the type and the lower bound, so the last part can tell values carried back from the
    // listing window from those first typed in the stock window.
    app.pick("?glo:clasif_tpasig", "Automatica").type("?glo:clase_dota_d", "A10");
    app.press("Salir");
    ui::waitForAllOptions();

    qvdt::startProcedure("Qvdt:WinRptExisCdt", qvdt::WinRptExisCdt);
    app.within(kStock).expectWindow(kStock);
    EXPECT_EQ(app.text("?glo:clase_dota_d"), "A10");
    EXPECT_EQ(app.text("?glo:clasif_tpasig"), "Automatica");
    app.press("Salir");
}

// Runs the seven tests once per engine, fourteen runs in all, with EngineName supplying the suffix
// that tells them apart.
INSTANTIATE_TEST_SUITE_P(Engines, CatalogueListing,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
