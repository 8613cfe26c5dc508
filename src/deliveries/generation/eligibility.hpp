#pragma once
// Whether one assignment gets its delivery line in a period: the checks in their order, each
// with its reason, as a plain function of what was found for the assignment.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/values/date.hpp"

namespace qvdt::generation {

inline constexpr const char* kEmployeeMissing = "Empleado no Existe ";
inline constexpr const char* kWrongSex = "Sexo No Corresponde";
inline constexpr const char* kAlreadyDelivered = "Elemento Ya Entregado";
inline constexpr const char* kNoStock = "No hay existencias del artículo";
inline constexpr const char* kRetired = "Empleado Retirado";
inline constexpr const char* kNoSize = "Talla no Asignada ";
inline constexpr const char* kNoQuantity = "Cantidad no Asignada ";

// Periodicity: rejected when the period is shorter than the periodicity, or when the employee's
// last delivery of the element ended fewer days before the period's start than the periodicity
// asks (`daysSinceLast` absent: never delivered; 0 or less: it ended on or after the start).
bool failsPeriodicity(double periodLength, std::int32_t periodicity, std::optional<double> daysSinceLast);

// What is known of one assignment when it reaches the checks. The costlier checks are asked
// only when the earlier ones passed.
struct AssignmentCase {
    bool employeeFound = true;
    std::string elementSex;                // CDT:SEXO: "U" (exactly) for either
    std::string employeeSex;               // EMP:SEXO
    std::function<int()> earlierInPeriod;  // the employee's lines of this element, structure code and period
    bool member = true;                    // in the control's structure code (always, by element)
    bool stockChecked = false;             // discharge at generation with inventory handling
    std::function<double()> stock;         // the stock of the article in the assigned size
    double quantity = 0;                   // DTE:CANTIDAD
    std::function<std::string()> salaryCap;  // blank or the reason (only its first 40 characters count)
    std::function<bool()> shortOfDays;       // true: fewer days worked than the minimum
    values::Date retirement;                 // EMP:F_RETIRO
    values::Date periodStart;
    std::string size;           // DTE:TALLA
    bool sizesHandled = false;  // "Qvdt:Mnjtalla" other than "N"
};

enum class Outcome {
    Written,   // the line is written, with a result row
    Rejected,  // a result row with the reason and quantity 0
    Silent,    // not in the control's structure code: no line, no row
};

struct Verdict {
    Outcome outcome = Outcome::Written;
    std::string reason;
};

Verdict judge(const AssignmentCase& c);

}  // namespace qvdt::generation
