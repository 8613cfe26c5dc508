// The delivery reports on both engines: which lines each detailed report takes, the text file and
// the export that its lines make, the size matrices against the sums of the database, and the
// windows that run them, pressed through the real widgets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "common/classification/window.hpp"
#include "common/procedure_calls.hpp"
#include "reports/deliveries/detailed_deliveries.hpp"
#include "reports/deliveries/report_windows.hpp"
#include "reports/deliveries/size_summaries.hpp"
#include "reports/deliveries/voucher_data.hpp"
#include "reports/deliveries/voucher_window.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/structure.hpp"
#include "support.hpp"
#include "support/hidden_lookups.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"
#include "support/report_text_file.hpp"

namespace {

using namespace vouchertest;
using output_test::TempFolder;
using testsupport::textLines;

class DeliveryReports : public ::testing::TestWithParam<db::Engine> {
  protected:
    // The lines below are chosen so that each rule of selection changes a count. Eight are stored:
    // two for E01, one for E02, two for E03, one for E04, one under the control C8 and one from
    // another delivery date. The numbers expected in the tests follow from this set, so another
    // line here changes many of them.
    void SetUp() override {
        data.grant({"nom02863rd", "nom02864r", "nom02865r", "Qvdt:RptEntregaEmp", "Qvdt:RptDLCClaDet",
                    "nom02863rs", "Qvdt:RptDLCClaRet", "Qvdt:WinRPtDLE", "nom02863", "nom02865",
                    "Qvdt:WinRptDLCCla", "Qvdt:WinClaDLEComp"});
        data.setting("Rpt:Logo", "");
        fillCatalogue(data.db());
        auto& db = data.db();
        // A control one day off the period at its start: none of its lines count.
        suite::Dlc offByOne{"C8", "CAM01", "", "", kDelivered, kStart.plusDays(1), kEnd};
        db::insert(db, offByOne);
        for (suite::Dts code :
             {suite::Dts{"Ccosto", "001", "Administración"}, suite::Dts{"Ccosto", "002", "Planta"}})
            db::insert(db, code);

        jose = person("E01", "Álvarez Muñoz", "José Ángel", "001");
        ana = person("E02", "Pérez", "Ana", "001");
        retired = person("E03", "Ríos", "Luis", "002", "R", values::Date::fromYmd(2026, 3, 1));
        // `employee` builds the record without storing it, whereas `person` also inserts it. E04
        // therefore has a delivery line but no row in EMP: the detailed reports print it without a
        // name and the matrices leave it out.
        suite::Emp absent = employee("E04", "Nadie", "", "M", "002");  // lines only, not on file

        add(line("C1", jose, "CAM01", 2, "M"), 30);
        add(line("C2", jose, "PAN01", 1, "32"), 30);
        add(line("C1", ana, "CAM01", 1, ""), 12);
        // This line has no retirement date of its own although its employee is retired. Whether
        // the report by cost centre prints it depends on `vrf_emr`.
        add(line("C1", retired, "CAM01", 1, "L"));
        suite::Dle madeRetired = line("C2", retired, "PAN01", 1, "30");
        // The retirement date stands on the delivery line itself, which keeps the line out of the
        // reports by period whatever `vrf_emr` says. The report on retired staff does print it.
        madeRetired.fch_ret = values::Date::fromYmd(2026, 3, 1);
        add(madeRetired);
        add(line("C1", absent, "CAM01", 1, "S"));
        // Its delivery date is the usual one but its control's period is not, so the report by
        // employee counts it while the reports by period do not. A 5 in a matrix cell for CAM01
        // would mean that it slipped in.
        add(line("C8", ana, "CAM01", 5, "M"));
        // The quantity 4 occurs in no other line of the fixture, so a test can search the printed
        // text for it to see whether this line was taken.
        suite::Dle otherPeriod = line("C9", jose, "CAM01", 4, "M");
        otherPeriod.fch_etg = values::Date::fromYmd(2025, 12, 31);
        add(otherPeriod);
        // The base name carries no extension; the helpers add ".syt" or ".pdf" when they read back
        // what the report wrote.
        base = (folder / "informe").string();
    }
    // GoogleTest calls this after a failed assertion too, so windows left open halfway through a
    // test are closed before the members are destroyed.
    void TearDown() override { app.closeEverything(); }

    // The windows open one another by name, as the module's table of procedures lets them.
    static void nameProcedures() {
        // The keys are in capitals and the lookup does not change case, so a name has to arrive in
        // capitals to be found. Any other name gives an empty procedure. A test that opens a
        // further window by name needs a new entry here. `std::less<>` lets the map be searched
        // with a string_view without building a string.
        qvdt::setProcedureFinder([](std::string_view name) -> qvdt::Procedure {
            static const std::map<std::string, void (*)(qvdt::Context&), std::less<>> known{
                {"NOM02863", qvdt::Nom02863},
                {"NOM02865", qvdt::Nom02865},
                {"QVDT:WINRPTDLCCLA", qvdt::WinRptDlcCla},
                {"QVDT:WINCLADLECOMP", qvdt::WinClaDleComp}};
            auto found = known.find(name);
            if (found == known.end()) return {};
            return found->second;
        });
    }

    // Every employee made here gets the same seniority date, which the text files show as "
    // 4.02.2019". An empty state with no retirement date stands for someone still employed. The
    // record is inserted at once, so changes to the returned copy do not reach the database.
    suite::Emp person(const char* code, const char* surnames, const char* names, const char* centre,
                      const char* state = "", values::Date retiredOn = {}) {
        suite::Emp e = employee(code, surnames, names, "M", centre);
        e.f_antiguedad = values::Date::fromYmd(2019, 2, 4);
        e.estado = state;
        e.f_retiro = retiredOn;
        db::insert(data.db(), e);
        return e;
    }
    // The line is taken by value, so the caller's copy stays as it was. `days` replaces whatever
    // the line had in `dia_prd`, and is 0 when not given.
    void add(suite::Dle d, double days = 0) {
        d.dia_prd = days;
        db::insert(data.db(), d);
    }

    // The option's values as the options windows and the delivery manager leave them.
    static void ranges(qvdt::Context& ctx) {
        // These are the bounds that a test gets unless it changes them. Employees beyond E99 and
        // elements after PAN01 fall outside. No office range is set, so tests of the report by
        // office add their own.
        auto& glo = ctx.glo;
        glo.fch_ini = kStart;
        glo.fch_fnl = kEnd;
        glo.fch_etg = kDelivered;
        glo.cco_ini = "001";
        glo.cco_fnl = "002";
        glo.e_d = "E01";
        glo.e_h = "E99";
        glo.dte_d = "BOT01";
        glo.dte_h = "PAN01";
        glo.empresa = "Confecciones Andinas S.A.S.";
    }
    // Chooses the destination in the device dialog, with the files' base name.
    void choose(const std::string& destination) {
        // The preview writes no file, so it gets an empty name; the other destinations get the
        // base name.
        testsupport::sendReportTo(app, destination, destination != "Vista previa" ? base : "");
    }
    // Runs a report to the text file and returns its lines.
    std::vector<std::string> textFile(void (*report)(qvdt::Context&), const char* preview, std::size_t lines,
                                      const std::function<void(qvdt::Context&)>& more = {}) {
        // The procedure's body captures copies, so it does not lean on this helper's parameters.
        // `more` runs after `ranges`, so what it sets replaces the usual bounds.
        qvdt::startProcedure("Prueba", [=](qvdt::Context& ctx) {
            ranges(ctx);
            if (more) more(ctx);
            report(ctx);
        });
        // From here the helper answers the windows in the order in which the report shows them:
        // the device dialog, the message with the count, the preview. Each must be answered before
        // the next appears.
        choose("Archivo de texto");
        app.expectMessage(lines == 1 ? "Se escribió 1 línea"
                                     : "Se escribieron " + std::to_string(lines) + " líneas")
            .answer("Aceptar");
        app.expectWindow(preview).press("Cerrar");
        // The file is read once the procedure has ended. The next call writes to the same name, so
        // the lines are returned as a copy in memory.
        ui::waitForAllOptions();
        return textLines(output_test::readBytes(base + ".syt"));
    }
    // It goes the same way as `textFile`, but the message is checked for the file's name and not
    // for a count, so tests of the PDF judge its contents from the extracted text.
    std::string pdf(void (*report)(qvdt::Context&), const char* preview,
                    const std::function<void(qvdt::Context&)>& more = {}) {
        qvdt::startProcedure("Prueba", [=](qvdt::Context& ctx) {
            ranges(ctx);
            if (more) more(ctx);
            report(ctx);
        });
        choose("Disco (PDF)");
        app.expectMessage("informe.pdf").answer("Aceptar");
        app.expectWindow(preview).press("Cerrar");
        ui::waitForAllOptions();
        // KEEP_PDF=PREFIX keeps the pages for a look: PREFIX, the preview's title, ".pdf".
        if (const char* keep = getenv("KEEP_PDF"))
            std::filesystem::copy_file(base + ".pdf", std::string{keep} + preview + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        return pdfText(base + ".pdf");
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    TempFolder folder;
    std::string base;
    suite::Emp jose, ana, retired;
};

TEST_P(DeliveryReports, ByCostCentreTakesThePeriodsLinesWithoutRetirementAndWritesThemInGroupOrder) {
    // Four of the eight stored lines remain: E01 with CAM01 and PAN01, E02 and E04. The option
    // leaves out the retired E03, the retirement date drops the second line of E03, and the
    // controls' periods drop the last two lines.
    auto lines = textFile(qvdt::Nom02863Rd, "Entregas por Centro de Costo", 4,
                          [](qvdt::Context& ctx) { ctx.glo.vrf_emr = 1; });
    // The size is asserted first because the checks below index into the vector; a short result
    // has to stop the test here.
    ASSERT_EQ(lines.size(), 4u);
    // Days right-aligned in four places, quantities zero-filled; a blank size gives two commas.
    EXPECT_EQ(lines[0],
              "E01,\xC1lvarez Mu\xF1oz Jos\xE9 \xC1ngel, 4.02.2019,  30,CAM01,Camisa de dril manga larga,M,"
              "000000000002.00,");
    // Field 4 is the element code, after employee, name, seniority date and days. E01 keeps both
    // lines together, CAM01 before PAN01.
    EXPECT_EQ(testsupport::commaFields(lines[1])[4], "PAN01");
    // The text file holds one byte per accented letter, hence the escapes here, while text taken
    // from the PDF is compared with UTF-8 literals. A letter from a to f right after such an
    // escape would be read as part of it, so new expected texts with one need the literal split
    // there.
    EXPECT_EQ(lines[2],
              "E02,P\xE9rez Ana, 4.02.2019,  12,CAM01,Camisa de dril manga larga,,000000000001.00,");
    // With "Verificar Retiros" the retired employee is left out; one not on file prints unnamed.
    EXPECT_EQ(lines[3].substr(0, 5), "E04,,");

    // Without it the retired employee's line prints; the line made with a retirement date never does.
    lines = textFile(qvdt::Nom02863Rd, "Entregas por Centro de Costo", 5,
                     [](qvdt::Context& ctx) { ctx.glo.vrf_emr = 0; });
    // With the option off, E03 comes fourth and moves E04 to the fifth place, since both belong to
    // cost centre 002.
    EXPECT_EQ(lines[3].substr(0, 4), "E03,");
    EXPECT_EQ(lines[3].find("PAN01"), std::string::npos);
}

TEST_P(DeliveryReports, ThePdfHasOneHeaderPerCostCentreAndASignatureLinePerEmployee) {
    std::string text = pdf(qvdt::Nom02863Rd, "Entregas por Centro de Costo");
    // The two headers are those of 001 and 002. The space before the colon belongs to the searched
    // text and tells the group header from other texts that mention the cost centre.
    EXPECT_EQ(count(text, "Centro de Costo :"), 2) << text;
    EXPECT_EQ(count(text, "______________________________"), 4) << text;  // E01, E02, E03, E04
    // E01 has two delivery lines but the name is printed once, with the first of them.
    EXPECT_EQ(count(text, "Álvarez Muñoz José Ángel"), 1) << "the employee's second element has no header";
    for (const char* expected : {"Entregas por Centro de Costo", "Detallado", "Administración", "Planta",
                                 "Ref - Wndt:nom02863rd", "Camisa de dril manga larga", "Firma", "Pagina 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The engine's page number, without the count of pages; the user without a caption.
    EXPECT_EQ(text.find("Pagina 1 de"), std::string::npos) << text;
    EXPECT_EQ(text.find("Usuario"), std::string::npos) << text;
}

// On every detailed report's first page no two texts overlap and none is cut short: the headings
// under the page title end before the first group's header begins, whatever height the report
// gives its page header. The report by cost centre puts its own lines where its page puts them.
TEST_P(DeliveryReports, NoTextOfTheFirstPageRunsIntoAnotherOrIsCut) {
    using qvdt::DetailedReport;
    // All five kinds go through the same checks, and `kind` is put into the messages as a number
    // because the loop makes one test of them all.
    for (DetailedReport kind :
         {DetailedReport::ByCostCentre, DetailedReport::ByOffice, DetailedReport::RetiredStaff,
          DetailedReport::ByEmployee, DetailedReport::ByClassification}) {
        report::Document document;
        qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) {
            ranges(ctx);
            // `ranges` sets no office bounds, so the widest are given here; the report by office
            // needs them, and one setup serves every kind.
            ctx.glo.ofi_ini = "";
            ctx.glo.ofi_fnl = "ZZZ";
            ctx.glo.vrf_emr = 0;
            // The report is built directly from its layout and its feed, without the device
            // dialog, because the test needs the drawing operations with their coordinates. The
            // first callback returns true each time and the others do nothing, so the feed runs
            // through without any window.
            report::Run run{qvdt::detailedLayout(kind)};
            qvdt::feedDetailed(ctx, kind, run,
                               {[] { return true; }, [](const std::string&) {},
                                [](const report::TextLine&) {}, [](auto) {}});
            document = run.finish();
        });
        // The procedure fills `document` through a reference, so the wait must come before the
        // first look at it, and before the variable goes out of scope.
        ui::waitForAllOptions();
        ASSERT_FALSE(document.pages.empty()) << static_cast<int>(kind);
        std::vector<report::TextOp> texts;
        // Texts made of spaces are left out: their boxes may lie over other texts without anything
        // showing on the page.
        for (const auto& op : document.pages.front().ops)
            if (const auto* t = std::get_if<report::TextOp>(&op))
                if (t->text.find_first_not_of(' ') != std::string::npos) texts.push_back(*t);
        // Without enough texts the checks for cuts and overlaps would pass with nothing to
        // compare.
        ASSERT_GT(texts.size(), 20u) << static_cast<int>(kind);
        // An ellipsis in a drawn text is taken as the sign that it was shortened to fit its box. A
        // layout with an ellipsis of its own would fail here as well.
        for (const auto& t : texts)
            EXPECT_EQ(t.text.find("…"), std::string::npos)
                << "report " << static_cast<int>(kind) << ": " << t.text;
        if (kind == DetailedReport::ByCostCentre) {
            // Page header at 365, 271; the bands at 354.
            struct Place {
                const char* text;
                int x, y;
            };
            // A `y` of -1 means that only the horizontal place is checked. The texts must match
            // whole, spaces included, as with the three spaces in "Apellidos   Nombre".
            for (const Place& place :
                 std::initializer_list<Place>{{"Detallado", 4011, 646},
                                              {"Del :", 2855, 844},
                                              {"Ref - Wndt:nom02863rd", 396, 1188},
                                              {"Sistema - Kestrova", 386, 1011},
                                              {"Apellidos   Nombre", 1844, 1354},
                                              {"Centro de Costo Equivalente: ", 5344, -1}}) {
                auto found = std::find_if(texts.begin(), texts.end(),
                                          [&](const report::TextOp& t) { return t.text == place.text; });
                // This has to be an ASSERT, since the lines below read through the iterator.
                ASSERT_NE(found, texts.end()) << place.text;
                EXPECT_EQ(found->x, place.x) << place.text;
                if (place.y >= 0) {
                    EXPECT_EQ(found->y, place.y) << place.text;
                }
            }
        }
        // Starting `j` after `i` compares each pair once and no text with itself.
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const auto &a = texts[i], &b = texts[j];
                // The comparisons are strict, so boxes that only touch do not overlap. A text at x
                // 100 with width 50 and another at x 150 pass, because 150 < 150 is false. Both
                // directions must overlap for the pair to fail.
                bool across = a.x < b.x + b.width && b.x < a.x + a.width;
                bool down = a.y < b.y + b.height && b.y < a.y + a.height;
                EXPECT_FALSE(across && down)
                    << "report " << static_cast<int>(kind) << ": \"" << a.text << "\" at " << a.x << ","
                    << a.y << " and \"" << b.text << "\" at " << b.x << "," << b.y;
            }
    }
}

TEST_P(DeliveryReports, RetiredStaffAndByEmployeeTakeTheDeliveryDatesLines) {
    // Retired on the last day of the period: included; the day before the period: left out.
    suite::Emp onLast = person("E05", "Gómez", "Eva", "001", "R", kEnd);
    suite::Emp before = person("E06", "Soto", "Iván", "001", "R", kStart.plusDays(-1));
    add(line("C3", onLast, "BOT01", 1, "40"));
    add(line("C3", before, "BOT01", 1, "41"));
    // The three lines are the one of E05 and the two of E03. The line with a retirement date
    // counts here, unlike in the reports by period, and E06 drops out for having retired one day
    // too early.
    auto lines = textFile(qvdt::Nom02865R, "Entregas Personal Retirado", 3);
    ASSERT_EQ(lines.size(), 3u);
    // Code, name, seniority, retirement, days, cost centre, office, then the line.
    EXPECT_EQ(testsupport::commaFields(lines[0]).size(), 11u);
    EXPECT_EQ(lines[0].substr(0, 4), "E05,");
    EXPECT_EQ(lines[1].substr(0, 4), "E03,");
    // The retirement date is the one the line was made with.
    EXPECT_EQ(testsupport::commaFields(lines[1])[3], std::string(10, ' '));
    // The employee's own record has the same retirement date for both lines of E03. The blank in
    // the line before this one shows that the date is read from the delivery line.
    EXPECT_EQ(testsupport::commaFields(lines[2])[3], " 1.03.2026");

    std::string text = pdf(qvdt::Nom02865R, "Entregas Personal Retirado");
    for (const char* expected : {"Retiro", "CCosto", "Oficio", "Gómez Eva", "Ref - Wndt:Nom02865r"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("Soto Iván"), std::string::npos) << text;

    // By employee: every line of the delivery date, whatever its control's period, none of another date.
    lines = textFile(qvdt::RptEntregaEmp, "Entregas Por Empleado", 9);
    for (const auto& l : lines) EXPECT_EQ(l.find("000000000004.00"), std::string::npos) << l;
}

TEST_P(DeliveryReports, TheClassifiedReportGroupsByTheKeyWithinTheClassification) {
    // The level, the filter and the order are set by hand in place of the classification window.
    // The order has to begin with the level's field, so that lines with the same key come together
    // and form one group.
    auto classify = [](qvdt::Context& ctx) {
        suite::QclEntry level;
        level.cns = level.orden_cns = 1;
        level.clasifica = "Ccosto";
        level.campo = "DLE.CCOSTO";
        ctx.glo.qcl = {level};
        ctx.glo.filtrado = db::Sql{"DLE.CCOSTO >= "} << std::string{"001"}
                                                     << " AND DLE.CCOSTO <= " << std::string{"001"};
        ctx.glo.orden = db::Sql{"DLE.CCOSTO"};
    };
    // The filter keeps cost centre 001, which leaves the two lines of E01 and the one of E02.
    auto lines = textFile(qvdt::RptDlcClaDet, "Entregas por Clasificado", 3, classify);
    ASSERT_EQ(lines.size(), 3u);
    // The two commas in a row come from the description, which starts with a comma of its own. The
    // 24 characters compared end after the employee's code.
    EXPECT_EQ(lines[0].substr(0, 24), "001,,Administraci\xF3n,E01,");
    // Ten fields, the description beginning with its own comma.
    EXPECT_EQ(testsupport::commaFields(lines[2]).size(), 11u);
}

TEST_P(DeliveryReports, TheExportHasOneRowPerPrintedLineWithTypedCells) {
    qvdt::startProcedure("Prueba", [](qvdt::Context& ctx) {
        ranges(ctx);
        ctx.glo.ofi_ini = "";
        ctx.glo.ofi_fnl = "ZZZ";
        qvdt::Nom02864R(ctx);
    });
    // The export is started from a button of the preview, so this test chooses the preview and not
    // a file.
    choose("Vista previa");
    app.expectWindow("Elemento por Oficio Centro de Costo").press("Exportacion");
    std::string xlsx = (folder / "oficio.xlsx").string();
    app.within("Exportar Informe").type("?LOC:ARCHIVO", xlsx).press("Exportar");
    // Five rows are the lines of E01 (two), E02, E03 and E04 within the period. `vrf_emr` is not
    // set, so the retired employee's line is among them.
    app.within("").expectMessage("Se exportaron 5 filas").answer("Aceptar");
    app.expectWindow("Elemento por Oficio Centro de Costo").press("Cerrar");
    // The workbook is read back with openpyxl, independently of the code that wrote it. The first
    // row is the header and is not counted, and "12 5" means twelve columns and five data rows.
    // `repr` puts quotes around text but not around numbers, so the checks below also prove the
    // type of each cell.
    auto read = output_test::python(
        "import sys, openpyxl\n"
        "rows = list(openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True))\n"
        "print(len(rows[0]), len(rows) - 1)\n"
        "print(repr(rows[1][4:]))\n",
        {xlsx});
    EXPECT_NE(read.output.find("12 5"), std::string::npos) << read.output;
    EXPECT_NE(read.output.find("'E01', 'Álvarez Muñoz José Ángel'"), std::string::npos) << read.output;
    EXPECT_NE(read.output.find("30, 'CAM01', 'Camisa de dril manga larga', 'M', 2)"), std::string::npos)
        << read.output;
}

// The sum of the filled cells of a text-file line of the matrix, from the third field to `end`.
std::int64_t cellSum(const std::string& line, std::size_t end = 24) {
    auto fields = testsupport::commaFields(line);
    std::int64_t sum = 0;
    // The loop takes in the total when the line has one. A line with the cells 1 and 2 and the
    // total 3 therefore gives 6, and a caller that wants the sizes alone subtracts the total.
    for (std::size_t i = 2; i < std::min(end, fields.size()); ++i)
        if (fields[i].find_first_not_of(' ') != std::string::npos) sum += std::stoll(fields[i]);
    return sum;
}
// The last filled cell of a line: its total in a block's last part.
std::int64_t lastFilled(const std::string& line) {
    auto f = testsupport::commaFields(line);
    // The test comes before the decrement, so the body sees the indices from the last field down
    // to 2 and never the code or the description. With two fields or fewer the loop does not run
    // and the result is 0.
    for (std::size_t i = f.size(); i-- > 2;)
        if (f[i].find_first_not_of(' ') != std::string::npos) return std::stoll(f[i]);
    return 0;
}

TEST_P(DeliveryReports, TheSizeMatrixAddsUpToTheDatabasesSums) {
    // 25 sizes with four-digit quantities in a cost centre that shares six characters with another.
    for (int s = 1; s <= 25; ++s) {
        // The employees are F101 to F125, each with one line and a size of its own, T11 to T35.
        // Having 25 sizes in one cost centre is what forces the block into a second part.
        suite::Emp e =
            person(("F" + std::to_string(100 + s)).c_str(), "Peña Ibáñez", "María José", "001-PLANTA");
        // The quantities run from 1001 to 1025 and add up to 25 * 1000 + 325 = 25325. Being all
        // different, they make a lost or doubled cell change the sum, and they need four digits in
        // the narrow columns.
        add(line("C1", e, "CAM01", 1000 + s, "T" + std::to_string(10 + s)));
    }
    suite::Emp other = person("F200", "Ruiz", "Ana", "001-PLANTB");
    // The size T11 occurs in 001-PLANTA too, so if the two cost centres were taken for one, both
    // totals would come out wrong.
    add(line("C1", other, "CAM01", 3, "T11"));
    // The new employees begin with F and lie beyond the usual upper bound E99, so without the
    // wider range their lines would not be read at all.
    auto fill = [](qvdt::Context& ctx) {
        ctx.glo.cco_fnl = "999";
        ctx.glo.e_h = "F999";
    };
    // 001: CAM01 and PAN01; 001-PLANTA: CAM01 in two parts; 001-PLANTB: CAM01; 002: nothing, its
    // employees being retired or not on file.
    auto lines = textFile(qvdt::Nom02863Rs, "Dotacion por Centro de Costo", 5, fill);
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& l : lines) EXPECT_EQ(testsupport::commaFields(l).size(), 24u) << l;

    // The sums straight from the database, of the lines of the period whose employee is on file
    // and not retired.
    auto sumOf = [&](const std::string& centre) {
        // This repeats the report's selection in one statement, without going through the report's
        // code. The sum is rounded to a whole number, since it is read as a real and the cells are
        // integers.
        return static_cast<std::int64_t>(std::llround(db::asReal(
            data.db().single(db::Sql{"SELECT SUM(DLE.CNT_ETG) FROM DLE JOIN EMP ON EMP.EMPLEADO = "
                                     "DLE.EMPLEADO WHERE DLE.CCOSTO = "}
                             << centre << " AND (EMP.ESTADO IS NULL OR EMP.ESTADO <> " << std::string{"R"}
                             << ") AND DLE.CNSDLC IN (SELECT CNSDLC FROM DLC WHERE FINI = " << kStart
                             << " AND FFIN = " << kEnd << ")"))));
    };
    // Each element of the block has its total as its last filled cell. For 001 these are 3 for
    // CAM01 (2 + 1) and 1 for PAN01, together 4.
    EXPECT_EQ(lastFilled(lines[0]) + lastFilled(lines[1]), sumOf("001")) << lines[0] << "\n" << lines[1];
    EXPECT_EQ(lastFilled(lines[3]), sumOf("001-PLANTA")) << lines[3];
    // The first part carries no total, so its cells are added whole. In the second part the total
    // stands among the cells and is taken off again: otherwise the result would be twice 25325.
    EXPECT_EQ(cellSum(lines[2]) + cellSum(lines[3]) - lastFilled(lines[3]), sumOf("001-PLANTA"))
        << "the cells of both parts add up to the total";
    EXPECT_EQ(lastFilled(lines[4]), sumOf("001-PLANTB"));

    std::string text = pdf(qvdt::Nom02863Rs, "Dotacion por Centro de Costo", fill);
    // "1,025" is the largest quantity and shows that four digits are printed whole, with the
    // thousands separator. The mark "(continuación)" belongs to the second part of 001-PLANTA.
    for (const char* expected :
         {"001-PLANTA", "001-PLANTB", "(continuación)", "1,025", "TOT", "Resumido", "Pagina 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The block header is the cost centre and its sizes: no captions of its own, no rule.
    for (const char* absent : {"Pagina 1 de", "Elemento", "Descripción"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
}

TEST_P(DeliveryReports, TheClassifiedMatrixHasItsOwnSizesPerClassificationKey) {
    // No filter or order is given, only the level, so cost centre 002 is not excluded by the
    // selection. That it is still missing from the matrix comes from its employees.
    auto classify = [](qvdt::Context& ctx) {
        suite::QclEntry level;
        level.cns = level.orden_cns = 1;
        level.clasifica = "Ccosto";
        level.campo = "DLE.CCOSTO";
        ctx.glo.qcl = {level};
    };
    std::string text = pdf(qvdt::RptDlcClaRet, "Dotacion Clasificado", classify);
    EXPECT_NE(text.find(",Administración"), std::string::npos) << text;
    // 001: CAM01 (sizes "" and M) and PAN01 (32); nothing of 002, whose employees are retired or
    // not on file.
    EXPECT_EQ(text.find(",Planta"), std::string::npos) << text;
    auto lines = textFile(qvdt::RptDlcClaRet, "Dotacion Clasificado", 2, classify);
    ASSERT_EQ(lines.size(), 2u);
    std::string blanks;
    for (int i = 0; i < 18; ++i) blanks += "   ,";
    // The columns are the sizes found under this key, in order, then the total: blank, 32, M, TOT.
    // CAM01 has 1 without a size and 2 in M, so 3 in all; PAN01 has its 1 under 32. The total
    // follows the last size directly, and the 18 blank cells fill the line up to 22.
    EXPECT_EQ(lines[0], "CAM01,Camisa de dril manga larga,  1,   ,  2,  3," + blanks);
    EXPECT_EQ(lines[1], "PAN01,Pantal\xF3n de dril azul,   ,  1,   ,  1," + blanks);
}

TEST_P(DeliveryReports, AnEmptySelectionIsToldAndPrintsNothing) {
    qvdt::startProcedure("Prueba", [](qvdt::Context& ctx) {
        ranges(ctx);
        // No element lies between ZZZ and ZZZ, so the statement succeeds and returns no rows. That
        // is a different case from a failed statement, which the next test covers.
        ctx.glo.dte_d = ctx.glo.dte_h = "ZZZ";
        qvdt::Nom02863Rs(ctx);
    });
    choose("Vista previa");
    app.expectMessage("No se Genero el Resumen").answer("Aceptar");
    app.expectNoWindow("Dotacion por Centro de Costo");
    ui::waitForAllOptions();
    // For the second summary the table itself is emptied, while the bounds are the usual ones. Its
    // message has a different wording, so the two reports cannot share one expectation.
    data.db().execute(db::Sql{"DELETE FROM DLE"});
    qvdt::startProcedure("Prueba", [](qvdt::Context& ctx) {
        ranges(ctx);
        qvdt::RptDlcClaRet(ctx);
    });
    choose("Vista previa");
    app.expectMessage("No hay Liquidacion").answer("Aceptar");
    ui::waitForAllOptions();
}

TEST_P(DeliveryReports, AFailedStatementIsShownAndNothingIsPrinted) {
    // Without these tables every report's statement fails.
    data.db().execute(db::Sql{"DROP TABLE OFI"});
    data.db().execute(db::Sql{"DROP TABLE DLC"});
    struct Case {
        void (*report)(qvdt::Context&);
        const char* preview;  // "": a summary, which says it made nothing
        bool statementFirst;  // the statement is shown by itself before the error
    };
    for (const Case& c : {Case{qvdt::Nom02863Rd, "Entregas por Centro de Costo", true},
                          Case{qvdt::Nom02864R, "Elemento por Oficio Centro de Costo", false},
                          Case{qvdt::Nom02865R, "Entregas Personal Retirado", true},
                          Case{qvdt::RptEntregaEmp, "Entregas Por Empleado", true},
                          Case{qvdt::RptDlcClaDet, "Entregas por Clasificado", false},
                          Case{qvdt::Nom02863Rs, "", true}, Case{qvdt::RptDlcClaRet, "", true}}) {
        // The lambda refers to `c`, which lives in the list that the loop runs over. The wait at
        // the end of each round ends the procedure before the next case takes its place.
        qvdt::startProcedure("Prueba", [&c](qvdt::Context& ctx) {
            ranges(ctx);
            c.report(ctx);
        });
        choose("Vista previa");
        std::string first = app.expectMessage("FROM DLE").messageText();
        // The statement's text appears in the first message in both variants. What differs is
        // whether the error stands in that same message or follows in a second one after
        // "Continuar".
        EXPECT_EQ(first.find("Error al ejecutar") == std::string::npos, c.statementFirst) << first;
        if (c.statementFirst) {
            app.answer("Continuar");
            app.expectMessage("Error al ejecutar la instrucción SQL DLE ");
        }
        app.answer("Continuar");
        // A detailed report still opens its preview after the error and it has to be closed. A
        // summary opens none and tells that nothing was made.
        if (*c.preview) {
            app.expectWindow(c.preview).press("Cerrar");
        } else {
            app.expectMessage("No se Genero el Resumen").answer("Aceptar");
        }
        ui::waitForAllOptions();
    }
}

TEST_P(DeliveryReports, TheMenuRebuildsTheLevelsAndTheOptionsWindowsOfferTheirReport) {
    // This must come before the menu is opened, because its buttons find the options windows
    // through these names.
    nameProcedures();
    suite::Trc kind{"01", "Ccosto"};
    db::insert(data.db(), kind);
    suite::Dtr definition{"Ccosto", "Centro de Costo", 0, "Centro de Costo"};
    db::insert(data.db(), definition);
    qvdt::startProcedure("Prueba", [](qvdt::Context& ctx) {
        ranges(ctx);
        ctx.glo.desde_entrega = 1;
        // The cost-centre range starts blank so that the test can watch the report button appear
        // once it is filled.
        ctx.glo.cco_ini = ctx.glo.cco_fnl = "";
        qvdt::WinRptDle(ctx);
    });
    app.within("Informes de Entregas").expectWindow("Informes de Entregas");
    // "Desde" typed above "Hasta" moves it.
    app.type("?glo:dte_d", "PAN01");
    EXPECT_EQ(app.text("?glo:dte_h"), "PAN01");
    // From here on the elements run from BOT01 to CAM01, which drops the PAN01 lines from both
    // reports below and explains their counts.
    app.type("?glo:dte_d", "BOT01").type("?glo:dte_h", "CAM01");
    EXPECT_EQ(app.text("?glo:dte_d"), "BOT01") << "a lower \"to\" never moves \"from\"";

    app.press("Por Centro de Costo");
    app.within("Informes por Centro de Costo").expectWindow("Informes por Centro de Costo");
    EXPECT_FALSE(app.visible("?Button4")) << "the cost-centre range is blank";
    app.type("?glo:cco_ini", "001");
    // Typing the lower bound into a blank range fills the upper one too, so a single entry is
    // enough to select one cost centre and to bring up the button.
    EXPECT_EQ(app.text("?glo:cco_fnl"), "001");
    EXPECT_TRUE(app.visible("?Button4"));
    app.press("Informe");
    choose("Archivo de texto");
    app.expectMessage("Se escribieron 2 líneas").answer("Aceptar");  // 001, CAM01 only
    app.expectWindow("Entregas por Centro de Costo").press("Cerrar");
    app.within("Informes por Centro de Costo").press("Cancelar");

    // The classified report after "Cancelar" in the classification runs unclassified.
    app.within("Informes de Entregas").press("Clasificado");
    app.within("Informes por Clasificado").press("Informe");
    app.within("Clasificacion para Recibos de Dotacion").press("Cancelar");
    choose("Archivo de texto");
    // The four lines are those of E01, E02, E03 and E04 for CAM01. Those of cost centre 002 are
    // among them, so the 001 typed in the other options window does not narrow this report.
    app.expectMessage("Se escribieron 4 líneas").answer("Aceptar");
    app.expectWindow("Entregas por Clasificado").press("Cerrar");
    app.within("Informes por Clasificado").press("Cancelar");
    app.within("Informes de Entregas").press("Salir");
    ui::waitForAllOptions();

    qvdt::Glo glo;
    suite::Brf brf;
    // The shared values are read after the last window has closed, since closing the menu is what
    // resets the levels and `desde_entrega`. The element range typed in the menu must outlive it.
    qvdt::Process::instance().snapshot(glo, brf);
    EXPECT_TRUE(glo.qcl.empty()) << "closing the menu empties the levels";
    EXPECT_EQ(glo.desde_entrega, 0);
    EXPECT_EQ(glo.dte_h, "CAM01") << "the range is the delivery manager's";
}

TEST_P(DeliveryReports, RetiredStaffFillsBlankUpperBoundsWithTheHighestCodes) {
    // The blank upper bound is filled from this catalogue of cost centres, so 002 is the highest
    // code that can come out.
    for (suite::Cco centre : {suite::Cco{"001", "Administración"}, suite::Cco{"002", "Planta"}})
        db::insert(data.db(), centre);
    qvdt::startProcedure("Prueba", [](qvdt::Context& ctx) {
        ranges(ctx);
        ctx.glo.cco_fnl = "";
        ctx.glo.dte_h = "";
        ctx.glo.e_h = "";
        qvdt::Nom02865(ctx);
    });
    app.within("Informes Personal Retirado").press("Informe");
    choose("Archivo de texto");
    // The blank upper bound for employees stays blank, and no code lies between E01 and blank. So
    // even E03, who would otherwise be taken, is missing, and the count is 0.
    app.expectMessage("Se escribieron 0 líneas").answer("Aceptar");
    app.expectWindow("Entregas Personal Retirado").press("Cerrar");
    app.within("Informes Personal Retirado").press("Cancelar");
    ui::waitForAllOptions();
    qvdt::Glo glo;
    suite::Brf brf;
    qvdt::Process::instance().snapshot(glo, brf);
    EXPECT_EQ(glo.cco_fnl, "002");
    EXPECT_EQ(glo.dte_h, "PAN01");
    EXPECT_EQ(glo.e_h, "") << "a blank employee bound is handed on blank";
}

// A rule kept under the name of an entry's "..." button hides that button, and only it: its entry
// and the neighbouring button (itself a case) stay. The five options windows share their rows, so
// the three that the first two do not show take one case each.
TEST_P(DeliveryReports, ControlRulesReachTheLookupButtonsByTheirOwnNames) {
    // These windows are not among the rights that the fixture grants, and this test opens them as
    // well.
    data.grant({"nom02864", "Qvdt:WinRptEntregaEmp", "nom02866"});
    // `open` returns a function that is run later, when its own parameters are gone, so both
    // lambdas copy the window and its title. Each run starts a new procedure with the usual ranges
    // and waits for the window.
    auto open = [this](void (*window)(qvdt::Context&), const char* title) {
        return [=, this] {
            qvdt::startProcedure("lookups", [=](qvdt::Context& ctx) {
                ranges(ctx);
                window(ctx);
            });
            app.within(title).expectWindow(title);
        };
    };
    auto menu = open(qvdt::WinRptDle, "Informes de Entregas");
    auto byCostCentre = open(qvdt::Nom02863, "Informes por Centro de Costo");
    auto byOffice = open(qvdt::Nom02864, "Informes por Oficio Centro de Costo");
    auto vouchers = open(qvdt::Nom02866, "Comprobantes de Entrega");
    // Each row gives the name under which the rule is kept, how to open the window, the button to
    // hide, the entry beside it and the neighbouring button that has to stay. Where a window has
    // several rows, their neighbours form a ring, so each button is seen both hidden and
    // untouched.
    testsupport::expectEachLookupHidesAlone(
        data, app,
        {
            {"Qvdt:WinRPtDLE", menu, "?CallLookup", "?glo:dte_d", "?CallLookup:2"},
            {"Qvdt:WinRPtDLE", menu, "?CallLookup:2", "?glo:dte_h", "?CallLookup"},
            {"nom02863", byCostCentre, "?Button7", "?glo:cco_ini", "?Button8"},
            {"nom02863", byCostCentre, "?Button8", "?glo:cco_fnl", "?CallLookup:3"},
            {"nom02863", byCostCentre, "?CallLookup:3", "?GLO:E_D", "?CallLookup:4"},
            {"nom02863", byCostCentre, "?CallLookup:4", "?GLO:E_H", "?CallLookup:5"},
            {"nom02863", byCostCentre, "?CallLookup:5", "?glo:dte_d", "?CallLookup:6"},
            {"nom02863", byCostCentre, "?CallLookup:6", "?glo:dte_h", "?Button7"},
            {"nom02864", byOffice, "?CallLookup:7", "?glo:ofi_ini", "?CallLookup:8"},
            {"nom02864", byOffice, "?CallLookup:8", "?glo:ofi_fnl", "?Button9"},
            {"nom02864", byOffice, "?Button9", "?glo:cco_ini", "?Button10"},
            {"nom02864", byOffice, "?Button10", "?glo:cco_fnl", "?CallLookup:7"},
            {"nom02865", open(qvdt::Nom02865, "Informes Personal Retirado"), "?Button8", "?glo:cco_fnl",
             "?Button7"},
            {"Qvdt:WinRptEntregaEmp", open(qvdt::WinRptEntregaEmp, "Informes por Empleado"), "?CallLookup:4",
             "?GLO:E_H", "?CallLookup:3"},
            {"Qvdt:WinRptDLCCla", open(qvdt::WinRptDlcCla, "Informes por Clasificado"), "?CallLookup:5",
             "?glo:dte_d", "?CallLookup:6"},
            {"nom02866", vouchers, "?CallLookup:3", "?GLO:E_D", "?CallLookup:4"},
            {"nom02866", vouchers, "?CallLookup:4", "?GLO:E_H", "?CallLookup:5"},
            {"nom02866", vouchers, "?CallLookup:5", "?glo:dte_d", "?CallLookup:6"},
            {"nom02866", vouchers, "?CallLookup:6", "?glo:dte_h", "?CallLookup:3"},
        });
}

// Each test runs once on SQLite and once on PostgreSQL, with a fresh fixture each time, so rows
// added or tables dropped by one test must not be counted on by another.
INSTANTIATE_TEST_SUITE_P(Engines, DeliveryReports,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
