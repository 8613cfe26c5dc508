/*
 * Decides the outcome of one assignment from facts and callbacks that the caller supplies. In
 * judge the first failing check of the chain sets the reason and spares the later callbacks; the
 * tests after the chain can still override it.
 */
#include "deliveries/generation/eligibility.hpp"

#include "runtime/values/text.hpp"

namespace qvdt::generation {

bool failsPeriodicity(double periodLength, std::int32_t periodicity, std::optional<double> daysSinceLast) {
    if (periodLength < periodicity) return true;
    // With a periodicity of 90, a last delivery 60 days before fails and one 90 days before
    // passes.
    return daysSinceLast && *daysSinceLast > 0 && *daysSinceLast < periodicity;
}

Verdict judge(const AssignmentCase& c) {
    std::string reason;
    bool member = true;
    if (!c.employeeFound) {
        reason = kEmployeeMissing;
    } else if (c.elementSex != "U" &&
               values::upper(values::clip(c.employeeSex)) != values::upper(values::clip(c.elementSex))) {
        reason = kWrongSex;
    } else if (c.earlierInPeriod && c.earlierInPeriod() > 0) {
        reason = kAlreadyDelivered;
    } else if (!c.member) {
        // Reached only when the checks above passed: a non-member of the wrong sex still gets a
        // rejection row.
        member = false;
    } else if (c.stockChecked && c.stock && c.quantity > c.stock()) {
        reason = kNoStock;
    } else if (std::string cap = c.salaryCap ? c.salaryCap() : std::string{}; !values::clip(cap).empty()) {
        reason = std::string{values::cutToCharacters(cap, 40)};
    } else if (c.shortOfDays && c.shortOfDays()) {
        reason = "No Cumple por Dias Minimos";
    }
    // Retirement before the period outweighs every other reason.
    if (!c.retirement.isNull() && c.retirement <= c.periodStart) return {Outcome::Rejected, kRetired};
    // Must precede the size and quantity tests, which would otherwise give a non-member a row.
    if (!member) return {Outcome::Silent, {}};
    // The size and the quantity replace an earlier reason.
    if (values::clip(c.size).empty() && c.sizesHandled) reason = kNoSize;
    // Tested last, so a missing quantity hides a missing size.
    if (c.quantity <= 0) reason = kNoQuantity;
    if (!reason.empty()) return {Outcome::Rejected, reason};
    return {Outcome::Written, {}};
}

}  // namespace qvdt::generation
