/*
 * Feeds a table view with rows held in full or page by page, and adjusts how the table is painted
 * and driven from the keyboard. In the model, total_ chooses the mode: negative means that rows_
 * holds everything, otherwise it is the row count and pages_ holds what has arrived. Painting
 * drives the loading: the view asks data(), which goes through rowAt(), and a missing page is
 * requested through askPage_ and shown blank until addPage() announces it. The delegate reads the
 * highlight colours from the model through two private roles. The view passes typed text and edge
 * keys to callbacks when they are set.
 */
#include "runtime/ui/gui_models.hpp"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

#include "runtime/ui/gui.hpp"
#include "runtime/ui/gui_internal.hpp"

namespace ui::gui::detail {
namespace {

// The colours of a highlighted row, when it asks for its own.
constexpr int kSelectedForegroundRole = kIconRole + 1;
// Numbered on from kIconRole so that the three custom roles stay distinct; a new role must not
// reuse these values.
constexpr int kSelectedBackgroundRole = kIconRole + 2;

}  // namespace

RowsModel::RowsModel(std::vector<ListColumn> columns, QObject* parent, std::function<void(int)> askPage)
    : QAbstractTableModel{parent}, columns_{std::move(columns)}, askPage_{std::move(askPage)} {
    // Icons are loaded once here, and icons_ gets one entry for each column, even an empty one,
    // because data() indexes it by column.
    for (const ListColumn& column : columns_) {
        std::vector<QIcon> icons;
        for (const std::string& file : column.icons) icons.emplace_back(resourceFile(file));
        icons_.push_back(std::move(icons));
    }
}

void RowsModel::setRows(std::vector<ListRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // Puts the model back in unpaged mode, so rowCount() and rowAt() use rows_.
    total_ = -1;
    endResetModel();
}

// Starts a paged list afresh: old pages and requests are forgotten, so any page may be asked for
// again. The offset must be a multiple of kPageSize, since rowAt() looks pages up by such keys
// only.
void RowsModel::reload(int total, int offset, std::vector<ListRow> rows, int generation) {
    beginResetModel();
    total_ = total;
    generation_ = generation;
    pages_.clear();
    asked_.clear();
    // The page supplied here counts as asked for, so painting does not request it again.
    asked_.insert(offset);
    pages_[offset] = std::move(rows);
    endResetModel();
}

void RowsModel::addPage(int offset, std::vector<ListRow> rows) {
    // Only rows within total_ are announced: with 105 rows in total, 10 rows at offset 100 give a
    // count of 5, and rows 100 to 104 are repainted. An offset past the end gives 0 and no signal.
    int count = std::min(static_cast<int>(rows.size()), std::max(0, total_ - offset));
    pages_[offset] = std::move(rows);
    if (count > 0) emit dataChanged(index(offset, 0), index(offset + count - 1, columnCount({}) - 1));
}

void RowsModel::grow(int total) {
    // Does nothing on an unpaged list or when the total is not larger; this never shrinks a list.
    if (total_ < 0 || total <= total_) return;
    // Qt takes the first and last new row, both inclusive: growing from 10 to 13 inserts rows 10
    // to 12.
    beginInsertRows({}, total_, total - 1);
    total_ = total;
    endInsertRows();
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return total_ >= 0 ? total_ : static_cast<int>(rows_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// Returns null for a row not held. The pointer is good only until the rows or pages are next
// replaced, so use it at once.
const ListRow* RowsModel::rowAt(int r) const {
    if (total_ < 0) return r < static_cast<int>(rows_.size()) ? &rows_[static_cast<std::size_t>(r)] : nullptr;
    // Integer division rounds down to the page's first row: if kPageSize were 50, row 120 would
    // give 100, and its place in the page would be 20.
    int start = r / kPageSize * kPageSize;
    auto page = pages_.find(start);
    if (page != pages_.end() && r - start < static_cast<int>(page->second.size()))
        return &page->second[static_cast<std::size_t>(r - start)];
    // insert() succeeds only the first time, so repeated painting of a blank row sends one request
    // for its page until the next reload(). The page is marked before the call.
    if (askPage_ && asked_.insert(start).second) askPage_(start);
    return nullptr;
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    const ListRow* found = rowAt(index.row());
    if (!found) return {};
    const ListRow& row = *found;
    auto column = static_cast<std::size_t>(index.column());
    // A row may carry fewer icons or cells than there are columns; the absent ones count as no
    // icon and empty text.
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
            // A negative colour means that the row asks for none, and the invalid QVariant leaves
            // the view's own colour in place.
            return row.foreground >= 0 ? QVariant{colour(row.foreground)} : QVariant{};
        case Qt::BackgroundRole:
            return row.background >= 0 ? QVariant{colour(row.background)} : QVariant{};
        case kSelectedForegroundRole:
            return row.selectedForeground >= 0 ? QVariant{colour(row.selectedForeground)} : QVariant{};
        case kSelectedBackgroundRole:
            return row.selectedBackground >= 0 ? QVariant{colour(row.selectedBackground)} : QVariant{};
        default:
            return {};
    }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    const ListColumn& column = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return q(column.header);
    if (role == Qt::ToolTipRole && !column.tip.empty()) return q(column.tip);
    return {};
}

void RowColours::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The base call must come first, since it fills in the option that is changed here. Rows not
    // selected keep that result.
    if (!(option->state & QStyle::State_Selected)) return;
    if (QVariant text = index.data(kSelectedForegroundRole); text.isValid())
        option->palette.setColor(QPalette::HighlightedText, text.value<QColor>());
    if (QVariant back = index.data(kSelectedBackgroundRole); back.isValid())
        option->palette.setColor(QPalette::Highlight, back.value<QColor>());
}

GroupedHeader::GroupedHeader(std::vector<ListColumn> columns, QWidget* parent)
    : QHeaderView{Qt::Horizontal, parent}, columns_{std::move(columns)} {
    setSectionsClickable(true);
    setDefaultAlignment(Qt::Alignment{Qt::AlignCenter} | Qt::Alignment{static_cast<int>(Qt::TextWordWrap)});
}

QSize GroupedHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    // Room for the group tier, two lines and a margin: with a line spacing of 16, 22 + 32 + 8 = 62
    // pixels, or the base height if larger.
    size.setHeight(std::max(size.height(), groupTier() + 2 * fontMetrics().lineSpacing() + 8));
    return size;
}

// Qt paints one section at a time, so each grouped column draws the whole group heading clipped to
// its own width, and the slices join into one.
void GroupedHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
    const std::string& group = columns_[static_cast<std::size_t>(logical)].group;
    if (group.empty()) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    // The group is the run of neighbouring columns with the same name; the same name further away,
    // past another column, makes a separate heading.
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
    // Spans the whole group so that the text is centred over it: columns 50, 80 and 70 wide
    // starting at 100 give a rectangle 200 wide from 100.
    option.rect = QRect{left, rect.top(), right - left, half};
    option.text = q(group);
    option.textAlignment = Qt::AlignCenter;
    option.section = logical;
    option.position = QStyleOptionHeader::Middle;
    painter->save();
    painter->setClipRect(QRect{rect.left(), rect.top(), rect.width(), half});
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    // Lifts the clip before the column's own heading is painted below, where it would otherwise be
    // cut off.
    painter->restore();
    QHeaderView::paintSection(
        painter, QRect{rect.left(), rect.top() + half, rect.width(), rect.height() - half}, logical);
}

void ListView::keyboardSearch(const QString& search) {
    if (!typed_ || !onTyped) {
        QTableView::keyboardSearch(search);
        return;
    }
    // Letters typed in quick succession make one text, as the view's own search does.
    if (!typing_.isValid() || typing_.elapsed() > QApplication::keyboardInputInterval()) typedText_.clear();
    // Restarted at each key, so the interval runs from the last letter, not the first.
    typing_.start();
    typedText_ += search;
    // Passes the text so far, not just the new letter: typing c then a calls this with "c" and
    // then "ca".
    onTyped(typedText_);
}

QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (paged_ && onEdge && (action == MoveHome || action == MoveEnd)) {
        onEdge(action == MoveEnd ? 1 : 0);
        // Returning the current index keeps the cursor where it is; moving to the edge is left to
        // onEdge.
        return currentIndex();
    }
    return QTableView::moveCursor(action, modifiers);
}

}  // namespace ui::gui::detail
