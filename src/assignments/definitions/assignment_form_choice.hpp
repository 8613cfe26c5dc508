#pragma once
// QVDT:SLCFORDEF, "Seleccionar la Forma de Definir Asignación": how the user wants to define who
// is entitled to elements, and the tool for it: the per-employee assignments ("Por Empleado"),
// the definition of elements by structure ("Por Estructura"), or, for one structure code, the
// marking of its elements when it has no rule yet and then its assignments ("Estructura
// Definida"). The settings "Qvdt:MnjEstrucADM", "Qvdt:FormaDefAsig" and "Qvdt:EstrucADM" decide
// what is offered, and the structure kind is always the configured one.

#include "common/context.hpp"

namespace qvdt {

void SlcForDef(Context& ctx);

}  // namespace qvdt
