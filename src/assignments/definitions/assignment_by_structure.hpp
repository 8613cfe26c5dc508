#pragma once
// QVDT:WINASIDRS, "Asignación por Estructura": entitles one structure code to one element by
// writing its rule, either keeping a rule already there ("Respetar asignaciones existentes") or
// replacing it by a fresh one without criteria. Exported for the suite's other modules, with the
// five texts of the sibling's global assignment, in the same order.

#include <string>

#include "common/context.hpp"

namespace qvdt {

void WinAsiDrs(Context& ctx, const std::string& kind, const std::string& code,
               const std::string& codeDescription, const std::string& element,
               const std::string& elementDescription);

}  // namespace qvdt
