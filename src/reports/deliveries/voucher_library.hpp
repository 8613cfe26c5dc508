#pragma once
// The call of an external voucher library from the voucher window: the file and procedure that
// a format names, the values handed over (voucher_library.h), and the call itself.

#include <optional>
#include <string>
#include <string_view>

#include "common/context.hpp"

namespace qvdt::vouchers {

// The files a format names in `folder` (GLO:PATHDLL), as the format is written and in upper case:
// "<folder><format>.DLL". nullopt when the name could leave the folder (a path separator or "..")
// or is blank.
std::optional<std::pair<std::string, std::string>> libraryFiles(std::string_view folder,
                                                                std::string_view format);

// The procedure a format names: the format in upper case and "_F" (the "@F" of the suite's
// libraries, which an ELF symbol can't hold).
std::string libraryProcedure(std::string_view format);

// What calling a library came to.
struct LibraryCall {
    bool called = false;  // the procedure ran
    long result = 0;      // its result code
    std::string file;     // the file named, as it was looked for
};

// Sets the hand-over values in the option's suite-wide values, gives GLO:ORDEN the order in
// employee columns for the duration of the call, loads the library and calls its procedure.
// A library that can't be called leaves `called` false and the result as `lastResult`.
LibraryCall callVoucherLibrary(Context& ctx, std::string_view format, long lastResult);

}  // namespace qvdt::vouchers
