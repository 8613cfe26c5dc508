/*
 * Measures how much of a period an employee worked and tests it against the minimum. daysWorked
 * leaves early, with tested false, when the period itself is shorter than the minimum; otherwise
 * it walks the earlier employments, fits the current one into the period and caps the total before
 * the test. lastRetirement links the two stages: null means that no earlier employment counted,
 * and a date decides whether the current one may be added.
 */
#include "deliveries/generation/days_worked.hpp"

#include "runtime/values/picture.hpp"

namespace qvdt::generation {

namespace {

std::string number(double value) {
    return values::format(values::Picture{""}, value);
}

std::string d6(values::Date date, bool blankWhenNull = false) {
    if (blankWhenNull && date.isNull()) return {};
    return values::format(values::Picture{"@d6."}, date);
}

}  // namespace

double dayCount(values::Date a, values::Date b, Calendar calendar) {
    if (calendar == Calendar::CalendarDays) return a.daysUntil(b) + 1;
    // From 15 January to 10 March: 2 × 30 + (10 − 15) + 1 = 56.
    return (b.year() - a.year()) * 360.0 +
           (static_cast<int>(b.month()) - static_cast<int>(a.month())) * 30.0 +
           (static_cast<int>(b.dayOfMonth()) - static_cast<int>(a.dayOfMonth())) + 1;
}

DaysWorked daysWorked(Period period, values::Date seniority, values::Date retirement,
                      std::span<const EarlierEmployment> earlier, const DayRules& rules) {
    DaysWorked out;
    const double range = dayCount(period.first, period.last, rules.calendar);
    if (rules.minimumDays > range) return out;
    out.tested = true;

    // Earlier employments that ended inside the period.
    values::Date lastRetirement;
    double lastExamined = 0;
    if (rules.countEarlier) {
        for (const EarlierEmployment& e : earlier) {
            if (e.retirement < period.first || e.retirement > period.last || e.start > period.last) continue;
            // An employment that ended on the period's first day counts to that day.
            values::Date end = e.retirement;
            values::Date start = e.start > period.first ? e.start : period.first;
            // The first employment is compared with its own retirement, so it has no gap to fail
            // on.
            if (lastRetirement.isNull()) lastRetirement = e.retirement;
            if (rules.addEarlier) {
                // Summed only while it continues the previous one with no gap of more than a day.
                if (e.start <= lastRetirement.plusDays(1)) out.days += dayCount(start, end, rules.calendar);
                lastRetirement = e.retirement;
                continue;
            }
            lastExamined = start.daysUntil(end) + 1;
            lastRetirement = e.retirement;
            // The first employment that reaches the minimum ends the search, and its days go to
            // the comparison below.
            if (rules.minimumDays <= lastExamined) break;
        }
    }

    values::Date end = period.last;
    // A retirement on or before the first day does not shorten the period here; judge rejects that
    // case by its own date test.
    if (retirement > period.first) end = retirement;
    if (end > period.last) end = period.last;
    values::Date start = seniority > period.first ? seniority : period.first;

    if (lastRetirement.isNull()) {
        if (end >= start) out.days += dayCount(start, end, rules.calendar);
    } else {
        if (rules.trace) {
            out.trace.push_back(" Múltiples retiros.  Ultimo el " + d6(lastRetirement));
            out.trace.push_back(" Múltiples retiros.  dias acumulados " + number(out.days));
        }
        // The current employment must begin after the last counted retirement, or shared days
        // would count twice.
        if (lastRetirement.plusDays(1) <= seniority && seniority <= period.last)
            out.days += dayCount(start, end, rules.calendar);
        if (!rules.addEarlier) {
            if (rules.trace)
                out.trace.push_back(" Múltiples retiros.  dias encontrados (Diaemr$) " +
                                    number(lastExamined));
            // Without adding up, the larger of the two counts stands, not their sum.
            if (lastExamined > out.days) out.days = lastExamined;
        }
    }

    // Commercial parts can exceed the whole: 1 to 31 January gives 31 and 1 to 28 February 28,
    // together 59, while the period gives 58.
    if (out.days > range) out.days = range;
    if (rules.minimumDays > out.days) {
        out.shortOfMinimum = true;
        if (rules.trace) out.trace.emplace_back(kShortOfMinimumDays);
    }
    if (rules.trace) {
        out.trace.push_back(" Antiguedad " + d6(seniority));
        out.trace.push_back(" Retiro " + d6(retirement, true));
        out.trace.push_back(" Dias Rango " + number(range));
        out.trace.push_back(" Dias empleado " + number(out.days));
    }
    return out;
}

}  // namespace qvdt::generation
