#include "common/code_entry.hpp"

#include "runtime/db/records.hpp"
#include "runtime/ui/window.hpp"
#include "runtime/values/text.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

namespace {

bool blank(const std::string& code) {
    return values::clip(code).empty();
}

// The innermost window of the option that runs on this thread: the one whose entry is handled.
ui::Window* currentWindow() {
    ui::Option* option = ui::Option::current();
    return option ? option->top() : nullptr;
}

}  // namespace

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

ui::Entry codeEntry(Context& ctx, const std::string& control, std::string caption, std::string& code,
                    const CodeLookup& lookup, std::string picture, const CodeEntryOptions& options) {
    ui::Entry entry{control, std::move(caption), code, std::move(picture)};
    entry.onAccepted([&ctx, &code, lookup, options, control] {
        if ((!blank(code) || options.required) && !lookup.exists(ctx, code) && !lookUp(ctx, lookup, code)) {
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

ui::Node elementRange(Context& ctx, std::string& from, std::string& to, const RangeControls& controls,
                      const ui::Handler& changed) {
    return ui::Group{"Elemento:",
                     {ui::Form{codeEntry(ctx, controls.from, "Desde", from, elementLookup(), "@s12",
                                         {.required = false, .to = &to, .accepted = changed}),
                               codeEntry(ctx, controls.to, "Hasta", to, elementLookup(), "@s12",
                                         {.required = false, .to = nullptr, .accepted = changed})}}};
}

values::Date periodEnd(values::Date start, values::Date end) {
    return end < start ? start : end;
}

}  // namespace qvdt
