#pragma once
// For runtime code that puts widgets of its own on the screen (printing, progress windows):
// tasks for the GUI thread, and a wait for their answer that keeps the option's window modal.

#include <functional>

class QWidget;

namespace ui {

class Option;

// Runs `task` on the GUI thread, in order with the windows' own work; returns at once.
void onScreen(std::function<void()> task);

// The widget of the window with this id (Window::id()), or nullptr. GUI thread only.
QWidget* windowWidget(int window);

// Runs `task` on the GUI thread with the option's innermost window as `parent`, and waits, as a
// message box does, until the task calls `done` with its answer, which it returns. `done` may be
// called later, from a dialog's signal; it must be called once.
using ScreenTask = std::function<void(QWidget* parent, std::function<void(int)> done)>;
int askOnScreen(Option& option, ScreenTask task);

}  // namespace ui
