// The query of assignments by element, pressed through its real window on both engines.

#include <gtest/gtest.h>

#include "assignments/queries/assignments_by_element.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"
#include "support/module_fixture.hpp"

namespace {

using suite::Cdt;
using suite::Drs;
using suite::Dte;
using suite::Emp;

// Each test gets a fresh database on the engine given by GetParam(). The members are destroyed in
// reverse order, so the driver goes before the database that its windows read.
class AssignmentsByElement : public ::testing::TestWithParam<db::Engine> {
  protected:
    // The rows give each element a different case: CAM01 has employees and rules, BOT01 has one
    // rule and no employee, GUA01 has neither. The elements go in out of code order, so a sorted
    // list cannot come from the order of insertion.
    void SetUp() override {
        data.grant({"Qvdt:SlcDTE"});
        for (const Cdt& element : {Cdt{"CAM01", "Camisa de dril"}, Cdt{"BOT01", "Botas de seguridad"},
                                   Cdt{"GUA01", "Guantes de carnaza"}})
            add(element);
        // Surnames of 27 characters, a space and "An" make 30, so the cut falls inside the first
        // name. The accented letters take two bytes each in UTF-8, which shows that characters are
        // counted, not bytes.
        Emp ana{"E1", "Pérez Gómez de la Espriella", "Ana María"};
        ana.compania = "01";
        Emp luis{"E2", "Rojas", "Luis"};
        luis.compania = "02";
        add(ana);
        add(luis);
        // E9 is not in EMP: listed with a blank name.
        for (const char* employee : {"E1", "E2", "E9"}) add(Dte{employee, "CAM01", "M", 2});

        add(suite::Dtr{"Oficio", "Oficios"});
        suite::Dtr zone{"Zona", "Zonas"};
        zone.indporcia = 1;  // its codes are held per company
        add(zone);
        add(suite::Dts{"Oficio", "001", "Soldador"});
        add(suite::Dtx{"Zona", "N", "01", "Zona norte"});
        add(suite::Dtx{"Zona", "S", "02", "Zona sur de la otra compañía"});
        for (const Drs& rule : {Drs{"CAM01", "Oficio", "001", 30}, Drs{"CAM01", "Zona", "N"},
                                Drs{"CAM01", "Zona", "S"}, Drs{"BOT01", "Oficio", "001"}})
            add(rule);
    }
    void TearDown() override { app.closeEverything(); }
    template <typename R>
    void add(R record) {
        // The record is a copy, so const loop elements and temporaries can be passed alike.
        db::insert(data.db(), record);
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(AssignmentsByElement, ShowsWhoIsAssignedToTheHighlightedElementAndItsRules) {
    // Both are filled by the procedure once SlcDte returns, so they may be read only after
    // waitForAllOptions().
    std::string lastKind;
    db::Sql filter;
    qvdt::startProcedure("Qvdt:SlcDTE", [&](qvdt::Context& ctx) {
        qvdt::SlcDte(ctx);
        lastKind = ctx.glo.indice;
        filter = ctx.glo.filtrado;
    });
    app.expectWindow("Consultar Definición de Dotación por Elemento");
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"BOT01", "CAM01", "GUA01"}));

    // Rows and columns count from 0: row 1 is CAM01.
    app.select("?Browse:1", 1);
    EXPECT_EQ(app.rows("?Browse:3"), (std::vector<std::string>{"E1", "E2", "E9"}));
    EXPECT_EQ(app.rows("?Browse:3", 1),
              (std::vector<std::string>{"Pérez Gómez de la Espriella An", "Rojas Luis", ""}))
        << "names cut to 30 characters; a missing employee shows blank";
    // E1 and E2 sort before E5, so the locator stops on E9, row 2.
    app.type("?DTE:EMPLEADO", "E5");
    EXPECT_EQ(app.current("?Browse:3"), 2) << "the first employee at or after E5";
    EXPECT_EQ(app.rows("?Browse:2", 2), (std::vector<std::string>{"Soldador", "Zona norte", ""}))
        << "a per-company kind shows the user's company's code; another company's code shows blank";
    EXPECT_EQ(app.rows("?Browse:2", 3)[0], "30.00");

    // GUA01 has no rules or employees; both lists have to empty instead of keeping the rows of
    // CAM01.
    app.select("?Browse:1", 2);
    EXPECT_TRUE(app.rows("?Browse:2").empty());
    EXPECT_TRUE(app.rows("?Browse:3").empty());

    // The description search of the family, and the rules follow the element it finds.
    app.press("Por Descripción").type("?loc:Descripcion", "Bot");
    EXPECT_EQ(app.rows("?Browse:1"), std::vector<std::string>{"BOT01"});
    EXPECT_EQ(app.rows("?Browse:2"), std::vector<std::string>{"Oficio"});
    app.press("Salir");
    ui::waitForAllOptions();
    EXPECT_EQ(lastKind, "Oficio") << "GLO:INDICE names the kind of the last rule row loaded";
    ASSERT_FALSE(filter.parameters().empty());
    EXPECT_EQ(db::asText(filter.parameters().back()), "bot%")
        << "the search stays in GLO:FILTRADO for reports";
}

TEST_P(AssignmentsByElement, HidesWhomTheUserMayNotSeeAndNamesProtectiveEquipmentInItsMode) {
    // The key ends with the user's code, so the limit holds for this user. It drops E2, who is in
    // company 02, and also E9, who has no EMP row and so no company.
    data.setting("Brf:SelfSvCia" + std::string{testsupport::ModuleDatabase::kUser}, "01");
    qvdt::startProcedure("Qvdt:SlcDTE", [&](qvdt::Context& ctx) {
        // The letter has to be set before SlcDte opens its window; the title then says
        // "Asignación" where the other test sees "Dotación".
        ctx.glo.boton[239] = 'P';
        qvdt::SlcDte(ctx);
    });
    app.expectWindow("Consultar Definición de Asignación por Elemento");
    app.type("?CDT:CLASE_DOTA", "CAM");
    EXPECT_EQ(app.current("?Browse:1"), 1) << "the entry locator";
    EXPECT_EQ(app.rows("?Browse:3"), std::vector<std::string>{"E1"}) << "the user sees company 01 only";
    // The kinds in the list are Oficio, Zona, Zona, so a lower-case "z" lands on row 1.
    app.lettersIn("?Browse:2", "z");
    EXPECT_EQ(app.current("?Browse:2"), 1) << "letters typed in the rule list locate on the kind";
    app.press("Salir");
}

INSTANTIATE_TEST_SUITE_P(Engines, AssignmentsByElement,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
