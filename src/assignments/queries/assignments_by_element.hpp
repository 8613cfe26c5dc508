#pragma once
// QVDT:SLCDTE, "Consultar Definición de Dotación por Elemento": the element catalogue and, for
// the highlighted element, the employees assigned to it (size, quantity, last delivery) and the
// structure rules defined for it. It reads only.

#include "common/context.hpp"

namespace qvdt {

void SlcDte(Context& ctx);

}  // namespace qvdt
