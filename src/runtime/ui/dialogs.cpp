#include "runtime/ui/dialogs.hpp"

#include <stdexcept>

#include "runtime/ui/gui.hpp"
#include "runtime/ui/option.hpp"
#include "runtime/values/clock.hpp"

namespace ui {
namespace {

// Waits for the answer of a dialog. Nothing else can arrive meanwhile: the dialog is modal to
// the option's windows, so any other event is a leftover of a window that has closed.
Event awaitAnswer(Option& option) {
    for (;;) {
        Event e = option.wait();
        if (e.type == Event::Answer) return e;
    }
}

std::function<Answer(const Message&)> gWithoutScreen;

}  // namespace

void answerWithoutScreen(std::function<Answer(const Message&)> answer) {
    gWithoutScreen = std::move(answer);
}

Answer message(Option& option, const Message& m) {
    if (gWithoutScreen) return gWithoutScreen(m);
    gui::showMessage(&option, option.topWindowId(), m);
    return static_cast<Answer>(awaitAnswer(option).index);
}

void stop(Option& option, const std::string& text) {
    Message m{text, "Error", Icon::Error};
    m.stopDialog = true;
    if (message(option, m) == Answer::Abort) {
        gui::quitApplication();
        // The program ends; this option waits for it rather than go on with work the user stopped.
        for (;;) option.wait();
    }
}

void halt() {
    gui::quitApplication();
}

int popup(Option& option, const std::vector<std::string>& items) {
    if (gWithoutScreen) return -1;
    gui::showPopup(&option, option.topWindowId(), items);
    return awaitAnswer(option).index;
}

std::optional<values::Date> calendar(Option& option, values::Date start) {
    if (gWithoutScreen) return std::nullopt;
    // No date yet: the calendar opens on the program's today, which tests and the clock share.
    gui::showCalendar(&option, option.topWindowId(), start.isNull() ? values::Clock::today() : start);
    Event e = awaitAnswer(option);
    if (e.index < 0) return std::nullopt;
    return values::Date{e.index};
}

void copyToClipboard(Option&, const std::string& text) {
    if (gWithoutScreen) return;
    gui::copyText(text);
}

}  // namespace ui
