#pragma once
// Report pages written to files: a PDF with selectable text, and PNG images of single pages.
// Each file is written beside its target and renamed into place, so a failed write leaves the
// old file as it was. A failure throws std::runtime_error with a text for the user (Spanish).
// A QGuiApplication must exist; any thread will do.

#include <string>

#include "runtime/report/page.hpp"

namespace report {

// A document without pages gives a PDF of one blank page, since a PDF cannot hold none.
void writePdf(const Document& document, const std::string& path);

// One page as a PNG picture at `dotsPerInch` (96 is the screen's size).
void writePng(const Page& page, const std::string& path, int dotsPerInch = 96);

}  // namespace report
