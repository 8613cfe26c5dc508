// A window on screen: its shortcuts, its placement, the option's updates applied to its
// controls, and what the user does posted back to the option.

#include "runtime/ui/gui_window.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "runtime/ui/application.hpp"
#include "runtime/ui/gui_internal.hpp"
#include "runtime/ui/gui_models.hpp"
#include "runtime/ui/pages_view.hpp"

namespace ui::gui::detail {

// Updates from the option enter through apply(), which finds each control by id and changes its
// widget while quiet_ is set. What the user does leaves as events carrying the window's id; post()
// and postList() drop theirs while quiet_ is set, so a change made by the program does not return
// as the user's. Closing takes two steps: the frame's close is refused and sent as a request, and
// the window goes only after closeByProgram() has set programClose_. Placement is restored last in
// the constructor and saved just before that close.
GuiWindow::GuiWindow(Option* option, int id, QWidget* parent, const std::string& title,
                     std::string placementKey, const Profile& root)
    : QWidget{parent, Qt::Window}, option_{option}, id_{id}, placementKey_{std::move(placementKey)} {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(q(title));
    if (parent) setWindowModality(Qt::WindowModal);
    setObjectName(q("window:" + title));
    setProperty("windowOrder", id);
    auto* layout = new QVBoxLayout{this};
    layout->addWidget(make(root));
    auto* esc = new QShortcut{QKeySequence{Qt::Key_Escape}, this};
    connect(esc, &QShortcut::activated, this, [this] { escape(); });
    auto* help = new QShortcut{QKeySequence{Qt::ALT | Qt::Key_F11}, this};
    connect(help, &QShortcut::activated, this, [this] {
        send(option_, Event{Event::Key, id_, 0, {}, static_cast<int>(0)});
    });
    auto* security = new QShortcut{QKeySequence{Qt::ALT | Qt::Key_F12}, this};
    connect(security, &QShortcut::activated, this, [this] {
        send(option_, Event{Event::Key, id_, 0, {}, static_cast<int>(1)});
    });
    // The field history key: the suite's Control with the quote key, in the focused entry.
    auto history = new QShortcut{QKeySequence{Qt::CTRL | Qt::Key_Apostrophe}, this};
    connect(history, &QShortcut::activated, this, [this] {
        send(option_, Event{Event::Key, id_, focusedControl(), {}, static_cast<int>(2)});
    });
    adjustSize();
    restorePlacement();
}

// The flag has to be set before close(), because closeEvent() reads it to tell this close from the
// user's. With WA_DeleteOnClose the accepted close also deletes the window, so it must not be used
// afterwards.
void GuiWindow::closeByProgram() {
    programClose_ = true;
    savePlacement();
    close();
}

void GuiWindow::apply(const std::vector<Update>& updates) {
    for (const Update& u : updates) {
        auto it = controls_.find(u.control);
        // An update for a control this window does not have is skipped, and the rest still apply.
        if (it == controls_.end()) continue;
        Control& c = it->second;
        // The guard puts back the earlier value, not plain false, so the nested guards in
        // fillTree() and setCurrent() leave quiet_ set until this update is done.
        QScopedValueRollback guard{quiet_, true};
        switch (u.what) {
            case Update::Text:
                setText(c, u.text);
                break;
            case Update::Enabled:
                c.widget->setEnabled(u.flag);
                if (c.label) c.label->setEnabled(u.flag);
                break;
            case Update::Visible:
                c.widget->setVisible(u.flag);
                if (c.label) c.label->setVisible(u.flag);
                break;
            case Update::Focus:
                c.focus()->setFocus();
                break;
            case Update::Refocus:
                c.focus()->setFocus();
                if (auto* line = qobject_cast<QLineEdit*>(c.focus())) line->selectAll();
                // Sent directly: post() would drop it, since quiet_ is set here.
                send(option_, Event{Event::RefocusDone, id_, c.profile.id});
                break;
            case Update::Caption:
                // A button carries its own caption; otherwise the label beside the control is
                // preferred to the control itself, and a group box takes the text as its title.
                if (auto* button = qobject_cast<QAbstractButton*>(c.widget))
                    button->setText(q(u.text));
                else if (auto* label = qobject_cast<QLabel*>(c.label ? c.label : c.widget))
                    label->setText(q(u.text));
                else if (auto* box = qobject_cast<QGroupBox*>(c.widget))
                    box->setTitle(q(u.text));
                break;
            case Update::Rows:
                if (c.model) c.model->setRows(u.rows);
                break;
            case Update::Page:
                if (c.model) c.model->addPage(u.index, u.rows);
                break;
            case Update::Reload:
                if (c.model) {
                    // Rows put before the first: the rows on screen stay on screen.
                    auto* view = qobject_cast<QTableView*>(c.widget);
                    // The top row must be read before the reload replaces the rows; -1 means there
                    // is nothing to hold in place.
                    int top = view && u.shift != 0 ? view->rowAt(0) : -1;
                    c.model->reload(u.total, u.index, u.rows, u.generation);
                    // With row 12 at the top and 50 rows put before the first, the same row is now
                    // 62 and is scrolled back to the top, if the new total is above 62.
                    if (top >= 0 && top + u.shift < u.total)
                        view->scrollTo(c.model->index(top + u.shift, 0), QAbstractItemView::PositionAtTop);
                }
                break;
            case Update::Grow:
                if (c.model) c.model->grow(u.total);
                break;
            case Update::TreeRows:
                if (c.tree) fillTree(c, u.treeRows);
                break;
            case Update::Current:
                // A set flag asks for the view to stay where it is, hence the negation.
                setCurrent(c, u.index, !u.flag);
                break;
            case Update::Items:
                if (auto* drop = qobject_cast<QComboBox*>(c.widget)) {
                    // Clearing loses the choice, so it is found again by its text; when no item
                    // matches, findText() gives -1 and the box shows no choice.
                    drop->clear();
                    for (const auto& item : u.items) drop->addItem(q(item));
                    drop->setCurrentIndex(drop->findText(q(u.text)));
                }
                break;
        }
    }
}

void GuiWindow::closeEvent(QCloseEvent* event) {
    if (programClose_) {
        // The id leaves windows() before Qt deletes the window.
        windows().erase(id_);
        event->accept();
        return;
    }
    event->ignore();
    send(option_, Event{Event::CloseRequest, id_});
}

int GuiWindow::focusedControl() const {
    QWidget* focused = QApplication::focusWidget();
    // Compares with the widget that takes the input, so an entry inside a container is found by
    // its editor.
    for (const auto& [id, c] : controls_)
        if (focused && c.focus() == focused) return id;
    return 0;
}

void GuiWindow::post(Event::Type type, int control, std::string text, int index) {
    if (quiet_) return;
    send(option_, Event{type, id_, control, std::move(text), index});
}

void GuiWindow::postList(Event::Type type, int control, QTableView* view, int row) {
    if (quiet_) return;
    Event event{type, id_, control, {}, row};
    // A row number only means something together with the load of rows it was read from, so the
    // model's generation travels with it.
    if (auto* model = dynamic_cast<RowsModel*>(view->model())) event.generation = model->generation();
    send(option_, std::move(event));
}

// The member pointer lets one loop serve both isCancel and isDefault. The controls are walked in
// id order, so the lowest id wins, and returning right after the click presses one button at most.
// The cast is unchecked: the flags belong only on controls whose widget is a QPushButton.
bool GuiWindow::clickFirst(bool Profile::*flag) {
    for (auto& [id, c] : controls_)
        if (c.profile.*flag && c.widget->isEnabled() && c.widget->isVisible()) {
            static_cast<QPushButton*>(c.widget)->click();
            return true;
        }
    return false;
}

// Esc presses the cancel button, or else asks the option to close the window.
void GuiWindow::escape() {
    // A cancel button that is disabled or hidden does not count, so Esc then sends the close
    // request instead.
    if (!clickFirst(&Profile::isCancel)) send(option_, Event{Event::CloseRequest, id_});
}

// Enter in an entry presses the default button, when there is one.
void GuiWindow::pressDefault() {
    clickFirst(&Profile::isDefault);
}

// The window's size and position are kept in the INI file under this group.
QString GuiWindow::placementGroup() const {
    return q("Ventanas/" + placementKey_);
}

void GuiWindow::restorePlacement() {
    // Without a key or an INI file nothing is remembered, and the size from adjustSize() stands.
    if (placementKey_.empty() || Application::iniFile().empty()) return;
    QSettings ini{q(Application::iniFile()), QSettings::IniFormat};
    QByteArray geometry = ini.value(placementGroup() + "/Geometria").toByteArray();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
}

void GuiWindow::savePlacement() {
    if (placementKey_.empty() || Application::iniFile().empty()) return;
    QSettings ini{q(Application::iniFile()), QSettings::IniFormat};
    ini.setValue(placementGroup() + "/Geometria", saveGeometry());
}

void GuiWindow::fillTree(Control& c, const std::vector<TreeRow>& rows) {
    QScopedValueRollback guard{quiet_, true};
    c.tree->clear();
    // clear() deleted the items, so the pointers kept to them must go too.
    c.treeItems.clear();
    std::vector<QTreeWidgetItem*> parents;  // parents[k] = last item at depth k
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The sign only tells collapsed from open, so depth comes from the absolute value: levels
        // 1, 2, -2, 3 give depths 0, 1, 1, 2. A level of 0 counts as 1.
        int depth = std::max(1, std::abs(rows[i].level)) - 1;
        // A level that skips steps hangs from the last item: level 4 straight after level 1 has
        // depth 3, cut to 1, and becomes its child.
        if (depth > static_cast<int>(parents.size())) depth = static_cast<int>(parents.size());
        // Drops the items at this depth and deeper, which leaves the new item's parent at the
        // back.
        parents.resize(static_cast<std::size_t>(depth));
        auto* item = parents.empty() ? new QTreeWidgetItem{c.tree} : new QTreeWidgetItem{parents.back()};
        item->setText(0, q(rows[i].text));
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        parents.push_back(item);
        c.treeItems.push_back(item);
    }
    // Done once the whole tree is built: level 2 opens its item, -2 leaves it closed.
    for (std::size_t i = 0; i < rows.size(); ++i) c.treeItems[i]->setExpanded(rows[i].level > 0);
}

// An index out of range leaves a tree as it was but clears a list's selection.
void GuiWindow::setCurrent(Control& c, int index, bool scroll) {
    QScopedValueRollback guard{quiet_, true};
    if (c.tree) {
        if (index >= 0 && index < static_cast<int>(c.treeItems.size())) {
            QTreeWidgetItem* item = c.treeItems[static_cast<std::size_t>(index)];
            // Opens every ancestor, since an item under a collapsed one could not be seen.
            for (auto* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
            c.tree->setCurrentItem(item);
            c.tree->scrollToItem(item);
        }
    } else if (auto* view = qobject_cast<QTableView*>(c.widget)) {
        if (index >= 0 && c.model && index < c.model->rowCount({})) {
            bool autoScroll = view->hasAutoScroll();
            // Selecting a row also makes it current, which scrolls the view by itself while
            // auto-scroll is on; it is off for the call when the view must stay put, then put back
            // as it was.
            view->setAutoScroll(scroll && autoScroll);
            view->selectRow(index);
            view->setAutoScroll(autoScroll);
            if (scroll) view->scrollTo(c.model->index(index, 0));
        } else {
            view->clearSelection();
        }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(c.widget)) {
        tabs->setCurrentIndex(index);
    } else if (auto* pages = dynamic_cast<PagesView*>(c.widget)) {
        pages->setPage(index);
    }
}

// What the text means depends on the widget: the choice shown in a drop, "1" for a ticked check, a
// number for a spin, the caption of the chosen radio button, the zoom for pages. The page itself
// is set by setCurrent().
void GuiWindow::setText(Control& c, const std::string& text) {
    QWidget* w = c.focus();
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(q(text));
        line->setModified(false);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->setPlainText(q(text));
    } else if (auto* drop = qobject_cast<QComboBox*>(w)) {
        drop->setCurrentIndex(drop->findText(q(text)));
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setChecked(text == "1");
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // Text that does not start with a number reads as 0, and the spin box keeps the value
        // within its own range.
        spin->setValue(std::atoi(text.c_str()));
    } else if (c.radios) {
        for (auto* button : c.radios->buttons()) button->setChecked(s(button->text()) == text);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(q(text));
    } else if (auto* pages = dynamic_cast<PagesView*>(w)) {
        pages->setZoom(q(text));
    }
}

bool GuiWindow::eventFilter(QObject* watched, QEvent* event) {
    // The text is posted at each loss of focus, changed or not, also when another window becomes
    // active; a read-only memo posts nothing. The event is then passed on, so the memo still
    // handles it.
    if (event->type() == QEvent::FocusOut)
        if (auto* memo = qobject_cast<QPlainTextEdit*>(watched))
            for (auto& [id, c] : controls_)
                if (c.widget == memo && !memo->isReadOnly())
                    post(Event::Accepted, id, s(memo->toPlainText()));
    return QWidget::eventFilter(watched, event);
}

}  // namespace ui::gui::detail
