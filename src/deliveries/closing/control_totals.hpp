#pragma once
// The totals of a delivery control, counted from its lines by the database itself, and the
// closing and reopening of a control with its lines.
//
// Each function is one or two statements on the connection it is given; the caller holds the
// transaction, so that a control and its lines change together or not at all. A failed statement
// throws db::Error.

#include <string>

#include "runtime/db/connection.hpp"

namespace qvdt {

// Sets CNT_ETG to the sum of the quantities of the control's lines and TOTALEMP to their number;
// VALOR stays as it is. False when the control is not there.
bool recountQuantities(db::Connection& connection, const std::string& cnsdlc);

// Recomputes CNT_ETG, VALOR and TOTALEMP from the lines, turns every line and the control to
// closed ("1"). False when the control is not there.
bool closeControl(db::Connection& connection, const std::string& cnsdlc);

// Turns the control's closed lines back to recorded (blank) and, when the control is closed,
// recomputes its totals and opens it again. Returns whether the control itself was reopened.
bool reopenControl(db::Connection& connection, const std::string& cnsdlc);

}  // namespace qvdt
