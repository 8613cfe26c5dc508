#pragma once
// The one place where today's date and the time of day come from. Tests fix it; the program
// leaves it on the system clock. Thread-safe.

#include "runtime/values/date.hpp"

namespace values {

struct Moment {
    Date date;
    Time time;
};

class Clock {
  public:
    static Moment now();
    static Date today() { return now().date; }
    // Freezes the clock at `moment` (each call of now() then advances it by one hundredth, so that
    // successive readings differ, as they do on a real clock).
    static void fix(Moment moment);
    static void release();  // back to the system clock
};

}  // namespace values
