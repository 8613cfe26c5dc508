// The windows that define who is due which element, pressed through their real widgets on both
// engines: the choice of the form, the definition by structure, the assignment of a code to an
// element and the marking of elements with the enrolment of a code's employees.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "assignments/definitions/assignment_by_structure.hpp"
#include "assignments/definitions/assignment_form_choice.hpp"
#include "assignments/definitions/definition_by_structure.hpp"
#include "assignments/definitions/element_marking.hpp"
#include "common/pass_through.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;
using suite::Cdt;
using suite::Drs;
using suite::Dte;
using suite::Dts;
using suite::Emp;
using suite::Trc;

// Runs one scenario per test against the windows, on rows that SetUp seeds for that test, and
// repeats it for both engines. A test starts an option with startProcedure, which leaves the
// window open while the test goes on, and drives it through app: press, type and select work the
// controls, expectMessage and answer deal with the questions. Procedures of sibling modules are
// replaced by recorders that write into calls. What an option leaves behind on closing, such as
// codeAfter, is read after waitForAllOptions. Failures are provoked by counting writes on the
// option's own connection, which the openers keep in connection.
const std::string kStop{qvdt::kStatementFailed};

// An empty state stands for an active employee and "R" for a retired one; the tests on loading and
// enrolling depend on that difference.
Emp employee(std::string code, std::string ccosto, std::string sex, std::string state = "") {
    Emp e;
    e.empleado = std::move(code);
    // Reads e.empleado because code has been moved from by now. For "E4" the surname becomes
    // "Apellido E4".
    e.apellido = "Apellido " + e.empleado;
    e.nombre = "Nombre";
    e.ccosto = std::move(ccosto);
    e.sexo = std::move(sex);
    e.estado = std::move(state);
    return e;
}

// byStructure is "1" for an element delivered by structure and empty otherwise; kind is the
// structure kind it is linked to. The two are independent: GOR01 is linked to Ccosto without being
// delivered by structure.
Cdt element(std::string code, std::string description, std::string sex, std::string byStructure,
            std::string kind) {
    Cdt c{std::move(code), std::move(description), std::move(sex)};
    c.indestruadm = std::move(byStructure);
    c.indice = std::move(kind);
    c.tipoelemento = "Dotacion";
    return c;
}

// A sibling procedure that only records that it ran, with what it was given.
struct SiblingCalls {
    // Both lists grow over the whole test and are not cleared between calls, so an expectation has
    // to name what came earlier in the test too.
    std::vector<std::string> names;
    // The arguments of successive calls stand one after another with no border between them;
    // back() gives the last argument of the latest call that had some.
    std::vector<std::string> arguments;
    std::string codeDuringCall;    // GLO:VARIABLEALFA as the sibling saw it
    std::string kindDuringLookup;  // GLO:INDICE as the structure lookup saw it
};

class DefinitionWindows : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        data.grant({"Qvdt:SlcForDef", "Qvdt:BrwDefPorEstru", "Qvdt:TagCDT", "Qvdt:WinAsiDRS"});
        for (Trc t : {Trc{"01", "Ccosto", "Centro de costo"}, Trc{"01", "Oficio", "Oficio"}})
            db::insert(db(), t);
        // Ccosto has two codes and Oficio one, so a list of Ccosto's codes that forgot to filter
        // by kind would show three rows instead of two.
        for (Dts d : {Dts{"Ccosto", "A10", "Planta"}, Dts{"Ccosto", "B20", "Bodega"},
                      Dts{"Oficio", "001", "Soldador"}})
            db::insert(db(), d);
        // The one element with criteria of its own. Its 180 must turn up in the rule that marking
        // writes for B20.
        Cdt boots = element("BOT01", "Botas de seguridad", "U", "1", "Ccosto");
        boots.dia_min = 30;
        boots.periodicidad = 180;
        // In code order these are rows 0 to 3 of the marking window: BOT01, CAS01, FAL01, GOR01.
        // The definition for Ccosto leaves out CAS01, which belongs to Oficio, so there FAL01 is
        // row 1 and GOR01 row 2.
        for (Cdt c :
             {boots, element("CAS01", "Casco", "U", "", "Oficio"),
              element("FAL01", "Falda", "F", "1", "Ccosto"), element("GOR01", "Gorra", "U", "", "Ccosto")})
            db::insert(db(), c);
        // GOR01 gets a rule although it is not delivered by structure, which lets a test see such
        // a rule listed but locked. B20 has no rule at all, so choosing it leads to the marking
        // window first.
        for (Drs r : {Drs{"BOT01", "Ccosto", "A10", 30}, Drs{"GOR01", "Ccosto", "A10"}}) db::insert(db(), r);
        // A10 holds E1, E2 and the retired E4; B20 holds E3 and the retired E5. E2 and E5 are the
        // men, which an element for women must pass over.
        for (Emp e : {employee("E1", "A10", "F"), employee("E2", "A10", "M"), employee("E3", "B20", "F"),
                      employee("E4", "A10", "F", "R"), employee("E5", "B20", "M", "R")})
            db::insert(db(), e);
        // E1 already has the boots, so loading them for A10 adds two assignments and not three.
        Dte held{"E1", "BOT01", "40", 1};
        db::insert(db(), held);

        // One recorder serves four procedures. The lambda copies name, as the loop variable is
        // gone by the time a window makes the call.
        for (std::string name : {"QVCO9:BRWDTE", "QVCO9:BRWDTEESTRUC", "QVCO9:FRMDTE", "QVCO9:WINASIGLODTE"})
            suite::installSibling({name, "", [this, name](suite::Context& ctx) {
                                       calls.names.push_back(name);
                                       // A reference, not a copy: the caller's arguments are read
                                       // from this buffer and the error text is handed back
                                       // through it.
                                       auto& call = ctx.buffer<suite::SiblingCall>();
                                       for (const auto& a : call.arguments) calls.arguments.push_back(a);
                                       // Overwritten by each of these calls, so a test must check
                                       // it before it triggers the next one.
                                       calls.codeDuringCall = ctx.suiteGlo().variablealfa;
                                       // One sibling reports a failure so that a test can see the
                                       // window pass the text on; the other three return without
                                       // an error.
                                       if (name == "QVCO9:WINASIGLODTE")
                                           call.fileError = "Archivo DTE bloqueado";
                                   }});
        // The structure lookup picks B20.
        suite::installSibling({"HUNO0:SLCDTS", "", [this](suite::Context& ctx) {
                                   calls.names.emplace_back("HUNO0:SLCDTS");
                                   calls.kindDuringLookup = ctx.suiteGlo().indice;
                                   // The chosen row travels back in the Dts buffer, and
                                   // RequestCompleted tells the caller that a choice was made.
                                   ctx.buffer<Dts>() = Dts{"Ccosto", "B20", "Bodega"};
                                   ctx.globalResponse = suite::RequestCompleted;
                               }});
    }
    // Closes the windows while the fixture is still whole. The options and the recorders hold this
    // and write to calls, connection and codeAfter, which are destroyed before app and data.
    void TearDown() override { app.closeEverything(); }

    db::Connection& db() { return data.db(); }
    // Sorted by employee so that the result can be compared with a literal list whatever the order
    // of insertion.
    std::vector<std::string> holders(const std::string& code) {
        std::vector<std::string> out;
        for (const Dte& d :
             db::select<Dte>(db(), Sql{" WHERE CLASE_DOTA = "} << code << " ORDER BY EMPLEADO"))
            out.push_back(d.empleado);
        return out;
    }
    // Opens the definition by structure for the kind, keeping the option's connection so that a
    // test can make one of its writes fail.
    void openDefinition(const std::string& kind, const std::string& onlyCode = "") {
        // kind and onlyCode are captured by value because the procedure goes on running after
        // openDefinition has returned.
        qvdt::startProcedure("Qvdt:BrwDefPorEstru", [this, kind, onlyCode](qvdt::Context& ctx) {
            // Stored before the window opens, so once the expectWindow below has succeeded the
            // pointer can be used to plan a failing write.
            connection = &ctx.db();
            ctx.buffer<Trc>() = Trc{"01", kind};
            // An empty code lists the codes of the kind; a filled one narrows the list to that
            // code, or to nothing when it does not exist.
            ctx.glo.codigo_estruc = onlyCode;
            qvdt::BrwDefPorEstru(ctx);
            // Reached when the window has closed, so codeAfter says nothing about the global while
            // the window is open.
            codeAfter = ctx.glo.variablealfa;
        });
        app.expectWindow("Definición de Elementos por Estructura");
    }
    // Unlike openDefinition this passes the kind in a global and does not wait for the window. The
    // title carries kind, code and description, so the caller expects it with the values it asked
    // for.
    void openMarking(const std::string& kind, const std::string& code) {
        qvdt::startProcedure("Qvdt:TagCDT", [this, kind, code](qvdt::Context& ctx) {
            connection = &ctx.db();
            ctx.glo.indice = kind;
            ctx.glo.codigo_estruc = code;
            qvdt::TagCdt(ctx);
        });
    }

    // Declared ahead of app, so the database is there before the driver and is destroyed after it.
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    SiblingCalls calls;
    // Set from inside the running option and read by the test, hence atomic. It belongs to the
    // option opened last and is meant for use while that option's window is still open.
    std::atomic<db::Connection*> connection{nullptr};
    // The starting text tells "the option has not finished" apart from an empty code, which is the
    // result the test on siblings expects.
    std::string codeAfter = "sin cerrar";
};

TEST_P(DefinitionWindows, WithoutStructureHandlingOnlyTheAssignmentsPerEmployeeAreOffered) {
    // A lower-case "n" must count as no. The kind set in the next line shows that a configured
    // structure does not bring the choice back.
    data.setting("Qvdt:MnjEstrucADM", "n");
    data.setting("Qvdt:EstrucADM", "Ccosto");
    qvdt::startProcedure("Qvdt:SlcForDef", qvdt::SlcForDef);
    app.expectWindow("Seleccionar la Forma de Definir Asignación");
    EXPECT_EQ(app.text("?LOC:FORMADEF"), "Por Empleado");
    EXPECT_FALSE(app.enabled("?LOC:FORMADEF"));
    EXPECT_FALSE(app.visible("?TRC:INDICE"));
    EXPECT_FALSE(app.visible("?GLO:CODIGO_ESTRUC"));
    app.press("Aceptar");
    // Wait before looking at calls: the sibling runs as part of the option, after the press.
    ui::waitForAllOptions();
    EXPECT_EQ(calls.names, std::vector<std::string>{"QVCO9:BRWDTE"});
    EXPECT_TRUE(app.windowTitles().empty()) << "the choice closes after the assignments";
}

TEST_P(DefinitionWindows, ByStructureNeedsTheConfiguredKindAndOpensTheDefinition) {
    qvdt::startProcedure("Qvdt:SlcForDef", qvdt::SlcForDef);
    app.expectWindow("Seleccionar la Forma de Definir Asignación");
    EXPECT_EQ(app.text("?LOC:FORMADEF"), "Por Estructura") << "the default form";
    EXPECT_TRUE(app.visible("?TRC:INDICE"));
    EXPECT_FALSE(app.visible("?GLO:CODIGO_ESTRUC"));
    // No kind is configured yet, so accepting is refused and the window stays open. It has to be
    // closed by hand before the second start.
    app.press("Aceptar").expectMessage("Debe Indicar Estructura").answer("Aceptar");
    app.press("Salir");
    ui::waitForAllOptions();

    // The setting is written between two runs, and the second start has to pick it up.
    data.setting("Qvdt:EstrucADM", "Ccosto");
    qvdt::startProcedure("Qvdt:SlcForDef", qvdt::SlcForDef);
    app.expectWindow("Seleccionar la Forma de Definir Asignación").press("Aceptar");
    app.expectWindow("Definición de Elementos por Estructura");
    EXPECT_EQ(app.rows("?Browse:1").size(), 2u) << "the codes of Ccosto";
    app.press("Salir");
    ui::waitForAllOptions();
    // Closing the definition ends the choice beneath it as well, so no window may be left.
    EXPECT_TRUE(app.windowTitles().empty());
}

TEST_P(DefinitionWindows, ADefinedCodeWithoutRulesIsMarkedFirstAndAnUnknownOneIsLookedUp) {
    data.setting("Qvdt:EstrucADM", "Ccosto");
    // This setting is what brings the code box into view; by the default form it stays hidden, as
    // the test before this one shows.
    data.setting("Qvdt:FormaDefAsig", "Estructura Definida");
    qvdt::startProcedure("Qvdt:SlcForDef", qvdt::SlcForDef);
    app.expectWindow("Seleccionar la Forma de Definir Asignación");
    EXPECT_TRUE(app.visible("?GLO:CODIGO_ESTRUC"));
    app.press("Aceptar").expectMessage("Debe Indicar Codigo de la Estructura").answer("Aceptar");

    // A10 has rules: only the sibling's assignments of the code, and the choice stays open.
    app.type("?GLO:CODIGO_ESTRUC", "A10").press("Aceptar");
    app.expectWindow("Seleccionar la Forma de Definir Asignación");
    EXPECT_EQ(calls.names, std::vector<std::string>{"QVCO9:BRWDTEESTRUC"});
    EXPECT_EQ(calls.arguments, std::vector<std::string>{"A10"});

    // A code that is not of the kind opens the lookup, which picks B20; B20 has no rule.
    app.type("?GLO:CODIGO_ESTRUC", "X'9%");
    EXPECT_EQ(app.text("?GLO:CODIGO_ESTRUC"), "B20");
    app.press("Aceptar");
    app.expectWindow("Selección de Elementos de Dotación por Estructura definida Ccosto B20 Bodega");
    app.press("Salir");
    app.expectWindow("Seleccionar la Forma de Definir Asignación");
    // For B20 the marking window comes first, and the sibling's list follows when it closes, even
    // though no element was marked.
    EXPECT_EQ(calls.names,
              (std::vector<std::string>{"QVCO9:BRWDTEESTRUC", "HUNO0:SLCDTS", "QVCO9:BRWDTEESTRUC"}));
    EXPECT_EQ(calls.arguments.back(), "B20");
}

// The value boxes stand in one column under one another, and each beside its caption.
TEST_P(DefinitionWindows, TheChoicesBoxesLineUp) {
    data.setting("Qvdt:EstrucADM", "Ccosto");
    data.setting("Qvdt:FormaDefAsig", "Estructura Definida");
    qvdt::startProcedure("Qvdt:SlcForDef", qvdt::SlcForDef);
    app.expectWindow("Seleccionar la Forma de Definir Asignación");
    const auto form = app.place("?LOC:FORMADEF");
    for (const char* box : {"?TRC:INDICE", "?GLO:CODIGO_ESTRUC"}) {
        SCOPED_TRACE(box);
        EXPECT_EQ(app.place(box).left, form.left);
        EXPECT_GT(app.place(box).top, form.top);
    }
    const auto code = app.place("?GLO:CODIGO_ESTRUC");
    const auto lookup = app.place("?CallLookup");
    EXPECT_GE(lookup.left, code.left + code.width) << "the lookup stands right of the code";
    // Compares the middles, as button and entry may differ in height. With tops 98 and 100 and
    // heights 24 and 21 both middles come to 110, a difference of 0; up to 2 is allowed.
    EXPECT_LT(std::abs((lookup.top + lookup.height / 2) - (code.top + code.height / 2)), 3);
    EXPECT_EQ(app.place("?LOC:MnjEstrucADM").left, app.place("?LOC:EstrucADM").left);
}

TEST_P(DefinitionWindows, TheLookupButtonListsTheCodesOfTheKindInForce) {
    data.setting("Qvdt:EstrucADM", "Ccosto");
    data.setting("Qvdt:FormaDefAsig", "Estructura Definida");
    qvdt::startProcedure("Qvdt:SlcForDef", qvdt::SlcForDef);
    app.expectWindow("Seleccionar la Forma de Definir Asignación").press("?CallLookup");
    // The kind has to be in the global before the lookup starts, not first when the code box is
    // accepted; otherwise the lookup would see an empty kind here.
    EXPECT_EQ(calls.kindDuringLookup, "Ccosto") << "before any code was typed";
    EXPECT_EQ(app.text("?GLO:CODIGO_ESTRUC"), "B20");
}

TEST_P(DefinitionWindows, TheDefinitionListsTheLinkedRowsAndLoadsTheMissingAssignments) {
    openDefinition("Ccosto");
    EXPECT_EQ(app.rows("?Browse:2"), (std::vector<std::string>{"BOT01", "FAL01", "GOR01"}))
        << "Ccosto's elements";
    EXPECT_EQ(app.rows("?Browse:3").size(), 1u) << "the rule of BOT01 for A10";
    app.press("Por Empleados");
    EXPECT_EQ(app.rows("?Browse:4"), std::vector<std::string>{"E1"});

    app.press("Cargar").expectMessage("BOT01 a los Empleados de la Estructura");
    EXPECT_NE(app.messageText().find("también a los retirados y a los de otras compañías"), std::string::npos)
        << "the statement looks at neither the state nor the company: " << app.messageText();
    app.answer("Sí");
    app.expectMessage("a 2 Empleado(s)").answer("Aceptar");
    EXPECT_EQ(app.rows("?Browse:4"), (std::vector<std::string>{"E1", "E2", "E4"})) << "the retired too";
    // Loading again finds that E1, E2 and E4 have the element and adds none, so a repeated load
    // makes no duplicates.
    app.press("Cargar").expectMessage("Está seguro").answer("Sí");
    app.expectMessage("a 0 Empleado(s)").answer("Aceptar");
    app.press("Cargar").expectMessage("Está seguro").answer("No");

    // An element for women: only the women of A10.
    app.select("?Browse:2", 1).press("Cargar").expectMessage("solo a las Empleadas").answer("Sí");
    app.expectMessage("a 2 Empleado(s)").answer("Aceptar");
    EXPECT_EQ(holders("FAL01"), (std::vector<std::string>{"E1", "E4"}));

    // Another code: its employees alone.
    app.select("?Browse:1", 1);
    // FAL01 is still selected, but its holders E1 and E4 belong to A10, and this is B20's list.
    EXPECT_TRUE(app.rows("?Browse:4").empty());
    app.press("Salir");
    ui::waitForAllOptions();
    EXPECT_EQ(holders("BOT01"), (std::vector<std::string>{"E1", "E2", "E4"}));
}

// With no code in the list there is nobody to load: no question and no message.
TEST_P(DefinitionWindows, LoadingWithoutACodeDoesNothing) {
    // Z99 does not exist, so the list of codes is empty while the elements can still be there.
    openDefinition("Ccosto", "Z99");
    EXPECT_TRUE(app.rows("?Browse:1").empty());
    app.press("Por Empleados").press("Cargar");
    EXPECT_EQ(app.messageText(), "");
    EXPECT_EQ(holders("BOT01"), std::vector<std::string>{"E1"});
}

TEST_P(DefinitionWindows, SearchesTakeWhatIsTypedAsAValueAndTheListsFollow) {
    openDefinition("Ccosto");
    // The sheet is named along with the tab because both sheets of this window have a tab "Por
    // Descripción".
    app.press("?SheetDTS|Por Descripción").type("?loc:Descripcion", "od");
    EXPECT_EQ(app.rows("?Browse:1").size(), 1u) << "Bodega contains the text";
    app.press("Por Empleados");
    EXPECT_TRUE(app.rows("?Browse:4").empty()) << "the employees follow the code found";
    // Pasted into the statement this text would make the condition true and list the codes; as a
    // value it is contained in no description.
    app.type("?loc:Descripcion", "x' OR '1'='1%_");
    EXPECT_TRUE(app.rows("?Browse:1").empty());
    EXPECT_TRUE(app.visible("?NUEVO"));
    app.press("?SheetCDT|Por Descripción").type("?loc:DescripcionCDT", "Fal");
    EXPECT_EQ(app.rows("?Browse:2"), std::vector<std::string>{"FAL01"});
    EXPECT_FALSE(app.visible("?NUEVO")) << "\"insertar\" belongs to the tab \"Por Elemento\"";
    app.press("?SheetCDT|Por Elemento");
    EXPECT_EQ(app.rows("?Browse:2").size(), 3u);
    EXPECT_TRUE(app.visible("?NUEVO"));
    app.press("Salir");
    ui::waitForAllOptions();

    // Opened for one code, in whatever case it comes: that code alone.
    openDefinition("Ccosto", "b20");
    EXPECT_EQ(app.rows("?Browse:1").size(), 1u);
}

TEST_P(DefinitionWindows, RulesOfAnElementNotDeliveredByStructureCannotBeEdited) {
    openDefinition("Ccosto");
    EXPECT_TRUE(app.visible("?Change:3"));
    // The buttons follow the highlighted element. Going back to row 0 below shows that they return
    // and are not switched off for good.
    app.select("?Browse:2", 2);  // GOR01: its rule is listed all the same
    EXPECT_EQ(app.rows("?Browse:3").size(), 1u);
    for (const char* button : {"?Insert:4", "?Change:3", "?Delete:3"})
        EXPECT_FALSE(app.visible(button)) << button;
    EXPECT_TRUE(app.visible("Asignar"));
    app.select("?Browse:2", 0);
    EXPECT_TRUE(app.visible("?Insert:4"));
}

TEST_P(DefinitionWindows, WhatTheUserMayNotDoIsNotOffered) {
    suite::Prm changeOnly{"QVDT", "Qvdt:BrwDefPorEstru", "U", testsupport::ModuleDatabase::kUser, 0, 1, 0, 1};
    // Stops the test when the rights row was not changed; with full rights the checks below would
    // fail for a misleading reason.
    ASSERT_TRUE(db::update(db(), changeOnly));
    openDefinition("Ccosto");
    for (const char* hidden : {"?Insert:4", "?Delete:3", "?NUEVO", "?Delete:2"})
        EXPECT_FALSE(app.visible(hidden)) << hidden;
    for (const char* shown : {"?Change:3", "?Change:2"}) EXPECT_TRUE(app.visible(shown)) << shown;
    app.press("Por Empleados");  // what a hidden tab holds is not visible at all
    // Loading writes new assignments, and it is hidden together with insert for a user who may
    // only change.
    for (const char* hidden : {"?Insert", "?Delete", "?Cargar"}) EXPECT_FALSE(app.visible(hidden)) << hidden;
    EXPECT_TRUE(app.visible("?Change"));
}

TEST_P(DefinitionWindows, TheSiblingsGetTheCodeAndTheRuleAndTheirFailureIsTold) {
    openDefinition("Ccosto");
    app.press("Por Empleados").press("?Change");
    // Must stand before "Asignar", whose recorder overwrites the same field.
    EXPECT_EQ(calls.codeDuringCall, "A10") << "the assignment form sees the selected code";
    app.press("Por Criterios de Entrega").press("Asignar");
    app.expectMessage("Archivo DTE bloqueado").answer("Aceptar");
    // Kind, code and its description, element and its description, in that order. The earlier
    // "?Change" passed no arguments, or they would stand in front.
    EXPECT_EQ(calls.arguments,
              (std::vector<std::string>{"Ccosto", "A10", "Planta", "BOT01", "Botas de seguridad"}));
    app.press("Salir");
    ui::waitForAllOptions();
    EXPECT_EQ(codeAfter, "") << "and no longer afterwards";
}

TEST_P(DefinitionWindows, AFailedLoadStopsAndAddsNothing) {
    openDefinition("Ccosto");
    // Counts from here: the next write on this connection fails. It is set after the window has
    // opened so that nothing done while opening uses up the count.
    connection.load()->faults().failWrite(1);
    app.press("Por Empleados").press("Cargar").expectMessage("Está seguro").answer("Sí");
    app.expectMessage(kStop + " DTE").answer("Continuar");
    EXPECT_EQ(app.rows("?Browse:4"), std::vector<std::string>{"E1"});
    app.press("Salir");
    ui::waitForAllOptions();
    EXPECT_EQ(holders("BOT01"), std::vector<std::string>{"E1"});
}

TEST_P(DefinitionWindows, TheAssignmentByStructureKeepsOrReplacesTheRule) {
    // Ticking the box keeps an existing rule; left alone, the window replaces it.
    auto open = [&](bool keep) {
        qvdt::startProcedure("Qvdt:WinAsiDRS", [this](qvdt::Context& ctx) {
            connection = &ctx.db();
            qvdt::WinAsiDrs(ctx, "Ccosto", "A10", "Planta", "BOT01", "Botas de seguridad");
        });
        app.expectWindow("Asignación por Estructura");
        if (keep) app.press("?LOC:RESPETARDRS");
    };
    // Fetches the row anew at each call, so a comparison sees what the last run left. The result
    // can be empty, hence the ASSERT ahead of the dereference after the failed run.
    auto rule = [&] {
        return db::fetch<Drs>(db(), {std::string{"BOT01"}, std::string{"Ccosto"}, std::string{"A10"}});
    };

    open(true);
    app.press("Generar");
    ui::waitForAllOptions();
    EXPECT_EQ(rule()->dia_min, 30) << "kept";

    // Replacing, with the insert failing after the delete: the old rule stays.
    open(false);
    // Write 1 is the delete and write 2 the insert. The delete must be undone with the failed
    // insert, or A10 would be left without its rule.
    connection.load()->faults().failWrite(2);
    app.press("Generar").expectMessage(kStop).answer("Continuar");
    ui::waitForAllOptions();
    app.expectNoWindow("Asignación por Estructura");  // closed after its statements, a failed one too
    ASSERT_TRUE(rule());
    EXPECT_EQ(rule()->dia_min, 30);

    open(false);
    app.press("Generar");
    ui::waitForAllOptions();
    // The seeded rule had 30, so 0 proves that a new row took its place.
    EXPECT_EQ(rule()->dia_min, 0) << "replaced by a rule without criteria";
}

TEST_P(DefinitionWindows, MarkedElementsAreEntitledAndTheCodesActiveEmployeesEnrolled) {
    openMarking("Ccosto", "B20");
    app.expectWindow("Selección de Elementos de Dotación por Estructura definida Ccosto B20 Bodega");
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>(4, ""))) << "all unmarked";

    app.press("Procesar Marcados")
        .expectMessage("Procesar Retirados")
        .answer("No");  // asked with no mark too
    // Activating a row toggles its mark: row 3 is hit twice and ends unmarked, rows 1 and 2 once.
    app.activate("?Browse:1", 1).activate("?Browse:1", 2).activate("?Browse:1", 3).activate("?Browse:1", 3);
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"", "Sí", "Sí", ""}));
    app.press("Invertir");
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"Sí", "", "", "Sí"}));
    app.press("DesMarcar");
    // Enrolment asked with nothing marked: nothing is written, yet the reminder shows.
    app.press("?LOC:MATRICULADTE").press("Procesar Marcados");
    app.expectMessage("Procesar Retirados").answer("No");
    app.expectMessage(
           " Atencion - Para su revision,'No olvide complementar los Datos de Talla y Cantidad en DTE")
        .answer("Aceptar");
    EXPECT_FALSE(db::fetch<Drs>(db(), {std::string{"BOT01"}, std::string{"Ccosto"}, std::string{"B20"}}));
    // Marks BOT01, already delivered by structure, and CAS01, which still belongs to Oficio and
    // has to be moved.
    app.activate("?Browse:1", 0).activate("?Browse:1", 1);

    app.press("Procesar Marcados");
    app.expectMessage("Procesar Retirados").answer("No");
    app.expectMessage("No olvide complementar los Datos de Talla y Cantidad").answer("Aceptar");
    // Elements that were processed lose their marks, so pressing the button again would not repeat
    // them.
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>(4, "")));
    app.press("Salir");
    ui::waitForAllOptions();

    auto helmet = db::fetch<Cdt>(db(), {std::string{"CAS01"}});
    EXPECT_EQ(helmet->indestruadm, "1");
    EXPECT_EQ(helmet->indice, "Ccosto") << "moved from Oficio";
    auto rule = db::fetch<Drs>(db(), {std::string{"BOT01"}, std::string{"Ccosto"}, std::string{"B20"}});
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->periodicidad, 180) << "the element's own criteria";
    // E1 has the boots from SetUp; E3 is the one enrolled now.
    EXPECT_EQ(holders("BOT01"), (std::vector<std::string>{"E1", "E3"})) << "E5 is retired";
    EXPECT_EQ(holders("CAS01"), std::vector<std::string>{"E3"});
}

TEST_P(DefinitionWindows, AnElementWhoseWritesFailIsToldAndStaysMarked) {
    openMarking("Ccosto", "B20");
    app.expectWindow("Selección de Elementos de Dotación por Estructura definida Ccosto B20 Bodega");
    app.activate("?Browse:1", 1).activate("?Browse:1", 2).press("?LOC:MATRICULADTE");
    // Write 1 is the update of CAS01 itself, so its rule is write 2.
    connection.load()->faults().failWrite(2);  // the rule of the first marked element, CAS01
    app.press("Procesar Marcados").expectMessage("Procesar Retirados").answer("Aceptar");
    app.expectMessage(kStop).answer("Continuar");
    app.expectMessage("No olvide").answer("Aceptar");
    // CAS01 keeps its mark and can be tried again, while FAL01 went through and lost its own.
    EXPECT_EQ(app.rows("?Browse:1"), (std::vector<std::string>{"", "Sí", "", ""}));
    app.press("Salir");
    ui::waitForAllOptions();
    // The writes for one element stand or fall together: a failure takes back that element's
    // earlier writes and leaves the next element alone.
    EXPECT_EQ(db::fetch<Cdt>(db(), {std::string{"CAS01"}})->indice, "Oficio") << "its update was undone too";
    EXPECT_FALSE(db::fetch<Drs>(db(), {std::string{"CAS01"}, std::string{"Ccosto"}, std::string{"B20"}}));
    EXPECT_TRUE(holders("CAS01").empty());
    // The retired were included this time, but E5 is a man and the skirt is for women.
    EXPECT_EQ(holders("FAL01"), std::vector<std::string>{"E3"}) << "the next element went on";
}

TEST_P(DefinitionWindows, AKindWithoutAnEmployeeColumnEnrolsNobodyAndSaysWhy) {
    Dts byEmployee{"Empleado", "E3", "Empleada tres"};
    db::insert(db(), byEmployee);
    openMarking("Empleado", "E3");
    app.expectWindow("Selección de Elementos de Dotación por Estructura definida Empleado E3 Empleada tres");
    app.press("?LOC:MATRICULADTE").press("Todos");
    app.expectMessage("Procesar Retirados").answer("Aceptar");
    app.expectMessage("no tiene columna en los datos del Empleado").answer("Aceptar");
    app.press("Salir");
    ui::waitForAllOptions();
    for (std::string code : {"BOT01", "CAS01", "FAL01", "GOR01"})
        EXPECT_TRUE(db::fetch<Drs>(db(), {code, std::string{"Empleado"}, std::string{"E3"}}))
            << "every element";
    // The one assignment is E1's from SetUp. The rules are written even though enrolment is
    // impossible.
    EXPECT_EQ(db::select<Dte>(db()).size(), 1u) << "and nobody enrolled";
}

INSTANTIATE_TEST_SUITE_P(Engines, DefinitionWindows,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
