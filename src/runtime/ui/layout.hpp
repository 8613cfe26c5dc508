#pragma once
// What a window shows, declared once in the shape of the screen:
//
//     window.run(Column{
//         Form{Entry{"?GLO:FCH_INI", "&Desde:", ctx.glo.fch_ini, "@d6."},
//              Drop{"?LOC:TIPO", "&Tipo:", tipo, {"Manual", "Automatica", "Todos"}}},
//         Buttons{Button{"?Button3", "&Imprimir", [&] { print(ctx); }}, Close{"&Salir"}},
//     });
//
// A layout is plain data made on the option's thread: controls name the variables they show
// (bindings) and the handlers they run, and nothing here touches a widget. The window copies
// what is to be shown to the screen, and copies what the user did back, on the option's thread.
// Layouts size themselves; widths are in characters of the window's font.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/values/date.hpp"

class QPainter;
class QRectF;

namespace ui {

using Handler = std::function<void()>;

// The variable that a control shows and edits.
class Binding {
  public:
    Binding() = default;
    Binding(std::string& v) : target_{&v} {}   // NOLINT: implicit by design
    Binding(double& v) : target_{&v} {}        // NOLINT
    Binding(std::int64_t& v) : target_{&v} {}  // NOLINT
    Binding(int& v) : target_{&v} {}           // NOLINT
    Binding(std::uint8_t& v) : target_{&v} {}  // NOLINT
    Binding(values::Date& v) : target_{&v} {}  // NOLINT
    Binding(values::Time& v) : target_{&v} {}  // NOLINT

    using Target = std::variant<std::monostate, std::string*, double*, std::int64_t*, int*, std::uint8_t*,
                                values::Date*, values::Time*>;
    const Target& target() const { return target_; }
    bool bound() const { return target_.index() != 0; }
    bool isNumber() const;
    bool isDate() const { return std::holds_alternative<values::Date*>(target_); }

  private:
    Target target_;
};

enum class Kind {
    Column,
    Row,
    Form,
    Group,
    Sheet,
    Tab,
    Buttons,
    Stretch,
    Entry,
    Memo,
    Drop,
    Check,
    Radio,
    Spin,
    Button,
    Label,
    List,
    Tree,
    Image,
    Pages
};

enum class Align { Left, Right, Center };

struct ListColumn {
    std::string header;
    int width = 10;  // characters
    Align align = Align::Left;
    // A heading over this column and its neighbours of the same group ("Fechas" over
    // "Antiguedad" and "Ingreso"); empty for none.
    std::string group;
    // Image files the column's cells may show, each picked by ListRow::icons; a relative name is
    // looked for in the current folder, then in the program's resources.
    std::vector<std::string> icons;
    std::string tip;  // shown over the heading
};

// One row of a list: its cells as shown, and optional colours (0xRRGGBB; -1 = the list's own).
struct ListRow {
    std::vector<std::string> cells;
    int foreground = -1;
    int background = -1;
    int selectedForeground = -1;
    int selectedBackground = -1;
    // Per cell, the index of the column's icon to show beside the text; -1 (or no entry) for none.
    std::vector<int> icons;
    friend bool operator==(const ListRow&, const ListRow&) = default;
};

// Rows of a list that lives in a table: the list asks for the pages it shows, so a list of a
// hundred thousand rows opens as fast as one of ten. Called on the option's thread.
//
// A source need not hold or count every row: it may hold a stretch of them and add rows at
// either end as the user scrolls towards it (grown(), shifted()). The screen keeps showing the
// rows it showed, and what the user did on rows that have since moved is dropped.
class ListSource {
  public:
    virtual ~ListSource() = default;
    virtual int count() = 0;                                       // rows in the list now
    virtual std::vector<ListRow> rows(int offset, int limit) = 0;  // rows [offset, offset + limit)
    // The owner calls this after changing what the list shows (order, filter, range); the window
    // then reloads the list.
    void changed() {
        ++version_;
        shift_ = 0;
        rebuilt_ = true;
    }
    // The owner calls this after adding rows after the last one; the others keep their places.
    void grown() { ++growth_; }
    // The owner calls this after putting `rows` rows before the first one: every row, the
    // current one too, moved down by that many (the owner moves its current row itself).
    void shifted(int rows) {
        ++version_;
        shift_ += rows;
    }
    // The row that Home or End goes to (`last` for End). A source that holds a stretch of the
    // rows reads the table's first or last rows first.
    virtual int edge(bool last) {
        int rows = count();
        return last ? rows - 1 : 0;
    }
    int version() const { return version_; }
    int growth() const { return growth_; }
    // Rows put before the first since the window last asked (it asks once per reload).
    int takeShift() { return std::exchange(shift_, 0); }
    // Whether the rows changed otherwise than by rows put before them since the window last
    // asked: a row's number from before then no longer tells which row it was.
    bool takeRebuilt() { return std::exchange(rebuilt_, false); }

  private:
    int version_ = 0;
    int growth_ = 0;
    int shift_ = 0;
    bool rebuilt_ = false;
};

// One row of a tree: its caption and level (1 for the root); the level is negative while the
// row is collapsed (its children are hidden), as the menu tree keeps it.
struct TreeRow {
    std::string text;
    int level = 1;
    friend bool operator==(const TreeRow&, const TreeRow&) = default;
};

// Pages that a Pages control shows, such as a report's. They are drawn on the GUI thread while
// the option goes on, so a source must not change once it is handed over.
class PageSource {
  public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    // The size of a page in thousandths of an inch.
    virtual int pageWidth(int page) const = 0;
    virtual int pageHeight(int page) const = 0;
    // Draws a page; the painter's unit is a thousandth of an inch, and only what meets `exposed`
    // (in the same units) is on screen.
    virtual void paint(QPainter& painter, int page, const QRectF& exposed) const = 0;
};

// A node of a layout. The builders below (Column, Entry, Button…) are the way to make one.
struct Node {
    Kind kind = Kind::Column;
    std::string name;     // control name ("?GLO:FCH_INI", "?Button3"): rights rules and tests find it
    std::string caption;  // with "&" before the accelerator letter
    std::string tip;
    std::string note;  // an entry's remark shown at its right ("===> Qvdt:Id_co")
    Binding value;
    std::string picture;  // "@d6.", "@n10.2", "@s20"…
    int width = 0;        // characters; 0 = from the picture or the content
    int height = 0;       // lines, for lists and memos
    bool readOnly = false;
    bool isDefault = false;  // the button that Enter presses
    bool isCancel = false;   // the button that Esc presses
    bool disabled = false;
    bool hidden = false;
    std::vector<std::string> items;   // drop and radio choices as shown
    std::vector<std::string> stored;  // the values they store, when they differ from what is shown
    std::vector<ListColumn> columns;
    std::vector<ListRow>* rows = nullptr;      // a list's rows, when it holds them all
    ListSource* source = nullptr;              // a list's rows, when they come a page at a time
    std::vector<TreeRow>* treeRows = nullptr;  // a tree's rows
    int* current = nullptr;                    // a list's, tree's or sheet's current index (0-based, -1 none)
    std::string imagePath;
    std::shared_ptr<const PageSource> pages;  // a Pages control's pages
    int selectionForeground = -1;             // lists and trees: colours of the current row (0xRRGGBB)
    int selectionBackground = -1;
    Handler accepted;  // entry value taken, button pressed, drop or check changed, list row activated
    Handler lookup;    // the "..." button beside an entry
    // The control name of that button, for rights rules, the security definition and tests;
    // empty = the entry's name with ":buscar" after it.
    std::string lookupName;
    // Of a list whose double click or Enter does what a button of its window does: that button's
    // name. The row's activation then runs only while the button is shown and enabled, so that
    // whatever hides or disables the button (a right, a rule, the window's own state) takes its
    // action away from the list too.
    std::string activatesAs;
    Handler selected;                               // the current row or tab changed
    Handler clicked;                                // a list's row clicked once with the mouse
    std::function<void(int)> heading;               // a list's column heading clicked (the column, from 0)
    std::function<void(const std::string&)> typed;  // letters typed in a list (a step locator)
    std::vector<Node> children;
};

struct Column : Node {
    Column(std::initializer_list<Node> children) {
        kind = Kind::Column;
        this->children = children;
    }
};
struct Row : Node {
    Row(std::initializer_list<Node> children) {
        kind = Kind::Row;
        this->children = children;
    }
};
// Captioned controls stacked with their captions in a column at the left.
struct Form : Node {
    Form(std::initializer_list<Node> children) {
        kind = Kind::Form;
        this->children = children;
    }
};
struct Group : Node {
    Group(std::string title, std::initializer_list<Node> children) {
        kind = Kind::Group;
        caption = std::move(title);
        this->children = children;
    }
};
struct Tab : Node {
    Tab(std::string title, std::initializer_list<Node> children) {
        kind = Kind::Tab;
        caption = std::move(title);
        this->children = children;
    }
};
// Tabs; `current` follows the tab shown and `selected` runs when the user changes it.
struct Sheet : Node {
    Sheet(std::string controlName, int& currentTab, std::initializer_list<Node> tabs, Handler changed = {}) {
        kind = Kind::Sheet;
        name = std::move(controlName);
        current = &currentTab;
        children = tabs;
        selected = std::move(changed);
    }
};
// A row of buttons at the right edge.
struct Buttons : Node {
    Buttons(std::initializer_list<Node> buttons) {
        kind = Kind::Buttons;
        children = buttons;
    }
};
struct Stretch : Node {
    Stretch() { kind = Kind::Stretch; }
};

struct Entry : Node {
    Entry(std::string controlName, std::string label, Binding binding, std::string pictureText = "@s20") {
        kind = Kind::Entry;
        name = std::move(controlName);
        caption = std::move(label);
        value = binding;
        picture = std::move(pictureText);
    }
    Entry& onAccepted(Handler h) {
        accepted = std::move(h);
        return *this;
    }
    Entry& onLookup(Handler h) {
        lookup = std::move(h);
        return *this;
    }
    // The "..." button under a control name of its own ("?CallLookup:3"), by which rights rules
    // hide or disable it and the window enables, shows or posts to it as to any button.
    Entry& withLookup(Handler h, std::string buttonName) {
        lookup = std::move(h);
        lookupName = std::move(buttonName);
        return *this;
    }
    Entry& isReadOnly(bool on = true) {
        readOnly = on;
        return *this;
    }
    Entry& withTip(std::string t) {
        tip = std::move(t);
        return *this;
    }
    Entry& withWidth(int characters) {
        width = characters;
        return *this;
    }
    Entry& withNote(std::string text) {
        note = std::move(text);
        return *this;
    }
};

struct Memo : Node {
    Memo(std::string controlName, std::string label, std::string& text, int lines = 4) {
        kind = Kind::Memo;
        name = std::move(controlName);
        caption = std::move(label);
        value = text;
        height = lines;
    }
    Memo& isReadOnly(bool on = true) {
        readOnly = on;
        return *this;
    }
    // The most characters the text keeps; what is typed beyond them is cut when it is taken in.
    Memo& withLimit(int characters) {
        picture = "@s" + std::to_string(characters);
        return *this;
    }
};

struct Drop : Node {
    // Stores the chosen item's text.
    Drop(std::string controlName, std::string label, std::string& choice, std::vector<std::string> choices) {
        kind = Kind::Drop;
        name = std::move(controlName);
        caption = std::move(label);
        value = choice;
        items = std::move(choices);
    }
    // Shows `shown`, stores the matching entry of `values`.
    Drop(std::string controlName, std::string label, std::string& choice, std::vector<std::string> shown,
         std::vector<std::string> values)
        : Drop(std::move(controlName), std::move(label), choice, std::move(shown)) {
        stored = std::move(values);
    }
    Drop& withTip(std::string t) {
        tip = std::move(t);
        return *this;
    }
    Drop& onAccepted(Handler h) {
        accepted = std::move(h);
        return *this;
    }
};

struct Check : Node {
    // Stores 1 when ticked and 0 otherwise.
    Check(std::string controlName, std::string label, std::uint8_t& on) {
        kind = Kind::Check;
        name = std::move(controlName);
        caption = std::move(label);
        value = on;
    }
    // Stores `ticked` or `unticked` in a text ("S" / "N", "1" / "0").
    Check(std::string controlName, std::string label, std::string& on, std::string ticked,
          std::string unticked)
        : Check(std::move(controlName), std::move(label), dummy_) {
        value = on;
        stored = {std::move(ticked), std::move(unticked)};
    }
    Check& onAccepted(Handler h) {
        accepted = std::move(h);
        return *this;
    }
    Check& withTip(std::string t) {
        tip = std::move(t);
        return *this;
    }

  private:
    static inline std::uint8_t dummy_ = 0;
};

// Option buttons in a box; stores the chosen item's text (or its `values` entry).
struct Radio : Node {
    Radio(std::string controlName, std::string title, std::string& choice, std::vector<std::string> choices,
          std::vector<std::string> values = {}) {
        kind = Kind::Radio;
        name = std::move(controlName);
        caption = std::move(title);
        value = choice;
        items = std::move(choices);
        stored = std::move(values);
    }
    Radio& onAccepted(Handler h) {
        accepted = std::move(h);
        return *this;
    }
};

struct Spin : Node {
    Spin(std::string controlName, std::string label, int& number, int low, int high) {
        kind = Kind::Spin;
        name = std::move(controlName);
        caption = std::move(label);
        value = number;
        items = {std::to_string(low), std::to_string(high)};
    }
    Spin& onAccepted(Handler h) {
        accepted = std::move(h);
        return *this;
    }
};

struct Button : Node {
    Button(std::string controlName, std::string label, Handler pressed) {
        kind = Kind::Button;
        name = std::move(controlName);
        caption = std::move(label);
        accepted = std::move(pressed);
    }
    Button& withTip(std::string t) {
        tip = std::move(t);
        return *this;
    }
    Button& asDefault() {
        isDefault = true;
        return *this;
    }
};

// The button that closes the window (Esc presses it). A handler, when given, runs first.
struct Close : Node {
    explicit Close(std::string label = "&Cerrar", std::string controlName = "?Close", Handler before = {}) {
        kind = Kind::Button;
        name = std::move(controlName);
        caption = std::move(label);
        isCancel = true;
        accepted = std::move(before);
    }
};

// Text that the user reads but does not edit; with a binding it shows that variable.
struct Label : Node {
    explicit Label(std::string text) {
        kind = Kind::Label;
        caption = std::move(text);
    }
    Label(std::string controlName, std::string label, Binding binding, std::string pictureText = "@s20") {
        kind = Kind::Label;
        name = std::move(controlName);
        caption = std::move(label);
        value = binding;
        picture = std::move(pictureText);
    }
};

struct List : Node {
    List(std::string controlName, std::vector<ListColumn> heads, std::vector<ListRow>& listRows,
         int& currentRow, int lines = 10)
        : List{std::move(controlName), std::move(heads), currentRow, lines} {
        rows = &listRows;
    }
    // A list whose rows come from `rowsSource` a page at a time.
    List(std::string controlName, std::vector<ListColumn> heads, ListSource& rowsSource, int& currentRow,
         int lines = 10)
        : List{std::move(controlName), std::move(heads), currentRow, lines} {
        source = &rowsSource;
    }
    List& onSelected(Handler h) {
        selected = std::move(h);
        return *this;
    }
    List& onActivated(Handler h) {
        accepted = std::move(h);
        return *this;
    }
    // Runs when a row is clicked once with the mouse, after the highlight moved to it. A list that
    // acts on a click takes the double click as that one click: it is not also an activation.
    List& onClicked(Handler h) {
        clicked = std::move(h);
        return *this;
    }
    // The row's activation stands for the button `button` (see Node::activatesAs); empty for none.
    List& standsFor(std::string button) {
        activatesAs = std::move(button);
        return *this;
    }
    // Runs with the column whose heading the user clicked.
    List& onHeading(std::function<void(int)> h) {
        heading = std::move(h);
        return *this;
    }
    // Runs with the letters typed in the list, so that it can move its highlight to them (a
    // step locator); without it the list finds the letters among the rows it has. When the
    // highlight moved, the list's onSelected handler runs after it.
    List& onTyped(std::function<void(const std::string&)> h) {
        typed = std::move(h);
        return *this;
    }

  private:
    List(std::string controlName, std::vector<ListColumn> heads, int& currentRow, int lines) {
        kind = Kind::List;
        name = std::move(controlName);
        columns = std::move(heads);
        current = &currentRow;
        height = lines;
    }
};

struct Tree : Node {
    Tree(std::string controlName, std::string header, std::vector<TreeRow>& rowsOfTree, int& currentRow,
         int lines = 20) {
        kind = Kind::Tree;
        name = std::move(controlName);
        caption = std::move(header);
        treeRows = &rowsOfTree;
        current = &currentRow;
        height = lines;
    }
    Tree& onSelected(Handler h) {
        selected = std::move(h);
        return *this;
    }
    Tree& withSelectionColours(int foreground, int background) {
        selectionForeground = foreground;
        selectionBackground = background;
        return *this;
    }
    Tree& onActivated(Handler h) {
        accepted = std::move(h);
        return *this;
    }
};

struct Image : Node {
    Image(std::string controlName, std::string path, int widthCharacters, int heightLines) {
        kind = Kind::Image;
        name = std::move(controlName);
        imagePath = std::move(path);
        width = widthCharacters;
        height = heightLines;
    }
};

// Pages shown one at a time, as a preview shows a report. `page` is the page shown (from 0) and
// `zoom` how it is fitted: "Ajustar al ancho", "Página completa" or a percentage ("100 %").
// Page Up, Page Down, Home and End turn the pages; Ctrl with the wheel zooms.
struct Pages : Node {
    static constexpr const char* kFitWidth = "Ajustar al ancho";
    static constexpr const char* kFitPage = "Página completa";

    Pages(std::string controlName, std::shared_ptr<const PageSource> source, int& page, std::string& zoom) {
        kind = Kind::Pages;
        name = std::move(controlName);
        pages = std::move(source);
        current = &page;
        value = zoom;
    }
    // Runs when the user turned the page in the view itself.
    Pages& onTurned(Handler h) {
        selected = std::move(h);
        return *this;
    }
};

}  // namespace ui
