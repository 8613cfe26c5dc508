// The screen side of the windows, on the GUI thread: the queue of tasks that option threads
// post to it, and the entry points by which they open, change and close their windows there.

#include "runtime/ui/gui.hpp"

#include <sys/eventfd.h>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QSocketNotifier>
#include <atomic>
#include <deque>
#include <mutex>

#include "runtime/ui/gui_internal.hpp"
#include "runtime/ui/gui_window.hpp"

namespace ui::gui {

namespace detail {

std::map<int, GuiWindow*>& windows() {
    static std::map<int, GuiWindow*> map;
    return map;
}

QString resourceFile(const std::string& name) {
    QString file = q(name);
    if (file.isEmpty() || QFileInfo{file}.isAbsolute() || QFileInfo::exists(file)) return file;
    QString shipped = QStringLiteral(DOTACION_RESOURCE_DIR "/") + file;
    return QFileInfo::exists(shipped) ? shipped : file;
}

}  // namespace detail

using detail::GuiWindow;
using detail::q;
using detail::windows;

namespace {

std::atomic<int> gPending{0};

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

GuiWindow* windowAt(int window) {
    auto it = windows().find(window);
    return it == windows().end() ? nullptr : it->second;
}

}  // namespace

QWidget* windowWidget(int window) {
    return windowAt(window);
}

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
        if (root.maximised)
            w->showMaximized();
        else
            w->show();
        w->raise();
        w->activateWindow();
    });
}

void updateWindow(int window, std::vector<Update> updates) {
    post([window, updates = std::move(updates)] {
        if (GuiWindow* w = windowAt(window)) w->apply(updates);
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
        if (GuiWindow* w = windowAt(window)) w->closeByProgram();
    });
}

void copyText(const std::string& text) {
    post([=] { QGuiApplication::clipboard()->setText(q(text)); });
}

void quitApplication() {
    post([] { QCoreApplication::exit(3); });
}

}  // namespace ui::gui
