#pragma once
// A report page as a Windows metafile: the placeable header, then 16-bit records in logical units
// of a thousandth of an inch, so a page's coordinates pass through unchanged. Texts are drawn in
// Windows-1252 with their font (face, size, bold, italic, underline), in black on the white
// paper; lines and boxes with pens of their thickness, check boxes as a square with a cross, and
// images as device-independent bitmaps of 24 bits, reduced to 150 dots per inch of their box
// (a missing or unreadable image draws nothing).
//
// A landscape page is wider than it is tall: when it is given with the portrait measures, the
// measures are turned.
//
// Pure functions, safe on any thread.

#include <filesystem>
#include <string>

#include "runtime/report/page.hpp"

namespace report {

// Writes the page's metafile beside `target` and renames it over it. Throws files::FileError.
void writeMetafile(const Page& page, const std::filesystem::path& target);

}  // namespace report
