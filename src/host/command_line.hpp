#pragma once
// The program's command line: its options, the help that lists them, and the one-line refusal
// of what it cannot take.

#include <string>
#include <vector>

namespace host {

struct Options {
    std::string database = "dotacion.db";  // a file, or a postgresql:// address
    bool demo = false;                     // fill a new database with the demonstration company
    std::string company;
    std::string user;
    bool userGiven = false;
    std::string open;  // a procedure to open in place of the menu, with its arguments
    std::vector<std::string> openArguments;
    bool list = false;
    bool help = false;
};

// The help that --help prints.
extern const char* const kUsage;

// Reads the options; an unknown option or a missing value ends the program (exit status 2).
Options parse(int argc, char** argv);

// Ends the program with `line` on the error stream and exit status `code`.
[[noreturn]] void fail(const std::string& line, int code = 1);

}  // namespace host
