#pragma once
// QVDT:BRWDEFPORESTRU, "Definición de Elementos por Estructura": for the structure kind left in
// the TRC buffer, four linked lists: the kind's codes, the elements delivered by the kind, the
// rules of the highlighted element for the highlighted code, and the employees of that code who
// hold the element. From it the user maintains elements, rules and assignments through the
// sibling's forms, assigns an element to a whole code through the sibling's global assignment,
// and loads the missing assignments of the code's employees in one statement ("Cargar").
// When GLO:CODIGO_ESTRUC is not blank the code list holds that code alone.

#include "common/context.hpp"

namespace qvdt {

void BrwDefPorEstru(Context& ctx);

}  // namespace qvdt
