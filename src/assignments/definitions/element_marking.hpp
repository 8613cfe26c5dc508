#pragma once
// QVDT:TAGCDT, the marking of elements for the structure code in GLO:CODIGO_ESTRUC of the kind in
// GLO:INDICE (a code that has no rule yet). The user marks the elements the code is to be
// entitled to; processing turns each into an element delivered by the kind, gives the code its
// rule with the element's own criteria and, when asked, enrols the code's employees. Each element
// is one transaction: one that fails is told and stays marked, and the others go on.

#include "common/context.hpp"

namespace qvdt {

void TagCdt(Context& ctx);

}  // namespace qvdt
