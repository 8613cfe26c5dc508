// The stock of the elements: the two ways of working it out, the stock report from its options
// window by the catalogue and by the inventory, and the query browse, on both engines.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "assignments/queries/stock_by_element.hpp"
#include "assignments/reports/element_stock.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "support.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

using qvdt::DeliveredSize;
using qvdt::ElementStock;
using suite::Cdt;

// Checks the two stock rules without a window or a database. inventoryStock adds up the quantities
// and builds the balance by calling back for the stock of each different size, so a map takes the
// place of the inventory and a counter shows how often it was asked.
TEST(ElementStockRules, TheInventoryAsksOncePerSizeAndNeverForABlankOne) {
    std::map<std::string, double> stock{{"", 100}, {"M", 7}, {"L", 3}, {"XL", 0}};
    struct Case {
        const char* what;
        std::vector<DeliveredSize> sizes;
        // Delivered quantity first, then the balance. With one size twice the quantities give 1 +
        // 2 + 1 + 5 = 9 and the balance is 3 for L plus 7 for M, so 10; counting L again would
        // give 13.
        ElementStock expected;
        int asked;
    } cases[] = {
        {"no line counts", {}, {0, 0}, 0},
        {"a blank size adds to the total only", {{"", 4}}, {4, 0}, 0},
        {"two sizes, one twice", {{"", 1}, {"L", 2}, {"L", 1}, {"M", 5}}, {9, 10}, 2},
        {"trailing blanks are the same size", {{"M ", 1}, {"M", 1}}, {2, 7}, 1},
        {"a blank size sorted last is still not asked for", {{"L", 2}, {"", 1}, {"M", 1}}, {4, 10}, 2},
    };
    for (const auto& c : cases) {
        int asked = 0;
        ElementStock got = qvdt::inventoryStock(c.sizes, [&](const std::string& size) {
            ++asked;
            // at throws on a size that is not a key, so the case with "M " passes only if the
            // callback receives the size without its trailing blank.
            return stock.at(size);
        });
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
    }
    EXPECT_EQ(qvdt::catalogueStock(10, 12), (ElementStock{12, -2})) << "more delivered than there was";
}

constexpr const char* kOptions = "Informe de Existencias de Elementos de Dotación";

// Runs the reports and the browse through their windows, on each engine in turn. SetUp fills rows
// for which the two ways of counting give different answers, and printed takes the report from its
// options window to the text file. The expected figures rest on these rows, so a change here moves
// them.
class StockReport : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        data.grant({"Qvdt:WinRptExisCdt", "Qvdt:RptExisCDT", "Qvdt:SlcExisCDT"});
        Cdt shirt{"A10", "Camisa de dril"};
        shirt.tp_asig = "Automatica";
        shirt.cnt_exis = 10;
        shirt.articulo = "ART-CAM";
        Cdt boots{"A20", "Botas de seguridad"};
        boots.tp_asig = "Manual";
        boots.cnt_exis = 5;
        boots.articulo = "ART-BOT";
        Cdt helmet{"A30", "Casco"};
        helmet.tp_asig = "Automatica";
        helmet.cnt_exis = 4;
        for (Cdt c : {shirt, boots, helmet}) db::insert(data.db(), c);
        // Shirts: 12 delivered in three states; boots: only recorded and printed lines.
        line("A10", "M", 5, "I");
        line("A10", "L", 3, "1");
        line("A10", "M", 4, "E");
        // These two states are left out when the inventory is in use but count by the catalogue,
        // where the boots show 2 + 1 = 3 delivered.
        line("A20", "40", 2, " ");
        line("A20", "41", 1, "E");
        // The stock rows carry the shirt's article, not its code A10, so the 20 + 6 are found
        // through articulo.
        suite::Sai m{"01", "01", "2026", "03", "ART-CAM", "M", 20, 0, 0, 0, 20};
        suite::Sai l{"01", "01", "2026", "03", "ART-CAM", "L", 6, 0, 0, 0, 6};
        db::insert(data.db(), m);
        db::insert(data.db(), l);
        base = (folder / "existencias").string();
    }
    void TearDown() override { app.closeEverything(); }

    void line(const char* element, const char* size, double quantity, const char* state) {
        suite::Dle d;
        d.cnsdlc = "C" + std::to_string(++lines);
        d.empleado = "E1";
        d.clase_dota = element;
        d.cnt_etg = quantity;
        d.tll_dte = size;
        d.estado = state;
        db::insert(data.db(), d);
    }

    // Prints the report of the range and type to the text file and returns its lines.
    std::string printed(const char* type, const char* from = "A10", const char* to = "A20") {
        // The procedure runs while this method goes on to press its windows; the arguments are
        // captured by value, so it holds no reference to this call's locals.
        qvdt::startProcedure("Qvdt:WinRptExisCdt", [=](qvdt::Context& ctx) {
            ctx.glo.clase_dota_d = from;
            ctx.glo.clase_dota_h = to;
            ctx.glo.clasif_tpasig = type;
            ctx.glo.bodega = "01";
            qvdt::WinRptExisCdt(ctx);
        });
        app.within(kOptions).expectWindow(kOptions).press("Imprimir");
        testsupport::sendReportTo(app, "Archivo de texto", base);
        app.expectMessage("en el archivo").answer("Aceptar");
        app.expectWindow("Informe de Existencias").press("Cerrar");
        app.within(kOptions).press("Salir");
        // The procedure must have ended before the file is read, and before a second call prints
        // to the same name.
        ui::waitForAllOptions();
        return output_test::readBytes(base + ".syt");
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    output_test::TempFolder folder;
    std::string base;
    int lines = 0;
};

TEST_P(StockReport, ByTheCatalogueEveryDeliveryCountsAgainstTheInitialStock) {
    // Rows come by description, so Botas stands before Camisa although its code is higher. The
    // figures are the initial stock, the delivered quantity and the balance: 10 - 12 prints as
    // -00000000002.00, where the sign takes the place of a leading zero and keeps the width.
    EXPECT_EQ(printed("Todos"),
              "A20,Botas de seguridad,000000000005.00,000000000003.00,000000000002.00,Manual,\r\n"
              "A10,Camisa de dril,000000000010.00,000000000012.00,-00000000002.00,Automatica,\r\n");
    EXPECT_EQ(printed("Manual"),
              "A20,Botas de seguridad,000000000005.00,000000000003.00,000000000002.00,Manual,\r\n");
}

TEST_P(StockReport, ByTheInventoryOnlyLinesNotYetSignedCountAndTheStockIsThatOfTheSizes) {
    // The small s here and the capital S in the next test both turn the inventory on. The first
    // figure is still the catalogue's 10, but the balance does not come from it: 10 - 8 would give
    // 2, not 26.
    data.setting("Qvdt:MnjInv", "s");
    // Shirts: 5 of M and 3 of L delivered; the balance is the stock of M and L (20 + 6).
    // Boots: no line in state "I" or "1", so nothing delivered and no stock asked for.
    EXPECT_EQ(printed("Todos"),
              "A20,Botas de seguridad,000000000005.00,000000000000.00,000000000000.00,Manual,\r\n"
              "A10,Camisa de dril,000000000010.00,000000000008.00,000000000026.00,Automatica,\r\n");
}

// An element without an article keeps its stock under its own code, where its deliveries move it.
TEST_P(StockReport, AnElementWithoutAnArticleShowsTheStockOfItsCode) {
    data.setting("Qvdt:MnjInv", "S");
    line("A30", "U", 1, "I");
    suite::Sai helmets{"01", "01", "2026", "03", "A30", "U", 20, 0, 0, 0, 20};
    db::insert(data.db(), helmets);
    // The shirts and boots are in this output too, so the helmet's row is searched for. Its
    // balance of 20 is that of the stock row; the catalogue would give 4 - 1 = 3.
    EXPECT_NE(
        printed("Todos", "A10", "A30").find("A30,Casco,000000000004.00,000000000001.00,000000000020.00,"),
        std::string::npos);
}

TEST_P(StockReport, TheExportRepeatsTheBalanceAsItsSeventhColumn) {
    qvdt::startProcedure("Qvdt:WinRptExisCdt", [](qvdt::Context& ctx) {
        ctx.glo.clase_dota_d = "A10";
        ctx.glo.clase_dota_h = "A10";
        qvdt::WinRptExisCdt(ctx);
    });
    app.within(kOptions).expectWindow(kOptions).press("Imprimir");
    app.within("Salida del Informe").press("Aceptar");
    app.within("").expectWindow("Informe de Existencias").press("Exportacion");
    std::string xlsx = (folder / "existencias.xlsx").string();
    app.within("Exportar Informe").type("?LOC:ARCHIVO", xlsx).press("Exportar");
    app.within("").answer("Aceptar");
    app.expectWindow("Informe de Existencias").press("Cerrar");
    // openpyxl reads the file back. repr puts quotes round text, so a bare 10 shows that the
    // figures are stored as numbers and not as padded strings.
    auto read = output_test::python(
        "import sys, openpyxl\n"
        "for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True): "
        "print(repr(row))\n",
        {xlsx});
    EXPECT_NE(read.output.find("('A10', 'Camisa de dril', 10, 12, -2, 'Automatica', -2)"), std::string::npos)
        << read.output;
}

TEST_P(StockReport, TheEarlierReportListsWhatItsCallerChoseByTheCatalogueWithoutExport) {
    data.setting("Qvdt:MnjInv", "S");  // the earlier report never asks the inventory
    data.grant({"Qvdt:RptExisCDT_antes"});
    qvdt::startProcedure("Qvdt:RptExisCDT_antes", [](qvdt::Context& ctx) {
        // This report takes a ready condition instead of a code range, so the helmet A30 is listed
        // as well.
        ctx.glo.filtrado = db::Sql{"TP_ASIG = "} << std::string{"Automatica"};
        qvdt::RptExisCdt_antes(ctx);
    });
    testsupport::sendReportTo(app, "Archivo de texto", base);
    app.answer("Aceptar");
    app.expectWindow("Informe de Existencias");
    EXPECT_FALSE(app.visible("Exportacion"));
    EXPECT_TRUE(app.visible("Cerrar"));
    app.press("Cerrar");
    ui::waitForAllOptions();
    // With the inventory in use the shirts would show 8 and 26; 12 and -2 come from the catalogue.
    // The helmet has no deliveries and keeps its 4.
    EXPECT_EQ(output_test::readBytes(base + ".syt"),
              "A10,Camisa de dril,000000000010.00,000000000012.00,-00000000002.00,Automatica,\r\n"
              "A30,Casco,000000000004.00,000000000000.00,000000000004.00,Automatica,\r\n");
}

TEST_P(StockReport, TheBrowseShowsTheFiguresOfEachRow) {
    qvdt::startProcedure("Qvdt:SlcExisCDT", qvdt::SlcExisCdt);
    app.expectWindow("Existencias por Elemento");
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"A10", "A20", "A30"}));
    app.press("Por Descripción").type("?loc:Descripcion", "Cas");
    EXPECT_EQ(app.rows("?Browse:1"), std::vector<std::string>{"A30"});
    app.press("Salir");
    ui::waitForAllOptions();

    // Back on the first tab the codes sort in capitals, as its locator compares them.
    suite::Cdt lower{"a15", "Guantes"};
    db::insert(data.db(), lower);
    qvdt::startProcedure("Qvdt:SlcExisCDT", qvdt::SlcExisCdt);
    app.expectWindow("Existencias por Elemento");
    app.press("Por Descripción").press("Por Elemento");
    // In plain byte order a15 would come last, since small letters follow capitals; compared as
    // A15 it falls between A10 and A20. The locator below then lands on it, at index 1 counted
    // from zero.
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"A10", "a15", "A20", "A30"}));
    app.type("?CDT:CLASE_DOTA", "a11");
    EXPECT_EQ(app.current("?Browse:1"), 1) << "the first code at or after A11 in that order";
    app.press("Salir");
}

// Lower case and accented capitals sort with their letters, in the report and in the browse.
TEST_P(StockReport, DescriptionsSortAsAClerkReadsThem) {
    // By bytes Zapato would come before delantal, and Ácido and ñame after both.
    for (Cdt c :
         {Cdt{"A40", "Ácido bórico"}, Cdt{"A50", "ñame"}, Cdt{"A60", "delantal"}, Cdt{"A70", "Zapato"}})
        db::insert(data.db(), c);
    std::string lines = printed("Todos", "A40", "A70");
    std::vector<std::size_t> at;
    // The comma ties the search to the code column. A code that is not found gives npos, the
    // largest value: before a found one it breaks the order, and at the end the check on back
    // catches it.
    for (const char* code : {"A40,", "A60,", "A50,", "A70,"}) at.push_back(lines.find(code));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && at.back() != std::string::npos) << lines;

    qvdt::startProcedure("Qvdt:SlcExisCDT", qvdt::SlcExisCdt);
    app.within("").expectWindow("Existencias por Elemento").press("Por Descripción");
    EXPECT_EQ(app.rows("?Browse:1"),
              (std::vector<std::string>{"A40", "A20", "A10", "A30", "A60", "A50", "A70"}));
    app.press("Salir");
}

INSTANTIATE_TEST_SUITE_P(Engines, StockReport, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
