#pragma once
// The GUI thread's side of the windows: the copies that cross between an option's thread and
// the screen. Internal to the window layer.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/layout.hpp"

class QWidget;

namespace ui {
class Option;
}

namespace ui::gui {

// A control as the screen needs it: a copy with its value already written as text.
struct Profile {
    int id = 0;
    Kind kind = Kind::Column;
    std::string name, caption, tip, picture, imagePath;
    std::string note;  // an entry's remark at its right
    std::string text;  // the value shown
    int width = 0, height = 0;
    bool readOnly = false, isDefault = false, isCancel = false;
    bool disabled = false, hidden = false, numeric = false, isDate = false;
    bool hasLookup = false;
    int lookupId = 0;         // the control of an entry's "..." button
    std::string lookupName;   // and its name
    bool hasTyped = false;    // a list whose typed letters go to the option
    bool hasClicked = false;  // a list that acts on a single click
    bool maximised = false;   // the window's root: it opens maximised
    std::vector<std::string> items;
    std::vector<ListColumn> columns;
    std::vector<ListRow> rows;
    std::vector<TreeRow> treeRows;
    std::shared_ptr<const PageSource> pages;
    int current = -1;
    int total = -1;      // rows of a paged list; -1 when `rows` holds them all
    int rowsOffset = 0;  // where `rows` starts in a paged list
    int selectionForeground = -1, selectionBackground = -1;
    std::vector<Profile> children;
};

// What changed in one control since the screen last heard of it.
struct Update {
    enum What {
        Text,
        Enabled,
        Visible,
        Focus,
        Caption,
        Rows,
        TreeRows,
        Current,
        Refocus,
        Page,
        Reload,
        Grow,
        Items
    };
    Update(int c, What w, std::string value = {}, bool on = false)
        : control{c}, what{w}, text{std::move(value)}, flag{on} {}
    int control = 0;
    What what = Text;
    std::string text;
    bool flag = false;
    int index = -1;  // Current: the row; Page and Reload: the first row of `rows`
    int total = -1;  // Reload and Grow: rows in the list now
    // Reload: rows put before the first since the last reload; the screen keeps showing the rows
    // it showed (and `flag` on the Current that follows: select without scrolling to it).
    int shift = 0;
    int generation = 0;  // Reload: the list's reload number, which its events carry back
    std::vector<ListRow> rows;
    std::vector<TreeRow> treeRows;
    std::vector<std::string> items;  // Items: a drop list's new choices; `text` is its value
};

// Prepares the GUI thread to receive tasks; called once, on it, when the application starts.
void installWaker();

// Runs `task` on the GUI thread, in order with every other task; returns at once.
void post(std::function<void()> task);

void openWindow(Option* option, int window, int parent, const std::string& title,
                const std::string& placementKey, Profile root);
void updateWindow(int window, std::vector<Update> updates);
void setTitle(int window, const std::string& title);
void showWindow(int window, bool visible);
void closeWindow(int window);
void showMessage(Option* option, int parent, const Message& message);
void showPopup(Option* option, int parent, std::vector<std::string> items);
void showCalendar(Option* option, int parent, values::Date start);
void copyText(const std::string& text);
void quitApplication();

// Rows that a paged list asks for at a time.
constexpr int kPageSize = 100;

// The widget of window `window`, or nullptr. GUI thread only.
QWidget* windowWidget(int window);

// Tasks posted and not yet run (the test driver waits for 0).
int pendingTasks();

}  // namespace ui::gui
