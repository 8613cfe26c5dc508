/*
 * Drives the program's windows from the GUI thread: it finds controls by object name or caption,
 * sends them key, mouse and signal events, and reads back what they show. An action usually
 * settles the program, looks up its control through find(), sends the event and settles again, so
 * that the next call sees the finished result. Failures are thrown as std::runtime_error, often
 * with the windows or the message on screen. Options left busy by pressAndLetWork() stay in
 * working_ for the idle check until awaitWork() clears them, and within_ narrows find() to windows
 * of one title.
 */
#include "runtime/ui/driver.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <stdexcept>

#include "runtime/ui/gui.hpp"
#include "runtime/ui/gui_internal.hpp"
#include "runtime/ui/option.hpp"

namespace ui {
namespace {

using gui::detail::q;
using gui::detail::s;

// Types `text` key by key, as the keyboard would: a line break is Enter and a tab is Tab. Letters
// beyond ASCII (á, ñ, ü…) and other control characters go as key events that carry their text,
// since the test library's own key clicks know only printable ASCII.
void typeKeys(QWidget* widget, const QString& text) {
    // The loop goes character by character, so a "\r\n" pair presses Enter twice.
    for (QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            QTest::keyClick(widget, Qt::Key_Return);
        } else if (c == QLatin1Char('\t')) {
            QTest::keyClick(widget, Qt::Key_Tab);
        } else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString{c}, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString{c}, Qt::NoModifier);
        }
    }
}

// A caption as the user reads it: no accelerator marks, no trailing colon or blanks.
QString plain(QString text) {
    // The second trim takes the blank that stood before the colon: "Total : " becomes "Total :",
    // then "Total ", then "Total". Both sides of a comparison pass through here, so a caller may
    // write a caption with or without its marks.
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

// The object name is tried first and must agree in full apart from case. Only buttons are matched
// by caption here; find() handles the captions of labels, because those lead to another control.
bool matches(QWidget* w, const QString& wanted) {
    if (w->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return true;
    QString caption;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) caption = b->text();
    return !caption.isEmpty() && plain(caption).compare(plain(wanted), Qt::CaseInsensitive) == 0;
}

// The program's windows in the order they opened, the newest last.
std::vector<QWidget*> openWindows() {
    // A window belongs to the program when its object name starts with "window:", which keeps
    // message boxes, menus and other top-level widgets out. Qt promises no order for
    // topLevelWidgets(), hence the sort by the windowOrder property.
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().startsWith(QStringLiteral("window:"))) out.push_back(w);
    std::sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) {
        return a->property("windowOrder").toInt() < b->property("windowOrder").toInt();
    });
    return out;
}

// The second pass covers a box that is embedded in another widget and so is not a top-level one.
// It walks every widget, so it runs only when the first pass finds nothing.
QMessageBox* messageBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// The calendar dialog that a window's date button opens, over its window; nullptr when none.
QDialog* calendarDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w);
            d && d->isVisible() && d->objectName() == QStringLiteral("calendar"))
            return d;
    return nullptr;
}

// The popup menu on screen: the option's own ("popup") before any other, such as the calendar
// that drops from a date entry; nullptr when none.
QMenu* popupMenu() {
    QMenu* any = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) {
            if (m->objectName() == QStringLiteral("popup")) return m;
            any = m;
        }
    return any;
}

}  // namespace

// Rest means three quiet rounds in a row, because handling one event may post another or wake an
// option just after a single check. One busy round starts the count again: quiet, quiet, busy,
// quiet, quiet, quiet takes six rounds.
Driver& Driver::settle() {
    QElapsedTimer timer;
    timer.start();
    int quietRounds = 0;
    while (quietRounds < 3) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QApplication::sendPostedEvents();
        bool quiet = gui::pendingTasks() == 0 && allOptionsIdle(working_);
        quietRounds = quiet ? quietRounds + 1 : 0;
        if (!quiet) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // The limit covers the whole wait, not one round. The text of the message on screen goes
        // into the error, since an unexpected question is a likely reason for an option to stay
        // busy.
        if (timer.elapsed() > timeoutMs_)
            throw std::runtime_error{"the program did not come to rest; message on screen: " + messageText()};
    }
    return *this;
}

QWidget* Driver::activeWindow() {
    // The user works in the newest window.
    auto all = openWindows();
    return all.empty() ? nullptr : all.back();
}

// The scopes are searched from the innermost out: message box, calendar, then windows from newest
// to oldest. The first match wins, so a control in a newer window hides one of the same name in an
// older window. within_ filters the windows only; a message box or calendar is searched whatever
// its value.
QWidget* Driver::find(const std::string& control) {
    settle();
    QString wanted = q(control);
    std::vector<QWidget*> scopes;
    if (QMessageBox* box = messageBox()) scopes.push_back(box);
    if (QDialog* calendar = calendarDialog()) scopes.push_back(calendar);
    auto all = openWindows();
    // Newest first. NOLINTNEXTLINE(modernize-loop-convert): a reversed range is not one here
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (within_.empty() || s((*it)->windowTitle()) == within_) scopes.push_back(*it);
    for (QWidget* scope : scopes) {
        // Visibility is asked relative to the scope, so controls on a hidden page of a sheet are
        // passed over. Disabled controls are still found, which enabled() depends on.
        for (QWidget* w : scope->findChildren<QWidget*>())
            if (w->isVisibleTo(scope) && matches(w, wanted)) return w;
        // An entry often has no caption of its own, so a label leads to its buddy: "Nombre" finds
        // the entry whose label reads "&Nombre:". Labels come after the scope's own controls, so a
        // direct match has precedence.
        for (QLabel* label : scope->findChildren<QLabel*>())
            if (label->buddy() && plain(label->text()).compare(plain(wanted), Qt::CaseInsensitive) == 0)
                return label->buddy();
    }
    std::string seen;
    for (QWidget* w : openWindows()) seen += " [" + s(w->windowTitle()) + "]";
    std::string shown = messageText();
    throw std::runtime_error{"no control \"" + control + "\" on screen; windows:" + seen +
                             (shown.empty() ? "" : "; message: " + shown)};
}

// A tab of a sheet, by its caption, or by the sheet's name and the caption ("?Sheet|Por Código")
// where two sheets have tabs of one caption; nullptr when no sheet on screen has it.
QTabWidget* tabNamed(const std::string& control, int& index) {
    // Without a bar the whole text is the caption and any sheet will do. `index` is set only when
    // a tab is found. Windows are walked from the oldest and within_ plays no part, so the sheet's
    // name is what tells two equal captions apart.
    auto bar = control.find('|');
    QString sheet = bar == std::string::npos ? QString{} : q(control.substr(0, bar));
    std::string caption = bar == std::string::npos ? control : control.substr(bar + 1);
    for (QWidget* window : openWindows())
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isVisible() &&
                    (sheet.isEmpty() || tabs->objectName().compare(sheet, Qt::CaseInsensitive) == 0) &&
                    plain(tabs->tabText(i)).compare(plain(q(caption)), Qt::CaseInsensitive) == 0) {
                    index = i;
                    return tabs;
                }
    return nullptr;
}

Driver& Driver::press(const std::string& control) {
    click(control);
    return settle();
}

// Does not settle after the click, as that would wait for the very work the caller wants to leave
// running. One pass of events lets the click reach its option, and whatever is busy then is noted
// for the idle check of later calls.
Driver& Driver::pressAndLetWork(const std::string& control) {
    click(control);
    QApplication::processEvents();
    for (const Option* o : busyOptions()) working_.push_back(o);
    return *this;
}

Driver& Driver::awaitWork() {
    // Must come before settle(): with the list empty, the idle check covers the options that were
    // left working too.
    working_.clear();
    return settle();
}

void Driver::click(const std::string& control) {
    settle();
    int tab = -1;
    // Tabs are tried before buttons, so a caption that both carry selects the tab.
    if (QTabWidget* tabs = tabNamed(control, tab)) {
        tabs->tabBar()->setCurrentIndex(tab);
        return;
    }
    QWidget* w = find(control);
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button) throw std::runtime_error{"\"" + control + "\" is not a button"};
    if (!button->isEnabled()) throw std::runtime_error{"\"" + control + "\" is disabled"};
    // Moving the focus first makes the entry that held it finish its editing, and the events are
    // processed so that this is handled before the click arrives, as with a real mouse.
    button->setFocus();
    QApplication::processEvents();
    // An option button or a check box takes clicks on its mark and its text only, and a layout
    // may have made it wider than both: click on the mark.
    QPoint where = button->rect().center();
    // A check box 200 pixels wide is clicked at x = 8, and one 10 pixels wide at x = 5. The height
    // stays at the middle.
    if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button))
        where.setX(std::min(8, button->width() / 2));
    QTest::mouseClick(button, Qt::LeftButton, {}, where);
}

Driver& Driver::type(const std::string& control, const std::string& text) {
    QWidget* w = find(control);
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setFocus();
        // With everything selected, the first key typed replaces the old text. An empty `text`
        // types no key, so the Delete below is what clears the entry.
        line->selectAll();
        typeKeys(line, q(text));
        if (text.empty()) QTest::keyClick(line, Qt::Key_Delete);
        // Set by hand so that typing nothing into an empty entry still counts as an edit. The
        // focus stays in the entry, so the signal that leaving it would send is emitted here as
        // well.
        line->setModified(true);
        emit line->editingFinished();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->setFocus();
        // The memo takes the text as a whole, not key by key, so line breaks and tabs arrive as
        // content and not as the Enter and Tab keys.
        memo->setPlainText(q(text));
        memo->clearFocus();
        // Leaving the memo is what hands its text over; without an active window (offscreen)
        // clearing the focus sends no event, so the leaving is sent as it would come.
        QFocusEvent left{QEvent::FocusOut, Qt::OtherFocusReason};
        QApplication::sendEvent(memo, &left);
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // QSpinBox brings the value into its own range: with limits 1 and 10, "25" sets 10. A text
        // that does not start with a number makes std::stoi throw std::invalid_argument.
        spin->setValue(std::stoi(text));
        emit spin->editingFinished();
    } else {
        throw std::runtime_error{"\"" + control + "\" takes no typing"};
    }
    return settle();
}

// Sends the end of the editing and the click back to back, with no settling in between, so the
// click is already on its way while the option handles the entry. Calling type() and then press()
// would let the option come to rest first. Both controls are looked up before any typing, because
// find() itself settles.
Driver& Driver::typeAndPress(const std::string& control, const std::string& text, const std::string& button) {
    auto* line = qobject_cast<QLineEdit*>(find(control));
    auto* target = qobject_cast<QAbstractButton*>(find(button));
    if (!line || !target) throw std::runtime_error{"\"" + control + "\" or \"" + button + "\" is missing"};
    line->setFocus();
    line->selectAll();
    typeKeys(line, q(text));
    line->setModified(true);
    emit line->editingFinished();  // what leaving the entry by the click sends first
    QTest::mouseClick(target, Qt::LeftButton);
    return settle();
}

Driver& Driver::pick(const std::string& control, const std::string& item) {
    auto* drop = qobject_cast<QComboBox*>(find(control));
    if (!drop) throw std::runtime_error{"\"" + control + "\" is not a drop list"};
    // Unlike captions, an item must match exactly, with its case and any marks.
    int index = drop->findText(q(item));
    if (index < 0) throw std::runtime_error{"\"" + control + "\" has no item \"" + item + "\""};
    drop->setCurrentIndex(index);
    // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so it is
    // emitted here for the handlers that listen to it.
    emit drop->activated(index);
    return settle();
}

Driver& Driver::select(const std::string& control, int row) {
    QWidget* w = find(control);
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        // In a tree, `row` is the number stored with the item under Qt::UserRole, not its position
        // on screen. The iterator also visits items inside collapsed branches.
        for (QTreeWidgetItemIterator it{tree}; *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == row) {
                tree->setCurrentItem(*it);
                return settle();
            }
        throw std::runtime_error{"tree \"" + control + "\" has no row " + std::to_string(row)};
    }
    if (auto* view = qobject_cast<QTableView*>(w)) {
        view->setFocus();
        view->selectRow(row);
        // The current cell matters as well as the selection: activate() and current() both read
        // it.
        view->setCurrentIndex(view->model()->index(row, 0));
        return settle();
    }
    throw std::runtime_error{"\"" + control + "\" is not a list"};
}

// Sends the signal that Enter or a double click on the row would lead to. The control is looked up
// again after select(), because that call settles and the option may have rebuilt its window
// meanwhile.
Driver& Driver::activate(const std::string& control, int row) {
    select(control, row);
    QWidget* w = find(control);
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        emit tree->itemActivated(tree->currentItem(), 0);
    } else if (auto* view = qobject_cast<QTableView*>(w)) {
        emit view->activated(view->currentIndex());
    }
    return settle();
}

namespace {

// The point at the middle of a list's row, scrolled into view.
QPoint rowCentre(QTableView* view, const std::string& control, int row) {
    // The scroll must come before the rectangle is asked for, since a row out of view has none
    // that can be clicked. The point is in the coordinates of the viewport, so callers send their
    // clicks to the viewport and not to the view.
    QModelIndex index = view->model()->index(row, 0);
    if (!index.isValid())
        throw std::runtime_error{"list \"" + control + "\" has no row " + std::to_string(row)};
    view->scrollTo(index);
    return view->visualRect(index).center();
}

}  // namespace

Driver& Driver::clickRow(const std::string& control, int row) {
    auto* view = qobject_cast<QTableView*>(find(control));
    if (!view) throw std::runtime_error{"\"" + control + "\" is not a list"};
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(view, control, row));
    return settle();
}

Driver& Driver::doubleClickRow(const std::string& control, int row) {
    auto* view = qobject_cast<QTableView*>(find(control));
    if (!view) throw std::runtime_error{"\"" + control + "\" is not a list"};
    // What the mouse sends: a press and a release, then the second press as a double click and
    // its release.
    QPoint at = rowCentre(view, control, row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    return settle();
}

Driver& Driver::choose(const std::string& caption) {
    settle();
    for (QWidget* window : openWindows())
        for (QTreeWidget* tree : window->findChildren<QTreeWidget*>())
            for (QTreeWidgetItemIterator it{tree}; *it; ++it)
                if (plain((*it)->text(0)).compare(plain(q(caption)), Qt::CaseInsensitive) == 0) {
                    // Opens every branch above the row, up to the root, so that the row is on
                    // screen as it would be for a user who picks it.
                    for (auto* p = (*it)->parent(); p; p = p->parent()) p->setExpanded(true);
                    tree->setCurrentItem(*it);
                    // The option handles the change of selection and comes to rest before the
                    // activation arrives, as with two separate steps of a user.
                    settle();
                    emit tree->itemActivated(*it, 0);
                    return settle();
                }
    throw std::runtime_error{"no tree row \"" + caption + "\""};
}

// Sends only the first combination of the sequence: "Ctrl+K, Ctrl+C" presses Ctrl+K. An open
// message box receives the key in preference to any window.
Driver& Driver::key(const std::string& keys) {
    settle();
    QKeySequence sequence{q(keys)};
    QWidget* window = messageBox();
    if (!window) window = activeWindow();
    if (!window) throw std::runtime_error{"no window for the key " + keys};
    // Shortcuts go to the active window; make it so, as the user's click would.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    // The focused control gets the key, so it can act on it before the window does, as with a real
    // keyboard. The window itself receives it when nothing inside has the focus.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyCombination combination = sequence[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    return settle();
}

Driver& Driver::expectWindow(const std::string& title) {
    settle();
    // Titles are compared whole and with their case, unlike the captions of controls.
    for (const auto& t : windowTitles())
        if (t == title) return *this;
    std::string seen;
    for (const auto& t : windowTitles()) seen += " [" + t + "]";
    std::string shown = messageText();
    throw std::runtime_error{"no window \"" + title + "\"; open:" + seen +
                             (shown.empty() ? "" : "; message: " + shown)};
}

Driver& Driver::expectNoWindow(const std::string& title) {
    settle();
    for (const auto& t : windowTitles())
        if (t == title) throw std::runtime_error{"window \"" + title + "\" is still open"};
    return *this;
}

Driver& Driver::expectMessage(const std::string& text) {
    settle();
    std::string shown = messageText();
    // Any part of the message is enough. With no message open the text seen is "", which fails for
    // every `text` but an empty one.
    if (shown.find(text) == std::string::npos)
        throw std::runtime_error{"expected a message with \"" + text + "\", saw \"" + shown + "\""};
    return *this;
}

Driver& Driver::answer(const std::string& button) {
    settle();
    QMessageBox* box = messageBox();
    if (!box) throw std::runtime_error{"no message to answer with \"" + button + "\""};
    // Captions are compared without accelerator marks and case, so "sí" answers a button that
    // reads "&Sí". The box is taken after settling, so a message still on its way has had time to
    // open.
    for (QAbstractButton* b : box->buttons())
        if (plain(b->text()).compare(plain(q(button)), Qt::CaseInsensitive) == 0) {
            b->click();
            return settle();
        }
    throw std::runtime_error{"the message has no button \"" + button + "\""};
}

Driver& Driver::choosePopup(const std::string& item) {
    settle();
    QMenu* menu = popupMenu();
    if (!menu) throw std::runtime_error{"no popup menu to choose \"" + item + "\" from"};
    // An empty item closes the menu without a choice, as the user does with Escape.
    if (item.empty()) {
        QTest::keyClick(menu, Qt::Key_Escape);
        return settle();
    }
    for (QAction* action : menu->actions())
        if (plain(action->text()).compare(plain(q(item)), Qt::CaseInsensitive) == 0) {
            // The rectangle of an action is in the menu's own coordinates, which the click
            // expects. A click also closes the menu, as it does for the user.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return settle();
        }
    throw std::runtime_error{"the popup menu has no item \"" + item + "\""};
}

std::string Driver::text(const std::string& control) {
    QWidget* w = find(control);
    if (auto* line = qobject_cast<QLineEdit*>(w)) return s(line->text());
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return s(memo->toPlainText());
    if (auto* drop = qobject_cast<QComboBox*>(w)) return s(drop->currentText());
    // Check boxes must come before the general button case further down, because a QCheckBox is
    // also a QAbstractButton and would give its caption instead of its tick. An option button does
    // reach that case and gives its caption; checked() tells its state. A control of a kind not
    // listed here gives an empty text.
    if (auto* check = qobject_cast<QCheckBox*>(w)) return check->isChecked() ? "1" : "0";
    if (auto* label = qobject_cast<QLabel*>(w)) return s(label->text());
    if (auto* spin = qobject_cast<QSpinBox*>(w)) return std::to_string(spin->value());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return s(button->text());
    if (auto* group = qobject_cast<QGroupBox*>(w)) return s(group->title());
    if (auto* tree = qobject_cast<QTreeWidget*>(w))
        return tree->currentItem() ? s(tree->currentItem()->text(0)) : "";
    return {};
}

bool Driver::enabled(const std::string& control) {
    return find(control)->isEnabled();
}

bool Driver::checked(const std::string& control) {
    auto* button = qobject_cast<QAbstractButton*>(find(control));
    // A plain push button is refused rather than reported as unticked, so a wrong name shows up as
    // an error.
    if (!button || !button->isCheckable())
        throw std::runtime_error{"\"" + control + "\" is not ticked or unticked"};
    return button->isChecked();
}

bool Driver::visible(const std::string& control) {
    // find() throws when nothing on screen matches, and here that is an answer, not a failure.
    try {
        return find(control)->isVisible();
    } catch (const std::runtime_error&) {
        return false;
    }
}

Driver::Place Driver::place(const std::string& control) {
    settle();
    QWidget* w = find(control);
    // The corner is measured from the top left of the control's window, so the result does not
    // depend on where the window stands on the screen.
    QPoint corner = w->mapTo(w->window(), QPoint{0, 0});
    return {corner.x(), corner.y(), w->width(), w->height()};
}

bool Driver::focused(const std::string& control) {
    settle();
    QWidget* w = find(control);
    // The window's own focus widget: offscreen, a window need not be the active one.
    QWidget* holder = w->window()->focusWidget();
    // A control also counts as focused when the focus is on something inside it, such as an entry
    // within a group box.
    return holder && (holder == w || w->isAncestorOf(holder));
}

std::vector<std::string> Driver::rows(const std::string& control) {
    QWidget* w = find(control);
    std::vector<std::string> out;
    // A tree gives its items at every depth, parents before children and collapsed branches
    // included. Other lists give the first column of their model. A control of neither kind gives
    // an empty result, not an error.
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        for (QTreeWidgetItemIterator it{tree}; *it; ++it) out.push_back(s((*it)->text(0)));
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        for (int r = 0; r < view->model()->rowCount(); ++r)
            out.push_back(s(view->model()->index(r, 0).data().toString()));
    }
    return out;
}

std::vector<std::string> Driver::rows(const std::string& control, int column) {
    auto* view = qobject_cast<QAbstractItemView*>(find(control));
    if (!view) throw std::runtime_error{"\"" + control + "\" is not a list"};
    std::vector<std::string> out;
    // Reads the top level of the model only, so for a tree the items inside branches do not appear
    // here.
    for (int r = 0; r < view->model()->rowCount(); ++r)
        out.push_back(s(view->model()->index(r, column).data().toString()));
    return out;
}

std::vector<int> Driver::icons(const std::string& control, int column) {
    auto* view = qobject_cast<QAbstractItemView*>(find(control));
    if (!view) throw std::runtime_error{"\"" + control + "\" is not a list"};
    std::vector<int> out;
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        QVariant icon = view->model()->index(r, column).data(gui::detail::kIconRole);
        // A cell without an icon gives -1, which keeps one value per row, so the result lines up
        // with rows() for the same list.
        out.push_back(icon.isValid() ? icon.toInt() : -1);
    }
    return out;
}

Driver& Driver::clickHeading(const std::string& control, int column) {
    auto* view = qobject_cast<QTableView*>(find(control));
    if (!view) throw std::runtime_error{"\"" + control + "\" is not a list"};
    QHeaderView* header = view->horizontalHeader();
    // A column scrolled out of view cannot be clicked, and the position asked for below depends on
    // the scrolling, so the scroll and its events come first. With no current row the index is -1,
    // which std::max turns into the first row.
    view->scrollTo(view->model()->index(std::max(0, view->currentIndex().row()), column));
    QApplication::processEvents();
    // For a section that starts at 100 and is 80 wide, under a heading 24 high, the click lands at
    // x = 140 and y = 18.
    QPoint where{header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                 header->height() * 3 / 4};
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, where);
    return settle();
}

Driver& Driver::keysIn(const std::string& control, const std::string& keys) {
    QWidget* target = find(control);
    target->window()->activateWindow();
    QApplication::setActiveWindow(target->window());
    target->setFocus();
    QApplication::processEvents();
    QKeySequence sequence{q(keys)};
    // Unlike key(), every combination of the sequence is sent, in order: "Down, Down, Return"
    // moves two rows and presses Enter. A QKeySequence holds at most four combinations. They go to
    // the named control itself, whichever widget had the focus before.
    for (int i = 0; i < sequence.count(); ++i)
        QTest::keyClick(target, sequence[i].key(), sequence[i].keyboardModifiers());
    return settle();
}

// Nothing is selected or cleared first and no end of editing is signalled, unlike type(), so the
// control receives bare key presses, such as letters that search in a list.
Driver& Driver::lettersIn(const std::string& control, const std::string& letters) {
    QWidget* target = find(control);
    target->setFocus();
    QTest::keyClicks(target, q(letters));
    return settle();
}

int Driver::current(const std::string& control) {
    settle();
    auto* view = qobject_cast<QAbstractItemView*>(find(control));
    if (!view) throw std::runtime_error{"\"" + control + "\" is not a list"};
    // Rows count from 0; -1 means that the list has no current row.
    return view->currentIndex().isValid() ? view->currentIndex().row() : -1;
}

// Lists what the user could act on at this moment. A message box, or else a popup menu, is
// reported alone, because it stands in the way of the windows below. Otherwise the calendar is
// described if it is open, and the newest window if not.
std::vector<Driver::Control> Driver::controls() {
    settle();
    using Kind = Control::Kind;
    std::vector<Control> out;
    if (QMessageBox* box = messageBox()) {
        for (QAbstractButton* b : box->buttons()) out.push_back({Kind::Answer, s(plain(b->text()))});
        return out;
    }
    if (QMenu* menu = popupMenu()) {
        Control popup{Kind::Popup, "popup"};
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->text().isEmpty()) popup.items.push_back(s(action->text()));
        out.push_back(std::move(popup));
        return out;
    }
    QWidget* scope = calendarDialog();
    if (!scope) scope = activeWindow();
    if (!scope) return out;
    // Either form can be handed back to find(), which accepts an object name as well as a caption.
    auto named = [](QWidget* w, const QString& caption) {
        return w->objectName().isEmpty() ? s(plain(caption)) : s(w->objectName());
    };
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        // Leaves out what the user cannot reach: hidden controls, such as those on the other pages
        // of a sheet, disabled ones, and children that are windows of their own, such as the list
        // that drops from a combo box.
        if (!w->isVisibleTo(scope) || !w->isEnabled() || w->window() != scope) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i))
                    out.push_back({Kind::Tab, s(tabs->objectName()) + "|" + s(plain(tabs->tabText(i)))});
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // A tool button with a menu of its own (the calendar's month) runs that menu in a
            // loop of its own, which a driver on the GUI thread could not get out of.
            auto* tool = qobject_cast<QToolButton*>(w);
            std::string name = named(button, button->text());
            // Buttons directly inside a tab bar, such as its scroll arrows, belong to the sheet
            // and are left out.
            if (!name.empty() && !qobject_cast<QTabBar*>(w->parentWidget()) && !(tool && tool->menu()))
                out.push_back({Kind::Button, name});
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            // The editor inside a drop list or a spin box is theirs to fill.
            if (!line->isReadOnly() && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !line->objectName().isEmpty())
                out.push_back({Kind::Entry, s(line->objectName())});
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            if (!memo->isReadOnly() && !memo->objectName().isEmpty())
                out.push_back({Kind::Memo, s(memo->objectName())});
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            if (!spin->objectName().isEmpty())
                out.push_back({Kind::Spin,
                               s(spin->objectName()),
                               {std::to_string(spin->minimum()), std::to_string(spin->maximum())}});
        } else if (auto* drop = qobject_cast<QComboBox*>(w)) {
            Control c{Kind::Drop, s(drop->objectName())};
            for (int i = 0; i < drop->count(); ++i) c.items.push_back(s(drop->itemText(i)));
            // A drop list without items offers nothing to pick, so it is left out; the same holds
            // for a tree without rows.
            if (!c.name.empty() && !c.items.empty()) out.push_back(std::move(c));
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            Control c{Kind::Tree, s(tree->objectName())};
            for (QTreeWidgetItemIterator it{tree}; *it; ++it) c.items.push_back(s((*it)->text(0)));
            if (!c.name.empty() && !c.items.empty()) out.push_back(std::move(c));
        } else if (auto* view = qobject_cast<QTableView*>(w)) {
            // An empty list is still reported, with 0 rows and its number of columns; its heading
            // can be clicked even so.
            if (!view->objectName().isEmpty() && view->model())
                out.push_back({Kind::List,
                               s(view->objectName()),
                               {},
                               view->model()->rowCount(),
                               view->model()->columnCount()});
        }
    }
    return out;
}

std::string Driver::messageText() {
    QMessageBox* box = messageBox();
    // The result is empty when no message is open, so callers use it to tell whether there is one.
    return box ? s(box->text()) : std::string{};
}

std::vector<std::string> Driver::windowTitles() {
    std::vector<std::string> out;
    for (QWidget* w : openWindows()) out.push_back(s(w->windowTitle()));
    return out;
}

}  // namespace ui

namespace ui {

Driver& Driver::closeEverything() {
    // Up to 50 answers or Escapes; an option with nothing left on screen is still letting go of
    // what it holds (its connection among them), which on a busy machine takes a while: that wait
    // is bounded by the driver's timeout, not by a count of rounds.
    QElapsedTimer leaving;
    leaving.start();
    for (int presses = 0; presses < 50 && runningOptions() > 0;) {
        settle();
        if (QMessageBox* box = messageBox()) {
            // Escape on a box without an escape button would do nothing and its option would wait
            // on, so the last button is clicked instead.
            QAbstractButton* escape = box->escapeButton();
            (escape ? escape : box->buttons().back())->click();
            ++presses;
        } else if (QWidget* window = activeWindow()) {
            // The key goes to the window itself and not to its focused control, so an entry or a
            // list cannot use it up.
            window->activateWindow();
            QApplication::setActiveWindow(window);
            QTest::keyClick(window, Qt::Key_Escape);
            ++presses;
        } else if (leaving.elapsed() > timeoutMs_) {
            break;
        } else {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
    }
    settle();
    // Reached after the last option ended, the fiftieth press or the timeout, so the count is
    // asked again to tell success from giving up.
    if (runningOptions() > 0) throw std::runtime_error{"options still running after closing every window"};
    return *this;
}

Driver& Driver::capture(const std::string& pngPath) {
    settle();
    QWidget* window = messageBox();
    if (!window) window = activeWindow();
    if (!window) throw std::runtime_error{"no window to capture"};
    // The widget is drawn straight into the picture, which works offscreen too and leaves out the
    // frame of the desktop. The format is PNG whatever the ending of the name.
    if (!window->grab().save(q(pngPath), "PNG")) throw std::runtime_error{"could not write " + pngPath};
    return *this;
}

}  // namespace ui
