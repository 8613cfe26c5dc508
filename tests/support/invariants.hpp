#pragma once
// What must hold of the deliveries and the stock after any run of the module, whether it
// finished, failed half-way or was killed: checked over a connection by reading the tables, with
// each violation described in a line of plain words for the test output.
//
//     EXPECT_EQ(testsupport::invariantViolations(db), std::vector<std::string>{});
//
// The checks:
//   - every delivery line (DLE) has its control (DLC);
//   - at most one line for an employee in a control;
//   - a closed control, and each control named in `generated`, carries the quantity, the value and
//     the number of its lines;
//   - each balance row (SAI) closes with its opening stock plus what its month moved (MVM) in its
//     whole size, and opens with the closing balance of the month before it;
//   - no line's stock left the warehouse twice: a line marked issued (DLE.MVI_SALIDA) names a
//     document that exists, and for each company, warehouse, article and whole size the quantity
//     issued less the quantity returned is what the lines issued from there hold. This takes
//     every line that goes away to take its stock back with it, to where it left from, which is
//     what the runs under test do.

#include <set>
#include <string>
#include <vector>

#include "runtime/db/connection.hpp"

namespace testsupport {

struct InvariantScope {
    // Controls whose totals are kept from their lines although they are still open: those that a
    // generation wrote.
    std::set<std::string> generated;
};

std::vector<std::string> invariantViolations(db::Connection& db, const InvariantScope& scope = {});

}  // namespace testsupport
