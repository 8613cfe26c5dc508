#pragma once
// Entries that take a code, and from/to ranges of them, as every options window and form of the
// module shows them:
//
//     window.run(Column{
//         elementRange(ctx, ctx.glo.clase_dota_d, ctx.glo.clase_dota_h, {}, [&] { showPrint(); }),
//         Form{codeEntry(ctx, "?GLO:CLASE_DOTA", "Elemento :", code, elementLookup())},
//     });
//
// A blank entry that is not required is taken as blank (no limit). A typed code is read by the
// table's key; when it is not there, the lookup browse of the sibling module opens on it with
// the select request. When the lookup completes the entry takes the chosen code; when it does
// not, the focus goes back to the entry and nothing else of the accept happens (its handler does
// not run, and the click that left the entry is dropped). The "..." button opens the same lookup
// on the entry's code and keeps the code when it is left without a choice. After the lookup
// button of a "from" entry, a blank "to" entry takes the same code. A user without any of the
// four rights opens lookups view only, which never completes.

#include <functional>
#include <string>

#include "common/context.hpp"
#include "runtime/ui/layout.hpp"
#include "runtime/values/date.hpp"

namespace qvdt {

// What an entry looks up: the table it reads by key and the sibling browse that lists the codes.
struct CodeLookup {
    std::string browse;                                        // the sibling lookup, "QVCO9:BRWCDT"
    std::function<bool(Context&, const std::string&)> exists;  // the code is in the table
    std::function<void(Context&, const std::string&)> prime;   // the buffer's key takes the code
    std::function<std::string(Context&)> chosen;               // the code the lookup left
};

// Elements of the catalogue (CDT), through the common module's element browse.
CodeLookup elementLookup();

// Opens the lookup on `code`; true, with the chosen code in `code`, when the user chose one.
bool lookUp(Context& ctx, const CodeLookup& lookup, std::string& code);

struct CodeEntryOptions {
    bool required = false;
    std::string* to = nullptr;  // of a "from" entry: the "to" code that a blank takes the chosen one
    ui::Handler accepted;       // runs after the code was taken (typed, or chosen)
};

// The entry with its "..." button.
ui::Entry codeEntry(Context& ctx, const std::string& control, std::string caption, std::string& code,
                    const CodeLookup& lookup, std::string picture = "@s20",
                    const CodeEntryOptions& options = {});

struct RangeControls {
    std::string from = "?GLO:CLASE_DOTA_D";
    std::string to = "?GLO:CLASE_DOTA_H";
};

// "Elemento:" from and to, under "Desde" and "Hasta", each with its lookup. `changed` runs after
// either code was taken.
ui::Node elementRange(Context& ctx, std::string& from, std::string& to, const RangeControls& controls = {},
                      const ui::Handler& changed = {});

// A period entered as a pair: an end accepted before the start becomes the start.
values::Date periodEnd(values::Date start, values::Date end);

}  // namespace qvdt
