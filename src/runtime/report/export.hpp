#pragma once
// Exports of a report's printed rows, in the formats the export window offers: HTML, EXCEL
// (.xlsx), WORD (.rtf), ASCII (fixed columns) and XML.
//
// A cell's own kind decides how it is written; its column gives the decimals of a number. In the
// spreadsheet numbers and dates are typed cells, and a text is always a text: one that starts
// with "=", "+", "-" or "@" is never taken for a formula. Numbers read "1,234.50" and dates
// "05/03/2026" where people read them (HTML, WORD, ASCII); XML has "1234.50" and "2026-03-05".
// HTML, WORD and XML keep every character (RTF through \uN); ASCII is Windows-1252 with CR LF,
// a character that Windows-1252 lacks becoming "?".
//
// Each file is written beside its target and renamed over it; failures throw files::FileError with
// a Spanish text ("No se pudo crear el archivo …", "No se pudo escribir el archivo …"), and leave
// the earlier file as it was. Pure functions, safe on any thread.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/values/date.hpp"

namespace report {

enum class ColumnKind { Text, Number, Date };

struct ExportColumn {
    std::string title;
    ColumnKind kind = ColumnKind::Text;
    int decimals = 0;  // of a number column

    // The column of a display picture: "@n10.2" a number with two decimals, "@d6." a date, any
    // other picture a text.
    static ExportColumn fromPicture(std::string title, std::string_view picture);
};

// Empty, a text (UTF-8), a number or a date (a null date is empty).
using ExportCell = std::variant<std::monostate, std::string, double, values::Date>;

struct ExportTable {
    std::string title;
    std::vector<ExportColumn> columns;
    std::vector<std::vector<ExportCell>> rows;  // a row shorter than the columns ends in empty cells
};

enum class ExportFormat { Html, Excel, Word, Ascii, Xml };

// ".html", ".xlsx", ".rtf", ".txt", ".xml".
std::string_view extensionOf(ExportFormat format);

// The formats of an export window's list, "HTML|EXCEL|WORD|ASCII|XML|", in its order; unknown
// names are left out.
std::vector<ExportFormat> formatsListed(std::string_view list);

void writeExport(const ExportTable& table, ExportFormat format, const std::filesystem::path& target);

}  // namespace report
