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

// What passes to and from a sibling procedure besides the request, the response and the record
// buffers: the texts of the few that take parameters (the structure kind of "QVCO9:FRMCDT", the
// five texts of "QVCO9:WINASIGLODTE"), and the file error that a procedure leaves when one of its
// writes failed (FILEERRORMSG()), blank otherwise. It lives in the caller's record buffer
// ctx.buffer<SiblingCall>(): set before each call, read by the procedure, read back after it.
struct SiblingCall {
    std::vector<std::string> arguments;
    std::string fileError;
};
// callSibling() with parameters: they are left in ctx.buffer<SiblingCall>().arguments and the
// file error is cleared before the procedure runs.
bool callSibling(Context& ctx, std::string_view name, std::vector<std::string> arguments);

}  // namespace suite
