#pragma once
// The delivery lines that a voucher run prints, read with one statement a run.
//
// A voucher takes the lines of the employee and element ranges whose delivery control has
// exactly the chosen period. The classification condition (GLO:FILTRADO) applies unless the
// vouchers were asked for from the per-employee delivery window. The normal voucher reads its
// lines with their employees, in the classification order, then by cost centre, employee and
// element; the personalised voucher reads the employees that the classification selects, with
// all of their lines of the period and element range, by employee and element.

#include <functional>
#include <string>
#include <vector>

#include "common/context.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt::vouchers {

struct Selection {
    values::Date start, end;               // GLO:FCH_INI, GLO:FCH_FNL: the controls' exact period
    std::string employeeFrom, employeeTo;  // GLO:E_D, GLO:E_H
    std::string elementFrom, elementTo;    // GLO:DTE_D, GLO:DTE_H
    db::Sql filter;                        // on delivery-line columns; empty for none
    db::Sql order;                         // classification order on delivery-line columns
};

// The selection as the voucher window and the classification left it in the option's values.
Selection selectionOf(const Context& ctx);

// One delivery line and its employee (a blank employee when the code is not on file).
struct EmployeeLine {
    suite::Dle line;
    suite::Emp employee;
};

// Normal voucher: every selected line with its employee, in the order told above.
void forEachLine(db::Connection& db, const Selection& selection,
                 const std::function<bool(const EmployeeLine&)>& each);

// Personalised voucher: each selected employee with the lines of the period and element range,
// by element. `each` returns false to stop.
void forEachEmployee(db::Connection& db, const Selection& selection,
                     const std::function<bool(const suite::Emp&, const std::vector<suite::Dle>&)>& each);

}  // namespace qvdt::vouchers
