/*
 * Builds one line of the file value by value: text, number and date turn their value into
 * characters and hand them to formatted, which alone appends to the line.
 */
#include "runtime/report/text_file.hpp"

#include "runtime/values/text.hpp"

namespace report {

std::string textFileName(std::string_view base) {
    return std::string{values::clip(base)} + ".syt";
}

TextLine& TextLine::text(std::string_view value) {
    return formatted(values::clip(value));
}

TextLine& TextLine::number(double value) {
    // Static, so the picture is built on the first call and reused for later numbers.
    static const values::Picture zeroFilled{"@n015.2"};
    return number(value, zeroFilled);
}

TextLine& TextLine::number(double value, const values::Picture& picture) {
    return formatted(values::format(picture, value));
}

TextLine& TextLine::date(values::Date value, const values::Picture& picture) {
    return formatted(values::format(picture, value));
}

TextLine& TextLine::formatted(std::string_view value) {
    line_ += value;
    line_ += ',';
    return *this;
}

}  // namespace report
