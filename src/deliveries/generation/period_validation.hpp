#pragma once
// O_VALIDECPTD: a delivery period must lie inside one open period of the delivery-period
// calendar, when the setting "Qvdt:ValideCPDT" asks for the check.

#include <span>

#include "common/context.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt::generation {

// True when one of `openPeriods` holds both days.
bool insideOnePeriod(std::span<const suite::Cpdt> openPeriods, values::Date first, values::Date last);

// 0 when the period is accepted or the check is off; 1 after telling the clerk that no open
// calendar period holds it.
int o_validecptd(Context& ctx, values::Date first, values::Date last);

}  // namespace qvdt::generation
