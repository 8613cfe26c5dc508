#pragma once
// Opening a file in the program that the desktop associates with it, without a shell.

#include <string>

namespace files {

// What happened, in the numbering of the suite's file opener: above 32 the file opened;
// 2 file not found, 3 path not found, 5 access denied, 31 no program associated with it.
int openWithDesktop(const std::string& path);

}  // namespace files
