// A delivery by element by structure, on both engines: the choice of delivery asks for one
// classification level, collects its codes within the chosen range, and hands them to the
// delivery manager; and the collection of codes on its own, for each kind of level.

#include <gtest/gtest.h>

#include <functional>

#include "common/classification/queue.hpp"
#include "common/classification/window.hpp"
#include "common/procedure_calls.hpp"
#include "deliveries/by_element/choice.hpp"
#include "deliveries/by_element/manager.hpp"
#include "deliveries/by_employee/delivery_form.hpp"
#include "deliveries/transfer/siesa_transfer.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/structure.hpp"
#include "support/hidden_lookups.hpp"
#include "support/module_fixture.hpp"

namespace {

using qvdt::Qestru;

// The structure tables are filled so that each filter can be seen working alone: a range with
// codes inside and outside it, a level kept per company, and a level that the company doesn't use.
class DeliveryChoice : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        suite::installSiblings();
        data.grant({"Wndt:WinSlcForEtg", "Qvdt:WinClaDLE", "Qvdt:FrmDTEQCL", "Wvdt:MnjDteRls"});
        auto& db = data.db();
        // `row` is taken by value, so callers can pass a temporary while the insert still receives
        // a named object.
        auto add = [&db](auto row) { db::insert(db, row); };
        add(suite::Dtr{"Ccosto", "Centro de costo", 0, "Centro de Costo"});
        // The 1 goes with a level kept per company: the codes of "Sucursal" are `Dtx` rows that
        // carry a company, while those of the two levels with 0 are `Dts` rows without one.
        add(suite::Dtr{"Sucursal", "Sucursal", 1, "Sucursal"});
        add(suite::Dtr{"Oficio", "Oficio", 0, "Oficio"});
        // "Oficio" is left out on purpose. It has a code on file, but company 01 doesn't use the
        // level, and one of the cases below depends on that.
        for (const char* kind : {"Ccosto", "Sucursal"}) add(suite::Trc{"01", kind, kind});
        // The gaps matter: 050 to 099 takes two codes, 001 to 050 shows that both bounds are
        // included, and 200 lies beyond the ranges used for this level.
        for (const char* code : {"001", "050", "099", "200"}) add(suite::Dts{"Ccosto", code, code});
        add(suite::Dts{"Oficio", "A1", "Soldador"});
        add(suite::Dtx{"Sucursal", "B1", "01", "Norte"});
        // B2 falls in the same A to Z range as B1, so only its company, 02, can keep it out of the
        // result.
        add(suite::Dtx{"Sucursal", "B2", "02", "De otra compañía"});
        qvdt::setProcedureFinder([](std::string_view name) -> qvdt::Procedure {
            // The name is compared in capitals, unlike the mixed case of the grant above. For
            // other names an empty procedure is returned.
            if (name == "QVDT:WINCLADLE") return qvdt::WinClaDle;
            return {};
        });
    }
    void TearDown() override {
        // Windows are closed first, while the finder they may call is still in place. The finder
        // is set outside the fixture, so it has to be cleared or it would carry over to the next
        // test.
        app.closeEverything();
        qvdt::setProcedureFinder({});
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

// What the choice window shows follows the form of delivery and the structure setting: by
// structure without choice the box stays ticked and locked; otherwise it starts by employee, and
// by employee "Aceptar" waits for a delivery date.
TEST_P(DeliveryChoice, TheWindowShowsWhatEachFormOfDeliveryNeeds) {
    constexpr const char* kChoice = "Seleccione la Forma de Entrega";
    // The window is opened twice, once for each value of the structure setting. The setting is
    // therefore stored before each call, and the first window has ended before the second value is
    // written.
    auto open = [this] {
        qvdt::startProcedure("Wndt:WinSlcForEtg", qvdt::WinSlcForEtg);
        app.within(kChoice).expectWindow(kChoice);
    };
    data.setting("Qvdt:MnjEstrucADM", "S");
    open();
    EXPECT_EQ(app.text("?LOC:FORMAETG"), "Por Elemento");
    EXPECT_TRUE(app.checked("?GLO:CLAESTRU"));
    EXPECT_FALSE(app.enabled("?GLO:CLAESTRU"));
    EXPECT_FALSE(app.visible("?GLO:FCH_ETG"));
    app.pick("?LOC:FORMAETG", "Por Empleado");
    EXPECT_TRUE(app.visible("?GLO:FCH_ETG"));
    EXPECT_FALSE(app.visible("?GLO:CLAESTRU"));
    app.pick("?LOC:FORMAETG", "Por Elemento");
    EXPECT_TRUE(app.checked("?GLO:CLAESTRU")) << "switching back leaves it ticked";
    EXPECT_FALSE(app.enabled("?GLO:CLAESTRU"));
    app.press("Salir");
    ui::waitForAllOptions();

    data.setting("Qvdt:MnjEstrucADM", "N");
    open();
    // "Aceptar" is the first control a clerk reaches, before the form of delivery and "Salir".
    std::vector<std::string> order;
    // Names are collected in the order the driver lists the controls, and the whole list is
    // printed if either end is wrong.
    for (const auto& c : app.controls()) order.push_back(c.name);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "?Button1") << testing::PrintToString(order);
    EXPECT_EQ(order.back(), "?Close") << testing::PrintToString(order);
    EXPECT_EQ(app.text("?LOC:FORMAETG"), "Por Empleado");
    EXPECT_FALSE(app.visible("?GLO:CLAESTRU"));
    EXPECT_TRUE(app.visible("?Button1"));
    app.type("?GLO:FCH_ETG", "");
    EXPECT_FALSE(app.visible("?Button1")) << "no delivery date, nothing to accept";
    app.type("?GLO:FCH_ETG", "1.02.2026");
    EXPECT_TRUE(app.visible("?Button1"));
    // By element no date is needed, so the entry goes away. The box now starts unticked and can be
    // changed, the opposite of the "S" half of the test.
    app.pick("?LOC:FORMAETG", "Por Elemento");
    EXPECT_TRUE(app.visible("?GLO:CLAESTRU"));
    EXPECT_FALSE(app.checked("?GLO:CLAESTRU"));
    EXPECT_TRUE(app.enabled("?GLO:CLAESTRU"));
    EXPECT_FALSE(app.visible("?GLO:FCH_ETG"));
    app.press("Salir");
}

TEST_P(DeliveryChoice, ByStructureTheManagerGetsTheCodesOfTheChosenLevelAndRange) {
    data.setting("Qvdt:MnjEstrucADM", "S");
    // Narrows the classification to one level, which makes row 0 of its list "Ccosto".
    data.setting("Qvdt:EstrucADM", "Ccosto");
    std::vector<Qestru> codes;
    std::string claestru;
    // The locals are captured by reference and filled only after the choice window returns, which
    // is after the manager has closed. They may be read only once the procedure has ended, hence
    // the wait before the checks.
    qvdt::startProcedure("Wndt:WinSlcForEtg", [&](qvdt::Context& ctx) {
        qvdt::WinSlcForEtg(ctx);
        codes = ctx.glo.qestru;
        claestru = ctx.glo.claestru;
    });
    app.expectWindow("Seleccione la Forma de Entrega");
    EXPECT_TRUE(app.checked("?GLO:CLAESTRU"));
    app.press("?Button1").expectWindow("Clasificacion para Recibos de Dotacion");
    app.select("?List", 0).press("?IndicarClasificacion").expectWindow("Asignar Clasificación");
    app.type("?QCL:CNS", "1").type("?QCL:DESDE", "050").type("?QCL:HASTA", "099").press("?Button2");
    app.within("Clasificacion para Recibos de Dotacion").press("?ContinuarInforme");
    app.within("").expectWindow("Entrega de Elementos");
    EXPECT_EQ(app.text("?GLO:CLAESTRU"), "1");
    EXPECT_EQ(app.text("?LOC:CLASIFICA"), "Ccosto");
    EXPECT_EQ(app.text("?LOC:DESDE") + "-" + app.text("?LOC:HASTA"), "050-099");
    app.press("Salir");
    ui::waitForAllOptions();
    // Of the codes 001, 050, 099 and 200, the range 050 to 099 keeps the two that are its own
    // bounds.
    EXPECT_EQ(codes, (std::vector<Qestru>{{"Ccosto", "050"}, {"Ccosto", "099"}}));
    EXPECT_EQ(claestru, "1");
}

TEST_P(DeliveryChoice, TwoLevelsAreRefusedAndACancelledClassificationDeliversByElement) {
    data.setting("Qvdt:MnjEstrucADM", "S");  // every level, the box ticked and locked
    std::string claestru;
    std::vector<Qestru> codes;
    qvdt::startProcedure("Wndt:WinSlcForEtg", [&](qvdt::Context& ctx) {
        // The preset level counts as one classifier, so giving a range to just one more row is
        // enough to make two and have the choice refused.
        ctx.glo.trcindicecia = "Sucursal";  // the company level comes preset
        qvdt::WinSlcForEtg(ctx);
        claestru = ctx.glo.claestru;
        codes = ctx.glo.qestru;
    });
    app.expectWindow("Seleccione la Forma de Entrega");
    app.press("?Button1").expectWindow("Clasificacion para Recibos de Dotacion");
    app.select("?List", 0).press("?IndicarClasificacion").expectWindow("Asignar Clasificación");
    app.type("?QCL:CNS", "1").type("?QCL:DESDE", "001").type("?QCL:HASTA", "099").press("?Button2");
    app.within("Clasificacion para Recibos de Dotacion").press("?ContinuarInforme");
    app.within("").expectMessage("No se Puede Indicar mas de un clasificador").answer("Aceptar");
    // The refusal returns to the choice window, so the clerk can try again without starting the
    // option over.
    app.expectWindow("Seleccione la Forma de Entrega").expectNoWindow("Entrega de Elementos");
    // Again: the classification opens afresh, and cancelled the delivery goes by element.
    app.press("?Button1").expectWindow("Clasificacion para Recibos de Dotacion");
    // Row 0 is back to 0, so the 1 typed there before the refusal is gone; the 1 on the other row
    // is the preset company level.
    EXPECT_EQ(app.rows("?List"), (std::vector<std::string>{"0", "1"}));
    app.press("?Cancel").expectMessage("No se Indico Clasificacion").answer("Aceptar");
    app.expectWindow("Entrega de Elementos");
    // Cancelling doesn't stop the delivery: the manager opens with the structure flag turned from
    // "1" to "0" and no codes.
    EXPECT_EQ(app.text("?GLO:CLAESTRU"), "0");
    app.press("Salir");
    ui::waitForAllOptions();
    EXPECT_EQ(claestru, "0");
    EXPECT_TRUE(codes.empty());
}

// Calls the collection directly, without windows. In the first case the queue holds "Sucursal" and
// then "Ccosto" 001 to 050; only the last entry is read, so the result is 001 and 050 although B1
// lies within the first entry's range.
TEST_P(DeliveryChoice, TheCodesComeFromTheLevelsOwnTableAndNoneMeansByElement) {
    auto level = [](std::string kind, std::string from, std::string to, std::uint8_t perCompany) {
        suite::QclEntry e;
        e.clasifica = std::move(kind);
        e.desde = std::move(from);
        e.hasta = std::move(to);
        e.tipo = perCompany;
        return e;
    };
    // `claestru` and `queue` go in; `codes` and `claestruAfter` are what must come out. The flag
    // stays "1" only if at least one code was found.
    struct Case {
        const char* what;
        std::string claestru;
        std::vector<suite::QclEntry> queue;
        std::vector<Qestru> codes;
        std::string claestruAfter;
    } cases[] = {
        {"shared codes within the range, from the last entry",
         "1",
         {level("Sucursal", "B1", "B9", 1), level("Ccosto", "001", "050", 0)},
         {{"Ccosto", "001"}, {"Ccosto", "050"}},
         "1"},
        {"codes per company: only the user's company",
         "1",
         {level("Sucursal", "A", "Z", 1)},
         {{"Sucursal", "B1"}},
         "1"},
        {"no code in the range", "1", {level("Ccosto", "300", "399", 0)}, {}, "0"},
        {"blank bounds find only blank codes", "1", {level("Ccosto", "", "", 0)}, {}, "0"},
        {"a kind the company does not use", "1", {level("Oficio", "A", "Z", 0)}, {}, "0"},
        {"an empty queue", "1", {}, {}, "0"},
        {"not by structure: nothing is read", "0", {level("Ccosto", "001", "099", 0)}, {}, "0"},
    };
    for (const auto& c : cases) {
        std::vector<Qestru> codes;
        std::string after;
        // Unlike the started procedures above, this one has finished when the call returns, so its
        // results are read without waiting.
        qvdt::runProcedure("codes", [&](qvdt::Context& ctx) {
            ctx.glo.claestru = c.claestru;
            ctx.glo.qcl = c.queue;
            // A leftover code from an earlier run. No case expects it back, so each one also
            // checks that the old codes are dropped, even when the flag is "0" and nothing is
            // read.
            ctx.glo.qestru = {{"Viejo", "X"}};
            qvdt::classification::fillStructureCodes(ctx);
            codes = ctx.glo.qestru;
            after = ctx.glo.claestru;
        });
        EXPECT_EQ(codes, c.codes) << c.what;
        EXPECT_EQ(after, c.claestruAfter) << c.what;
    }
}

// A rule kept under the name of an entry's "..." button hides that button, and only it: its entry
// stays, and so does the neighbouring button (itself a case), or, without one, the button itself
// under a rule for another control.
TEST_P(DeliveryChoice, ControlRulesReachTheLookupButtonsByTheirOwnNames) {
    data.grant({"Wndt:FrmDLEporEmp", "Qvdt:ExpDleSiesa"});
    data.setting("Qvdt:MnjEstrucADM", "N");  // delivery by employee: the date and its calendar show
    // Returns a function that opens the window later. The arguments are captured by copy because
    // this call has already returned by the time the helper uses the result.
    auto open = [this](void (*window)(qvdt::Context&), const char* title, int request = suite::NoRequest) {
        return [=, this] {
            qvdt::startProcedure("lookups", [=](qvdt::Context& ctx) {
                // The period, the flag and the request are put in the context before the window
                // starts, so that one opener serves windows that need different parts of them.
                ctx.glo.fch_ini = values::Date::fromYmd(2026, 1, 1);
                ctx.glo.fch_fnl = values::Date::fromYmd(2026, 4, 30);
                ctx.glo.claestru = "0";
                // The delivery form is opened with an insert request, which its expected title
                // reflects; the other windows use the default.
                ctx.globalRequest = request;
                window(ctx);
            });
            app.expectWindow(title);
        };
    };
    auto manager = open(qvdt::MnjDteRls, "Entrega de Elementos");
    // Each row gives the procedure the rule is kept under, how to open its window, the button to
    // hide, the entry that must stay and the neighbouring button that must stay too. The procedure
    // name is needed because "?CallLookup" exists in both the manager and the delivery form. The
    // first row has no neighbour, hence the null.
    testsupport::expectEachLookupHidesAlone(
        data, app,
        {
            {"Wndt:WinSlcForEtg", open(qvdt::WinSlcForEtg, "Seleccione la Forma de Entrega"), "?Button3",
             "?GLO:FCH_ETG", nullptr},
            {"Wvdt:MnjDteRls", manager, "?CallLookup", "?glo:dte_d", "?CallLookup:2"},
            {"Wvdt:MnjDteRls", manager, "?CallLookup:2", "?glo:dte_h", "?Button13"},
            {"Wvdt:MnjDteRls", manager, "?Button13", "?GLO:FCH_INI", "?CallLookup"},
            {"Wvdt:MnjDteRls", manager, "?Button14", "?GLO:FCH_ETG", "?Button13"},
            {"Wndt:FrmDLEporEmp",
             open(qvdt::FrmDlePorEmp, "Insertando Movimiento de Dotacion", suite::InsertRecord),
             "?CallLookup", "?DLE:CLASE_DOTA", "?Button5"},
            {"Wndt:FrmDLEporEmp",
             open(qvdt::FrmDlePorEmp, "Insertando Movimiento de Dotacion", suite::InsertRecord), "?Button5",
             "?DLE:FCH_ETG", "?CallLookup"},
            {"Qvdt:ExpDleSiesa", open(qvdt::ExpDleSiesa, "Transferencia de Dotacion a Inventarios Siesa"),
             "?Button6", "?loc:F_i", "?Button7"},
            {"Qvdt:ExpDleSiesa", open(qvdt::ExpDleSiesa, "Transferencia de Dotacion a Inventarios Siesa"),
             "?Button7", "?loc:F_f", "?Button6"},
        });
}

INSTANTIATE_TEST_SUITE_P(Engines, DeliveryChoice, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
