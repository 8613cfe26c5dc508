#pragma once
// The payroll tables that the salary cap reads: payroll types, salary history, legal values per
// year and the system variables that hold the minimum salaries.

#include <string>

#include "runtime/db/table.hpp"
#include "runtime/values/date.hpp"

namespace suite {

// TNM: payroll types, with the factors that turn a salary into the monthly figure the cap uses.
struct Tnm {
    std::string tipo_nom;     // payroll type
    std::string descripcion;  // description
    double factor1 = 0;       // multiplier of the salary
    double factor2 = 0;       // divisor of the salary, with FACTOR3
    double factor3 = 0;       // divisor of the salary, with FACTOR2

    static const db::Table<Tnm>& table();
};

// HSL: salary history, one row per employee and date from which a salary holds.
struct Hsl {
    std::string empleado;  // employee code
    values::Date fecha;    // date from which the salary holds; the latest is the current one
    double valor = 0;      // salary amount
    std::string texto1;    // first code of the salary's factor
    std::string ind1;      // third code of the salary's factor
    std::string ind2;      // second code of the salary's factor

    static const db::Table<Hsl>& table();
};

// ESSO: legal values per year, such as the legal minimum salary ("SALARIOS").
struct Esso {
    std::string ano;       // year, as digits
    std::string concepto;  // kind of value
    double valor = 0;      // the value for that year

    static const db::Table<Esso>& table();
};

// VSY: system variables of a company: the minimum salaries.
struct Vsy {
    std::string compania;     // company code
    double sal_min_lega = 0;  // legal minimum salary
    double sal_min_empr = 0;  // the company's own minimum salary
    double sal_min_conv = 0;  // minimum salary of the collective agreement

    static const db::Table<Vsy>& table();
};

}  // namespace suite
