#pragma once
// QVCO9:WINASIGLODTE: the global assignment of one element to every active employee who holds
// one structure code. Its five texts, in the caller's order (ctx.buffer<SiblingCall>()):
// structure kind, structure code, the code's description, element code, element description.
// The user gives the size and quantity; employees who already hold the element keep their row.
// A failed write is left in SiblingCall::fileError for the caller to show.

#include "suite/context.hpp"

namespace suite::siblings {

void globalAssignment(Context& ctx);

}  // namespace suite::siblings
