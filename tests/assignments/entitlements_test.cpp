// The writes that entitle codes and employees to elements, on both engines: what they add, what
// they leave alone, and that a failed write leaves everything as it was.

#include <gtest/gtest.h>

#include "assignments/definitions/entitlements.hpp"
#include "runtime/db/records.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;
using suite::Cdt;
using suite::Drs;
using suite::Dte;
using suite::Emp;

// A blank state counts as active: enrolment that leaves out the retired still takes E1, and skips
// E2 with its "R".
Emp employee(std::string code, std::string ccosto, std::string sex, std::string state = "") {
    Emp e;
    e.empleado = std::move(code);
    // The surname is built from e.empleado and not from code, which the line before has moved
    // from.
    e.apellido = "Apellido " + e.empleado;
    e.ccosto = std::move(ccosto);
    e.sexo = std::move(sex);
    e.estado = std::move(state);
    e.compania = "01";
    return e;
}

class Entitlements : public ::testing::TestWithParam<db::Engine> {
  protected:
    // Runs before each test on each engine. The counts the tests expect rest on these rows:
    // another employee in A'10 would change most of them.
    void SetUp() override {
        // Cost centre A'10 (a quote in the code) has two women, one of them retired, and a man;
        // B20 has a woman.
        for (Emp e : {employee("E1", "A'10", "F"), employee("E2", "A'10", "f", "R"),
                      employee("E3", "A'10", "M"), employee("E4", "B20", "F")})
            db::insert(db(), e);
        // The criteria are set so that their copy into a rule can be recognised, and indice starts
        // at "Oficio" so that a move to "Ccosto", or its undoing, shows.
        Cdt boots{"BOT01", "Botas", "U"};
        boots.dia_min = 30;
        boots.top_slr = 2;
        boots.indnrosalmin = "1";
        boots.periodicidad = 180;
        boots.indice = "Oficio";
        Cdt skirt{"FAL01", "Falda", "F"};
        for (Cdt* c : {&boots, &skirt}) db::insert(db(), *c);
    }

    db::Connection& db() { return data.db(); }
    // Sorted by employee, so the comparisons do not depend on the order in which an engine returns
    // rows.
    std::vector<std::string> holders(const std::string& element) {
        std::vector<std::string> out;
        for (const Dte& d :
             db::select<Dte>(db(), Sql{" WHERE CLASE_DOTA = "} << element << " ORDER BY EMPLEADO"))
            out.push_back(d.empleado);
        return out;
    }

    // A fixed day, so that fecha_estado can be compared exactly.
    const values::Date today = values::Date::fromYmd(2026, 12, 29);
    testsupport::ModuleDatabase data{GetParam()};
};

// The condition joins the cost centre with UPPER(SEXO) = 'F', so E1 ("F") and E2 ("f") match and
// E3 does not. E1 already holds the skirt, which leaves one row to add.
TEST_P(Entitlements, LoadingAddsTheCodesEmployeesOfTheElementsSexOnce) {
    auto women = qvdt::employeeCondition("Ccosto", "A'10", "F");
    ASSERT_TRUE(women.byStructure);
    // Size "M" and quantity 3 differ from what a load writes (no size, quantity 1), so an
    // overwritten row would be noticed.
    Dte held{"E1", "FAL01", "M", 3};
    db::insert(db(), held);
    EXPECT_EQ(qvdt::loadAssignments(db(), "FAL01", women.sql), 1)
        << "the retired woman too; E1 holds it already";
    EXPECT_EQ(holders("FAL01"), (std::vector<std::string>{"E1", "E2"}));
    EXPECT_EQ(qvdt::loadAssignments(db(), "FAL01", women.sql), 0) << "a second load adds nothing";

    // The key of an assignment is the employee first, then the element. Loading leaves the size
    // empty, while enrolment writes "0": the two ways of adding are not interchangeable.
    auto added = db::fetch<Dte>(db(), {std::string{"E2"}, std::string{"FAL01"}});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->talla, "") << "no size yet";
    EXPECT_EQ(added->cantidad, 1);
    EXPECT_EQ(added->estado, 1);
    EXPECT_EQ(db::fetch<Dte>(db(), {std::string{"E1"}, std::string{"FAL01"}})->talla, "M")
        << "kept as it was";
}

// Of the three in A'10, E2 is retired and E3 holds the boots already, so only E1 is added.
TEST_P(Entitlements, EnrolmentTakesActiveStaffUnlessAskedAndKeepsWhatIsHeld) {
    Dte held{"E3", "BOT01", "42", 2};
    db::insert(db(), held);
    // Sex "U" adds no condition, so men and women both qualify. The flag before the date is
    // includeRetired.
    qvdt::Enrolment enrolment{"BOT01", "U", "ccosto", "A'10", false, today};
    EXPECT_EQ(qvdt::enrolEmployees(db(), enrolment), 1);
    EXPECT_EQ(holders("BOT01"), (std::vector<std::string>{"E1", "E3"}));
    auto added = db::fetch<Dte>(db(), {std::string{"E1"}, std::string{"BOT01"}});
    EXPECT_EQ(added->talla, "0");
    EXPECT_EQ(added->cantidad, 1);
    EXPECT_EQ(added->estado, 1);
    EXPECT_EQ(added->fecha_estado, today);
    auto kept = db::fetch<Dte>(db(), {std::string{"E3"}, std::string{"BOT01"}});
    EXPECT_EQ(kept->talla, "42");
    EXPECT_EQ(kept->cantidad, 2);

    // The same enrolment again: E1 and E3 now hold the boots, so letting the retired in adds E2
    // alone.
    enrolment.includeRetired = true;
    EXPECT_EQ(qvdt::enrolEmployees(db(), enrolment), 1);
    EXPECT_EQ(holders("BOT01"), (std::vector<std::string>{"E1", "E2", "E3"}));

    // An element for women takes no man, whatever the case of the letters.
    EXPECT_EQ(qvdt::enrolEmployees(db(), {"FAL01", "f", "Ccosto", "A'10", true, today}), 2);
    // Both women were added, E2 being let in by the flag, and E3 was left out by his sex.
    EXPECT_EQ(holders("FAL01"), (std::vector<std::string>{"E1", "E2"}));
}

// The result is nullopt and not 0, which tells a kind that cannot be enrolled from a code with
// nobody left to add.
TEST_P(Entitlements, AKindWithoutAnEmployeeColumnEnrolsNobodyAndSendsNothing) {
    // The count is taken before the call, so that an unchanged value proves the kind is refused
    // before any statement goes out.
    auto before = db().statementsSent();
    EXPECT_EQ(qvdt::enrolEmployees(db(), {"BOT01", "U", "Empleado", "E1", true, today}), std::nullopt);
    EXPECT_EQ(db().statementsSent(), before);
}

TEST_P(Entitlements, MarkingMovesTheElementToTheKindAndGivesTheCodeTheElementsCriteria) {
    // The first flag asks for the enrolment, the second lets the retired in. Here E1 and E3 are
    // enrolled and E2 is not, which gives the 2 below.
    qvdt::CodeEntitlement toCostCentre{"Ccosto", "A'10", true, false, today};
    qvdt::ElementOutcome outcome = qvdt::entitleCodeToElement(db(), "BOT01", toCostCentre);
    EXPECT_TRUE(outcome.found);
    EXPECT_TRUE(outcome.ruleAdded);
    EXPECT_EQ(outcome.enrolled, 2);
    auto boots = db::fetch<Cdt>(db(), {std::string{"BOT01"}});
    EXPECT_EQ(boots->indestruadm, "1");
    EXPECT_EQ(boots->indice, "Ccosto") << "moved from Oficio";
    // A rule is keyed by element, kind and code, so one element can have a rule for each code of a
    // kind.
    auto rule = db::fetch<Drs>(db(), {std::string{"BOT01"}, std::string{"Ccosto"}, std::string{"A'10"}});
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->dia_min, 30);
    EXPECT_EQ(rule->top_slr, 2);
    EXPECT_EQ(rule->indnrosalmin, "1");
    EXPECT_EQ(rule->periodicidad, 180);

    // A rule already there keeps its criteria.
    Drs own{"FAL01", "Ccosto", "B20", 5};
    // The 5 is set on the rule alone and not on the skirt, so finding it afterwards shows that the
    // element's criteria were not copied over it.
    db::insert(db(), own);
    outcome = qvdt::entitleCodeToElement(db(), "FAL01", {"Ccosto", "B20", false, false, today});
    EXPECT_FALSE(outcome.ruleAdded);
    EXPECT_EQ(outcome.enrolled, std::nullopt) << "not asked";
    EXPECT_EQ(
        db::fetch<Drs>(db(), {std::string{"FAL01"}, std::string{"Ccosto"}, std::string{"B20"}})->dia_min, 5);
    // The element moves to the kind even when no rule had to be added.
    EXPECT_EQ(db::fetch<Cdt>(db(), {std::string{"FAL01"}})->indice, "Ccosto");

    // An unknown element is reported through found and does not throw.
    EXPECT_FALSE(qvdt::entitleCodeToElement(db(), "NOHAY", toCostCentre).found);
}

TEST_P(Entitlements, AFailedWriteOfTheMarkingLeavesTheElementTheRuleAndTheAssignmentsAsTheyWere) {
    // The element's update, the rule's insert, the enrolment and the commit: each may fail.
    for (int write = 1; write <= 4; ++write) {
        // The number picks which write fails, counted from here. With 2, for example, the
        // element's update has gone through when the rule's insert fails, and it must be undone.
        db().faults().failWrite(write);
        EXPECT_THROW(qvdt::entitleCodeToElement(db(), "BOT01", {"Ccosto", "A'10", true, true, today}),
                     db::Error)
            << "write " << write;
        // Zero turns the fault off before the tables are read and the next round begins.
        db().faults().failWrite(0);
        // Each round needs the one before to have left nothing behind, since "Oficio" and the
        // empty tables are also its starting point.
        EXPECT_EQ(db::fetch<Cdt>(db(), {std::string{"BOT01"}})->indice, "Oficio") << "write " << write;
        EXPECT_EQ(db::select<Drs>(db()).size(), 0u) << "write " << write;
        EXPECT_TRUE(holders("BOT01").empty()) << "write " << write;
    }
}

TEST_P(Entitlements, TheAssignmentByStructureKeepsOrReplacesTheRule) {
    // Two rows with one key, told apart by dia_min: 0 without criteria, 30 with them.
    Drs key{"BOT01", "Ccosto", "A'10"};
    Drs withCriteria{"BOT01", "Ccosto", "A'10", 30, 2};
    // Reads the table anew at each call, so a check sees what is stored and not an earlier copy.
    auto rule = [&] { return db::fetch<Drs>(db(), {key.clase_dota, key.indice, key.codindice}); };

    // The last argument says whether to keep a rule already there. The result tells whether a rule
    // was written.
    EXPECT_TRUE(qvdt::writeStructureRule(db(), key, true)) << "kept, but there was none: added";
    EXPECT_EQ(rule()->dia_min, 0);
    db::update(db(), withCriteria);
    EXPECT_FALSE(qvdt::writeStructureRule(db(), key, true));
    EXPECT_EQ(rule()->dia_min, 30) << "kept as it was";

    // Replacing: the delete and the insert are one, so a failed insert keeps the old rule.
    db().faults().failWrite(2);
    // The delete is the first write and the insert the second, so the failure comes when the old
    // rule has already been deleted inside the transaction.
    EXPECT_THROW(qvdt::writeStructureRule(db(), key, false), db::Error);
    db().faults().failWrite(0);
    ASSERT_TRUE(rule());
    EXPECT_EQ(rule()->dia_min, 30);

    EXPECT_TRUE(qvdt::writeStructureRule(db(), key, false));
    EXPECT_EQ(rule()->dia_min, 0) << "replaced by one without criteria";
    EXPECT_EQ(db::select<Drs>(db()).size(), 1u);

    // A code longer than the column holds is the code as stored: replaced, never doubled.
    Drs tooLong{"BOT01", "Ccosto", "ÑANDÚ-0123456789-0123456789"};
    // The second call must look for the code as it was stored. Searching for the full text would
    // miss the shortened row, and the delete would remove nothing before the insert.
    EXPECT_TRUE(qvdt::writeStructureRule(db(), tooLong, false));
    EXPECT_TRUE(qvdt::writeStructureRule(db(), tooLong, false));
    EXPECT_FALSE(qvdt::writeStructureRule(db(), tooLong, true));
    // One rule for A'10 and one for the long code, after three calls with the latter.
    EXPECT_EQ(db::select<Drs>(db()).size(), 2u);
}

// Each TEST_P above runs once per engine, so its expectations must hold on both.
INSTANTIATE_TEST_SUITE_P(Engines, Entitlements, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
