#pragma once
// Windows-1252, the encoding of the files this program writes for the suite's other programs:
// each character is one byte, and each line ends with CR LF.
//
// Every function here is pure and thread-safe; a Cp1252Writer belongs to one thread at a time.

#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/files/replacing_file.hpp"

namespace files {

// A UTF-8 text in Windows-1252. A character that Windows-1252 lacks, and each broken UTF-8 byte,
// becomes "?", so the result has one byte per character of the text.
std::string toCp1252(std::string_view utf8);

// A Windows-1252 text in UTF-8. The five bytes that Windows-1252 leaves unassigned stand for the
// control characters of the same number, so every byte reads back as what it was.
std::string fromCp1252(std::string_view bytes);

// A text file of lines in Windows-1252, each ended by CR LF, written beside its target and renamed
// over it by close(). A line is one record: a CR or LF inside the text becomes a blank.
// Every failure throws FileError with a Spanish text; a writer destroyed without close() leaves
// the target as it was.
class Cp1252Writer {
  public:
    // Throws FileError when the target's folder cannot take the file.
    explicit Cp1252Writer(std::filesystem::path target) : file_{std::move(target)} {}

    void line(std::string_view utf8);
    void close() { file_.commit(); }

    const std::filesystem::path& target() const { return file_.target(); }

  private:
    ReplacingFile file_;
    std::string encoded_;
};

}  // namespace files
