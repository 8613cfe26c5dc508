#pragma once
// The frame around the module's windows: it shows what the menu tree tells it, and brings the
// hidden tree back (Ctrl+M).

#include <QMainWindow>
#include <string>

class QLabel;

namespace host {

class Frame : public QMainWindow {
  public:
    // `where`: the database, as the title shows it.
    explicit Frame(const std::string& where);
    // What the tree told the host: it opened, or it hid while an option runs on thread `parameter`.
    void told(int code, int parameter);

  private:
    QLabel* status_;
};

}  // namespace host
