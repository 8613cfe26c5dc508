#pragma once
// The pages of a report as a set of metafiles with their page index, the form in which pages are
// kept on disk and mailed, and the numbering of pages into their "Pagina xxxxx de xxxxx"
// placeholder.
//
// Names follow the report's base name (trailing blanks removed): page k is the base, k in three
// digits with leading zeros and ".wmf" ("informe001.wmf"); past 999 pages the number takes as
// many digits as it needs ("informe1000.wmf"), so every page keeps a name of its own. The index
// is the base and ".wsy": a first line with the report's geometry, then one line per metafile
// with its name exactly as written. The index is in Windows-1252 with CR LF, like every file
// read by the suite's other programs.
//
// Pure functions and plain values, safe on any thread; two calls with the same base write the
// same files.

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/report/page.hpp"

namespace report {

// The placeholder that a page header prints where its number and the page count go.
inline constexpr std::string_view pagePlaceholder = "Pagina xxxxx de xxxxx";

// Writes "Pagina 3 de 12" in place of every placeholder in the page's texts; false when the page
// has none.
bool numberPage(Page& page, int number, int total);

// The name of page `number`'s metafile.
std::string metafileName(std::string_view base, int number);

struct PageSet {
    std::string index;                   // empty when no page was written
    std::vector<std::string> metafiles;  // in page order
};

// Writes one metafile per page that draws anything (a blank page takes no number), then the index
// with `geometry` as its first line. With no such page nothing is written and the set is empty.
// Once the first metafile is written, the index of an earlier run is removed, so an index never
// lists pages of two runs. Metafiles numbered beyond this run's pages are left as they are.
// Throws files::FileError; files written before the failure stay.
PageSet writePageSet(const Pages& pages, std::string_view base, std::string_view geometry);
PageSet writePageSet(std::span<const Page> pages, std::string_view base, std::string_view geometry);

// An index read back: its geometry line and its metafile names, in order.
struct PageIndex {
    std::string geometry;
    std::vector<std::string> metafiles;
};
// Throws files::FileError ("No se pudo leer el archivo …") when the index cannot be read.
PageIndex readPageIndex(const std::filesystem::path& index);

}  // namespace report
