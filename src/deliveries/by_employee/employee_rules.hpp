#pragma once
// The rules of a delivery made for one employee: which assignments get their line, how the
// minimum salary of the cap is chosen, which structure code an employee has for a kind, and the
// delivery counter of the window. Plain functions: values in, values out.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/structure_columns.hpp"
#include "runtime/values/date.hpp"
#include "suite/tables/delivery_line.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/payroll.hpp"

namespace qvdt::by_employee {

// The delivery counter that numbers the controls of a window's generations: 1 after a blank or 0,
// else one more, and never beyond 99, the most its two characters hold.
std::string nextDeliveryCounter(std::string_view counter);

// The minimum salary that the salary cap counts in, by the setting "Qvdt:TpsalMinimo": "LEGAL"
// the legal one of the year, "EMPRESA" the company's, "CONVENCIONAL" the agreement's (without
// regard to case); any other kind gives 0.
double chosenMinimumSalary(std::string_view kind, double legal, const suite::Vsy& system);

// The generation's copy of the structure column table: kind name to EMP field.
std::span<const StructureColumn> generationColumns();
// The delivery form's copy: it knows "Tercero", and "Producto" has no field there.
std::span<const StructureColumn> formColumns();

// The employee's code for `kind` in a copy of the table, clipped; nullopt when the copy has no
// field for the kind.
std::optional<std::string> employeeCode(std::span<const StructureColumn> columns, std::string_view kind,
                                        const suite::Emp& employee);

// The minimum-days rule of a delivery made for one employee: calendar days of the current
// employment within the period.
struct MinimumDays {
    bool applies = false;   // false: no minimum, or a minimum longer than the period
    double days = 0;        // days worked (0 when the rule does not apply)
    double range = 0;       // days of the period
    values::Date from, to;  // the days counted
    bool shortOfMinimum = false;
};
MinimumDays minimumDays(values::Date periodStart, values::Date periodEnd, values::Date seniority,
                        values::Date retirement, double minimum);

// The four run-log lines of a rejection for minimum days; the last is the rejection's text.
std::vector<std::string> minimumDaysLines(const MinimumDays& rule, double minimum, values::Date periodStart,
                                          values::Date periodEnd, values::Date seniority,
                                          values::Date retirement);

// What is known of one assignment when its checks run. The later checks are asked only when the
// earlier ones passed; each answers blank or its rejection text.
struct AssignmentCase {
    bool employeeFound = true;
    values::Date retirement;  // EMP:F_RETIRO
    values::Date periodStart;
    bool elementFound = true;
    std::string elementCode;                     // DTE:CLASE_DOTA
    std::string elementSex;                      // CDT:SEXO: "U" (exactly) for either
    std::string employeeSex;                     // EMP:SEXO
    std::function<std::string()> structureRule;  // only for an element delivered by structure
    std::function<std::string()> stock;          // only with inventory handling
    std::function<std::string()> salaryCap;
    std::function<std::string()> minimumDays;
};

// The first check that fails, as its rejection text; blank when the assignment passes.
std::string rejection(const AssignmentCase& c);

// The value of a line whose quantity becomes `quantity`: the line's own unit value (its value
// over its quantity) times the new quantity, or `elementUnit` times it for a line that held none.
double revaluedLine(const suite::Dle& before, double quantity, double elementUnit);

}  // namespace qvdt::by_employee

namespace qvdt::by_employee {

// What a line keeps of its employee is copied by suite::copyEmployee (suite/tables/delivery_line.hpp).
using suite::copyEmployee;

}  // namespace qvdt::by_employee
