#pragma once
// Rows of the delivery tables as the tests write them: a control of March 2026 by element and a
// line of one employee in it.

#include <string>
#include <utility>

#include "runtime/values/date.hpp"
#include "suite/tables/endowment.hpp"

namespace testsupport {

// An open control of March 2026 for `element`, by element, its first delivery, with no totals.
inline suite::Dlc marchControl(std::string number, std::string element) {
    using values::Date;
    return suite::Dlc{
        std::move(number),         std::move(element),         "", "", Date::fromYmd(2026, 3, 31),
        Date::fromYmd(2026, 3, 1), Date::fromYmd(2026, 3, 31), "1"};
}

// The employee's line of `quantity` of the element in the control, worth `value`.
inline suite::Dle deliveryLine(std::string control, std::string employee, std::string element,
                               double quantity, double value = 0) {
    suite::Dle line;
    line.cnsdlc = std::move(control);
    line.empleado = std::move(employee);
    line.clase_dota = std::move(element);
    line.cnt_etg = quantity;
    line.valor = value;
    return line;
}

}  // namespace testsupport
