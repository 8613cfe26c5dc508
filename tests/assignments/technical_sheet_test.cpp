// The technical sheet: how each type of answer is shown, and the window that chooses the policies
// and prints them, read back from the text file and the PDF, on both engines.

#include <gtest/gtest.h>

#include "assignments/reports/technical_sheet.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/endowment.hpp"
#include "support.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

using suite::Cdtx;
using values::Date;

// One answer carries a value in every field, so the type alone decides which is shown. An empty
// string means a row with no value, nullopt a type that the sheet leaves out.
TEST(TechnicalSheetAnswers, EachTypeShowsItsOwnValue) {
    Cdtx answer;
    answer.texto = "Algodón  ";
    answer.valor = 12.5;
    answer.fecha = Date::fromYmd(2026, 3, 5);
    answer.memos = "línea uno";
    struct Case {
        const char* type;
        std::optional<std::string> shown;
    } cases[] = {
        {"String", "Algodón"}, {"Real", "12.5"},         {"LONG  ", "12.5"}, {"fecha", "5.03.2026"},
        {"Memo", ""},          {"Imagen", std::nullopt}, {"", std::nullopt},
    };
    // Types match without regard to case or trailing blanks ("LONG  ", "fecha"), and the blanks
    // after "Algodón" are clipped. Memo gives an empty string because its text is printed in a
    // column of its own.
    for (const auto& c : cases) EXPECT_EQ(qvdt::answerShown(c.type, answer), c.shown) << c.type;
    // A whole number is shown without decimals: 3, not 3.0.
    answer.valor = 3;
    EXPECT_EQ(qvdt::answerShown("Long", answer), "3");
    answer.fecha = Date{};
    EXPECT_EQ(qvdt::answerShown("Fecha", answer), "") << "no date, no value";
}

constexpr const char* kWindow = "Impresión de Ficha Técnica";

class TechnicalSheet : public ::testing::TestWithParam<db::Engine> {
  protected:
    // CAM01 has two policies with questions and answers; BOT01 has none, which gives the tests an
    // element with an empty list.
    void SetUp() override {
        data.grant({"Qvdt:WndFichaCDT", "Qvdt:RptFichaCDT"});
        for (suite::Cdt c : {suite::Cdt{"CAM01", "Camisa de dril"}, suite::Cdt{"BOT01", "Botas"}})
            db::insert(data.db(), c);
        // Inserted in the opposite order to their texts: the window lists "Cuidados de lavado" as
        // row 0 and "Tela y confección" as row 1.
        for (suite::Cdtp p : {suite::Cdtp{"CAM01", "TELA", "Tela y confección"},
                              suite::Cdtp{"CAM01", "LAVADO", "Cuidados de lavado"}})
            db::insert(data.db(), p);
        // The types are written with mixed case and trailing blanks on purpose, as the catalogue
        // may hold them; "Imagen" is the one that is not printed.
        for (suite::Plx q :
             {suite::Plx{"TELA", 1, "Composición", "String"}, suite::Plx{"TELA", 2, "Gramaje", "real  "},
              suite::Plx{"TELA", 3, "Fecha de ensayo", "FECHA"},
              suite::Plx{"TELA", 4, "Observaciones", "Memo"}, suite::Plx{"TELA", 5, "Foto", "Imagen"},
              suite::Plx{"LAVADO", 1, "Temperatura", "Long"}})
            db::insert(data.db(), q);
        answer("TELA", 1, [](Cdtx& a) { a.texto = "Algodón, poliéster"; });
        answer("TELA", 2, [](Cdtx& a) { a.valor = 180.5; });
        answer("TELA", 3, [](Cdtx& a) { a.fecha = Date::fromYmd(2026, 2, 14); });
        // The line break becomes a blank in the text file, where a printed row must stay on one
        // line.
        answer("TELA", 4, [](Cdtx& a) { a.memos = "No usar blanqueador.\nPlanchar al revés."; });
        answer("TELA", 5, [](Cdtx& a) { a.texto = "foto.png"; });      // a type the sheet does not print
        answer("TELA", 9, [](Cdtx& a) { a.texto = "sin pregunta"; });  // no question in the catalogue
        answer("LAVADO", 1, [](Cdtx& a) { a.valor = 40; });
        // A base without extension: each destination adds its own, such as .syt or .pdf.
        base = (folder / "ficha").string();
    }
    // Closes windows that a failed check left open, while the database and the driver still exist.
    void TearDown() override { app.closeEverything(); }

    // The caller fills just the field that the question's type reads; the others keep their
    // defaults. Every answer belongs to CAM01.
    template <typename Fill>
    void answer(const char* policy, int question, Fill fill) {
        Cdtx a;
        a.clase_dota = "CAM01";
        a.politica = policy;
        a.pregunta = question;
        fill(a);
        db::insert(data.db(), a);
    }
    // The element is put in ctx.glo before the window opens, so the list of policies is already
    // loaded for it when the test looks.
    void open(const char* element) {
        qvdt::startProcedure("Qvdt:WndFichaCDT", [=](qvdt::Context& ctx) {
            ctx.glo.clase_dota_d = element;
            qvdt::WndFichaCdt(ctx);
        });
        app.within(kWindow).expectWindow(kWindow);
    }
    // Goes the whole way from the button to the closed preview, so the window is ready for another
    // print. It serves only destinations that write a file, since it answers the message that
    // names it.
    void printTo(const std::string& button, const std::string& destination) {
        app.within(kWindow).press(button);
        testsupport::sendReportTo(app, destination, base);
        app.answer("Aceptar");  // where the file went
        app.expectWindow("Ficha Técnica").press("Cerrar");
    }

    // Declared before the driver, so it is destroyed after it.
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    output_test::TempFolder folder;
    std::string base;
};

// Each string of rows is the mark of one policy, "1" marked and "0" not.
TEST_P(TechnicalSheet, TheMarkedPolicyPrintsEachAnswerAsItsQuestionsType) {
    open("CAM01");
    EXPECT_EQ(app.rows("?List"), (std::vector<std::string>{"0", "0"})) << "by the policy's text, none marked";
    // A click flips the mark of its row, and Enter too.
    app.clickRow("?List", 1);  // "Tela y confección"
    EXPECT_EQ(app.rows("?List"), (std::vector<std::string>{"0", "1"}));
    app.clickRow("?List", 0).clickRow("?List", 0);
    EXPECT_EQ(app.rows("?List"), (std::vector<std::string>{"0", "1"})) << "clicked twice, back as it was";
    app.doubleClickRow("?List", 0);
    EXPECT_EQ(app.rows("?List"), (std::vector<std::string>{"1", "1"})) << "a double click flips it once";
    // The click takes row 0 from "1" to "0", and Enter then brings it back to "1".
    app.clickRow("?List", 0);
    app.activate("?List", 0);
    EXPECT_EQ(app.rows("?List"), (std::vector<std::string>{"1", "1"}));
    // Enter once more clears row 0, which leaves only "Tela y confección" marked for the print
    // that follows.
    app.activate("?List", 0);
    EXPECT_EQ(app.rows("?List"), (std::vector<std::string>{"0", "1"}));
    // Four lines are expected from six answers of the policy: question 5 has a type that is not
    // printed and answer 9 has no question. LAVADO is not marked, so its temperature is missing
    // too.
    printTo("Procesar Marcados", "Archivo de texto");
    // The text file is in Windows-1252, like every file that the suite's other programs read.
    EXPECT_EQ(output_test::readBytes(base + ".syt"),
              "Tela y confecci\xF3n,Algod\xF3n, poli\xE9ster,Composici\xF3n,,,\r\n"
              "Tela y confecci\xF3n,180.5,Gramaje,,,\r\n"
              "Tela y confecci\xF3n,14.02.2026,Fecha de ensayo,,,\r\n"
              "Tela y confecci\xF3n,,Observaciones,,No usar blanqueador. Planchar al rev\xE9s.,\r\n");

    printTo("Todos", "Disco (PDF)");
    auto text = output_test::run({"pdftotext", "-layout", base + ".pdf", "-"});
    ASSERT_EQ(text.status, 0) << text.output;
    // The two sentences of the memo are looked for separately, because the page may put them on
    // different lines.
    for (const char* expected :
         {"Ficha Técnica", "Informe de Elementos", "Camisa de dril", "Cuidados de lavado", "Temperatura",
          "No usar blanqueador.", "Planchar al revés.", "Pagina 1 de 1"})
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected << "\n" << text.output;
    // The answers left out of the text file must be left out of the page as well, even when every
    // policy is printed.
    EXPECT_EQ(text.output.find("sin pregunta"), std::string::npos);
    EXPECT_EQ(text.output.find("foto.png"), std::string::npos);
    app.within(kWindow).press("Salir");
}

// Three ways of having nothing to print: an element without policies, no policy marked, and no
// element at all. The last has a message of its own.
TEST_P(TechnicalSheet, NothingChosenIsToldAndPrintsNothing) {
    open("BOT01");
    EXPECT_TRUE(app.rows("?List").empty());
    app.press("Todos").within("").expectMessage("Informacion No Indicada").answer("Aceptar");
    app.within(kWindow).type("?GLO:CLASE_DOTA_D", "CAM01");
    EXPECT_EQ(app.rows("?List").size(), 2u) << "accepting the element reloads its policies";
    // Inverting marks both policies, as none was marked, and "DesMarcar" clears them again, so
    // "Procesar Marcados" finds none although the list has two.
    app.press("Invertir").press("DesMarcar").press("Procesar Marcados");
    app.within("").expectMessage("Informacion No Indicada").answer("Aceptar");
    app.within(kWindow).type("?GLO:CLASE_DOTA_D", "").press("Todos");
    app.within("").expectMessage("Rangos No Indicados").answer("Aceptar");
    // The device dialog must not have opened: the refusals come before a destination is asked for.
    app.within(kWindow).expectNoWindow("Salida del Informe").press("Salir");
}

// Each engine gets its own run of the window tests; the TEST of the answers needs no database and
// runs once.
INSTANTIATE_TEST_SUITE_P(Engines, TechnicalSheet, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
