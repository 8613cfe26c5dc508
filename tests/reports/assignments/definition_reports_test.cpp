// The general definition report and the needs report by size, on both engines: the rules of the
// needs totals, the lines and totals read back from the pages (totals against sums taken from
// the database), and runs through the report output shell to the text file, the export and PDF.

#include <gtest/gtest.h>

#include "reports/assignments/general_definition.hpp"
#include "reports/assignments/needs_by_size.hpp"
#include "reports/assignments/report_data.hpp"
#include "runtime/db/records.hpp"
#include "runtime/files/cp1252.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "support.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

using assignment_test::count;
using qvdt::assignment_reports::NeedsLine;
using qvdt::assignment_reports::NeedsTotals;
using qvdt::assignment_reports::SizeFigures;

// displayName and isEquipment are called directly, with no database or window, so a failure here
// points at these rules and not at the layouts that print them.
TEST(AssignmentReportRules, NamesAndEquipment) {
    using qvdt::assignment_reports::displayName;
    using qvdt::assignment_reports::isEquipment;
    // Blanks at the end of each part go before the two are joined by one space; blanks kept in the
    // surname would show as a gap inside the name.
    EXPECT_EQ(displayName("Peña Núñez  ", "José "), "Peña Núñez José");
    // The joining space stays even when both parts are empty, so a caller that needs an empty
    // field has to trim the result.
    EXPECT_EQ(displayName("", ""), " ") << "an employee not on file";
    // 30 letters, the space and 19 letters make exactly 50, so the "ñ" that would come next is
    // dropped whole together with the "z". As it takes two bytes in UTF-8, a cut that split it
    // would leave invalid text.
    EXPECT_EQ(displayName(std::string(30, 'x'), std::string(19, 'y') + "ñz"),
              std::string(30, 'x') + " " + std::string(19, 'y'))
        << "cut to 50 characters, never inside one";
    // An element is equipment only when its permanent value is 1 and its type equals the kind
    // asked for, ignoring case and trailing blanks. The value 2 fails although the type matches,
    // "Manual" fails against "AUTOMATICA", and a blank type does not match "MANUAL".
    struct Case {
        const char* type;
        int permanent;
        const char* kind;
        bool equipment;
    } cases[] = {{"Automatica", 1, "AUTOMATICA", true},  {"AUTOMATICA  ", 1, "AUTOMATICA", true},
                 {"Automatica", 2, "AUTOMATICA", false}, {"Manual", 1, "AUTOMATICA", false},
                 {"Manual", 1, "MANUAL", true},          {"", 1, "MANUAL", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isEquipment(c.type, c.permanent, c.kind), c.equipment) << c.type << " " << c.permanent;
}

// Each add goes to the pair of element and size. The last argument says whether the quantity
// counts as a need; one that does not still enters the pair's whole, which is the closing figure
// of its line. A pair with nothing counted gives no line, however large its whole is.
TEST(AssignmentReportRules, NeedsTotalsByElementAndSize) {
    NeedsTotals totals;
    totals.add("A", "8", 1, true);
    totals.add("A", "10", 2, true);
    totals.add("A", "10 ", 3, false);  // not counted, but in the whole
    totals.add("A", "", 9, true);      // no size: nowhere
    totals.add("B", "M", 4, false);    // nothing counted: no line
    totals.add("A", "8", 0.5, true);
    int asked = 0;
    // The callback supplies the description and two further figures for a pair. Counting its calls
    // shows that B, which gets no line, is not looked up either.
    auto lines = totals.lines([&](const std::string& element, const std::string& size) {
        ++asked;
        return SizeFigures{"Elemento " + element, size == "8" ? 7.456 : 0, 1.234};
    });
    EXPECT_EQ(asked, 2) << "once per element and size";
    ASSERT_EQ(lines.size(), 2u);
    // The need is 2, the one counted add, and the whole is 2 + 3 = 5 because "10 " falls under
    // "10" once trimmed. Sizes sort as text, not as numbers. The 1.234 from the callback is
    // rounded to 1.23.
    EXPECT_EQ(lines[0], (NeedsLine{"A", "Elemento A", "10", 2, 0, 1.23, 5})) << "\"10\" comes before \"8\"";
    // 1 + 0.5 gives 1.5 both as need and as whole, since both adds were counted; 7.456 is rounded
    // up to 7.46.
    EXPECT_EQ(lines[1], (NeedsLine{"A", "Elemento A", "8", 1.5, 7.46, 1.23, 1.5}));
}

// Two ways lead to the reports. general and needs feed them directly and hand back pages, text
// lines and export rows for close checks; printTo starts the real procedure and goes through the
// device dialog to a file.
class DefinitionReports : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        assignment_test::fillCompany(data.db());
        data.grant({"Wndt:RptDteG", "Wndt:RptDteResumido"});
    }
    // Runs after a failed assertion too, so windows left open by a test that stopped early do not
    // reach the next one.
    void TearDown() override { app.closeEverything(); }

    // The range, and the options as they stand when the module loads (an option leaves its
    // values to the next one).
    void withRange(qvdt::Context& ctx) {
        ctx.glo.clase_dota_d = "CAMISA";
        // Above every element code of the sample company, so ZAPATO is in the range; printTo stops
        // at GAFAS and leaves it out.
        ctx.glo.clase_dota_h = "ZZ";
        ctx.glo.retirados = ctx.glo.salto = 0;
        // This entry chooses the page heading: a blank gives "Elementos de Dotación", and 'P'
        // gives "Elementos de Protección Personal".
        ctx.glo.boton[239] = ' ';
    }
    assignment_test::Fed general(const std::function<void(qvdt::Context&)>& options = {}) {
        return assignment_test::feed(qvdt::assignment_reports::generalLayout,
                                     qvdt::assignment_reports::feedGeneral, [=, this](qvdt::Context& ctx) {
                                         withRange(ctx);
                                         // Runs after withRange so that a test can override the
                                         // defaults. The check is needed because calling an empty
                                         // std::function throws.
                                         if (options) options(ctx);
                                     });
    }
    assignment_test::Fed needs(const std::function<void(qvdt::Context&)>& options = {}) {
        return assignment_test::feed(qvdt::assignment_reports::needsLayout,
                                     qvdt::assignment_reports::feedNeeds, [=, this](qvdt::Context& ctx) {
                                         withRange(ctx);
                                         if (options) options(ctx);
                                     });
    }
    // The element's assignments of employees not retired (or not on file), from the database.
    std::string totalOf(const char* element) {
        // The LEFT JOIN keeps assignments whose employee has no row in EMP, and COALESCE turns
        // their null state into a blank one. An inner join would lose the 9 units of E99, which
        // the report does print.
        db::Sql sum =
            db::Sql{
                "SELECT SUM(DTE.CANTIDAD) FROM DTE LEFT JOIN EMP ON EMP.EMPLEADO = DTE.EMPLEADO"
                " WHERE COALESCE(EMP.ESTADO, '') = '' AND DTE.CLASE_DOTA = "}
            << std::string{element};
        return std::to_string(db::asInteger(data.db().single(sum)));
    }
    // Starts `report` and sends it to `destination` under the base name.
    void printTo(void (*report)(qvdt::Context&), const std::string& destination,
                 const char* from = "CAMISA") {
        qvdt::startProcedure("informe", [=](qvdt::Context& ctx) {
            ctx.glo.clase_dota_d = from;
            ctx.glo.clase_dota_h = "GAFAS";
            ctx.glo.ciausr = "01";
            report(ctx);
        });
        testsupport::sendReportTo(app, destination, base);
    }

    // Members are destroyed in reverse order, so the database outlives the driver that works on
    // it.
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    output_test::TempFolder folder;
    // Built from folder, which must therefore stay declared above it.
    std::string base = (folder / "informe").string();
};

TEST_P(DefinitionReports, TheGeneralReportTotalsEachElementAndNumbersPagesStraightThrough) {
    auto fed = general();
    auto lines = assignment_test::allLines(fed);
    EXPECT_EQ(count(lines, "Elemento : | CAMISA | Camisa de dril"), 1);
    EXPECT_EQ(count(lines, "Total : | " + totalOf("CAMISA")), 1) << testing::PrintToString(lines);
    EXPECT_EQ(count(lines, "Total : | " + totalOf("GAFAS")), 3) << "CASCO, GAFAS and ZAPATO hold one each";
    EXPECT_EQ(count(lines, "E02 | Gómez Ana | 41 | 1"), 1) << "an element not in the catalogue: no sex";
    EXPECT_EQ(count(lines, "Elemento : | ZAPATO"), 1);
    EXPECT_EQ(count(lines, "Elementos de Dotación"), 1);
    EXPECT_EQ(count(lines, "E99 | M | 9 | U"), 1) << "the employee not on file, with a blank name";
    EXPECT_EQ(count(lines, "E04"), 0) << "retired";
    EXPECT_EQ(fed.output.text.size(), 9u);

    auto broken = general([](qvdt::Context& ctx) {
        ctx.glo.salto = 1;
        ctx.glo.retirados = 1;
        ctx.glo.boton[239] = 'P';
    });
    // CAMISA, CASCO, GAFAS and ZAPATO take one page each. Exactly four also means that the break
    // after the last total leaves no blank fifth page.
    ASSERT_EQ(broken.pages.size(), 4u) << "a page after each element's total";
    for (int page = 1; page <= 4; ++page) {
        const auto& on = broken.pages[static_cast<std::size_t>(page - 1)];
        EXPECT_EQ(count(on, "Pagina " + std::to_string(page)), 1) << testing::PrintToString(on);
        EXPECT_EQ(count(on, "Elementos de Protección Personal"), 1);
    }
    // totalOf leaves retired staff out, and the retired employee holds 2 of CAMISA, hence the 2
    // added here.
    EXPECT_EQ(count(broken.pages[0], "Total : | " + std::to_string(std::stoi(totalOf("CAMISA")) + 2)), 1)
        << "with the retired employee";
}

TEST_P(DefinitionReports, TheGeneralReportsTextFileAndExport) {
    printTo(qvdt::RptDteG, "Archivo de texto");
    app.expectMessage("Se escribieron 8 líneas").answer("Aceptar");
    app.expectWindow("Elementos  -  Empleados con Definición (Asignación)").press("Exportacion");
    std::string xlsx = (folder / "definicion.xlsx").string();
    app.within("Exportar Informe").type("?LOC:ARCHIVO", xlsx).press("Exportar");
    app.within("").expectMessage("Se exportaron 8 filas").answer("Aceptar");
    app.press("Cerrar");

    // The text file is written in code page 1252, while the literals here are UTF-8; without the
    // conversion the accented names would never match.
    std::string file = files::fromCp1252(output_test::readBytes(base + ".syt"));
    // Quantities are padded with zeros to 15 digits, every value is followed by a comma, the last
    // one included, and lines end in CR LF.
    EXPECT_EQ(file.substr(0, file.find('\n') + 1), "E01,Peña Núñez José Ángel,M,000000000000002,U,\r\n");
    // The leading line break ties the match to the start of a line. The name of an employee not on
    // file is an empty field here, not a blank.
    EXPECT_NE(file.find("\r\nE99,,M,000000000000009,U,\r\n"), std::string::npos) << file;
    // The workbook is read back by openpyxl, independently of the code that wrote it. Each row
    // prints as a Python tuple, so a number stored as text would show quotes and fail the match
    // below.
    auto read = output_test::python(
        "import sys, openpyxl\n"
        "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
        "for row in sheet.iter_rows(values_only=True): print(repr(row))\n",
        {xlsx});
    EXPECT_NE(
        read.output.find(
            "('CLASE_DOTA', 'DESCRIPCION', 'EMPLEADO', 'apenmb', 'TALLA', 'CANTIDAD', 'SEXO', 'CANTIDAD')"),
        std::string::npos)
        << read.output;
    EXPECT_NE(
        read.output.find("('CASCO', 'Casco de seguridad', 'E01', 'Peña Núñez José Ángel', 'U', 1, 'U', 1)"),
        std::string::npos)
        << read.output;
}

// Adds delivery lines and stock to the sample company, the other two sources that the needs report
// sets beside the assignments.
class NeedsReport : public DefinitionReports {
  protected:
    void SetUp() override {
        DefinitionReports::SetUp();
        // Only lines with a blank state count as pending: M has 2 + 5 + 7 delivered units on file
        // but shows 2, and XL shows 1.
        for (auto [size, state, quantity] : {std::tuple{"M", "", 2.0}, std::tuple{"M", "E", 5.0},
                                             std::tuple{"M", "1", 7.0}, std::tuple{"XL", "", 1.0}}) {
            suite::Dle line;
            // State and size together keep the keys apart: C-M, C-EM, C-1M and C-XL.
            line.cnsdlc = std::string{"C-"} + state + size;
            line.empleado = "E01";
            line.clase_dota = "CAMISA";
            line.tll_dte = size;
            line.estado = state;
            line.cnt_etg = quantity;
            db::insert(data.db(), line);
        }
        // The stock of CAMISA is kept under its article ART-CAM, so the report has to go through
        // the catalogue to find these 10.
        suite::Sai stock{"01", "01", "2026", "01", "ART-CAM", "M"};
        stock.saldo = 10;
        db::insert(data.db(), stock);
        // The helmet has no article of its own: its stock is kept under its code.
        suite::Sai helmets{"01", "01", "2026", "01", "CASCO", "U"};
        helmets.saldo = 20;
        db::insert(data.db(), helmets);
    }
};

TEST_P(NeedsReport, SetsTheNeedsBesideTheStockAndThePendingLinesWithTotalsUnderThem) {
    auto fed = needs();
    auto lines = assignment_test::allLines(fed);
    // Of CAMISA in M: E01, E06 and the assignment whose employee is not on file; not the retired one.
    EXPECT_EQ(count(lines, "CAMISA | Camisa de dril | M | 17 | 10 | 2"), 1) << testing::PrintToString(lines);
    // No stock row exists for this size, which gives 0 and does not drop the line.
    EXPECT_EQ(count(lines, "CAMISA | Camisa de dril | XL | 4 | 0 | 1"), 1);
    EXPECT_EQ(count(lines, "| Camisa de dril | 24 | 10 | 3"), 1) << "the element's totals";
    EXPECT_EQ(count(lines, "CASCO | Casco de seguridad | U | 1 | 20 | 0"), 1)
        << "the stock of an element without an article";
    EXPECT_EQ(count(lines, "GAFAS"), 0) << "its one assignment has no size";
    EXPECT_EQ(count(lines, "| L |"), 0) << "inactive";
    EXPECT_EQ(count(lines, "ZAPATO | 41 | 1 | 0 | 0"), 1) << "an element not in the catalogue";
    ASSERT_EQ(fed.output.text.size(), 5u);
    // The last value is the whole of the size: the 17 needed plus the 2 of the retired employee,
    // who is not counted here.
    EXPECT_EQ(fed.output.text[0],
              "CAMISA,Camisa de dril,M,000000000000017,000000000000010,000000000000002,000000000000019,");
    EXPECT_EQ(fed.output.rows[0].size(), 6u);

    // Counting retired staff raises the need from 17 to 19; stock and pending stay as they were.
    auto retired = needs([](qvdt::Context& ctx) { ctx.glo.retirados = 1; });
    EXPECT_EQ(count(assignment_test::allLines(retired), "CAMISA | Camisa de dril | M | 19 | 10 | 2"), 1);
}

TEST_P(NeedsReport, GoesToPdfAndAnEmptyRangeLeavesAnEmptyTextFile) {
    printTo(qvdt::RptDteResumido, "Disco (PDF)");
    app.expectMessage("informe.pdf").answer("Aceptar");
    app.expectWindow("Necesidades Dotacion").press("Cerrar");
    auto text = output_test::run({"pdftotext", "-layout", base + ".pdf", "-"});
    ASSERT_EQ(text.status, 0) << text.output;
    for (const char* expected : {"Elementos de Dotación", "Tallas", "Resumido", "Saldo Actual", "Pendiente",
                                 "Pagina 1", "Ref - Wndt:RptDteResumido", "Camisa de dril"})
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected << "\n" << text.output;

    // "H" sorts after the upper bound GAFAS, so the range is reversed and selects nothing. The
    // file is still written, with no bytes in it, and the preview still opens.
    printTo(qvdt::RptDteResumido, "Archivo de texto", "H");
    app.expectMessage("Se escribieron 0 líneas").answer("Aceptar");
    app.expectWindow("Necesidades Dotacion").press("Cerrar");
    EXPECT_EQ(output_test::readBytes(base + ".syt"), "");
}

TEST_P(NeedsReport, TakesTheRangeAsItStoodWhenItWasStarted) {
    qvdt::startProcedure("Wndt:WinInfGen", [](qvdt::Context& ctx) {
        ctx.glo.clase_dota_d = "CAMISA";
        ctx.glo.clase_dota_h = "GAFAS";
        ctx.glo.retirados = 0;
        // Must come before the range is changed below: the report keeps the values that stand at
        // this call.
        qvdt::startNeedsReport(ctx);
        // The window goes on; a reversed range would print nothing.
        ctx.glo.clase_dota_d = "H";
        ctx.publish();
    });
    testsupport::sendReportTo(app, "Archivo de texto", base);
    // These are the five lines of the full range less ZAPATO, which lies above GAFAS. Had the
    // report picked up the later "H", it would have written 0.
    app.expectMessage("Se escribieron 4 líneas").answer("Aceptar");
    app.expectWindow("Necesidades Dotacion").press("Cerrar");
}

INSTANTIATE_TEST_SUITE_P(Engines, DefinitionReports,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});
// A derived fixture is a suite of its own to GoogleTest: without this its tests would not run, and
// those of DefinitionReports are not repeated under it.
INSTANTIATE_TEST_SUITE_P(Engines, NeedsReport, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
