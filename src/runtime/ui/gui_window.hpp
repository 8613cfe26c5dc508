#pragma once
// A window on screen, built from the copy of its layout that the option sent: it applies the
// option's updates to its controls and posts what the user does back to the option. GUI thread
// only. Private to the window layer.

#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "runtime/ui/gui.hpp"
#include "runtime/ui/option.hpp"

class QBoxLayout;
class QButtonGroup;
class QCloseEvent;
class QLabel;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui::gui::detail {

class RowsModel;

class GuiWindow final : public QWidget {
  public:
    GuiWindow(Option* option, int id, QWidget* parent, const std::string& title, std::string placementKey,
              const Profile& root);

    // Closes the window because its option closed it, keeping its placement.
    void closeByProgram();
    void apply(const std::vector<Update>& updates);

  protected:
    // Closing by the frame is the option's to decide: it is asked, and closes by program.
    void closeEvent(QCloseEvent* event) override;
    // A memo hands its text over when the user leaves it.
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    int focusedControl() const;

    void post(Event::Type type, int control, std::string text = {}, int index = -1);
    // An event on a list's row, with the reload of the rows that the user saw.
    void postList(Event::Type type, int control, QTableView* view, int row);
    // Clicks the first enabled and visible button that has `flag`; false when there is none.
    bool clickFirst(bool Profile::*flag);
    void escape();
    void pressDefault();

    QString placementGroup() const;
    void restorePlacement();
    void savePlacement();

    // The controls, built per kind (in gui_controls.cpp).
    QWidget* make(const Profile& profile);
    void addTo(QBoxLayout* box, const Profile& child);
    QWidget* container(const Profile& profile, QBoxLayout* box);
    void remember(const Profile& profile, QWidget* widget, QWidget* editor = nullptr);
    QWidget* makeEntry(const Profile& profile);
    QWidget* makeList(const Profile& profile);
    QWidget* makeTree(const Profile& profile);

    void fillTree(Control& c, const std::vector<TreeRow>& rows);
    void setCurrent(Control& c, int index, bool scroll = true);
    void setText(Control& c, const std::string& text);

    Option* option_;
    int id_;
    std::string placementKey_;
    bool programClose_ = false;
    bool quiet_ = false;  // while the program changes a widget, its signals are not the user's
    std::map<int, Control> controls_;
};

}  // namespace ui::gui::detail
