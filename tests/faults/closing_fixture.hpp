#pragma once
// Two open controls of March 2026, "A" and "B", each with two lines of two shirts: what the
// closing window is tried on when its writes fail, its transaction cannot start or its server goes.

#include "runtime/db/records.hpp"
#include "runtime/values/date.hpp"
#include "suite/tables/endowment.hpp"

namespace faulttest {

inline void addTwoControlsToClose(db::Connection& c) {
    using values::Date;
    for (const char* number : {"A", "B"}) {
        suite::Dlc control{number,
                           "CAM01",
                           "",
                           "",
                           Date::fromYmd(2026, 3, 31),
                           Date::fromYmd(2026, 3, 1),
                           Date::fromYmd(2026, 3, 31)};
        control.nro_etg = "1";
        db::insert(c, control);
        for (const char* employee : {"E001", "E002"}) {
            suite::Dle line;
            line.cnsdlc = number;
            line.empleado = employee;
            line.clase_dota = "CAM01";
            line.cnt_etg = 2;
            line.valor = 150.5;
            db::insert(c, line);
        }
    }
}

}  // namespace faulttest
