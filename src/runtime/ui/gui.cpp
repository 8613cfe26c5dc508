// The screen side of the windows, on the GUI thread: widgets built from the copies that option
// threads send, and what the user does posted back to the option as events.

#include "runtime/ui/gui.hpp"

#include <sys/eventfd.h>
#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "runtime/ui/application.hpp"
#include "runtime/ui/option.hpp"
#include "runtime/ui/pages_view.hpp"
#include "runtime/values/picture.hpp"

namespace ui::gui {
namespace {

std::atomic<int> gPending{0};

QString q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string s(const QString& text) {
    return text.toUtf8().toStdString();
}
QColor colour(int rgb) {
    return QColor{(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
}

void send(Option* option, Event event) {
    postIfRunning(option, std::move(event));
}

// A file that the program ships, by its name: as given when it exists there (or is absolute),
// else in the program's resources folder.
QString resourceFile(const std::string& name) {
    QString file = q(name);
    if (file.isEmpty() || QFileInfo{file}.isAbsolute() || QFileInfo::exists(file)) return file;
    QString shipped = QStringLiteral(DOTACION_RESOURCE_DIR "/") + file;
    return QFileInfo::exists(shipped) ? shipped : file;
}

// The role under which a cell tells which of its column's icons it shows (for the test driver).
constexpr int kIconRole = Qt::UserRole + 1;

// Rows of a list as the option last sent them. A paged list knows how many rows it has and
// holds the pages it was sent; a row of a page it lacks shows blank while it asks for the page.
class RowsModel final : public QAbstractTableModel {
  public:
    RowsModel(std::vector<ListColumn> columns, QObject* parent, std::function<void(int)> askPage = {})
        : QAbstractTableModel{parent}, columns_{std::move(columns)}, askPage_{std::move(askPage)} {
        for (const ListColumn& column : columns_) {
            std::vector<QIcon> icons;
            for (const std::string& file : column.icons) icons.emplace_back(resourceFile(file));
            icons_.push_back(std::move(icons));
        }
    }
    void setRows(std::vector<ListRow> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        total_ = -1;
        endResetModel();
    }
    // A paged list: `total` rows, of which `rows` start at `offset`; `generation` numbers the
    // reloads, and what the user does on these rows carries it back.
    void reload(int total, int offset, std::vector<ListRow> rows, int generation) {
        beginResetModel();
        total_ = total;
        generation_ = generation;
        pages_.clear();
        asked_.clear();
        asked_.insert(offset);
        pages_[offset] = std::move(rows);
        endResetModel();
    }
    void addPage(int offset, std::vector<ListRow> rows) {
        int count = std::min(static_cast<int>(rows.size()), std::max(0, total_ - offset));
        pages_[offset] = std::move(rows);
        if (count > 0) emit dataChanged(index(offset, 0), index(offset + count - 1, columnCount({}) - 1));
    }
    // Rows added after the last one; the rows before keep their places.
    void grow(int total) {
        if (total_ < 0 || total <= total_) return;
        beginInsertRows({}, total_, total - 1);
        total_ = total;
        endInsertRows();
    }
    int generation() const { return generation_; }
    int rowCount(const QModelIndex& parent) const override {
        if (parent.isValid()) return 0;
        return total_ >= 0 ? total_ : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    const ListRow* rowAt(int r) const {
        if (total_ < 0)
            return r < static_cast<int>(rows_.size()) ? &rows_[static_cast<std::size_t>(r)] : nullptr;
        int start = r / kPageSize * kPageSize;
        auto page = pages_.find(start);
        if (page != pages_.end() && r - start < static_cast<int>(page->second.size()))
            return &page->second[static_cast<std::size_t>(r - start)];
        if (askPage_ && asked_.insert(start).second) askPage_(start);
        return nullptr;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const ListRow* found = rowAt(index.row());
        if (!found) return {};
        const ListRow& row = *found;
        auto column = static_cast<std::size_t>(index.column());
        int icon = column < row.icons.size() ? row.icons[column] : -1;
        bool hasIcon = icon >= 0 && icon < static_cast<int>(icons_[column].size());
        switch (role) {
            case Qt::DisplayRole:
                return column < row.cells.size() ? q(row.cells[column]) : QString{};
            case Qt::DecorationRole:
                return hasIcon ? QVariant{icons_[column][static_cast<std::size_t>(icon)]} : QVariant{};
            case kIconRole:
                return hasIcon ? icon : -1;
            case Qt::TextAlignmentRole:
                return QVariant{static_cast<int>((columns_[column].align == Align::Right    ? Qt::AlignRight
                                                  : columns_[column].align == Align::Center ? Qt::AlignHCenter
                                                                                            : Qt::AlignLeft) |
                                                 Qt::AlignVCenter)};
            case Qt::ForegroundRole:
                return row.foreground >= 0 ? QVariant{colour(row.foreground)} : QVariant{};
            case Qt::BackgroundRole:
                return row.background >= 0 ? QVariant{colour(row.background)} : QVariant{};
            default:
                return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal) return {};
        const ListColumn& column = columns_[static_cast<std::size_t>(section)];
        if (role == Qt::DisplayRole) return q(column.header);
        if (role == Qt::ToolTipRole && !column.tip.empty()) return q(column.tip);
        return {};
    }

  private:
    std::vector<ListColumn> columns_;
    std::vector<std::vector<QIcon>> icons_;
    std::function<void(int)> askPage_;
    std::vector<ListRow> rows_;
    int total_ = -1;
    int generation_ = 0;
    std::map<int, std::vector<ListRow>> pages_;  // by the first row of each page
    mutable std::set<int> asked_;
};

// Column headings in two tiers where columns are grouped: the group's heading spans its columns
// above their own; a column of no group takes both tiers.
class GroupedHeader final : public QHeaderView {
  public:
    GroupedHeader(std::vector<ListColumn> columns, QWidget* parent)
        : QHeaderView{Qt::Horizontal, parent}, columns_{std::move(columns)} {
        setSectionsClickable(true);
        setDefaultAlignment(Qt::Alignment{Qt::AlignCenter} |
                            Qt::Alignment{static_cast<int>(Qt::TextWordWrap)});
    }
    int groupTier() const { return fontMetrics().lineSpacing() + 6; }
    // The group's tier takes one line; the columns' own headings below it have room for two.
    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        size.setHeight(std::max(size.height(), groupTier() + 2 * fontMetrics().lineSpacing() + 8));
        return size;
    }

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        const std::string& group = columns_[static_cast<std::size_t>(logical)].group;
        if (group.empty()) {
            QHeaderView::paintSection(painter, rect, logical);
            return;
        }
        int first = logical, last = logical;
        while (first > 0 && columns_[static_cast<std::size_t>(first) - 1].group == group) --first;
        while (last + 1 < static_cast<int>(columns_.size()) &&
               columns_[static_cast<std::size_t>(last) + 1].group == group)
            ++last;
        int half = groupTier();
        int left = sectionViewportPosition(first);
        int right = sectionViewportPosition(last) + sectionSize(last);
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect{left, rect.top(), right - left, half};
        option.text = q(group);
        option.textAlignment = Qt::AlignCenter;
        option.section = logical;
        option.position = QStyleOptionHeader::Middle;
        painter->save();
        painter->setClipRect(QRect{rect.left(), rect.top(), rect.width(), half});
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
        QHeaderView::paintSection(
            painter, QRect{rect.left(), rect.top() + half, rect.width(), rect.height() - half}, logical);
    }

  private:
    std::vector<ListColumn> columns_;
};

// A list's view. Over a table, Home and End (with or without Ctrl) go to the table's first and
// last rows, which the option may have to read first; and in a list with a step locator the
// letters typed go to the option, which finds them in the whole table, not only in the rows
// that the screen holds.
class ListView final : public QTableView {
  public:
    ListView(bool paged, bool typed) : paged_{paged}, typed_{typed} {}
    std::function<void(int)> onEdge;
    std::function<void(const QString&)> onTyped;

    void keyboardSearch(const QString& search) override {
        if (!typed_ || !onTyped) {
            QTableView::keyboardSearch(search);
            return;
        }
        // Letters typed in quick succession make one text, as the view's own search does.
        if (!typing_.isValid() || typing_.elapsed() > QApplication::keyboardInputInterval())
            typedText_.clear();
        typing_.start();
        typedText_ += search;
        onTyped(typedText_);
    }

  protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        if (paged_ && onEdge && (action == MoveHome || action == MoveEnd)) {
            onEdge(action == MoveEnd ? 1 : 0);
            return currentIndex();
        }
        return QTableView::moveCursor(action, modifiers);
    }

  private:
    bool paged_, typed_;
    QElapsedTimer typing_;
    QString typedText_;
};

bool captioned(const Profile& c) {
    return !c.caption.empty() && (c.kind == Kind::Entry || c.kind == Kind::Memo || c.kind == Kind::Drop ||
                                  c.kind == Kind::Spin || (c.kind == Kind::Label && !c.name.empty()));
}

class GuiWindow;
std::map<int, GuiWindow*>& windows() {
    static std::map<int, GuiWindow*> map;
    return map;
}

class GuiWindow final : public QWidget {
  public:
    GuiWindow(Option* option, int id, QWidget* parent, const std::string& title, std::string placementKey,
              const Profile& root)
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

    void closeByProgram() {
        programClose_ = true;
        savePlacement();
        close();
    }

    void apply(const std::vector<Update>& updates) {
        for (const Update& u : updates) {
            auto it = controls_.find(u.control);
            if (it == controls_.end()) continue;
            Control& c = it->second;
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
                    send(option_, Event{Event::RefocusDone, id_, c.profile.id});
                    break;
                case Update::Caption:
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
                        int top = view && u.shift != 0 ? view->rowAt(0) : -1;
                        c.model->reload(u.total, u.index, u.rows, u.generation);
                        if (top >= 0 && top + u.shift < u.total)
                            view->scrollTo(c.model->index(top + u.shift, 0),
                                           QAbstractItemView::PositionAtTop);
                    }
                    break;
                case Update::Grow:
                    if (c.model) c.model->grow(u.total);
                    break;
                case Update::TreeRows:
                    if (c.tree) fillTree(c, u.treeRows);
                    break;
                case Update::Current:
                    setCurrent(c, u.index, !u.flag);
                    break;
                case Update::Items:
                    if (auto* drop = qobject_cast<QComboBox*>(c.widget)) {
                        drop->clear();
                        for (const auto& item : u.items) drop->addItem(q(item));
                        drop->setCurrentIndex(drop->findText(q(u.text)));
                    }
                    break;
            }
        }
    }

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (programClose_) {
            windows().erase(id_);
            event->accept();
            return;
        }
        event->ignore();
        send(option_, Event{Event::CloseRequest, id_});
    }

  private:
    struct Control {
        Profile profile;
        QWidget* widget = nullptr;  // what is shown (a container for an entry with buttons)
        QWidget* editor = nullptr;  // what takes the input
        QLabel* label = nullptr;
        RowsModel* model = nullptr;
        QTreeWidget* tree = nullptr;
        QButtonGroup* radios = nullptr;
        std::vector<QTreeWidgetItem*> treeItems;
        QWidget* focus() const { return editor ? editor : widget; }
    };

    int characterWidth() const { return fontMetrics().averageCharWidth(); }

    // The id of the control whose editor has the focus, 0 when none.
    int focusedControl() const {
        QWidget* focused = QApplication::focusWidget();
        for (const auto& [id, c] : controls_)
            if (focused && c.focus() == focused) return id;
        return 0;
    }

    void post(Event::Type type, int control, std::string text = {}, int index = -1) {
        if (quiet_) return;
        send(option_, Event{type, id_, control, std::move(text), index});
    }
    // An event on a list's row, with the reload of the rows that the user saw.
    void postList(Event::Type type, int control, QTableView* view, int row) {
        if (quiet_) return;
        Event event{type, id_, control, {}, row};
        if (auto* model = dynamic_cast<RowsModel*>(view->model())) event.generation = model->generation();
        send(option_, std::move(event));
    }

    void escape() {
        for (auto& [id, c] : controls_)
            if (c.profile.isCancel && c.widget->isEnabled() && c.widget->isVisible()) {
                static_cast<QPushButton*>(c.widget)->click();
                return;
            }
        send(option_, Event{Event::CloseRequest, id_});
    }

    void pressDefault() {
        for (auto& [id, c] : controls_)
            if (c.profile.isDefault && c.widget->isEnabled() && c.widget->isVisible()) {
                static_cast<QPushButton*>(c.widget)->click();
                return;
            }
    }

    QString placementGroup() const { return q("Ventanas/" + placementKey_); }

    void restorePlacement() {
        if (placementKey_.empty() || Application::iniFile().empty()) return;
        QSettings ini{q(Application::iniFile()), QSettings::IniFormat};
        QByteArray geometry = ini.value(placementGroup() + "/Geometria").toByteArray();
        if (!geometry.isEmpty()) restoreGeometry(geometry);
    }

    void savePlacement() {
        if (placementKey_.empty() || Application::iniFile().empty()) return;
        QSettings ini{q(Application::iniFile()), QSettings::IniFormat};
        ini.setValue(placementGroup() + "/Geometria", saveGeometry());
    }

    // Puts a child into a box, with its caption beside it when it has one.
    void addTo(QBoxLayout* box, const Profile& child) {
        if (child.kind == Kind::Stretch) {
            box->addStretch(1);
            return;
        }
        QWidget* widget = make(child);
        if (captioned(child)) {
            auto* pair = new QWidget;
            auto* row = new QHBoxLayout{pair};
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(controls_[child.id].label);
            row->addWidget(widget, 1);
            widget = pair;
        }
        box->addWidget(widget);
    }

    QWidget* container(const Profile& profile, QBoxLayout* box) {
        auto* w = new QWidget;
        w->setLayout(box);
        box->setContentsMargins(0, 0, 0, 0);
        for (const Profile& child : profile.children) addTo(box, child);
        remember(profile, w);
        return w;
    }

    void remember(const Profile& profile, QWidget* widget, QWidget* editor = nullptr) {
        Control& c = controls_[profile.id];
        c.profile = profile;
        c.profile.children.clear();
        c.widget = widget;
        c.editor = editor;
        if (!profile.name.empty()) (editor ? editor : widget)->setObjectName(q(profile.name));
        if (!profile.tip.empty()) (editor ? editor : widget)->setToolTip(q(profile.tip));
        if (profile.disabled) widget->setEnabled(false);
        if (profile.hidden) widget->setVisible(false);
        if (captioned(profile)) {
            c.label = new QLabel{q(profile.caption)};
            c.label->setBuddy(editor ? editor : widget);
            if (profile.disabled) c.label->setEnabled(false);
            if (profile.hidden) c.label->setVisible(false);
        }
    }

    QWidget* make(const Profile& profile) {
        switch (profile.kind) {
            case Kind::Column:
                return container(profile, new QVBoxLayout);
            case Kind::Row:
                return container(profile, new QHBoxLayout);
            case Kind::Buttons: {
                auto* box = new QHBoxLayout;
                auto* w = new QWidget;
                w->setLayout(box);
                box->setContentsMargins(0, 6, 0, 0);
                box->addStretch(1);
                for (const Profile& child : profile.children) box->addWidget(make(child));
                remember(profile, w);
                return w;
            }
            case Kind::Form: {
                auto* w = new QWidget;
                auto* form = new QFormLayout{w};
                form->setContentsMargins(0, 0, 0, 0);
                form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
                form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                for (const Profile& child : profile.children) {
                    QWidget* widget = make(child);
                    if (captioned(child))
                        form->addRow(controls_[child.id].label, widget);
                    else
                        form->addRow(widget);
                }
                remember(profile, w);
                return w;
            }
            case Kind::Group: {
                auto* box = new QGroupBox{q(profile.caption)};
                auto* inner = new QVBoxLayout{box};
                for (const Profile& child : profile.children) addTo(inner, child);
                remember(profile, box);
                return box;
            }
            case Kind::Sheet: {
                auto* tabs = new QTabWidget;
                for (const Profile& tab : profile.children) {
                    auto* page = new QWidget;
                    auto* box = new QVBoxLayout{page};
                    for (const Profile& child : tab.children) addTo(box, child);
                    tabs->addTab(page, q(tab.caption));
                    remember(tab, page);
                }
                if (profile.current >= 0) tabs->setCurrentIndex(profile.current);
                int id = profile.id;
                connect(tabs, &QTabWidget::currentChanged, this,
                        [this, id](int index) { post(Event::Selected, id, {}, index); });
                remember(profile, tabs);
                return tabs;
            }
            case Kind::Tab:
                return container(profile, new QVBoxLayout);
            case Kind::Stretch: {
                auto* w = new QWidget;
                w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
                return w;
            }
            case Kind::Entry:
                return makeEntry(profile);
            case Kind::Memo: {
                auto* memo = new QPlainTextEdit{q(profile.text)};
                memo->setReadOnly(profile.readOnly);
                memo->setMinimumHeight(fontMetrics().lineSpacing() * std::max(2, profile.height) + 10);
                memo->setMinimumWidth(characterWidth() * std::max(30, profile.width));
                memo->installEventFilter(this);
                remember(profile, memo);
                return memo;
            }
            case Kind::Drop: {
                auto* drop = new QComboBox;
                for (const auto& item : profile.items) drop->addItem(q(item));
                drop->setCurrentIndex(drop->findText(q(profile.text)));
                int id = profile.id;
                connect(drop, &QComboBox::activated, this,
                        [this, id, drop](int) { post(Event::Accepted, id, s(drop->currentText())); });
                remember(profile, drop);
                return drop;
            }
            case Kind::Check: {
                auto* check = new QCheckBox{q(profile.caption)};
                check->setChecked(profile.text == "1");
                int id = profile.id;
                connect(check, &QCheckBox::clicked, this,
                        [this, id](bool on) { post(Event::Accepted, id, on ? "1" : "0"); });
                remember(profile, check);
                return check;
            }
            case Kind::Radio: {
                auto* box = new QGroupBox{q(profile.caption)};
                auto* inner = new QVBoxLayout{box};
                auto* group = new QButtonGroup{box};
                for (std::size_t i = 0; i < profile.items.size(); ++i) {
                    auto* radio = new QRadioButton{q(profile.items[i])};
                    radio->setObjectName(q(profile.name + ":" + profile.items[i]));
                    radio->setChecked(profile.items[i] == profile.text);
                    group->addButton(radio, static_cast<int>(i));
                    inner->addWidget(radio);
                }
                int id = profile.id;
                connect(group, &QButtonGroup::idClicked, this, [this, id, profile](int index) {
                    post(Event::Accepted, id, profile.items[static_cast<std::size_t>(index)]);
                });
                remember(profile, box);
                controls_[profile.id].radios = group;
                return box;
            }
            case Kind::Spin: {
                auto* spin = new QSpinBox;
                spin->setRange(std::stoi(profile.items.at(0)), std::stoi(profile.items.at(1)));
                spin->setValue(std::atoi(profile.text.c_str()));
                spin->setAlignment(Qt::AlignRight);
                int id = profile.id;
                connect(spin, &QSpinBox::editingFinished, this,
                        [this, id, spin] { post(Event::Accepted, id, std::to_string(spin->value())); });
                remember(profile, spin);
                return spin;
            }
            case Kind::Button: {
                auto* button = new QPushButton{q(profile.caption)};
                // A "..." button of its own (a calendar of periods, a look-up beside a code) is as
                // narrow as the "..." that an entry carries, so that both read as the same thing.
                if (profile.caption == "...") {
                    QToolButton beside;
                    beside.setText(QStringLiteral("..."));
                    button->setFixedWidth(beside.sizeHint().width());
                }
                if (!profile.imagePath.empty()) button->setIcon(QIcon{resourceFile(profile.imagePath)});
                button->setAutoDefault(false);
                button->setDefault(profile.isDefault);
                int id = profile.id;
                connect(button, &QPushButton::clicked, this, [this, id] { post(Event::Accepted, id); });
                remember(profile, button);
                return button;
            }
            case Kind::Label: {
                auto* label = new QLabel{q(profile.name.empty() ? profile.caption : profile.text)};
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
                if (profile.numeric) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (!profile.name.empty()) {
                    label->setFrameShape(QFrame::StyledPanel);
                    label->setMinimumWidth(characterWidth() * std::max(4, profile.width) + 8);
                }
                remember(profile, label);
                return label;
            }
            case Kind::Pages: {
                int id = profile.id;
                auto* view = new PagesView{
                    profile.pages, [this, id](int page) { post(Event::Selected, id, {}, page); },
                    [this, id](const std::string& zoom) { post(Event::Changed, id, zoom); }};
                view->setZoom(q(profile.text));
                view->setPage(profile.current);
                remember(profile, view);
                return view;
            }
            case Kind::List:
                return makeList(profile);
            case Kind::Tree:
                return makeTree(profile);
            case Kind::Image: {
                auto* image = new QLabel;
                image->setFixedSize(characterWidth() * profile.width,
                                    fontMetrics().lineSpacing() * profile.height);
                image->setAlignment(Qt::AlignCenter);
                image->setFrameShape(QFrame::StyledPanel);
                QPixmap pixmap{resourceFile(profile.imagePath)};
                if (!pixmap.isNull()) image->setPixmap(pixmap.scaled(image->size(), Qt::KeepAspectRatio));
                remember(profile, image);
                return image;
            }
        }
        return new QWidget;
    }

    QWidget* makeEntry(const Profile& profile) {
        auto* line = new QLineEdit{q(profile.text)};
        line->setReadOnly(profile.readOnly);
        if (profile.numeric) line->setAlignment(Qt::AlignRight);
        int chars = profile.width > 0 ? std::min(profile.width, 60) : 20;
        line->setMinimumWidth(characterWidth() * (chars + 2) + 8);
        // A short entry declared so (a page number, a day count) keeps its width in a row.
        if (profile.width > 0 && profile.width <= 8) line->setMaximumWidth(line->minimumWidth());
        int id = profile.id;
        auto commit = [this, id, line] {
            if (!line->isModified()) return;
            line->setModified(false);
            post(Event::Accepted, id, s(line->text()));
        };
        connect(line, &QLineEdit::editingFinished, this, commit);
        connect(line, &QLineEdit::returnPressed, this, [this, commit] {
            commit();
            pressDefault();
        });
        if (!profile.hasLookup && !profile.isDate && profile.note.empty()) {
            remember(profile, line);
            return line;
        }
        auto* box = new QWidget;
        auto* row = new QHBoxLayout{box};
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(line);
        if (profile.isDate && !profile.readOnly) {
            auto* pick = new QToolButton;
            pick->setText(QStringLiteral("▾"));
            pick->setToolTip(QStringLiteral("Calendario"));
            pick->setObjectName(q(profile.name + ":calendario"));
            pick->setFocusPolicy(Qt::NoFocus);
            std::string picture = profile.picture.empty() ? "@d6." : profile.picture;
            connect(pick, &QToolButton::clicked, this, [this, line, picture, commit] {
                auto* menu = new QMenu{this};
                menu->setAttribute(Qt::WA_DeleteOnClose);
                auto* calendar = new QCalendarWidget;
                auto typed = values::parseDate(values::Picture{picture}, s(line->text()));
                if (typed && !typed->isNull())
                    calendar->setSelectedDate(QDate{typed->year(), static_cast<int>(typed->month()),
                                                    static_cast<int>(typed->dayOfMonth())});
                auto* action = new QWidgetAction{menu};
                action->setDefaultWidget(calendar);
                menu->addAction(action);
                connect(calendar, &QCalendarWidget::activated, menu, [=](QDate d) {
                    auto date = values::Date::fromYmd(d.year(), static_cast<unsigned>(d.month()),
                                                      static_cast<unsigned>(d.day()));
                    line->setText(q(std::string{values::format(values::Picture{picture}, date)}).trimmed());
                    line->setModified(true);
                    commit();
                    menu->close();
                });
                menu->popup(line->mapToGlobal(QPoint{0, line->height()}));
            });
            row->addWidget(pick);
        }
        if (profile.hasLookup) {
            auto* lookup = new QToolButton;
            lookup->setText(QStringLiteral("..."));
            lookup->setFocusPolicy(Qt::NoFocus);
            int button = profile.lookupId;
            connect(lookup, &QToolButton::clicked, this, [this, button, commit] {
                commit();
                post(Event::Accepted, button);
            });
            Profile named;
            named.id = profile.lookupId;
            named.kind = Kind::Button;
            named.name = profile.lookupName;
            remember(named, lookup);
            row->addWidget(lookup);
        }
        if (!profile.note.empty()) {
            auto* note = new QLabel{q(profile.note)};
            note->setObjectName(q(profile.name + ":nota"));
            row->addSpacing(characterWidth());
            row->addWidget(note);
            row->addStretch(1);
        }
        remember(profile, box, line);
        return box;
    }

    QWidget* makeList(const Profile& profile) {
        auto* view = new ListView{profile.total >= 0, profile.hasTyped};
        int id = profile.id;
        view->onEdge = [this, id, view](int last) { postList(Event::Edge, id, view, last); };
        view->onTyped = [this, id](const QString& text) { post(Event::Typed, id, s(text)); };
        auto* model =
            profile.total >= 0
                ? new RowsModel{profile.columns, view,
                                [this, id, view](int offset) { postList(Event::Fetch, id, view, offset); }}
                : new RowsModel{profile.columns, view};
        if (profile.total >= 0) {
            model->reload(profile.total, profile.rowsOffset, profile.rows, 0);
        } else {
            model->setRows(profile.rows);
        }
        bool grouped = std::any_of(profile.columns.begin(), profile.columns.end(),
                                   [](const ListColumn& column) { return !column.group.empty(); });
        if (grouped) view->setHorizontalHeader(new GroupedHeader{profile.columns, view});
        view->setModel(model);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setAlternatingRowColors(true);
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(fontMetrics().lineSpacing() + 6);
        view->horizontalHeader()->setStretchLastSection(true);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        int total = 0;
        for (std::size_t i = 0; i < profile.columns.size(); ++i) {
            int w = characterWidth() * (profile.columns[i].width + 2);
            // A column of width 0 holds a value that the rows need and the user does not read.
            if (profile.columns[i].width == 0) {
                view->setColumnHidden(static_cast<int>(i), true);
                continue;
            }
            view->setColumnWidth(static_cast<int>(i), w);
            total += w;
        }
        view->setMinimumWidth(std::min(total + 24, 1200));
        // A heading longer than its column wraps, on up to three lines, rather than being cut.
        QHeaderView* header = view->horizontalHeader();
        header->setHighlightSections(false);  // a bold heading would no longer fit its lines
        header->setDefaultAlignment(Qt::Alignment{Qt::AlignCenter} |
                                    Qt::Alignment{static_cast<int>(Qt::TextWordWrap)});
        int lines = fontMetrics().lineSpacing();
        int tallest = lines;
        for (std::size_t i = 0; i < profile.columns.size(); ++i) {
            if (profile.columns[i].width == 0) continue;
            QRect room{0, 0, view->columnWidth(static_cast<int>(i)) - 8, 10 * lines};
            tallest = std::max(
                tallest,
                fontMetrics().boundingRect(room, Qt::TextWordWrap, q(profile.columns[i].header)).height());
        }
        int headings = std::min(tallest, 3 * lines) + 8;
        if (auto* tiers = dynamic_cast<GroupedHeader*>(header)) headings += tiers->groupTier();
        header->setMinimumHeight(std::max(headings, header->sizeHint().height()));
        // Room for the rows asked for below the headings, and for the scroll bar of a list wider
        // than the window lets it be.
        int scrollBar = total + 24 > 1200 ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
        view->setMinimumHeight((lines + 6) * std::max(3, profile.height) + header->minimumHeight() +
                               scrollBar + 4);
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, id, view](const QModelIndex& now) { postList(Event::Selected, id, view, now.row()); });
        connect(view, &QTableView::activated, this, [this, id, view](const QModelIndex& index) {
            postList(Event::Activated, id, view, index.row());
        });
        connect(view, &QTableView::doubleClicked, this, [this, id, view](const QModelIndex& index) {
            postList(Event::Activated, id, view, index.row());
        });
        view->horizontalHeader()->setSectionsClickable(true);
        connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, id](int column) { post(Event::Heading, id, {}, column); });
        remember(profile, view);
        controls_[profile.id].model = model;
        if (profile.current >= 0) setCurrent(controls_[profile.id], profile.current);
        return view;
    }

    QWidget* makeTree(const Profile& profile) {
        auto* tree = new QTreeWidget;
        tree->setHeaderLabel(q(profile.caption));
        tree->setRootIsDecorated(true);
        tree->setUniformRowHeights(true);
        tree->setMinimumHeight((fontMetrics().lineSpacing() + 4) * std::max(5, profile.height));
        tree->setMinimumWidth(characterWidth() * 48);
        tree->setCursor(Qt::PointingHandCursor);
        if (profile.selectionBackground >= 0 || profile.selectionForeground >= 0) {
            QString css = QStringLiteral("QTreeWidget::item:selected { background: %1; color: %2; }")
                              .arg(colour(std::max(0, profile.selectionBackground)).name(),
                                   colour(std::max(0, profile.selectionForeground)).name());
            tree->setStyleSheet(css);
        }
        remember(profile, tree);
        Control& c = controls_[profile.id];
        c.tree = tree;
        fillTree(c, profile.treeRows);
        int id = profile.id;
        connect(tree, &QTreeWidget::currentItemChanged, this, [this, id](QTreeWidgetItem* item) {
            if (item) post(Event::Selected, id, {}, item->data(0, Qt::UserRole).toInt());
        });
        connect(tree, &QTreeWidget::itemActivated, this, [this, id](QTreeWidgetItem* item) {
            if (item) post(Event::Activated, id, {}, item->data(0, Qt::UserRole).toInt());
        });
        if (profile.current >= 0) setCurrent(c, profile.current);
        return tree;
    }

    void fillTree(Control& c, const std::vector<TreeRow>& rows) {
        QScopedValueRollback guard{quiet_, true};
        c.tree->clear();
        c.treeItems.clear();
        std::vector<QTreeWidgetItem*> parents;  // parents[k] = last item at depth k
        for (std::size_t i = 0; i < rows.size(); ++i) {
            int depth = std::max(1, std::abs(rows[i].level)) - 1;
            if (depth > static_cast<int>(parents.size())) depth = static_cast<int>(parents.size());
            parents.resize(static_cast<std::size_t>(depth));
            auto* item = parents.empty() ? new QTreeWidgetItem{c.tree} : new QTreeWidgetItem{parents.back()};
            item->setText(0, q(rows[i].text));
            item->setData(0, Qt::UserRole, static_cast<int>(i));
            parents.push_back(item);
            c.treeItems.push_back(item);
        }
        for (std::size_t i = 0; i < rows.size(); ++i) c.treeItems[i]->setExpanded(rows[i].level > 0);
    }

    void setCurrent(Control& c, int index, bool scroll = true) {
        QScopedValueRollback guard{quiet_, true};
        if (c.tree) {
            if (index >= 0 && index < static_cast<int>(c.treeItems.size())) {
                QTreeWidgetItem* item = c.treeItems[static_cast<std::size_t>(index)];
                for (auto* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
                c.tree->setCurrentItem(item);
                c.tree->scrollToItem(item);
            }
        } else if (auto* view = qobject_cast<QTableView*>(c.widget)) {
            if (index >= 0 && c.model && index < c.model->rowCount({})) {
                bool autoScroll = view->hasAutoScroll();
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

    void setText(Control& c, const std::string& text) {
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
            spin->setValue(std::atoi(text.c_str()));
        } else if (c.radios) {
            for (auto* button : c.radios->buttons()) button->setChecked(s(button->text()) == text);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(q(text));
        } else if (auto* pages = dynamic_cast<PagesView*>(w)) {
            pages->setZoom(q(text));
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut)
            if (auto* memo = qobject_cast<QPlainTextEdit*>(watched))
                for (auto& [id, c] : controls_)
                    if (c.widget == memo && !memo->isReadOnly())
                        post(Event::Accepted, id, s(memo->toPlainText()));
        return QWidget::eventFilter(watched, event);
    }

    Option* option_;
    int id_;
    std::string placementKey_;
    bool programClose_ = false;
    bool quiet_ = false;  // while the program changes a widget, its signals are not the user's
    std::map<int, Control> controls_;
};

QString lines(const std::string& text) {
    return q(text).replace(QLatin1Char('|'), QLatin1Char('\n'));
}

}  // namespace

QWidget* windowWidget(int window) {
    auto it = windows().find(window);
    return it == windows().end() ? nullptr : it->second;
}

// Tasks for the GUI thread wait in a queue of our own, and Qt's event queue only wakes the GUI
// thread up to run them: the hand-over is then visible to the tools that check for races.
std::mutex gTasksMutex;
std::deque<std::function<void()>> gTasks;

void runPendingTasks() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock{gTasksMutex};
            if (gTasks.empty()) return;
            task = std::move(gTasks.front());
            gTasks.pop_front();
        }
        task();
        --gPending;
    }
}

// The GUI thread sleeps on an event counter of the kernel; a post only bumps it, so that no
// object of Qt's is made on one thread and read on the other.
int gWakeFd = -1;

void installWaker() {
    if (gWakeFd >= 0) return;
    gWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    auto* notifier = new QSocketNotifier{gWakeFd, QSocketNotifier::Read, qApp};
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        eventfd_t count = 0;
        eventfd_read(gWakeFd, &count);
        runPendingTasks();
    });
}

void post(std::function<void()> task) {
    {
        std::lock_guard lock{gTasksMutex};
        gTasks.push_back(std::move(task));
        ++gPending;
    }
    eventfd_write(gWakeFd, 1);
}

int pendingTasks() {
    return gPending.load();
}

void openWindow(Option* option, int window, int parent, const std::string& title,
                const std::string& placementKey, Profile root) {
    post([=, root = std::move(root)] {
        auto* w = new GuiWindow{option, window, windowWidget(parent), title, placementKey, root};
        windows()[window] = w;
        w->show();
        w->raise();
        w->activateWindow();
    });
}

void updateWindow(int window, std::vector<Update> updates) {
    post([window, updates = std::move(updates)] {
        if (auto* w = windows().count(window) ? windows()[window] : nullptr) w->apply(updates);
    });
}

void setTitle(int window, const std::string& title) {
    post([=] {
        if (QWidget* w = windowWidget(window)) w->setWindowTitle(q(title));
    });
}

void showWindow(int window, bool visible) {
    post([=] {
        if (QWidget* w = windowWidget(window)) {
            w->setVisible(visible);
            if (visible) {
                w->raise();
                w->activateWindow();
            }
        }
    });
}

void closeWindow(int window) {
    post([=] {
        auto it = windows().find(window);
        if (it != windows().end()) it->second->closeByProgram();
    });
}

void showMessage(Option* option, int parent, const Message& m) {
    post([=] {
        QWidget* owner = windowWidget(parent);
        auto* box = new QMessageBox{owner};
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName(QStringLiteral("message"));
        box->setWindowTitle(q(m.caption));
        box->setText(lines(m.text));
        box->setIcon(m.icon == Icon::Question      ? QMessageBox::Question
                     : m.icon == Icon::Exclamation ? QMessageBox::Warning
                     : m.icon == Icon::Information ? QMessageBox::Information
                     : m.icon == Icon::Error       ? QMessageBox::Critical
                                                   : QMessageBox::NoIcon);
        if (owner) box->setWindowModality(Qt::WindowModal);
        struct Choice {
            Answer answer;
            const char* text;
            QMessageBox::ButtonRole role;
        };
        std::vector<Choice> choices;
        if (m.stopDialog) {
            choices = {{Answer::Abort, "&Terminar el programa", QMessageBox::DestructiveRole},
                       {Answer::Ignore, "&Continuar", QMessageBox::AcceptRole}};
        } else {
            const Choice all[] = {{Answer::Ok, "&Aceptar", QMessageBox::AcceptRole},
                                  {Answer::Yes, "&Sí", QMessageBox::YesRole},
                                  {Answer::No, "&No", QMessageBox::NoRole},
                                  {Answer::Abort, "A&nular", QMessageBox::RejectRole},
                                  {Answer::Retry, "&Reintentar", QMessageBox::AcceptRole},
                                  {Answer::Ignore, "&Ignorar", QMessageBox::AcceptRole},
                                  {Answer::Cancel, "&Cancelar", QMessageBox::RejectRole}};
            for (const Choice& c : all)
                if (m.buttons & static_cast<int>(c.answer)) choices.push_back(c);
            if (choices.empty()) choices.push_back(all[0]);
        }
        auto answers = std::make_shared<std::map<QAbstractButton*, Answer>>();
        for (const Choice& c : choices) {
            QPushButton* b = box->addButton(QString::fromUtf8(c.text), c.role);
            (*answers)[b] = c.answer;
            if (c.answer == m.defaultButton || (m.stopDialog && c.answer == Answer::Ignore))
                box->setDefaultButton(b);
            if (c.answer == Answer::Cancel || (choices.size() == 1)) box->setEscapeButton(b);
        }
        int window = parent;
        QObject::connect(box, &QMessageBox::finished, box, [=] {
            auto it = answers->find(box->clickedButton());
            Answer a = it != answers->end() ? it->second : choices.back().answer;
            send(option, Event{Event::Answer, window, 0, {}, static_cast<int>(a)});
        });
        box->open();
    });
}

void showPopup(Option* option, int parent, std::vector<std::string> items) {
    post([option, parent, items = std::move(items)] {
        auto* menu = new QMenu{windowWidget(parent)};
        menu->setObjectName(QStringLiteral("popup"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        auto chosen = std::make_shared<int>(-1);
        for (std::size_t i = 0; i < items.size(); ++i) {
            QAction* a = menu->addAction(q(items[i]));
            QObject::connect(a, &QAction::triggered, menu, [chosen, i] { *chosen = static_cast<int>(i); });
        }
        QObject::connect(menu, &QMenu::aboutToHide, menu, [=] {
            // The chosen action's signal arrives after aboutToHide; answer once both are in.
            QMetaObject::invokeMethod(
                qApp,
                [=] {
                    send(option, Event{Event::Answer, parent, 0, {}, *chosen});
                },
                Qt::QueuedConnection);
        });
        menu->popup(QCursor::pos());
    });
}

void showCalendar(Option* option, int parent, values::Date start) {
    post([=] {
        auto* dialog = new QDialog{windowWidget(parent)};
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setObjectName(QStringLiteral("calendar"));
        dialog->setWindowTitle(QStringLiteral("Calendario"));
        auto* layout = new QVBoxLayout{dialog};
        auto* calendar = new QCalendarWidget;
        if (!start.isNull())
            calendar->setSelectedDate(
                QDate{start.year(), static_cast<int>(start.month()), static_cast<int>(start.dayOfMonth())});
        layout->addWidget(calendar);
        auto* buttons = new QHBoxLayout;
        auto* ok = new QPushButton{QStringLiteral("&Aceptar")};
        auto* cancel = new QPushButton{QStringLiteral("&Cancelar")};
        buttons->addStretch(1);
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        auto result = std::make_shared<int>(-1);
        auto pick = [=] {
            QDate d = calendar->selectedDate();
            *result = values::Date::fromYmd(d.year(), static_cast<unsigned>(d.month()),
                                            static_cast<unsigned>(d.day()))
                          .day();
            dialog->accept();
        };
        QObject::connect(ok, &QPushButton::clicked, dialog, pick);
        QObject::connect(calendar, &QCalendarWidget::activated, dialog, pick);
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
        QObject::connect(dialog, &QDialog::finished, dialog, [=] {
            send(option, Event{Event::Answer, parent, 0, {}, *result});
        });
        dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        dialog->open();
    });
}

void copyText(const std::string& text) {
    post([=] { QGuiApplication::clipboard()->setText(q(text)); });
}

void quitApplication() {
    post([] { QCoreApplication::exit(3); });
}

}  // namespace ui::gui
