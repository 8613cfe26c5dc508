/*
 * Compares an employee's salary with a cap counted in minimum salaries. verificarslr gathers the
 * facts through salaryFactsOf, lets checkSalaryCap decide without touching the database, then
 * publishes the salary and the log lines. The employee is taken from the EMP buffer but the code
 * shown in the log from the DTE buffer, so both must be filled before the call.
 */
#include "deliveries/generation/salary_cap.hpp"

#include "common/run_log.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/payroll.hpp"

namespace qvdt::generation {

namespace {
std::string number(double value) {
    return values::format(values::Picture{""}, value);
}

// Reads the facts of `employee` as the payroll keeps them today.
SalaryFacts salaryFactsOf(Context& ctx, const suite::Emp& employee) {
    SalaryFacts facts;
    // Without a payroll type the salary isn't looked up, since checkSalaryCap rejects on the
    // missing type first.
    if (auto tnm = db::fetch<suite::Tnm>(ctx.db(), {employee.tipo_nom})) {
        facts.payrollTypeFound = true;
        facts.factor1 = tnm->factor1;
        facts.factor2 = tnm->factor2;
        facts.factor3 = tnm->factor3;
        if (auto row = qvlq::o_cnshsl(ctx, employee.empleado)) {
            facts.salaryFound = true;
            facts.amount = row->salario;
            facts.workingDayFactor = qvlq::o_factor(ctx, employee.jornada);
            facts.salaryFactor = qvlq::o_fcthsl(ctx, row->texto1, row->ind2, row->ind1);
        }
    }
    std::string average = qvlq::leervsv(ctx, "Qvdt:MnjSalpro", 0,
                                        "Indica si maneja Salario Promedio para tope", "Alfanumerica", "N");
    if (values::upper(values::clip(average)) == "S") {
        std::string code =
            qvlq::leervsv(ctx, "Qvdt:CptSalPro", 0,
                          "Concepto parametrizable para Salario Promedio de Dotacion", "Alfanumerica", "");
        // The concept code only switches the average on; its value isn't passed to the lookup.
        if (!values::clip(code).empty()) {
            facts.averageAsked = true;
            facts.average = qvlq::o_relacionbsc(ctx, "EMP", "SalproDte", employee.empleado);
        }
    }
    return facts;
}
}  // namespace

SalaryCheck checkSalaryCap(std::string_view capFlag, double capInMinimums, double minimumSalary,
                           const SalaryFacts& facts, bool trace, std::string_view employee) {
    SalaryCheck out;
    if (values::clip(capFlag) != "1") return out;
    // Returns the salary as known so far: 0 for the first two rejections, the compared figure when
    // above the cap.
    auto reject = [&](const char* reason) {
        out.reason = reason;
        if (trace) out.log.emplace_back(reason);
        return out;
    };
    if (!facts.payrollTypeFound) return reject(kPayrollTypeMissing);
    // A payroll type without a divisor can't turn the amount into a salary: none is defined.
    const double divisor = facts.factor3 * facts.factor2;
    if (!facts.salaryFound || divisor == 0) return reject(kNoSalary);
    // An amount of 600 with factor1 30, factor2 1, factor3 15 and both other factors 1 gives 600 /
    // 15 * 30 = 1200. A cap of 2 minimums of 500 is 1000, so it is rejected.
    out.salary = facts.amount / divisor * facts.factor1 * facts.workingDayFactor * facts.salaryFactor;
    const double cap = capInMinimums * minimumSalary;
    if (trace) {
        out.log.push_back(" Salario " + number(out.salary));
        out.log.push_back(" Tope slarial " + number(cap));
    }
    // A positive average replaces the calculated salary, both for the comparison and for the
    // caller; otherwise the calculated one stands. The traced salary line above still shows the
    // calculated figure.
    if (facts.averageAsked) {
        if (facts.average > 0)
            out.salary = facts.average;
        else
            out.log.push_back(" Empleado " + std::string{values::clip(employee)} +
                              " con salario promedio no calculado");
    }
    // A salary equal to the cap is allowed.
    if (cap >= out.salary) return out;
    return reject(kAboveCap);
}

std::string verificarslr(Context& ctx, std::string_view capFlag, double capInMinimums, double minimumSalary,
                         std::uint8_t debug) {
    // Cleared before the flag test, so an element without a cap doesn't leave the previous
    // employee's salary behind.
    ctx.glo.ultsalario = 0;
    if (values::clip(capFlag) != "1") return {};
    const suite::Emp& employee = ctx.buffer<suite::Emp>();
    SalaryCheck check = checkSalaryCap(capFlag, capInMinimums, minimumSalary, salaryFactsOf(ctx, employee),
                                       debug != 0, ctx.buffer<suite::Dte>().empleado);
    ctx.glo.ultsalario = check.salary;
    if (RunLog* log = RunLog::current())
        for (const auto& line : check.log) log->line(line);
    return check.reason;
}

}  // namespace qvdt::generation
