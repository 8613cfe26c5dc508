#pragma once
// The lookups that a window opens beside its entries, with the request the window gives
// (SecuredWindow::lookupRequest):
//
//     bool chosen = openLookup(ctx, window.lookupRequest(), [&] { BrwDte(ctx); });
//
// No request opens nothing and counts as cancelled. Any other runs `open` with that request in
// GLOBALREQUEST; only a select request that the lookup completed counts as a choice, so a lookup
// opened to view chooses nothing. The request is reset once it returns; the response stays for
// the caller to read.
//
// A sibling module's browse opened as a lookup on one code:
//
//     if (lookUpCode<suite::Cdt>(ctx, "QVCO9:BRWCDT", request, &suite::Cdt::clase_dota, code)) …
//
// The record buffer `R` is cleared and its `field` primed with the code (clipped); `prime` may
// set more of it. Only a choice, as above, changes `code`; a browse that is not installed
// leaves it as it was.

#include <functional>
#include <string>

#include "common/context.hpp"
#include "runtime/values/text.hpp"
#include "suite/siblings.hpp"

namespace qvdt {

inline bool openLookup(Context& ctx, int request, const std::function<void()>& open) {
    if (request == suite::NoRequest) {
        ctx.globalResponse = suite::RequestCancelled;
        return false;
    }
    ctx.globalRequest = request;
    ctx.globalResponse = suite::NoResponse;
    open();
    ctx.globalRequest = suite::NoRequest;
    return request == suite::SelectRecord && ctx.globalResponse == suite::RequestCompleted;
}

template <typename R>
bool lookUpCode(Context& ctx, const char* browse, int request, std::string R::*field, std::string& code,
                const std::function<void(R&)>& prime = {}) {
    R& record = ctx.buffer<R>();
    record = R{};
    record.*field = values::clip(code);
    if (prime) prime(record);
    bool opened = false;
    const bool chosen = openLookup(ctx, request, [&] { opened = suite::callSibling(ctx, browse); }) && opened;
    if (chosen) code = ctx.buffer<R>().*field;
    return chosen;
}

}  // namespace qvdt
