#pragma once
// The two forms of a delivery-control number, and the delivery number of a new control.
//
// By element: the delivery date as eight digits and the clock (hundredths of a second since
// midnight, plus one) as eight digits. By structure code: the clock as eight digits, "#", the
// kind and the code, cut to the field's 30 characters. A number that is taken moves on to the
// next clock value.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/db/connection.hpp"
#include "runtime/values/date.hpp"

namespace qvdt::generation {

std::string controlNumberByElement(values::Date delivery, std::int32_t clock);
std::string controlNumberByStructure(std::int32_t clock, std::string_view kind, std::string_view code);

// The by-element number for `delivery` at the clock of now, moved on past the numbers DLC already
// holds. It looks, it does not reserve: the caller inserts the control in its own transaction.
std::string freeControlNumberByElement(db::Connection& conn, values::Date delivery);

// The text of a delivery number as the two-character field keeps it (100 and more keep their
// first two digits).
std::string deliveryNumberText(int number);

}  // namespace qvdt::generation
