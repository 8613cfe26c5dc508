#pragma once
// The stock that a delivery for one employee is checked against: the inventory's balances of the
// user's company and warehouse in the month that GLO:ANO and GLO:MES name (the caller sets them).

#include <string_view>

#include "common/context.hpp"

namespace qvdt::by_employee {

// With "INVENTARIO_SAI" other than "N", the opening stock plus the month's movement of the
// article's balance rows (of `size` only when `bySize`, else of every size); otherwise the
// inventory's stock of the article in `size`. A failed statement throws db::Error.
double employeeStock(Context& ctx, std::string_view article, std::string_view size, bool bySize);

}  // namespace qvdt::by_employee
