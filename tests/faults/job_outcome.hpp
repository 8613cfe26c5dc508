#pragma once
// What a run of the jobs leaves in the database, in a form that two runs can be compared by:
// the controls, the lines, the stock movements and the balances, each row written as a text and
// the rows sorted. Numbers drawn from sequences or the clock (control and document numbers,
// identities, times, today's date) are left out; so is which document a line's issue belongs
// to, but not whether it has one.

#include <string>
#include <vector>

#include "runtime/db/connection.hpp"

namespace faulttest {

struct Outcome {
    std::vector<std::string> controls;  // element, structure, delivery number, period, state, totals
    std::vector<std::string> lines;     // element, employee, size, quantity, value, days, state, issued
    std::vector<std::string>
        movements;  // company, warehouse, month, transaction, article, size, nature, quantity
    std::vector<std::string> balances;  // every column of SAI
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome outcomeOf(db::Connection& db);

// The rows that one outcome has and the other lacks, a few of each kind, for a failure message.
std::string differences(const Outcome& expected, const Outcome& actual);

}  // namespace faulttest
