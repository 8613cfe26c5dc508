#pragma once
// A date entry with its calendar button: the "..." beside the entry, under a control name of its
// own ("?Button5") so that rights rules can hide or disable it, opens O_CALENDAR on the entry's
// date and puts the day chosen into it (a cancelled calendar leaves the date as it was).
//
//     withCalendar(ctx, ui::Entry{"?DLE:FCH_ETG", "Fecha de Entrega :", line.fch_etg, "@d6."},
//                  line.fch_etg, "?Button5")
//
// `after` runs once the date is in, as the entry's own acceptance would (a window redisplays or
// shows and hides what depends on the date). The entry keeps its own drop-down picker as well.

#include <string>

#include "common/context.hpp"
#include "runtime/ui/layout.hpp"
#include "runtime/values/date.hpp"
#include "suite/services/brf55.hpp"

namespace qvdt {

inline ui::Entry withCalendar(Context& ctx, ui::Entry entry, values::Date& date, std::string buttonName,
                              ui::Handler after = {}) {
    return entry.withLookup(
        [&ctx, &date, after = std::move(after)] {
            date = brf55::o_calendar(ctx, date);
            if (after) after();
        },
        std::move(buttonName));
}

}  // namespace qvdt
