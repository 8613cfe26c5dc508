#pragma once
// Questions and notices that an option shows and waits for. Each is modal to the option's own
// innermost window and leaves every other option free. Buttons are in Spanish.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/values/date.hpp"

namespace ui {

class Option;

enum class Icon { None, Question, Exclamation, Information, Error };
enum class Answer { Ok = 1, Yes = 2, No = 4, Cancel = 8, Retry = 16, Ignore = 32, Abort = 64 };
constexpr int operator|(Answer a, Answer b) {
    return static_cast<int>(a) | static_cast<int>(b);
}

struct Message {
    std::string text;  // "|" breaks the line, as the suite writes its texts
    std::string caption;
    Icon icon = Icon::None;
    int buttons = static_cast<int>(Answer::Ok);  // Answer values or-ed together
    Answer defaultButton = Answer::Ok;
    bool stopDialog = false;  // "Terminar" / "Continuar" in place of the buttons above
};

Answer message(Option& option, const Message& message);
inline Answer message(Option& option, std::string text, std::string caption, Icon icon = Icon::Question) {
    return message(option, Message{std::move(text), std::move(caption), icon});
}

// The stop dialog: shows `text` and lets the user end the program or go on. Returns only when
// the user goes on; ending the program closes every option and quits.
void stop(Option& option, const std::string& text);

// Ends the program after a failure that leaves nothing to go on with: every option is closed
// and the application quits. The calling option should return at once.
void halt();

// A popup menu at the pointer; returns the chosen item's index or -1.
int popup(Option& option, const std::vector<std::string>& items);

// A calendar starting at `start` (today when null); nullopt when cancelled.
std::optional<values::Date> calendar(Option& option, values::Date start);

// Puts a text on the system clipboard.
void copyToClipboard(Option& option, const std::string& text);

// For a program that runs a job without a screen: every message, stop dialog, popup and
// calendar goes to `answer` instead, on the asking option's thread, and what it returns is taken
// as the user's answer (popups and calendars count as dismissed). An empty function gives the
// questions back to the screen. Set it before any option starts.
void answerWithoutScreen(std::function<Answer(const Message&)> answer);

}  // namespace ui
