// A period's deliveries by element on the demo company, on both engines: the controls, the lines
// with every kind of rejection, the stock that leaves and comes back, a second run that gives no
// second line, and a control whose writing fails leaving nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "common/run_log.hpp"
#include "deliveries/by_element/manager.hpp"
#include "deliveries/by_element/selection.hpp"
#include "deliveries/closing/control_totals.hpp"
#include "deliveries/generation/controls.hpp"
#include "deliveries/generation/eligibility.hpp"
#include "deliveries/generation/lines.hpp"
#include "deliveries/generation/salary_cap.hpp"
#include "runtime/db/records.hpp"
#include "runtime/files/spool.hpp"
#include "runtime/values/clock.hpp"
#include "suite/demo/demo.hpp"
#include "suite/services/article_stock.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/structure.hpp"
#include "support/demo_generation.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using namespace qvdt::generation;
using db::Sql;
using suite::Dlc;
using suite::Dle;
using testsupport::generationSettings;
using testsupport::periodControls;
using values::Date;

// Exercises the generation of deliveries below the windows: a procedure context carries the period
// and choices, createControls makes the DLC headers, generateLines judges the assignments and
// stores DLE lines, and extractControl takes lines out again. The tests compare the returned rows
// and counts with the tables, so headers, lines and stock must agree. Generation tests start from
// the demo company, while Trace tests insert a handful of rows of their own so that the log can be
// predicted. The ResultOrder tests need no database and cover the sorting and storing of result
// rows. The run log viewer and the spool threshold are shared by the whole process, so a test that
// changes one puts it back at its end.
class Generation : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        suite::fillDemo(data.db(), {});
        data.setting("Qvdt:Descarga", "G");  // the stock leaves at generation
        // The detailed trace is off here, and the tests below that open a run log still find in it
        // the reason why a control was passed over; the Trace tests of generateLines set 1 to get
        // the steps as well.
        data.setting("Wvdt:GenDte", "0");
    }

    testsupport::ModuleDatabase data{GetParam()};
};

// Both values must match on the same row, whatever its element. A true answer means that at least
// one of the employee's elements was refused for that reason; a false one means that none was.
bool hasRow(const GenerationResult& r, const std::string& employee, const std::string& reason) {
    return std::any_of(r.rows.begin(), r.rows.end(), [&](const ResultRow& row) {
        return row.empleado == employee && row.observacion == reason;
    });
}

TEST_P(Generation, ByElementRejectsWithReasonsIssuesStockAndNeverDeliversTwice) {
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        // An empty request makes the controls by element: one for each element in the range, which
        // the demo settings of the context open to the whole table.
        int made = createControls(ctx, {});
        auto elements = db::select<suite::Cdt>(ctx.db());
        EXPECT_EQ(made, static_cast<int>(elements.size())) << "one control per element of the range";
        EXPECT_EQ(createControls(ctx, {}), 0) << "a period's controls are made once";
        auto controls = periodControls(ctx);
        // Numbers of controls by element have 16 characters, like the 2026043000000001 used
        // further down; those by structure carry a # with the kind and code instead.
        for (const auto& number : controls) EXPECT_EQ(number.size(), 16u) << number;

        // The demo's shirt in the size that most lines take, before anything leaves.
        ctx.glo.ano.clear();
        ctx.glo.mes.clear();
        auto shirt = db::fetch<suite::Cdt>(ctx.db(), {std::string{"CAMISA"}});
        ASSERT_TRUE(shirt);
        // An element without an inventory article of its own is looked up in stock under its
        // element code.
        std::string article = shirt->articulo.empty() ? shirt->clase_dota : shirt->articulo;

        // The controls go in as a list of numbers, and the result brings back both the count of
        // stored lines and a row for each refusal, which the checks below look up by employee.
        GenerationResult first = generateLines(ctx, controls, generationSettings(ctx));
        EXPECT_GT(first.written, 0);
        EXPECT_TRUE(hasRow(first, "E000003", kWrongSex));
        EXPECT_TRUE(hasRow(first, "E000005", kShortOfMinimumDays));
        EXPECT_TRUE(hasRow(first, "E000013", kAboveCap));
        EXPECT_TRUE(hasRow(first, "E000015", kNoStock));
        EXPECT_TRUE(hasRow(first, "E000020", kRetired));
        EXPECT_TRUE(hasRow(first, "E000025", kNoSize));
        // The edge of the cap: a salary equal to it must not be refused, so the comparison behind
        // kAboveCap has to be strict.
        EXPECT_FALSE(hasRow(first, "E000023", kAboveCap)) << "exactly at the cap passes";
        // An inactive assignment must leave no trace in the result, not even a refusal, so the
        // gloves may not appear in any row of this employee.
        for (const auto& row : first.rows)
            if (row.empleado == "E000030") {
                EXPECT_NE(row.clase_dota, "GUANTES") << "inactive assignments are left out";
            }

        // A line is tied to its period through its control, so the lines are chosen by the start
        // date of their header. The same condition serves again after the second run.
        Sql ofPeriod = Sql{" WHERE CNSDLC IN (SELECT CNSDLC FROM DLC WHERE FINI = "} << ctx.glo.fch_ini
                                                                                     << ")";
        auto lines = db::select<Dle>(ctx.db(), ofPeriod);
        EXPECT_EQ(static_cast<std::int64_t>(lines.size()), first.written);
        // For each control, the value of its lines first and their quantity second. Looking up a
        // control that has no line yields zeros, so the header of an empty control must hold zeros
        // too.
        std::map<std::string, std::pair<double, double>> sums;
        for (const auto& l : lines) {
            sums[l.cnsdlc].first += l.valor;
            sums[l.cnsdlc].second += l.cnt_etg;
            // The price is asked for each line but compared only for the shirt, whose article was
            // looked up above; the other elements are asked under their element code.
            double price =
                qvco9::ultimoprecio(ctx, l.clase_dota == "CAMISA" ? article : l.clase_dota, l.tll_dte, "01");
            if (l.clase_dota == "CAMISA") {
                EXPECT_DOUBLE_EQ(l.valor, price * l.cnt_etg) << "unit value times quantity";
            }
            // Comparing two truth values checks both directions: a line with a size must carry the
            // number of its issue, and a line without one must not.
            EXPECT_EQ(l.mvi_salida != 0, !l.tll_dte.empty()) << "a line with a size issued its stock";
        }
        for (const auto& c : db::select<Dlc>(ctx.db(), Sql{" WHERE FINI = "} << ctx.glo.fch_ini)) {
            EXPECT_DOUBLE_EQ(c.valor, sums[c.cnsdlc].first) << c.cnsdlc;
            EXPECT_DOUBLE_EQ(c.cnt_etg, sums[c.cnsdlc].second) << c.cnsdlc;
        }
        // Exactly one stock movement for each line that carries an issue; a movement left without
        // its line, or a line without its movement, breaks the equality.
        auto issued = db::select<suite::Mvm>(ctx.db());
        EXPECT_EQ(issued.size(),
                  static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(),
                                                         [](const Dle& l) { return l.mvi_salida != 0; })));
        EXPECT_EQ(db::select<suite::Mvi>(ctx.db()).size(), 1u) << "one document for the run";

        // The same controls again, with their lines in place: each assignment delivered by the
        // first run must now be refused, and the table must keep its size.
        GenerationResult second = generateLines(ctx, controls, generationSettings(ctx));
        EXPECT_EQ(second.written, 0) << "no second line";
        EXPECT_TRUE(std::any_of(second.rows.begin(), second.rows.end(),
                                [](const ResultRow& r) { return r.observacion == kAlreadyDelivered; }));
        EXPECT_EQ(db::select<Dle>(ctx.db(), ofPeriod).size(), lines.size());

        // Extract the shirts: the lines go and their stock comes back.
        auto closed =
            db::first<Dlc>(ctx.db(), Sql{" WHERE CLASE_DOTA = "} << std::string{"CAMISA"} << " AND FINI < "
                                                                 << ctx.glo.fch_ini);
        ASSERT_TRUE(closed) << "the demo's closed delivery of the previous period";
        auto closedLines = db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << closed->cnsdlc);
        // Starts null and is handed by reference to both extractions, so that a writer made in one
        // of them can serve the next.
        std::unique_ptr<qvdt::InventoryMovements> returns;
        // The lines of the closed control are handed over, yet the answer must be NotOpen and the
        // count in the table unchanged: the state of the control decides, not the list.
        EXPECT_EQ(qvdt::extractControl(ctx, closed->cnsdlc, closedLines, {}, returns),
                  qvdt::Extraction::NotOpen);
        EXPECT_EQ(db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << closed->cnsdlc).size(),
                  closedLines.size())
            << "a closed control is never extracted";

        auto shirtControl =
            db::first<Dlc>(ctx.db(), Sql{" WHERE CLASE_DOTA = "} << std::string{"CAMISA"}
                                                                 << " AND FINI = " << ctx.glo.fch_ini);
        ASSERT_TRUE(shirtControl);
        auto shirtLines = db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << shirtControl->cnsdlc);
        ASSERT_FALSE(shirtLines.empty());
        // Stock is kept by article and size, so one size is followed: the one of the first line.
        // Its quantities are added up over all the lines, because several employees may wear it.
        std::string size = shirtLines.front().tll_dte;
        double stockAfterIssue = qvco9::verificaexistdte(ctx, article, size);
        double sizeQuantity = 0;
        for (const auto& l : shirtLines)
            if (l.tll_dte == size) sizeQuantity += l.cnt_etg;
        // One flag for each line, in the order of the lines; all true means that each quantity
        // goes back to stock.
        std::vector<bool> giveBack(shirtLines.size(), true);
        EXPECT_EQ(qvdt::extractControl(ctx, shirtControl->cnsdlc, shirtLines, giveBack, returns),
                  qvdt::Extraction::Done);
        EXPECT_TRUE(db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << shirtControl->cnsdlc).empty());
        // With a stock of 10 left after the issue and two lines of 2 in this size, it must read 14
        // after the extraction.
        EXPECT_DOUBLE_EQ(qvco9::verificaexistdte(ctx, article, size), stockAfterIssue + sizeQuantity);

        // A control whose writing fails keeps nothing and counts nothing as written.
        ctx.db().faults().failWrite(3);
        // The extraction has emptied this control, so its employees can be given the shirt again.
        // Without that they would be refused as already delivered before reaching the writes that
        // are to fail.
        GenerationResult failed = generateLines(ctx, {shirtControl->cnsdlc}, generationSettings(ctx));
        EXPECT_EQ(failed.written, 0);
        EXPECT_FALSE(failed.rows.empty());
        // The lines that were approved but rolled back must also show a reason; an empty one
        // stands for a line that was written.
        for (const auto& row : failed.rows) EXPECT_FALSE(row.observacion.empty()) << row.empleado;
        EXPECT_TRUE(db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << shirtControl->cnsdlc).empty());
        // The issue belongs to the same unit of work as the lines: the stock must read as it did
        // after the extraction, with nothing taken for lines that do not exist.
        EXPECT_DOUBLE_EQ(qvco9::verificaexistdte(ctx, article, size), stockAfterIssue + sizeQuantity)
            << "no stock left for the lines that were not stored";

        // Once the fault is gone the same control generates again, with a header of its own.
        GenerationResult again = generateLines(ctx, {shirtControl->cnsdlc}, generationSettings(ctx));
        // As many lines as the first run gave this control: neither the failed attempt nor the
        // stock returned may leave somebody out.
        EXPECT_EQ(again.written, static_cast<std::int64_t>(shirtLines.size()));
    });
}

// The manager's extraction and its removal of the lines without a size reach the open controls of
// the range and period only, and by structure only the codes chosen, matched exactly (A1 is not
// A10).
TEST_P(Generation, TheManagerRemovesOnlyTheOpenControlsOfItsPeriodAndCodes) {
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        // Inserts a header directly instead of through createControls, so that the test chooses
        // number, code and state. The dates come from the context, which puts all three controls
        // in the manager's period.
        auto control = [&](const char* number, const char* element, const char* kind, const char* code,
                           const char* state) {
            Dlc c;
            c.cnsdlc = number;
            c.clase_dota = element;
            c.indice = kind;
            c.codindice = code;
            c.fch_etg = ctx.glo.fch_etg;
            c.fini = ctx.glo.fch_ini;
            c.ffin = ctx.glo.fch_fnl;
            c.estado = state;
            db::insert(ctx.db(), c);
        };
        // A line of quantity 1; an empty size makes it one of those that removeUnsizedLines looks
        // for.
        auto line = [&](const char* number, const char* element, const char* employee, const char* size) {
            Dle l;
            l.cnsdlc = number;
            l.clase_dota = element;
            l.empleado = employee;
            l.tll_dte = size;
            l.cnt_etg = 1;
            db::insert(ctx.db(), l);
        };
        control("00000001#OficioA1", "JEAN", "Oficio", "A1", "");
        control("00000002#OficioA10", "JEAN", "Oficio", "A10", "");
        control("00000003#OficioA1", "CHALECO", "Oficio", "A1", "1");  // closed
        // Both open controls get a line with a size, so each of them keeps one line after the
        // unsized ones are removed.
        for (const char* n : {"00000001#OficioA1", "00000002#OficioA10"}) line(n, "JEAN", "E000001", "32");
        line("00000001#OficioA1", "JEAN", "E000002", "");
        line("00000003#OficioA1", "CHALECO", "E000001", "");
        suite::Dte unsized{"E000002", "JEAN", "", 1};
        db::insert(ctx.db(), unsized);
        // The code chosen is A1 alone. A10 begins with the same characters, so a match by prefix
        // would take its control as well.
        ctx.glo.qestru = {{"Oficio", "A1"}};
        // The table name is joined in as an identifier and the control number as a value, which
        // lets one helper count both headers and lines.
        auto count = [&](const char* table, const char* number) {
            return db::asInteger(ctx.db().single(Sql{"SELECT COUNT(*) FROM "}
                                                 << Sql::identifier(table)
                                                 << " WHERE CNSDLC = " << std::string{number}));
        };

        using namespace qvdt::delivery_manager;
        // With true the removal goes by structure and keeps to the codes in qestru. Of the two
        // unsized lines, the one of E000002 is in an open control of A1, and the other has the
        // same code but sits in a closed control, so the answer is 1.
        EXPECT_EQ(removeUnsizedLines(ctx, true), 1) << "the line without a size of A1's open control";
        EXPECT_EQ(count("DLE", "00000001#OficioA1"), 1);
        EXPECT_EQ(count("DLE", "00000003#OficioA1"), 1) << "a closed control is never touched";
        EXPECT_FALSE(db::fetch<suite::Dte>(ctx.db(), {std::string{"E000002"}, std::string{"JEAN"}}))
            << "the assignment without a size went with it";
        EXPECT_EQ(count("DLC", "00000001#OficioA1"), 1) << "a control keeps existing while a line has a size";

        // The count is of controls, not lines. The header and the remaining line of the open A1
        // control both go, which the sum of zero in the next check confirms.
        EXPECT_EQ(extractOpenControls(ctx, true), 1);
        EXPECT_EQ(count("DLC", "00000001#OficioA1") + count("DLE", "00000001#OficioA1"), 0);
        EXPECT_EQ(count("DLC", "00000002#OficioA10"), 1) << "A10 is not A1";
        EXPECT_EQ(count("DLE", "00000002#OficioA10"), 1);
        EXPECT_EQ(count("DLC", "00000003#OficioA1"), 1);

        // By element every open control of the range and period goes, of both forms.
        EXPECT_EQ(extractOpenControls(ctx, false), 1);
        // False leaves the chosen codes aside, so A10 goes this time although it was not among
        // them.
        EXPECT_EQ(count("DLC", "00000002#OficioA10") + count("DLE", "00000002#OficioA10"), 0);
        // One header and one line, as inserted: the closed control comes through the removal and
        // both extractions untouched.
        EXPECT_EQ(count("DLC", "00000003#OficioA1") + count("DLE", "00000003#OficioA1"), 2);
    });
}

// After a generation by trade of the period: one line for an employee, element and period, each
// control of a trade holding only that trade's employees, and the invariants whole.
void expectOneLineForEachTradesEmployees(qvdt::Context& ctx, const std::vector<std::string>& controls) {
    auto& conn = ctx.db();
    // The grouping runs over all the controls that start on this date, so it also finds an
    // employee who got the same element from two different controls.
    EXPECT_TRUE(conn.rows(Sql{"SELECT DLE.EMPLEADO, DLE.CLASE_DOTA FROM DLE JOIN DLC ON DLC.CNSDLC = "
                              "DLE.CNSDLC WHERE DLC.FINI = "}
                          << ctx.glo.fch_ini << " GROUP BY DLE.EMPLEADO, DLE.CLASE_DOTA HAVING COUNT(*) > 1")
                    .empty())
        << "one line for an employee, element and period";
    // Compares the trade on the employee's record with the code of the control for each line of
    // the period. It therefore suits only a run whose controls are all by trade.
    EXPECT_TRUE(conn.rows(Sql{"SELECT DLE.EMPLEADO FROM DLE JOIN DLC ON DLC.CNSDLC = DLE.CNSDLC JOIN EMP ON "
                              "EMP.EMPLEADO = DLE.EMPLEADO WHERE DLC.FINI = "}
                          << ctx.glo.fch_ini << " AND EMP.OFICIO <> DLC.CODINDICE")
                    .empty())
        << "a control of a trade holds only that trade's employees";
    // Tells the checker which controls this run generated.
    testsupport::InvariantScope scope;
    scope.generated.insert(controls.begin(), controls.end());
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // violations themselves.
    EXPECT_EQ(testsupport::invariantViolations(conn, scope), std::vector<std::string>{});
}

// By structure, an element that is not delivered by structure gets no control from rules that it
// still has of the manager's kind: each employee gets at most one line of an element in the
// period, and a control of a structure code holds only that code's employees.
TEST_P(Generation, ByStructureTheRulesOfAnElementNotDeliveredByStructureMakeNoControl) {
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        ctx.glo.claestru = "1";
        // Rules of three trades for the shirt, whose own flag does not say that it is delivered by
        // structure. Such rules must have no effect, although their kind and codes match the
        // request below.
        for (const char* code : {"OPE", "SOL", "ELE"}) {
            suite::Drs rule{"CAMISA", "Oficio", code, 0, 0, {}, "0", 0};
            db::insert(ctx.db(), rule);
        }
        // The codes are compared as text, and A to ZZZ takes in ELE, OPE and SOL.
        ControlRequest byTrade{.byStructure = true, .kind = "Oficio", .codeFrom = "A", .codeTo = "ZZZ"};
        // Other elements of the demo are delivered by structure and do get controls. Without this
        // check, the missing shirt control could simply mean that nothing was made.
        EXPECT_GT(createControls(ctx, byTrade), 0);
        auto controls = periodControls(ctx);
        EXPECT_TRUE(db::select<Dlc>(ctx.db(), Sql{" WHERE CLASE_DOTA = "}
                                                  << std::string{"CAMISA"}
                                                  << " AND FINI = " << ctx.glo.fch_ini)
                        .empty())
            << "the shirt is delivered by element";
        GenerationResult result = generateLines(ctx, controls, generationSettings(ctx));
        EXPECT_GT(result.written, 0);

        expectOneLineForEachTradesEmployees(ctx, controls);
    });
}

// Controls made by trade while the shirt was delivered by structure, whose flag is taken off
// before their lines are generated: each control still holds only its trade's employees, so that
// nobody gets the shirt once per trade.
TEST_P(Generation, AControlOfAStructureCodeHoldsItsCodesEmployeesAfterTheElementStopsBeingByStructure) {
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        ctx.glo.claestru = "1";
        for (const char* code : {"OPE", "SOL", "ELE"}) {
            suite::Drs rule{"CAMISA", "Oficio", code, 0, 0, {}, "0", 0};
            db::insert(ctx.db(), rule);
        }
        auto& conn = ctx.db();
        // The flag has to be on while the controls are made, or the rules of the shirt would be
        // passed over as in the test above.
        conn.execute(Sql{"UPDATE CDT SET INDESTRUADM = "} << std::string{"1"}
                                                          << " WHERE CLASE_DOTA = " << std::string{"CAMISA"});
        ControlRequest byTrade{.byStructure = true, .kind = "Oficio", .codeFrom = "A", .codeTo = "ZZZ"};
        EXPECT_GT(createControls(ctx, byTrade), 0);
        // Turned off between the making of the controls and their lines, which is the case under
        // test: from here on the element's record no longer says what its controls were made for.
        conn.execute(Sql{"UPDATE CDT SET INDESTRUADM = "} << std::string{"0"}
                                                          << " WHERE CLASE_DOTA = " << std::string{"CAMISA"});
        auto controls = periodControls(ctx);
        // The shirt has a control for each trade with a rule. If the filter followed the element's
        // flag instead of the control's own code, each of them would reach for all the employees
        // with a shirt assigned.
        GenerationResult result = generateLines(ctx, controls, generationSettings(ctx));
        EXPECT_GT(result.written, 0);
        expectOneLineForEachTradesEmployees(ctx, controls);
    });
}

// An extraction that fails gives nothing back and deletes nothing; the next one writes its own
// document header, never the one that was rolled back.
TEST_P(Generation, AFailedExtractionLeavesEverythingAndTheNextWritesItsOwnHeader) {
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        createControls(ctx, {});
        ASSERT_GT(generateLines(ctx, periodControls(ctx), generationSettings(ctx)).written, 0);
        auto shirt =
            db::first<Dlc>(ctx.db(), Sql{" WHERE CLASE_DOTA = "} << std::string{"CAMISA"}
                                                                 << " AND FINI = " << ctx.glo.fch_ini);
        ASSERT_TRUE(shirt);
        auto lines = db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << shirt->cnsdlc);
        // Several lines are needed so that the fault can fall among the movements, with some
        // already written and others not.
        ASSERT_GT(lines.size(), 1u);
        std::vector<bool> giveBack(lines.size(), true);
        // The movements that bring stock back are told from the issues by DB in DB_CR. It is a
        // function because the table is read twice, after the failure and after the success.
        auto returns = [&] {
            return db::select<suite::Mvm>(ctx.db(), Sql{" WHERE DB_CR = "} << std::string{"DB"});
        };
        // The same writer goes through both calls on purpose. If it remembered the header number
        // of the failed call, the second would hang its movements on a document that the rollback
        // had removed.
        std::unique_ptr<qvdt::InventoryMovements> writer;
        ctx.db().faults().failWrite(4);  // after the header and some movements
        // Each call gets a copy, so that the original list still gives the expected count and the
        // input of the second attempt, whatever the extraction does to its argument.
        auto copy = lines;
        EXPECT_EQ(qvdt::extractControl(ctx, shirt->cnsdlc, copy, giveBack, writer), qvdt::Extraction::Failed);
        EXPECT_EQ(db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << shirt->cnsdlc).size(), lines.size());
        EXPECT_TRUE(returns().empty());

        copy = lines;
        EXPECT_EQ(qvdt::extractControl(ctx, shirt->cnsdlc, copy, giveBack, writer), qvdt::Extraction::Done);
        EXPECT_TRUE(db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << shirt->cnsdlc).empty());
        auto back = returns();
        ASSERT_FALSE(back.empty());
        // Looks up the document header of each returned movement. One that is missing means that
        // the number came from the transaction rolled back before.
        for (const auto& m : back) EXPECT_TRUE(db::fetch<suite::Mvi>(ctx.db(), {m.cnsmvi})) << m.cnsmvi;
    });
}

// A structure kind that no employee column holds generates nothing for its control, and the run
// log says so; it never takes the filter of the control before it.
TEST_P(Generation, AKindWithoutAnEmployeeColumnGeneratesNothingAndSaysSo) {
    // Filled by the viewer below, which captures it by reference; the viewer is therefore taken
    // off before this list goes out of scope.
    std::vector<std::string> shown;
    qvdt::RunLog::setViewer([&](qvdt::Context&, const std::string& path) {
        std::ifstream in{path};
        for (std::string l; std::getline(in, l);) shown.push_back(l);
    });
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        suite::Drs rule{"JEAN", "Producto", "P1", 0, 0, {}, "0", 0};
        db::insert(ctx.db(), rule);
        // The header is written by hand so that its kind is one for which no employee column
        // exists. A filter left empty or kept from another control would let employees through.
        Dlc byProduct;
        byProduct.cnsdlc = "00000009#ProductoP1";
        byProduct.clase_dota = "JEAN";
        byProduct.indice = "Producto";
        byProduct.codindice = "P1";
        byProduct.fch_etg = ctx.glo.fch_etg;
        byProduct.fini = ctx.glo.fch_ini;
        byProduct.ffin = ctx.glo.fch_fnl;
        db::insert(ctx.db(), byProduct);
        // The log is opened on the context and not passed to generateLines, which finds it there.
        // It has to be open before the run for the message to land in it.
        qvdt::RunLog log{ctx, "Para El proceso qvdt:rptGenDLE"};
        GenerationResult result = generateLines(ctx, {byProduct.cnsdlc}, generationSettings(ctx));
        EXPECT_EQ(result.written, 0);
        // Not even refusals are returned, as no employee was judged; the reason is told in the run
        // log alone.
        EXPECT_TRUE(result.rows.empty());
        log.end();
    });
    qvdt::RunLog::setViewer({});
    // Two heading lines and one message, which is why the text is looked for at index 2.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[2].find("La estructura Producto no corresponde"), std::string::npos) << shown[2];
}

// A control that another clerk closed between the selection and the generation keeps its state
// and gets no line; the run log says so, and the other controls are generated.
TEST_P(Generation, AControlClosedMeanwhileGetsNoLineAndTheLogSaysSo) {
    std::vector<std::string> shown;
    qvdt::RunLog::setViewer([&](qvdt::Context&, const std::string& path) {
        std::ifstream in{path};
        for (std::string l; std::getline(in, l);) shown.push_back(l);
    });
    std::string closed;
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        createControls(ctx, {});
        auto numbers = periodControls(ctx);
        // With a single control nothing would be left to generate, and the check that the others
        // get their lines would fail. A failed ASSERT leaves only the lambda, so the viewer is
        // still taken off afterwards.
        ASSERT_GE(numbers.size(), 2u);
        closed = numbers.front();
        {
            // Plays the other clerk: the closing is committed after the numbers were read and
            // before the lines are generated, so the list still names a control that is no longer
            // open.
            db::Transaction tx{ctx.db()};
            ASSERT_TRUE(qvdt::closeControl(ctx.db(), closed));
            tx.commit();
        }
        qvdt::RunLog log{ctx, "Para El proceso qvdt:rptGenDLE"};
        GenerationResult result = generateLines(ctx, numbers, generationSettings(ctx));
        // The closed control must be skipped without ending the run, so the rest of the list still
        // yields lines.
        EXPECT_GT(result.written, 0);
        log.end();
    });
    qvdt::RunLog::setViewer({});
    auto& conn = data.db();
    EXPECT_EQ(db::asInteger(conn.single(Sql{"SELECT COUNT(*) FROM DLE WHERE CNSDLC = "} << closed)), 0);
    // The state must still be 1: a generation that rewrote the whole header from what it had read
    // earlier would open the control again.
    EXPECT_EQ(db::fetch<Dlc>(conn, {closed})->estado, "1");
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::string& line) {
        return line.find("El control " + closed + " ya esta cerrado") != std::string::npos;
    })) << "the run log tells of the closed control";
}

// Two clerks who generate the same period at once, each on a connection and thread of its own:
// one control per element, one line per employee and element.
TEST_P(Generation, TwoUsersAtOnceMakeNoSecondControlOrLine) {
    // One slot for each thread, so neither writes where the other does, and no lock is needed.
    std::int64_t written[2] = {0, 0};
    auto clerk = [&](int which) {
        qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
            testsupport::setDemoGeneration(ctx);
            // The count is not kept, because either clerk may find that the controls have already
            // been made. What matters is that periodControls then gives both of them the same
            // period.
            createControls(ctx, {});
            written[which] = generateLines(ctx, periodControls(ctx), generationSettings(ctx)).written;
        });
    };
    std::thread first{clerk, 0}, second{clerk, 1};
    // Both threads must have ended before their counts and the tables are read; the joins also
    // make what they wrote visible here.
    first.join();
    second.join();
    auto& conn = data.db();
    // The contexts of the clerks are gone, so their period is found by date: controls that start
    // within the last 130 days, today included.
    Date start = values::Clock::today();
    auto controls =
        db::select<Dlc>(conn, Sql{" WHERE FINI > "} << start.plusDays(-130) << " AND FINI <= " << start);
    std::set<std::string> elements;
    // Inserting into a set says whether the element was new; a second control for the same element
    // answers false and is named in the failure.
    for (const auto& c : controls) EXPECT_TRUE(elements.insert(c.clase_dota).second) << c.clase_dota;
    // The controls of the run share one delivery date, so that of the first one picks out the
    // lines of them all.
    auto duplicates =
        conn.rows(Sql{"SELECT EMPLEADO, CLASE_DOTA FROM DLE WHERE FCH_ETG = "}
                  << controls.front().fch_etg << " GROUP BY EMPLEADO, CLASE_DOTA HAVING COUNT(*) > 1");
    EXPECT_TRUE(duplicates.empty());
    auto lines = db::asInteger(
        conn.single(Sql{"SELECT COUNT(*) FROM DLE WHERE FCH_ETG = "} << controls.front().fch_etg));
    EXPECT_GT(lines, 0);
    // However the lines fall between the two, each must be counted by one clerk: 25 and 15, or 40
    // and 0, both fit 40 stored lines, while 40 and 40 would mean that a clerk was told of lines
    // the other had written.
    EXPECT_EQ(written[0] + written[1], lines) << "what each clerk was told was written is what is stored";
}

// The detailed run log follows each assignment through its checks, line by line, in the words the
// clerks know.
class Trace : public ::testing::TestWithParam<db::Engine> {
  protected:
    // No demo company is loaded, so the employees, elements and controls are those that each test
    // inserts, and the log holds no lines about others.
    testsupport::ModuleDatabase data{GetParam()};
};

TEST_P(Trace, TheDetailedLogFollowsEachAssignmentThroughItsChecks) {
    data.setting("Wvdt:GenDte", "1");
    // The period counts 31 + 28 + 31 + 30 = 120 days with both ends included, the 120 that returns
    // in the expected log.
    const Date first = Date::fromYmd(2026, 1, 1), last = Date::fromYmd(2026, 4, 30);
    suite::Cdt shirt;
    shirt.clase_dota = "CAM";
    shirt.descripcion = "Camisa";
    shirt.sexo = "U";
    shirt.vlr_unit = 1000;
    shirt.tp_asig = "Automatica";
    shirt.indnrosalmin = "0";
    // The limits that the log quotes: 30 is the Tope and 90 the PERIODICIDAD. The 120 days of the
    // period clear both, so neither of them is why an employee is refused.
    shirt.dia_min = 30;
    shirt.periodicidad = 90;
    db::insert(data.db(), shirt);
    for (const char* code : {"E1", "E2"}) {
        suite::Emp e;
        e.empleado = code;
        e.apellido = "Rojas";
        e.nombre = code;
        e.sexo = "M";
        e.f_antiguedad = Date::fromYmd(2020, 1, 1);
        // Retired on the day before the period begins, which makes this the one difference between
        // the two employees that bears on the outcome.
        if (std::string{code} == "E2") e.f_retiro = Date::fromYmd(2025, 12, 31);
        db::insert(data.db(), e);
        suite::Dte a{code, "CAM", "M", 2};
        db::insert(data.db(), a);
    }
    Dlc control;
    control.cnsdlc = "2026043000000001";
    control.clase_dota = "CAM";
    // The chained assignment gives the delivery date and the end of the period the same day, 30
    // April.
    control.fch_etg = control.ffin = last;
    control.fini = first;
    control.nro_etg = "1";
    db::insert(data.db(), control);

    std::vector<std::string> shown;
    qvdt::RunLog::setViewer([&](qvdt::Context&, const std::string& path) {
        std::ifstream in{path};
        for (std::string l; std::getline(in, l);) shown.push_back(l);
    });
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        ctx.glo.fch_ini = first;
        ctx.glo.fch_fnl = last;
        ctx.glo.fch_etg = last;
        qvdt::RunLog log{ctx, "Para El proceso qvdt:rptGenDLE"};
        GenerationResult result = generateLines(ctx, {control.cnsdlc}, readGenerationSettings(ctx));
        EXPECT_EQ(result.written, 1);
        log.end();
    });
    qvdt::RunLog::setViewer({});
    // The period is long enough for the periodicity, neither employee had the shirt before, E1 gets
    // it and E2, retired before the period, does not.
    auto assignment = [](const std::string& employee, const std::string& retired) {
        // Eleven lines are alike for both employees except for the name and the retirement date.
        // The retired one goes through the same checks in the log, and the refusal comes after
        // them.
        return std::vector<std::string>{"PERIODICIDAD 90",
                                        " dias prd    120",
                                        " Dias desde ultima entrega",
                                        std::string(52, '*'),
                                        "EMPLEADO Rojas " + employee,
                                        " CONTEODLE# Adelantos0",
                                        " Antiguedad  1.01.2020",
                                        " Retiro" + retired,
                                        " Dias Rango 120",
                                        " Dias empleado 120",
                                        " Despues de TomarDiaTrb 120 Tope 30"};
    };
    std::vector<std::string> expected{"Para El proceso qvdt:rptGenDLE",
                                      "        El Usuario prueba De la Empresa",
                                      "Records(glo:qtx) 1",
                                      "i# 1",
                                      "CDT:TP_ASIG Automatica CDT:IND_PER 0 CDT:INDESTRUADM",
                                      "FILTRO"};
    for (const auto& l : assignment("E1", "")) expected.push_back(l);
    // The quantity of 2 at a unit value of 1000 gives 2000. SALIDA 0 closes an assignment that got
    // its line, SALIDA 1 one that was refused.
    for (const char* l :
         {"DLE:Cnt_Etg 2", "DLE:Dia_Prd 120", "CDT:VLR_UNIT 1000", "DLE:VALOR 2000", "SALIDA  0"})
        expected.emplace_back(l);
    for (const auto& l : assignment("E2", " 31.12.2025")) expected.push_back(l);
    expected.emplace_back("Empleado Retirado Para DTE:EMPLEADO E2 DTE.CLASE_DOTA = CAM");
    expected.emplace_back("SALIDA  1");
    // The list comes to 6 + 11 + 5 + 11 + 2 = 35 lines. The sizes must agree before the loop,
    // since it indexes both lists with the same position.
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // This entry is a marker and not the expected text. The full statement is too bound to its
        // columns to repeat, so its start and its condition are checked instead.
        if (expected[i] == "FILTRO") {
            // The statement follows a carriage return.
            EXPECT_EQ(shown[i].rfind("FILTRO \r", 0), 0u) << shown[i];
            EXPECT_NE(shown[i].find("FROM DTE WHERE CLASE_DOTA = 'CAM'"), std::string::npos) << shown[i];
            continue;
        }
        EXPECT_EQ(shown[i], expected[i]) << "line " << i + 1;
    }
}

// A control decided a few employees at a time gives the rows and the lines that deciding it whole
// gives: no assignment is skipped or taken twice at the edges of the slices.
TEST_P(Generation, AControlDecidedInSlicesGivesWhatItGivesWhole) {
    data.setting("Qvdt:Descarga", "R");  // the stock stays, so both runs see the same
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        createControls(ctx, {});
        auto controls = periodControls(ctx);
        Sql ofPeriod = Sql{" WHERE CNSDLC IN (SELECT CNSDLC FROM DLC WHERE FINI = "} << ctx.glo.fch_ini
                                                                                     << ")";
        // Runs the same controls with the given slice and writes the outcome as text: first the
        // result rows in the order they came, then the stored lines. Comparing two such lists
        // shows a missing, doubled or misplaced entry.
        auto outcome = [&](std::size_t slice) {
            GenerationSettings settings = generationSettings(ctx);
            settings.slice = slice;
            GenerationResult result = generateLines(ctx, controls, settings);
            std::vector<std::string> shown;
            for (const ResultRow& r : result.rows)
                shown.push_back(r.clase_dota + "|" + r.empleado + "|" + r.observacion + "|" +
                                std::to_string(r.cnt_etg) + "|" + std::to_string(r.diasprd) + "|" +
                                std::to_string(r.salario));
            // The condition is copied into a new Sql before the order is added, because ofPeriod
            // itself is needed unchanged for the deletion and for the next run.
            for (const Dle& l : db::select<Dle>(ctx.db(), Sql{ofPeriod} << " ORDER BY CLASE_DOTA, EMPLEADO"))
                shown.push_back(l.clase_dota + "|" + l.empleado + "|" + std::to_string(l.cnt_etg) + "|" +
                                std::to_string(l.dia_prd) + "|" + std::to_string(l.valor));
            // Without this, the second run would find the lines of the first and refuse their
            // employees as already delivered.
            ctx.db().execute(Sql{"DELETE FROM DLE"} << ofPeriod);
            return shown;
        };
        std::vector<std::string> sliced = outcome(3);
        std::vector<std::string> whole = outcome(100000);
        // Two empty lists would also be equal; the demo must yield enough entries for the
        // comparison to mean something.
        EXPECT_GT(whole.size(), 20u);
        EXPECT_EQ(sliced, whole);
    });
}

// Slices of one or two employees, the result rows spilled from the first: the same rows in the
// same order (either order of the report), lines and control totals as one slice gives; a
// cancel during the first control ends the run after that control, whole.
TEST_P(Generation, SmallSlicesAndSpilledRowsGiveWhatOneSliceGives) {
    data.setting("Qvdt:Descarga", "R");  // the stock stays, so every run sees the same
    // The limit holds for the whole process, so the old value is kept and restored after the
    // procedure. That happens outside the lambda, so an ASSERT failing inside does not skip it.
    const std::size_t threshold = files::spoolThreshold();
    files::setSpoolThreshold(0);
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        createControls(ctx, {});
        auto controls = periodControls(ctx);
        ASSERT_GT(controls.size(), 1u);
        Sql ofPeriod = Sql{" WHERE CNSDLC IN (SELECT CNSDLC FROM DLC WHERE FINI = "} << ctx.glo.fch_ini
                                                                                     << ")";
        // Takes one run with the given slice, order and step and returns everything it produced as
        // text, then puts the tables back so that the next call starts from the same controls.
        auto outcome = [&](std::size_t slice, bool byElement, const GenerationStep& step) {
            GenerationSettings settings = generationSettings(ctx);
            settings.slice = slice;
            settings.orderByElement = byElement;
            GenerationResult result = generateLines(ctx, controls, settings, step);
            std::vector<std::string> shown;
            for (const ResultRow& r : result.rows)
                shown.push_back(r.clase_dota + "|" + r.estructura + "|" + r.empleado + "|" + r.nombre + "|" +
                                r.talla + "|" + r.observacion + "|" + std::to_string(r.cnt_etg) + "|" +
                                std::to_string(r.diasprd) + "|" + std::to_string(r.salario));
            for (const Dle& l : db::select<Dle>(ctx.db(), Sql{ofPeriod} << " ORDER BY CLASE_DOTA, EMPLEADO"))
                shown.push_back(l.clase_dota + "|" + l.empleado + "|" + std::to_string(l.cnt_etg) + "|" +
                                std::to_string(l.dia_prd) + "|" + std::to_string(l.valor));
            // The header totals are compared too, since they must come out the same however many
            // slices the lines were stored in.
            for (const Dlc& c :
                 db::select<Dlc>(ctx.db(), Sql{" WHERE FINI = "} << ctx.glo.fch_ini << " ORDER BY CNSDLC"))
                shown.push_back(c.cnsdlc + "|" + std::to_string(c.cnt_etg) + "|" + std::to_string(c.valor) +
                                "|" + std::to_string(c.totalemp));
            // Added last, so that the cancel check below can read the flag from the final
            // character: the boolean is printed as 0 or 1.
            shown.push_back("written " + std::to_string(result.written) + " examined " +
                            std::to_string(result.examined) + " cancelled " +
                            std::to_string(result.cancelled));
            // Must come before the clean-up, while lines and totals are still there to be checked
            // against each other.
            EXPECT_EQ(testsupport::invariantViolations(ctx.db()), std::vector<std::string>{});
            ctx.db().execute(Sql{"DELETE FROM DLE"} << ofPeriod);
            // Deleting the lines by statement does not touch their headers, so the totals are set
            // to zero by hand; otherwise a later run would be compared with what an earlier one
            // had left.
            ctx.db().execute(Sql{"UPDATE DLC SET CNT_ETG = 0, VALOR = 0, TOTALEMP = 0"} << ofPeriod);
            return shown;
        };
        for (bool byElement : {false, true}) {
            SCOPED_TRACE(byElement ? "by element" : "by employee");
            // The run in one slice, without a step to cancel it, is the reference for the runs in
            // slices of one and two. It is taken again for each order, because the order changes
            // the sequence of the rows.
            std::vector<std::string> whole = outcome(100000, byElement, {});
            EXPECT_GT(whole.size(), 20u);
            for (std::size_t slice : {std::size_t{1}, std::size_t{2}})
                EXPECT_EQ(outcome(slice, byElement, {}), whole) << "slice " << slice;
        }
        // Cancelled at the third assignment of the first control, in slices of one and whole.
        auto cancelAtThird = [] {
            // The counter is shared, so copies of the step keep counting together; each call of
            // cancelAtThird makes a new one, so each run starts from zero.
            auto seen = std::make_shared<int>(0);
            // The first two calls answer true, as 1 and 2 are below 3, and the third answers
            // false, which asks the run to stop.
            return GenerationStep{[seen](const std::string&) { return ++*seen < 3; }};
        };
        std::vector<std::string> whole = outcome(100000, false, cancelAtThird());
        EXPECT_EQ(whole.back().substr(whole.back().size() - 1), "1") << whole.back();
        // In slices of one the request arrives when parts of the control have already been
        // decided, yet the outcome must equal the whole run: the control is finished and no other
        // is begun.
        EXPECT_EQ(outcome(1, false, cancelAtThird()), whole);
    });
    files::setSpoolThreshold(threshold);
}

// Each check writes its line when it runs, with its answer: an employee of the wrong sex never
// reaches the count of earlier deliveries, and with a periodicity of 0 the days since the last
// delivery are still asked and logged.
TEST_P(Trace, EachCheckIsLoggedWhenItRunsWithItsAnswer) {
    data.setting("Wvdt:GenDte", "1");
    const Date first = Date::fromYmd(2026, 1, 1), last = Date::fromYmd(2026, 4, 30);
    // For women only, and with no periodicity set, so an earlier delivery does not refuse E2.
    suite::Cdt blouse;
    blouse.clase_dota = "BLU";
    blouse.descripcion = "Blusa";
    blouse.sexo = "F";
    blouse.tp_asig = "Automatica";
    blouse.indnrosalmin = "0";
    db::insert(data.db(), blouse);
    for (const char* code : {"E1", "E2"}) {
        suite::Emp e;
        e.empleado = code;
        e.apellido = "Rojas";
        e.nombre = code;
        // E1 is the one whom the sex check turns away; E2 passes it and gets the single line
        // written.
        e.sexo = std::string{code} == "E1" ? "M" : "F";
        e.f_antiguedad = Date::fromYmd(2020, 1, 1);
        db::insert(data.db(), e);
        suite::Dte a{code, "BLU", "M", 1};
        db::insert(data.db(), a);
    }
    // E2 had the blouse in a period that ended ten days before this one began.
    Dlc earlier;
    earlier.cnsdlc = "2025122100000001";
    earlier.clase_dota = "BLU";
    earlier.fini = Date::fromYmd(2025, 9, 1);
    // From 22 December 2025 to 1 January 2026 there are ten days, the number expected in the log.
    earlier.fch_etg = earlier.ffin = Date::fromYmd(2025, 12, 22);
    db::insert(data.db(), earlier);
    suite::Dle had;
    had.cnsdlc = earlier.cnsdlc;
    had.empleado = "E2";
    had.clase_dota = "BLU";
    had.cnt_etg = 1;
    db::insert(data.db(), had);
    Dlc control;
    control.cnsdlc = "2026043000000001";
    control.clase_dota = "BLU";
    control.fch_etg = control.ffin = last;
    control.fini = first;
    db::insert(data.db(), control);

    std::vector<std::string> shown;
    qvdt::RunLog::setViewer([&](qvdt::Context&, const std::string& path) {
        std::ifstream in{path};
        for (std::string l; std::getline(in, l);) shown.push_back(l);
    });
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        ctx.glo.fch_ini = first;
        ctx.glo.fch_fnl = last;
        ctx.glo.fch_etg = last;
        qvdt::RunLog log{ctx, "Para El proceso qvdt:rptGenDLE"};
        GenerationResult result = generateLines(ctx, {control.cnsdlc}, readGenerationSettings(ctx));
        EXPECT_EQ(result.written, 1);
        log.end();
    });
    qvdt::RunLog::setViewer({});
    // Compares whole lines, so the entry without a number and the one that ends in 10 are counted
    // apart.
    auto count = [&](const std::string& line) { return std::count(shown.begin(), shown.end(), line); };
    EXPECT_EQ(count(" CONTEODLE# Adelantos0"), 1) << "E2 only: E1 left at the sex check";
    // E1 is logged here but not in the count of earlier deliveries, which places the days since
    // the last delivery before the sex check and that count after it.
    EXPECT_EQ(count(" Dias desde ultima entrega"), 1) << "E1 never had it";
    EXPECT_EQ(count(" Dias desde ultima entrega 10"), 1) << "E2's last period ended ten days before";
}

// The generation of controls with its trace on: the statement of the rules, and for each control
// the routine that numbers it, its statement and each earlier control it counts.
TEST_P(Trace, TheControlsTraceTheirStatementsAndEachEarlierControl) {
    const Date first = Date::fromYmd(2026, 1, 1), last = Date::fromYmd(2026, 4, 30);
    suite::Cdt vest;
    vest.clase_dota = "CHA";
    vest.descripcion = "Chaleco";
    vest.indestruadm = "1";  // delivered by structure, so that its rule makes a control
    vest.indice = "Oficio";
    db::insert(data.db(), vest);
    suite::Drs rule;
    rule.clase_dota = "CHA";
    rule.indice = "Oficio";
    rule.codindice = "ALM";
    db::insert(data.db(), rule);
    // Two controls of the same element, kind and code, on either side of the delivery date of 30
    // April 2026: one on 31 December 2025 and the other on 30 June 2026.
    Dlc before, after;
    before.cnsdlc = "00000001#OficioALM";
    before.fch_etg = Date::fromYmd(2025, 12, 31);
    after.cnsdlc = "00000002#OficioALM";
    after.fch_etg = Date::fromYmd(2026, 6, 30);
    // What both have in common, written through pointers so that the two variables themselves are
    // filled; each period is the single day of its delivery.
    for (Dlc* c : {&before, &after}) {
        c->clase_dota = "CHA";
        c->indice = "Oficio";
        c->codindice = "ALM";
        c->fini = c->ffin = c->fch_etg;
        db::insert(data.db(), *c);
    }

    std::vector<std::string> shown;
    qvdt::RunLog::setViewer([&](qvdt::Context&, const std::string& path) {
        std::ifstream in{path};
        for (std::string l; std::getline(in, l);) shown.push_back(l);
    });
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        ctx.glo.dte_d = ctx.glo.dte_h = "CHA";
        ctx.glo.fch_ini = first;
        ctx.glo.fch_fnl = ctx.glo.fch_etg = last;
        ctx.glo.claestru = "1";
        qvdt::RunLog log{ctx, "    Para la generacion Wvdt:MnjDteRls "};
        // Both ends of the code range are ALM, so exactly one rule applies and one control is
        // made.
        EXPECT_EQ(createControls(ctx, {true, "Oficio", "ALM", "ALM", true}), 1);
        log.end();
    });
    qvdt::RunLog::setViewer({});
    // Two heading lines and eight from createControls. The count is asserted first, because the
    // checks below read fixed positions up to 9.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[2], " ENTRO A CREARDLC GLO:CLAESTRU 1");
    EXPECT_EQ(shown[3], " POR ESTRUCTURA");  // a line of the log keeps no trailing blank
    // A search that may match only at position 0 tests how the line begins; the column list after
    // SELECT is left open.
    EXPECT_EQ(shown[4].rfind(" FILTRADO DRS =  SELECT ", 0), 0u) << shown[4];
    EXPECT_NE(shown[4].find("FROM DRS WHERE CLASE_DOTA >= 'CHA'"), std::string::npos) << shown[4];
    EXPECT_NE(shown[4].find("CODINDICE >= 'ALM'"), std::string::npos) << shown[4];
    EXPECT_EQ(shown[5], " ENTRO RUTINA DLCNROENTREGA");
    EXPECT_EQ(shown[6].rfind(" FILTRADO DLC =  SELECT ", 0), 0u) << shown[6];
    EXPECT_NE(shown[6].find("FROM DLC WHERE CLASE_DOTA = 'CHA' AND INDICE = 'Oficio' AND CODINDICE = 'ALM'"),
              std::string::npos)
        << shown[6];
    EXPECT_EQ(
        shown[7],
        " PARA EL ELEMENTO CHA DEL INDICE Oficio DEL CODIGO ALM DE LA FECHA 31.12.2025 FECHA REFERENCIA "
        "30.04.2026 NROENTREGA 0")
        << "the control dated after the delivery is not counted";
    // One earlier control was counted, so the new one is delivery number 2; had the one of June
    // been counted as well, it would be 3.
    EXPECT_EQ(shown[8], " PARA EL ELEMENTO CHA DEL INDICE Oficio DEL CODIGO ALM NROENTREGA A ASIGNAR 2");
    EXPECT_EQ(shown[9].rfind(" GRABA DLC PARA EL ELEMENTO CHA DEL INDICE Oficio DEL CODIGO ALM", 0), 0u)
        << shown[9];
}

// The result report's two orders, each stable: rows alike in every key keep the order they were
// judged in, and every row is there once.
TEST(ResultOrder, ByEmployeeOrByElementAndStable) {
    // Fills the fields that the orders may look at. The reason serves as a label, so that a sorted
    // list can be read as a word of letters.
    auto row = [](std::string structure, std::string element, std::string employee, std::string name,
                  std::string reason) {
        ResultRow r;
        r.estructura = std::move(structure);
        r.clase_dota = std::move(element);
        r.empleado = std::move(employee);
        r.nombre = std::move(name);
        r.observacion = std::move(reason);
        return r;
    };
    // The labels a to f follow the order of judging. Rows b and f are alike in all but the label,
    // and c is the only one with a structure.
    const std::vector<ResultRow> judged{
        row("", "PAN", "E2", "Zea", "a"),    row("", "CAM", "E1", "Zea", "b"),
        row("O 1", "CAM", "E1", "Ana", "c"), row("", "CAM", "E2", "Ana", "d"),
        row("", "PAN", "E1", "Ana", "e"),    row("", "CAM", "E1", "Zea", "f"),
    };
    auto reasons = [](const std::vector<ResultRow>& rows) {
        std::string out;
        for (const ResultRow& r : rows) out += r.observacion;
        return out;
    };
    struct Case {
        bool byElement;
        const char* expected;
    };
    // By employee, the rows go by structure, employee and element: b, f and e for E1, then d and a
    // for E2. By element, the name comes before the employee code, so d, Ana with code E2,
    // precedes b and f, Zea with E1. In both, c comes last for its structure, and b stays ahead of
    // f.
    for (const Case& c : {Case{false, "bfedac"}, Case{true, "dbfeac"}}) {
        std::vector<ResultRow> rows = judged;
        sortResult(rows, c.byElement);
        EXPECT_EQ(reasons(rows), c.expected) << (c.byElement ? "by element" : "by employee");
    }
}

// Rows stored in several runs (one per group of controls), in memory or spilled, come back in
// the order one stable sort of all of them gives, every field whole; a failure still reaches the
// rows at hand.
TEST(ResultOrder, RowsStoredRunByRunComeBackInOneStableOrder) {
    std::size_t threshold = files::spoolThreshold();
    for (bool byElement : {false, true})
        for (std::size_t spill : {std::size_t{64} << 20, std::size_t{0}}) {
            // The large limit keeps the rows in memory and zero spills them, so each order is
            // checked on both paths.
            files::setSpoolThreshold(spill);
            // The order is given at construction, before any row: each stored run must be sorted
            // the same way for the runs to be merged.
            ResultRows stored{byElement};
            std::vector<ResultRow> all;
            // The different divisors make the keys repeat in many combinations, so that equal rows
            // fall into different runs and the merge has to keep their order.
            for (int i = 0; i < 3000; ++i) {
                ResultRow r;
                r.estructura = i % 5 ? "" : "O " + std::to_string(i % 3);
                r.clase_dota = "EL" + std::to_string(i % 7);
                r.descripcion = "Camisa ñandú " + std::to_string(i % 7);
                r.empleado = "E" + std::to_string(i % 40);
                r.nombre = i % 2 ? "Zea" : "Ana";
                // One row in four has no date, and the days run from 1 to 28, which keeps each of
                // the others valid; the empty date must come back empty.
                r.f_antiguedad = i % 4 ? values::Date::fromYmd(2015, 3, 1 + i % 28) : values::Date{};
                r.diasprd = i % 121;
                r.talla = i % 3 ? "M" : "";
                r.cnt_etg = i % 6 ? 1 + i % 2 : 0;
                // Gives -1 when i is a multiple of 4 and 1299999.5 for the first step above, so a
                // sign and a fraction have to survive the storing.
                r.salario = 1300000.5 * (i % 4) - 1;
                if (i % 3) r.observacion = std::to_string(i);  // the others are lines written
                stored.add(r);
                all.push_back(std::move(r));
                // Stores after rows 699, 1399, 2099 and 2799. That makes four runs and leaves the
                // last 200 rows at hand, so that the change below meets both kinds.
                if (i % 700 == 699) stored.store();
            }
            // A rolled-back group gives its reason to its lines, stored already or at hand.
            EXPECT_TRUE(stored.amend(2500, "fallo"));
            // The same change made on the plain list: from row 2500 on, an empty reason becomes
            // the new one and the quantity drops to 0. Rows 2500 to 2799 are in a stored run, the
            // rest at hand.
            for (std::size_t i = 2500; i < all.size(); ++i)
                if (all[i].observacion.empty()) {
                    all[i].observacion = "fallo";
                    all[i].cnt_etg = 0;
                }
            // The first change left no empty reason from 2500 on, so this one finds nothing to do.
            // Had it written its text anyway, the comparison of the rows would show it.
            EXPECT_FALSE(stored.amend(2600, "otro")) << "its lines have their reason already";
            // Reading would leave out the 200 rows that are in no run yet, so it is refused until
            // they are stored.
            EXPECT_THROW(stored.begin(), std::logic_error) << "rows at hand are not read";
            stored.store();
            // One stable sort of the whole list is the reference: rows equal in all keys must come
            // out of the merge in the order they were added, even across runs.
            sortResult(all, byElement);
            ASSERT_EQ(stored.size(), all.size());
            std::size_t at = 0;
            for (const ResultRow& r : stored) {
                // Checked before the reference is indexed, in case the merge gives more rows than
                // were added; the check after the loop catches fewer.
                ASSERT_LT(at, all.size());
                const ResultRow& e = all[at++];
                ASSERT_EQ(std::tie(r.estructura, r.clase_dota, r.descripcion, r.empleado, r.nombre,
                                   r.f_antiguedad, r.diasprd, r.talla, r.cnt_etg, r.salario, r.observacion),
                          std::tie(e.estructura, e.clase_dota, e.descripcion, e.empleado, e.nombre,
                                   e.f_antiguedad, e.diasprd, e.talla, e.cnt_etg, e.salario, e.observacion))
                    << "row " << at << (byElement ? " by element" : " by employee") << " spill " << spill;
            }
            EXPECT_EQ(at, all.size());
        }
    // Restored once all four combinations have run, since the limit would otherwise stay at zero
    // for the tests that follow in this process.
    files::setSpoolThreshold(threshold);
}

// Each parameterized suite needs an instantiation of its own; GoogleTest would run none of the
// Trace tests through that of Generation.
INSTANTIATE_TEST_SUITE_P(Engines, Trace, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

INSTANTIATE_TEST_SUITE_P(Engines, Generation, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
