/*
 * Writes a report's drawn pages as numbered metafiles with an index that names them, reads such an
 * index back, and fills in page-number placeholders. Both overloads of the page-set writer hand a
 * page-by-index function to one loop, so the numbering and the index follow a single set of rules.
 * That loop does not number the page texts: a caller does it beforehand.
 */
#include "runtime/report/wmf_pages.hpp"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "runtime/files/cp1252.hpp"
#include "runtime/files/replacing_file.hpp"
#include "runtime/report/wmf.hpp"
#include "runtime/values/text.hpp"

namespace report {

bool numberPage(Page& page, int number, int total) {
    const std::string numbered = "Pagina " + std::to_string(number) + " de " + std::to_string(total);
    bool found = false;
    for (Op& op : page.ops) {
        auto* text = std::get_if<TextOp>(&op);
        if (!text) continue;
        // The search goes on after the inserted text, so a replacement is not scanned again. For
        // page 3 of 12 the 21 characters of the placeholder become the 14 of "Pagina 3 de 12".
        for (std::size_t at = text->text.find(pagePlaceholder); at != std::string::npos;
             at = text->text.find(pagePlaceholder, at + numbered.size())) {
            text->text.replace(at, pagePlaceholder.size(), numbered);
            found = true;
        }
    }
    return found;
}

std::string metafileName(std::string_view base, int number) {
    char digits[16];
    // The width is a minimum: 7 gives "007" and 1000 gives "1000".
    std::snprintf(digits, sizeof digits, "%03d", number);
    return std::string{values::clip(base)} + digits + ".wmf";
}

namespace {

// The pages are read one at a time, so that a long report's set is written without holding it.
PageSet writeEach(std::size_t count, const std::function<Page(std::size_t)>& pageAt, std::string_view base,
                  std::string_view geometry) {
    PageSet set;
    const std::string index = std::string{values::clip(base)} + ".wsy";
    for (std::size_t at = 0; at < count; ++at) {
        const Page page = pageAt(at);
        if (page.ops.empty()) continue;
        // The number comes from the metafiles written so far, not from `at`: of three pages with a
        // blank second one, the third becomes 002.
        std::string name = metafileName(base, static_cast<int>(set.metafiles.size()) + 1);
        writeMetafile(page, name);
        if (set.metafiles.empty()) files::removeFile(index);
        set.metafiles.push_back(std::move(name));
    }
    if (set.metafiles.empty()) return set;
    files::Cp1252Writer writer{index};
    writer.line(geometry);
    for (const std::string& name : set.metafiles) writer.line(name);
    writer.close();
    set.index = index;
    return set;
}

}  // namespace

PageSet writePageSet(const Pages& pages, std::string_view base, std::string_view geometry) {
    return writeEach(
        pages.size(), [&](std::size_t at) { return pages[at]; }, base, geometry);
}

PageSet writePageSet(std::span<const Page> pages, std::string_view base, std::string_view geometry) {
    return writeEach(
        pages.size(), [&](std::size_t at) { return pages[at]; }, base, geometry);
}

PageIndex readPageIndex(const std::filesystem::path& index) {
    // Cleared so that an error left by an earlier call is not reported as this one's reason.
    errno = 0;
    std::ifstream in{index, std::ios::binary};
    if (!in) {
        int error = errno != 0 ? errno : ENOENT;
        throw files::FileError{"No se pudo leer el archivo " + index.string() + ": " + files::reasonOf(error),
                               error};
    }
    std::string bytes{std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
    PageIndex result;
    bool first = true;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // A last line without a line break still counts.
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        // The first line is the geometry even when it is blank; later blank lines are dropped.
        if (first) {
            result.geometry = files::fromCp1252(line);
            first = false;
        } else if (!line.empty()) {
            result.metafiles.push_back(files::fromCp1252(line));
        }
    }
    return result;
}

}  // namespace report
