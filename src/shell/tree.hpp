#pragma once
// QVDTM:TREEAPP, the module's main window: the tree of every option, filtered by the user's
// rights; choosing a row starts its procedure on a thread of its own.

#include "common/context.hpp"

namespace qvdt::shell {

void TreeApp(Context& ctx);

}  // namespace qvdt::shell
