#pragma once
// QVDT:SLCEXISCDT, "Existencias por Elemento": the element catalogue with each element's initial
// stock, its delivered total and its balance by the catalogue (every delivery counts against the
// initial stock), worked out for each row as it is loaded.

#include "common/context.hpp"

namespace qvdt {

void SlcExisCdt(Context& ctx);

}  // namespace qvdt
