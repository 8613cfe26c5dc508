#pragma once
// A sibling module's browse opened as a lookup on one code, the way the options windows offer it
// beside an entry:
//
//     if (lookUpCode<suite::Cdt>(ctx, "QVCO9:BRWCDT", request, &suite::Cdt::clase_dota, code)) …
//
// The record buffer `R` is cleared and its `field` primed with the code (clipped); `prime` may
// set more of it. The browse runs with `request`; only a select request that the browse
// completes counts as a choice, and then `code` takes the field as the browse left it. A browse
// opened to view or that is not installed leaves `code` as it was. The request is reset once the
// browse returns; the response stays for the caller to read.

#include <functional>
#include <string>

#include "common/context.hpp"
#include "runtime/values/text.hpp"
#include "suite/siblings.hpp"

namespace qvdt {

template <typename R>
bool lookUpCode(Context& ctx, const char* browse, int request, std::string R::*field, std::string& code,
                const std::function<void(R&)>& prime = {}) {
    R& record = ctx.buffer<R>();
    record = R{};
    record.*field = values::clip(code);
    if (prime) prime(record);
    ctx.globalRequest = request;
    ctx.globalResponse = suite::NoResponse;
    const bool opened = suite::callSibling(ctx, browse);
    const bool chosen =
        opened && request == suite::SelectRecord && ctx.globalResponse == suite::RequestCompleted;
    ctx.globalRequest = suite::NoRequest;
    if (chosen) code = ctx.buffer<R>().*field;
    return chosen;
}

}  // namespace qvdt
