#include "suite/siblings.hpp"

namespace suite {

// The stand-in's sibling windows register here as they are written.
void installSiblings() {}

}  // namespace suite
