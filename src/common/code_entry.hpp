#pragma once
// The from/to range of element codes that an options window shows:
//
//     window.run(Column{
//         elementRange(ctx, ctx.glo.clase_dota_d, ctx.glo.clase_dota_h, {}, [&] { showPrint(); }),
//     });
//
// A blank entry is taken as blank (no limit). A typed code is read by the catalogue's key; when
// it is not there, the element browse of the sibling module opens on it with the select request.
// When the lookup completes the entry takes the chosen code; when it does not, the focus goes
// back to the entry and nothing else of the accept happens (its handler does not run, and the
// click that left the entry is dropped). The "..." button opens the same lookup on the entry's
// code and keeps the code when it is left without a choice. After the lookup button of the "from"
// entry, a blank "to" entry takes the same code. A user without any of the four rights opens
// lookups view only, which never completes.

#include <string>

#include "common/context.hpp"
#include "runtime/ui/layout.hpp"

namespace qvdt {

struct RangeControls {
    std::string from = "?GLO:CLASE_DOTA_D";
    std::string to = "?GLO:CLASE_DOTA_H";
};

// "Elemento:" from and to, under "Desde" and "Hasta", each with its lookup. `changed` runs after
// either code was taken.
ui::Node elementRange(Context& ctx, std::string& from, std::string& to, const RangeControls& controls = {},
                      const ui::Handler& changed = {});

}  // namespace qvdt
