#pragma once
// The rows that the options window of the structure reports chooses for them: its condition
// (GLO:FILTRADO) and its order (GLO:ORDEN). A report started by name without that window has
// neither: it then takes every row, in the order the window would have given, so that each
// structure code and each employee still prints as one group.

#include "runtime/db/sql.hpp"

namespace qvdt {

// " WHERE " and the condition; nothing for no condition.
inline db::Sql chosenRows(const db::Sql& condition) {
    if (condition.empty()) return db::Sql{""};
    return db::Sql{" WHERE "} << condition;
}

// The chosen rows in the chosen order, or in `windowOrder` when none was chosen.
inline db::Sql chosenRows(const db::Sql& condition, const db::Sql& order, const db::Sql& windowOrder) {
    return chosenRows(condition) << " ORDER BY " << (order.empty() ? windowOrder : order);
}

}  // namespace qvdt
