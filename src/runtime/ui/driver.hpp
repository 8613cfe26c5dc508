#pragma once
// Drives the real widgets from a test, on the GUI thread, as a user would: it finds a control by
// its name ("?Button3") or its caption ("&Imprimir" or "Imprimir"), acts on it, and then waits
// until every option has handled everything and the screen shows the result. It waits on
// events, never on a fixed delay; a wait that lasts too long fails the test with what was seen.
//
//     Driver app;
//     app.choose("Cierre de Entregas").press("Procesar Marcados").expectMessage("No efectuo el Cierre");

#include <string>
#include <vector>

class QWidget;

namespace ui {

class Option;

class Driver {
  public:
    explicit Driver(int timeoutMs = 20000) : timeoutMs_{timeoutMs} {}

    // Looks for controls only in the window of this title from now on ("" = the newest first).
    Driver& within(const std::string& title) {
        within_ = title;
        return *this;
    }

    // Waits until the options are idle and the screen is up to date.
    Driver& settle();

    // A button, check box, radio item or tab ("Por Descripción", or "?Sheet|Por Descripción"
    // where two sheets have tabs of that caption).
    Driver& press(const std::string& control);
    // Presses a button that starts a long run, and lets the options busy right after the click go
    // on working: later waits do not wait for them, so the test can work in other windows
    // meanwhile. awaitWork() waits for them again.
    Driver& pressAndLetWork(const std::string& control);
    Driver& awaitWork();
    Driver& type(const std::string& control, const std::string& text);  // types and leaves the entry
    Driver& pick(const std::string& control, const std::string& item);  // a drop list's item
    // Types into an entry and clicks a button straight away, as a quick user does: the entry is
    // left by the click itself.
    Driver& typeAndPress(const std::string& control, const std::string& text, const std::string& button);
    Driver& select(const std::string& control, int row);          // a list's or tree's row
    Driver& activate(const std::string& control, int row);        // double click / Enter
    Driver& clickRow(const std::string& control, int row);        // one mouse click on a list's row
    Driver& doubleClickRow(const std::string& control, int row);  // a mouse double click on it
    Driver& choose(const std::string& treeRowCaption);            // a menu tree row, started
    Driver& key(const std::string& keys);                         // "Esc", "Alt+F11"…
    Driver& expectWindow(const std::string& title);
    Driver& expectNoWindow(const std::string& title);
    // The message box on screen holds `text`; remembered for answer().
    Driver& expectMessage(const std::string& text);
    Driver& answer(const std::string& button);  // "Sí", "No", "Aceptar"…
    // Chooses an item of the popup menu on screen by its text; "" dismisses the menu (or the
    // calendar that drops from a date entry).
    Driver& choosePopup(const std::string& item);

    // One thing on screen that a user could act on, as a walk through the windows meets it.
    struct Control {
        enum class Kind { Answer, Popup, Button, Entry, Memo, Spin, Drop, List, Tree, Tab };
        Kind kind;
        std::string name;                // what answer(), choosePopup(), press(), type()… take
        std::vector<std::string> items;  // a drop list's or a popup's items, a tree's captions
        int rows = 0;                    // a list's rows
        int columns = 0;                 // a list's columns
    };
    // What the user can act on in front: the buttons of the message on screen, the items of a
    // popup menu, or else the enabled and visible controls of the calendar or the newest window.
    std::vector<Control> controls();

    std::string text(const std::string& control);  // what the control shows (a group: its title)
    bool enabled(const std::string& control);
    bool checked(const std::string& control);  // a check box or an option button is ticked
    bool visible(const std::string& control);
    bool focused(const std::string& control);  // the control holds the keyboard focus
    // Where a control stands in its window, in pixels: for checking that controls line up.
    struct Place {
        int left = 0, top = 0, width = 0, height = 0;
    };
    Place place(const std::string& control);
    std::vector<std::string> rows(const std::string& control);  // a list's first column or a tree's captions
    std::vector<std::string> rows(const std::string& control, int column);  // a list's column (from 0)
    // Per row of a list's column, which of the column's icons it shows (-1 for none).
    std::vector<int> icons(const std::string& control, int column);
    Driver& clickHeading(const std::string& control, int column);  // a list's column heading
    // Keys pressed in a control that has the focus ("Down", "Ctrl+End"), one after the other
    // and separated by commas ("Down, Down, Down").
    Driver& keysIn(const std::string& control, const std::string& keys);
    Driver& lettersIn(const std::string& control, const std::string& letters);  // typed in a list
    int current(const std::string& control);  // a list's highlighted row on screen, -1 for none
    std::string messageText();                // the message box on screen, or ""
    std::vector<std::string> windowTitles();  // open windows, oldest first
    // Closes whatever is on screen, messages first, until no option is left running (for the
    // end of a test, so that one test's windows never reach the next).
    Driver& closeEverything();
    // Saves a picture of the newest window (or the message on screen) as a PNG file.
    Driver& capture(const std::string& pngPath);

  private:
    QWidget* find(const std::string& control);
    void click(const std::string& control);
    QWidget* activeWindow();
    int timeoutMs_;
    std::vector<const Option*> working_;  // options let go on working (pressAndLetWork)
    std::string within_;
};

}  // namespace ui
