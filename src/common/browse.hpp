#pragma once
// The module's browses are the suite's list over a table (suite/browse.hpp), used under the
// module's own names.

#include "suite/browse.hpp"

namespace qvdt {
using suite::Browse;
using suite::Lookup;
}  // namespace qvdt
