// The clerk's journey through the catalogue's four reports: each one, from where it is started,
// to every destination the device dialog offers, with what arrives read back by programs we did
// not write, on both engines.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "assignments/reports/catalogue_listing.hpp"
#include "assignments/reports/element_stock.hpp"
#include "assignments/reports/technical_sheet.hpp"
#include "runtime/db/records.hpp"
#include "runtime/report/printer.hpp"
#include "runtime/report/wmf_pages.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/endowment.hpp"
#include "support.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

using output_test::TempFolder;

constexpr const char* kDevice = "Salida del Informe";
constexpr const char* kListingGeometry =
    "#REPORT,AT(333,1542,7927,8833),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)";

// One of the four reports: how the clerk reaches its device dialog, and what its pages and its
// text file hold.
struct Journey {
    const char* name;
    const char* key;     // the procedure started
    const char* window;  // the options window it is printed from; none for the earlier stock report
    std::function<void(qvdt::Context&)> open;
    const char* print;          // the window's button that runs it
    const char* preview;        // the preview's title
    const char* onPage;         // a text of its first page
    const char* firstTextLine;  // the start of the text file's first line
    const char* geometry;       // the page index's first line
    int exportRows;             // 0: the preview offers no export
    const char* exportedRow;    // a row of the spreadsheet, as Python shows it
};

std::vector<Journey> journeys() {
    auto withRange = [](void (*window)(qvdt::Context&)) {
        return [window](qvdt::Context& ctx) {
            ctx.glo.clase_dota_d = "A10";
            ctx.glo.clase_dota_h = "A20";
            ctx.glo.clasif_tpasig = "Todos";
            window(ctx);
        };
    };
    return {
        {"catalogue listing", "Wndt:WinRptCdt", "Informe de Elementos de Dotación (Listado)",
         withRange(qvdt::WinRptCdt), "Imprimir", "Informe de Elementos", "Vlr. Unitario",
         "U,000000098000.00,A20,Botas de seguridad,", kListingGeometry, 2,
         "('U', 98000, 'A20', 'Botas de seguridad', 'Manual')"},
        {"stock report", "Qvdt:WinRptExisCdt", "Informe de Existencias de Elementos de Dotación",
         withRange(qvdt::WinRptExisCdt), "Imprimir", "Informe de Existencias", "Saldo Actual",
         "A20,Botas de seguridad,000000000005.00,", kListingGeometry, 2,
         "('A20', 'Botas de seguridad', 5, 0, 5, 'Manual', 5)"},
        {"earlier stock report", "Qvdt:RptExisCDT_antes", nullptr,
         [](qvdt::Context& ctx) {
             ctx.glo.filtrado = db::Sql{"CLASE_DOTA <> "} << std::string{"B10"};
             qvdt::RptExisCdt_antes(ctx);
         },
         nullptr, "Informe de Existencias", "Saldo Final", "A20,Botas de seguridad,000000000005.00,",
         kListingGeometry, 0, nullptr},
        {"technical sheet", "Qvdt:WndFichaCDT", "Impresión de Ficha Técnica",
         [](qvdt::Context& ctx) {
             ctx.glo.clase_dota_d = "A10";
             qvdt::WndFichaCdt(ctx);
         },
         "Todos", "Ficha Técnica", "Tela y confección", "Tela y confecci\xF3n,Algod\xF3n,Composici\xF3n,",
         "#REPORT,AT(302,1417,8188,9073),PAPER(PAPER:LETTER)#DETAIL,AT(,,,260)", 0, nullptr},
    };
}

class ReportDestinations : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        data.grant({"Wndt:WinRptCdt", "Wndt:RptCdt", "Qvdt:WinRptExisCdt", "Qvdt:RptExisCDT",
                    "Qvdt:RptExisCDT_antes", "Qvdt:WndFichaCDT", "Qvdt:RptFichaCDT"});
        suite::Cdt shirt{"A10", "Camisa de dril"};
        shirt.sexo = "F";
        shirt.vlr_unit = 35000;
        shirt.tp_asig = "Automatica";
        shirt.cnt_exis = 10;
        suite::Cdt boots{"A20", "Botas de seguridad"};
        boots.sexo = "U";
        boots.vlr_unit = 98000;
        boots.tp_asig = "Manual";
        boots.cnt_exis = 5;
        suite::Cdt helmet{"B10", "Casco"};
        for (suite::Cdt c : {shirt, boots, helmet}) db::insert(data.db(), c);
        suite::Dle line;
        line.cnsdlc = "C1";
        line.empleado = "E1";
        line.clase_dota = "A10";
        line.cnt_etg = 3;
        db::insert(data.db(), line);
        suite::Cdtp policy{"A10", "TELA", "Tela y confección"};
        db::insert(data.db(), policy);
        suite::Plx question{"TELA", 1, "Composición", "String"};
        db::insert(data.db(), question);
        suite::Cdtx answer;
        answer.clase_dota = "A10";
        answer.politica = "TELA";
        answer.pregunta = 1;
        answer.texto = "Algodón";
        db::insert(data.db(), answer);
        std::filesystem::create_directories(folder / "llegado");
        data.setting("Brf:MailServidor", "127.0.0.1");
        data.setting("Brf:MailPuerto", std::to_string(sink.port()));
        data.setting("Brf:MailSeguridad", "NINGUNA");
        data.setting("Brf:MailRemitente", "dotacion@empresa.test");
    }
    void TearDown() override { app.closeEverything(); }

    // Opens the report's window, or starts the report itself when it has none.
    void open(const Journey& j) {
        qvdt::startProcedure(j.key, j.open);
        if (j.window) app.within(j.window).expectWindow(j.window);
    }
    // Runs the report up to its device dialog and chooses there the destination and the files' base.
    void choose(const Journey& j, const std::string& destination, const std::string& base) {
        if (j.window)
            app.within(j.window).press(j.print);
        else
            open(j);
        testsupport::sendReportTo(app, destination, base);
    }
    void closePreview(const Journey& j) { app.within("").expectWindow(j.preview).press("Cerrar"); }

    std::string pdfText(const std::string& pdf) {
        auto text = output_test::run({"pdftotext", "-layout", pdf, "-"});
        EXPECT_EQ(text.status, 0) << text.output;
        return text.output;
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    TempFolder folder;
    output_test::SmtpSink sink{folder / "llegado", "plain"};
    int mails = 0;
};

TEST_P(ReportDestinations, EachReportReachesEveryDestinationFromWhereItIsStarted) {
    int run = 0;
    for (const Journey& j : journeys()) {
        SCOPED_TRACE(j.name);
        // A name longer than the suite's sixty characters: file names are never cut.
        std::string base =
            (folder / ("informe_de_existencias_y_elementos_de_la_dotacion_" + std::to_string(++run)))
                .string();
        if (j.window) open(j);

        // The preview, the default; it offers the export only where the report has one.
        choose(j, "Vista previa", "");
        app.within("").expectWindow(j.preview);
        EXPECT_EQ(app.visible("Exportacion"), j.exportRows > 0);
        closePreview(j);

        // A printer where the machine has none is refused, and the clerk can leave.
        if (report::printerNames().empty()) {
            choose(j, "Impresora", "");
            app.expectMessage("No hay ninguna impresora instalada").answer("Aceptar");
            app.within(kDevice).press("Cancelar").within("");
            app.expectNoWindow(j.preview);
        }

        // "Disco": a PDF whose text can be read, its pages numbered.
        choose(j, "Disco (PDF)", base);
        app.expectMessage(base + ".pdf").answer("Aceptar");
        closePreview(j);
        std::string text = pdfText(base + ".pdf");
        for (const char* expected : {j.onPage, "Pagina 1 de 1", "Sistema - Kestrova"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

        // "Archivo": the text file, a line per printed row.
        choose(j, "Archivo de texto", base);
        app.expectMessage(base + ".syt").answer("Aceptar");
        closePreview(j);
        std::string lines = output_test::readBytes(base + ".syt");
        EXPECT_EQ(lines.rfind(j.firstTextLine, 0), 0u) << lines;

        // "MetaFile": one metafile per page that another program reads, and their index.
        choose(j, "MetaFile", base);
        app.expectMessage(base + ".wsy").answer("Aceptar");
        closePreview(j);
        report::PageIndex index = report::readPageIndex(base + ".wsy");
        EXPECT_EQ(index.geometry, j.geometry);
        ASSERT_EQ(index.metafiles, std::vector<std::string>{base + "001.wmf"});
        std::string svg = (folder / "pagina.svg").string();
        auto drawn = output_test::run({"wmf2svg", "-o", svg, index.metafiles[0]});
        ASSERT_EQ(drawn.status, 0) << drawn.output;
        EXPECT_NE(output_test::readBytes(svg).find("Sistema - Kestrova"), std::string::npos);

        // "Email": the index and its pages, to the recipient typed.
        choose(j, "Email", base);
        app.within("Enviar Informe por Correo").type("?LOC:PARA", "jefe@empresa.test").press("Enviar");
        app.within("").expectMessage("El informe se envió a jefe@empresa.test").answer("Aceptar");
        closePreview(j);
        char numbered[16];
        std::snprintf(numbered, sizeof numbered, "%03d.eml", ++mails);
        std::string mail = output_test::readBytes(folder / "llegado" / numbered);
        std::string stem = std::filesystem::path{base}.filename().string();
        EXPECT_NE(mail.find(stem + ".wsy"), std::string::npos);
        EXPECT_NE(mail.find(stem + "001.wmf"), std::string::npos);

        if (j.window) app.within(j.window).press("Salir");
        ui::waitForAllOptions();
    }
}

// The export of the preview, in each of its formats, holds the rows printed.
TEST_P(ReportDestinations, ThePreviewExportsThePrintedRowsInEachFormat) {
    struct Format {
        const char* caption;
        const char* extension;
    } formats[] = {{"HTML (página web)", ".html"},
                   {"EXCEL (hoja de cálculo)", ".xlsx"},
                   {"WORD (documento RTF)", ".rtf"},
                   {"ASCII (texto en columnas)", ".txt"},
                   {"XML", ".xml"}};
    for (const Journey& j : journeys()) {
        if (j.exportRows == 0) continue;
        SCOPED_TRACE(j.name);
        open(j);
        choose(j, "Vista previa", "");
        for (const Format& f : formats) {
            SCOPED_TRACE(f.caption);
            std::string file = (folder / (std::string{"exportado"} + f.extension)).string();
            app.within(j.preview).expectWindow(j.preview).press("Exportacion");
            app.within("Exportar Informe").press(f.caption).type("?LOC:ARCHIVO", file).press("Exportar");
            app.within("")
                .expectMessage("Se exportaron " + std::to_string(j.exportRows) + " filas")
                .answer("Aceptar");
            std::string extension = f.extension;
            if (extension == ".xlsx") {
                auto read = output_test::python(
                    "import sys, openpyxl\n"
                    "for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True): "
                    "print(repr(row))\n",
                    {file});
                EXPECT_NE(read.output.find(j.exportedRow), std::string::npos) << read.output;
            } else {
                if (extension == ".xml" || extension == ".html") {
                    std::vector<std::string> lint{"xmllint", "--noout"};
                    if (extension == ".html") lint.emplace_back("--html");
                    lint.push_back(file);
                    auto checked = output_test::run(lint);
                    EXPECT_EQ(checked.status, 0) << checked.output;
                }
                EXPECT_NE(output_test::readBytes(file).find("Botas de seguridad"), std::string::npos);
            }
        }
        closePreview(j);
        app.within(j.window).press("Salir");
        ui::waitForAllOptions();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportDestinations,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
