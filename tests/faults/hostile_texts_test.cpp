// Hostile texts: quotes, statements, wildcards, backslashes, line breaks, tabs, broken UTF-8,
// values longer than their column and impossible dates, each put in the places where a clerk or
// the data brings a text to the module: typed into the entries of its windows, stored in its
// settings and in the rows it reads. A table of texts times a table of places, on both engines and
// on real widgets. After each: nothing crashed, no statement changed meaning (every table is still
// there, with the rows it had), a search finds the row that holds the text, broken UTF-8 is shown
// repaired or refused and the row keeps its bytes, and a date entry refuses what is no date.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "assignments/queries/delivery_history.hpp"
#include "assignments/queries/stock_by_element.hpp"
#include "deliveries/by_employee/employee_deliveries.hpp"
#include "deliveries/generation/controls.hpp"
#include "deliveries/generation/lines.hpp"
#include "faults/hostile_texts.hpp"
#include "reports/deliveries/voucher_data.hpp"
#include "reports/deliveries/voucher_window.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/ui/option.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "shell/procedures.hpp"
#include "shell/tree.hpp"
#include "suite/demo/demo.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"
#include "support/demo_generation.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

using db::Sql;
using faults::Hostile;
using faults::hostileTexts;

// What an entry can hold as it is: valid UTF-8 without line breaks or tabs (a line break typed is
// Enter, which accepts the entry, and a tab moves on to the next control).
bool typable(const std::string& text) {
    return values::isValidUtf8(text) && text.find_first_of("\r\n\t") == std::string::npos;
}

// The rows of every table: a statement whose meaning a text changed would have dropped one or
// changed what it holds. A table that is gone fails the count.
std::map<std::string, std::int64_t> rowCounts(db::Connection& c) {
    std::map<std::string, std::int64_t> counts;
    for (const db::TableInfo* t : suite::allTables())
        // A setting read for the first time is recorded with its default, as it should be.
        if (t->name() != "VSV")
            counts[t->name()] =
                db::asInteger(c.single(Sql{"SELECT COUNT(*) FROM "} << Sql::identifier(t->name())));
    return counts;
}

// Stores an ordinary row.
template <typename R>
void add(db::Connection& c, R row) {
    db::insert(c, row);
}

// The tables whose rows changed in number, as "DLE 3 -> 0"; blank when none did.
std::string changedTables(const std::map<std::string, std::int64_t>& before,
                          const std::map<std::string, std::int64_t>& after) {
    std::string changed;
    for (const auto& [table, count] : after) {
        auto was = before.find(table);
        std::int64_t earlier = was == before.end() ? -1 : was->second;
        if (earlier != count)
            changed += table + " " + std::to_string(earlier) + " -> " + std::to_string(count) + "; ";
    }
    return changed;
}

struct Trial {
    const Hostile& hostile;
    testsupport::ModuleDatabase& data;
    ui::Driver& app;
    std::filesystem::path folder;

    const std::string& text() const { return hostile.text; }
    bool broken() const { return !values::isValidUtf8(text()); }
    // What a text column of `capacity` characters holds of the text.
    std::string held(const db::TableInfo& table, const char* column) const {
        return values::stored(text(), table.column(column)->capacity);
    }
    // Stores a row that holds the text. PostgreSQL refuses broken UTF-8, which is the one
    // acceptable refusal; false when the row was refused.
    template <typename R>
    bool store(R row) {
        try {
            db::insert(data.db(), row);
            return true;
        } catch (const db::Error& e) {
            EXPECT_TRUE(broken() && data.database().engine() == db::Engine::Postgres)
                << "a row refused: " << e.what();
            return false;
        }
    }
    // Answers whatever the module asks until it asks nothing more, and closes with Esc every
    // window that opened over `keep` (a lookup the entry opened, for one). A failed statement is
    // never right here: a text changed what it does.
    void answerAll(const std::string& keep) {
        bool closing = false;  // the last thing done was Esc: a question now asks whether to close
        for (int round = 0; round < 30; ++round) {
            auto front = app.controls();
            if (!front.empty() && front.front().kind == ui::Driver::Control::Kind::Answer) {
                std::string shown = app.messageText();
                std::vector<std::string> buttons;
                buttons.reserve(front.size());
                for (const auto& c : front) buttons.push_back(c.name);
                auto has = [&](const char* b) {
                    return std::find(buttons.begin(), buttons.end(), b) != buttons.end();
                };
                if (has("Terminar el programa")) ADD_FAILURE() << "a statement failed: " << shown;
                const char* yes = closing ? "Sí" : "No";
                app.answer(has("Continuar") ? "Continuar"
                           : has(yes)       ? yes
                           : has("Aceptar") ? "Aceptar"
                                            : buttons.back());
                closing = false;
            } else if (!front.empty() && front.front().kind == ui::Driver::Control::Kind::Popup) {
                app.choosePopup("");
            } else if (auto titles = app.windowTitles(); !titles.empty() && titles.back() != keep) {
                app.key("Esc");
                closing = true;
            } else {
                return;
            }
        }
        ADD_FAILURE() << "the module kept asking";
    }
    void expectRowsAsTheyWere(const std::map<std::string, std::int64_t>& before) {
        try {
            EXPECT_EQ(changedTables(before, rowCounts(data.db())), "");
        } catch (const db::Error& e) {
            ADD_FAILURE() << "a table is gone: " << e.what();
        }
    }
};

// A list's column, row by row, with the rows' first column as keys.
std::map<std::string, std::string> cells(ui::Driver& app, const std::string& list, int column) {
    auto keys = app.rows(list);
    auto values = app.rows(list, column);
    std::map<std::string, std::string> out;
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) out[keys[i]] = values[i];
    return out;
}

struct Place {
    const char* what;
    std::function<void(Trial&)> run;
};

// The element catalogue's stock query: the key entry locates, the description entry searches.
void elementSearch(Trial& t) {
    t.data.grant({"Qvdt:SlcExisCDT"});
    add(t.data.db(), suite::Cdt{"A10", "Camisa de dril"});
    std::string held = t.held(suite::Cdt::table(), "DESCRIPCION");
    bool kept = t.store(suite::Cdt{"HOSTIL", t.text()});
    auto before = rowCounts(t.data.db());

    qvdt::startProcedure("Qvdt:SlcExisCDT", qvdt::SlcExisCdt);
    t.app.expectWindow("Existencias por Elemento");
    if (kept) {
        std::string shown = cells(t.app, "?Browse:1", 1)["HOSTIL"];
        EXPECT_TRUE(values::isValidUtf8(shown)) << "what the list shows is text";
        if (!t.broken()) {
            EXPECT_EQ(shown, std::string{values::clip(held)});
        }
    }
    t.app.type("?CDT:CLASE_DOTA", t.text());
    t.answerAll("Existencias por Elemento");
    t.app.press("Por Descripción").type("?loc:Descripcion", typable(held) ? held : t.text());
    t.answerAll("Existencias por Elemento");
    auto found = t.app.rows("?Browse:1");
    if (kept && typable(held)) {
        EXPECT_NE(std::find(found.begin(), found.end(), "HOSTIL"), found.end())
            << "the search finds the row whose description it is";
    }
    t.app.press("Salir");
    ui::waitForAllOptions();
    t.expectRowsAsTheyWere(before);
    if (kept) {
        EXPECT_EQ(db::fetch<suite::Cdt>(t.data.db(), {std::string{"HOSTIL"}})->descripcion, held);
    }
}

// The delivery history: the employee's surname and trade, located by the surname.
void surnameLocator(Trial& t) {
    t.data.grant({"Qvdt:SlcEMPDTE"});
    suite::Emp other{"E1", "Alvarez", "Ana"};
    suite::Emp hostile{"E9", t.text(), "Luz"};
    for (suite::Emp* e : {&other, &hostile}) e->compania = "01";
    other.oficio = "SOL";
    hostile.oficio = "HOS";
    db::insert(t.data.db(), other);
    std::string held = t.held(suite::Emp::table(), "APELLIDO");
    bool kept = t.store(hostile) && t.store(suite::Dts{"Oficio", "HOS", t.text()});
    auto before = rowCounts(t.data.db());

    qvdt::startProcedure("Qvdt:SlcEMPDTE", qvdt::SlcEmpDte);
    t.app.expectWindow("Historia Entregas por Empleado");
    if (kept) {
        EXPECT_TRUE(values::isValidUtf8(cells(t.app, "?Browse:1", 1)["E9"]));
        EXPECT_TRUE(values::isValidUtf8(cells(t.app, "?Browse:1", 8)["E9"])) << "the trade's description";
    }
    t.app.press("Por Apellido").type("?EMP:APELLIDO", typable(held) ? held : t.text());
    t.answerAll("Historia Entregas por Empleado");
    if (kept && typable(held)) {
        auto rows = t.app.rows("?Browse:1");
        int at = t.app.current("?Browse:1");
        ASSERT_GE(at, 0);
        EXPECT_EQ(rows.at(static_cast<std::size_t>(at)), "E9") << "the locator goes to the surname typed";
    }
    t.app.press("Salir");
    ui::waitForAllOptions();
    t.expectRowsAsTheyWere(before);
    if (kept) {
        EXPECT_EQ(db::fetch<suite::Emp>(t.data.db(), {std::string{"E9"}})->apellido, held);
    }
}

// The menu tree's search box.
void treeSearch(Trial& t) {
    t.data.grant({"Qvdtm:TreeApp"});
    auto before = rowCounts(t.data.db());
    qvdt::startProcedure("Qvdtm:TreeApp", qvdt::shell::TreeApp);
    t.app.expectWindow("Dotación de Empleados");
    auto rows = t.app.rows("?LIST1");
    t.app.type("?LOC:FIND", t.text());
    t.answerAll("Dotación de Empleados");
    EXPECT_EQ(t.app.rows("?LIST1"), rows) << "a search changes no row of the tree";
    t.answerAll("");
    ui::waitForAllOptions();
    t.expectRowsAsTheyWere(before);
}

constexpr const char* kVouchers = "Comprobantes de Entrega";

void openVouchers() {
    qvdt::startProcedure("nom02866", [](qvdt::Context& ctx) {
        ctx.glo.fch_ini = vouchertest::kStart;
        ctx.glo.fch_fnl = vouchertest::kEnd;
        ctx.glo.fch_etg = vouchertest::kDelivered;
        ctx.glo.e_d = "1001";
        ctx.glo.e_h = "1002";
        ctx.glo.bodega = "01";
        ctx.glo.traninvsalida = "SD";
        qvdt::Nom02866(ctx);
    });
}

// The voucher window's entries: dates, ranges of codes with their lookups, the observations.
void voucherEntries(Trial& t) {
    t.data.grant({"nom02866", "nom02866r", "nom02866r2", "Qvdt:WinClaDLEComp"});
    vouchertest::fillCatalogue(t.data.db());
    suite::Emp e = vouchertest::employee("1001", "Gómez", "Andrés", "M", "001");
    db::insert(t.data.db(), e);
    add(t.data.db(), vouchertest::line("C1", e, "CAM01", 2, "M"));
    auto before = rowCounts(t.data.db());

    openVouchers();
    t.app.expectWindow(kVouchers);
    for (const char* date : {"?GLO:FCH_INI", "?GLO:FCH_FNL"}) {
        std::string shown = t.app.text(date);
        t.app.type(date, t.text());
        t.answerAll(kVouchers);
        EXPECT_EQ(t.app.text(date), shown) << date << " refuses what is no date";
    }
    for (const char* code : {"?GLO:E_D", "?GLO:E_H", "?glo:dte_d", "?glo:dte_h"}) {
        t.app.within(kVouchers).type(code, t.text());
        t.app.within("");
        t.answerAll(kVouchers);
    }
    t.app.within(kVouchers).type("?GLO:OBSERVACION", t.text());
    t.app.within(kVouchers).press("Cancelar");
    t.app.within("");
    t.answerAll("");
    ui::waitForAllOptions();
    t.expectRowsAsTheyWere(before);
}

// The employee's surname, the element's description, the trade's description and the name of
// the clerk who delivers (a setting), printed on an original voucher to a PDF.
void voucherPrint(Trial& t) {
    t.data.grant({"nom02866", "nom02866r", "nom02866r2", "Qvdt:WinClaDLEComp"});
    t.data.setting("Rpt:Logo", "");
    vouchertest::fillCatalogue(t.data.db());
    suite::Vsv clerk{"qvdt:nombrefun", "Nombre del Funcionario que entrega la dotacion", "Alfanumerica",
                     t.text()};
    suite::Emp e = vouchertest::employee("1001", t.text(), "Andrés", "M", "001");
    e.oficio = "HOS";
    bool kept = t.store(clerk) && t.store(e) && t.store(suite::Dts{"Oficio", "HOS", t.text()});
    if (!kept) return;
    t.data.db().execute(Sql{"UPDATE CDT SET DESCRIPCION = "}
                        << t.held(suite::Cdt::table(), "DESCRIPCION")
                        << " WHERE CLASE_DOTA = " << std::string{"CAM01"});
    add(t.data.db(), vouchertest::line("C1", e, "CAM01", 2, "M"));

    openVouchers();
    std::string base = (t.folder / "recibos").string();
    t.app.within(kVouchers).press("Informe").choosePopup("Personalizado");
    t.app.within("Clasificacion para Recibos de Dotacion").press("?ContinuarInforme");
    t.app.within("").expectMessage("No Indico Clasificacion").answer("Aceptar");
    testsupport::sendReportTo(t.app, "Disco (PDF)", base);
    t.app.expectMessage("El informe se guardó en el archivo").answer("Aceptar");
    t.app.expectWindow("Comprobante de Entrega Personalizado").press("Cerrar");
    t.app.within(kVouchers).press("Cancelar");
    t.app.within("");
    t.answerAll("");
    ui::waitForAllOptions();

    std::string pdf = vouchertest::pdfText(base + ".pdf");
    EXPECT_NE(pdf.find("Andrés"), std::string::npos) << "the voucher was printed";
    if (typable(t.text()) && values::characterCount(t.text()) < 20) {
        EXPECT_GE(vouchertest::count(pdf, t.text()), 2) << "the surname and the clerk, as they are:\n" << pdf;
    }
    EXPECT_EQ(db::fetch<suite::Dle>(t.data.db(), {std::string{"C1"}, std::string{"1001"}})->estado, "E")
        << "the original marked its line";
    EXPECT_EQ(db::fetch<suite::Emp>(t.data.db(), {std::string{"1001"}})->apellido,
              t.held(suite::Emp::table(), "APELLIDO"));
    EXPECT_EQ(testsupport::invariantViolations(t.data.db()), std::vector<std::string>{});
}

// Every setting of the demo company holding the text, then every option of the menu tree opened
// and closed again.
void settingsEverywhere(Trial& t) {
    suite::installSiblings();
    suite::fillDemo(t.data.db(), {.employees = 20, .elements = 6});
    for (const auto& procedure : qvdt::shell::exportedProcedures()) t.data.grant({procedure.key});
    std::string held = t.held(suite::Vsv::table(), "VALOR");
    std::vector<std::string> keys;
    try {
        for (suite::Vsv setting : db::select<suite::Vsv>(t.data.db())) {
            setting.valor = t.text();
            db::update(t.data.db(), setting);
            keys.push_back(setting.idvariable);
        }
    } catch (const db::Error& e) {
        EXPECT_TRUE(t.broken() && t.data.database().engine() == db::Engine::Postgres) << e.what();
        return;
    }
    auto before = rowCounts(t.data.db());

    qvdt::startProcedure("Qvdtm:TreeApp", qvdt::shell::TreeApp);
    t.answerAll("Dotación de Empleados");
    t.app.expectWindow("Dotación de Empleados");
    t.app.press("Expandir Todo");
    for (const std::string& caption : t.app.rows("?LIST1")) {
        SCOPED_TRACE(caption);
        t.app.choose(caption);
        t.answerAll("Dotación de Empleados");
    }
    t.answerAll("");
    ui::waitForAllOptions();
    // Only the warehouse that the tree creates may be new, and only when a setting asked for it.
    auto after = rowCounts(t.data.db());
    after["BDG"] = before["BDG"];
    EXPECT_EQ(changedTables(before, after), "");
    for (const std::string& key : keys) {
        EXPECT_EQ(db::fetch<suite::Vsv>(t.data.db(), {key})->valor, held) << key << " as it was stored";
    }
}

// The logo that the report's output window takes as typed, read by the next option that shows it:
// the deliveries by employee, which looks for the file.
void reportLogo(Trial& t) {
    suite::fillDemo(t.data.db(), {.employees = 5, .elements = 3, .pastDelivery = false});
    t.data.grant({"Qvdt:SlcEntEMP"});
    std::mutex guard;  // the failure is told on the option's thread
    std::string failure;
    ui::onOptionFailure([&](const ui::OptionFailure& f) {
        std::lock_guard lock{guard};
        failure = f.what;
    });
    qvdt::startProcedure("Qvdt:SlcEntEMP", [&](qvdt::Context& ctx) {
        ctx.brf.logo = t.text();
        ctx.glo.fch_etg = values::Clock::today();  // a year whose minimum salary the demo knows
        qvdt::SlcEntEmp(ctx);
    });
    t.app.settle();
    ui::onOptionFailure({});
    std::lock_guard lock{guard};
    EXPECT_EQ(failure, "") << "the window opens with the logo it cannot find";
    t.app.expectWindow("Entrega de Elementos por Empleado");
    t.answerAll("");
    ui::waitForAllOptions();
}

// The demo company's employees, elements and trades all named with the text, then the period's
// generation: each line keeps what it copies of its employee, cut to its column, and the
// deliveries keep their invariants.
void generation(Trial& t) {
    suite::fillDemo(t.data.db(), {.employees = 20, .elements = 6, .pastDelivery = false});
    auto& c = t.data.db();
    try {
        db::Transaction tx{c};
        c.execute(Sql{"UPDATE EMP SET APELLIDO = "}
                  << t.held(suite::Emp::table(), "APELLIDO")
                  << ", NOMBRE = " << t.held(suite::Emp::table(), "NOMBRE"));
        c.execute(Sql{"UPDATE CDT SET DESCRIPCION = "} << t.held(suite::Cdt::table(), "DESCRIPCION"));
        c.execute(Sql{"UPDATE OFI SET DESCRIPCION = "} << t.held(suite::Ofi::table(), "DESCRIPCION"));
        c.execute(Sql{"UPDATE DTS SET DESCRIPCION = "} << t.held(suite::Dts::table(), "DESCRIPCION"));
        tx.commit();
    } catch (const db::Error& e) {
        EXPECT_TRUE(t.broken() && t.data.database().engine() == db::Engine::Postgres) << e.what();
        return;
    }
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        qvdt::generation::createControls(ctx, {});
        auto numbers = testsupport::periodControls(ctx);
        auto result = qvdt::generation::generateLines(ctx, numbers, testsupport::generationSettings(ctx));
        EXPECT_GT(result.written, 0);
        std::string name =
            t.held(suite::Emp::table(), "APELLIDO") + " " + t.held(suite::Emp::table(), "NOMBRE");
        std::string copied = values::stored(name, suite::Dle::table().column("APELLIDO")->capacity);
        for (const auto& line : db::select<suite::Dle>(ctx.db())) {
            EXPECT_EQ(line.apellido, copied) << line.empleado;
        }
        EXPECT_EQ(testsupport::invariantViolations(ctx.db(), {{numbers.begin(), numbers.end()}}),
                  std::vector<std::string>{});
    });
}

// What the engine's own client prints for a statement handed to it in a file, or nullopt when
// it refused the statement.
std::optional<std::string> runByTheEngine(const Trial& t, const std::string& statement) {
    std::filesystem::path file = t.folder / "statement.sql";
    {
        std::ofstream out{file, std::ios::binary};
        out << statement;
    }
    const testsupport::TestDatabase& target = t.data.database();
    std::string command =
        target.engine() == db::Engine::Sqlite
            // As an argument: the client's line reader would drop a carriage return.
            ? "sqlite3 -bail '" + target.target() + "' \"$(cat '" + file.string() + "')\""
            : "psql -X -q -At -v ON_ERROR_STOP=1 '" + target.target() + "' -f '" + file.string() + "'";
    std::string printed;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return std::nullopt;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) printed.append(buffer, n);
    if (pclose(pipe) != 0) return std::nullopt;
    if (!printed.empty() && printed.back() == '\n') printed.pop_back();
    return printed;
}

// A statement as the stop message shows it and the clipboard takes it, with the text written as
// a literal: the engine's own client, given it to run, gives back the very text (clipped, as a
// bound text is), and every table keeps its rows. Only broken UTF-8 may be refused, by the server.
void shownStatement(Trial& t) {
    auto before = rowCounts(t.data.db());
    std::string shown = (Sql{"SELECT "} << t.text()).render(t.data.db().dialect());
    auto printed = runByTheEngine(t, shown);
    if (!printed) {
        EXPECT_TRUE(t.broken() && t.data.database().engine() == db::Engine::Postgres) << "refused: " << shown;
    } else {
        EXPECT_EQ(*printed, std::string{values::clip(t.text())}) << shown;
    }
    EXPECT_EQ(qvlq::fnsqlfmt(t.text()), shown.substr(7)) << "the suite's literal is the shown one";
    t.expectRowsAsTheyWere(before);
}

const std::vector<Place>& places() {
    static const std::vector<Place> all{
        {"the element search", elementSearch},  {"the surname locator", surnameLocator},
        {"the menu tree's search", treeSearch}, {"the voucher window's entries", voucherEntries},
        {"a printed voucher", voucherPrint},    {"every setting", settingsEverywhere},
        {"a shown statement", shownStatement},  {"a generation", generation},
        {"a report's logo", reportLogo},
    };
    return all;
}

class HostileTexts : public ::testing::TestWithParam<db::Engine> {};

TEST_P(HostileTexts, NoTextInAnyPlaceCrashesChangesAStatementOrCorruptsARow) {
    auto folder = std::filesystem::path{::testing::TempDir()} / ("hostile_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    ui::Driver app;
    for (const Place& place : places()) {
        for (const Hostile& hostile : hostileTexts()) {
            SCOPED_TRACE(std::string{place.what} + " with " + hostile.what);
            testsupport::ModuleDatabase data{GetParam()};
            Trial trial{hostile, data, app, folder};
            try {
                place.run(trial);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            app.within("");
            app.closeEverything();
        }
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Engines, HostileTexts, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
