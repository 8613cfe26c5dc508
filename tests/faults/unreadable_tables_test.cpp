// Every procedure that the module exports, opened by its exported name on the demo company (a
// window with what the clerk does in it, a report run to its end, a function called), with each
// table that it reads made unreadable in turn: the table is renamed before the procedure starts
// (or, for a few, once it has opened on readable tables, before what the clerk does next) and
// given its name back once it has ended. Each time the clerk is told in the stop dialog, goes
// on, and the option goes on too: it never ends with "terminó por un error". Afterwards the tables
// hold what they held and the deliveries and the stock keep their invariants. Both engines.
//
// The table below names every exported procedure: with the tables it reads, or with the reason it
// is left out. With DOTACION_UNREADABLE_SURVEY set, each procedure is tried with every table of
// the module's data instead, and what each try showed is printed, for keeping the table up to
// date.

#include <gtest/gtest.h>

#include <unistd.h>
#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "common/pass_through.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/ui/option.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "shell/procedures.hpp"
#include "suite/demo/demo.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;
using Kind = ui::Driver::Control::Kind;
namespace fs = std::filesystem;

constexpr const char* kStopButton = "Terminar el programa";
constexpr const char* kDevice = "Salida del Informe";

// What the clerk does once the procedure is open; what it puts in front of the clerk meanwhile
// (messages, the stop dialog, the output device) is answered after each step.
using Step = std::function<void(ui::Driver&)>;

Step press(std::string control) {
    return [control](ui::Driver& app) { app.press(control); };
}
Step typeIn(std::string control, std::string text) {
    return [control, text](ui::Driver& app) { app.type(control, text); };
}
Step selectRow(std::string control, int row) {
    return [control, row](ui::Driver& app) { app.select(control, row); };
}

// What one try showed the clerk.
struct Seen {
    std::vector<std::string> stops;     // stop dialogs
    std::vector<std::string> messages;  // other messages
    std::vector<std::string> ended;     // options ended by the last handler
    std::vector<std::string> missing;   // steps that found nothing to act on
    std::vector<std::string> open;      // windows open once the steps were done
    int devices = 0;                    // output devices asked for: reports that ran
    std::string clipboard;              // what the clipboard held afterwards
};

// What a Part says of one table's failure, beyond the stop dialog that every try checks.
using Check = std::function<void(const Seen&)>;

constexpr const char* kUntouched = "portapapeles sin tocar";

// The full form with the table's prefix between the error and the driver's message.
Check full(std::string prefix) {
    return [prefix](const Seen& seen) {
        std::string start = std::string{qvdt::kStatementFailed} + " " + prefix + " ";
        EXPECT_TRUE(std::any_of(seen.stops.begin(), seen.stops.end(),
                                [&](const std::string& s) { return s.rfind(start, 0) == 0; }))
            << "told as \"" << start << "...\": " << ::testing::PrintToString(seen.stops);
    };
}
// The statement was copied to the clipboard (true), or the clipboard was left alone.
Check copied(bool yes) {
    return [yes](const Seen& seen) {
        if (yes)
            EXPECT_EQ(seen.clipboard.rfind("SELECT", 0), 0u) << seen.clipboard;
        else
            EXPECT_EQ(seen.clipboard, kUntouched);
    };
}
Check stays(std::string title) {
    return [title](const Seen& seen) {
        EXPECT_NE(std::find(seen.open.begin(), seen.open.end(), title), seen.open.end())
            << title << " stays open: " << ::testing::PrintToString(seen.open);
    };
}
Check says(std::string text) {
    return [text](const Seen& seen) {
        EXPECT_NE(std::find(seen.messages.begin(), seen.messages.end(), text), seen.messages.end())
            << ::testing::PrintToString(seen.messages);
    };
}
Check reportRuns() {
    return [](const Seen& seen) { EXPECT_GE(seen.devices, 1) << "the report still runs"; };
}
Check allOf(std::vector<Check> checks) {
    return [checks](const Seen& seen) {
        for (const Check& c : checks) c(seen);
    };
}

// The groups of procedures, each tried in a case of its own so that they run side by side.
enum class Group { Elements, Deliveries, AssignmentReports, DeliveryReports };

struct Case {
    const char* name;  // the exported name
    Group group;
    std::vector<std::string> tables;  // each made unreadable in turn
    std::vector<Step> steps = {};
    // What the caller sets before starting it (a form's request and record, a window's element).
    std::function<void(qvdt::Context&)> prime = {};
    std::vector<std::string> arguments = {};
    const char* leftOut = nullptr;           // why the procedure is not tried
    std::map<std::string, Check> told = {};  // by table: what its Part says of the failure
    // The table becomes unreadable only once the procedure has opened on readable tables: what
    // the clerk does next meets the failure in the middle of the window's life.
    bool midway = false;
};

// A report started by name writes its text file in the test's folder, so that it ends without
// a printer; the shell still asks for the device first.
std::string gOutput;
void toFile(qvdt::Context& ctx) {
    ctx.brf.destino = "Archivo";
    ctx.brf.tmpfile = gOutput;
}

// The demo's first employee and first delivery control, read before any table is renamed.
suite::Emp gFirstEmployee;
suite::Dlc gFirstControl;

// Blank upper bounds, which the window fills from the catalogues before its report.
void blankUpperBounds(qvdt::Context& ctx) {
    ctx.glo.cco_fnl.clear();
    ctx.glo.dte_h.clear();
    toFile(ctx);
}

// The element range over the whole catalogue, as an options window leaves it.
void wholeCatalogue(qvdt::Context& ctx) {
    ctx.glo.clase_dota_d = "A";
    ctx.glo.clase_dota_h = "ZZZ";
    toFile(ctx);
}

// The first employee in the employee buffer, and an insert request.
void insertForFirstEmployee(qvdt::Context& ctx) {
    ctx.buffer<suite::Emp>() = gFirstEmployee;
    ctx.globalRequest = suite::InsertRecord;
}

// The first delivery control in its buffer, with `request`.
void onFirstControl(qvdt::Context& ctx, int request) {
    ctx.buffer<suite::Dlc>() = gFirstControl;
    ctx.globalRequest = request;
}

constexpr const char* kSheet = "Impresión de Ficha Técnica";
constexpr const char* kNoRows = "No hay registros para procesar";
constexpr const char* kNoMinimum = "Tabla ESSO SAL_MIN_LEGA = 0  ";

// The error and the driver's message, with no table and no statement after them.
void driverMessageAlone(const Seen& seen) {
    ASSERT_FALSE(seen.stops.empty());
    for (const std::string& said : seen.stops) {
        EXPECT_EQ(said.rfind(qvdt::kStatementFailed, 0), 0u) << said;
        EXPECT_NE(said.rfind(std::string{qvdt::kStatementFailed} + " DLE ", 0), 0u) << said;
        EXPECT_FALSE(said.ends_with("TLL_DTE")) << said;
    }
}
// The error, the driver's message and the statement, with no table between them.
void withoutTable(const Seen& seen) {
    ASSERT_FALSE(seen.stops.empty());
    const std::string& said = seen.stops.front();
    std::string afterError = said.substr(std::string_view{qvdt::kStatementFailed}.size());
    EXPECT_NE(said.find("SELECT"), std::string::npos) << said;
    EXPECT_NE(afterError.rfind(" CDT ", 0), 0u) << said;
}

// Reasons for leaving a procedure out.
constexpr const char* kReadsOnChoice =
    "opens without reading the module's tables; what it reads follows the clerk's choices in it";
constexpr const char* kHandShake = "starts or ends the module for its host, reading no table";
constexpr const char* kOverItsBuffer =
    "works on the record its caller leaves in the buffer, without a statement";

const std::vector<Case>& cases() {
    using G = Group;
    static const std::vector<Case> all{
        // Elements and assignments.
        {"QVDT:SLCDRSCDT", G::Elements, {"DTS", "DRS"}},
        {"QVDT:SLCDTE", G::Elements, {"EMP", "CDT", "DRS", "DTE"}},
        {"QVDT:SLCEMPDTE", G::Elements, {"DTR", "DTS", "EMP", "CDT", "DTE", "DLE"}},
        {"QVDT:SLCFORDEF", G::Elements, {"TRC"}},
        {"QVDT:BRWDEFPORESTRU", G::Elements, {"DTS", "EMP", "CDT", "DRS", "DTE"}},
        {"QVDT:TAGCDT", G::Elements, {"DTS", "CDT"}},
        {"QVDT:WINASIDRS", G::Elements, {}, {}, {}, {}, kReadsOnChoice},
        {"QVDT:WNDFICHACDT",
         G::Elements,
         {"CDT", "PLX", "CDTP", "CDTX"},
         {press("?Todos")},
         [](qvdt::Context& ctx) {
             ctx.glo.clase_dota_d = "BOTAS";
             toFile(ctx);
         },
         {},
         nullptr,
         // The policies are not listed, so there is none to print; the answers are not printed.
         {{"CDTP", allOf({full("CDTP"), copied(false), stays(kSheet), says("Informacion No Indicada")})},
          {"CDTX", allOf({full("CDTX"), copied(false), stays(kSheet), reportRuns()})}}},
        {"QVDT:RPTFICHACDT", G::Elements, {"CDT"}, {}, toFile},
        {"WNDT:WINRPTCDT", G::Elements, {}, {}, {}, {}, kReadsOnChoice},
        {"WNDT:RPTCDT", G::Elements, {"CDT"}, {}, toFile},
        {"QVDT:SLCEXISCDT",
         G::Elements,
         {"CDT", "DLE"},
         {},
         {},
         {},
         nullptr,
         {{"DLE", allOf({full("DLE"), copied(false), stays("Existencias por Elemento")})}}},
        {"QVDT:WINRPTEXISCDT",
         G::Elements,
         {"CDT", "DLE", "SAI"},
         {press("?Button3")},
         wholeCatalogue,
         {},
         nullptr,
         {{"DLE", allOf({full("DLE"), copied(false), reportRuns(),
                         stays("Informe de Existencias de Elementos de Dotación")})}}},
        {"QVDT:RPTEXISCDT",
         G::Elements,
         {"CDT", "DLE", "SAI"},
         {},
         wholeCatalogue,
         {},
         nullptr,
         {{"DLE", allOf({full("DLE"), copied(false)})}}},
        {"QVDT:RPTEXISCDT_ANTES", G::Elements, {"CDT", "DLE"}, {}, toFile},
        // Opened on readable tables, then a table fails before what the clerk does next.
        {"QVDT:SLCEXISCDT",
         G::Elements,
         {"DLE"},
         {typeIn("?CDT:CLASE_DOTA", "Z")},
         {},
         {},
         nullptr,
         {{"DLE", allOf({full("DLE"), copied(false), stays("Existencias por Elemento")})}},
         true},
        {"QVDT:WINRPTEXISCDT",
         G::Elements,
         {"CDT", "DLE"},
         {press("?Button3")},
         wholeCatalogue,
         {},
         nullptr,
         {{"DLE", allOf({full("DLE"), copied(false), reportRuns(),
                         stays("Informe de Existencias de Elementos de Dotación")})}},
         true},
        {"QVDT:WNDFICHACDT",
         G::Elements,
         {"CDTP", "PLX", "CDTX"},
         {press("?Todos")},
         [](qvdt::Context& ctx) {
             ctx.glo.clase_dota_d = "BOTAS";
             toFile(ctx);
         },
         {},
         nullptr,
         {{"CDTX", allOf({full("CDTX"), copied(false), stays(kSheet), reportRuns()})}},
         true},

        // The host's hand-shake with the module, listed first by the program.
        {"QVDT:INIT", G::Deliveries, {}, {}, {}, {}, kHandShake},
        {"QVDT:KILL", G::Deliveries, {}, {}, {}, {}, kHandShake},

        // Deliveries.
        {"QVDTM:TREEAPP",
         G::Deliveries,
         {},
         {},
         {},
         {},
         "besides the suite's menu and rights it reads only the main warehouse, whose failure ends the "
         "program by design: the tree's own tests try it"},
        {"WNDT:WINSLCFORETG", G::Deliveries, {}, {}, {}, {}, kReadsOnChoice},
        {"WVDT:MNJDTERLS", G::Deliveries, {}, {}, {}, {}, kReadsOnChoice},
        {"QVDT:SLCTAGDLC", G::Deliveries, {"DLC"}},
        // Started by name it generates no control, but reads the legal minimum salary first.
        {"QVDT:RPTGENDLE",
         G::Deliveries,
         {"ESSO"},
         {},
         toFile,
         {},
         nullptr,
         {{"ESSO", allOf({full("ESSO"), says(kNoMinimum), reportRuns()})}}},
        {"QVDT:EXPDLESIESA", G::Deliveries, {}, {}, {}, {}, kReadsOnChoice},
        {"WVDT:SLCDLC", G::Deliveries, {"EMP", "CDT", "DLC", "DLE"}},
        {"QVDT:SLCENTEMP",
         G::Deliveries,
         {"ESSO", "EMP", "DLE"},
         {},
         [](qvdt::Context& ctx) { ctx.glo.fch_etg = values::Clock::today(); },
         {},
         nullptr,
         // Told, then as a year without a minimum salary: the window says so and closes.
         {{"ESSO", allOf({full("ESSO"), says(kNoMinimum)})}}},
        {"WNDT:FRMDLEPOREMP", G::Deliveries, {"CDT"}, {}, insertForFirstEmployee},
        {"WVDT:BRWDLC", G::Deliveries, {"EMP", "DLC", "DLE"}},
        {"QVDT:TAGDLCC", G::Deliveries, {"CDT", "DLC"}},
        {"QVDT:SLCDLE", G::Deliveries, {"DLC", "DLE"}, {}, {}, {"1"}},
        {"WVDT:FRMDLC",
         G::Deliveries,
         {"CDT"},
         {},
         [](qvdt::Context& ctx) { onFirstControl(ctx, suite::InsertRecord); }},
        {"WVDT:FRMDLE",
         G::Deliveries,
         {"EMP", "CDT"},
         {},
         [](qvdt::Context& ctx) { onFirstControl(ctx, suite::InsertRecord); }},
        {"WVDT:BRWDTE",
         G::Deliveries,
         {"EMP", "CDT", "DTE"},
         {},
         [](qvdt::Context& ctx) { onFirstControl(ctx, suite::SelectRecord); }},
        {"QVDT:DISRMPTODLE", G::Deliveries, {}, {}, {}, {}, kOverItsBuffer},
        {"QVDT:DISRMPTODTE", G::Deliveries, {}, {}, {}, {}, kOverItsBuffer},
        {"VERIFICARSLR",
         G::Deliveries,
         {},
         {},
         {},
         {},
         "reads only the payroll's salaries, through its services"},
        {"O_VALIDECPTD", G::Deliveries, {"CPDT"}, {}, {}, {"1", "2"}},
        {"WVDT:SLCDLC", G::Deliveries, {"DLE"}, {selectRow("?Browse:1", 1)}, {}, {}, nullptr, {}, true},

        // Assignment reports.
        {"QVDT:FRMDTEQCL", G::AssignmentReports, {}, {}, {}, {}, "edits the classification row in memory"},
        {"WNDT:WINDTECLA", G::AssignmentReports, {"DTR", "TRC"}},
        {"WNDT:WINRPTDLEDRS", G::AssignmentReports, {"DTR", "TRC"}},
        {"WVDT:WININFDOT", G::AssignmentReports, {}, {}, {}, {}, kReadsOnChoice},
        {"WNDT:WININFGEN", G::AssignmentReports, {}, {}, {}, {}, kReadsOnChoice},
        {"WNDT:RPTDLEDRS",
         G::AssignmentReports,
         {"DTR", "DTS", "CDT", "DLE"},
         {},
         toFile,
         {},
         nullptr,
         {{"DLE", allOf({full("DLE"), copied(true), says(kNoRows)})}}},
        {"QVDT:RPTDLEEMP",
         G::AssignmentReports,
         {"CDT", "DLE"},
         {},
         toFile,
         {},
         nullptr,
         {{"DLE", allOf({full("DLE"), copied(true), says(kNoRows)})}}},
        {"WNDT:RPTDRSCDT",
         G::AssignmentReports,
         {"DTR", "DTS", "CDT", "DRS"},
         {},
         toFile,
         {},
         nullptr,
         {{"DRS", allOf({full("DRS"), copied(true), says(kNoRows)})}}},
        {"WNDT:RPTDTEEMPCLACTL", G::AssignmentReports, {"EMP", "CDT", "DTE"}, {}, toFile},
        {"WNDT:RPTDTEEMPCLA", G::AssignmentReports, {"EMP", "CDT", "DTE"}, {}, toFile},
        {"WNDT:RPTDTECLA", G::AssignmentReports, {"EMP", "CDT", "DTE"}, {}, toFile},
        {"WNDT:RPTDTEG", G::AssignmentReports, {"EMP", "CDT", "DTE"}, {}, toFile},
        {"WNDT:RPTDTERESUMIDO",
         G::AssignmentReports,
         {"EMP", "CDT", "DTE", "DLE"},
         {},
         toFile,
         {},
         nullptr,
         {{"DTE", allOf({full("DTE"), copied(true)})}, {"DLE", allOf({driverMessageAlone, copied(false)})}}},

        // Delivery reports and vouchers.
        {"QVDT:WINRPTDLE", G::DeliveryReports, {"DTR", "TRC"}},
        {"NOM02863", G::DeliveryReports, {}, {}, {}, {}, kReadsOnChoice},
        {"NOM02864", G::DeliveryReports, {}, {}, {}, {}, kReadsOnChoice},
        {"NOM02865",
         G::DeliveryReports,
         {"OFI", "EMP", "CDT", "DLE"},
         {press("?Button4")},
         blankUpperBounds,
         {},
         nullptr,
         {{"CDT", allOf({full("CDT"), reportRuns(), stays("Informes Personal Retirado")})}}},
        {"QVDT:WINRPTENTREGAEMP",
         G::DeliveryReports,
         {"OFI", "EMP", "CDT", "DLE"},
         {press("?Button4")},
         blankUpperBounds,
         {},
         nullptr,
         {{"CDT", allOf({full("CDT"), reportRuns(), stays("Informes por Empleado")})}}},
        {"QVDT:WINRPTDLCCLA", G::DeliveryReports, {}, {}, {}, {}, kReadsOnChoice},
        {"NOM02865",
         G::DeliveryReports,
         {"CDT"},
         {press("?Button4")},
         blankUpperBounds,
         {},
         nullptr,
         {{"CDT", allOf({full("CDT"), reportRuns(), stays("Informes Personal Retirado")})}},
         true},
        {"QVDT:WINCLADLE", G::DeliveryReports, {"DTR", "TRC"}},
        {"QVDT:WINCLADLECOMP", G::DeliveryReports, {"DTR", "TRC"}},
        {"NOM02866",
         G::DeliveryReports,
         {"CDT"},
         {},
         {},
         {},
         nullptr,
         {{"CDT", allOf({withoutTable, copied(true), stays("Comprobantes de Entrega")})}}},
        {"NOM02866R", G::DeliveryReports, {"EMP", "DLC", "DLE", "EPR", "CIU"}, {}, toFile},
        {"NOM02866R2", G::DeliveryReports, {"EMP", "DLC", "DLE"}, {}, toFile},
        {"NOM02863RD", G::DeliveryReports, {"OFI", "EMP", "CDT", "DLC", "DLE"}, {}, toFile},
        {"NOM02864R", G::DeliveryReports, {"OFI", "EMP", "CDT", "DLC", "DLE"}, {}, toFile},
        {"NOM02865R", G::DeliveryReports, {"OFI", "EMP", "CDT", "DLE"}, {}, toFile},
        {"QVDT:RPTENTREGAEMP", G::DeliveryReports, {"OFI", "EMP", "CDT", "DLE"}, {}, toFile},
        {"QVDT:RPTDLCCLADET", G::DeliveryReports, {"OFI", "EMP", "CDT", "DLC", "DLE"}, {}, toFile},
        {"NOM02863RS", G::DeliveryReports, {"DLC", "DLE"}, {}, toFile},
        {"QVDT:RPTDLCCLARET", G::DeliveryReports, {"DLC", "DLE"}, {}, toFile},
    };
    return all;
}

// The tables of the module's data that a survey tries. The suite's settings, rights, help and
// audit, and the payroll's yearly and minimum salaries, are read by the services of the suite and
// of the sibling modules, not by the module's own statements.
const std::vector<std::string>& surveyed() {
    static const std::vector<std::string> tables{
        "DTR", "TRC",  "DTS",  "DTX", "OFI", "CCO",  "EMP", "EMR", "HSL", "ART", "BDG", "TRA", "CAI", "CDT",
        "PLX", "CDTP", "CDTX", "DRS", "DTE", "CPDT", "DLC", "DLE", "SAI", "MVI", "MVM", "EPR", "CIU"};
    return tables;
}

class UnreadableTables : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        suite::installSiblings();
        suite::fillDemo(data.db(), {});
        gFirstEmployee = db::first<suite::Emp>(data.db(), Sql{" ORDER BY EMPLEADO"}).value_or(suite::Emp{});
        gFirstControl = db::first<suite::Dlc>(data.db(), Sql{" ORDER BY CNSDLC"}).value_or(suite::Dlc{});
        folder = fs::path{::testing::TempDir()} / ("ilegibles_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        gOutput = (folder / "salida").string();
        ui::onOptionFailure([this](const ui::OptionFailure& f) {
            std::lock_guard lock{mutex};
            ended.push_back(f.option + ": " + f.what);
        });
        for (const auto& table : surveyed()) counts[table] = count(table);
        std::set<std::string> keys;
        for (const auto& p : qvdt::shell::exportedProcedures())
            if (keys.insert(values::upper(p.key)).second) data.grant({p.key});
    }
    void TearDown() override {
        ui::onOptionFailure({});
        app.closeEverything();
        fs::remove_all(folder);
    }

    long count(const std::string& table) {
        return db::asInteger(data.db().single(Sql{"SELECT COUNT(*) FROM "} << Sql::identifier(table)));
    }
    void rename(const std::string& from, const std::string& to) {
        data.db().execute(Sql{"ALTER TABLE "} << Sql::identifier(from) << " RENAME TO "
                                              << Sql::identifier(to));
    }

    // Answers what the procedure puts in front of the clerk until only its windows are left.
    void answerAll(Seen& seen) {
        for (int i = 0; i < 40; ++i) {
            app.settle();
            auto front = app.controls();
            if (front.empty()) return;
            if (front.front().kind == Kind::Answer) {
                std::string said = app.messageText();
                bool stop = std::any_of(front.begin(), front.end(),
                                        [](const auto& c) { return c.name == kStopButton; });
                (stop ? seen.stops : seen.messages).push_back(said);
                app.answer(stop ? std::string{"Continuar"} : front.front().name);
                continue;
            }
            if (front.front().kind == Kind::Popup) {
                app.choosePopup("");
                continue;
            }
            auto titles = app.windowTitles();
            if (!titles.empty() && titles.back() == kDevice) {
                ++seen.devices;
                app.within(kDevice).press("Aceptar").within("");
                continue;
            }
            return;
        }
    }

    // Starts the procedure with `table` unreadable (none when empty), does its steps, closes
    // what is left, and gives the table its name back.
    Seen attempt(const Case& c, const std::string& table) {
        const qvdt::shell::ExportedProcedure* procedure = qvdt::shell::findExported(c.name);
        Seen seen;
        if (!procedure) {
            seen.missing.push_back("not exported");
            return seen;
        }
        if (!table.empty() && !c.midway) rename(table, table + "_FUERA");
        auto run = procedure->run;
        qvdt::startProcedure(procedure->key, [run, c](qvdt::Context& ctx) {
            if (c.prime) c.prime(ctx);
            run(ctx, c.arguments);
        });
        QGuiApplication::clipboard()->setText(QString::fromUtf8(kUntouched));
        answerAll(seen);
        if (!table.empty() && c.midway) {
            // What the opening showed on readable tables is not what this try is about.
            seen = Seen{};
            rename(table, table + "_FUERA");
        }
        for (const Step& step : c.steps) {
            try {
                step(app);
            } catch (const std::exception& e) {
                seen.missing.push_back(e.what());
                break;
            }
            answerAll(seen);
        }
        seen.open = app.windowTitles();
        seen.clipboard = QGuiApplication::clipboard()->text().toStdString();
        app.closeEverything();
        if (!table.empty()) rename(table + "_FUERA", table);
        std::lock_guard lock{mutex};
        seen.ended = std::exchange(ended, {});
        return seen;
    }

    void tryGroup(Group group) {
        bool survey = std::getenv("DOTACION_UNREADABLE_SURVEY") != nullptr;
        for (const Case& c : cases()) {
            if (c.group != group || c.leftOut) continue;
            SCOPED_TRACE(c.name);
            for (const std::string& table : survey && !c.midway ? surveyed() : c.tables) {
                SCOPED_TRACE(table + " unreadable");
                Seen seen = attempt(c, table);
                if (survey) {
                    if (!seen.stops.empty() || !seen.ended.empty() || !seen.missing.empty())
                        std::cout << "survey " << c.name << " " << table << ": " << seen.stops.size()
                                  << " stops, " << seen.ended.size() << " ended, " << seen.missing.size()
                                  << " missing" << (seen.ended.empty() ? "" : " | " + seen.ended.front())
                                  << (seen.missing.empty() ? "" : " | " + seen.missing.front()) << std::endl;
                    continue;
                }
                EXPECT_EQ(seen.ended, std::vector<std::string>{}) << "what ended the option";
                EXPECT_EQ(seen.missing, std::vector<std::string>{}) << "the window did not stay";
                // Some stops show the statement by itself before the error; each failure has its
                // error told.
                EXPECT_TRUE(std::any_of(
                    seen.stops.begin(), seen.stops.end(),
                    [](const std::string& said) { return said.rfind(qvdt::kStatementFailed, 0) == 0; }))
                    << "the failed statement is told; other messages: "
                    << ::testing::PrintToString(seen.messages);
                if (auto check = c.told.find(table); check != c.told.end()) check->second(seen);
                for (const std::string& said : seen.messages)
                    EXPECT_EQ(said.find("terminó por un error"), std::string::npos) << said;
                EXPECT_EQ(testsupport::invariantViolations(data.db()), std::vector<std::string>{});
                for (const auto& [name, rows] : counts) EXPECT_EQ(count(name), rows) << name;
            }
        }
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    fs::path folder;
    std::mutex mutex;
    std::vector<std::string> ended;
    std::map<std::string, long> counts;
};

TEST(UnreadableTablesTable, NamesEveryExportedProcedure) {
    std::set<std::string> named;
    for (const Case& c : cases()) {
        named.insert(c.name);
        EXPECT_TRUE(c.leftOut || !c.tables.empty()) << c.name << " names no table and no reason";
    }
    for (const auto& p : qvdt::shell::exportedProcedures())
        EXPECT_TRUE(named.contains(p.name)) << p.name << " is neither tried nor left out with a reason";
}

TEST_P(UnreadableTables, ElementsAndAssignments) {
    tryGroup(Group::Elements);
}
TEST_P(UnreadableTables, Deliveries) {
    tryGroup(Group::Deliveries);
}
TEST_P(UnreadableTables, AssignmentReports) {
    tryGroup(Group::AssignmentReports);
}
TEST_P(UnreadableTables, DeliveryReports) {
    tryGroup(Group::DeliveryReports);
}

INSTANTIATE_TEST_SUITE_P(Engines, UnreadableTables,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
