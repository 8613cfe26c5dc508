// The payroll's helpers for the salary cap and the days worked: legal values per year, the salary
// in force, its factors, the average salary and the day adjustment of earlier employments.

#include <algorithm>
#include <charconv>
#include <map>

#include "runtime/db/records.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/system.hpp"

namespace qvlq {
namespace {

values::Date orToday(values::Date date) {
    return date.isNull() ? values::Clock::today() : date;
}

SalaryRow salaryRow(const suite::Hsl& hsl) {
    return {hsl.valor, hsl.texto1, hsl.ind1, hsl.ind2, hsl.fecha};
}

// A positive number stored in an optional setting; 1 when the setting is missing or holds none.
// The factors are read without registering their keys: most codes have no factor of their own.
double factorSetting(suite::Context& ctx, const std::string& key) {
    auto row = db::fetch<suite::Vsv>(ctx.db(), {key});
    if (!row) return 1;
    std::string_view text = values::clip(row->valor);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::string number{text};
    for (char& c : number)
        if (c == ',') c = '.';  // a clerk may write the decimal comma
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc{} || end != number.data() + number.size() || !(value > 0)) return 1;
    return value;
}

// Day count of a..b in the commercial calendar: 360-day years of 30-day months.
int commercialDays(values::Date a, values::Date b) {
    return (b.year() - a.year()) * 360 + (static_cast<int>(b.month()) - static_cast<int>(a.month())) * 30 +
           static_cast<int>(b.dayOfMonth()) - static_cast<int>(a.dayOfMonth()) + 1;
}

}  // namespace

double leeresso_p(suite::Context& ctx, std::string_view year, std::string_view kind) {
    std::string_view digits = values::clip(year);
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    auto row = db::fetch<suite::Esso>(ctx.db(), {std::string{digits}, std::string{kind}});
    if (row && row->valor > 0) return row->valor;
    // The legal minimum salary of a year that the table of legal values does not hold is the one
    // the clerk keeps in the system variables of the company ("Variables del Sistema"), which is
    // where the generation's warning sends them.
    if (kind == "SALARIOS") {
        const suite::Glo& glo = ctx.suiteGlo();
        std::string company = values::clip(glo.compania).empty() ? glo.ciausr : glo.compania;
        if (auto system = db::fetch<suite::Vsy>(ctx.db(), {company}); system && system->sal_min_lega > 0)
            return system->sal_min_lega;
    }
    return row ? row->valor : 0;
}

std::optional<SalaryRow> o_cnshsl(suite::Context& ctx, std::string_view employee, values::Date asOf) {
    auto row = db::first<suite::Hsl>(
        ctx.db(), db::Sql{" WHERE EMPLEADO = "} << std::string{employee} << " AND FECHA <= " << orToday(asOf)
                                                << " ORDER BY FECHA DESC");
    if (!row) return std::nullopt;
    return salaryRow(*row);
}

double o_factor(suite::Context& ctx, std::string_view workingDay) {
    return factorSetting(ctx, "Qvlq:FctJornada" + std::string{values::clip(workingDay)});
}

double o_fcthsl(suite::Context& ctx, std::string_view code1, std::string_view, std::string_view) {
    return factorSetting(ctx, "Qvlq:FctSalario" + std::string{values::clip(code1)});
}

namespace {
double converted(double amount, const suite::Tnm& payrollType, double workingDayFactor, double rowFactor) {
    return amount / (payrollType.factor3 * payrollType.factor2) * payrollType.factor1 * workingDayFactor *
           rowFactor;
}
}  // namespace

double comparableSalary(suite::Context& ctx, const SalaryRow& row, const suite::Tnm& payrollType,
                        std::string_view workingDay) {
    return converted(row.salario, payrollType, o_factor(ctx, workingDay),
                     o_fcthsl(ctx, row.texto1, row.ind2, row.ind1));
}

double o_relacionbsc(suite::Context& ctx, std::string_view file, std::string_view relation,
                     std::string_view employee, values::Date asOf) {
    if (!values::equalsNoCase(file, "EMP") || !values::equalsNoCase(relation, "SalproDte")) return 0;
    db::Connection& db = ctx.db();
    auto emp = db::fetch<suite::Emp>(db, {std::string{employee}});
    if (!emp) return 0;
    auto payrollType = db::fetch<suite::Tnm>(db, {emp->tipo_nom});
    if (!payrollType || payrollType->factor3 * payrollType->factor2 == 0) return 0;

    values::Date last = orToday(asOf);
    values::Date first = last.plusDays(-364);
    auto rows = db::select<suite::Hsl>(db, db::Sql{" WHERE EMPLEADO = "} << std::string{employee}
                                                                         << " AND FECHA <= " << last
                                                                         << " ORDER BY FECHA");
    double workingDayFactor = o_factor(ctx, emp->jornada);
    std::map<std::string, double> rowFactors;  // by the row's first code, the one that counts
    double weighted = 0;
    double days = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row i holds from its date (or the window's start) to the day before the next row.
        values::Date from = std::max(rows[i].fecha, first);
        values::Date to = i + 1 < rows.size() ? rows[i + 1].fecha.plusDays(-1) : last;
        if (to < from) continue;
        double held = from.daysUntil(to) + 1;
        auto factor = rowFactors.find(rows[i].texto1);
        if (factor == rowFactors.end())
            factor =
                rowFactors.emplace(rows[i].texto1, o_fcthsl(ctx, rows[i].texto1, rows[i].ind2, rows[i].ind1))
                    .first;
        weighted += converted(rows[i].valor, *payrollType, workingDayFactor, factor->second) * held;
        days += held;
    }
    return days > 0 ? weighted / days : 0;
}

double o_rstaus(suite::Context& ctx, std::string_view, values::Date from, values::Date to) {
    if (from.isNull() || to.isNull() || to < from) return 0;
    std::string calendar = values::upper(values::clip(leervsv(
        ctx, "Qvdt:TpCld", 0, "Tipo de calendario para la Generacion C comercial", "Alfanumerica", "C")));
    if (calendar == "J") return 0;
    return commercialDays(from, to) - (from.daysUntil(to) + 1);
}

}  // namespace qvlq
