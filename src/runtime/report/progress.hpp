#pragma once
// The progress window of a long run: a bar, a line of text and "Cancelar".
//
//     report::Progress progress{option, "Generando Reporte ...", rowCount};
//     for (const Row& row : rows) {
//         if (progress.cancelled()) break;
//         progress.setText(row.employee);
//         ...
//         progress.step();
//     }
//
// The run only counts: stepping costs a few instructions and posts nothing. The window, on the
// screen's side, looks at the count ten times a second, so it moves however fast the rows come,
// and "Cancelar" (or closing the window, or Esc) answers at once: the run sees cancelled() and
// stops where it likes. The window is modal to the option's windows and closes with the object.
// An object belongs to the option's thread; cancelled() may be asked from any thread.

#include <memory>
#include <string>

namespace ui {
class Option;
}

namespace report {

class Progress {
  public:
    // `total` 0: the count of rows is not known, and the bar only shows that work goes on.
    explicit Progress(ui::Option& option, const std::string& title = "Generando Reporte ...", long total = 0);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void step(long rows = 1);
    void setText(std::string text);
    bool cancelled() const;
    // Takes "Cancelar" away from the clerk, as a control rule asks: hidden, or shown disabled.
    // Either way the run can no longer be cancelled from its window.
    void withholdCancel(bool hide);

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace report
