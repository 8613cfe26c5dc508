#pragma once
// QVDT:INIT and QVDT:KILL, the host's hand-shake with the module and, through it, with the
// sibling modules.

#include <string>
#include <vector>

#include "common/module.hpp"

namespace qvdt::shell {

// The sibling modules, in the order in which they are initialised and shut down.
const std::vector<std::string>& siblingModules();

// What the siblings were told, in order, for tests: "INIT QVLQ", "KILL QVLQ"…
std::vector<std::string> siblingCalls();

void Init(ErrorHandler* errors, IniManager* ini);  // QVDT:INIT
void Kill();                                       // QVDT:KILL

}  // namespace qvdt::shell
