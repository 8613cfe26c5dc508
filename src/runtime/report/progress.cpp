/*
 * Opens a window that shows how far a long run has got and lets the user cancel it. The run writes
 * its count and text into a shared state, and a timer in the window reads them every 100 ms.
 * Cancelling goes the other way: the window sets a flag that the run asks for. Opening, closing
 * and withholding are handed to the screen's side as closures that each hold their own reference
 * to the state, so the state outlives a Progress that is destroyed before they are done.
 */
#include "runtime/report/progress.hpp"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <mutex>

#include "runtime/ui/option.hpp"
#include "runtime/ui/screen.hpp"

namespace report {

struct Progress::State {
    std::atomic<long> done{0};
    std::atomic<long> total{0};
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::string text;           // under the mutex
    QWidget* window = nullptr;  // GUI thread only
};

namespace {

// The window, on the screen's side: it reads the run's count at every tick of its timer.
class ProgressWindow final : public QWidget {
  public:
    ProgressWindow(std::shared_ptr<Progress::State> state, const QString& title, QWidget* parent)
        : QWidget{parent, Qt::Dialog}, state_{std::move(state)} {
        setWindowTitle(title);
        setObjectName(QStringLiteral("window:") + title);
        setProperty("windowOrder", 1 << 30);  // the newest window while it is open
        if (parent) setWindowModality(Qt::WindowModal);
        auto* column = new QVBoxLayout{this};
        text_ = new QLabel;
        text_->setObjectName(QStringLiteral("?Progress:UserString"));
        text_->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
        bar_ = new QProgressBar;
        bar_->setObjectName(QStringLiteral("?Progress:Thermometer"));
        // The bar counts in thousandths, which refresh() works out; the format turns them into a
        // percentage.
        bar_->setRange(0, 1000);
        bar_->setFormat(QStringLiteral("%p %"));
        cancel_ = new QPushButton{QStringLiteral("&Cancelar")};
        cancel_->setObjectName(QStringLiteral("?Progress:Cancel"));
        column->addWidget(text_);
        column->addWidget(bar_);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(cancel_);
        column->addLayout(buttons);
        connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
        auto* esc = new QShortcut{QKeySequence{Qt::Key_Escape}, this};
        connect(esc, &QShortcut::activated, this, [this] { cancel(); });
        auto* timer = new QTimer{this};
        connect(timer, &QTimer::timeout, this, [this] { refresh(); });
        timer->start(100);
        refresh();
    }

    // cancel() tests withheld_, so Esc and the window's close button stop working along with the
    // button.
    void withholdCancel(bool hide) {
        withheld_ = true;
        cancel_->setEnabled(false);
        cancel_->setVisible(!hide);
    }

    // closing_ must be set first: without it closeEvent() would refuse the close and take it for a
    // cancellation.
    void closeByProgram() {
        closing_ = true;
        close();
    }

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (closing_) return event->accept();
        event->ignore();  // the run closes the window when it has stopped
        cancel();
    }

  private:
    // Raises the flag and leaves the window open; it goes when the Progress object is destroyed.
    void cancel() {
        if (withheld_) return;
        state_->cancelled = true;
        cancel_->setEnabled(false);
        cancel_->setText(QStringLiteral("Cancelando…"));
    }

    // With 3 of 8 done the bar stands at 375 of 1000; a count beyond the total stays at 1000.
    void refresh() {
        long total = state_->total.load(std::memory_order_relaxed);
        long done = state_->done.load(std::memory_order_relaxed);
        if (total > 0) {
            // A maximum of 0 is Qt's busy bar, so the range has to come back before a value can
            // show.
            if (bar_->maximum() == 0) bar_->setRange(0, 1000);
            bar_->setValue(static_cast<int>(std::min(1000L, done * 1000 / total)));
        } else {
            bar_->setRange(0, 0);  // moves to and fro: work goes on
        }
        std::lock_guard lock{state_->mutex};
        text_->setText(QString::fromStdString(state_->text));
    }

    std::shared_ptr<Progress::State> state_;
    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    bool closing_ = false;
    bool withheld_ = false;  // a control rule took "Cancelar" away
};

}  // namespace

Progress::Progress(ui::Option& option, const std::string& title, long total)
    : state_{std::make_shared<State>()} {
    state_->total = total;
    int parent = option.topWindowId();
    ui::onScreen([state = state_, title = QString::fromStdString(title), parent] {
        auto* window = new ProgressWindow{state, title, ui::windowWidget(parent)};
        // Qt deletes the window once a close is accepted, which closeEvent() does after
        // closeByProgram() alone.
        window->setAttribute(Qt::WA_DeleteOnClose);
        state->window = window;
        window->show();
        window->raise();
    });
}

Progress::~Progress() {
    // Captures the state and not the object, which is going away. Clearing the pointer keeps a
    // later closure from touching a deleted window.
    ui::onScreen([state = state_] {
        if (auto* window = static_cast<ProgressWindow*>(state->window)) window->closeByProgram();
        state->window = nullptr;
    });
}

// Relaxed order is enough, since no other data depends on the count.
void Progress::step(long rows) {
    state_->done.fetch_add(rows, std::memory_order_relaxed);
}

void Progress::setText(std::string text) {
    std::lock_guard lock{state_->mutex};
    state_->text = std::move(text);
}

void Progress::withholdCancel(bool hide) {
    ui::onScreen([state = state_, hide] {
        if (auto* window = static_cast<ProgressWindow*>(state->window)) window->withholdCancel(hide);
    });
}

bool Progress::cancelled() const {
    return state_->cancelled.load(std::memory_order_relaxed);
}

}  // namespace report
