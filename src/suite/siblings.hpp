#pragma once
// The procedures of the suite's sibling modules that this module opens (element and assignment
// forms, employee and structure lookups, the delivery calendar…), by their exported names.
// The suite's stand-in installs them; a name nobody installed is a module that is not here.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/context.hpp"

namespace suite {

struct SiblingProcedure {
    std::string name;    // exported name, "QVCO9:FRMDRS"
    std::string module;  // the sibling module, "QVCO9"
    std::function<void(Context&)> run;
};

// Adds (or replaces) a procedure. Call before options start; not thread-safe against lookups.
void installSibling(SiblingProcedure procedure);
// Installs every sibling window of the suite's stand-in (idempotent).
void installSiblings();

// By name, case-blind; nullptr when no sibling provides it.
const SiblingProcedure* findSibling(std::string_view name);

// Runs a sibling procedure on the caller's thread, with the caller's request, buffers and
// response. When it is not installed, tells the user which module is missing and returns false.
bool callSibling(Context& ctx, std::string_view name);

}  // namespace suite
