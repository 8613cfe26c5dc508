#include "runtime/ui/screen.hpp"

#include "runtime/ui/gui.hpp"
#include "runtime/ui/option.hpp"

namespace ui {

void onScreen(std::function<void()> task) {
    gui::post(std::move(task));
}

QWidget* windowWidget(int window) {
    return gui::windowWidget(window);
}

int askOnScreen(Option& option, ScreenTask task) {
    int window = option.topWindowId();
    Option* target = &option;
    gui::post([=, task = std::move(task)] {
        task(gui::windowWidget(window), [=](int answer) {
            postIfRunning(target, Event{Event::Answer, window, 0, {}, answer});
        });
    });
    // The task is modal to the option's windows: anything else that arrives is a leftover.
    for (;;) {
        Event e = option.wait();
        if (e.type == Event::Answer) return e.index;
    }
}

}  // namespace ui
