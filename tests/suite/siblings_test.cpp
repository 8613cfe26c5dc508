// The sibling windows: their declarations against the tables, the date in words, and journeys
// through the real list and form on both engines.

#include <gtest/gtest.h>

#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/text.hpp"
#include "shell/tree.hpp"
#include "suite/siblings.hpp"
#include "suite/siblings/date_in_words.hpp"
#include "suite/siblings/declaration.hpp"
#include "suite/siblings/global_assignment.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"

namespace {

using namespace suite::siblings;

// Checks the sibling windows as data, through problems(), which reports each fault in a
// declaration as a line of text, and as running windows, which ui::Driver operates as a user
// would. A journey starts a procedure, usually through call(), then presses and types in the
// windows it opens. The procedure copies its response and record buffers into the fixture when it
// ends, so a test waits for all options before it reads them. Rows are seeded and read back
// through the same module database. The Spanish date writer is tested as a plain function.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(SiblingDeclarations, EveryTableColumnWindowAndKeyTheyNameExists) {
    // Comparing the joined text with an empty one makes a failure print every problem found, not
    // just that there was one.
    EXPECT_EQ(joined(problems(siblings())), "");
}

TEST(SiblingDeclarations, TheCheckerFindsWhatIsWrong) {
    // Each case spoils one thing in a sound declaration and names part of the message that must
    // result.
    struct Case {
        const char* what;
        std::function<void(Sibling&)> spoil;
        const char* expected;
    };
    const Case cases[] = {
        {"a column that the table lacks",
         [](Sibling& d) {
             d.columns.push_back({"Nada", "NO_EXISTE", 5});
         },
         "names no column OFI.NO_EXISTE"},
        {"a lookup into a window nobody declared",
         [](Sibling& d) { d.fields.push_back(field("Ciudad:", "OFICIO").lookupIn("HUNO0:NOHAY")); },
         "opens no window HUNO0:NOHAY"},
        {"a key column the form does not take", [](Sibling& d) { d.fields.erase(d.fields.begin()); },
         "the key column OFICIO has no field"},
        {"a reference that says nothing", [](Sibling& d) { d.references.front().what.clear(); },
         "the reference of EMP says nothing"},
        {"a repeated name", [](Sibling& d) { d.names.push_back(d.names.front()); }, "repeats the name"},
    };
    for (const auto& c : cases) {
        // This is a copy, so the spoiling does not reach the declaration that the other tests use.
        Sibling offices = *declarationOf("COMUN:BRWOFI");
        c.spoil(offices);
        std::vector<Sibling> declarations{offices, *declarationOf("CO2:SLCEMP")};
        // The message is searched for among all those reported, so further problems in the list do
        // not fail the case.
        EXPECT_NE(joined(problems(declarations)).find(c.expected), std::string::npos)
            << c.what << ":\n"
            << joined(problems(declarations));
    }
}

TEST(DateInWords, WritesDayMonthAndYearInSpanish) {
    struct Case {
        int year;
        unsigned month, day;
        std::uint8_t inWords;
        const char* expected;
    };
    const Case cases[] = {
        {2026, 3, 15, 1, "quince de marzo de dos mil veintiséis"},
        {2021, 1, 1, 1, "uno de enero de dos mil veintiuno"},
        {1999, 5, 3, 1, "tres de mayo de mil novecientos noventa y nueve"},
        {2000, 2, 29, 1, "veintinueve de febrero de dos mil"},
        {2100, 7, 22, 1, "veintidós de julio de dos mil cien"},
        {2026, 9, 5, 0, "5 de septiembre de 2026"},
        // Too long in words for its 60 characters: the year goes in digits.
        {1999, 12, 31, 1, "treinta y uno de diciembre de 1999"},
    };
    // The last case turns on one character: written out, "treinta y uno de diciembre de mil
    // novecientos noventa y nueve" has 61, so its year goes in digits. The same year fits after
    // "tres de mayo de", with 47 in all.
    for (const auto& c : cases)
        EXPECT_EQ(qvco9::fecha_letras(values::Date::fromYmd(c.year, c.month, c.day), c.inWords), c.expected);
    EXPECT_EQ(qvco9::fecha_letras(values::Date{}, 1), "");
    // Before "mil" the one is shortened, "veintiún mil", while at the end of a number it stays
    // "uno".
    EXPECT_EQ(qvco9::numberInWords(21000), "veintiún mil");
    EXPECT_EQ(qvco9::numberInWords(101), "ciento uno");
}

TEST(DateInWords, TheLongestDateFitsItsSixtyCharacters) {
    std::size_t longest = 0;
    // Every month has a day 28, so each date the loop builds is valid. The length is counted in
    // characters and not bytes, since an accented letter takes two bytes in UTF-8.
    for (int year = 1801; year <= 2999; ++year)
        for (unsigned month = 1; month <= 12; ++month)
            longest = std::max(longest, values::characterCount(
                                            qvco9::fecha_letras(values::Date::fromYmd(year, month, 28), 1)));
    EXPECT_LE(longest, 60u);
}

class SiblingWindows : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        // The siblings are installed before any test starts a procedure that calls one by name.
        suite::installSiblings();
        // A window opens only with its right, so a test that opens others grants them first. The
        // city list HUNO0:BRWCIU is left out, and the rights test counts on that.
        data.grant({"COMUN:BRWOFI", "QVCO9:FRMCDT", "QVCO9:BRWCDT", "QVCO9:WINASIGLODTE", "HUNO0:BRWDTR",
                    "HUNO1:SLCART"});
        for (suite::Ofi trade : {suite::Ofi{"SOL", "Soldador Ñandú"}, suite::Ofi{"PIN", "Pintor"}})
            db::insert(data.db(), trade);
        // This employee makes the trade SOL a code in use, which the refused deletion, the global
        // assignment and the assignments by structure code build on.
        suite::Emp welder;
        welder.empleado = "E1";
        welder.apellido = "Pérez";
        welder.oficio = "SOL";
        welder.compania = "01";
        db::insert(data.db(), welder);
    }
    // Some journeys end with windows still open, and a failed one may stop anywhere. Closing them
    // here ends their procedures while the fixture they write to still exists.
    void TearDown() override { app.closeEverything(); }

    // Opens a sibling procedure as a caller of the module would, and keeps what it answered.
    void call(const std::string& name, int request, const std::function<void(qvdt::Context&)>& before = {},
              const std::vector<std::string>& arguments = {}) {
        // The procedure may still be running when call() returns, so the name, the arguments and
        // the preparation are captured by copy. Only the fixture is reached through a pointer.
        qvdt::startProcedure("Prueba", [=, this](qvdt::Context& ctx) {
            // The preparation runs before the sibling is called, so it can fill the buffers and
            // suite-wide values that the sibling will find.
            if (before) before(ctx);
            ctx.globalRequest = request;
            if (arguments.empty())
                suite::callSibling(ctx, name);
            else
                suite::callSibling(ctx, name, arguments);
            // The context belongs to the running procedure, so its answer is copied out before the
            // procedure ends. Until all options have finished, these members still hold the values
            // of an earlier call or their initial ones.
            response = ctx.globalResponse;
            office = ctx.buffer<suite::Ofi>();
            element = ctx.buffer<suite::Cdt>();
        });
    }
    std::vector<suite::Ofi> offices() {
        return db::select<suite::Ofi>(data.db(), db::Sql{" ORDER BY OFICIO"});
    }

    // Declared before the driver, the database is destroyed after it.
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    int response = 0;
    suite::Ofi office;
    suite::Cdt element;
};

TEST_P(SiblingWindows, AddChangeAndDeleteRowsAndRefuseToDeleteOneInUse) {
    call("COMUN:BRWOFI", suite::NoRequest);
    app.expectWindow("Oficios");
    EXPECT_EQ(app.rows("?Browse"), (std::vector<std::string>{"PIN", "SOL"}));
    EXPECT_FALSE(app.visible("Seleccionar")) << "opened from the menu it is no lookup";

    // A new row, with a quote, a percent sign, an underscore and accents in its description, and
    // a code longer than the table holds: the entry takes as many characters as fit.
    app.press("Agregar").expectWindow("Oficio - Agregar");
    // The code typed has 26 characters and the list shows the first 20, "ELECTRICISTA-DE-OBRA".
    // The entry cuts it while typing, so no message appears.
    app.type("?OFI:OFICIO", "ELECTRICISTA-DE-OBRA-CIVIL")
        .type("?OFI:DESCRIPCION", "Electricista 100% d'obra ñandú_")
        .press("Aceptar");
    app.expectWindow("Oficios");
    EXPECT_EQ(app.rows("?Browse"), (std::vector<std::string>{"ELECTRICISTA-DE-OBRA", "PIN", "SOL"}));
    EXPECT_EQ(offices().front().descripcion, "Electricista 100% d'obra ñandú_");

    // A second row with a key in use is refused, and the form keeps what was typed.
    app.press("Agregar").type("?OFI:OFICIO", "PIN").type("?OFI:DESCRIPCION", "Otro pintor").press("Aceptar");
    // The refusal comes when the form is accepted. After the message the same form is still open,
    // and it has to be cancelled to get back to the list.
    app.expectMessage("Ya existe Oficio con la llave PIN").answer("Aceptar");
    app.expectWindow("Oficio - Agregar");
    EXPECT_EQ(app.text("?OFI:DESCRIPCION"), "Otro pintor");
    app.press("Cancelar");

    // A change keeps the key and writes the description.
    app.expectWindow("Oficios").select("?Browse", 1).press("Cambiar").expectWindow("Oficio - Cambiar");
    app.type("?OFI:OFICIO", "OTRO");  // the key of a row being changed stays
    app.type("?OFI:DESCRIPCION", "Pintor de obra").press("Aceptar");

    // The welder is an employee's trade: it stays, and the message says who uses it.
    app.expectWindow("Oficios").select("?Browse", 2).press("Borrar").expectWindow("Oficio - Borrar");
    app.press("Borrar").expectMessage("lo usa 1 empleados").answer("Aceptar");
    app.press("Cancelar");
    // The first press opens the form on the electrician's row and the second confirms in that
    // form. No employee has this trade, so no message comes between.
    app.expectWindow("Oficios").select("?Browse", 0).press("Borrar").press("Borrar");
    app.expectWindow("Oficios");
    EXPECT_EQ(app.rows("?Browse"), (std::vector<std::string>{"PIN", "SOL"}));

    // The search ignores case and accents, and a typed % is a letter, not a wildcard.
    app.press("Por Descripción").type("?Locator2", "PINTOR DE");
    EXPECT_EQ(app.rows("?Browse"), std::vector<std::string>{"PIN"});
    app.type("?Locator2", "ANDU");
    EXPECT_EQ(app.rows("?Browse"), std::vector<std::string>{"SOL"}) << "Ñandú is found as nandu";
    app.type("?Locator2", "%");
    // The electrician's row, the one with a percent sign, has been deleted. Taken as a wildcard,
    // the sign would list both remaining rows.
    EXPECT_TRUE(app.rows("?Browse").empty());
    app.press("Cerrar");
    // The stored rows are read only after the windows have finished.
    ui::waitForAllOptions();

    auto stored = offices();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].descripcion, "Pintor de obra");
    EXPECT_EQ(stored[1].descripcion, "Soldador Ñandú");
}

TEST_P(SiblingWindows, ALookupLeavesTheChosenRowInTheCallersBufferAndACancelChangesNothing) {
    // Only the code is primed. A description found in the buffer afterwards must have come from
    // the chosen row.
    auto primeWelder = [](qvdt::Context& ctx) { ctx.buffer<suite::Ofi>().oficio = "SOL"; };
    call("COMUN:BRWOFI", suite::SelectRecord, primeWelder);
    app.expectWindow("Oficios");
    EXPECT_TRUE(app.visible("Seleccionar"));
    app.press("Seleccionar");  // the primed code is the highlighted row
    ui::waitForAllOptions();
    EXPECT_EQ(response, suite::RequestCompleted);
    EXPECT_EQ(office.oficio, "SOL");
    EXPECT_EQ(office.descripcion, "Soldador Ñandú") << "the whole chosen row";

    call("COMUN:BRWOFI", suite::SelectRecord, primeWelder);
    // Row 0 is PIN and not the primed SOL, so a cancel that still copied the highlighted row would
    // be noticed.
    app.expectWindow("Oficios").select("?Browse", 0).press("Cerrar");
    ui::waitForAllOptions();
    EXPECT_EQ(response, suite::RequestCancelled);
    EXPECT_EQ(office.oficio, "SOL");
    EXPECT_EQ(office.descripcion, "") << "a cancelled lookup leaves the primed record as it was";
}

// The user's company made in the company form gives its name and tax number at once: the next
// option (a voucher, say) heads its pages with them, with no new start of the program.
TEST_P(SiblingWindows, TheUsersCompanyMadeInItsFormIsTheCompanyOfTheNextOption) {
    data.grant({"HUNO0:BRWEPR", "HUNO0:FRMEPR"});
    call("HUNO0:BRWEPR", suite::NoRequest, [](qvdt::Context& ctx) { ctx.glo.empresa = ctx.glo.nit = ""; });
    app.expectWindow("Datos de la Empresa").press("Agregar");
    // The code must be that of the user's own company, since the next option looks for the name
    // and tax number under it.
    app.type("?EPR:COMPANIA", testsupport::ModuleDatabase::kCompany)
        .type("?EPR:NOMBRE", "Confecciones del Valle")
        .type("?EPR:NIT", "900123")
        .press("Aceptar");
    app.expectWindow("Datos de la Empresa").press("Cerrar");
    ui::waitForAllOptions();
    std::string seen;
    // The lambda writes to a local string by reference, so the wait below must come before the
    // string is read or goes out of scope.
    qvdt::startProcedure("Prueba",
                         [&seen](qvdt::Context& ctx) { seen = ctx.glo.empresa + "|" + ctx.glo.nit; });
    ui::waitForAllOptions();
    EXPECT_EQ(seen, "Confecciones del Valle|900123");
}

TEST_P(SiblingWindows, RightsDecideWhichButtonsWork) {
    // Changing and deleting are taken away while adding stays, so the buttons must follow their
    // own flags and not one common right.
    data.db().execute(db::Sql{"UPDATE PRM SET A_MOD = 0, A_BOR = 0 WHERE CLAVE = "}
                      << std::string{"COMUN:BRWOFI"});
    call("COMUN:BRWOFI", suite::NoRequest);
    app.expectWindow("Oficios");
    EXPECT_TRUE(app.enabled("Agregar"));
    EXPECT_FALSE(app.enabled("Cambiar"));
    EXPECT_FALSE(app.enabled("Borrar"));
    app.press("Cerrar");
    ui::waitForAllOptions();

    // View only changes nothing: no buttons that write, nothing chosen.
    call("COMUN:BRWOFI", suite::ViewOnly);
    app.expectWindow("Oficios");
    // Viewing hides the buttons that write, while a missing right, as above, leaves them in place
    // but disabled. Closing such a window answers as cancelled, since nothing was chosen.
    EXPECT_FALSE(app.visible("Agregar"));
    EXPECT_FALSE(app.visible("Seleccionar"));
    app.press("Cerrar");
    ui::waitForAllOptions();
    EXPECT_EQ(response, suite::RequestCancelled);

    // Without the right to the procedure nothing opens.
    call("HUNO0:BRWCIU", suite::NoRequest);
    ui::waitForAllOptions();
    // The refused procedure shows no window, so the caller goes straight on with a cancelled
    // answer and there is nothing to close.
    EXPECT_TRUE(app.windowTitles().empty());
    EXPECT_EQ(response, suite::RequestCancelled);
}

TEST_P(SiblingWindows, TheElementFormTakesTheCallersStructureKindAndChecksItsCodes) {
    suite::Dtr kind{"Oficio", "Oficios", 0, "Oficio"};
    db::insert(data.db(), kind);
    // The kind reaches the form as an argument and is already filled in when the window opens; no
    // preparation of the context is needed.
    call("QVCO9:FRMCDT", suite::InsertRecord, {}, {"Oficio"});
    app.expectWindow("Elemento - Agregar");
    EXPECT_EQ(app.text("?CDT:INDICE"), "Oficio");
    EXPECT_TRUE(app.checked("?CDT:INDESTRUADM"));
    app.type("?CDT:CLASE_DOTA", "CAM01").type("?CDT:DESCRIPCION", "Camisa");
    // An article that the inventory does not know opens its list; closing it leaves the code refused.
    app.type("?CDT:ARTICULO", "NOHAY").expectWindow("Artículos").press("Cerrar");
    app.expectWindow("Elemento - Agregar").press("Aceptar");
    app.expectMessage("El código NOHAY de Artículo no existe").answer("Aceptar");
    // A blank article is accepted: the code is optional, and only one that was typed has to exist.
    app.type("?CDT:ARTICULO", "").press("Aceptar");
    ui::waitForAllOptions();
    EXPECT_EQ(response, suite::RequestCompleted);
    EXPECT_EQ(element.clase_dota, "CAM01") << "the written row is left in the buffer";
    auto stored = db::fetch<suite::Cdt>(data.db(), {std::string{"CAM01"}});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->indice, "Oficio");
    EXPECT_EQ(stored->indestruadm, "1");
    // Nothing was typed for this field, so "U" is what the form gives a new element. The "1" above
    // matches the box that was already ticked.
    EXPECT_EQ(stored->sexo, "U");
}

TEST_P(SiblingWindows, AFormCalledToInsertRefusesAMissingRequiredCodeAndAnOverLongRemark) {
    // The form needs its own right, and so does the employee list that its code field looks into.
    data.grant({"QVCO9:FRMDTE", "CO2:SLCEMP"});
    suite::Cdt boots{"BOT01", "Botas"};
    db::insert(data.db(), boots);
    suite::Epr company{"01", "Industrias de prueba"};
    db::insert(data.db(), company);
    qvdt::startProcedure("Prueba", [this](qvdt::Context& ctx) {
        ctx.globalRequest = suite::InsertRecord;
        suite::callSibling(ctx, "QVCO9:FRMDTE");
        response = ctx.globalResponse;
    });
    app.expectWindow("Asignación - Agregar");
    app.type("?DTE:EMPLEADO", "E1");
    // The name is the surname of the employee added in the set-up, fetched as soon as the code is
    // typed.
    EXPECT_EQ(app.text("?DTE:EMPLEADO:Descripcion"), "Pérez") << "the employee's name beside the code";
    app.press("Aceptar").expectMessage("Debe indicar Elemento.").answer("Aceptar");
    // The 300 characters are taken by the field and refused only on accepting, unlike the trade
    // code, which is cut while it is typed. The limit of 254 is named in the message, and the rest
    // of the form is kept.
    app.type("?DTE:CLASE_DOTA", "BOT01").type("?DTE:OBSERVACION", std::string(300, 'x')).press("Aceptar");
    app.expectMessage("Observación admite hasta 254 caracteres.").answer("Aceptar");
    app.type("?DTE:OBSERVACION", "Talla por confirmar").press("Aceptar");
    ui::waitForAllOptions();
    EXPECT_EQ(response, suite::RequestCompleted);
    // An assignment is found by employee and element together. Company and quantity were not
    // typed, so the 01 and the 1 below come from the form.
    auto stored = db::fetch<suite::Dte>(data.db(), {std::string{"E1"}, std::string{"BOT01"}});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->observacion, "Talla por confirmar");
    EXPECT_EQ(stored->cdgcia, "01") << "a new assignment takes the user's company";
    EXPECT_EQ(stored->cantidad, 1);
}

TEST_P(SiblingWindows, TheGlobalAssignmentGivesTheElementToTheCodesActiveEmployeesOnce) {
    suite::Cdt boots{"BOT01", "Botas"};
    db::insert(data.db(), boots);
    // Only E1 qualifies: E2 has the same trade but the state "R", and E3 is active under another
    // trade. That gives the single pending employee shown in the window.
    suite::Emp retired;
    retired.empleado = "E2";
    retired.oficio = "SOL";
    retired.estado = "R";
    db::insert(data.db(), retired);
    suite::Emp painter;
    painter.empleado = "E3";
    painter.oficio = "PIN";
    db::insert(data.db(), painter);

    // The starting text proves that the procedure reached its last line, because an empty error
    // could otherwise be a variable that was never set.
    std::string error = "untouched";
    qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) {
        // The arguments are the kind, the code and its description, then the element and its
        // description.
        suite::callSibling(ctx, "QVCO9:WINASIGLODTE", {"Oficio", "SOL", "Soldador", "BOT01", "Botas"});
        error = ctx.buffer<suite::SiblingCall>().fileError;
    });
    app.expectWindow("Asignación Global de Elementos");
    EXPECT_EQ(app.text("?Pendientes"), "1");
    app.type("?DTE:TALLA", "42").press("Asignar").expectMessage("a 1 empleados").answer("Aceptar");
    ui::waitForAllOptions();
    EXPECT_EQ(error, "");
    auto rows = db::select<suite::Dte>(data.db());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].empleado, "E1");
    EXPECT_EQ(rows[0].talla, "42");
    EXPECT_EQ(rows[0].estado, 1);
}

TEST_P(SiblingWindows, TheAssignmentsOfAStructureCodeAreThoseOfItsEmployees) {
    data.grant({"QVCO9:BRWDTEESTRUC"});
    suite::Emp painter;
    painter.empleado = "E3";
    painter.oficio = "PIN";
    db::insert(data.db(), painter);
    // Of the three assignments two belong to E3, whose trade is PIN. The one of E1, a welder, must
    // not appear in the list.
    for (suite::Dte assignment :
         {suite::Dte{"E1", "BOT01"}, suite::Dte{"E3", "BOT01"}, suite::Dte{"E3", "CAM01"}})
        db::insert(data.db(), assignment);
    // The kind travels in glo.indice and only the code is an argument, so the caller must set it
    // before the window opens.
    auto kind = [](qvdt::Context& ctx) { ctx.glo.indice = "Oficio"; };
    call("QVCO9:BRWDTEESTRUC", suite::NoRequest, kind, {"PIN"});
    app.expectWindow("Asignaciones de la Estructura Oficio PIN");
    EXPECT_EQ(app.rows("?Browse"), (std::vector<std::string>{"E3", "E3"}));
    app.press("Cerrar");
    ui::waitForAllOptions();
    // A kind that no employee column holds lists nothing rather than everything.
    call("QVCO9:BRWDTEESTRUC", suite::NoRequest, [](qvdt::Context& ctx) { ctx.glo.indice = "Nada"; },
         {"PIN"});
    app.expectWindow("Asignaciones de la Estructura Nada PIN");
    // Without a column to compare, the list must come out empty; dropping the condition would show
    // all three assignments.
    EXPECT_TRUE(app.rows("?Browse").empty());
}

TEST_P(SiblingWindows, TheMenuRowOfASiblingOpensItsWindow) {
    data.grant({"Qvdtm:TreeApp"});
    // The menu is started as a procedure under its own name, with a right of its own. The window
    // chosen from it needs a second right, which the set-up grants.
    qvdt::startProcedure("Qvdtm:TreeApp", qvdt::shell::TreeApp);
    app.expectWindow("Dotación de Empleados");
    app.choose("Elementos de Dotación").expectWindow("Elementos de Dotación y Protección");
    // No element was seeded, so the empty list is correct, and the button to add one shows that
    // the menu opens the window for editing.
    EXPECT_TRUE(app.rows("?Browse").empty());
    EXPECT_TRUE(app.visible("Agregar"));
}

// Every journey runs once for each engine, on a fixture and database of its own.
INSTANTIATE_TEST_SUITE_P(Engines, SiblingWindows, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
