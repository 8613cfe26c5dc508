#pragma once
// What the sweeps of failed writes and of transactions that cannot start share: the words the
// clerk is shown, how far a sweep goes, and arming and reading the connection's countdowns.

#include "runtime/db/connection.hpp"

namespace faulttest {

// Which of the connection's countdowns a sweep fails: its writes, or its transactions' starts.
enum class Failing { Writes, Starts };

// The words of each planned fault, found in what the clerk is told.
inline constexpr const char* kFailedWrite = "fallo de escritura provocado";
inline constexpr const char* kFailedStart = "fallo provocado al iniciar la transacción";

inline const char* failureText(Failing what) {
    return what == Failing::Writes ? kFailedWrite : kFailedStart;
}

// A flow that needs more writes or starts than these has changed beyond the sweeps.
inline constexpr int kMostWrites = 200;
inline constexpr int kMostStarts = 50;

inline int mostTries(Failing what) {
    return what == Failing::Writes ? kMostWrites : kMostStarts;
}

// Fails the n-th write or start from now; 0 disarms.
inline void arm(db::Connection& c, Failing what, int n) {
    if (what == Failing::Writes)
        c.faults().failWrite(n);
    else
        c.faults().failBegin(n);
}

// How many writes or starts the connection has seen.
inline int seen(db::Connection& c, Failing what) {
    return what == Failing::Writes ? c.faults().writesSeen() : c.faults().beginsSeen();
}

// Whether the n-th write or start from `before` was reached, that is whether the planned fault
// fired.
inline bool fired(db::Connection& c, Failing what, int before, int n) {
    return seen(c, what) - before >= n;
}

}  // namespace faulttest
