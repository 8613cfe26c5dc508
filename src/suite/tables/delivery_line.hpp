#pragma once
// What a delivery line keeps of its employee, written once for every writer of lines.

#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace suite {

// Copies into a delivery line what it keeps of the employee when it is made: the name (surnames,
// one blank, first names), sex, trade, cost centre, retirement date, company, payroll codes,
// relations and organisational fields.
void copyEmployee(Dle& line, const Emp& employee);

}  // namespace suite
