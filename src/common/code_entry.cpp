#include "common/code_entry.hpp"

#include <functional>

#include "runtime/db/records.hpp"
#include "runtime/ui/window.hpp"
#include "runtime/values/text.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

namespace {

// What an entry looks up: the table it reads by key and the sibling browse that lists the codes.
struct CodeLookup {
    std::string browse;                                        // the sibling lookup, "QVCO9:BRWCDT"
    std::function<bool(Context&, const std::string&)> exists;  // the code is in the table
    std::function<void(Context&, const std::string&)> prime;   // the buffer's key takes the code
    std::function<std::string(Context&)> chosen;               // the code the lookup left
};

struct CodeEntryOptions {
    std::string* to = nullptr;  // of a "from" entry: the "to" code that a blank takes the chosen one
    ui::Handler accepted;       // runs after the code was taken (typed, or chosen)
};

bool blank(const std::string& code) {
    return values::clip(code).empty();
}

// The innermost window of the option that runs on this thread: the one whose entry is handled.
ui::Window* currentWindow() {
    ui::Option* option = ui::Option::current();
    return option ? option->top() : nullptr;
}

// Elements of the catalogue (CDT), through the common module's element browse.
CodeLookup elementLookup() {
    return {"QVCO9:BRWCDT",
            [](Context& ctx, const std::string& code) {
                return db::fetch<suite::Cdt>(ctx.db(), {code}).has_value();
            },
            [](Context& ctx, const std::string& code) {
                ctx.buffer<suite::Cdt>() = suite::Cdt{};
                ctx.buffer<suite::Cdt>().clase_dota = code;
            },
            [](Context& ctx) { return ctx.buffer<suite::Cdt>().clase_dota; }};
}

// Opens the lookup on `code`; true, with the chosen code in `code`, when the user chose one.
bool lookUp(Context& ctx, const CodeLookup& lookup, std::string& code) {
    bool noRights = ctx.brf.a_adi + ctx.brf.a_mod + ctx.brf.a_bor + ctx.brf.a_veronly == 0;
    ctx.globalRequest = noRights ? suite::ViewOnly : suite::SelectRecord;
    ctx.globalResponse = suite::NoResponse;
    lookup.prime(ctx, code);
    if (!suite::callSibling(ctx, lookup.browse)) return false;
    if (noRights || ctx.globalResponse != suite::RequestCompleted) return false;
    code = lookup.chosen(ctx);
    return true;
}

// The entry with its "..." button.
ui::Entry codeEntry(Context& ctx, const std::string& control, std::string caption, std::string& code,
                    const CodeLookup& lookup, std::string picture, const CodeEntryOptions& options) {
    ui::Entry entry{control, std::move(caption), code, std::move(picture)};
    entry.onAccepted([&ctx, &code, lookup, options, control] {
        if (!blank(code) && !lookup.exists(ctx, code) && !lookUp(ctx, lookup, code)) {
            // Left without a choice: back to the entry, with the code as typed.
            if (ui::Window* window = currentWindow()) window->refuse(control);
            return;
        }
        if (options.accepted) options.accepted();
    });
    entry.onLookup([&ctx, &code, lookup, options] {
        if (lookUp(ctx, lookup, code) && options.to && blank(*options.to)) *options.to = code;
        if (options.accepted) options.accepted();
    });
    return entry;
}

}  // namespace

ui::Node elementRange(Context& ctx, std::string& from, std::string& to, const RangeControls& controls,
                      const ui::Handler& changed) {
    return ui::Group{"Elemento:",
                     {ui::Form{codeEntry(ctx, controls.from, "Desde", from, elementLookup(), "@s12",
                                         {.to = &to, .accepted = changed}),
                               codeEntry(ctx, controls.to, "Hasta", to, elementLookup(), "@s12",
                                         {.to = nullptr, .accepted = changed})}}};
}

}  // namespace qvdt
