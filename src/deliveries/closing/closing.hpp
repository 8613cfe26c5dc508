#pragma once
// QVDT:TAGDLCC, "Cierre de Entregas": closes delivery controls, or reopens them ("Deshacer").
//
// Closing a control recomputes its quantity, value and number of lines from its lines and marks
// the lines and the control closed; reopening turns the closed lines and the control back to
// open. The controls of one press change with their lines in one transaction: a failure is told
// and leaves every one of them as it was, with its mark. The user marks rows and processes them ("Procesar
// Marcados"), or takes every control that the list's filter passes ("Todos"), however many the
// list shows at a time. A check box limits the list to open controls; the list is in element
// order and its entry locates by element.

#include "common/context.hpp"

namespace qvdt {

void TagDlcc(Context& ctx);

}  // namespace qvdt
