// The controls of a window on screen, built per kind from the option's copy of its layout, each
// wired to post what the user does with it.

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>
#include <memory>
#include <utility>

#include "runtime/ui/gui_internal.hpp"
#include "runtime/ui/gui_models.hpp"
#include "runtime/ui/gui_window.hpp"
#include "runtime/ui/pages_view.hpp"
#include "runtime/values/picture.hpp"

namespace ui::gui::detail {
namespace {

bool captioned(const Profile& c) {
    return !c.caption.empty() && (c.kind == Kind::Entry || c.kind == Kind::Memo || c.kind == Kind::Drop ||
                                  c.kind == Kind::Spin || (c.kind == Kind::Label && !c.name.empty()));
}

}  // namespace

void GuiWindow::addTo(QBoxLayout* box, const Profile& child) {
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

QWidget* GuiWindow::container(const Profile& profile, QBoxLayout* box) {
    auto* w = new QWidget;
    w->setLayout(box);
    box->setContentsMargins(0, 0, 0, 0);
    for (const Profile& child : profile.children) addTo(box, child);
    remember(profile, w);
    return w;
}

void GuiWindow::remember(const Profile& profile, QWidget* widget, QWidget* editor) {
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

QWidget* GuiWindow::make(const Profile& profile) {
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
            auto* view =
                new PagesView{profile.pages, [this, id](int page) { post(Event::Selected, id, {}, page); },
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

QWidget* GuiWindow::makeEntry(const Profile& profile) {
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
            if (typed && !typed->isNull()) calendar->setSelectedDate(toQDate(*typed));
            auto* action = new QWidgetAction{menu};
            action->setDefaultWidget(calendar);
            menu->addAction(action);
            connect(calendar, &QCalendarWidget::activated, menu, [=](QDate d) {
                line->setText(
                    q(std::string{values::format(values::Picture{picture}, fromQDate(d))}).trimmed());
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

QWidget* GuiWindow::makeList(const Profile& profile) {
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
    view->setItemDelegate(new RowColours{view});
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
    view->setMinimumHeight((lines + 6) * std::max(3, profile.height) + header->minimumHeight() + scrollBar +
                           4);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, id, view](const QModelIndex& now) { postList(Event::Selected, id, view, now.row()); });
    if (profile.hasClicked) {
        // The click acts; the double click that follows it is the same click, not an activation,
        // which stays for Enter. A view emits its double click just before the activation it makes.
        auto fromDoubleClick = std::make_shared<bool>(false);
        connect(view, &QTableView::clicked, this, [this, id, view](const QModelIndex& index) {
            postList(Event::Clicked, id, view, index.row());
        });
        connect(view, &QTableView::doubleClicked, this, [fromDoubleClick] { *fromDoubleClick = true; });
        connect(view, &QTableView::activated, this,
                [this, id, view, fromDoubleClick](const QModelIndex& index) {
                    if (!std::exchange(*fromDoubleClick, false))
                        postList(Event::Activated, id, view, index.row());
                });
    } else {
        // The view's activation comes from Enter and from a double click alike (or from a single
        // click where the desktop asks for it), once for each: its double click is not told apart.
        connect(view, &QTableView::activated, this, [this, id, view](const QModelIndex& index) {
            postList(Event::Activated, id, view, index.row());
        });
    }
    view->horizontalHeader()->setSectionsClickable(true);
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, id](int column) { post(Event::Heading, id, {}, column); });
    remember(profile, view);
    controls_[profile.id].model = model;
    if (profile.current >= 0) setCurrent(controls_[profile.id], profile.current);
    return view;
}

QWidget* GuiWindow::makeTree(const Profile& profile) {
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

}  // namespace ui::gui::detail
