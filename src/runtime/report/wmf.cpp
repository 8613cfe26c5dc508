/*
 * Turns one laid-out page into a 16-bit Windows metafile and writes it to a file. A Recorder takes
 * the page's operations in order and appends their records to a string; finish then puts the
 * headers in front, because they need the total length, the largest record and the size of the
 * object table. Pens, brushes and fonts are created only when the wanted one differs from the
 * selected one. Records name these objects by index, so the recorder mirrors the player's object
 * table and must mark slots in the same order as it writes the create and delete records.
 */
#include "runtime/report/wmf.hpp"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/files/cp1252.hpp"
#include "runtime/files/replacing_file.hpp"

namespace report {
namespace {

// Record functions of the 16-bit metafile format.
enum Function : std::uint16_t {
    EndOfFile = 0x0000,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetTextAlign = 0x012E,
    SelectObject = 0x012D,
    DeleteObject = 0x01F0,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Rectangle = 0x041B,
    ExtTextOut = 0x0A32,
    StretchDib = 0x0F43,
};

constexpr std::uint16_t anisotropic = 8;
constexpr std::uint16_t transparent = 1;
constexpr std::uint16_t alignLeft = 0, alignRight = 2, alignCenter = 6;  // with the top of the text
constexpr std::uint16_t penSolid = 0, penNull = 5;
constexpr std::uint16_t brushSolid = 0, brushNull = 1;
constexpr std::uint32_t sourceCopy = 0x00CC0020;
// Positions and sizes are thousandths of an inch: a page 8500 wide is 8.5 inches.
constexpr int unitsPerInch = 1000;
constexpr int imageDotsPerInch = 150;

// Swaps red and blue, since the format keeps red in the lowest byte: 0x112233 becomes 0x332211.
std::uint32_t colorRef(std::uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Little-endian words and double words, as the format stores every number.
void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A signed coordinate as the word that holds it.
std::uint16_t coordinate(int value) {
    // Clamped, not wrapped: 40000 becomes 32767, where a bare cast would give -25536 and throw the
    // point to the other side of the page.
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(value, -32768, 32767)));
}

// Font height in logical units: the size of the characters, not of the cell.
int emHeight(const Font& font) {
    // A point is 1/72 inch, so 10 points give 139 units.
    return static_cast<int>(std::lround(font.points * unitsPerInch / 72.0));
}
int lineHeight(const Font& font) {
    // The step from one line of a text to the next: 139 units of character height give 160.
    return static_cast<int>(std::lround(emHeight(font) * 1.15));
}

// Pens are black: reports draw in black on white.
struct Pen {
    std::uint16_t style;
    int width;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    std::uint16_t style;
    std::uint32_t colour;
    friend bool operator==(const Brush&, const Brush&) = default;
};

class Recorder {
  public:
    explicit Recorder(const Page& page) {
        width_ = page.width;
        height_ = page.height;
        // Turned only while the page is still upright: 8500 by 11000 becomes 11000 by 8500, and a
        // page that is already wide stays as it is.
        if (page.landscape && width_ < height_) std::swap(width_, height_);
        record(SetMapMode, {anisotropic});
        record(SetWindowOrg, {0, 0});
        // Parameters stand in the reverse of their usual order, so height comes before width here,
        // and y before x in the records below.
        record(SetWindowExt, {coordinate(height_), coordinate(width_)});
        record(SetBkMode, {transparent});
        // The paper first: players that size the picture by what is drawn then show the whole
        // page, not just the part that holds ink.
        selectPen(penFor(0));
        // White fill; the null pen selected just before keeps the paper from getting an outline.
        selectBrush(Brush{brushSolid, 0xFFFFFF});
        rectangle(0, 0, width_, height_);
        // One black colour, split over two words.
        record(SetTextColor, {0, 0});
    }

    void draw(const TextOp& op) {
        if (op.text.empty()) return;
        selectFont(op.font);
        std::uint16_t align = op.align == Align::Right    ? alignRight
                              : op.align == Align::Center ? alignCenter
                                                          : alignLeft;
        // Alignment stays in force in the player, so it is recorded only on a change. The first
        // text always records it, because align_ starts empty.
        if (align_ != align) {
            align_ = align;
            record(SetTextAlign, {align});
        }
        // The player aligns around the point it is given, so that point moves with the alignment:
        // a box at 1000 that is 500 wide is anchored at 1500 for right, 1250 for centre and 1000
        // for left.
        int x = op.align == Align::Right    ? op.x + op.width
                : op.align == Align::Center ? op.x + op.width / 2
                                            : op.x;
        int y = op.y;
        std::size_t start = 0;
        // The last line sets start to one past the size, which ends the loop: "a\nb" has starts 0
        // and 2, then 4 stops it.
        while (start <= op.text.size()) {
            std::size_t end = op.text.find('\n', start);
            if (end == std::string::npos) end = op.text.size();
            std::string_view line{op.text.data() + start, end - start};
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // An empty line writes no record but still moves y down, so blank lines keep their
            // height.
            if (!line.empty()) textOut(x, y, files::toCp1252(line));
            y += lineHeight(op.font);
            start = end + 1;
        }
    }

    void draw(const LineOp& op) {
        // A thickness of zero or less selects the null pen, and the line leaves no mark.
        selectPen(penFor(op.thickness));
        record(MoveTo, {coordinate(op.y1), coordinate(op.x1)});
        record(LineTo, {coordinate(op.y2), coordinate(op.x2)});
    }

    void draw(const BoxOp& op) {
        selectPen(penFor(op.thickness));
        // The hollow brush leaves whatever was drawn earlier inside the box visible.
        selectBrush(Brush{brushNull, 0});
        rectangle(op.x, op.y, op.x + op.width, op.y + op.height);
    }

    void draw(const CheckOp& op) {
        selectPen(penFor(10));
        selectBrush(Brush{brushNull, 0});
        rectangle(op.x, op.y, op.x + op.size, op.y + op.size);
        if (!op.checked) return;
        // The cross stays a fifth of the size away from the frame: in a box of 100 its strokes run
        // from 20 to 80.
        int margin = op.size / 5;
        record(MoveTo, {coordinate(op.y + margin), coordinate(op.x + margin)});
        record(LineTo, {coordinate(op.y + op.size - margin), coordinate(op.x + op.size - margin)});
        record(MoveTo, {coordinate(op.y + margin), coordinate(op.x + op.size - margin)});
        record(LineTo, {coordinate(op.y + op.size - margin), coordinate(op.x + margin)});
    }

    void draw(const ImageOp& op) {
        if (op.width <= 0 || op.height <= 0 || op.path.empty()) return;
        QImage image{QString::fromStdString(op.path)};
        if (image.isNull()) return;
        // A logo needs no more dots than the paper shows; a photograph at full size would make
        // every page of the report megabytes long.
        int wide = std::max(1, op.width * imageDotsPerInch / unitsPerInch);
        // At least one dot, since a box 5 units high would otherwise round down to none; one of
        // 2000 units gets 300.
        int tall = std::max(1, op.height * imageDotsPerInch / unitsPerInch);
        if (image.width() > wide || image.height() > tall) {
            // Each side is limited by itself, so the image only ever shrinks here. The proportions
            // may change without harm, because the record stretches the dots over the operation's
            // box anyway.
            image = image.scaled(std::min(image.width(), wide), std::min(image.height(), tall),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // Transparent parts show the white of the paper.
        QImage opaque{image.size(), QImage::Format_RGB888};
        opaque.fill(Qt::white);
        if (image.hasAlphaChannel()) {
            // This format keeps colours not yet multiplied by their alpha, which the blend below
            // depends on.
            QImage argb = image.convertToFormat(QImage::Format_ARGB32);
            for (int row = 0; row < argb.height(); ++row) {
                auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(row));
                uchar* out = opaque.scanLine(row);
                for (qsizetype col = 0; col < argb.width(); ++col) {
                    int alpha = qAlpha(in[col]);
                    // Mixes the colour with white by its alpha: 100 at alpha 128 gives 177, alpha
                    // 0 gives 255 and alpha 255 leaves the colour unchanged.
                    auto blend = [&](int c) {
                        return static_cast<uchar>((c * alpha + 255 * (255 - alpha)) / 255);
                    };
                    out[3 * col] = blend(qRed(in[col]));
                    out[3 * col + 1] = blend(qGreen(in[col]));
                    out[3 * col + 2] = blend(qBlue(in[col]));
                }
            }
        } else {
            opaque = image.convertToFormat(QImage::Format_RGB888);
        }
        int w = opaque.width(), h = opaque.height();
        // Bitmap rows end on a multiple of four bytes: 5 dots take 15 bytes and are stored in 16,
        // while 4 dots need exactly 12.
        int rowBytes = (3 * w + 3) / 4 * 4;
        // After the copy operation come the source's height, width and origin in dots, then the
        // target box in page units.
        std::vector<std::uint16_t> words{static_cast<std::uint16_t>(sourceCopy),
                                         static_cast<std::uint16_t>(sourceCopy >> 16),
                                         0,  // colours are the pixels themselves
                                         static_cast<std::uint16_t>(h),
                                         static_cast<std::uint16_t>(w),
                                         0,
                                         0,
                                         (coordinate(op.height)),
                                         (coordinate(op.width)),
                                         (coordinate(op.y)),
                                         (coordinate(op.x))};
        std::string dib;
        // The bitmap's own 40-byte header, followed directly by the pixels.
        put32(dib, 40);
        put32(dib, static_cast<std::uint32_t>(w));
        put32(dib, static_cast<std::uint32_t>(h));  // positive: the rows run from the bottom up
        put16(dib, 1);
        put16(dib, 24);
        // Zero means uncompressed, so the rows below must be plain pixels.
        put32(dib, 0);
        put32(dib, static_cast<std::uint32_t>(rowBytes * h));
        put32(dib, 0);
        put32(dib, 0);
        put32(dib, 0);
        put32(dib, 0);
        // The bottom row goes first, to match the positive height in the header; the other order
        // would turn the image upside down.
        for (int row = h - 1; row >= 0; --row) {
            const uchar* in = opaque.constScanLine(row);
            std::size_t rowStart = dib.size();
            for (qsizetype col = 0; col < w; ++col) {
                // Bitmaps store blue, green, red, while the image in memory holds red first.
                dib += static_cast<char>(in[3 * col + 2]);
                dib += static_cast<char>(in[3 * col + 1]);
                dib += static_cast<char>(in[3 * col]);
            }
            // Fills the row with zeros up to rowBytes, so that the next one starts where the
            // player looks for it.
            dib.resize(rowStart + static_cast<std::size_t>(rowBytes), '\0');
        }
        record(StretchDib, words, dib);
    }

    // The finished metafile: the placeable header, the metafile header and the records.
    std::string finish() {
        // Objects still selected are deleted too, so that a player that keeps none leaks none.
        for (std::optional<int>* slot : {&font_, &pen_, &brush_}) {
            // slots_ keeps its marks here, as only its length is read from now on.
            if (*slot) record(DeleteObject, {static_cast<std::uint16_t>(**slot)});
        }
        // Written before the sizes are taken, because the end record counts in the total length.
        record(EndOfFile, {});
        std::string out;
        // The magic number, low word first, then the page's box from 0,0 to its width and height,
        // and the units per inch that give the box its real size.
        std::uint16_t placeable[10] = {
            0xCDD7, 0x9AC6, 0, 0, 0, (coordinate(width_)), (coordinate(height_)), unitsPerInch, 0, 0};
        std::uint16_t checksum = 0;
        for (std::uint16_t word : placeable) {
            put16(out, word);
            // The checksum is the exclusive or of the ten words before it.
            checksum ^= word;
        }
        put16(out, checksum);
        constexpr std::uint32_t headerWords = 9;
        put16(out, 1);  // kept in memory, not on disk
        put16(out, headerWords);
        put16(out, 0x0300);
        // The length is in words and leaves out the placeable header. The division is exact
        // because record pads each record to whole words.
        put32(out, headerWords + static_cast<std::uint32_t>(records_.size() / 2));
        // The table never shrinks, so its length is the most objects alive at once. That is at
        // most four: a font, a pen, a brush and a replacement not yet swapped in.
        put16(out, static_cast<std::uint16_t>(slots_.size()));
        put32(out, largest_);
        put16(out, 0);
        out += records_;
        return out;
    }

  private:
    void record(Function function, std::initializer_list<std::uint16_t> words, std::string_view bytes = {}) {
        record(function, std::vector<std::uint16_t>(words), bytes);
    }

    // One record: its size in words, its function, its parameter words and then raw bytes,
    // padded to a whole word.
    void record(Function function, const std::vector<std::uint16_t>& words, std::string_view bytes = {}) {
        // The 3 is the size field's two words and the function's one. A MoveTo with two parameters
        // is 5 words long; 5 raw bytes would count as 3 words.
        std::uint32_t size =
            3 + static_cast<std::uint32_t>(words.size()) + static_cast<std::uint32_t>((bytes.size() + 1) / 2);
        largest_ = std::max(largest_, size);
        put32(records_, size);
        put16(records_, function);
        for (std::uint16_t word : words) put16(records_, word);
        records_ += bytes;
        if (bytes.size() % 2 != 0) records_ += '\0';
    }

    void rectangle(int left, int top, int right, int bottom) {
        record(Rectangle, {(coordinate(bottom)), (coordinate(right)), (coordinate(top)), (coordinate(left))});
    }

    void textOut(int x, int y, const std::string& bytes) {
        // The count and the bytes are cut at the same limit, so they agree and the count stays
        // positive as a signed word. The final 0 says that no clipping rectangle precedes the
        // text.
        record(ExtTextOut,
               {(coordinate(y)), (coordinate(x)),
                static_cast<std::uint16_t>(std::min<std::size_t>(bytes.size(), 32767)), 0},
               std::string_view{bytes}.substr(0, 32767));
    }

    static Pen penFor(int thickness) { return thickness <= 0 ? Pen{penNull, 0} : Pen{penSolid, thickness}; }

    // Objects take the lowest free slot of the player's table, as the format prescribes.
    int createSlot() {
        // The create record carries no index: the player picks the slot itself, and this repeats
        // its choice. With slots 0 to 2 taken the next object gets 3; once 1 is deleted, the next
        // gets 1.
        auto free = std::find(slots_.begin(), slots_.end(), false);
        if (free == slots_.end()) {
            slots_.push_back(true);
            return static_cast<int>(slots_.size()) - 1;
        }
        *free = true;
        return static_cast<int>(free - slots_.begin());
    }

    // The new object is selected before the old one is deleted, so no selected object is deleted.
    void replace(std::optional<int>& current, int created) {
        // The caller has already written the create record, so the player knows this index.
        record(SelectObject, {static_cast<std::uint16_t>(created)});
        if (current) {
            record(DeleteObject, {static_cast<std::uint16_t>(*current)});
            // Freed together with the delete record; doing only one of the two would make later
            // indices differ from the player's.
            slots_[static_cast<std::size_t>(*current)] = false;
        }
        current = created;
    }

    void selectFont(const Font& font) {
        // font_ is tested first because currentFont_ means nothing until a font has been selected.
        // The pen and brush checks work the same way.
        if (font_ && currentFont_ == font) return;
        // Cut to 31 bytes so that the fixed field of 32 always ends in a zero.
        std::string face = files::toCp1252(font.family).substr(0, 31);
        face.resize(32, '\0');
        // The negative height asks for the size of the characters instead of the cell: 10 points
        // give -139. Italic and underline share one word, in its low and high byte.
        std::vector<std::uint16_t> words{
            (coordinate(-emHeight(font))),
            0,
            0,
            0,
            static_cast<std::uint16_t>(font.bold ? 700 : 400),
            static_cast<std::uint16_t>((font.italic ? 1 : 0) | (font.underline ? 1 << 8 : 0)),
            0,  // not struck out; the characters are Windows-1252 (ANSI)
            0,  // default precision of output and clipping
            0,  // default quality and family
        };
        record(CreateFontIndirect, words, face);
        replace(font_, createSlot());
        currentFont_ = font;
    }

    void selectPen(const Pen& pen) {
        if (pen_ && currentPen_ == pen) return;
        // The width is a point of which only the first word counts; the last two words are the
        // colour black.
        record(CreatePenIndirect, {pen.style, (coordinate(pen.width)), 0, 0, 0});
        replace(pen_, createSlot());
        currentPen_ = pen;
    }

    void selectBrush(const Brush& brush) {
        if (brush_ && currentBrush_ == brush) return;
        std::uint32_t ref = colorRef(brush.colour);
        record(CreateBrushIndirect,
               {brush.style, static_cast<std::uint16_t>(ref), static_cast<std::uint16_t>(ref >> 16), 0});
        replace(brush_, createSlot());
        currentBrush_ = brush;
    }

    // The page's size after any landscape turn, used for both the window and the placeable header.
    int width_ = 0, height_ = 0;
    std::string records_;
    std::uint32_t largest_ = 0;
    // True where the player's table holds a live object.
    std::vector<bool> slots_;
    // Slots of the selected objects, empty until the first selection.
    std::optional<int> font_, pen_, brush_;
    Font currentFont_;
    Pen currentPen_{};
    Brush currentBrush_{};
    std::optional<std::uint16_t> align_;
};

// The bytes of the page's metafile.
std::string metafile(const Page& page) {
    Recorder recorder{page};
    for (const Op& op : page.ops) {
        // Picks the draw overload for the operation's type. Page order is kept, so later
        // operations paint over earlier ones.
        std::visit([&](const auto& drawn) { recorder.draw(drawn); }, op);
    }
    return recorder.finish();
}

}  // namespace

void writeMetafile(const Page& page, const std::filesystem::path& target) {
    // Built whole in memory before the file is opened, so an exception while drawing leaves the
    // target untouched.
    std::string bytes = metafile(page);
    files::ReplacingFile file{target};
    file.write(bytes);
    file.commit();
}

}  // namespace report
