// The deliveries and rules by administrative structure, run from their options window through the
// real widgets to the files they write, read back by programs we did not write, on both engines.
// Totals are checked against sums taken straight from the database.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "common/classification/definitions_window.hpp"
#include "common/procedure_calls.hpp"
#include "reports/assignments/deliveries_by_structure.hpp"
#include "reports/assignments/rules_by_structure.hpp"
#include "runtime/db/records.hpp"
#include "runtime/report/wmf_pages.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/picture.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"
#include "support.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

using output_test::TempFolder;
using values::Date;

constexpr const char* kWindow = "Informe Definición - Entregas,  por Estructura Administrativa";

// The text file is written in Windows-1252: the letters of these tests are one byte each there.
std::string windows1252(const std::string& utf8) {
    // Folds each two-byte UTF-8 sequence led by C2 or C3 into one byte and copies other bytes as
    // they are, so a character outside U+0080 to U+00FF keeps its UTF-8 bytes.
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Where char is signed, C3 would be negative and fail the range test below without this
        // cast.
        auto byte = static_cast<unsigned char>(utf8[i]);
        // For ó, C3 B3, the lead gives 3 << 6 = C0 and the second byte 33, together F3. The length
        // check leaves a lead byte at the very end as it is.
        if (byte >= 0xC2 && byte <= 0xC3 && i + 1 < utf8.size())
            out += static_cast<char>(((byte & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        else
            out += utf8[i];
    }
    return out;
}

suite::Dlc control(const char* number, const char* element, const char* kind, const char* code,
                   Date delivered) {
    suite::Dlc c;
    c.cnsdlc = number;
    c.clase_dota = element;
    c.indice = kind;
    c.codindice = code;
    c.fch_etg = delivered;
    c.fini = Date::fromYmd(2026, 1, 1);
    c.ffin = Date::fromYmd(2026, 6, 30);
    return c;
}

suite::Dle line(const suite::Dlc& c, const char* employee, const char* name, const char* costCentre,
                double quantity, double value, const char* state) {
    // The keys and the date are copied from the control, so a line agrees with its control;
    // costCentre is the employee's own and may differ from the control's code.
    suite::Dle l;
    l.cnsdlc = c.cnsdlc;
    l.empleado = employee;
    l.clase_dota = c.clase_dota;
    l.indice = c.indice;
    l.codindice = c.codindice;
    l.fch_etg = c.fch_etg;
    l.apellido = name;
    l.ccosto = costCentre;
    l.cnt_etg = quantity;
    // The value of the whole line, not of one piece: two shirts stand at 70000 and one at 35000.
    l.valor = value;
    l.compania = "01";
    l.estado = state;
    return l;
}

// Drives the options window as a clerk would: open starts it, choose fills it in and runs the
// report, and textFile or pdfText picks the destination, answers the messages and returns what was
// written. Those two look for the window named in title, and valueOf filters by codeOf, so a test
// sets these members first.
class StructureReports : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        suite::installSiblings();
        data.grant({"wndt:WinRptDleDrs", "Wndt:RptDleDrs", "Qvdt:RptDleEmp", "Wndt:RptDrsCdt"});
        data.setting("Rpt:Logo", "");
        auto& db = data.db();
        auto add = [&db](auto row) { db::insert(db, row); };
        add(suite::Dtr{"Ccosto", "Centro de costo", 0, "Centro de Costo"});
        add(suite::Dtr{"Sucursal", "Sucursal", 1, "Sucursal"});
        add(suite::Trc{"01", "Ccosto", "Centro de costo"});
        add(suite::Dts{"Ccosto", "001", "Administración y Gestión Humana"});
        add(suite::Dts{"Ccosto", "002", "Producción"});
        // The branch's codes are kept per company: the user's company reads its own description.
        add(suite::Dtx{"Sucursal", "B1", "01", "Norte"});
        add(suite::Dtx{"Sucursal", "B1", "02", "Sucursal de otra compañía"});
        for (const suite::Cdt& element : {suite::Cdt{"BOT01", "Botas de seguridad", "U"},
                                          suite::Cdt{"CAM01", "Camisa de dril manga larga", "M"}})
            add(element);
        // ZZZ99 has rules and deliveries but is not in the catalogue.
        for (const suite::Drs& rule : {suite::Drs{"CAM01", "Ccosto", "001", 0, 0, {}, "", 180},
                                       suite::Drs{"BOT01", "Ccosto", "001", 0, 0, {}, "", 365},
                                       suite::Drs{"ZZZ99", "Ccosto", "002", 0, 0, {}, "", 30},
                                       suite::Drs{"CAM01", "Sucursal", "B1", 0, 0, {}, "", 90}})
            add(rule);
        const Date inPeriod = Date::fromYmd(2026, 2, 10);
        // The code here is the structure the delivery was made under, which need not be the
        // employee's cost centre. By CODINDICE 001 holds 70000 + 35000 + 35000 + 3000 = 143000; by
        // CCOSTO it holds 70000 + 35000 + 98000 + 3000 + 35000 = 241000.
        auto shirts = control("C1", "CAM01", "Ccosto", "001", inPeriod);
        auto boots = control("C2", "BOT01", "Ccosto", "002", inPeriod);
        auto unknown = control("C3", "ZZZ99", "Ccosto", "001", inPeriod);
        auto branch = control("C4", "CAM01", "Sucursal", "B1", inPeriod);
        // Delivered after 30 June, the end of the period that open sets; its line of 999999 would
        // show in a total that let it in.
        auto late = control("C5", "CAM01", "Ccosto", "001", Date::fromYmd(2026, 8, 1));
        for (const auto& c : {shirts, boots, unknown, branch, late}) add(c);
        // Lines of every state print; the two Pérez Ana are namesakes.
        add(line(shirts, "E1", "Peña Núñez José Ángel", "001", 2, 70000, ""));
        add(line(shirts, "E2", "Pérez Ana", "001", 1, 35000, "E"));
        add(line(shirts, "E3", "Pérez Ana", "002", 1, 35000, "1"));
        add(line(boots, "E1", "Peña Núñez José Ángel", "001", 1, 98000, "1"));
        add(line(unknown, "E2", "Pérez Ana", "001", 3, 3000, ""));
        add(line(branch, "E1", "Peña Núñez José Ángel", "001", 1, 35000, ""));
        add(line(late, "E1", "Peña Núñez José Ángel", "001", 9, 999999, ""));

        // Makes the three reports reachable by name. The keys are in upper case and are compared
        // exactly; another name gets an empty Procedure.
        qvdt::setProcedureFinder([](std::string_view name) -> qvdt::Procedure {
            static const std::map<std::string, qvdt::Procedure> reports{{"QVDT:RPTDLEEMP", qvdt::RptDleEmp},
                                                                        {"WNDT:RPTDLEDRS", qvdt::RptDleDrs},
                                                                        {"WNDT:RPTDRSCDT", qvdt::RptDrsCdt}};
            auto found = reports.find(std::string{name});
            return found == reports.end() ? qvdt::Procedure{} : found->second;
        });
        base = (folder / "estructura").string();
    }
    void TearDown() override {
        // Windows go first, while the finder they may call is still in place. The finder is not a
        // member and outlives the fixture, so it is cleared for later tests.
        app.closeEverything();
        qvdt::setProcedureFinder({});
    }

    void open(const std::function<void(qvdt::Context&)>& prepare = {}) {
        // prepare is captured by value: the procedure runs on its own thread and can outlast this
        // call, and with it the default argument.
        qvdt::startProcedure("wndt:WinRptDleDrs", [prepare](qvdt::Context& ctx) {
            // A to ZZZZ takes in BOT01, CAM01 and ZZZ99, since a digit sorts before Z; the dates
            // take in 10 February and leave out 1 August.
            ctx.glo.clase_dota_d = "A";
            ctx.glo.clase_dota_h = "ZZZZ";
            ctx.glo.fch_ini = Date::fromYmd(2026, 1, 1);
            ctx.glo.fch_fnl = Date::fromYmd(2026, 6, 30);
            // Runs after the defaults, so a test can replace them, and before the window, which
            // works from them.
            if (prepare) prepare(ctx);
            qvdt::WinRptDleDrs(ctx);
        });
        app.expectWindow(kWindow);
    }
    // Chooses the reading of the structure, the level, the report and the range of codes, and runs.
    void choose(const char* reading, const char* level, const char* report, const char* from,
                const char* to) {
        app.within(kWindow).pick("?LOC:TIPOESTRUC", reading).pick("?GLO:CLASIF_DTE", level);
        // With ?LOC:TIPO disabled the report argument has no effect. The check comes after the
        // reading and the level are picked, so it sees the control as those choices leave it.
        if (app.enabled("?LOC:TIPO")) app.pick("?LOC:TIPO", report);
        app.type("?glo:desde", from).type("?glo:hasta", to).press("?Button6");
    }
    void printTo(const std::string& destination) {
        // The preview has no file to name, so it gets an empty one.
        testsupport::sendReportTo(app, destination, destination != "Vista previa" ? base : "");
    }
    // A text-file run: the lines written, after the count and the preview.
    std::string textFile(const char* count) {
        printTo("Archivo de texto");
        app.expectMessage(count).answer("Aceptar");
        app.expectWindow(title).press("Cerrar");
        return output_test::readBytes(base + ".syt");
    }
    std::string pdfText(int& pages) {
        printTo("Disco (PDF)");
        app.expectMessage("estructura.pdf").answer("Aceptar");
        app.expectWindow(title).press("Cerrar");
        // KEEP_PDF=PREFIX keeps the pages for a look: PREFIX, a running number, ".pdf".
        static int kept = 0;
        // The counter is static, so it runs on over the tests of one process and does not
        // overwrite that process's earlier copies.
        if (const char* keep = getenv("KEEP_PDF"))
            std::filesystem::copy_file(base + ".pdf", std::string{keep} + std::to_string(++kept) + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        auto info = output_test::run({"pdfinfo", base + ".pdf"});
        auto at = info.output.find("Pages:");
        // Skips the six characters of "Pages:"; stoi passes over the blanks after it. Output
        // without that word gives 0, which fails the page checks.
        pages = at == std::string::npos ? 0 : std::stoi(info.output.substr(at + 6));
        // -layout keeps the texts of a printed line on one line of output, and the final - sends
        // it to standard output.
        return output_test::run({"pdftotext", "-layout", base + ".pdf", "-"}).output;
    }
    // A sum of delivered values straight from the database, as the report shows it.
    std::string valueOf(const std::string& where) {
        // C5 is left out by hand, as the period leaves it out of the reports. where is a column
        // name and goes in as an identifier; the value compared comes from codeOf.
        double sum = db::asReal(data.db().single(
            db::Sql{"SELECT SUM(VALOR) FROM DLE WHERE CNSDLC IN ("}
            << std::string{"C1"} << ", " << std::string{"C2"} << ", " << std::string{"C3"} << ", "
            << std::string{"C4"} << ") AND " << db::Sql::identifier(where) << " = " << std::string{codeOf}));
        return std::string{values::clip(values::format(values::Picture{"@n10.2"}, sum))};
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    TempFolder folder;
    std::string base;
    // The preview title of both delivery reports; the rules test replaces it.
    std::string title = "Entregas de Elementos";
    std::string codeOf;
};

TEST_P(StructureReports, DeliveriesByRuleStructureGroupByCodeAndTotalTheStoredValues) {
    open();
    // Five lines: three of C1, one of C3 and one of C2. C4 hangs on the Sucursal structure and
    // stays out of a Ccosto run. E2's shirt and ZZZ99 both come before E3's shirt, because the
    // namesakes are kept apart by employee code.
    choose("De Elementos", "Ccosto", "De Entregas", "001", "002");
    // Ordered by code, name, employee and element; the line total is the stored value; the
    // element that is not in the catalogue has a blank description; the late control is out.
    EXPECT_EQ(textFile("Se escribieron 5 líneas"),
              windows1252("Camisa de dril manga larga,CAM01,000000000002.00,000000070000.00,10.02.2026,"
                          "000000070000.00,\r\n"
                          "Camisa de dril manga larga,CAM01,000000000001.00,000000035000.00,10.02.2026,"
                          "000000035000.00,\r\n"
                          ",ZZZ99,000000000003.00,000000003000.00,10.02.2026,000000003000.00,\r\n"
                          "Camisa de dril manga larga,CAM01,000000000001.00,000000035000.00,10.02.2026,"
                          "000000035000.00,\r\n"
                          "Botas de seguridad,BOT01,000000000001.00,000000098000.00,10.02.2026,"
                          "000000098000.00,\r\n"));

    app.within(kWindow).press("?Button6");
    int pages = 0;
    std::string text = pdfText(pages);
    EXPECT_EQ(pages, 1);
    for (const char* expected :
         {"Pagina 1", "Ref - Wndt:RptDleDrs", "Clasificado por Estructura Administrativa",
          "Administración y Gestión Humana", "Producción", "Peña Núñez José Ángel", "Total Empleado",
          "Total Estructura", "Entregado"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("de 1"), std::string::npos) << "the engine's page number, without the count";
    EXPECT_EQ(text.find("…"), std::string::npos) << "nothing on the page is cut short\n" << text;
    // Each structure's total is the sum of the stored values of its lines in the period.
    for (const char* code : {"001", "002"}) {
        // valueOf reads codeOf, so it is set before the call. The totals are 143000 for 001 and
        // 98000 for 002.
        codeOf = code;
        std::string total = valueOf("CODINDICE");
        // The first total belongs to 001, so the search for 002 starts at its description,
        // Producción. The comparison goes through std::string because two const char pointers
        // would compare addresses.
        auto at = text.find("Total Estructura", code == std::string{"001"} ? 0 : text.find("Producción"));
        ASSERT_NE(at, std::string::npos);
        // Looks no further than 200 characters from the start of the total's label, so that the
        // same figure elsewhere on the page does not count.
        EXPECT_NE(text.substr(at, 200).find(total), std::string::npos) << code << " " << total << "\n"
                                                                       << text;
    }

    // A kind whose codes are kept per company reads the user's company's description.
    app.within(kWindow).pick("?GLO:CLASIF_DTE", "Sucursal").type("?glo:desde", "B1").type("?glo:hasta", "B1");
    app.press("?Button6");
    text = pdfText(pages);
    EXPECT_NE(text.find("Norte"), std::string::npos) << text;
    EXPECT_EQ(text.find("otra compañía"), std::string::npos) << text;
    app.within(kWindow).press("Salir");
}

TEST_P(StructureReports, DeliveriesByEmployeeStructureGroupOnTheLevelAndAtEmpleadoOnNothing) {
    open([](qvdt::Context& ctx) {
        // Left by an earlier report: the level "Empleado" must not print it.
        ctx.glo.rpmto = "999";
        ctx.glo.descpmto = ",De otro informe";
    });
    // Here the level is the employee's own cost centre, so C4's line counts as well and the five
    // become six.
    choose("De Empleados", "Ccosto", "De Entregas", "001", "002");
    // The key, its description after its comma, the employee, the element, the figures.
    std::string lines = textFile("Se escribieron 6 líneas");
    // E1's boots were delivered under 002 but stand in group 001, E1's cost centre; BOT01 comes
    // before CAM01.
    EXPECT_EQ(
        lines.substr(0, lines.find("\r\n")),
        windows1252("001,,Administración y Gestión Humana,E1,Peña Núñez José Ángel,BOT01,Botas de seguridad,"
                    "000000000001.00,000000098000.00,000000098000.00,10.02.2026,"));
    EXPECT_NE(lines.find(windows1252("002,,Producción,E3,Pérez Ana,CAM01,")), std::string::npos) << lines;
    EXPECT_EQ(lines.find("De otro informe"), std::string::npos);

    app.within(kWindow).press("?Button6");
    int pages = 0;
    std::string text = pdfText(pages);
    // The heading over the classification keys stands whole on every page.
    for (const char* expected : {"Pagina 1 de 1", "Ref - Qvdt:RptDleEmp", "de Empleados", "Total Estructura",
                                 "Estructura Administrativa"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("…"), std::string::npos) << "nothing on the page is cut short\n" << text;
    // Totals 241000 by cost centre, where the same code gave 143000 by CODINDICE.
    codeOf = "001";
    EXPECT_NE(text.find(valueOf("CCOSTO")), std::string::npos) << valueOf("CCOSTO") << "\n" << text;

    app.within(kWindow).pick("?GLO:CLASIF_DTE", "Empleado").type("?glo:desde", "E1").type("?glo:hasta", "E2");
    app.press("?Button6");
    // E1 has three lines in the period and E2 two; E3 is beyond the range.
    lines = textFile("Se escribieron 5 líneas");
    // With the level Empleado the line opens with two empty fields, for key and description, and
    // the stale 999 must not fill the first.
    EXPECT_EQ(
        lines.substr(0, lines.find("\r\n")),
        windows1252(",,E1,Peña Núñez José Ángel,BOT01,Botas de seguridad,000000000001.00,000000098000.00,"
                    "000000098000.00,10.02.2026,"));
    EXPECT_EQ(lines.find("De otro informe"), std::string::npos) << lines;
    app.within(kWindow).press("Salir");
}

TEST_P(StructureReports, RulesByStructureListEachCodesElementsAndBreakPagesOnTheFooter) {
    open();
    choose("De Elementos", "Ccosto", "De Elementos", "001", "002");
    title = "Elementos de Protección     y/o     Dotación";
    // Three of the four rules: the one for Sucursal is out. BOT01 comes before CAM01 although it
    // was added second, and ZZZ99 has a blank description.
    EXPECT_EQ(textFile("Se escribieron 3 líneas"),
              windows1252("Ccosto,001,Administración y Gestión Humana,BOT01,Botas de seguridad,\r\n"
                          "Ccosto,001,Administración y Gestión Humana,CAM01,Camisa de dril manga larga,\r\n"
                          "Ccosto,002,Producción,ZZZ99,,\r\n"));

    app.within(kWindow).press("?Button6");
    int pages = 0;
    std::string text = pdfText(pages);
    EXPECT_EQ(pages, 1);
    for (const char* expected : {"Pagina 1", "Ref - Wndt:RptDrsCdt", "Periodicidad (días)", "365", "180"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("…"), std::string::npos) << "nothing on the page is cut short\n" << text;

    // With a page per group the footer of each group, the last one too, starts a page.
    app.within(kWindow).press("?GLO:SALTO").press("?Button6");
    pdfText(pages);
    // One page to start with and one more after the footer of 001 and of 002: 1 + 2 = 3.
    EXPECT_EQ(pages, 3);
    app.within(kWindow).press("Salir");
}

// What each report leaves when nothing matches: the notice, an empty text file, no page.
TEST_P(StructureReports, NoMatchingRowTellsTheClerkAndLeavesAnEmptyTextFile) {
    struct Case {
        const char *reading, *level, *report, *title;
    };
    for (const Case& c :
         {Case{"De Elementos", "Ccosto", "De Entregas", "Entregas de Elementos"},
          Case{"De Empleados", "Ccosto", "De Entregas", "Entregas de Elementos"},
          Case{"De Elementos", "Ccosto", "De Elementos", "Elementos de Protección     y/o     Dotación"}}) {
        SCOPED_TRACE(std::string{c.reading} + " " + c.report);
        open();
        // 500 to 600 holds neither 001 nor 002, so each report runs and finds nothing.
        choose(c.reading, c.level, c.report, "500", "600");
        printTo("Archivo de texto");
        app.expectMessage("No hay registros para procesar").answer("Aceptar");
        app.expectMessage("Se escribieron 0 líneas").answer("Aceptar");
        app.expectWindow(c.title).press("Cerrar");
        EXPECT_EQ(output_test::readBytes(base + ".syt"), "");
        app.within(kWindow).press("Salir");
        // The old window must be gone before the next open, which looks for one of the same title.
        ui::waitForAllOptions();
    }
}

TEST_P(StructureReports, MetaFilesCarryEachReportsGeometry) {
    struct Case {
        const char *reading, *report, *title, *geometry;
    };
    for (const Case& c : {Case{"De Elementos", "De Entregas", "Entregas de Elementos",
                               "#REPORT,AT(333,1542,7927,8844),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)"},
                          Case{"De Empleados", "De Entregas", "Entregas de Elementos",
                               "#REPORT,AT(333,1542,7927,8844),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)"},
                          Case{"De Elementos", "De Elementos", "Elementos de Protección     y/o     Dotación",
                               "#REPORT,AT(333,1521,7927,8854),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)"}}) {
        SCOPED_TRACE(std::string{c.reading} + " " + c.report);
        open();
        choose(c.reading, "Ccosto", c.report, "001", "002");
        printTo("MetaFile");
        app.expectMessage("Se guardó 1 página").answer("Aceptar");
        app.expectWindow(c.title).press("Cerrar");
        report::PageIndex index = report::readPageIndex(base + ".wsy");
        EXPECT_EQ(index.geometry, c.geometry);
        // Stops the test here if the index is empty, as the next line takes the first metafile.
        ASSERT_EQ(index.metafiles.size(), 1u);
        auto svg = output_test::run({"wmf2svg", "-o", (folder / "pagina.svg").string(), index.metafiles[0]});
        ASSERT_EQ(svg.status, 0) << svg.output;
        EXPECT_NE(output_test::readBytes(folder / "pagina.svg").find("Estructura"), std::string::npos);
        app.within(kWindow).press("Salir");
        ui::waitForAllOptions();
    }
}

TEST_P(StructureReports, TheExportHasTheReportsColumnsWithTypedNumbers) {
    open();
    // Range 002 to 002 leaves the single line of C2, so one row is exported.
    choose("De Elementos", "Ccosto", "De Entregas", "002", "002");
    printTo("Vista previa");
    app.expectWindow(title).press("Exportacion");
    std::string xlsx = (folder / "entregas.xlsx").string();
    app.within("Exportar Informe").type("?LOC:ARCHIVO", xlsx).press("Exportar");
    // The empty name lifts the scope of the export window, so the message is looked for outside
    // it.
    app.within("").expectMessage("Se exportaron 1 fila").answer("Aceptar");
    app.expectWindow(title).press("Cerrar");
    // repr puts quotes around text and none around numbers, so a quantity exported as text would
    // read '1' and fail the match below.
    auto read = output_test::python(
        "import sys, openpyxl\n"
        "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
        "for row in sheet.iter_rows(values_only=True): print(repr(row))\n",
        {xlsx});
    EXPECT_NE(read.output.find("('Codiggo', 'Descripcion', 'INDICE RELACIONADO', 'EMPLEADO', 'APELLIDO', "
                               "'DESCRIPCION', 'CLASE DE DOTACION', 'CANTIDAD ENTREGADA', 'VALOR DOTACION', "
                               "'FECHA DE ENTREGA', 'VALOR DOTACION', 'VALOR DOTACION')"),
              std::string::npos)
        << read.output;
    // The row is grouped under 002, the control's code, though E1 belongs to 001. The match ends
    // before the date, which is not compared.
    EXPECT_NE(read.output.find("('002', 'Producción', 'Ccosto', 'E1', 'Peña Núñez José Ángel', "
                               "'Botas de seguridad', 'BOT01', 1, 98000, "),
              std::string::npos)
        << read.output;
    app.within(kWindow).press("Salir");
}

INSTANTIATE_TEST_SUITE_P(Engines, StructureReports,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
