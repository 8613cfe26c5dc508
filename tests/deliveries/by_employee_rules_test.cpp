// The rules of a delivery made for one employee, as tables of cases.

#include <gtest/gtest.h>

#include "deliveries/by_employee/employee_rules.hpp"

namespace {

using namespace qvdt::by_employee;
using values::Date;

// The counter is text. Empty, a blank and "0" all lead to "1", and at "99" it stays, so later
// deliveries repeat that number instead of growing to three digits.
TEST(ByEmployeeRules, TheDeliveryCounterCountsUpToNinetyNine) {
    for (auto [before, after] :
         {std::pair{"", "1"}, {" ", "1"}, {"0", "1"}, {"1", "2"}, {"9", "10"}, {"98", "99"}, {"99", "99"}})
        EXPECT_EQ(nextDeliveryCounter(before), after) << "after \"" << before << "\"";
}

TEST(ByEmployeeRules, TheMinimumSalaryFollowsItsKind) {
    // The legal minimum is passed as an argument; this record supplies the other two, 1500000 for
    // "Empresa" and 1700000 for "convencional". Kinds match whatever their case or trailing blank,
    // and an unknown or empty kind gives 0.
    suite::Vsy system{"01", 1, 1500000, 1700000};
    for (auto [kind, expected] : {std::pair{"Legal", 1300000.0},
                                  {"LEGAL ", 1300000.0},
                                  {"Empresa", 1500000.0},
                                  {"convencional", 1700000.0},
                                  {"Otro", 0.0},
                                  {"", 0.0}})
        EXPECT_EQ(chosenMinimumSalary(kind, 1300000, system), expected) << kind;
}

TEST(ByEmployeeRules, EachCopyOfTheStructureTableKeepsItsOwnRows) {
    suite::Emp e;
    // Stored with a trailing blank, yet the code expected below is "SOLD": the value comes back
    // trimmed.
    e.oficio = "SOLD ";
    e.rel_sucursal = "SUC-R";
    // Differs from rel_sucursal so that a mix-up shows: both tables must answer "SUC-R" for the
    // branch.
    e.suc_cia = "SUC-C";
    e.tercero = "T01";
    e.producto = "P01";
    e.division = "D01";
    struct Case {
        bool form;
        const char* kind;
        // No value means that the table has no row for that kind, even when the employee's field
        // is filled, as producto is here.
        std::optional<std::string> code;
    };
    for (const Case& c :
         {Case{false, "oficio", "SOLD"}, Case{false, "SUCURSAL", "SUC-R"}, Case{false, "Division", "D01"},
          Case{false, "Tercero", std::nullopt}, Case{false, "Producto", std::nullopt},
          Case{true, "Tercero", "T01"}, Case{true, "Sucursal", "SUC-R"}, Case{true, "Producto", std::nullopt},
          Case{true, "Division", std::nullopt}, Case{true, "Nada", std::nullopt}}) {
        // The two tables are not interchangeable: "Division" is known only to the generation and
        // "Tercero" only to the form.
        auto columns = c.form ? formColumns() : generationColumns();
        EXPECT_EQ(employeeCode(columns, c.kind, e), c.code) << (c.form ? "form " : "generation ") << c.kind;
    }
}

TEST(ByEmployeeRules, MinimumDaysCountCalendarDaysOfTheCurrentEmployment) {
    const Date start = Date::fromYmd(2026, 1, 1), end = Date::fromYmd(2026, 1, 31);
    struct Case {
        const char* what;
        // An empty date stands for no date, so an empty retirement leaves the employment open.
        Date seniority, retirement;
        double minimum;
        bool applies, shortOfMinimum;
        double days;
    };
    for (const Case& c : {
             Case{"no minimum", {}, {}, 0, false, false, 0},
             Case{"a minimum beyond the period is not applied", {}, {}, 32, false, false, 0},
             Case{"the whole period", Date::fromYmd(2020, 5, 1), {}, 31, true, false, 31},
             Case{"hired inside the period with the period's length",
                  Date::fromYmd(2026, 1, 2),
                  {},
                  31,
                  true,
                  true,
                  30},
             Case{"retired on the tenth", Date::fromYmd(2020, 5, 1), Date::fromYmd(2026, 1, 10), 10, true,
                  false, 10},
             Case{"retired after the period", Date::fromYmd(2020, 5, 1), Date::fromYmd(2026, 3, 1), 31, true,
                  false, 31},
         }) {
        // Both ends count, so January has 31 days. Hired on the 2nd leaves 30, short of 31;
        // retired on the 10th leaves 10, which meets a minimum of 10; a retirement in March is cut
        // at the period's end. A minimum of 32 exceeds the period, so it does not apply and the
        // days stay 0.
        MinimumDays rule = minimumDays(start, end, c.seniority, c.retirement, c.minimum);
        EXPECT_EQ(rule.applies, c.applies) << c.what;
        EXPECT_EQ(rule.shortOfMinimum, c.shortOfMinimum) << c.what;
        EXPECT_EQ(rule.days, c.days) << c.what;
    }
    // From the 20th to the 31st are 12 days, under the minimum of 15.
    MinimumDays hired = minimumDays(start, end, Date::fromYmd(2026, 1, 20), {}, 15);
    auto lines = minimumDaysLines(hired, 15, start, end, Date::fromYmd(2026, 1, 20), {});
    ASSERT_EQ(lines.size(), 4u);
    // The range told starts at the hiring date, not at the period's first day.
    EXPECT_EQ(lines[0], "Dias Minimos Evaluados del 20.01.2026 Al 31.01.2026");
    EXPECT_EQ(lines[3], "No cumple dias minimos: 15 tiene 12");
}

TEST(ByEmployeeRules, TheFirstFailingCheckGivesTheReason) {
    const Date start = Date::fromYmd(2026, 1, 1);
    // Counts the calls to passing checks, so that the end of the test can tell whether any was
    // asked.
    int asked = 0;
    auto passes = [&] {
        ++asked;
        return std::string{};
    };
    auto fails = [](const char* why) { return [why] { return std::string{why}; }; };
    struct Case {
        const char* what;
        AssignmentCase c;
        std::string reason;
    };
    // A case that passes everything. The cases below start from it and alter only what they test,
    // so a reason can be traced to that change. It leaves the found flags at their defaults, which
    // must therefore mean found.
    auto base = [&] {
        AssignmentCase c;
        c.periodStart = start;
        c.elementCode = "CAM01";
        c.elementSex = "U";
        c.employeeSex = "F";
        c.structureRule = passes;
        c.stock = passes;
        c.salaryCap = passes;
        c.minimumDays = passes;
        return c;
    };
    std::vector<Case> cases;
    cases.push_back({"everything passes", base(), ""});
    auto c = base();
    c.employeeFound = false;
    cases.push_back({"no employee", c, "Empleado No existe"});
    // The variable is reused, so it is reset each time; otherwise the previous case's failure
    // would carry over.
    c = base();
    c.retirement = start;
    cases.push_back({"retired on the period's first day", c, "Empleado Retirado el 01/01/2026"});
    c = base();
    // The boundary: retirement on the first day rejects, one day later passes.
    c.retirement = start.plusDays(1);
    cases.push_back({"retired the day after", c, ""});
    c = base();
    c.elementFound = false;
    cases.push_back({"no element", c, "Elemento No existe: CAM01"});
    c = base();
    c.elementSex = "M";
    c.employeeSex = "m ";
    cases.push_back({"sex in another case", c, ""});
    c = base();
    c.elementSex = "M";
    c.employeeSex = "f";
    cases.push_back({"wrong sex", c, "Sexo no corresponde: F - M"});
    c = base();
    // A lower-case "u" is compared like any other sex and fails against "F", though the message
    // shows it in upper case.
    c.elementSex = "u";
    c.employeeSex = "F";
    cases.push_back({"only an exact U is for either", c, "Sexo no corresponde: F - U"});
    c = base();
    // Both would fail, and the stock's reason wins because it is asked before the salary cap.
    c.stock = fails("sin existencias");
    c.salaryCap = fails("tope");
    cases.push_back({"the earlier of two failing checks", c, "sin existencias"});
    c = base();
    // An empty function marks a check that does not apply; it is passed over, not called.
    c.structureRule = {};
    c.stock = {};
    c.minimumDays = fails("No cumple dias minimos: 30 tiene 12");
    cases.push_back({"checks that do not apply are skipped", c, "No cumple dias minimos: 30 tiene 12"});
    for (const Case& k : cases) EXPECT_EQ(rejection(k.c), k.reason) << k.what;

    // The loop above ran the passing checks, so the count starts again.
    asked = 0;
    c = base();
    // The structure rule comes first of the four, so its failure must leave the other three
    // unasked and the count at 0.
    c.structureRule = fails("No se encuentra estructura en DRS CAM01 - OFICIO");
    EXPECT_FALSE(rejection(c).empty());
    EXPECT_EQ(asked, 0) << "no later check is asked after a failure";
}

}  // namespace
