#pragma once
// A report page as drawing operations, in thousandths of an inch from the top-left corner of the
// paper. The engine makes pages; the preview, the printer, the PDF writer and the metafile
// writer each draw these same pages. A Page is a plain value: cheap to copy and safe to share.
//
// What every drawer does alike:
// - A text stands in its box from the top: its first line's top is the box's top, and each
//   further line (after a line break) is report::lineHeight(font) lower (metrics.hpp). It is
//   aligned across the box's width.
// - A text never reaches out of its box: when the font that is drawn makes a line wider than the
//   box, the line is drawn narrower to fit (never cut). The engine has already cut the texts that
//   may be cut and made room for the numbers, so this only mends a font of other widths.

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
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

// The paper of a page, without its drawing.
struct Sheet {
    int width = 8500;
    int height = 11000;
    bool landscape = false;
};

// The pages of a report, in order, kept in a compact form: a page is made whole, then stored, and
// read back as a Page when it is drawn. A long report spills its pages to a temporary file of its
// own (files::Spool), which goes with the pages; so a report of any length holds in memory only
// the page being drawn and a few numbers of each page.
//
// Numbering. A page's texts may wait for the number of pages: the engine marks the texts of its
// "Pagina 3 de 12" fields when it stores the page, and whoever holds the pages may add passes of
// its own (finishWith). Both are applied to each page as it is read back, with its number and the
// count of pages at that moment, so the pages are numbered without being held or written again.
//
// Pages are read from any thread while nothing is added; adding belongs to their owner alone.
class Pages {
  public:
    // A pass run on every page read back: its number (from 1) and the count of pages.
    using Finish = std::function<void(Page& page, int number, int total)>;

    Pages();
    ~Pages();
    Pages(Pages&&) noexcept;
    Pages& operator=(Pages&&) noexcept;

    std::size_t size() const { return sheets_.size(); }
    bool empty() const { return sheets_.empty(); }
    // Page `index` (from 0) as drawn: numbered and finished. at() throws std::out_of_range for a
    // page beyond the last; both throw files::FileError when the spill file cannot be read.
    Page operator[](std::size_t index) const;
    Page at(std::size_t index) const;
    Page front() const { return at(0); }
    Page back() const { return at(size() - 1); }
    // The paper of page `index`, without reading the page back.
    const Sheet& sheet(std::size_t index) const { return sheets_.at(index); }

    // Stores a page. The texts at `ofTotal` (positions in its ops) have runs of "xxx": the first
    // takes the page's number, the second the count of pages. Throws files::FileError when the
    // spill file cannot be written.
    void push_back(const Page& page, const std::vector<std::size_t>& ofTotal = {});
    void finishWith(Finish finish);
    // True once the pages went to the temporary file.
    bool spilled() const;

    class const_iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Page;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Page;
        const_iterator(const Pages* pages, std::size_t at) : pages_{pages}, at_{at} {}
        Page operator*() const { return (*pages_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

      private:
        const Pages* pages_;
        std::size_t at_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

  private:
    struct Store;
    std::vector<Sheet> sheets_;
    std::unique_ptr<Store> store_;
};

// What a report produced: its pages, in order.
struct Document {
    std::string title;
    Pages pages;
};

}  // namespace report
