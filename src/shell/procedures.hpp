#pragma once
// The table of procedures that the module exports: what the menu tree starts, what other modules
// call by name, and what `dotacion --list` prints.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.hpp"

namespace qvdt::shell {

struct ExportedProcedure {
    std::string name;  // as exported, "QVDT:SLCFORDEF"
    std::string key;   // the procedure key of its rights and help, "Qvdt:SlcForDef"
    // The procedure; `arguments` are the texts of the few procedures that take parameters.
    std::function<void(Context&, const std::vector<std::string>& arguments)> run;
    // The functions without a window (VERIFICARSLR, O_VALIDECPTD): their answer as text, from
    // their parameters as texts. `run` calls it and drops the answer. Empty for the others.
    std::function<std::string(Context&, const std::vector<std::string>& arguments)> answer = {};
};

const std::vector<ExportedProcedure>& exportedProcedures();
// By name, case-blind; nullptr when the module has no such procedure.
const ExportedProcedure* findExported(std::string_view name);

// A procedure of a sibling module that the stand-in of the suite provides; nullptr when the
// sibling is not installed. Each call of `run` happens on the procedure's own thread.
const ExportedProcedure* findSibling(std::string_view name);

// The module named by a procedure name's prefix ("QV2DT:SLCCPDT" -> "QV2DT").
std::string moduleOf(std::string_view procedureName);

}  // namespace qvdt::shell
