#pragma once
// Two open controls of March 2026, "A" and "B", each with two lines of two shirts: what the
// closing window is tried on when its writes fail, its transaction cannot start or its server goes.

#include "runtime/db/records.hpp"
#include "support/delivery_rows.hpp"

namespace faulttest {

inline void addTwoControlsToClose(db::Connection& c) {
    for (const char* number : {"A", "B"}) {
        suite::Dlc control = testsupport::marchControl(number, "CAM01");
        db::insert(c, control);
        for (const char* employee : {"E001", "E002"}) {
            suite::Dle line = testsupport::deliveryLine(number, employee, "CAM01", 2, 150.5);
            db::insert(c, line);
        }
    }
}

}  // namespace faulttest
