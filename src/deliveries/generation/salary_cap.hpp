#pragma once
// VERIFICARSLR: whether an employee's salary allows an element whose rule caps the salary at a
// number of minimum salaries. The rule itself is a plain function over the facts; the exported
// call loads those facts for the employee current on the option.

#include <string>
#include <string_view>
#include <vector>

#include "common/context.hpp"

namespace qvdt {
class RunLog;
}

namespace qvdt::generation {

inline constexpr const char* kPayrollTypeMissing = "Tipo de Nomina No encontrada";
inline constexpr const char* kNoSalary = "Empleado sin salario definido ";
inline constexpr const char* kAboveCap = "Excede Tope Salarial";

// What the cap looks at for one employee.
struct SalaryFacts {
    bool payrollTypeFound = false;
    double factor1 = 0, factor2 = 0, factor3 = 0;  // of the payroll type (TNM)
    bool salaryFound = false;                      // a salary-history row in force (HSL)
    double amount = 0;                             // its amount
    double workingDayFactor = 1;                   // O_FACTOR of the employee's working day
    double salaryFactor = 1;                       // O_FCTHSL of the row's codes
    bool averageAsked = false;                     // "Qvdt:MnjSalpro" "S" with a concept set
    double average = 0;                            // the average salary, when asked
};

struct SalaryCheck {
    std::string reason;  // blank: allowed
    double salary = 0;   // GLO:ULTSALARIO
    // Run-log lines in their order: the detail lines when traced, and always the line of an
    // average salary that was asked for and not obtained.
    std::vector<std::string> log;
};

SalaryCheck checkSalaryCap(std::string_view capFlag, double capInMinimums, double minimumSalary,
                           const SalaryFacts& facts, bool trace, std::string_view employee);

// VERIFICARSLR for the employee in the option's EMP buffer: sets GLO:ULTSALARIO and writes its
// lines into the run log of the option (when one is open); returns blank or the reason.
std::string verificarslr(Context& ctx, std::string_view capFlag, double capInMinimums, double minimumSalary,
                         std::uint8_t debug);

}  // namespace qvdt::generation
