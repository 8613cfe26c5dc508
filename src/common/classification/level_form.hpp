#pragma once
// QVDT:FRMDTEQCL, "Asignar Clasificación": edits one level of GLO:QCL, the one its caller made
// current (classification::makeCurrent): its priority and its range of codes, each code checked
// against the level's own codes (the employees at the employee level, the codes of the user's
// company for a kind held per company, the shared codes otherwise), with a lookup when a typed
// code is not on file. "Aceptar" writes the level back with its priority committed as its sort
// key; "Cancelar" leaves the queue as it was. It sets no response: callers read the queue.

#include "common/context.hpp"

namespace qvdt {

void FrmDteQcl(Context& ctx);

}  // namespace qvdt
