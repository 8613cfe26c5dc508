/*
 * Decides whether an employee's assignment passes its checks and works out the figures around that
 * decision. The central routine goes from facts already loaded to deferred callbacks and ends at
 * the first reason found, so the order of the checks settles which text the clerk sees. The
 * minimum-days figures are computed apart from their log lines, which take the finished result.
 * Two column tables translate a structure kind into an employee field, and the lookup works on
 * whichever table the caller passes. No state is kept between calls.
 */
#include "deliveries/by_employee/employee_rules.hpp"

#include <algorithm>

#include "deliveries/generation/days_worked.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"

namespace qvdt::by_employee {

namespace {

// In the order the generation has always matched them.
constexpr StructureColumn kGenerationColumns[] = {
    {"Oficio", "OFICIO"},
    {"Area", "AREA"},
    {"Depto", "DPTO"},
    {"Ccosto", "CCOSTO"},
    {"RelacionSindical", "REL_SINDICAL"},
    {"RelacionLaboral", "REL_LABORAL"},
    {"Grupo", "GRUPO"},
    {"Subgrupo", "SUBGRUPO"},
    {"Ubicacion", "UBICACION"},
    {"NIVEL", "NIVEL"},
    {"SUCURSAL", "REL_SUCURSAL"},
    {"SECCION", "SECCION"},
    {"Proyecto", "PROYECTO"},
    {"TipoNomina", "TIPO_NOM"},
    {"ClaseNomina", "CLASE_NOM"},
    {"ClaseEmpleado", "CLASE_EMP"},
    {"ContratoTrabajo", "TP_CONTR"},
    {"Division", "DIVISION"},
    {"Subdivision", "SUBDIVISION"},
};

// "Producto" stands in the form's copy without a field: its lines carry a blank code.
constexpr StructureColumn kFormColumns[] = {
    {"OFICIO", "OFICIO"},
    {"Tercero", "TERCERO"},
    {"Area", "AREA"},
    {"Ccosto", "CCOSTO"},
    {"DEPTO", "DPTO"},
    {"Grupo", "GRUPO"},
    {"Producto", ""},
    {"Subgrupo", "SUBGRUPO"},
    {"Seccion", "SECCION"},
    {"Sucursal", "REL_SUCURSAL"},
    {"Ubicacion", "UBICACION"},
    {"Proyecto", "PROYECTO"},
    {"Nivel", "NIVEL"},
    {"TipoNomina", "TIPO_NOM"},
    {"ClaseNomina", "CLASE_NOM"},
    {"RelacionSindical", "REL_SINDICAL"},
    {"RelacionLaboral", "REL_LABORAL"},
    {"ClaseEmpleado", "CLASE_EMP"},
    {"ContratoTrabajo", "TP_CONTR"},
};

std::string d6(values::Date date) {
    return values::format(values::Picture{"@d6."}, date);
}

std::string number(double value) {
    return values::format(values::Picture{""}, value);
}

}  // namespace

// Reads the leading digits and stops at the first other character, so "7" gives "8", "07" gives
// "8" without padding, and "99" stays "99". Once the cap is reached, later calls repeat the same
// counter.
std::string nextDeliveryCounter(std::string_view counter) {
    std::string_view digits = values::clip(counter);
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return std::to_string(std::min(value + 1, 99));
}

double chosenMinimumSalary(std::string_view kind, double legal, const suite::Vsy& system) {
    std::string chosen = values::upper(values::clip(kind));
    if (chosen == "LEGAL") return legal;
    if (chosen == "EMPRESA") return system.sal_min_empr;
    if (chosen == "CONVENCIONAL") return system.sal_min_conv;
    return 0;
}

std::span<const StructureColumn> generationColumns() {
    return kGenerationColumns;
}

std::span<const StructureColumn> formColumns() {
    return kFormColumns;
}

// nullopt means the table offers no field for the kind; an employee whose field is blank yields an
// empty string instead. Callers can tell the two cases apart, so keep them distinct.
std::optional<std::string> employeeCode(std::span<const StructureColumn> columns, std::string_view kind,
                                        const suite::Emp& employee) {
    auto column = matchStructureColumn(columns, values::clip(kind));
    if (!column || column->empty()) return std::nullopt;
    return std::string{values::clip(db::asText(suite::Emp::table().get(employee, *column)))};
}

MinimumDays minimumDays(values::Date periodStart, values::Date periodEnd, values::Date seniority,
                        values::Date retirement, double minimum) {
    MinimumDays out;
    // Both end dates count, hence the one added: 1 to 30 June is 29 days apart but a range of 30.
    out.range = periodStart.daysUntil(periodEnd) + 1;
    // The range is already filled in here, while days, from and to keep their defaults. With a
    // range of 30, a minimum of 31 switches the rule off, and a minimum of 30 still applies.
    if (minimum <= 0 || minimum > out.range) return out;
    out.applies = true;
    // These two dates only describe the evaluated span for the log. The count below receives the
    // whole period and the raw employment dates, so a change to the clipping here must be matched
    // there.
    out.to = retirement > periodStart && retirement <= periodEnd ? retirement : periodEnd;
    out.from = seniority > periodStart ? seniority : periodStart;
    generation::DaysWorked counted =
        generation::daysWorked({periodStart, periodEnd}, seniority, retirement, {},
                               {generation::Calendar::CalendarDays, false, true, minimum, false});
    out.days = counted.days;
    // Reaching the minimum exactly is enough: 15 days against a minimum of 15 passes, against 16
    // falls short.
    out.shortOfMinimum = minimum > out.days;
    return out;
}

std::vector<std::string> minimumDaysLines(const MinimumDays& rule, double minimum, values::Date periodStart,
                                          values::Date periodEnd, values::Date seniority,
                                          values::Date retirement) {
    return {
        "Dias Minimos Evaluados del " + d6(rule.from) + " Al " + d6(rule.to),
        "Dias del Rango " + number(rule.range) + " del " + d6(periodStart) + " Al " + d6(periodEnd),
        "Datos del Empleado  F_retiro " + d6(retirement) + " Ingreso " + d6(seniority),
        "No cumple dias minimos: " + number(minimum) + " tiene " + number(rule.days),
    };
}

std::string rejection(const AssignmentCase& c) {
    if (!c.employeeFound) return "Empleado No existe";
    // Retirement on the first day of the period already rejects; one day later passes here and is
    // left to the minimum-days check.
    if (!c.retirement.isNull() && c.retirement <= c.periodStart)
        return "Empleado Retirado el " + values::format(values::Picture{"@d06"}, c.retirement);
    if (!c.elementFound) return "Elemento No existe: " + c.elementCode;
    std::string employeeSex = values::upper(values::clip(c.employeeSex));
    std::string elementSex = values::upper(values::clip(c.elementSex));
    // The element's raw value is compared with "U", before clipping or upper-casing; the
    // comparison between the two sexes uses the normalized copies.
    if (c.elementSex != "U" && employeeSex != elementSex)
        return "Sexo no corresponde: " + employeeSex + " - " + elementSex;
    // An unset callback counts as passed. The callbacks run one at a time, so a structure
    // rejection means that stock, salary cap and minimum days are not evaluated at all.
    for (const auto* check : {&c.structureRule, &c.stock, &c.salaryCap, &c.minimumDays})
        if (*check)
            if (std::string reason = (*check)(); !values::clip(reason).empty()) return reason;
    return {};
}

// A line worth 300 for 3 units becomes 500 for 5, whatever the element costs now. With a quantity
// of 0 there is no unit value to divide out, so an element unit of 80 gives 400.
double revaluedLine(const suite::Dle& before, double quantity, double elementUnit) {
    double unit = before.cnt_etg != 0 ? before.valor / before.cnt_etg : elementUnit;
    return unit * quantity;
}

}  // namespace qvdt::by_employee
