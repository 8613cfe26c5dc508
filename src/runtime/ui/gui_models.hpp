#pragma once
// A list on screen: the rows as the option last sent them, headings in two tiers where columns
// are grouped, and the view that hands edge keys and typed letters to the option. GUI thread only.
// Private to the window layer.

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QIcon>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "runtime/ui/layout.hpp"

namespace ui::gui::detail {

// Rows of a list as the option last sent them. A paged list knows how many rows it has and
// holds the pages it was sent; a row of a page it lacks shows blank while it asks for the page.
class RowsModel final : public QAbstractTableModel {
  public:
    // `askPage`, for a paged list, is called with the first row of a page the screen lacks.
    RowsModel(std::vector<ListColumn> columns, QObject* parent, std::function<void(int)> askPage = {});
    void setRows(std::vector<ListRow> rows);
    // A paged list: `total` rows, of which `rows` start at `offset`; `generation` numbers the
    // reloads, and what the user does on these rows carries it back.
    void reload(int total, int offset, std::vector<ListRow> rows, int generation);
    void addPage(int offset, std::vector<ListRow> rows);
    // Rows added after the last one; the rows before keep their places.
    void grow(int total);
    int generation() const { return generation_; }

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const ListRow* rowAt(int r) const;

    std::vector<ListColumn> columns_;
    std::vector<std::vector<QIcon>> icons_;
    std::function<void(int)> askPage_;
    std::vector<ListRow> rows_;
    int total_ = -1;
    int generation_ = 0;
    std::map<int, std::vector<ListRow>> pages_;  // by the first row of each page
    mutable std::set<int> asked_;
};

// Paints a highlighted row in the colours that the row asks for when highlighted, where it asks
// for any (a closed control stays red on white).
class RowColours final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Column headings in two tiers where columns are grouped: the group's heading spans its columns
// above their own; a column of no group takes both tiers.
class GroupedHeader final : public QHeaderView {
  public:
    GroupedHeader(std::vector<ListColumn> columns, QWidget* parent);
    int groupTier() const { return fontMetrics().lineSpacing() + 6; }
    // The group's tier takes one line; the columns' own headings below it have room for two.
    QSize sizeHint() const override;

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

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
    std::function<void(int)> onEdge;  // 0 for Home, 1 for End
    std::function<void(const QString&)> onTyped;

    void keyboardSearch(const QString& search) override;

  protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

  private:
    bool paged_, typed_;
    QElapsedTimer typing_;
    QString typedText_;
};

}  // namespace ui::gui::detail
