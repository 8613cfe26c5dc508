// The query of elements by structure, pressed through its real window on both engines.

#include <gtest/gtest.h>

#include "assignments/queries/elements_by_structure.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"
#include "support/module_fixture.hpp"

namespace {

using suite::Cdt;
using suite::Drs;
using suite::Dts;

// Opens the query window on three structure codes, two elements and four rules. Ccosto and Oficio
// share the code 001, so a list that matched rules by code alone would show the wrong ones, and
// Oficio 002 has no rule, which gives the tests a code with an empty list.
class ElementsByStructure : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        data.grant({"Qvdt:SlcDrsCdt"});
        for (Dts code : {Dts{"Oficio", "001", "Soldador"}, Dts{"Oficio", "002", "Pintor de obra"},
                         Dts{"Ccosto", "001", "Almacén principal"}})
            db::insert(data.db(), code);
        for (Cdt element : {Cdt{"CAM01", "Camisa de dril"}, Cdt{"BOT01", "Botas de seguridad"}})
            db::insert(data.db(), element);
        // The same code under another kind, and an element no longer in the catalogue.
        for (Drs rule : {Drs{"CAM01", "Oficio", "001"}, Drs{"BOT01", "Oficio", "001"},
                         Drs{"CAM01", "Ccosto", "001"}, Drs{"VIEJO", "Oficio", "001"}})
            db::insert(data.db(), rule);
    }
    void TearDown() override { app.closeEverything(); }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(ElementsByStructure, ListsTheRulesOfTheHighlightedCodeAndSearchesByDescription) {
    qvdt::startProcedure("Qvdt:SlcDrsCdt", qvdt::SlcDrsCdt);
    app.expectWindow("Elementos de Dotación por Estructura Administrativa");
    // The codes come sorted by kind and then by code, not in the order of their insertion, and the
    // first row, Ccosto 001, starts out highlighted.
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"Ccosto", "Oficio", "Oficio"}));
    EXPECT_EQ(app.rows("?Browse:4"), std::vector<std::string>{"CAM01"}) << "only the rules of Ccosto 001";
    EXPECT_FALSE(app.visible("Seleccionar")) << "opened from the menu it is no lookup";

    // Rows count from zero, so this is Oficio 001; the lower list follows the highlight.
    app.select("?Browse:1", 1);
    EXPECT_EQ(app.rows("?Browse:4"), (std::vector<std::string>{"BOT01", "CAM01", "VIEJO"}));
    EXPECT_EQ(app.rows("?Browse:4", 1),
              (std::vector<std::string>{"Botas de seguridad", "Camisa de dril", ""}))
        << "an element no longer in the catalogue shows a blank description";

    app.press("Por Descripción");
    app.type("?loc:DescripDTS", "pIN");
    EXPECT_EQ(app.rows("?Browse:1"), std::vector<std::string>{"Oficio"}) << "without regard to case";
    app.type("?loc:DescripDTS", "ALMACEN");
    EXPECT_EQ(app.rows("?Browse:1"), std::vector<std::string>{"Ccosto"}) << "nor to accents";
    // Pin finds Oficio 002, the code without rules, so the lower list must become empty instead of
    // keeping the rule of Ccosto 001.
    app.type("?loc:DescripDTS", "Pin");
    EXPECT_TRUE(app.rows("?Browse:4").empty()) << "the rules follow the code that the search found";
    app.type("?loc:DescripDTS", "x' OR '1'='1");
    EXPECT_TRUE(app.rows("?Browse:1").empty()) << "a typed quote is a value";
    app.press("Por Estructura");  // back to the first tab: every row whose kind is not blank
    EXPECT_EQ(app.rows("?Browse:1").size(), 3u);
    app.type("?DTS:INDICE", "OFI");
    app.press("Salir");
}

TEST_P(ElementsByStructure, AsALookupStartsOnTheCallersCodeAndLeavesTheChosenOne) {
    Dts chosen;
    int response = 0;
    // The procedure leaves its choice in ctx, so the lambda copies the record and the response out
    // once it returns. Both are captured by reference, and the test must wait for all options to
    // end before it reads them.
    qvdt::startProcedure("Qvdt:SlcDrsCdt", [&](qvdt::Context& ctx) {
        ctx.globalRequest = suite::SelectRecord;
        // With this mark the window's title speaks of Protección Personal instead of Dotación.
        ctx.glo.boton[239] = 'P';
        // The buffer serves both ways: it goes in with Oficio 001, which highlights row 1, and
        // comes back with the row that was selected, Oficio 002.
        ctx.buffer<Dts>() = Dts{"Oficio", "001"};
        qvdt::SlcDrsCdt(ctx);
        chosen = ctx.buffer<Dts>();
        response = ctx.globalResponse;
    });
    app.expectWindow("Elementos de Protección Personal por Estructura Administrativa");
    EXPECT_EQ(app.current("?Browse:1"), 1);
    EXPECT_EQ(app.rows("?Browse:4").size(), 3u);
    app.select("?Browse:1", 2).press("Seleccionar");
    ui::waitForAllOptions();
    EXPECT_EQ(response, suite::RequestCompleted);
    EXPECT_EQ(chosen.codigo, "002");
}

INSTANTIATE_TEST_SUITE_P(Engines, ElementsByStructure,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
