// The rules of a delivery: days worked, the salary cap, the periodicity and the order of the
// checks, each with cases whose answers were worked out by hand.

#include <gtest/gtest.h>

#include "deliveries/generation/days_worked.hpp"
#include "deliveries/generation/eligibility.hpp"
#include "deliveries/generation/period_validation.hpp"
#include "deliveries/generation/salary_cap.hpp"

namespace {

using namespace qvdt::generation;
using values::Date;

// Arguments run year, month, day, the order in which the tables below are read.
Date d(int y, unsigned m, unsigned day) {
    return Date::fromYmd(y, m, day);
}

// Both ends are counted, hence the final + 1 in each sum. The commercial count takes 360 days for
// a year and 30 for a month step but leaves the day of the month as it is, so a 31st still counts
// as 31: January alone gives 31, not 30. From 31 January to 1 February the month step adds 30 and
// the days take off 30, which leaves 1 against 2 calendar days.
TEST(DayCount, CommercialMonthsHaveThirtyDays) {
    struct Case {
        Date a, b;
        double commercial, calendar;
    } cases[] = {
        {d(2026, 1, 1), d(2026, 1, 31), 31, 31},     // 0×30 + 31 − 1 + 1
        {d(2026, 1, 1), d(2026, 2, 28), 58, 59},     // 1×30 + 28 − 1 + 1
        {d(2026, 1, 1), d(2026, 12, 31), 361, 365},  // 11×30 + 31 − 1 + 1
        {d(2026, 1, 31), d(2026, 2, 1), 1, 2},       // 30 + 1 − 31 + 1
        {d(2025, 12, 1), d(2026, 1, 31), 61, 62},    // 360 − 330 + 31 − 1 + 1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dayCount(c.a, c.b, Calendar::Commercial), c.commercial) << c.a.iso() << " " << c.b.iso();
        EXPECT_EQ(dayCount(c.a, c.b, Calendar::CalendarDays), c.calendar) << c.a.iso() << " " << c.b.iso();
    }
}

// The current employment counts from the later of its start and the period's start to the earlier
// of its retirement and the period's end. Earlier employments come in only when the rules ask for
// them, either summed as a chain or as the best single one. All cases use the same 31-day January,
// so each figure can be checked against 31.
TEST(DaysWorked, CountsTheCurrentAndTheEarlierEmploymentsWithinThePeriod) {
    const Period january{d(2026, 1, 1), d(2026, 1, 31)};
    struct Case {
        const char* what;
        // An empty retirement date means the employee is still employed, so the count runs to the
        // end of the period.
        Date seniority, retirement;
        // Each entry gives the retirement first and the start second. Where there are two, the one
        // that ended first comes first; the chain breaks when the next one starts more than a day
        // after the last counted retirement, as with 5 and 10 January.
        std::vector<EarlierEmployment> earlier;
        // In order: the calendar, whether earlier employments count, whether they are summed
        // (true) or the best single one is taken (false), and the minimum of days.
        DayRules rules;
        double days;
        // A minimum longer than the period could never be met, so 45 against 31 days leaves the
        // test undone: 0 days, tested false, and not short either. Otherwise short means strictly
        // fewer days than the minimum; 31 days against 31 pass.
        bool tested, shortOfMinimum;
    } cases[] = {
        {"whole period", d(2020, 3, 1), {}, {}, {Calendar::Commercial, false, true, 30}, 31, true, false},
        {"minimum above the period: not applied",
         d(2020, 3, 1),
         {},
         {},
         {Calendar::Commercial, false, true, 45},
         0,
         false,
         false},
        {"hired on the 16th: 31 − 16 + 1",
         d(2026, 1, 16),
         {},
         {},
         {Calendar::Commercial, false, true, 20},
         16,
         true,
         true},
        {"retired on the 10th",
         d(2020, 3, 1),
         d(2026, 1, 10),
         {},
         {Calendar::Commercial, false, true, 30},
         10,
         true,
         true},
        {"earlier employments not asked for",
         d(2026, 1, 11),
         {},
         {{d(2026, 1, 10), d(2025, 6, 1)}},
         {Calendar::CalendarDays, false, true, 30},
         21,
         true,
         true},
        {"rehired the day after: 10 + 21",
         d(2026, 1, 11),
         {},
         {{d(2026, 1, 10), d(2025, 6, 1)}},
         {Calendar::CalendarDays, true, true, 30},
         31,
         true,
         false},
        {"a gap of more than a day stops the sum: 5 + 12",
         d(2026, 1, 20),
         {},
         {{d(2026, 1, 5), d(2025, 1, 1)}, {d(2026, 1, 15), d(2026, 1, 10)}},
         {Calendar::CalendarDays, true, true, 20},
         17,
         true,
         true},
        {"current employment begun before the last retirement is not added",
         d(2026, 1, 5),
         {},
         {{d(2026, 1, 10), d(2025, 1, 1)}},
         {Calendar::CalendarDays, true, true, 20},
         10,
         true,
         true},
        {"overlapping employments are capped at the period: 20 + 11 + 6",
         d(2026, 1, 26),
         {},
         {{d(2026, 1, 20), d(2025, 1, 1)}, {d(2026, 1, 25), d(2026, 1, 15)}},
         {Calendar::CalendarDays, true, true, 31},
         31,
         true,
         false},
        {"best single one: max(12 current, 15 earlier)",
         d(2026, 1, 20),
         {},
         {{d(2026, 1, 15), d(2025, 1, 1)}},
         {Calendar::CalendarDays, true, false, 20},
         15,
         true,
         true},
        {"an employment that ended on the first day counts that day: max(12, 1)",
         d(2026, 1, 20),
         {},
         {{d(2026, 1, 1), d(2025, 6, 1)}},
         {Calendar::CalendarDays, true, false, 20},
         12,
         true,
         true},
        {"an employment that ended before the period is not met",
         d(2026, 1, 20),
         {},
         {{d(2025, 12, 31), d(2025, 6, 1)}},
         {Calendar::CalendarDays, true, true, 10},
         12,
         true,
         false},
    };
    for (const auto& c : cases) {
        // The sum is 20 + 11 + 6 = 37 for the overlapping case, yet the result must stay at the 31
        // days of the period.
        DaysWorked got = daysWorked(january, c.seniority, c.retirement, c.earlier, c.rules);
        EXPECT_EQ(got.days, c.days) << c.what;
        EXPECT_EQ(got.tested, c.tested) << c.what;
        EXPECT_EQ(got.shortOfMinimum, c.shortOfMinimum) << c.what;
    }
}

TEST(DaysWorked, TracesItsFiguresWhenAsked) {
    // The fifth value turns the trace on; the table above leaves it out. The minimum of 20 is
    // above the 16 days worked, so the trace has a reason to open with.
    DayRules rules{Calendar::Commercial, false, true, 20, true};
    DaysWorked got = daysWorked({d(2026, 1, 1), d(2026, 1, 31)}, d(2026, 1, 16), {}, {}, rules);
    // The lines are compared exactly, leading blanks included. The reason comes first, then the
    // figures, and an empty retirement still gets its line, with nothing after the label.
    EXPECT_EQ(got.trace, (std::vector<std::string>{kShortOfMinimumDays, " Antiguedad 16.01.2026", " Retiro ",
                                                   " Dias Rango 31", " Dias empleado 16"}));
}

// With the three factors at 1 the computed salary equals the amount, so a case that needs another
// result changes only the field it is about.
SalaryFacts monthly(double amount) {
    SalaryFacts f;
    f.payrollTypeFound = true;
    f.factor1 = f.factor2 = f.factor3 = 1;
    f.salaryFound = true;
    f.amount = amount;
    return f;
}

TEST(SalaryCap, ComparesTheSalaryWithTheCapInMinimumSalaries) {
    auto daily = monthly(70000);
    daily.factor1 = 30;  // a daily salary turned monthly: 2,100,000
    // A zero in factor3 must end as a missing salary with 0 reported, not as a division. The
    // amount equals the cap, so the cap cannot be what rejects it.
    auto noDivisor = monthly(2000000);
    noDivisor.factor3 = 0;
    auto noType = monthly(1);
    noType.payrollTypeFound = false;
    auto noSalary = monthly(1);
    noSalary.salaryFound = false;
    // The salary of 3,000,000 alone would be above the cap of 2,000,000; the case passes only
    // because the average of 1,500,000 is compared in its place.
    auto averageBelow = monthly(3000000);
    averageBelow.averageAsked = true;
    averageBelow.average = 1500000;
    struct Case {
        const char* what;
        // "0" skips the comparison, and the salary is then reported as 0. A trailing blank does
        // not switch the cap off.
        const char* flag;
        SalaryFacts facts;
        double minimum;
        std::string reason;
        double salary;
    } cases[] = {
        {"equal to the cap", "1", monthly(2000000), 1000000, "", 2000000},
        {"above it", "1", monthly(2000001), 1000000, kAboveCap, 2000001},
        {"factors", "1", daily, 1000000, kAboveCap, 2100000},
        {"no cap", "0", monthly(9000000), 1000000, "", 0},
        {"trailing blank", "1 ", monthly(9000000), 1000000, kAboveCap, 9000000},
        {"no minimum salary: every salary exceeds", "1", monthly(1), 0, kAboveCap, 1},
        {"payroll type missing", "1", noType, 1000000, kPayrollTypeMissing, 0},
        {"no salary row", "1", noSalary, 1000000, kNoSalary, 0},
        {"zero divisor", "1", noDivisor, 1000000, kNoSalary, 0},
        {"the average replaces the salary", "1", averageBelow, 1000000, "", 1500000},
    };
    for (const auto& c : cases) {
        // The cap is 2 times the minimum salary, here 2,000,000, and only a salary strictly above
        // it fails. A minimum of 0 gives a cap of 0, which even a salary of 1 exceeds.
        SalaryCheck got = checkSalaryCap(c.flag, 2, c.minimum, c.facts, false, "E1");
        EXPECT_EQ(got.reason, c.reason) << c.what;
        EXPECT_EQ(got.salary, c.salary) << c.what;
        EXPECT_TRUE(got.log.empty()) << c.what;
    }
}

TEST(SalaryCap, AMissingAverageIsLoggedEvenUntraced) {
    auto facts = monthly(1800000);
    // The average is asked for but never set, so the check falls back on the computed 1,800,000,
    // which is under the cap of 2,000,000.
    facts.averageAsked = true;
    SalaryCheck got = checkSalaryCap("1", 2, 1000000, facts, false, "E000013 ");
    EXPECT_EQ(got.reason, "");
    EXPECT_EQ(got.salary, 1800000) << "the computed salary stands";
    // The employee code is passed with a trailing blank, but the message must show a single blank
    // after it.
    EXPECT_EQ(got.log, std::vector<std::string>{" Empleado E000013 con salario promedio no calculado"});

    // Now one minimum salary is the cap, so 1,800,000 fails. With the trace on, the log holds the
    // salary, the cap and then the reason, the amounts without decimals.
    got = checkSalaryCap("1", 1, 1000000, monthly(1800000), true, "E1");
    EXPECT_EQ(got.log, (std::vector<std::string>{" Salario 1800000", " Tope slarial 1000000", kAboveCap}));
}

// The arguments are the length of the period, the periodicity and the days from the end of the
// last delivered period to the new start, empty when there was none. The wait fails from 1 day up
// to one short of the periodicity, 119 of 120; zero and negative values pass. A period shorter
// than the periodicity fails even without an earlier delivery.
TEST(Periodicity, WaitsTheDaysSinceTheLastDelivery) {
    EXPECT_TRUE(failsPeriodicity(30, 60, std::nullopt)) << "period shorter than the periodicity";
    EXPECT_FALSE(failsPeriodicity(120, 120, std::nullopt)) << "never delivered";
    EXPECT_FALSE(failsPeriodicity(120, 120, 0.0)) << "the last period ended on the start";
    EXPECT_FALSE(failsPeriodicity(120, 120, -30.0)) << "or after it";
    EXPECT_TRUE(failsPeriodicity(120, 120, 1.0));
    EXPECT_TRUE(failsPeriodicity(120, 120, 119.0));
    EXPECT_FALSE(failsPeriodicity(120, 120, 120.0));
}

// A case that meets every check; the tests below spoil one or two fields of it. The quantity of 2
// is what the stock cases are measured against (1 is too little, 2 is enough), and the period
// start is the date the retirement cases turn on.
AssignmentCase passing() {
    AssignmentCase c;
    c.elementSex = "U";
    c.employeeSex = "M";
    c.quantity = 2;
    c.size = "M";
    c.periodStart = d(2026, 1, 1);
    // The cap check returns its reason, and an empty text means it passed. It is a callable so
    // that the judge can leave it unrun.
    c.salaryCap = [] { return std::string{}; };
    c.shortOfDays = [] { return false; };
    return c;
}

// The first failing check normally decides, but retirement on or before the period's start and a
// missing quantity replace a reason already found. Retirement even turns the silent outcome of a
// non-member into a rejection.
TEST(Eligibility, TheFirstFailingCheckGivesTheReason) {
    // Each call starts from a fresh passing case, so no change leaks from one row to the next.
    auto with = [](auto change) {
        AssignmentCase c = passing();
        change(c);
        return c;
    };
    struct Case {
        const char* what;
        AssignmentCase c;
        Outcome outcome;
        std::string reason;
    } cases[] = {
        {"passes", passing(), Outcome::Written, ""},
        {"no employee", with([](auto& c) { c.employeeFound = false; }), Outcome::Rejected, kEmployeeMissing},
        {"women's element", with([](auto& c) { c.elementSex = "F"; }), Outcome::Rejected, kWrongSex},
        {"sex compared without case", with([](auto& c) { c.elementSex = "m"; }), Outcome::Written, ""},
        {"only a capital U is either", with([](auto& c) { c.elementSex = "u"; }), Outcome::Rejected,
         kWrongSex},
        {"delivered in the period", with([](auto& c) { c.earlierInPeriod = [] { return 1; }; }),
         Outcome::Rejected, kAlreadyDelivered},
        {"not in the structure code", with([](auto& c) { c.member = false; }), Outcome::Silent, ""},
        {"no stock", with([](auto& c) { c.stockChecked = true, c.stock = [] { return 1.0; }; }),
         Outcome::Rejected, kNoStock},
        {"enough stock", with([](auto& c) { c.stockChecked = true, c.stock = [] { return 2.0; }; }),
         Outcome::Written, ""},
        {"salary cap, cut to 40", with([](auto& c) { c.salaryCap = [] { return std::string(50, 'x'); }; }),
         Outcome::Rejected, std::string(40, 'x')},
        {"minimum days", with([](auto& c) { c.shortOfDays = [] { return true; }; }), Outcome::Rejected,
         kShortOfMinimumDays},
        {"retired on the first day", with([](auto& c) { c.retirement = d(2026, 1, 1); }), Outcome::Rejected,
         kRetired},
        {"retired later in the period", with([](auto& c) { c.retirement = d(2026, 1, 2); }), Outcome::Written,
         ""},
        {"retirement outweighs an earlier reason",
         with([](auto& c) { c.elementSex = "F", c.retirement = d(2025, 12, 1); }), Outcome::Rejected,
         kRetired},
        {"retired and not a member", with([](auto& c) { c.member = false, c.retirement = d(2025, 12, 1); }),
         Outcome::Rejected, kRetired},
        {"no size, sizes handled", with([](auto& c) { c.size = " ", c.sizesHandled = true; }),
         Outcome::Rejected, kNoSize},
        {"no size, sizes not handled", with([](auto& c) { c.size = ""; }), Outcome::Written, ""},
        {"the quantity replaces the sex", with([](auto& c) { c.elementSex = "F", c.quantity = 0; }),
         Outcome::Rejected, kNoQuantity},
    };
    for (const auto& c : cases) {
        Verdict v = judge(c.c);
        // The outcome is checked as well as the reason because a silent skip and a written
        // delivery both carry an empty reason.
        EXPECT_EQ(v.outcome, c.outcome) << c.what;
        EXPECT_EQ(v.reason, c.reason) << c.what;
    }
}

TEST(Eligibility, CostlyChecksRunOnlyWhenTheEarlierOnesPass) {
    int asked = 0;
    AssignmentCase c = passing();
    c.elementSex = "F";
    // Both callables raise the same counter, captured by reference, before they give a passing
    // answer, so the count shows how many costly checks ran.
    c.salaryCap = [&] { return ++asked, std::string{}; };
    c.shortOfDays = [&] { return ++asked, false; };
    // The verdict is not needed here: the wrong sex must stop the case before either callable
    // runs.
    judge(c);
    EXPECT_EQ(asked, 0);
    c.elementSex = "U";
    // The days callable set above stays in place; had it run after the failed cap, the count would
    // be 2.
    c.salaryCap = [&] { return ++asked, std::string{kAboveCap}; };
    EXPECT_EQ(judge(c).reason, kAboveCap);
    EXPECT_EQ(asked, 1) << "the days are not counted after the cap failed";
}

TEST(PeriodValidation, ThePeriodMustLieInsideOneOpenPeriod) {
    // The two periods touch, with no day between 30 April and 1 May. A range from April to May is
    // therefore covered by them together but still refused, since one period alone must hold both
    // its ends. The ends themselves belong to the period, and an empty list holds nothing.
    std::vector<suite::Cpdt> open{{d(2026, 1, 1), d(2026, 4, 30), ""}, {d(2026, 5, 1), d(2026, 8, 31), ""}};
    EXPECT_TRUE(insideOnePeriod(open, d(2026, 1, 1), d(2026, 4, 30)));
    EXPECT_TRUE(insideOnePeriod(open, d(2026, 4, 30), d(2026, 4, 30))) << "one day on the last day";
    EXPECT_FALSE(insideOnePeriod(open, d(2026, 4, 1), d(2026, 5, 31))) << "across two periods";
    EXPECT_FALSE(insideOnePeriod({}, d(2026, 1, 1), d(2026, 1, 2)));
}

}  // namespace
