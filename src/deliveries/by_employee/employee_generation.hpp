#pragma once
// The generation of one employee's deliveries for a period, from the employee's active
// assignments. An element delivered by administrative structure that passes every check gets a
// control of its own and one line, committed together; any other element is only validated.
// Rejections go to the run log open on the option (when there is one), with the employee and
// element. The assignments themselves are not changed and no stock moves.
//
// Compared with the generation by element, this one applies no periodicity rule and no size or
// quantity check, checks stock whenever inventory handling is on, takes the salary cap from the
// element, counts minimum days in calendar days of the current employment only, and leaves the
// controls' totals at zero.

#include <string>
#include <vector>

#include "common/context.hpp"
#include "runtime/ui/dialogs.hpp"
#include "suite/tables/employees.hpp"

namespace qvdt::by_employee {

struct EmployeeRun {
    int counted = 0;                   // elements counted in "Generados … Elementos"
    int written = 0;                   // lines written
    std::vector<ui::Message> notices;  // what the clerk is shown, in order
    bool stopped = false;              // a statement failed and the clerk was told
};

// Generates for `employee` over the option's period (GLO:FCH_INI to GLO:FCH_FNL) and delivery
// date (GLO:FCH_ETG). `counter` is the window's delivery counter, advanced for each control made.
// `minimumSalary` is the one the window chose when it opened. Shows nothing itself except the
// stop dialog of a failed statement; the caller shows the notices.
EmployeeRun generateForEmployee(Context& ctx, const suite::Emp& employee, std::string& counter,
                                double minimumSalary);

// The minimum salary of the cap, chosen when the window opens: the legal one of the delivery
// year and the kind of "Qvdt:TpsalMinimo". Zero or less when the year has no legal minimum.
struct MinimumSalary {
    double legal = 0;
    double chosen = 0;
};
MinimumSalary readMinimumSalary(Context& ctx);

}  // namespace qvdt::by_employee
