#pragma once
// The report text file: one line per printed row, each value followed by a comma, the last one
// included ("A001,Camisa,000000000012.50,"). Readers split on the commas, so nothing is quoted and
// a comma inside a value stands as it is. Texts lose their trailing blanks; numbers and dates are
// written with their picture, leading blanks kept; numbers take "@n015.2" unless the report names
// another (12.5 is "000000000012.50", -12.5 is "-00000000012.50": a minus and zeros, fifteen
// characters in all). The file is in Windows-1252 with CR LF, like every file read by the suite's
// other programs; a character that Windows-1252 lacks becomes "?", and a line break inside a value
// a blank. Names are never cut, however long.
//
// A writer belongs to one thread at a time.

#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/files/cp1252.hpp"
#include "runtime/values/date.hpp"
#include "runtime/values/picture.hpp"

namespace report {

// The text file of a report's base name (trailing blanks removed): the base and ".syt".
std::string textFileName(std::string_view base);

// One line of the file, built value by value.
class TextLine {
  public:
    TextLine& text(std::string_view value);
    TextLine& number(double value);
    TextLine& number(double value, const values::Picture& picture);
    TextLine& date(values::Date value, const values::Picture& picture);
    // A value already formatted, written as it is.
    TextLine& formatted(std::string_view value);

    const std::string& str() const { return line_; }

  private:
    std::string line_;
};

class TextFileWriter {
  public:
    // Starts the run's file beside the target. The file of an earlier run stays as it was until
    // close() puts this one in its place, so a run that fails or is given up, a full disk
    // included, leaves it whole. Throws files::FileError ("No se pudo crear el archivo …") when
    // the folder cannot take the file.
    explicit TextFileWriter(std::filesystem::path target) : writer_{std::move(target)} {}

    // Throws files::FileError ("No se pudo escribir el archivo …").
    void line(const TextLine& line) { writer_.line(line.str()); }
    // Renames the finished file into place. Throws files::FileError.
    void close() { writer_.close(); }

    const std::filesystem::path& target() const { return writer_.target(); }

  private:
    files::Cp1252Writer writer_;
};

}  // namespace report
