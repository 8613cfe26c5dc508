/*
 * Turns a layout of bands and a stream of named values into pages of positioned drawing
 * operations. The constructor compiles the layout once: names become slot indexes, sums become
 * accumulators, and each field gets its font and its room. set() fills the current values; print()
 * compares the group keys, closes and opens groups, and sends each band through measuring,
 * reserving a place, adding to the sums and drawing. Group footers, page footers and the report
 * end read the values of the last printed line, because the current ones may already belong to the
 * next. finish() closes what is open and gives the document away, so nothing can be printed after
 * it.
 */
#include "runtime/report/run.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <variant>

#include "runtime/report/metrics.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"

#ifndef DOTACION_RESOURCE_DIR
#define DOTACION_RESOURCE_DIR "resources"
#endif

namespace report {
namespace {

// Guards the folder, which all runs in the process share; resourceFolder() returns a copy, so the
// caller needs no lock.
std::mutex gResourceMutex;
std::string gResourceFolder = DOTACION_RESOURCE_DIR;

using Scalar = std::variant<std::monostate, std::string, double, values::Date, values::Time>;
using Values = std::vector<Scalar>;

// Names are compared without regard to case: "GLO:EMPRESA" is "glo:empresa". Names are ASCII, so
// the folding is done inline: a value is set by name for every field of every line printed.
constexpr unsigned char folded(char c) {
    // Works on the unsigned byte, so that bytes above 127 stay positive; they pass unchanged, and
    // accented letters are told apart by case.
    auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}
// Folds exactly as CaseBlindEqual does: names that compare equal must hash alike, or the map would
// miss them. The transparent tag lets find() take a string_view without building a string.
struct CaseBlindHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        std::size_t h = 1469598103934665603ull;
        for (char c : text) h = (h ^ folded(c)) * 1099511628211ull;
        return h;
    }
};
struct CaseBlindEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                                  [](char x, char y) { return folded(x) == folded(y); });
    }
};
template <class T>
using NameMap = std::unordered_map<std::string, T, CaseBlindHash, CaseBlindEqual>;

// The kind settles what a band-scoped sum covers, whether the band keeps a position of its own,
// and whether printing it adds to the sums, which only a Detail does.
enum class BandKind { PageHeader, PageFooter, GroupHeader, GroupFooter, Detail, ReportEnd };

// A field made ready for printing: its font, its room and the indexes of what it reads.
struct Compiled {
    Field::Kind kind = Field::Kind::Text;
    int slot = -1;        // the named value it shows
    // Index into Impl::visible; -1 for a field with neither an id nor a value name, which show()
    // cannot reach.
    int visibility = -1;  // its entry among the fields the feeder can hide
    int sum = -1;         // its accumulator
    values::Picture picture;
    Font font;
    Align align = Align::Left;
    int x = 0, y = 0, width = 0, height = 0;
    bool explicitWidth = false;
    int natural = 0;  // the width it takes without its own width; 0 when unknown
    // Free space around the field, from the band's left edge: how far a text may spread before it
    // meets a neighbour. Set at the end of compile(), when the whole band is known.
    int reachLeft = 0, reachRight = 0;
    bool wraps = false;
    std::string text;
    int x2 = 0, y2 = 0, thickness = 10;
};

struct CompiledBand {
    std::string name;
    BandKind kind = BandKind::Detail;
    // Index of its group, or -1 for a band outside the groups.
    int group = -1;
    int height = 0, width = 0;
    // Kept for page headers and footers alone; reserve() places the other bands.
    std::optional<int> x, y;
    bool breakBefore = false, breakAfter = false;
    std::vector<Compiled> fields;
};

// A running total. slot is -1 for a count, which adds 1 per line; group has a meaning for
// Scope::Group alone. A Report total is not reset during the run.
struct Accumulator {
    int slot = -1;
    bool count = false;
    Scope scope = Scope::Report;
    int group = -1;
    double total = 0;
};

// Edges that merely touch do not overlap: a field at y 0 with height 200 and one at y 200 are on
// different lines.
bool overlapsVertically(const Compiled& a, const Compiled& b) {
    return a.y < b.y + b.height && b.y < a.y + a.height;
}

// Lines and boxes are drawn around and between texts, so they take no room from them.
bool occupies(const Compiled& f) {
    return f.kind != Field::Kind::Line && f.kind != Field::Kind::Box;
}

std::string trimmedBoth(std::string_view text) {
    auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    return std::string{values::clip(text.substr(start))};
}

// "Pagina    3" (the picture's blanks for leading zeros) reads "Pagina 3".
std::string collapseBlanks(std::string_view text) {
    // Keeps a blank only after a character that is not one, so leading blanks vanish and inner
    // runs shrink to one; the single blank that may be left at the end goes in trimmedBoth().
    std::string out;
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    return trimmedBoth(out);
}

// What a value adds to a sum. Text counts by the number it begins with, so "12 kg" gives 12; text
// without one makes stod throw and gives 0, as do dates, times and values not set.
double numberOf(const Scalar& v) {
    if (const double* d = std::get_if<double>(&v)) return *d;
    if (const std::string* s = std::get_if<std::string>(&v)) {
        try {
            return std::stod(*s);
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

// Decides whether a check box is ticked. Blank text and "0" are false even with blanks around
// them; other text is true, "00" included.
bool truthy(const Scalar& v) {
    return std::visit(
        [](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return false;
            else if constexpr (std::is_same_v<T, std::string>) {
                std::string t = trimmedBoth(x);
                return !t.empty() && t != "0";
            } else if constexpr (std::is_same_v<T, double>)
                return x != 0;
            else
                return !x.isNull();
        },
        v);
}

// Tells whether a group goes on. A value not set and a blank text are the same key, and trailing
// blanks do not count, so "A" and "A  " stay in one group. Values of different types differ: the
// text "5" is not the number 5.
bool sameKey(const Scalar& a, const Scalar& b) {
    auto blank = [](const Scalar& v) {
        if (std::holds_alternative<std::monostate>(v)) return true;
        const std::string* s = std::get_if<std::string>(&v);
        return s && values::clip(*s).empty();
    };
    if (blank(a) || blank(b)) return blank(a) && blank(b);
    if (a.index() != b.index()) return false;
    if (const std::string* s = std::get_if<std::string>(&a))
        return values::clip(*s) == values::clip(std::get<std::string>(b));
    return a == b;
}

// A value that was not set prints as nothing, not as a formatted zero.
std::string formatted(const values::Picture& picture, const Scalar& v) {
    return std::visit(
        [&](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return values::format(picture, std::string_view{x});
            else
                return values::format(picture, x);
        },
        v);
}

// Estimated width of a picture in a font; 0 means unknown, for a plain picture or one without
// characters. A number picture of 8 characters is measured as "00000000".
int pictureWidth(const values::Picture& picture, const Font& font) {
    using K = values::Picture::Kind;
    auto characters = static_cast<int>(values::width(picture));
    if (picture.kind() == K::Plain || characters == 0) return 0;
    // Texts by an average letter, everything else by the width of a digit.
    std::string sample(static_cast<std::size_t>(characters), picture.kind() == K::Text ? 'n' : '0');
    return textWidth(font, sample);
}

}  // namespace

void setResourceFolder(std::string folder) {
    std::lock_guard lock{gResourceMutex};
    gResourceFolder = std::move(folder);
}

std::string resourceFolder() {
    std::lock_guard lock{gResourceMutex};
    return gResourceFolder;
}

struct Run::Impl {
    std::string title;
    int pageWidth = 8500, pageHeight = 11000;
    bool landscape = false;
    Frame area;
    // The vertical stretch for bands on each page; the constructor narrows it for the page header,
    // the page footer and the sheet's edge.
    int top = 0, bottom = 0;
    int headerX = 0, headerY = 0, footerX = 0, footerY = 0;

    std::vector<CompiledBand> details;
    NameMap<int> detailIndex;
    std::optional<CompiledBand> pageHeader, pageFooter, reportEnd;
    std::vector<std::optional<CompiledBand>> groupHeaders, groupFooters;
    // The slot of each group's key, outermost group first; a change in one group restarts all
    // those after it.
    std::vector<int> groupKey;
    NameMap<int> groupIndex;

    NameMap<int> slots;
    // current is what set() writes and stays as it is from line to line; last is its copy as of
    // the last detail printed.
    Values current, last;
    std::vector<Scalar> lastKey;
    // Several fields may share an id, so each id leads to a list of indexes into visible, and
    // show() switches them together.
    NameMap<std::vector<int>> visibilityIds;
    std::vector<char> visible;
    std::vector<Accumulator> sums;

    Document document;
    // pageHasBands is false while a page holds at most its header. Page breaks test it, so that
    // two breaks in a row do not leave an empty page.
    bool pageOpen = false, pageHasBands = false, pendingBreak = false;
    bool started = false, anyBand = false, finished = false;
    int cursorY = 0;
    // Bands narrower than the area stand side by side in a row; used is the width already taken.
    // cursorY stays at the row's top until closeRow() moves it below the tallest band.
    struct {
        bool open = false;
        int used = 0, y = 0, height = 0;
    } row;
    // The page being laid out, and the positions of its "Pagina 3 de 12" texts: both go to the
    // document's pages when the page closes.
    Page page;
    std::vector<std::size_t> ofTotal;
    // Paths already looked up by name; an empty path records that no file was found.
    std::unordered_map<std::string, std::string> images;

    // Per band printed: the wrapped lines of each field, from measuring to drawing.
    std::vector<std::vector<std::string>> wrapped;

    explicit Impl(Layout layout);

    // The slot of a value's name, -1 for a name no field uses. A feeder sets the same few names,
    // spelt the same way, for every line: the last answer for each spelling is kept in a small
    // table (the slots are fixed once the layout is compiled), so most lookups skip the hashing
    // that ignores case.
    struct RecentName {
        std::string name;
        int slot = -1;
        bool used = false;
    };
    std::array<RecentName, 64> recentNames;
    int slotOf(std::string_view name) {
        // A cheap key from the length, the last character and the middle one: "total" gives 5 * 31
        // + 108 * 7 + 116 = 1027, entry 3 of 64. Two names on one entry merely push each other
        // out, since the full spelling is compared before the answer is used.
        std::size_t key = name.size();
        if (!name.empty())
            key = key * 31 + std::size_t{static_cast<unsigned char>(name.back())} * 7 +
                  static_cast<unsigned char>(name[name.size() / 2]);
        RecentName& recent = recentNames[key % recentNames.size()];
        if (recent.used && recent.name == name) return recent.slot;
        auto it = slots.find(name);
        // Copies the name, because the view belongs to the caller. Unknown names are remembered
        // too, with -1, so setting a value that no field uses stays cheap.
        recent.name.assign(name);
        recent.slot = it == slots.end() ? -1 : it->second;
        recent.used = true;
        return recent.slot;
    }

    // Gives a name the next free slot, or the one it already has. For the constructor only:
    // current and last are sized at its end and would be too short for a slot added later.
    int slotFor(const std::string& name) {
        if (name.empty()) return -1;
        auto [it, added] = slots.try_emplace(name, static_cast<int>(slots.size()));
        return it->second;
    }

    CompiledBand compile(const Band& band, BandKind kind, int group, const Layout& layout);
    void compileSum(Compiled& c, const Field& f, const CompiledBand& band);

    void printBand(const CompiledBand& band, const Values& v);
    int measure(const CompiledBand& band, const Values& v);
    std::pair<int, int> reserve(const CompiledBand& band, int height, const Values& v);
    void emit(const CompiledBand& band, int atX, int atY, const Values& v);
    void emitText(const Compiled& f, std::size_t index, int atX, int atY, int shift, const Values& v);
    void startPage(const Values& v);
    void endPage();
    // With a row at y 1000 whose tallest band is 300 high, the next band starts at 1300.
    void closeRow() {
        if (!row.open) return;
        cursorY = row.y + row.height;
        row.open = false;
    }
    std::string image(const std::string& name);
    std::string shown(const Compiled& f, const Values& v) const;
    bool cuttable(const Compiled& f, const Values& v) const;
};

Run::Impl::Impl(Layout layout) : title{layout.title} {
    // The paper's sizes are given upright, so landscape swaps them: 8500 by 11000 becomes 11000
    // wide and 8500 high.
    landscape = layout.paper.landscape;
    pageWidth = landscape ? layout.paper.height : layout.paper.width;
    pageHeight = landscape ? layout.paper.width : layout.paper.height;
    area = layout.area;
    // An area without a size becomes the sheet less 500 on each side: on 8500 by 11000 it is 7500
    // wide and 10000 high.
    if (area.width <= 0 || area.height <= 0) area = {500, 500, pageWidth - 1000, pageHeight - 1000};
    top = area.y;
    bottom = area.y + area.height;

    for (std::size_t g = 0; g < layout.groups.size(); ++g) {
        if (!groupIndex.try_emplace(layout.groups[g].name, static_cast<int>(g)).second)
            throw std::invalid_argument{"two groups named " + layout.groups[g].name};
        groupKey.push_back(slotFor(layout.groups[g].key));
    }
    lastKey.resize(layout.groups.size());
    for (std::size_t g = 0; g < layout.groups.size(); ++g) {
        const Group& group = layout.groups[g];
        int gi = static_cast<int>(g);
        groupHeaders.push_back(group.header
                                   ? std::optional{compile(*group.header, BandKind::GroupHeader, gi, layout)}
                                   : std::nullopt);
        groupFooters.push_back(group.footer
                                   ? std::optional{compile(*group.footer, BandKind::GroupFooter, gi, layout)}
                                   : std::nullopt);
    }
    for (const Band& band : layout.details) {
        if (!detailIndex.try_emplace(band.name, static_cast<int>(details.size())).second)
            throw std::invalid_argument{"two detail bands named " + band.name};
        details.push_back(compile(band, BandKind::Detail, -1, layout));
    }
    if (layout.pageHeader) pageHeader = compile(*layout.pageHeader, BandKind::PageHeader, -1, layout);
    if (layout.pageFooter) pageFooter = compile(*layout.pageFooter, BandKind::PageFooter, -1, layout);
    if (layout.reportEnd) reportEnd = compile(*layout.reportEnd, BandKind::ReportEnd, -1, layout);

    // The page header stands at its place, or at the top of the area, which then begins below it.
    if (pageHeader) {
        headerX = pageHeader->x.value_or(area.x);
        headerY = pageHeader->y.value_or(area.y);
        // A header without its own y pushes the bands down: 800 high in an area that begins at
        // 500, it leaves them to start at 1300. One with its own y leaves the area as it is.
        if (!pageHeader->y) top = area.y + pageHeader->height;
    }
    if (pageFooter) {
        footerX = pageFooter->x.value_or(area.x);
        footerY = pageFooter->y.value_or(bottom);
        // A footer placed inside the area ends the bands where it begins; one at or below the
        // area's end takes nothing from them.
        if (footerY >= top && footerY < bottom) bottom = footerY;
    }
    // A turned sheet is shorter than the layout may expect: pull the footer and the area up onto it.
    constexpr int kMargin = 250;
    if (pageFooter && footerY + pageFooter->height > pageHeight - kMargin / 2) {
        // On a sheet 8500 high, a footer 300 high meant for y 10000 moves up to 8500 - 125 - 300 =
        // 8075, and the bands end there as well. It does not rise above the top of the area.
        footerY = std::max(top, pageHeight - kMargin / 2 - pageFooter->height);
        bottom = std::min(bottom, footerY);
    }
    bottom = std::min(bottom, pageHeight - kMargin / 2);

    // Comes after the last compile(), since each band compiled may add slots.
    current.resize(slots.size());
    last.resize(slots.size());
}

// Resolves everything about a band that does not depend on the values, so that printing a line
// does no parsing and few name lookups. Throws invalid_argument for a malformed picture. It also
// adds to slots, visible and sums, and the indexes it stores in the fields rely on those lists
// growing at the end.
CompiledBand Run::Impl::compile(const Band& band, BandKind kind, int group, const Layout& layout) {
    CompiledBand out;
    out.name = band.name;
    out.kind = kind;
    out.group = group;
    out.height = band.height;
    // A band without a width takes the whole area, so reserve() gives it a line of its own.
    out.width = band.width > 0 ? band.width : area.width;
    if (kind == BandKind::PageHeader || kind == BandKind::PageFooter) {
        out.x = band.x;
        out.y = band.y;
    }
    out.breakBefore = band.breakBefore;
    out.breakAfter = band.breakAfter;
    Font bandFont = band.font.value_or(layout.font);
    for (const Field& f : band.fields) {
        Compiled c;
        c.kind = f.kind;
        if (!f.picture.empty()) {
            auto picture = values::Picture::parse(f.picture);
            if (!picture)
                throw std::invalid_argument{"malformed picture " + f.picture + " in band " + band.name};
            c.picture = *picture;
        }
        // The override replaces every font and ignores boldFace. Otherwise the field's font wins
        // over the band's, and the band's over the layout's.
        if (layout.fontOverride) {
            c.font = *layout.fontOverride;
        } else {
            c.font = f.font.value_or(bandFont);
            c.font.bold = c.font.bold || f.boldFace;
        }
        bool number = c.picture.kind() == values::Picture::Kind::Number || f.kind == Field::Kind::Sum ||
                      f.kind == Field::Kind::Count;
        switch (f.alignment) {
            case Field::Alignment::Auto:
                c.align = number ? Align::Right : Align::Left;
                break;
            case Field::Alignment::Left:
                c.align = Align::Left;
                break;
            case Field::Alignment::Right:
                c.align = Align::Right;
                break;
            case Field::Alignment::Center:
                c.align = Align::Center;
                break;
        }
        c.x = f.x;
        c.y = f.y;
        c.width = f.width;
        // A Line is described by its two ends, so a width given for it does not count as one.
        c.explicitWidth = f.width > 0 && f.kind != Field::Kind::Line;
        c.height = f.height > 0 ? f.height : lineHeight(c.font);
        c.wraps = f.wraps;
        c.text = f.text;
        c.x2 = f.x2;
        c.y2 = f.y2;
        c.thickness = f.thickness;
        if (f.kind == Field::Kind::Value || f.kind == Field::Kind::Check || f.kind == Field::Kind::Image)
            c.slot = slotFor(f.value);
        // A field without an id answers to the name of its value, so show() can hide it by that
        // name.
        std::string id = !f.id.empty() ? f.id : f.value;
        if (!id.empty()) {
            auto [it, added] = visibilityIds.try_emplace(id);
            // Each field gets an entry of its own, visible at first, even when it shares its id
            // with others.
            c.visibility = static_cast<int>(visible.size());
            it->second.push_back(c.visibility);
            visible.push_back(1);
        }
        if (c.explicitWidth) {
            c.natural = c.width;
        } else if (f.kind == Field::Kind::Text || f.kind == Field::Kind::PageOfTotal) {
            c.natural = textWidth(c.font, f.text);
        } else if (f.kind == Field::Kind::PageNumber) {
            // Measured with 8888, which leaves room for page numbers of four digits.
            c.natural = textWidth(c.font, collapseBlanks(values::format(c.picture, 8888.0)));
        } else {
            c.natural = pictureWidth(c.picture, c.font);
        }
        if (f.kind == Field::Kind::Sum || f.kind == Field::Kind::Count) compileSum(c, f, out);
        out.fields.push_back(std::move(c));
    }
    // Each field's room: up to the next field to its right on the same line, and back to the end
    // of the one on its left.
    for (Compiled& f : out.fields) {
        f.reachRight = std::max(f.x, out.width);
        f.reachLeft = 0;
        if (!occupies(f)) continue;
        for (const Compiled& g : out.fields) {
            // For a field at x 1000, a neighbour at 3000 sets reachRight to 3000, and one at 200
            // with a natural width of 500 sets reachLeft to 700. When the left neighbour's width
            // is unknown, no space on that side counts as free. Fields at the same x do not limit
            // each other.
            if (&g == &f || !occupies(g) || !overlapsVertically(f, g)) continue;
            if (g.x > f.x) f.reachRight = std::min(f.reachRight, g.x);
            if (g.x < f.x)
                f.reachLeft = std::max(f.reachLeft, g.natural > 0 ? std::min(f.x, g.x + g.natural) : f.x);
        }
    }
    return out;
}

// Settles what a sum covers and gives it an accumulator. Band scope follows the band that holds
// the field: its group in a group header or footer, the page in a page header or footer, the whole
// report elsewhere. An explicit group scope needs a band that belongs to a group, otherwise it
// throws.
void Run::Impl::compileSum(Compiled& c, const Field& f, const CompiledBand& band) {
    Accumulator a;
    a.count = f.kind == Field::Kind::Count;
    a.slot = a.count ? -1 : slotFor(f.value);
    a.scope = f.scope;
    a.group = -1;
    if (a.scope == Scope::Band) {
        if (band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter) {
            a.scope = Scope::Group;
            a.group = band.group;
        } else if (band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter) {
            a.scope = Scope::Page;
        } else {
            a.scope = Scope::Report;
        }
    } else if (a.scope == Scope::Group) {
        if (band.group < 0) throw std::invalid_argument{"a group sum outside a group in band " + band.name};
        a.group = band.group;
    }
    c.sum = static_cast<int>(sums.size());
    sums.push_back(a);
}

// Finds the file for an image name: first the path as given, then, for a relative one, inside the
// resource folder. Both outcomes are kept for the whole run, so the disk is asked once per name,
// and a file that appears later is not noticed. The error codes keep the checks on the file's type
// from throwing.
std::string Run::Impl::image(const std::string& name) {
    if (name.empty()) return {};
    auto it = images.find(name);
    if (it != images.end()) return it->second;
    namespace fs = std::filesystem;
    std::error_code error;
    std::string found;
    fs::path path{name};
    if (fs::is_regular_file(path, error)) {
        found = fs::absolute(path, error).string();
    } else if (!path.is_absolute()) {
        fs::path inResources = fs::path{resourceFolder()} / path;
        if (fs::is_regular_file(inResources, error)) found = inResources.string();
    }
    images.emplace(name, found);
    return found;
}

// Tells whether a text too long for its room may lose its end. Fixed texts and plain or
// text-picture values may; numbers, dates and totals may not, since a shortened figure would read
// as another one.
bool Run::Impl::cuttable(const Compiled& f, const Values& v) const {
    if (f.kind == Field::Kind::Text) return true;
    if (f.kind != Field::Kind::Value || f.slot < 0) return false;
    using K = values::Picture::Kind;
    return std::holds_alternative<std::string>(v[static_cast<std::size_t>(f.slot)]) &&
           (f.picture.kind() == K::Text || f.picture.kind() == K::Plain);
}

std::string Run::Impl::shown(const Compiled& f, const Values& v) const {
    switch (f.kind) {
        case Field::Kind::Text:
        case Field::Kind::PageOfTotal:  // its placeholder, until finish() knows the last page
            return f.text;
        case Field::Kind::PageNumber:
            // The page being laid out is not among the document's pages yet, hence the 1 added.
            return collapseBlanks(values::format(f.picture, static_cast<double>(document.pages.size() + 1)));
        case Field::Kind::Sum:
        case Field::Kind::Count:
            // The total as it stands at this moment, so a sum in a detail band prints as a running
            // total.
            return trimmedBoth(values::format(f.picture, sums[static_cast<std::size_t>(f.sum)].total));
        case Field::Kind::Value: {
            const Scalar& value = v[static_cast<std::size_t>(f.slot)];
            if (cuttable(f, v)) {
                // A text through a text picture is the picture's characters less the trailing
                // blanks: no need to pad it to the picture's width first.
                std::string_view text = std::get<std::string>(value);
                if (f.picture.kind() == values::Picture::Kind::Text)
                    text = values::cutToCharacters(text, values::width(f.picture));
                return std::string{values::clip(text)};
            }
            return trimmedBoth(formatted(f.picture, value));
        }
        default:
            return {};
    }
}

// Wraps the band's texts into the shared wrapped list and returns the height the band needs.
// emit() reads that list by field index, so the last measure() before it must be for the same
// band. The band grows by its tallest overflow and not by their sum: three lines of 200 in a field
// 200 high add 400.
int Run::Impl::measure(const CompiledBand& band, const Values& v) {
    wrapped.resize(band.fields.size());
    int growth = 0;
    for (std::size_t i = 0; i < band.fields.size(); ++i) {
        const Compiled& f = band.fields[i];
        wrapped[i].clear();
        // A hidden field keeps an empty list and so adds no height.
        if (!f.wraps || (f.visibility >= 0 && !visible[static_cast<std::size_t>(f.visibility)])) continue;
        int width = (f.explicitWidth ? std::min(f.x + f.width, f.reachRight) : f.reachRight) - f.x;
        wrapped[i] = wrapText(f.font, shown(f, v), std::max(width, 1));
        int lines = static_cast<int>(wrapped[i].size());
        growth = std::max(growth, lines * lineHeight(f.font) - f.height);
    }
    return band.height + std::max(0, growth);
}

// Opens a fresh page and draws its header with the values of the band that needed the page. Page
// totals are cleared first, so a page sum in the header shows 0.
void Run::Impl::startPage(const Values& v) {
    page.width = pageWidth;
    page.height = pageHeight;
    page.landscape = landscape;
    page.ops.clear();
    ofTotal.clear();
    pageOpen = true;
    pageHasBands = false;
    cursorY = top;
    row.open = false;
    for (Accumulator& a : sums)
        if (a.scope == Scope::Page) a.total = 0;
    if (pageHeader) {
        measure(*pageHeader, v);
        emit(*pageHeader, headerX, headerY, v);
    }
}

// Draws the footer with the last printed line's values, because the line that caused the break
// belongs to the next page. Does nothing without an open page, so finish() may call it for a
// report with no lines.
void Run::Impl::endPage() {
    if (!pageOpen) return;
    closeRow();
    if (pageFooter) {
        measure(*pageFooter, last);
        emit(*pageFooter, footerX, footerY, last);
    }
    document.pages.push_back(page, ofTotal);
    pageOpen = false;
}

// Finds the place for a band of this height, ending and starting pages as needed, and returns its
// top left corner. It moves the cursor and may draw a page header and footer, so it must be called
// once per band and before the band is drawn.
std::pair<int, int> Run::Impl::reserve(const CompiledBand& band, int height, const Values& v) {
    bool narrow = band.width < area.width;
    if (pendingBreak) {
        // The request is used up even when the page has no bands yet; the band then simply goes on
        // that page.
        pendingBreak = false;
        if (pageOpen && pageHasBands) endPage();
    }
    if (band.breakBefore && pageOpen && pageHasBands) endPage();
    std::pair<int, int> at;
    if (narrow && row.open && pageOpen) {
        // In an area 7500 wide, three bands of 2500 fill a row; a fourth would need 10000 and goes
        // below.
        if (row.used + band.width <= area.width && row.y + height <= bottom) {
            at = {area.x + row.used, row.y};
            row.used += band.width;
            row.height = std::max(row.height, height);
            pageHasBands = anyBand = true;
            if (band.breakAfter) pendingBreak = true;
            return at;
        }
    }
    closeRow();
    if (!pageOpen) startPage(v);
    // A band taller than the page is printed on a page without bands all the same; without the
    // pageHasBands test it would leave an empty page before it.
    if (pageHasBands && cursorY + height > bottom) {
        endPage();
        startPage(v);
    }
    at = {area.x, cursorY};
    if (narrow)
        row = {true, band.width, cursorY, height};
    else
        cursorY += height;
    pageHasBands = anyBand = true;
    // The break waits for the next band, so a report whose last band asks for one does not end in
    // an empty page.
    if (band.breakAfter) pendingBreak = true;
    return at;
}

void Run::Impl::printBand(const CompiledBand& band, const Values& v) {
    int height = measure(band, v);
    auto [x, y] = reserve(band, height, v);
    measure(band, v);  // again: opening a page measured its header and footer
    // Adds after reserve(), which may have ended a page: its footer must not include this line,
    // and the new page's totals must be cleared before the line counts. Adds before emit(), so the
    // line's own sums include it.
    if (band.kind == BandKind::Detail)
        for (Accumulator& a : sums) a.total += a.count ? 1 : numberOf(v[static_cast<std::size_t>(a.slot)]);
    emit(band, x, y, v);
}

// Draws a measured band at its place on the page, leaving out hidden fields.
void Run::Impl::emit(const CompiledBand& band, int atX, int atY, const Values& v) {
    // Fields below a wrapped field move down by the lines it added; boxes around it grow.
    struct Growth {
        int bottom, by;
    };
    // One entry for each field that outgrew its height: where the field was to end, and by how
    // much it went past. A field at y 0, 200 high, with 400 of growth moves a field at y 200 to
    // 600, and a box from 0 to 300 becomes 700 high.
    std::vector<Growth> growths;
    for (std::size_t i = 0; i < band.fields.size(); ++i) {
        const Compiled& f = band.fields[i];
        if (wrapped[i].empty()) continue;
        int by = static_cast<int>(wrapped[i].size()) * lineHeight(f.font) - f.height;
        if (by > 0) growths.push_back({f.y + f.height, by});
    }
    auto shiftFor = [&](int y) {
        // The largest growth counts, not the sum: wrapped fields side by side grow into the same
        // space.
        int by = 0;
        for (const Growth& g : growths)
            if (y >= g.bottom) by = std::max(by, g.by);
        return by;
    };
    auto stretchFor = [&](int from, int to) {
        int by = 0;
        for (const Growth& g : growths)
            if (from < g.bottom && to >= g.bottom) by = std::max(by, g.by);
        return by;
    };
    std::vector<Op>& ops = page.ops;
    for (std::size_t i = 0; i < band.fields.size(); ++i) {
        const Compiled& f = band.fields[i];
        if (f.visibility >= 0 && !visible[static_cast<std::size_t>(f.visibility)]) continue;
        int shift = shiftFor(f.y);
        switch (f.kind) {
            case Field::Kind::Line: {
                // A line may be given from the bottom up, so the span is put in order for the test
                // and the stretch goes to whichever end is lower.
                int low = std::min(f.y, f.y2), high = std::max(f.y, f.y2);
                int stretch = stretchFor(low, high);
                LineOp line{atX + f.x, atY + f.y + shift, atX + f.x2, atY + f.y2 + shift, f.thickness};
                if (stretch > 0) (f.y2 >= f.y ? line.y2 : line.y1) += stretch;
                ops.emplace_back(line);
                break;
            }
            case Field::Kind::Box: {
                BoxOp box{atX + f.x, atY + f.y + shift, f.width, f.height, f.thickness};
                box.height += stretchFor(f.y, f.y + f.height);
                ops.emplace_back(box);
                break;
            }
            case Field::Kind::Image: {
                std::string file;
                // The value names the file; when it is unset, blank or not found, the field's
                // fixed text is tried. With neither, nothing is drawn.
                if (f.slot >= 0)
                    if (const auto* name = std::get_if<std::string>(&v[static_cast<std::size_t>(f.slot)]))
                        file = image(std::string{values::clip(*name)});
                if (file.empty()) file = image(f.text);
                if (!file.empty())
                    ops.emplace_back(ImageOp{atX + f.x, atY + f.y + shift, f.width, f.height, file});
                break;
            }
            case Field::Kind::Check:
                // The check box is a square with the field's shorter side.
                ops.emplace_back(CheckOp{atX + f.x, atY + f.y + shift, std::min(f.width, f.height),
                                         truthy(v[static_cast<std::size_t>(f.slot)])});
                break;
            default:
                emitText(f, i, atX, atY, shift, v);
                break;
        }
    }
}

// Draws a text in one of three ways: wrapped over the lines that measure() made, cut to its box,
// or whole, widening the box or shrinking the font. left and right are counted from the band's
// left edge until atX is added at the end.
void Run::Impl::emitText(const Compiled& f, std::size_t index, int atX, int atY, int shift, const Values& v) {
    std::vector<Op>& ops = page.ops;
    TextOp op;
    op.font = f.font;
    op.align = f.align;
    op.y = atY + f.y + shift;
    op.height = f.height;
    // The field's own box: its width, or its room for a left-aligned text, or its picture's width.
    // Never past the next field; a number in its picture's width keeps a gap before it.
    int left = f.x, right;
    if (f.explicitWidth)
        right = std::min(f.x + f.width, f.reachRight);
    else if (f.align == Align::Left || f.natural == 0)
        right = f.reachRight;
    else
        right = std::min(f.x + f.natural, f.reachRight - textWidth(f.font, "  "));
    // A neighbour closer than the gap would leave right before left; the box then has width 0
    // instead of a negative one.
    right = std::max(right, left);

    if (f.wraps) {
        const auto& lines = wrapped[index];
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (k) op.text += '\n';
            op.text += lines[k];
        }
        op.height = std::max(f.height, static_cast<int>(lines.size()) * lineHeight(f.font));
    } else if (cuttable(f, v)) {
        op.text = cutToWidth(f.font, shown(f, v), right - left);
    } else {
        op.text = shown(f, v);
        int needed = textWidth(f.font, op.text);
        if (needed > right - left) {
            // Shown whole: into the free space beside it, then in a smaller font.
            int from = f.align == Align::Left ? left : std::min(left, f.reachLeft);
            int to = f.align == Align::Right ? right : std::max(right, f.reachRight);
            if (needed <= to - from) {
                if (f.align == Align::Right) {
                    left = right - needed;
                } else if (f.align == Align::Left) {
                    right = left + needed;
                } else {
                    int centre = (left + right) / 2;
                    // Spreads evenly to both sides, then slides back if that would pass a
                    // neighbour.
                    left = std::clamp(centre - needed / 2, from, to - needed);
                    right = left + needed;
                }
            } else {
                // Takes all the free space and drops a point at a time until the text fits. It
                // stops at 4 points, where a very long text may still stick out.
                left = from;
                right = to;
                while (op.font.points > 4 && textWidth(op.font, op.text) > right - left) --op.font.points;
            }
        }
    }
    if (op.text.empty()) return;
    op.x = atX + left;
    op.width = right - left;
    // The size before the insertion is the index the text is about to get; the page count is
    // filled in through it later.
    if (f.kind == Field::Kind::PageOfTotal) ofTotal.push_back(ops.size());
    ops.emplace_back(std::move(op));
}

Run::Run(Layout layout) : impl_{std::make_unique<Impl>(std::move(layout))} {}
// Defined here, where Impl is complete: unique_ptr needs the whole type to destroy it.
Run::~Run() = default;
Run::Run(Run&&) noexcept = default;
Run& Run::operator=(Run&&) noexcept = default;

// Assigns into the string already in the slot, which reuses its memory from line to line. A name
// that no field, sum or group uses is ignored, so a feeder may set more than the layout shows.
Run& Run::set(std::string_view name, std::string_view text) {
    int at = impl_->slotOf(name);
    if (at < 0) return *this;
    Scalar& slot = impl_->current[static_cast<std::size_t>(at)];
    if (auto* s = std::get_if<std::string>(&slot))
        s->assign(text);
    else
        slot.emplace<std::string>(text);
    return *this;
}

Run& Run::set(std::string_view name, double number) {
    int at = impl_->slotOf(name);
    if (at >= 0) impl_->current[static_cast<std::size_t>(at)] = number;
    return *this;
}

Run& Run::set(std::string_view name, values::Date date) {
    int at = impl_->slotOf(name);
    if (at >= 0) impl_->current[static_cast<std::size_t>(at)] = date;
    return *this;
}

Run& Run::set(std::string_view name, values::Time time) {
    int at = impl_->slotOf(name);
    if (at >= 0) impl_->current[static_cast<std::size_t>(at)] = time;
    return *this;
}

// Holds for all bands printed from now on, until it is called again. An unknown name is ignored.
Run& Run::show(std::string_view field, bool on) {
    auto it = impl_->visibilityIds.find(field);
    if (it != impl_->visibilityIds.end())
        for (int index : it->second) impl_->visible[static_cast<std::size_t>(index)] = on ? 1 : 0;
    return *this;
}

// Prints one line of the report. The values must be set before the call, the group keys among
// them, since they decide which groups end and begin. Throws for a band the layout does not have
// and after finish().
void Run::print(std::string_view band) {
    Impl& r = *impl_;
    if (r.finished) throw std::logic_error{"the report has already finished"};
    auto it = r.detailIndex.find(band);
    if (it == r.detailIndex.end()) throw std::invalid_argument{"the layout has no band " + std::string{band}};
    std::size_t groups = r.groupKey.size();
    if (groups > 0) {
        // The outermost group whose key changed; the number of groups means that none did. The
        // search stops at the first difference, because the groups inside it restart even if their
        // own keys are the same.
        std::size_t changed = groups;
        if (!r.started) {
            changed = 0;
        } else {
            for (std::size_t g = 0; g < groups; ++g) {
                int slot = r.groupKey[g];
                if (!sameKey(r.current[static_cast<std::size_t>(slot)], r.lastKey[g])) {
                    changed = g;
                    break;
                }
            }
        }
        if (changed < groups) {
            // Footers go from the innermost group outwards, with the old line's values, and before
            // the totals below are cleared. If the second of three groups changes, the third one's
            // footer prints first, then the second's.
            if (r.started)
                for (std::size_t g = groups; g-- > changed;)
                    if (r.groupFooters[g]) r.printBand(*r.groupFooters[g], r.last);
            // Group headers never stay alone at the foot of a page: with the line they head.
            int together = r.measure(r.details[static_cast<std::size_t>(it->second)], r.current);
            // These calls serve the sum of heights alone; printBand() measures each band again
            // before drawing it.
            for (std::size_t g = changed; g < groups; ++g)
                if (r.groupHeaders[g]) together += r.measure(*r.groupHeaders[g], r.current);
            int used = r.row.open ? r.row.y + r.row.height : r.cursorY;
            // With the bands ending at 10000 and 9600 used, headers and line of 500 together do
            // not fit. The flag makes the first of them open a new page, and the others follow it
            // there.
            if (r.pageOpen && r.pageHasBands && used + together > r.bottom) r.pendingBreak = true;
            for (std::size_t g = changed; g < groups; ++g) {
                // Each group takes its new key and an empty total before its header prints, so a
                // group sum in the header shows 0.
                r.lastKey[g] = r.current[static_cast<std::size_t>(r.groupKey[g])];
                for (Accumulator& a : r.sums)
                    if (a.scope == Scope::Group && a.group == static_cast<int>(g)) a.total = 0;
                if (r.groupHeaders[g]) r.printBand(*r.groupHeaders[g], r.current);
            }
        }
    }
    r.started = true;
    r.printBand(r.details[static_cast<std::size_t>(it->second)], r.current);
    // Copied after printing: a page that ends while this line is being placed must still show the
    // line before it in its footer.
    r.last = r.current;
}

// Sets a flag for the next band; several calls in a row make one break, and none is made after the
// last band.
void Run::newPage() {
    impl_->pendingBreak = true;
}

// Closes the open groups from the innermost outwards, prints the report end and closes the last
// page. Without a printed line there are no group footers and no report end, and the document has
// no pages.
Document Run::finish() {
    Impl& r = *impl_;
    if (r.finished) throw std::logic_error{"the report has already finished"};
    r.finished = true;
    if (r.started)
        for (std::size_t g = r.groupKey.size(); g-- > 0;)
            if (r.groupFooters[g]) r.printBand(*r.groupFooters[g], r.last);
    if (r.anyBand && r.reportEnd) r.printBand(*r.reportEnd, r.last);
    r.endPage();
    // The "Pagina 3 de 12" texts are numbered as the pages are read back, once the count is known.
    r.document.title = r.title;
    // Moves the document out of the run; the finished flag set above keeps a second call from
    // returning an emptied one.
    return std::move(r.document);
}

}  // namespace report
