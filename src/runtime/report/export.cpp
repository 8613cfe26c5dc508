/*
 * Turns a table of typed cells into HTML, RTF, aligned plain text or XML, and hands spreadsheets
 * to writeExcel. writeExport picks the writer: those for HTML, RTF and XML build the whole
 * document in memory and pass it to writeWhole, while the plain text one writes line by line.
 * HTML, RTF and plain text take their cells through readable and alignsRight, so they agree on
 * wording and side; XML formats the raw values itself. The column list rules every row: missing
 * cells come out empty and surplus ones are dropped.
 */
#include "runtime/report/export.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "runtime/files/cp1252.hpp"
#include "runtime/files/replacing_file.hpp"
#include "runtime/report/export_detail.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"

namespace report {

namespace detail {

// Returns a reference, so a short row needs something lasting to refer to: the static empty cell.
// A reference to a real cell is good only while the row stays unchanged.
const ExportCell& cellAt(const std::vector<ExportCell>& row, std::size_t column) {
    static const ExportCell empty;
    return column < row.size() ? row[column] : empty;
}

// The clamp bounds what the number writers may ask for, whatever the column says; a column past
// the end counts as having none.
int decimalsOf(const ExportTable& table, std::size_t column) {
    return column < table.columns.size() ? std::clamp(table.columns[column].decimals, 0, 15) : 0;
}

std::string readableNumber(double value, int decimals) {
    values::Picture picture{"@n-40." + std::to_string(decimals)};
    std::string shown = values::format(picture, value);
    // The formatted number may carry blanks in front, which are cut off here. If it were all
    // blanks, find_first_not_of gives npos; the min turns that into the length, so the result is
    // empty where substr(npos) would throw.
    return std::string{shown.substr(std::min(shown.find_first_not_of(' '), shown.size()))};
}

std::string readableDate(values::Date date) {
    static const values::Picture dayFirst{"@d06"};
    return values::format(dayFirst, date);
}

// The cell's own type decides, not the column's kind: a text in a number column is shown as text,
// and a number in a text column as a number with that column's decimals. An empty cell matches no
// test and ends as an empty string.
std::string readable(const ExportTable& table, const std::vector<ExportCell>& row, std::size_t column) {
    const ExportCell& cell = cellAt(row, column);
    if (auto* text = std::get_if<std::string>(&cell)) return values::repairUtf8(*text);
    if (auto* number = std::get_if<double>(&cell)) return readableNumber(*number, decimalsOf(table, column));
    if (auto* date = std::get_if<values::Date>(&cell))
        return date->isNull() ? std::string{} : readableDate(*date);
    return {};
}

// An empty cell has no type to go by, so it takes the side of its column; a text in a number
// column stays on the left.
bool alignsRight(const ExportTable& table, const std::vector<ExportCell>& row, std::size_t column) {
    return std::holds_alternative<double>(cellAt(row, column)) ||
           (std::holds_alternative<std::monostate>(cellAt(row, column)) && column < table.columns.size() &&
            table.columns[column].kind == ColumnKind::Number);
}

// The target is replaced only at commit, so a write that throws never gets that far.
void writeWhole(const std::filesystem::path& target, std::string_view bytes) {
    files::ReplacingFile file{target};
    file.write(bytes);
    file.commit();
}

}  // namespace detail

namespace {

using detail::readable;

// One code point at a time; broken bytes were repaired before.
template <typename Each>
void forEachCodePoint(std::string_view s, Each each) {
    for (std::size_t pos = 0; pos < s.size();) {
        // The length is taken as at least one byte, so the loop moves on even if nothing could be
        // decoded; the callback then sees U+FFFD with that byte.
        char32_t cp = 0xFFFD;
        std::size_t len = std::max<std::size_t>(values::decodeUtf8(s, pos, cp), 1);
        each(cp, s.substr(pos, len));
        pos += len;
    }
}

// Serves element content and attributes in double quotes alike, hence the escaped quotes. With
// lineBreaks a newline becomes an HTML break; without, a character reference, since an XML reader
// would turn a bare newline inside an attribute into a blank. The text is repaired first, so
// callers may pass it raw.
std::string escapeMarkup(std::string_view text, bool lineBreaks) {
    std::string out;
    forEachCodePoint(values::repairUtf8(text), [&](char32_t cp, std::string_view bytes) {
        switch (cp) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '\n':
                out += lineBreaks ? "<br>" : "&#10;";
                break;
            case '\t':
            case '\r':
                out += bytes;
                break;
            default:
                // XML 1.0 admits no other control character, nor U+FFFE and U+FFFF.
                if (cp >= 0x20 && cp != 0xFFFE && cp != 0xFFFF) out += bytes;
        }
    });
    return out;
}

std::string html(const ExportTable& table) {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
        escapeMarkup(table.title, false) +
        "</title>\n<style>table{border-collapse:collapse}th,td{border:1px solid #999;padding:2px "
        "6px}td.n{text-align:right}</style>\n</head>\n<body>\n<h1>" +
        escapeMarkup(table.title, false) + "</h1>\n<table>\n<thead><tr>";
    for (const ExportColumn& column : table.columns)
        out += "<th>" + escapeMarkup(column.title, true) + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    for (const auto& row : table.rows) {
        out += "<tr>";
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            // The class "n" is the one that the style sheet in the head aligns to the right.
            out += detail::alignsRight(table, row, c) ? "<td class=\"n\">" : "<td>";
            out += escapeMarkup(readable(table, row, c), true) + "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</body>\n</html>\n";
    return out;
}

// Backslash and braces are RTF's own syntax and must be escaped, or a text could open or close a
// group and upset the rest of the document. The blank after "\line" and "\tab" ends the control
// word and is not shown.
std::string rtfText(std::string_view text) {
    std::string out;
    forEachCodePoint(values::repairUtf8(text), [&](char32_t cp, std::string_view bytes) {
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\n') {
            out += "\\line ";
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp < 0x20) {
            // other control characters have no place in a document
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            // \uN takes a signed 16-bit number; a character beyond it goes as its two halves. The
            // byte after each is what a reader without Unicode shows in its place.
            auto unit = [&](unsigned value, std::string_view shownAs) {
                // Values from 0x8000 up turn negative in the cast: U+FF01 is 65281 and is written
                // as -255. The euro sign stays 8364, followed by its Windows-1252 byte as \'80.
                out += "\\u" + std::to_string(static_cast<std::int16_t>(value));
                auto fallback = static_cast<unsigned char>(files::toCp1252(shownAs).front());
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\'%02x", fallback);
                out += fallback < 0x80 ? std::string(1, static_cast<char>(fallback)) : std::string{hex};
            };
            if (cp < 0x10000) {
                unit(static_cast<unsigned>(cp), bytes);
            } else {
                unsigned v = static_cast<unsigned>(cp - 0x10000);
                unit(0xD800 + (v >> 10), "?");
                unit(0xDC00 + (v & 0x3FF), "?");
            }
        }
    });
    return out;
}

// Column widths in twips, in proportion to what the columns hold, across the printable width.
std::vector<int> rtfWidths(const ExportTable& table, int printable) {
    std::vector<std::size_t> wanted(table.columns.size());
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        wanted[c] = values::characterCount(table.columns[c].title);
        for (const auto& row : table.rows)
            wanted[c] = std::max(wanted[c], values::characterCount(readable(table, row, c)));
        // The limits keep a column of short values from shrinking to nothing and one long text
        // from taking the whole row.
        wanted[c] = std::clamp<std::size_t>(wanted[c], 4, 40);
    }
    std::size_t total = 0;
    for (std::size_t w : wanted) total += w;
    std::vector<int> edges;
    std::size_t sum = 0;
    for (std::size_t w : wanted) {
        // What is returned are right edges, not widths, as \cellx wants them. Columns wanting 10
        // and 30 across 10800 twips end at 2700 and 10800. Dividing the running sum keeps rounding
        // from piling up, and the last edge falls exactly on the printable width.
        sum += w;
        edges.push_back(static_cast<int>(static_cast<long long>(printable) * static_cast<long long>(sum) /
                                         static_cast<long long>(std::max<std::size_t>(total, 1))));
    }
    return edges;
}

std::string rtf(const ExportTable& table) {
    // Letter paper with margins of half an inch; a wide table turns the page.
    std::size_t characters = 0;
    // Only the titles count here, with two characters of space each; long cell texts don't turn
    // the page, they wrap within the widths from rtfWidths.
    for (const auto& column : table.columns) characters += values::characterCount(column.title) + 2;
    bool landscape = characters > 110 || table.columns.size() > 8;
    int paperWidth = landscape ? 15840 : 12240, paperHeight = landscape ? 12240 : 15840, margin = 720;
    // In twips, 1440 to the inch: 12240 less two margins of 720 leaves 10800 upright, and 15840
    // leaves 14400 across.
    std::vector<int> edges = rtfWidths(table, paperWidth - 2 * margin);
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss Arial;}}\n";
    out += "\\paperw" + std::to_string(paperWidth) + "\\paperh" + std::to_string(paperHeight) + "\\margl" +
           std::to_string(margin) + "\\margr" + std::to_string(margin) + "\\margt" + std::to_string(margin) +
           "\\margb" + std::to_string(margin) + (landscape ? "\\landscape" : "") + "\\f0\\fs18\n";
    out += "{\\pard\\b\\fs28 " + rtfText(table.title) + "\\par}\n";
    // RTF keeps no table-wide layout, so each row states its borders and cell edges again before
    // its cells. \trhdr marks the heading row to be repeated on each page the table runs over.
    auto rowStart = [&](bool header) {
        out += "\\trowd\\trgaph60";
        if (header) out += "\\trhdr";
        for (int edge : edges)
            out += "\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\cellx" +
                   std::to_string(edge);
        out += "\n";
    };
    rowStart(true);
    // \pard resets only the paragraph, so bold has to be switched off with \b0 or it would run on
    // into the cells that follow.
    for (const ExportColumn& column : table.columns)
        out += "\\pard\\intbl\\b " + rtfText(column.title) + "\\b0\\cell\n";
    out += "\\row\n";
    for (const auto& row : table.rows) {
        rowStart(false);
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            // The \pard of each cell clears the alignment of the one before; without it, \qr would
            // carry over to the next text.
            out += detail::alignsRight(table, row, c) ? "\\pard\\intbl\\qr " : "\\pard\\intbl ";
            out += rtfText(readable(table, row, c)) + "\\cell\n";
        }
        out += "\\row\n";
    }
    out += "\\pard\\par\n}\n";
    return out;
}

void ascii(const ExportTable& table, const std::filesystem::path& target) {
    std::size_t columns = table.columns.size();
    // Two passes are needed: the widths are known only once every cell has been formatted, so the
    // texts are kept and written afterwards.
    std::vector<std::vector<std::string>> shown;
    std::vector<std::size_t> widths(columns);
    for (std::size_t c = 0; c < columns; ++c) widths[c] = values::characterCount(table.columns[c].title);
    for (const auto& row : table.rows) {
        auto& line = shown.emplace_back();
        for (std::size_t c = 0; c < columns; ++c) {
            std::string text = readable(table, row, c);
            for (char& ch : text) {
                // A break or tab inside a cell would ruin the columns. Going byte by byte is sound
                // in UTF-8, where these values never occur inside a longer character, and one
                // blank for each leaves the character count as it was.
                if (ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
            }
            widths[c] = std::max(widths[c], values::characterCount(text));
            line.push_back(std::move(text));
        }
    }
    auto cell = [&](const std::string& text, std::size_t c, bool right) {
        std::size_t count = values::characterCount(text);
        // Counted in characters, since an accented letter takes two bytes but one place. The
        // subtraction is unsigned and must not go below zero; it can't, because widths[c] is the
        // maximum over the title and every cell of the column.
        std::string pad(widths[c] - count, ' ');
        return right ? pad + text : text + pad;
    };
    files::Cp1252Writer writer{target};
    writer.line(table.title);
    writer.line("");
    std::string header, rule;
    for (std::size_t c = 0; c < columns; ++c) {
        // The heading goes by the column's kind, while the cells below go by their own type. Above
        // "1,234.50", a number column's title "Total" gets three blanks in front.
        bool right = table.columns[c].kind == ColumnKind::Number;
        header += (c ? "  " : "") + cell(table.columns[c].title, c, right);
        rule += (c ? "  " : "") + std::string(widths[c], '-');
    }
    writer.line(header);
    writer.line(rule);
    for (std::size_t r = 0; r < shown.size(); ++r) {
        std::string line;
        for (std::size_t c = 0; c < columns; ++c) {
            line += (c ? "  " : "") + cell(shown[r][c], c, detail::alignsRight(table, table.rows[r], c));
        }
        writer.line(line);
    }
    writer.close();
}

// These words are part of the XML that is written, in the "tipo" attribute; changing one changes
// the format for whoever reads it.
std::string_view kindName(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Number:
            return "numero";
        case ColumnKind::Date:
            return "fecha";
        case ColumnKind::Text:
            break;
    }
    return "texto";
}

// A number as programs read it: no grouping, the column's decimals.
std::string plainNumber(double value, int decimals) {
    if (!std::isfinite(value)) return {};
    // Room for the longest case: the largest double has 309 digits before the point, and a sign,
    // the point and 15 decimals bring it to 326.
    char digits[400];
    auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (error != std::errc{}) return {};
    std::string out{digits, end};
    // A small negative rounds to zero but keeps its sign: -0.001 with two decimals gives "-0.00",
    // which is written "0.00".
    if (out.find_first_not_of("-0.") == std::string::npos && out[0] == '-') out.erase(0, 1);
    return out;
}

std::string xml(const ExportTable& table) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<informe titulo=\"" +
                      escapeMarkup(table.title, false) + "\">\n  <columnas>\n";
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const ExportColumn& column = table.columns[c];
        out += "    <columna numero=\"" + std::to_string(c + 1) + "\" tipo=\"" +
               std::string{kindName(column.kind)} + "\"";
        if (column.kind == ColumnKind::Number)
            out += " decimales=\"" + std::to_string(detail::decimalsOf(table, c)) + "\"";
        out += ">" + escapeMarkup(column.title, false) + "</columna>\n";
    }
    out += "  </columnas>\n  <filas>\n";
    for (const auto& row : table.rows) {
        out += "    <fila>";
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const ExportCell& cell = detail::cellAt(row, c);
            std::string value;
            if (auto* text = std::get_if<std::string>(&cell)) value = escapeMarkup(*text, false);
            if (auto* number = std::get_if<double>(&cell))
                value = plainNumber(*number, detail::decimalsOf(table, c));
            if (auto* date = std::get_if<values::Date>(&cell)) value = date->iso();
            // Anything that yields no text is written alike, be it an empty cell, an empty text or
            // a number that is not finite; a reader can't tell them apart. Each still gets its
            // element, so positions match the numbered columns above.
            out += value.empty() ? "<celda/>" : "<celda>" + value + "</celda>";
        }
        out += "</fila>\n";
    }
    out += "  </filas>\n</informe>\n";
    return out;
}

}  // namespace

// A picture that can't be parsed makes a text column, as does one that is neither a number nor a
// date. Decimals are stored as the picture gives them and limited later by decimalsOf.
ExportColumn ExportColumn::fromPicture(std::string title, std::string_view picture) {
    ExportColumn column{std::move(title), ColumnKind::Text, 0};
    if (auto parsed = values::Picture::parse(picture)) {
        if (parsed->kind() == values::Picture::Kind::Number) {
            column.kind = ColumnKind::Number;
            column.decimals = parsed->decimals();
        } else if (parsed->kind() == values::Picture::Kind::Date) {
            column.kind = ColumnKind::Date;
        }
    }
    return column;
}

std::string_view extensionOf(ExportFormat format) {
    switch (format) {
        case ExportFormat::Html:
            return ".html";
        case ExportFormat::Excel:
            return ".xlsx";
        case ExportFormat::Word:
            return ".rtf";
        case ExportFormat::Ascii:
            return ".txt";
        case ExportFormat::Xml:
            break;
    }
    return ".xml";
}

std::vector<ExportFormat> formatsListed(std::string_view list) {
    std::vector<ExportFormat> formats;
    while (!list.empty()) {
        // Without a bar left, find gives npos: the rest is the last name and the list ends. A
        // closing bar just leaves the list empty. "HTML|PDF|xml|" gives Html and Xml, and a name
        // listed twice appears twice.
        std::size_t bar = list.find('|');
        std::string_view name = list.substr(0, bar);
        list = bar == std::string_view::npos ? std::string_view{} : list.substr(bar + 1);
        for (auto [known, format] :
             {std::pair{"HTML", ExportFormat::Html}, std::pair{"EXCEL", ExportFormat::Excel},
              std::pair{"WORD", ExportFormat::Word}, std::pair{"ASCII", ExportFormat::Ascii},
              std::pair{"XML", ExportFormat::Xml}}) {
            if (values::equalsNoCase(name, known)) formats.push_back(format);
        }
    }
    return formats;
}

// For HTML, RTF and XML the document is complete before writeWhole creates its file, so a failure
// while building it never touches the disk.
void writeExport(const ExportTable& table, ExportFormat format, const std::filesystem::path& target) {
    switch (format) {
        case ExportFormat::Html:
            return detail::writeWhole(target, html(table));
        case ExportFormat::Excel:
            return detail::writeExcel(table, target);
        case ExportFormat::Word:
            return detail::writeWhole(target, rtf(table));
        case ExportFormat::Ascii:
            return ascii(table, target);
        case ExportFormat::Xml:
            return detail::writeWhole(target, xml(table));
    }
}

}  // namespace report
