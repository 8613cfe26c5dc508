#pragma once
// Opening another procedure of the module by its exported name, on the caller's thread, as a
// window opens the windows it leads to. The shell tells this room where the module's table of
// procedures is; a name that is not in it is an option that is not available yet, and the clerk
// is told so.

#include <functional>
#include <string_view>

#include "common/context.hpp"

namespace qvdt {

// Runs the procedure named `name`; false (after telling the clerk) when the module has none.
bool callProcedure(Context& ctx, std::string_view name);

// The shell's lookup: the procedure of a name, or an empty function.
using ProcedureFinder = std::function<Procedure(std::string_view name)>;
void setProcedureFinder(ProcedureFinder finder);

}  // namespace qvdt
