#pragma once
// A report's layout as data: the paper, the bands and their fields, the groups. Positions and
// sizes are in thousandths of an inch; a field's position is relative to its band.
//
//     report::Layout layout;
//     layout.area = {260, 1490, 7938, 8740};
//     layout.pageHeader = Band{"", 1240, {Value{"GLO:EMPRESA", 2719, 21, "@s100"}.bold(),
//                                         PageNumber{6313, 21}}}.at(260, 229);
//     layout.groups = {Group{"clase", "LOC:RMPTO"}
//                          .withHeader(Band{"", 250, {Value{"LOC:RMPTO", 1115, 21, "@s20"}}})
//                          .withFooter(Band{"", 198, {Sum{"DTE:CANTIDAD", 5385, 10, "@n6"}}})};
//     layout.details = {Band{"detalle", 188, {Value{"EMP:EMPLEADO", 63, 10, "@s12"}}}};
//
// How the engine lays the bands out and fits the fields is told in run.hpp. A layout is a plain
// value: build it on any thread and hand it to a Run.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "runtime/report/page.hpp"

namespace report {

struct Paper {
    int width = 8500;  // as the sheet stands upright
    int height = 11000;
    bool landscape = false;  // the sheet turned: the page is `height` wide and `width` high
    static Paper letter() { return {8500, 11000}; }
    static Paper user(int width, int height) { return {width, height}; }
};

struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
};

// What a sum adds up over: the lines of one group, of one page, or of the whole report.
// `Band` takes the scope of the band the sum stands in: a group's header or footer its group,
// the page header or footer the page, anything else the report.
enum class Scope { Band, Group, Page, Report };

// One thing drawn in a band. Made with the builders below (Text, Value, Sum…).
struct Field {
    enum class Kind { Text, Value, Sum, Count, PageNumber, PageOfTotal, Line, Box, Image, Check };
    enum class Alignment { Auto, Left, Right, Center };  // Auto: numbers right, the rest left

    Field() = default;

    Kind kind = Kind::Text;
    std::string text;     // Text: the caption; Image: the layout's own image file
    std::string value;    // the named value shown, summed, ticked, or (Image) holding a file name
    std::string id;       // the name by which the feeder hides it; the value's name when empty
    std::string picture;  // display picture ("@s20", "@n10.2", "@d6.", "@pPagina <<<#p")
    int x = 0, y = 0;
    int width = 0;                       // 0: from the picture or the text (see run.hpp)
    int height = 0;                      // 0: one line of the field's font
    int x2 = 0, y2 = 0, thickness = 10;  // Line
    Alignment alignment = Alignment::Auto;
    std::optional<Font> font;   // the band's font when empty
    bool boldFace = false;      // on top of the font
    bool wraps = false;         // the text is broken into lines within its width; the band grows
    Scope scope = Scope::Band;  // Sum and Count

    Field& named(std::string name) {
        id = std::move(name);
        return *this;
    }
    Field& withWidth(int w) {
        width = w;
        return *this;
    }
    Field& box(int w, int h) {
        width = w;
        height = h;
        return *this;
    }
    Field& left() {
        alignment = Alignment::Left;
        return *this;
    }
    Field& right() {
        alignment = Alignment::Right;
        return *this;
    }
    Field& center() {
        alignment = Alignment::Center;
        return *this;
    }
    Field& withFont(Font f) {
        font = std::move(f);
        return *this;
    }
    Field& bold(bool on = true) {
        boldFace = on;
        return *this;
    }
    Field& wrap(bool on = true) {
        wraps = on;
        return *this;
    }
    // The image's file comes from the named value when that names a file that exists.
    Field& from(std::string valueName) {
        value = std::move(valueName);
        return *this;
    }
    // Sums: what they add up over; Scope::Group is the group of the band the sum stands in.
    Field& over(Scope s) {
        scope = s;
        return *this;
    }

  protected:
    // The builders' start: a field of `fieldKind` at (atX, atY), showing or summing `valueName`
    // through `pictureText`.
    Field(Kind fieldKind, int atX, int atY, std::string valueName = {}, std::string pictureText = {})
        : kind{fieldKind}, value{std::move(valueName)}, picture{std::move(pictureText)}, x{atX}, y{atY} {}
};

// A fixed caption.
struct Text : Field {
    Text(std::string caption, int atX, int atY) : Field{Kind::Text, atX, atY} { text = std::move(caption); }
};

// A value that the feeder sets by name, shown through its picture.
struct Value : Field {
    Value(std::string name, int atX, int atY, std::string pictureText = {})
        : Field{Kind::Value, atX, atY, std::move(name), std::move(pictureText)} {}
};

// The sum of a named value over the printed detail lines (see Scope).
struct Sum : Field {
    Sum(std::string name, int atX, int atY, std::string pictureText = {})
        : Field{Kind::Sum, atX, atY, std::move(name), std::move(pictureText)} {}
};

// The number of printed detail lines (see Scope).
struct Count : Field {
    Count(int atX, int atY, std::string pictureText = {})
        : Field{Kind::Count, atX, atY, {}, std::move(pictureText)} {}
};

// "Pagina" and the page number as the engine counts it, through a pattern picture.
struct PageNumber : Field {
    PageNumber(int atX, int atY, std::string pictureText = "@pPagina <<<#p")
        : Field{Kind::PageNumber, atX, atY, {}, std::move(pictureText)} {}
};

// "Pagina xxxxx de xxxxx", filled with the page's number and the number of pages once the run
// is over.
struct PageOfTotal : Field {
    PageOfTotal(int atX, int atY, std::string placeholder = "Pagina xxxxx de xxxxx")
        : Field{Kind::PageOfTotal, atX, atY} {
        text = std::move(placeholder);
    }
};

struct Line : Field {
    Line(int fromX, int fromY, int toX, int toY, int thick = 10) : Field{Kind::Line, fromX, fromY} {
        x2 = toX;
        y2 = toY;
        thickness = thick;
    }
};

// A horizontal rule of `length` from (x, y).
struct Rule : Line {
    Rule(int atX, int atY, int length, int thick = 10) : Line{atX, atY, atX + length, atY, thick} {}
};

struct Box : Field {
    Box(int atX, int atY, int w, int h, int thick = 10) : Field{Kind::Box, atX, atY} {
        width = w;
        height = h;
        thickness = thick;
    }
};

// An image file; a relative name is looked for in the program's resources (run.hpp).
struct Image : Field {
    Image(int atX, int atY, int w, int h, std::string file) : Field{Kind::Image, atX, atY} {
        width = w;
        height = h;
        text = std::move(file);
    }
};

// A check box, ticked when the named value is not zero, not blank and not "0".
struct Check : Field {
    Check(std::string name, int atX, int atY, int size = 120)
        : Field{Kind::Check, atX, atY, std::move(name)} {
        width = height = size;
    }
};

struct Band {
    Band() = default;
    Band(std::string bandName, int bandHeight, std::initializer_list<Field> bandFields)
        : name{std::move(bandName)}, height{bandHeight}, fields{bandFields} {}

    std::string name;
    int height = 0;
    int width = 0;             // 0: the area's width; a narrower band prints beside the narrow ones before it
    std::optional<int> x, y;   // the page header's and footer's place on the page
    bool breakBefore = false;  // starts a new page (unless the page has no band yet)
    bool breakAfter = false;   // the next band starts a new page
    std::optional<Font> font;  // the layout's font when empty
    std::vector<Field> fields;

    Band& at(int atX, int atY) {
        x = atX;
        y = atY;
        return *this;
    }
    Band& withWidth(int w) {
        width = w;
        return *this;
    }
    Band& pageBreakBefore(bool on = true) {
        breakBefore = on;
        return *this;
    }
    Band& pageBreakAfter(bool on = true) {
        breakAfter = on;
        return *this;
    }
    Band& withFont(Font f) {
        font = std::move(f);
        return *this;
    }
};

// A group of consecutive detail lines with the same value of `key`.
struct Group {
    Group(std::string groupName, std::string keyValue)
        : name{std::move(groupName)}, key{std::move(keyValue)} {}

    std::string name;
    std::string key;  // the named value that the group breaks on
    std::optional<Band> header, footer;

    Group& withHeader(Band band) {
        header = std::move(band);
        return *this;
    }
    Group& withFooter(Band band) {
        footer = std::move(band);
        return *this;
    }
};

struct Layout {
    std::string title;
    Paper paper;
    Frame area;                        // where the flowing bands go; the paper less 500 all round when empty
    Font font{"Arial", 8};             // the report's font
    std::optional<Font> fontOverride;  // the user's choice: every field takes it
    std::optional<Band> pageHeader;    // at its own place, or at the top of the area
    std::optional<Band> pageFooter;    // at its own place, or just below the area
    std::optional<Band> reportEnd;     // once, after the last group footers
    std::vector<Group> groups;         // the outermost first
    std::vector<Band> details;         // printed by name
};

}  // namespace report
