// The classified assignment reports on both engines: their groups, blocks, totals and page breaks
// read back from the pages, the text file lines and export rows, and one run from the
// classification window through the report output shell to page metafiles.

#include <gtest/gtest.h>

#include "common/classification/levels.hpp"
#include "common/classification/window.hpp"
#include "common/procedure_calls.hpp"
#include "reports/assignments/classified_assignments.hpp"
#include "reports/assignments/report_data.hpp"
#include "reports/assignments/size_summaries.hpp"
#include "runtime/db/records.hpp"
#include "runtime/report/wmf_pages.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/ui/option.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "support.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

using assignment_test::count;
using assignment_test::level;
using qvdt::assignment_reports::Classified;
using suite::QclEntry;

class ClassifiedReports : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override { assignment_test::fillCompany(data.db()); }
    void TearDown() override { app.closeEverything(); }

    // The report as the classification window leaves it for `queue`.
    assignment_test::Fed run(Classified kind, const std::vector<QclEntry>& queue,
                             const std::function<void(qvdt::Context&)>& options = {}) {
        return assignment_test::feed(
            [kind](const qvdt::Glo& glo) { return qvdt::assignment_reports::classifiedLayout(kind, glo); },
            [kind](qvdt::Context& ctx, report::Run& r, qvdt::assignment_reports::Output& out) {
                return qvdt::assignment_reports::feedClassified(ctx, kind, r, out);
            },
            [=](qvdt::Context& ctx) {
                ctx.glo.qcl = queue;
                ctx.glo.filtrado = qvdt::classification::classify(queue).filtrado;
                ctx.glo.orden =
                    qvdt::classification::assignmentOrder(queue, kind != Classified::ByElement, "Apellido");
                // An option leaves its values to the next one: each run starts from the defaults.
                ctx.glo.retirados = ctx.glo.salto = ctx.glo.ctl_ent = 0;
                ctx.glo.trcindicecia.clear();
                if (options) options(ctx);
            });
    }

    // What the assignments of active employees of a cost centre add up to, from the database.
    std::string totalOf(const char* costCentre) {
        db::Sql sum =
            db::Sql{
                "SELECT SUM(DTE.CANTIDAD) FROM DTE JOIN EMP ON EMP.EMPLEADO = DTE.EMPLEADO"
                " WHERE COALESCE(EMP.ESTADO, '') = '' AND EMP.CCOSTO = "}
            << std::string{costCentre};
        return std::to_string(db::asInteger(data.db().single(sum)));
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(ClassifiedReports, ByEmployeeGroupsOnTheLevelWithItsTotalAndOneBlockPerEmployee) {
    auto fed = run(Classified::ByEmployee, {level("Ccosto", "EMP.CCOSTO", 1, "001", "002")});
    auto lines = assignment_test::allLines(fed);

    EXPECT_EQ(count(lines, "001 | ,Administración"), 1);
    EXPECT_EQ(count(lines, "002 | ,Planta de producción"), 1);
    EXPECT_EQ(count(lines, "Total | 001 | " + totalOf("001")), 1) << testing::PrintToString(lines);
    EXPECT_EQ(count(lines, "Total | 002 | " + totalOf("002")), 1);
    // Namesakes ordered by surname keep a block each.
    EXPECT_EQ(count(lines, "Empleado | E02 | Gómez Ana"), 1);
    EXPECT_EQ(count(lines, "Empleado | E03 | Gómez Ana"), 1);
    // Equipment prints no size; its text line still has it.
    EXPECT_EQ(count(lines, "CASCO | Casco de seguridad | 1"), 1);

    const auto& text = fed.output.text;
    ASSERT_EQ(text.size(), 8u) << "the retired employee and the one not on file are left out";
    auto has = [&](const std::string& line) {
        return std::find(text.begin(), text.end(), line) != text.end();
    };
    EXPECT_TRUE(
        has("001,,Administración,E01,Peña Núñez José Ángel,CASCO,Casco de seguridad,U,000000000000001,,1,"));
    EXPECT_TRUE(has("001,,Administración,E02,Gómez Ana,ZAPATO,,41,000000000000001,,0,"))
        << "element not on file";
    EXPECT_TRUE(has("001,,Administración,E03,Gómez Ana,CAMISA,Camisa de dril,L,000000000000001,,0,"))
        << "an inactive assignment prints";
    ASSERT_EQ(fed.output.rows.front().size(), 8u) << "the quantity again in an eighth column";

    // Retired staff when asked; employees of another company never for a user restricted to his.
    auto retired = run(Classified::ByEmployee, {level("Ccosto", "EMP.CCOSTO", 1, "001", "002")},
                       [](qvdt::Context& ctx) { ctx.glo.retirados = 1; });
    EXPECT_EQ(count(assignment_test::allLines(retired), "Total | 002 | 12"), 1);
    data.setting("Brf:SelfSvCiaprueba", "01");
    auto restricted = run(Classified::ByEmployee, {level("Ccosto", "EMP.CCOSTO", 1, "001", "002")});
    EXPECT_EQ(count(assignment_test::allLines(restricted), "Total | 002 | 6"), 1)
        << testing::PrintToString(assignment_test::allLines(restricted));
}

TEST_P(ClassifiedReports, GroupsBreakOnTheLevelValuesThatThePrintedKeyRunsTogether) {
    suite::Emp other;
    other.empleado = "E07";
    other.apellido = "Mora";
    other.ccosto = "00";
    other.oficio = "1A1";
    db::insert(data.db(), other);
    suite::Dte shirt{"E07", "CAMISA", "M", 7};
    db::insert(data.db(), shirt);

    auto fed = run(Classified::ByEmployee, {level("Ccosto", "EMP.CCOSTO", 1, "00", "001"),
                                            level("Oficio", "EMP.OFICIO", 2, "1A1", "A1")});
    auto lines = assignment_test::allLines(fed);
    EXPECT_EQ(count(lines, "Total | 001A1 | 7"), 1) << testing::PrintToString(lines);
    EXPECT_EQ(count(lines, "Total | 001A1 | " + totalOf("001")), 1);
}

TEST_P(ClassifiedReports, ByElementHasTheReceiptColumnAndManualPermanentElementsAsEquipment) {
    auto fed = run(Classified::ByElement, {}, [](qvdt::Context& ctx) { ctx.glo.ctl_ent = 1; });
    auto lines = assignment_test::allLines(fed);
    EXPECT_EQ(count(lines, "____________"), static_cast<int>(fed.pages.size())) << "in the column headings";
    EXPECT_EQ(count(lines, "Elemento | CAMISA | Camisa de dril"), 1);
    EXPECT_EQ(count(lines, "E03 | Gómez Ana | 1 | Recibido"), 1) << "GAFAS is equipment: no size";
    EXPECT_EQ(count(lines, "E01 | Peña Núñez José Ángel | U | 1 | Recibido"), 1) << "CASCO is not, here";
    // Without a level every row is in one group, with a blank key, closed by the grand total.
    db::Sql all{
        "SELECT SUM(DTE.CANTIDAD) FROM DTE JOIN EMP ON EMP.EMPLEADO = DTE.EMPLEADO"
        " WHERE COALESCE(EMP.ESTADO, '') = ''"};
    EXPECT_EQ(count(lines, "Total  | " + std::to_string(db::asInteger(data.db().single(all)))), 1)
        << testing::PrintToString(lines);

    auto& text = fed.output.text;
    EXPECT_NE(std::find(text.begin(), text.end(),
                        ",,GAFAS,Gafas de protección,E03,Gómez Ana,,000000000000001,Recibido,1,"),
              text.end());
    ASSERT_FALSE(fed.output.rows.empty());
    const auto& row = fed.output.rows.front();
    ASSERT_EQ(row.size(), 8u);
    EXPECT_EQ(std::get<std::string>(row[0]), "CAMISA");
    EXPECT_EQ(std::get<double>(row[3]), std::get<double>(row[7]));

    auto none = run(Classified::ByElement, {level("Ccosto", "EMP.CCOSTO", 1, "900", "999")});
    EXPECT_EQ(none.printed, 0);
    EXPECT_TRUE(none.pages.empty());
    EXPECT_TRUE(none.output.text.empty());
}

TEST_P(ClassifiedReports, SignedBlocksTakeAPageEachWithAPageBreakOrACompanyLevel) {
    auto fed = run(Classified::ByEmployeeWithControl, {level("Ccosto", "EMP.CCOSTO", 1, "001", "002")},
                   [](qvdt::Context& ctx) {
                       ctx.glo.ctl_ent = 1;
                       ctx.glo.salto = 1;
                   });
    ASSERT_EQ(fed.pages.size(), 5u) << "five employees printed";
    for (const auto& page : fed.pages) {
        EXPECT_EQ(count(page, "Empleado | Recursos Humanos"), 1) << testing::PrintToString(page);
        EXPECT_EQ(count(page, "Control de Entrega"), 1);
    }

    // The company of the branch heads every page, though no page break was asked for; the
    // sub-title shows only for the option's value 1.
    auto company = run(Classified::ByEmployeeWithControl,
                       {level("Sucursal", "EMP.SUC_CIA", 1, "B1", "B1", 1)}, [](qvdt::Context& ctx) {
                           ctx.glo.trcindicecia = "Sucursal";
                           ctx.glo.empresa = "Casa Matriz";
                           ctx.glo.ctl_ent = 2;
                       });
    ASSERT_EQ(company.pages.size(), 5u);
    for (const auto& page : company.pages) {
        EXPECT_EQ(count(page, "Textiles del Norte"), 1) << testing::PrintToString(page);
        EXPECT_EQ(count(page, "Control de Entrega"), 0);
    }
}

// From the classification window, with no level used: the notice, then the report that the
// options choose, through the device dialog to page metafiles. The reports by employee go by
// surname (the window's default order); the signed one and the report by element show what
// their options add to the page.
TEST_P(ClassifiedReports, TheClassificationWindowRunsTheReportItsOptionsChoose) {
    data.grant({"wndt:WinDteCla", "Wndt:RptDteEmpClaCtl", "Wndt:RptDteEmpCla", "Wndt:RptDteCla",
                "Qv2dt:RptDleEmpRes", "Qv2dt:RptDteClaRes"});
    // One delivery line, so that the summary of deliveries by size has a row to print.
    suite::Dle delivered;
    delivered.cnsdlc = "2026010100000000";
    delivered.empleado = "E01";
    delivered.clase_dota = "CAMISA";
    delivered.tll_dte = "M";
    delivered.cnt_etg = 2;
    db::insert(data.db(), delivered);
    qvdt::installSizeSummaries();
    qvdt::setProcedureFinder([](std::string_view name) -> qvdt::Procedure {
        if (name == "WNDT:RPTDTEEMPCLACTL") return qvdt::RptDteEmpClaCtl;
        if (name == "WNDT:RPTDTEEMPCLA") return qvdt::RptDteEmpCla;
        if (name == "WNDT:RPTDTECLA") return qvdt::RptDteCla;
        return {};
    });
    constexpr const char* kLetter = "#REPORT,AT(260,1490,7938,8740),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)";
    constexpr const char* kSummary = "#REPORT,AT(333,1542,7927,8844),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)";
    struct Case {
        std::vector<const char*> ticked;  // the options ticked, as the window opens with none
        const char* preview;
        const char* geometry;
        std::vector<const char*> onPage;
    } cases[] = {
        {{"?GLO:POR_EMPLEADO", "?GLO:CTL_ENT"},
         "Elementos Correspondientes Por Empleado",
         "#REPORT,AT(260,1531,7938,2875),PAPER(PAPER:USER,8500,5500)#DETAIL,AT(,,,198)",
         {"Recursos Humanos", "Control de Entrega", "E02"}},
        {{"?GLO:POR_EMPLEADO", "?GLO:RESUMIDOTALLA"},
         "Elementos Correspondientes Por Empleado",
         "#REPORT,AT(260,1521,7938,8875),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,198)",
         {"Wndt:RptDteEmpCla", "Total", "E02"}},
        {{"?GLO:RESUMIDOTALLA", "?GLO:CTL_ENT"}, "Entregas Resumidas por Talla", kSummary, {"CAMISA"}},
        {{"?GLO:RESUMIDOTALLA"}, "Asignaciones Resumidas por Talla", kSummary, {"CAMISA", "ZAPATO"}},
        {{"?GLO:CTL_ENT"},
         "Elementos Correspondientes",
         kLetter,
         {"Wndt:RptDteCla", "Recibido", "Es equipo?"}},
    };
    const char* window = "Informes de Asignación de Elementos Clasificado";
    output_test::TempFolder folder;
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geometry);
        std::string base = (folder / ("clasificado" + std::to_string(++run))).string();
        qvdt::startProcedure("wndt:WinDteCla", [](qvdt::Context& ctx) {
            ctx.glo.por_empleado = ctx.glo.ctl_ent = ctx.glo.resumidotalla = ctx.glo.salto = 0;
            qvdt::WinDteCla(ctx);
        });
        app.expectWindow(window);
        for (const char* option : c.ticked) app.press(option);
        app.press("?ContinuarInforme");
        app.expectMessage("No Indico Clasificacion").answer("Aceptar");
        testsupport::sendReportTo(app, "MetaFile", base);
        app.expectMessage("Se guard").answer("Aceptar");  // one page or several
        app.expectWindow(c.preview).press("Cerrar");

        report::PageIndex index = report::readPageIndex(base + ".wsy");
        EXPECT_EQ(index.geometry, c.geometry);
        ASSERT_FALSE(index.metafiles.empty());
        std::string svgFile = (folder / ("pagina" + std::to_string(run) + ".svg")).string();
        auto svg = output_test::run({"wmf2svg", "-o", svgFile, index.metafiles.front()});
        ASSERT_EQ(svg.status, 0) << svg.output;
        std::string page = output_test::readBytes(svgFile);
        for (const char* expected : c.onPage) EXPECT_NE(page.find(expected), std::string::npos) << expected;
        app.within(window).press("?Cancel");
        ui::waitForAllOptions();
    }
    qvdt::setProcedureFinder({});
}

INSTANTIATE_TEST_SUITE_P(Engines, ClassifiedReports,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
