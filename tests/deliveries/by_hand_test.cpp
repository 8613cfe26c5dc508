// The correction of deliveries by hand, pressed through the browse of controls, the control form,
// the line form and the assignment lookup on both engines; and the proposal of a control's next
// delivery, as a table of cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "deliveries/by_hand/control_browse.hpp"
#include "deliveries/by_hand/control_form.hpp"
#include "deliveries/closing/closing.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/system.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using suite::Aud;
using suite::Dlc;
using suite::Dle;
using values::Date;

// Dates in March 2026, the period that the fixture's browse is opened for.
Date march(unsigned day) {
    return Date::fromYmd(2026, 3, day);
}

// Fills the record by position, so the order here must follow the members of Dlc. The value of
// 15000, the delivery number "1" and the zero totals are the same for each control made here; a
// test that needs other values changes them afterwards. The state "1" marks a closed control.
Dlc control(std::string number, std::string element, Date delivery, Date start, Date end,
            std::string state = "") {
    Dlc c{std::move(number), std::move(element), "", "", delivery, start, end, "1", 0, 15000, 0,
          std::move(state)};
    return c;
}

TEST(ProposeNextDelivery, FollowsTheControlWithTheLatestDeliveryDate) {
    // A day well after the sample controls, so that a proposal which wrongly started from today
    // could not match the dates expected from the controls.
    const Date today = Date::fromYmd(2026, 6, 10);
    using qvdt::DeliveryProposal;
    // The first control of an element starts today.
    EXPECT_EQ(qvdt::proposeNextDelivery({}, today),
              (DeliveryProposal{"1", today, today.plusDays(59), today.plusDays(59)}));
    // The latest delivery date decides, not the latest period end.
    std::vector<Dlc> two{control("A", "CAM01", march(31), march(1), Date::fromYmd(2026, 8, 31)),
                         control("B", "CAM01", Date::fromYmd(2026, 4, 30), Date::fromYmd(2026, 4, 1),
                                 Date::fromYmd(2026, 4, 30))};
    // B is delivered on 30 April, later than A's 31 March, though A's period runs on to 31 August.
    // The proposal therefore starts on 1 May and ends 59 days later, on 29 June; following A it
    // would start on 1 September. The number is the count of controls plus one: 2 + 1 = 3.
    EXPECT_EQ(qvdt::proposeNextDelivery(two, today),
              (DeliveryProposal{"3", Date::fromYmd(2026, 5, 1), Date::fromYmd(2026, 6, 29),
                                Date::fromYmd(2026, 6, 29)}));
    // From the hundredth on, the number keeps the two characters of its field.
    std::vector<Dlc> many(99, control("X", "CAM01", march(31), march(1), march(31)));
    // 99 earlier controls make this the hundredth; "100" cut to two characters leaves "10".
    EXPECT_EQ(qvdt::proposeNextDelivery(many, today).nro_etg, "10");
}

// Each test gets a freshly filled database and drives the windows as a user would, then reads the
// result through its own connection. The controls, lines and assignments of SetUp are chosen
// against each other, so a change to one of them alters the rows and totals that several tests
// expect.
class ByHand : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        // The procedures that the tests reach: the browse of controls, both forms, the assignment
        // lookup and the closing.
        data.grant({"Wvdt:BrwDLC", "Wvdt:FrmDLC", "Wvdt:FrmDLE", "Wvdt:BrwDTE", "Qvdt:TagDLCc"});
        for (const char* file : {"DLC", "DLE"}) {
            suite::Sfl rights{file, "ENTREGAS", "", "", ""};
            db::insert(data.db(), rights);
        }
        suite::Cdt shirt{"CAM01", "Camisa de dril"};
        shirt.vlr_unit = 15000;
        db::insert(data.db(), shirt);
        // Unlike the shirt, the overall is delivered by structure: its controls carry a code of
        // the level "Oficio", and SOLDADOR is the one code with a rule. PINTOR is the trade of an
        // employee but has no rule, which the test of a new control uses for its refusal.
        suite::Cdt overall{"OVE01", "Overol de trabajo"};
        overall.indestruadm = "1";
        overall.indice = "Oficio";
        overall.vlr_unit = 40000;
        db::insert(data.db(), overall);
        suite::Drs rule{"OVE01", "Oficio", "SOLDADOR"};
        db::insert(data.db(), rule);
        // E003's trade is in lower case to show that trades are matched in any case, and E002's
        // surname carries letters outside ASCII through both engines. The first entry fixes the
        // tuple type; the braces after it convert to that type.
        for (auto [code, surname, trade] : {std::tuple{"E001", "Pérez Gómez", "SOLDADOR"},
                                            {"E002", "Ñúñez", "PINTOR"},
                                            {"E003", "Ortiz", "soldador"}}) {
            suite::Emp e;
            e.empleado = code;
            e.apellido = surname;
            e.nombre = "Ana";
            e.oficio = trade;
            e.ccosto = "C-" + std::string{code};
            db::insert(data.db(), e);
        }
        // E003 holds the overall but not the shirt, so typing E003 on a shirt line has to open the
        // lookup. E002 holds the overall without having the trade of K4, so the lookup for K4 must
        // leave E002 out.
        for (auto [employee, element, size, quantity] : {std::tuple{"E001", "CAM01", "M", 2.0},
                                                         {"E002", "CAM01", "L", 1.0},
                                                         {"E001", "OVE01", "40", 1.0},
                                                         {"E002", "OVE01", "42", 1.0},
                                                         {"E003", "OVE01", "38", 1.0}}) {
            suite::Dte a{employee, element, size, quantity};
            db::insert(data.db(), a);
        }
        // K1 and K4 are open in the period; K2 is closed, K3 of another period.
        for (Dlc c : {control("K1", "CAM01", march(31), march(1), march(31)),
                      control("K2", "CAM01", march(31), march(1), march(31), "1"),
                      control("K3", "CAM01", Date::fromYmd(2026, 2, 28), Date::fromYmd(2026, 2, 1),
                              Date::fromYmd(2026, 2, 28))}) {
            db::insert(data.db(), c);
        }
        // The control by trade. It keeps the 15000 set by the helper while the overall costs
        // 40000, so a line valued from the control instead of the element would show.
        Dlc byTrade = control("K4", "OVE01", march(31), march(1), march(31));
        byTrade.indice = "Oficio";
        byTrade.codindice = "SOLDADOR";
        db::insert(data.db(), byTrade);
        // A line already in K1, for an employee with neither a record nor an assignment. Half a
        // unit at 15,000 gives 7,500, and the fraction shows whether a recount drops decimals.
        // K1's own totals stay at zero here, so they agree with this line only after something
        // recounts them.
        Dle earlier;
        earlier.cnsdlc = "K1";
        earlier.empleado = "E009";
        earlier.clase_dota = "CAM01";
        earlier.cnt_etg = 0.5;
        earlier.valor = 7500;
        db::insert(data.db(), earlier);
    }
    // The windows are closed first, while the database and any fixed clock are still there for the
    // procedures behind them; then the clock is released so that a fixed day does not reach the
    // next test.
    void TearDown() override {
        app.closeEverything();
        values::Clock::release();
    }

    // The browse as the delivery manager opens it for March.
    void open(const std::vector<suite::QclEntry>& classification = {}) {
        // The classification is captured by value: the procedure goes on after this method has
        // returned, when the reference, which may be to the default argument, is no longer valid.
        qvdt::startProcedure("Wvdt:BrwDLC", [this, classification](qvdt::Context& ctx) {
            // Kept for the test that makes writes fail, which has to act on the browse's
            // connection and not on the test's. It is set anew by each opening and may be used
            // only while that browse is open.
            connection = &ctx.db();
            // The range of elements takes in both CAM01 and OVE01, so what the browse leaves out
            // is due to the period, the state or the classification.
            ctx.glo.dte_d = "A";
            ctx.glo.dte_h = "ZZZ";
            ctx.glo.fch_ini = march(1);
            ctx.glo.fch_fnl = march(31);
            ctx.glo.qcl = classification;
            // The note that a new line is expected to propose as its observation.
            ctx.glo.input = "Nota previa";
            ctx.glo.ciausr = "01";
            ctx.glo.bodega = "01";
            // The transaction codes for stock that leaves and stock that comes back; the movements
            // checked later must carry "02" and "03" accordingly.
            ctx.glo.traninvsalida = "02";
            ctx.glo.traninvdevolu = "03";
            qvdt::BrwDlc(ctx);
        });
        app.expectWindow("Movimiento de Elementos de Dotacion");
    }
    // A line is found by control and employee together; the result is empty when there is none,
    // which the tests of deletion and refusal rely on.
    std::optional<Dle> line(const std::string& control, const std::string& employee) {
        return db::fetch<Dle>(data.db(), {control, employee});
    }
    // For a control that is known to exist, since the result of the fetch is dereferenced at once.
    // Where a control may have been deleted, the tests fetch it themselves and look at the
    // optional.
    Dlc stored(const std::string& number) { return *db::fetch<Dlc>(data.db(), {number}); }
    // Ordered by the entry's number, so that entries[0] and entries[1] are the first and second
    // rows written.
    std::vector<Aud> audit(const char* file) {
        return db::select<Aud>(data.db(),
                               db::Sql{" WHERE ARCHIVO = "} << std::string{file} << " ORDER BY CNSAUD");
    }

    // E001's line of K1, two shirts of size M whose stock left the warehouse in March (a balance
    // of 10 at the start, 8 now); today is 20 March. Returns the issue's document.
    std::int64_t issueLineOfE001() {
        // The day lies in the month of the balance set up below, because the tests expect the
        // movements they cause to change that same March balance.
        values::Clock::fix({march(20), values::Time::fromHms(10, 0, 0)});
        auto& c = data.db();
        // The closed control of the fixture keeps no totals of lines it does not have.
        c.execute(db::Sql{"UPDATE DLC SET VALOR = 0 WHERE CNSDLC = "} << std::string{"K2"});
        suite::Mvi header;
        header.compania = "01";
        header.bodega = "01";
        header.ano = "2026";
        header.mes = "03";
        header.trans = "02";
        header.f_trans = march(2);
        header.docto = "K1";
        // The header is inserted before its number is used: cnsmvi is not set here, and the
        // movement, the line and the return value all take it from the header afterwards.
        db::insert(c, header);
        suite::Mvm issue;
        issue.compania = "01";
        issue.bodega = "01";
        issue.ano = "2026";
        issue.mes = "03";
        issue.cnsmvi = header.cnsmvi;
        issue.trans = "02";
        issue.articulo = "CAM01";
        issue.q_mvmes = 2;
        issue.undcial = "M";
        issue.talla = "M";
        issue.db_cr = "CR";
        db::insert(c, issue);
        // Company, warehouse, year, month, article and size identify the balance. The figures
        // agree with the issue above: 10 at the start, nothing in, 2 out, a net of -2, and 8 left.
        suite::Sai balance{"01", "01", "2026", "03", "CAM01", "M", 10, 0, 2, -2, 8};
        db::insert(c, balance);
        Dle issued;
        issued.cnsdlc = "K1";
        issued.empleado = "E001";
        issued.clase_dota = "CAM01";
        issued.tll_dte = "M";
        issued.cnt_etg = 2;
        issued.valor = 30000;
        // This number ties the line to its issue and is how the line says that its stock has left;
        // the line of E009 has none. K1 holds two lines from here on.
        issued.mvi_salida = header.cnsmvi;
        db::insert(c, issued);
        return header.cnsmvi;
    }
    // The balance of size M in March 2026, found by its whole key. The row must exist, as it does
    // after issueLineOfE001.
    double balanceOfM() {
        return db::fetch<suite::Sai>(data.db(), {std::string{"01"}, std::string{"01"}, std::string{"2026"},
                                                 std::string{"03"}, std::string{"CAM01"}, std::string{"M"}})
            ->saldo;
    }
    // Opens the line form on E001's line of K1 with the button given.
    void openLineOfE001(const char* button) {
        open();
        // K1 is the first control, so its lines are the ones shown at opening. The row is searched
        // for by employee because E009 shares the list.
        auto employees = app.rows("?Browse:2");
        auto row = std::find(employees.begin(), employees.end(), "E001") - employees.begin();
        app.select("?Browse:2", static_cast<int>(row)).press(button);
        app.expectWindow("Registro de Movimiento de Elementos");
    }

    // Declared before the driver and so destroyed after it.
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    db::Connection* connection = nullptr;  // the browse's option's, once it is open
};

TEST_P(ByHand, TheBrowseListsTheOpenControlsOfThePeriodWithinTheClassification) {
    struct Case {
        const char* what;
        std::vector<suite::QclEntry> classification;
        std::vector<std::string> elements;
    };
    // SOLDADOR, the code of K4, falls between "S" and "T", so the range keeps OVE01 and drops the
    // shirts, which have no such code. Without a level name the same range must filter nothing.
    for (const Case& c : {
             Case{"no classification", {}, {"CAM01", "OVE01"}},
             Case{"a code range", {suite::QclEntry{1, "Oficio", "S", "T"}}, {"OVE01"}},
             Case{"a range without a level name", {suite::QclEntry{1, "", "S", "T"}}, {"CAM01", "OVE01"}},
         }) {
        SCOPED_TRACE(c.what);
        open(c.classification);
        // K2 and K3 are controls of CAM01 too, so a closed control or one of another period
        // slipping in would show as a repeated CAM01.
        EXPECT_EQ(app.rows("?Browse:1"), c.elements);
        app.press("Salir");
        // The procedure must have ended before the next case opens a browse with the same title.
        ui::waitForAllOptions();
    }
    open();
    EXPECT_EQ(app.rows("?Browse:2"), std::vector<std::string>{"E009"}) << "the lines of the first control";
    // Row 1 is K4, which has no lines: the second list has to follow the selection instead of
    // keeping the line of K1.
    app.select("?Browse:1", 1);
    EXPECT_TRUE(app.rows("?Browse:2").empty());
}

TEST_P(ByHand, ANewLineTakesTheAssignmentKeepsWhatIsTypedAndRecountsTheControl) {
    open();
    app.press("?Insert:2");
    app.expectWindow("Registro de Movimiento de Elementos");
    EXPECT_EQ(app.text("?DLE:CLASE_DOTA"), "CAM01");
    EXPECT_EQ(app.text("?DLE:OBSERVACION"), "Nota previa");

    // An employee without this element's assignment opens the lookup of those who hold it.
    app.type("?DLE:EMPLEADO", "E003");
    app.expectWindow("Consulta de Dotación Por Empleado");
    // E003 is absent from the holders of the shirt, so the code typed cannot simply be accepted
    // and another employee has to be chosen.
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"E001", "E002"}));
    app.select("?Browse:1", 1).press("Seleccionar");
    app.expectWindow("Registro de Movimiento de Elementos");
    EXPECT_EQ(app.text("?DLE:EMPLEADO"), "E002");
    EXPECT_EQ(app.text("?LOC:APENOM"), "Ñúñez Ana") << "the name follows the employee chosen";
    // The size comes from E002's assignment, and choosing from the lookup must fill it just as
    // typing the code does.
    EXPECT_EQ(app.text("?DLE:TLL_DTE"), "L");

    // The order matters: the employee brings the assigned size and quantity, L and 1, and what is
    // typed after that must survive the saving.
    app.type("?DLE:CNT_ETG", "3").type("?DLE:TLL_DTE", "XL").press("Aceptar");
    app.expectWindow("Movimiento de Elementos de Dotacion");
    auto made = line("K1", "E002");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->cnt_etg, 3) << "typed after the employee: kept";
    EXPECT_EQ(made->tll_dte, "XL");
    EXPECT_EQ(made->valor, 45000) << "unit value times quantity";
    EXPECT_EQ(made->apellido, "Ñúñez Ana");
    EXPECT_EQ(made->ccosto, "C-E002");
    // The delivery number and date are not typed on the line; they are those of K1.
    EXPECT_EQ(made->nro_etg, "1");
    EXPECT_EQ(made->fch_etg, march(31));
    Dlc k1 = stored("K1");
    // 0.5 of E009 plus 3 of E002. K1 stored a quantity of 0 before, so adding the new line to the
    // stored total would give 3; 3.5 shows that the lines themselves are summed.
    EXPECT_DOUBLE_EQ(k1.cnt_etg, 3.5) << "the recount keeps decimals";
    EXPECT_EQ(k1.totalemp, 2);
    EXPECT_EQ(k1.valor, 15000) << "the value waits for the closing";
    auto entries = audit("DLE");
    // One insertion leaves two audit rows, the second with the action itself and an image that
    // names the employee.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].accion, 9);
    EXPECT_EQ(entries[1].accion, suite::InsertRecord);
    EXPECT_NE(entries[1].imagen.find("E002"), std::string::npos);
}

// Letters typed in the lookup find the employee among all who hold the element, also far beyond
// the rows that the list has read so far.
TEST_P(ByHand, LettersTypedInTheLookupLocateTheEmployeeOverTheWholeList) {
    std::vector<suite::Dte> many;
    // F000 to F399, which sort after E001 and E002. F350 is then the 353rd row, and "f35" in lower
    // case must stop at it as the first code with that beginning.
    for (int i = 0; i < 400; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "F%03d", i);
        many.push_back(suite::Dte{code, "CAM01", "M", 1.0});
    }
    db::load(data.db(), many);
    open();
    app.press("?Insert:2");
    app.expectWindow("Registro de Movimiento de Elementos");
    // The button opens the lookup without a code being typed first.
    app.press("?DLE:EMPLEADO:buscar");
    app.expectWindow("Consulta de Dotación Por Empleado");
    app.lettersIn("?Browse:1", "f35").press("Seleccionar");
    app.expectWindow("Registro de Movimiento de Elementos");
    EXPECT_EQ(app.text("?DLE:EMPLEADO"), "F350");
}

TEST_P(ByHand, ALineOfAControlByTradeOffersTheTradesEmployeesAndAChangeKeepsTheKey) {
    open();
    app.select("?Browse:1", 1).press("?Insert:2");
    app.expectWindow("Registro de Movimiento de Elementos");
    app.press("?DLE:EMPLEADO:buscar");
    app.expectWindow("Consulta de Dotación Por Empleado");
    // E002 holds the overall too but is a PINTOR; E003 qualifies through "soldador" in lower case.
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"E001", "E003"})) << "trades in any case";
    app.select("?Browse:1", 0).press("Seleccionar");
    app.press("Aceptar");
    app.expectWindow("Movimiento de Elementos de Dotacion");
    auto made = line("K4", "E001");
    ASSERT_TRUE(made);
    // The level and code are copied from the control to its line.
    EXPECT_EQ(made->indice, "Oficio");
    EXPECT_EQ(made->codindice, "SOLDADOR");
    // One overall at the element's 40,000, not at the 15,000 that K4 carries.
    EXPECT_EQ(made->valor, 40000);

    // A change: the employee stays, the quantity is recounted, the value follows at the line's
    // own unit value.
    app.select("?Browse:1", 1).select("?Browse:2", 0).press("?Change:2");
    app.expectWindow("Registro de Movimiento de Elementos");
    EXPECT_EQ(app.text("?DLE:EMPLEADO"), "E001");
    app.type("?DLE:CNT_ETG", "4").press("Aceptar");
    app.expectWindow("Movimiento de Elementos de Dotacion");
    EXPECT_EQ(line("K4", "E001")->cnt_etg, 4);
    // The line's unit value is its old value over its old quantity, 40,000 / 1, and 4 of them make
    // 160,000.
    EXPECT_EQ(line("K4", "E001")->valor, 160000);
    EXPECT_EQ(stored("K4").cnt_etg, 4);
    // Two audit rows for the insertion and two for the change.
    EXPECT_EQ(audit("DLE").size(), 4u);
}

TEST_P(ByHand, ALineNeverJoinsAControlClosedMeanwhileNorDoublesAnEmployee) {
    open();
    app.press("?Insert:2");
    app.type("?DLE:EMPLEADO", "E001");
    EXPECT_EQ(app.text("?DLE:TLL_DTE"), "M");
    // The control is closed through the test's connection while the line form is open, as another
    // user would do it. The form read K1 while it was open, so the refusal must come from a fresh
    // look at the control when the line is saved.
    db::Sql close = db::Sql{"UPDATE DLC SET ESTADO = "} << std::string{"1"}
                                                        << " WHERE CNSDLC = " << std::string{"K1"};
    data.db().execute(close);
    app.press("Aceptar").expectMessage("ya no está abierto").answer("Continuar");
    EXPECT_FALSE(line("K1", "E001"));
    EXPECT_TRUE(audit("DLE").empty());
    // E009's line exists, so a recount would have made this 1. Still 0 means that the refused line
    // touched nothing in the control.
    EXPECT_EQ(stored("K1").totalemp, 0);
    app.press("Cancelar");
    app.press("Salir");
    ui::waitForAllOptions();

    // K1 is put back as it was, so that the second refusal can come only from the repeated
    // employee.
    data.db().execute(db::Sql{"UPDATE DLC SET ESTADO = "} << std::string{}
                                                          << " WHERE CNSDLC = " << std::string{"K1"});
    Dle taken;
    taken.cnsdlc = "K1";
    taken.empleado = "E002";
    taken.clase_dota = "CAM01";
    db::insert(data.db(), taken);
    open();
    app.press("?Insert:2");
    // E002 holds the shirt, so no lookup comes between. The control takes one line per employee,
    // and the line inserted above already has that place.
    app.type("?DLE:EMPLEADO", "E002").press("Aceptar");
    app.expectMessage("ya tiene su entrega en este control").answer("Aceptar");
    app.press("Cancelar");
}

TEST_P(ByHand, ANewControlProposesTheNextDeliveryAndAStructureCodeMustHaveItsRule) {
    // The clock is fixed because the proposal and the number of the new control both depend on it.
    values::Clock::fix({Date::fromYmd(2026, 6, 10), values::Time{3600 * 100 + 1}});
    open();
    app.press("?Insert");
    app.expectWindow("Registro de Historia de Entregas");
    app.press("Aceptar");
    EXPECT_EQ(app.windowTitles().back(), "Registro de Historia de Entregas") << "a blank element is refused";

    // Three earlier controls of the element; K1 and K2 end on 31 March, the latest delivery.
    app.type("?DLC:CLASE_DOTA", "CAM01");
    // K1, K2 and K3 all count, although K2 is closed and K3 lies outside the period of the browse:
    // 3 + 1 = 4.
    EXPECT_EQ(app.text("?DLC:NRO_ETG"), "4") << "three earlier controls of the element";
    // The shirt is not delivered by structure, so there is no code to enter.
    EXPECT_FALSE(app.enabled("?DLC:CODINDICE"));

    // An element by structure: the code is the user's, among the element's rules, and only the
    // controls of that code count.
    app.type("?DLC:CLASE_DOTA", "OVE01");
    EXPECT_EQ(app.text("?DLC:INDICE"), "Oficio");
    EXPECT_TRUE(app.enabled("?DLC:CODINDICE"));
    app.type("?DLC:CODINDICE", "PINTOR").expectMessage("no tiene reglas de entrega").answer("Aceptar");
    app.type("?DLC:CODINDICE", "SOLDADOR");
    // K4 is the one earlier control with this code: 1 + 1 = 2.
    EXPECT_EQ(app.text("?DLC:NRO_ETG"), "2");
    app.press("Aceptar");
    app.expectWindow("Movimiento de Elementos de Dotacion");

    // The new control's number is built from the delivery date and the clock, so the test finds it
    // by element and delivery number, a pair that no control of the fixture has.
    auto made =
        db::first<Dlc>(data.db(), db::Sql{" WHERE CLASE_DOTA = "} << std::string{"OVE01"}
                                                                  << " AND NRO_ETG = " << std::string{"2"});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->codindice, "SOLDADOR");
    // The period follows K4's, which ended on 31 March.
    EXPECT_EQ(made->fini, Date::fromYmd(2026, 4, 1));
    // 59 days after 1 April, which makes a period of 60 days with both ends counted; the delivery
    // falls on its last day.
    EXPECT_EQ(made->ffin, Date::fromYmd(2026, 5, 30));
    EXPECT_EQ(made->fch_etg, Date::fromYmd(2026, 5, 30));
    EXPECT_EQ(made->cnsdlc.substr(0, 8), "20260530") << "the delivery date, then the clock";
    EXPECT_EQ(made->cnsdlc.size(), 16u);
    EXPECT_EQ(made->valor, 40000) << "the element's unit cost";
    EXPECT_EQ(audit("DLC").size(), 2u);
}

// Each date of the control has its calendar button: the day chosen goes into that date alone, and
// a cancelled calendar leaves it as it was.
TEST_P(ByHand, TheCalendarButtonsOfAControlFillTheirOwnDate) {
    values::Clock::fix({Date::fromYmd(2026, 6, 10), values::Time{3600 * 100 + 1}});
    open();
    app.press("?Insert");
    app.expectWindow("Registro de Historia de Entregas");
    // What the three dates should show at this moment. It grows with the loop, so each comparison
    // also proves that dates filled earlier are kept and later ones are untouched.
    std::map<std::string, std::string> expected{{"?DLC:FINI", ""}, {"?DLC:FFIN", ""}, {"?DLC:FCH_ETG", ""}};
    auto shown = [&] {
        std::map<std::string, std::string> now;
        for (const auto& [entry, text] : expected) now[entry] = app.text(entry);
        return now;
    };
    for (auto [button, entry] :
         {std::pair{"?Button1", "?DLC:FINI"}, {"?Button2", "?DLC:FFIN"}, {"?Button3", "?DLC:FCH_ETG"}}) {
        SCOPED_TRACE(button);
        // The cancelled calendar comes first, while this date is still unfilled, so a value
        // written in spite of the cancel would show.
        app.press(button).press("Cancelar");
        EXPECT_EQ(shown(), expected);
        app.press(button).press("Aceptar");
        expected[entry] = "10.06.2026";  // an empty date opens the calendar on today
        EXPECT_EQ(shown(), expected);
    }
}

TEST_P(ByHand, DeletingAControlTakesItsLinesInTheSameChange) {
    open();
    app.press("?Delete");
    app.expectWindow("Registro de Historia de Entregas");
    // The question counts the lines that would go, here that of E009. After "No" the form is still
    // open, which is why "Aceptar" can be pressed again.
    app.press("Aceptar").expectMessage("1 líneas de entrega").answer("No");
    EXPECT_TRUE(db::fetch<Dlc>(data.db(), {std::string{"K1"}}));
    app.press("Aceptar").expectMessage("1 líneas de entrega").answer("Sí");
    app.within("Movimiento de Elementos de Dotacion");
    EXPECT_EQ(app.rows("?Browse:1"), std::vector<std::string>{"OVE01"});
    EXPECT_FALSE(db::fetch<Dlc>(data.db(), {std::string{"K1"}}));
    EXPECT_FALSE(line("K1", "E009"));
    auto entries = audit("DLC");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].accion, suite::DeleteRecord);
}

// A control deleted with a line whose stock left: that stock comes back with it.
TEST_P(ByHand, DeletingAControlGivesBackTheStockOfItsIssuedLines) {
    auto& c = data.db();
    // Prepared before the browse opens, so that the browse reads K1 with both of its lines.
    issueLineOfE001();
    open();
    app.press("?Delete");
    app.expectWindow("Registro de Historia de Entregas");
    app.press("Aceptar").expectMessage("2 líneas de entrega").answer("Sí");
    app.expectWindow("Movimiento de Elementos de Dotacion");
    EXPECT_FALSE(line("K1", "E001"));
    // 8 in stock plus the 2 returned.
    EXPECT_EQ(balanceOfM(), 10);
    // The issue of the fixture is a "CR" movement, so any "DB" movement found here was made by the
    // deletion.
    auto back = db::select<suite::Mvm>(c, db::Sql{" WHERE DB_CR = "} << std::string{"DB"});
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(std::tie(back[0].trans, back[0].undcial, back[0].q_mvmes, back[0].docto),
              std::make_tuple(std::string{"03"}, std::string{"M"}, 2.0, std::string{"K1"}));
    EXPECT_EQ(testsupport::invariantViolations(c), std::vector<std::string>{});
}

TEST_P(ByHand, ACorrectedLineIsAuditedThenClosedAndReopenedWithItsControl) {
    open();
    app.select("?Browse:2", 0).press("?Change:2");
    app.expectWindow("Registro de Movimiento de Elementos");
    // The quantity goes from 0.5 to 2; at the line's own 7,500 / 0.5 = 15,000 the closing below
    // must arrive at 30,000.
    app.type("?DLE:CNT_ETG", "2").press("Aceptar");
    app.expectWindow("Movimiento de Elementos de Dotacion");
    auto entries = audit("DLE");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].accion, 9);
    EXPECT_EQ(entries[1].accion, suite::ChangeRecord);
    EXPECT_NE(entries[0].imagen, entries[1].imagen) << "the line before and after the correction";
    // The browse is left before the closing starts, and reopened afterwards to see that K1 is gone
    // from it.
    app.press("Salir");
    ui::waitForAllOptions();

    qvdt::startProcedure("Qvdt:TagDLCc", qvdt::TagDlcc);
    app.expectWindow("Cierre de Entregas");
    app.activate("?List", 0).press("Procesar Marcados");  // K1, the first by element
    Dlc k1 = stored("K1");
    EXPECT_EQ(k1.estado, "1");
    EXPECT_EQ(k1.cnt_etg, 2);
    EXPECT_EQ(k1.valor, 30000) << "the value of its lines: 2 at 15,000";
    EXPECT_EQ(line("K1", "E009")->estado, "1");
    app.press("Salir");
    ui::waitForAllOptions();

    open();
    EXPECT_EQ(app.rows("?Browse:1"), std::vector<std::string>{"OVE01"})
        << "a closed control is not corrected";
    app.press("Salir");
    ui::waitForAllOptions();

    qvdt::startProcedure("Qvdt:TagDLCc", qvdt::TagDlcc);
    app.expectWindow("Cierre de Entregas");
    // Undoing the closing has to reopen the line together with the control; a line left closed
    // would no longer match K1.
    app.activate("?List", 0).press("Deshacer");
    EXPECT_EQ(stored("K1").estado, "");
    EXPECT_EQ(line("K1", "E009")->estado, "");
}

// A line whose stock left the warehouse: what left follows each change of its quantity or size.
TEST_P(ByHand, AChangeOfALineWhoseStockLeftMovesTheDifference) {
    auto& c = data.db();
    const std::int64_t issue = issueLineOfE001();
    // The data must be consistent before the first step, or a later violation could not be blamed
    // on a change of the line.
    ASSERT_EQ(testsupport::invariantViolations(c), std::vector<std::string>{});

    // What the invariant sees when the quantity changes without its stock.
    c.execute(db::Sql{"UPDATE DLE SET CNT_ETG = 3 WHERE EMPLEADO = "} << std::string{"E001"});
    EXPECT_NE(testsupport::invariantViolations(c), std::vector<std::string>{});
    // Back to the two shirts that were issued, the state from which the steps start.
    c.execute(db::Sql{"UPDATE DLE SET CNT_ETG = 2 WHERE EMPLEADO = "} << std::string{"E001"});

    struct Step {
        const char* quantity;
        const char* size;
        std::vector<std::tuple<std::string, std::string, double>> moves;  // DB_CR, size, quantity
        double balanceM;
    };
    // The steps build on one another: the line starts at 2 M and becomes 3 M, 3 L and 1 L. The
    // balance of M goes from 8 to 7, then takes back all 3 to reach 10, and stays there because
    // the later steps concern L.
    for (const Step& step : {
             Step{"3", "M", {{"CR", "M", 1}}, 7},                   // one more leaves
             Step{"3", "L", {{"DB", "M", 3}, {"CR", "L", 3}}, 10},  // a new size: all back, all out
             Step{"1", "L", {{"DB", "L", 2}}, 10},                  // two come back
             Step{"1", "L", {}, 10},                                // nothing changed, nothing moves
         }) {
        SCOPED_TRACE(std::string{step.quantity} + " " + step.size);
        // The movements are read in the order of their numbers, so those made by this step are the
        // ones from this index on.
        auto before = db::select<suite::Mvm>(c, db::Sql{" ORDER BY CNSMVM"}).size();
        openLineOfE001("?Change:2");
        app.type("?DLE:CNT_ETG", step.quantity).type("?DLE:TLL_DTE", step.size).press("Aceptar");
        app.expectWindow("Movimiento de Elementos de Dotacion");
        app.press("Salir");
        ui::waitForAllOptions();

        auto moved = db::select<suite::Mvm>(c, db::Sql{" ORDER BY CNSMVM"});
        // Must hold before the loop below, which indexes the new movements by position.
        ASSERT_EQ(moved.size(), before + step.moves.size());
        for (std::size_t i = 0; i < step.moves.size(); ++i) {
            const auto& m = moved[before + i];
            EXPECT_EQ(std::tie(m.db_cr, m.undcial, m.q_mvmes), step.moves[i]);
            // Stock that leaves carries the issue's transaction code, stock that comes back the
            // return's.
            EXPECT_EQ(m.trans, m.db_cr == "CR" ? "02" : "03");
            EXPECT_EQ(m.articulo, "CAM01");
        }
        EXPECT_EQ(line("K1", "E001")->mvi_salida, issue) << "the line keeps its one issue";
        EXPECT_EQ(balanceOfM(), step.balanceM);
        EXPECT_EQ(testsupport::invariantViolations(c), std::vector<std::string>{});
    }
}

// Deleting a line whose stock left gives all it held back in the same change: each write of the
// delete failing in turn keeps the line and its stock, and is told; then the delete goes through.
TEST_P(ByHand, DeletingALineWhoseStockLeftGivesItBack) {
    auto& c = data.db();
    const std::int64_t issue = issueLineOfE001();
    const auto movementsBefore = db::select<suite::Mvm>(c, db::Sql{" ORDER BY CNSMVM"}).size();
    // Pass n makes the n-th write of the delete fail. With a delete of w writes, passes 1 to w
    // fail and pass w + 1 goes through, so no number of writes has to be fixed here; the limit of
    // 30 keeps a delete that never succeeds from looping for ever.
    for (int n = 1;; ++n) {
        ASSERT_LE(n, 30) << "the delete never went through";
        SCOPED_TRACE("write " + std::to_string(n) + " fails");
        openLineOfE001("?Delete:2");
        // The counter runs on over the life of the connection, so the writes of this delete are
        // the difference from the value read here. It is read after the form is open, just before
        // the delete begins.
        const int seen = connection->faults().writesSeen();
        connection->faults().failWrite(n);
        app.press("Aceptar");
        // Disarmed at once, so that a fault which did not fire cannot hit a later write.
        connection->faults().failWrite(0);
        // Fewer than n writes since the fault was set means that it never fired and the delete was
        // completed.
        const bool fired = connection->faults().writesSeen() - seen >= n;
        EXPECT_EQ(testsupport::invariantViolations(c), std::vector<std::string>{});
        // The line is gone now and the browse is still open; it is closed after the loop.
        if (!fired) break;
        EXPECT_NE(app.messageText().find("fallo de escritura provocado"), std::string::npos)
            << "told: " << app.messageText();
        // The message is dismissed by its first button, whatever that is called.
        app.answer(app.controls().front().name);
        app.within("Registro de Movimiento de Elementos").press("?Cancel").within("");
        app.expectWindow("Movimiento de Elementos de Dotacion").press("Salir");
        ui::waitForAllOptions();
        ASSERT_TRUE(line("K1", "E001"));
        EXPECT_EQ(line("K1", "E001")->mvi_salida, issue);
        EXPECT_EQ(balanceOfM(), 8);
        // Not one movement may remain from the failed delete, not even one written before the
        // failing write.
        EXPECT_EQ(db::select<suite::Mvm>(c, db::Sql{" ORDER BY CNSMVM"}).size(), movementsBefore);
    }
    app.expectWindow("Movimiento de Elementos de Dotacion").press("Salir");
    ui::waitForAllOptions();
    EXPECT_FALSE(line("K1", "E001"));
    EXPECT_EQ(balanceOfM(), 10) << "both shirts are back";
    auto moved = db::select<suite::Mvm>(c, db::Sql{" ORDER BY CNSMVM"});
    ASSERT_EQ(moved.size(), movementsBefore + 1);
    EXPECT_EQ(std::tie(moved.back().db_cr, moved.back().trans, moved.back().undcial, moved.back().q_mvmes),
              std::make_tuple(std::string{"DB"}, std::string{"03"}, std::string{"M"}, 2.0));
    // What is left is the half unit of E009.
    EXPECT_EQ(stored("K1").cnt_etg, 0.5) << "the control is recounted without the line";
}

// A control form left open while another clerk closes the control, or a run rewrites its totals:
// "Aceptar" neither reopens, deletes nor overwrites it. It says why and stays open.
TEST_P(ByHand, AControlFormNeverWritesOverWhatAnotherClerkDidMeanwhile) {
    struct Case {
        const char* what;
        bool activate;  // the control opened by a double-click instead of its button
        const char* button;
        bool close;  // closed meanwhile; otherwise only its totals change
        const char* said;
    };
    // The closed control of the fixture keeps no totals of lines it does not have.
    data.db().execute(db::Sql{"UPDATE DLC SET VALOR = 0 WHERE CNSDLC = "} << std::string{"K2"});
    // Two ways for a control to have changed under an open form: a new state, and the same state
    // with new totals. Each has its own message, and the form must notice both.
    for (const Case& c : {Case{"change of a closed control", true, "?Change", true, "ya no está abierto"},
                          Case{"delete of a closed control", false, "?Delete", true, "ya no está abierto"},
                          Case{"change after a recount", false, "?Change", false, "otro usuario cambió"}}) {
        SCOPED_TRACE(c.what);
        open();
        if (c.activate)
            app.activate("?Browse:1", 0);
        else
            app.press(c.button);
        app.expectWindow("Registro de Historia de Entregas");
        // Closed as the closing does it: its line and the control, with the totals of its lines.
        data.db().execute(db::Sql{"UPDATE DLC SET CNT_ETG = 0.5, VALOR = 7500, TOTALEMP = 1, ESTADO = "}
                          << std::string{c.close ? "1" : ""} << " WHERE CNSDLC = " << std::string{"K1"});
        if (c.close)
            data.db().execute(db::Sql{"UPDATE DLE SET ESTADO = "} << std::string{"1"}
                                                                  << " WHERE CNSDLC = " << std::string{"K1"});
        app.press("Aceptar");
        // Only the delete asks about the lines before it saves; the changes go straight to the
        // refusal.
        if (app.messageText().find("líneas de entrega") != std::string::npos) app.answer("Sí");
        app.expectMessage(c.said).answer("Continuar");
        app.within("Registro de Historia de Entregas").press("Cancelar");
        app.within("Movimiento de Elementos de Dotacion").press("Salir");
        ui::waitForAllOptions();
        Dlc k1 = stored("K1");
        // The values written by the other user must still be there: 1 employee and 7,500, which
        // agree with the one line of K1.
        EXPECT_EQ(k1.estado, c.close ? "1" : "");
        EXPECT_EQ(k1.totalemp, 1);
        EXPECT_EQ(k1.valor, 7500);
        EXPECT_TRUE(line("K1", "E009")) << "its line stays";
        EXPECT_TRUE(audit("DLC").empty()) << "nothing was done";
        EXPECT_EQ(testsupport::invariantViolations(data.db()), std::vector<std::string>{});
        // Back to the values of the fixture, so that the next case starts from the same control.
        data.db().execute(db::Sql{"UPDATE DLC SET CNT_ETG = 0, VALOR = 15000, TOTALEMP = 0, ESTADO = "}
                          << std::string{} << " WHERE CNSDLC = " << std::string{"K1"});
        data.db().execute(db::Sql{"UPDATE DLE SET ESTADO = "} << std::string{}
                                                              << " WHERE CNSDLC = " << std::string{"K1"});
    }
    // Untouched meanwhile, the change is made.
    open();
    app.press("?Change").expectWindow("Registro de Historia de Entregas");
    app.type("?DLC:NRO_ETG", "2").press("Aceptar");
    app.within("Movimiento de Elementos de Dotacion").expectWindow("Movimiento de Elementos de Dotacion");
    EXPECT_EQ(app.messageText(), "");
    EXPECT_EQ(stored("K1").nro_etg, "2");
    app.press("Salir");
}

// The "Elemento:" locators of the browse and of the closing find an element typed in lower case.
TEST_P(ByHand, TheElementLocatorsFindACodeTypedInLowerCase) {
    open();
    // Starting from OVE01 makes the locator move; on the first row the test would pass without any
    // search.
    app.select("?Browse:1", 1).type("?DLC:CLASE_DOTA", "cam01");
    EXPECT_EQ(app.rows("?Browse:1").at(static_cast<std::size_t>(app.current("?Browse:1"))), "CAM01");
    app.press("Salir");
    ui::waitForAllOptions();
    qvdt::startProcedure("Qvdt:TagDLCc", qvdt::TagDlcc);
    app.within("Cierre de Entregas").expectWindow("Cierre de Entregas");
    // By element, the three controls of CAM01 come before that of OVE01, so row 3 again starts
    // away from the code sought. The element is in column 4 of this list.
    app.select("?List", 3).type("?DLC:CLASE_DOTA", "cam01");
    EXPECT_EQ(app.rows("?List", 4).at(static_cast<std::size_t>(app.current("?List"))), "CAM01");
    app.press("Salir");
}

// A line's form left open while its original voucher is printed: the correction keeps the
// voucher's mark, so that the original is not printed a second time.
TEST_P(ByHand, ALineCorrectedAfterItsVoucherKeepsTheVouchersMark) {
    open();
    app.select("?Browse:2", 0).press("?Change:2");
    app.expectWindow("Registro de Movimiento de Elementos");
    // The mark is written after the form has read the line, so the form still holds the old state
    // when it saves.
    data.db().execute(db::Sql{"UPDATE DLE SET ESTADO = "} << std::string{"E"}
                                                          << " WHERE CNSDLC = " << std::string{"K1"});
    app.type("?DLE:CNT_ETG", "1").type("?DLE:OBSERVACION", "corregida").press("Aceptar");
    app.within("Movimiento de Elementos de Dotacion").expectWindow("Movimiento de Elementos de Dotacion");
    auto corrected = line("K1", "E009");
    ASSERT_TRUE(corrected);
    // Saving the whole record as the form read it would put the old state back. Unlike a closed
    // control, this mark does not stop the correction: the two other fields below are changed.
    EXPECT_EQ(corrected->estado, "E");
    EXPECT_EQ(corrected->observacion, "corregida");
    EXPECT_EQ(corrected->cnt_etg, 1);
    EXPECT_EQ(corrected->valor, 15000) << "one at the line's own unit value";
    EXPECT_EQ(stored("K1").cnt_etg, 1);
    app.press("Salir");
}

// Runs each ByHand test on SQLite and on PostgreSQL; the table of proposals above needs no
// database and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, ByHand, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
