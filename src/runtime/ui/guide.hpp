#pragma once
// The user guide built into the program: one text file given to the build, so that the help on
// screen and the guide handed out are the same words. Thread-safe.

#include <string>

namespace ui {

// The guide's text (UTF-8, as written), or empty when the build gave none.
std::string guide();

}  // namespace ui
