// The spreadsheet export, through libxlsxwriter: the workbook is written into the temporary file
// beside the target and renamed over it once the library has closed it without error.

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>

#include "runtime/files/replacing_file.hpp"
#include "runtime/report/export_detail.hpp"
#include "runtime/values/text.hpp"

namespace report::detail {
namespace {

constexpr std::size_t longestCellText = 32767;  // characters a cell of a spreadsheet holds
// Counted in characters, not bytes; the library refuses a longer name.
constexpr std::size_t longestSheetName = 31;

// A sheet name may not hold []:*?/\ nor start or end with an apostrophe.
std::string sheetName(std::string_view title) {
    // The cut comes before the trimming, because cutting can leave a blank or an apostrophe at the
    // new end. "'Ventas: 2026'" loses both apostrophes and its colon becomes a blank; a title with
    // nothing left is named "Hoja1".
    std::string name = values::repairUtf8(values::clip(title));
    for (char& c : name) {
        if (std::string_view{"[]:*?/\\"}.find(c) != std::string_view::npos ||
            static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    name = std::string{values::cutToCharacters(name, longestSheetName)};
    while (!name.empty() && (name.front() == '\'' || name.front() == ' ')) name.erase(0, 1);
    while (!name.empty() && (name.back() == '\'' || name.back() == ' ')) name.pop_back();
    return name.empty() ? "Hoja1" : name;
}

// Two decimals give "#,##0.00". With none the point is left out as well, or it would show behind
// every whole number.
std::string numberFormat(int decimals) {
    return decimals > 0 ? "#,##0." + std::string(static_cast<std::size_t>(decimals), '0') : "#,##0";
}

// Runs only when an exception leaves writeExcel early. The library frees a workbook only by
// closing it, so this still writes the temporary file, which is then never committed; the result
// of the close is of no use by then.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

}  // namespace

void writeExcel(const ExportTable& table, const std::filesystem::path& target) {
    files::ReplacingFile file{target};
    // Builds the error without throwing it, so each place that uses it says throw itself.
    auto failed = [&](lxw_error error) {
        return files::FileError{"No se pudo escribir el archivo " + target.string() +
                                    ": la hoja de cálculo no se pudo generar (" + lxw_strerror(error) + ")",
                                0};
    };
    // Declared after the file, so it is destroyed first: on a failure the library has finished
    // with the temporary file before the ReplacingFile goes.
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook{workbook_new(file.temporary().c_str())};
    if (!workbook) throw files::createError(target, errno);
    std::string name = sheetName(table.title);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), name.c_str());
    // The library can still turn down a name, a reserved one for instance. With a null name it
    // chooses its own, so an awkward title does not cost the export.
    if (!sheet) sheet = workbook_add_worksheet(workbook.get(), nullptr);
    if (!sheet) throw failed(LXW_ERROR_MEMORY_MALLOC_FAILED);

    lxw_format* header = workbook_add_format(workbook.get());
    format_set_bold(header);
    format_set_bottom(header, LXW_BORDER_THIN);
    lxw_format* date = workbook_add_format(workbook.get());
    format_set_num_format(date, "dd/mm/yyyy");
    // One format for each column, since decimals differ between columns. The workbook owns the
    // formats and frees them when it closes.
    std::vector<lxw_format*> numbers;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        numbers.push_back(workbook_add_format(workbook.get()));
        format_set_num_format(numbers.back(), numberFormat(decimalsOf(table, c)).c_str());
    }

    // The library reports trouble by return value alone. Passing each write through here makes a
    // row beyond the sheet's limit stop the export instead of quietly going missing.
    auto check = [&](lxw_error error) {
        if (error != LXW_NO_ERROR) throw failed(error);
    };
    std::vector<std::size_t> widths(table.columns.size());
    auto writeText = [&](lxw_row_t row, lxw_col_t col, std::string_view text, lxw_format* format) {
        // A string cell: its text is never read as a formula, whatever its first character.
        std::string value{values::cutToCharacters(values::repairUtf8(text), longestCellText)};
        check(worksheet_write_string(sheet, row, col, value.c_str(), format));
    };
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        writeText(0, static_cast<lxw_col_t>(c), table.columns[c].title, header);
        widths[c] = values::characterCount(table.columns[c].title);
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // Row 0 holds the titles, so the table's first row goes into row 1.
        auto row = static_cast<lxw_row_t>(r + 1);
        const auto& cells = table.rows[r];
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            auto col = static_cast<lxw_col_t>(c);
            const ExportCell& cell = cellAt(cells, c);
            // Measured on the text as people read it, near what the cell's format displays, even
            // where a typed number or date is stored.
            widths[c] = std::max(widths[c], values::characterCount(readable(table, cells, c)));
            if (auto* text = std::get_if<std::string>(&cell)) {
                writeText(row, col, *text, nullptr);
            } else if (auto* number = std::get_if<double>(&cell)) {
                // A number cell can't hold infinity or NaN, so these go in as their readable text.
                // An empty cell or a null date matches no branch and leaves its cell unwritten.
                if (std::isfinite(*number)) {
                    check(worksheet_write_number(sheet, row, col, *number, numbers[c]));
                } else {
                    writeText(row, col, readable(table, cells, c), nullptr);
                }
            } else if (auto* day = std::get_if<values::Date>(&cell); day && !day->isNull()) {
                // The spreadsheet's calendar starts in 1900; an earlier date stays a text.
                if (day->year() >= 1900) {
                    lxw_datetime when{day->year(),
                                      static_cast<int>(day->month()),
                                      static_cast<int>(day->dayOfMonth()),
                                      0,
                                      0,
                                      0};
                    check(worksheet_write_datetime(sheet, row, col, &when, date));
                } else {
                    writeText(row, col, readable(table, cells, c), nullptr);
                }
            }
        }
    }
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        auto col = static_cast<lxw_col_t>(c);
        // Two characters of air, then limits: a longest text of 3 gives a width of 8, one of 12
        // gives 14, and one of 200 stops at 60.
        check(worksheet_set_column(
            sheet, col, col, static_cast<double>(std::clamp<std::size_t>(widths[c] + 2, 8, 60)), nullptr));
    }
    worksheet_freeze_panes(sheet, 1, 0);
    // The library says which step failed; the system's error number says why, in the clerk's words.
    errno = 0;
    // Closing is what writes the file, so most disk errors show up only here. release() comes
    // first because the call frees the workbook even when it fails, and the deleter would close it
    // a second time. The sheet and format pointers are dead from here on.
    lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR) {
        // As errno was cleared just before the close, a value here was set during it and not left
        // over from earlier work. If it is still zero, the library's own error text is used.
        if (errno != 0) throw files::writeError(target, errno);
        throw failed(closed);
    }
    // Reached only after a close without error; whatever throws earlier leaves the target as it
    // was.
    file.commit();
}

}  // namespace report::detail
