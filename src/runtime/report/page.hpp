#pragma once
// A report page as drawing operations, in thousandths of an inch from the top-left corner of the
// paper. The engine makes pages; the preview, the printer, the PDF writer and the metafile
// writer each draw these same pages. Plain values: cheap to copy and safe to share.
//
// What every drawer does alike:
// - A text stands in its box from the top: its first line's top is the box's top, and each
//   further line (after a line break) is report::lineHeight(font) lower (metrics.hpp). It is
//   aligned across the box's width.
// - A text never reaches out of its box: when the font that is drawn makes a line wider than the
//   box, the line is drawn narrower to fit (never cut). The engine has already cut the texts that
//   may be cut and made room for the numbers, so this only mends a font of other widths.

#include <string>
#include <variant>
#include <vector>

namespace report {

// A font as reports name it; the drawers map it to an installed font of like width.
struct Font {
    std::string family = "Arial";
    int points = 8;  // size in points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class Align { Left, Right, Center };

struct TextOp {
    int x = 0, y = 0, width = 0, height = 0;  // the box the text stands in
    std::string text;                         // UTF-8; a line break makes more lines (wrapped text)
    Font font;
    Align align = Align::Left;
};

struct LineOp {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int thickness = 10;  // thousandths of an inch
};

struct BoxOp {
    int x = 0, y = 0, width = 0, height = 0;
    int thickness = 10;  // 0: no outline
};

struct ImageOp {
    int x = 0, y = 0, width = 0, height = 0;
    std::string path;  // an image file; a missing file draws nothing
};

struct CheckOp {
    int x = 0, y = 0, size = 120;
    bool checked = false;
};

using Op = std::variant<TextOp, LineOp, BoxOp, ImageOp, CheckOp>;

struct Page {
    int width = 8500;        // paper width in thousandths of an inch (letter by default), as drawn:
    int height = 11000;      // a landscape page is the wider one
    bool landscape = false;  // the sheet turned: the printer feeds it as (height, width) upright
    std::vector<Op> ops;
};

// What a report produced: its pages, in order.
struct Document {
    std::string title;
    std::vector<Page> pages;
};

}  // namespace report
