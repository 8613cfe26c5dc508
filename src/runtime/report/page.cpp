/*
 * Stores report pages as compact records and rebuilds a Page from its record on request.
 * push_back() encodes the operations one after another, a tag and then the fields, and operator[]
 * decodes them in that same order, so the two must change together. Fonts and image paths are kept
 * once in shared lists and the records hold positions in them. Page numbers and finishing passes
 * are applied to the rebuilt copy, never to the record, so a page read early and again later can
 * show a different total.
 */
#include "runtime/report/page.hpp"

#include <algorithm>
#include <stdexcept>

#include "runtime/files/spool.hpp"

namespace report {
namespace {

// What each stored operation starts with.
enum Tag : std::uint8_t { kText, kNumberedText, kLine, kBox, kImage, kCheck };

// "Pagina xxxxx de xxxxx": the first run of x's takes the page's number, the second the total.
void fillNumbers(std::string& text, int number, int total) {
    // For page 3 of 12, "Pagina xxxxx de xxxxx" becomes "Pagina 3 de 12". Each search can start
    // from the beginning again, because the digits put in hold no x.
    std::string fills[] = {std::to_string(number), std::to_string(total)};
    for (const std::string& fill : fills) {
        auto start = text.find("xxx");
        // Fewer than three x's together are left as they are, and a text with one run gets the
        // page's number alone.
        if (start == std::string::npos) break;
        // The whole run goes, however long; npos means that it reaches the end of the text.
        auto end = text.find_first_not_of('x', start);
        text.replace(start, (end == std::string::npos ? text.size() : end) - start, fill);
    }
}

}  // namespace

// Everything behind a Pages except the paper sizes. The lists of fonts and images only grow and
// are never reordered, since stored records refer to them by position.
struct Pages::Store {
    // One record for each page, in the order of sheets_: the same index finds both.
    files::Spool spool;
    // Fonts and image files repeat on every page: a page holds their number in these lists.
    std::vector<Font> fonts;
    std::vector<std::string> images;
    // Run in the order they were added.
    std::vector<Finish> finishes;
    // Kept between pages as a working buffer; push_back() clears it before use.
    files::Encoder encoder;
    std::size_t lastFont = 0;

    // Gives the font's position, adding it when new. Neighbouring texts tend to share a font, so
    // the last answer is tried before the search; the size check covers the list while it is still
    // empty.
    std::size_t fontNumber(const Font& font) {
        if (lastFont < fonts.size() && fonts[lastFont] == font) return lastFont;
        auto it = std::find(fonts.begin(), fonts.end(), font);
        if (it == fonts.end()) it = fonts.insert(fonts.end(), font);
        return lastFont = static_cast<std::size_t>(it - fonts.begin());
    }
    std::size_t imageNumber(const std::string& path) {
        auto it = std::find(images.begin(), images.end(), path);
        if (it == images.end()) it = images.insert(images.end(), path);
        return static_cast<std::size_t>(it - images.begin());
    }
    // Four integers in a fixed order. Lines use it too, for x1, y1, x2 and y2.
    void box(int x, int y, int width, int height) {
        encoder.integer(x);
        encoder.integer(y);
        encoder.integer(width);
        encoder.integer(height);
    }
};

// These members are defined here because the header only declares Store, and unique_ptr needs the
// whole type to destroy it. A Pages that was moved from holds no Store: assign to it before adding
// pages again.
Pages::Pages() : store_{std::make_unique<Store>()} {}
Pages::~Pages() = default;
Pages::Pages(Pages&&) noexcept = default;
Pages& Pages::operator=(Pages&&) noexcept = default;

bool Pages::spilled() const {
    return store_->spool.spilled();
}

// Passes run at reading, so one added late also reaches the pages stored before it.
void Pages::finishWith(Finish finish) {
    store_->finishes.push_back(std::move(finish));
}

void Pages::push_back(const Page& page, const std::vector<std::size_t>& ofTotal) {
    Store& s = *store_;
    files::Encoder& e = s.encoder;
    e.clear();
    // The reader trusts this count. A new kind of Op therefore needs both a branch below and a
    // case in operator[]; without the branch it would be counted but not written, and the reader
    // would run past the record.
    e.count(page.ops.size());
    for (std::size_t i = 0; i < page.ops.size(); ++i) {
        const Op& op = page.ops[i];
        if (const auto* t = std::get_if<TextOp>(&op)) {
            // Positions in ofTotal that belong to other kinds of operation have no effect.
            bool numbered = std::find(ofTotal.begin(), ofTotal.end(), i) != ofTotal.end();
            e.byte(numbered ? kNumberedText : kText);
            s.box(t->x, t->y, t->width, t->height);
            e.count(s.fontNumber(t->font));
            e.byte(static_cast<std::uint8_t>(t->align));
            e.text(t->text);
        } else if (const auto* l = std::get_if<LineOp>(&op)) {
            e.byte(kLine);
            s.box(l->x1, l->y1, l->x2, l->y2);
            e.integer(l->thickness);
        } else if (const auto* b = std::get_if<BoxOp>(&op)) {
            e.byte(kBox);
            s.box(b->x, b->y, b->width, b->height);
            e.integer(b->thickness);
        } else if (const auto* m = std::get_if<ImageOp>(&op)) {
            e.byte(kImage);
            s.box(m->x, m->y, m->width, m->height);
            e.count(s.imageNumber(m->path));
        } else if (const auto* c = std::get_if<CheckOp>(&op)) {
            e.byte(kCheck);
            e.integer(c->x);
            e.integer(c->y);
            e.integer(c->size);
            e.byte(c->checked ? 1 : 0);
        }
    }
    // The record goes first: if append() throws, sheets_ has not grown and size() does not count
    // the page.
    s.spool.append(e.bytes());
    sheets_.push_back({page.width, page.height, page.landscape});
}

Page Pages::at(std::size_t index) const {
    // The message counts from 1. back() of an empty report also ends here, because size() - 1
    // wraps round to the largest index.
    if (index >= size()) throw std::out_of_range{"the report has no page " + std::to_string(index + 1)};
    return (*this)[index];
}

// The index is not checked here: it must be below size(). at() is the checked way in.
Page Pages::operator[](std::size_t index) const {
    const Store& s = *store_;
    const Sheet& sheet = sheets_[index];
    Page page;
    page.width = sheet.width;
    page.height = sheet.height;
    page.landscape = sheet.landscape;
    const int number = static_cast<int>(index) + 1, total = static_cast<int>(size());
    std::string bytes = s.spool.read(index);
    files::Decoder d{bytes};
    // Each field is read in a statement of its own, which fixes the order; as arguments of one
    // call they could be read in any order.
    auto whole = [&d] { return static_cast<int>(d.integer()); };
    std::size_t count = d.count();
    page.ops.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t tag = d.byte();
        switch (tag) {
            case kText:
            case kNumberedText: {
                bool numbered = tag == kNumberedText;
                TextOp t;
                t.x = whole();
                t.y = whole();
                t.width = whole();
                t.height = whole();
                // at() makes a number outside the list throw rather than read beyond it.
                t.font = s.fonts.at(d.count());
                t.align = static_cast<Align>(d.byte());
                t.text = d.text();
                if (numbered) fillNumbers(t.text, number, total);
                page.ops.emplace_back(std::move(t));
                break;
            }
            case kLine: {
                LineOp l;
                l.x1 = whole();
                l.y1 = whole();
                l.x2 = whole();
                l.y2 = whole();
                l.thickness = whole();
                page.ops.emplace_back(l);
                break;
            }
            case kBox: {
                BoxOp b;
                b.x = whole();
                b.y = whole();
                b.width = whole();
                b.height = whole();
                b.thickness = whole();
                page.ops.emplace_back(b);
                break;
            }
            case kImage: {
                ImageOp m;
                m.x = whole();
                m.y = whole();
                m.width = whole();
                m.height = whole();
                m.path = s.images.at(d.count());
                page.ops.emplace_back(std::move(m));
                break;
            }
            case kCheck: {
                CheckOp c;
                c.x = whole();
                c.y = whole();
                c.size = whole();
                c.checked = d.byte() != 0;
                page.ops.emplace_back(c);
                break;
            }
            // The length of an unknown operation cannot be told, so nothing after it could be read
            // either.
            default:
                throw std::runtime_error{"a stored page is damaged"};
        }
    }
    // Comes last, so that a pass sees the complete page with its numbers already filled in.
    for (const Finish& finish : s.finishes) finish(page, number, total);
    return page;
}

}  // namespace report
