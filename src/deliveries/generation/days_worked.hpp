#pragma once
// The days an employee worked in a delivery period, as the minimum-days rule counts them: the
// current employment within the period and, when asked, the earlier employments of the same
// person that ended inside it, never more than the period's length.

#include <span>
#include <string>
#include <vector>

#include "runtime/values/date.hpp"

namespace qvdt::generation {

// How days are counted between two dates: calendar days, or the commercial calendar of 30-day
// months and 360-day years (the setting "Qvdt:TpCld": "J" calendar days, anything else commercial).
enum class Calendar { Commercial, CalendarDays };

struct Period {
    values::Date first;
    values::Date last;
};

// An earlier employment of the employee (EMR): when it ended and when it began.
struct EarlierEmployment {
    values::Date retirement;
    values::Date start;
};

struct DayRules {
    Calendar calendar = Calendar::Commercial;
    bool countEarlier = false;  // GLO:VRF_EMR "Verificar Retiros"
    bool addEarlier = true;     // "qvdt:sumaemr" "S": add them up; "N": take the best single one
    double minimumDays = 0;     // the control's minimum days
    bool trace = false;         // write the detail lines of the run log
};

struct DaysWorked {
    double days = 0;
    bool tested = false;          // false when the minimum exceeds the period: the rule is not applied
    bool shortOfMinimum = false;  // "No Cumple por Dias Minimos"
    std::vector<std::string> trace;
};

// The day count from `a` to `b`, both counted: calendar days b − a + 1, or commercial
// (years × 360 + months × 30 + days) + 1, which gives 31 for 1 to 31 January and 361 for a year.
double dayCount(values::Date a, values::Date b, Calendar calendar);

// `earlier` in the order of their start dates.
DaysWorked daysWorked(Period period, values::Date seniority, values::Date retirement,
                      std::span<const EarlierEmployment> earlier, const DayRules& rules);

inline constexpr const char* kShortOfMinimumDays = "No Cumple por Dias Minimos";

}  // namespace qvdt::generation
