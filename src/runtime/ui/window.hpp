#pragma once
// A window of an option, opened from the option's thread.
//
//     Window window{option, "Informe de Existencias", "Qvdt:WinRptExisCdt"};
//     window.run(Column{...});   // returns when the window closes
//
// After every handler the window compares what its controls show with the variables they are
// bound to and sends what changed to the screen, so handlers just change variables. A typed
// value that its picture refuses is refused at the entry, which takes the focus back; input
// that followed it is dropped.

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/layout.hpp"
#include "runtime/ui/option.hpp"

namespace ui {

struct ControlState;

// AltF11 help, AltF12 security definition, History (Control with the quote key) a field's last value.
enum class KeyCode { AltF11, AltF12, History };

class Window {
  public:
    // `placementKey` names the window's size and position in the INI file; empty = not kept.
    Window(Option& option, std::string title, std::string placementKey = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Option& option() { return option_; }

    // Opens the window with `layout` and handles the user's input until it closes.
    void run(Node layout);

    // Work to do once the window is on screen, before the first input.
    void onOpened(Handler handler) { opened_ = std::move(handler); }
    // Asked when the user closes the window by its frame or by Esc; false keeps it open.
    void canClose(std::function<bool()> check) { canClose_ = std::move(check); }
    // Offered what a handler, the opening work or the reading of a list's rows throws. When it
    // takes the failure (it has told the user, and returns true) the window stays open and goes
    // on: the handler's work ends there, and a list whose rows could not be read shows none.
    // Otherwise the failure passes on and ends the window.
    void onFailure(std::function<bool(const std::exception&)> take) { failure_ = std::move(take); }
    void onKey(KeyCode key, Handler handler) { keys_[key] = std::move(handler); }
    // In a key's handler: the name of the control that had the focus when the key was pressed
    // (empty when none of the window's named controls had it).
    const std::string& keyControl() const { return keyControl_; }
    // A message from outside the option (the host frame's codes); see postUserEvent().
    void onUserEvent(int code, Handler handler) { userEvents_[code] = std::move(handler); }
    // Shows or hides the whole window; a hidden window keeps running.
    void setVisible(bool visible);
    // Before run(): the window opens maximised, whatever size it last had.
    void openMaximised(bool on = true) { maximised_ = on; }

    // From a handler: the window closes when the handler returns.
    void close() { closing_ = true; }
    // Sends changed values to the screen now (also done after every handler).
    void refresh();

    // Control state by name (case-blind); unknown names are ignored.
    void enable(const std::string& control, bool on = true);
    void disable(const std::string& control) { enable(control, false); }
    void show(const std::string& control, bool on = true);
    void hide(const std::string& control) { show(control, false); }
    void focus(const std::string& control);
    // From the handler of an entry that will not take what was typed (a code that the user did
    // not confirm): the focus goes back to the entry, and the input that the user gave since
    // (the click that left it) is dropped, as for a value that the entry's picture refuses.
    void refuse(const std::string& control);
    bool has(const std::string& control) const;
    // Whether the user could press the button `button` now: it is in the window, shown and
    // enabled (an empty name stands for no button and is always available).
    bool buttonAvailable(const std::string& button) const;
    void setTitle(std::string title);
    void setCaption(const std::string& control, std::string caption);
    // Replaces the choices of a drop list; it goes on showing its variable's value.
    void setItems(const std::string& control, std::vector<std::string> items);
    // Makes a control's handler run as if the user had done it (the runtime's "post").
    void post(const std::string& control, Event::Type type = Event::Accepted);

    // Names of the controls that have one, in the window's order.
    std::vector<std::string> controlNames() const;
    int id() const { return id_; }

    // The window's answer for callers, the request/response convention of the suite.
    int response = 0;

  private:
    friend struct WindowInternals;
    void handle(const Event& received);
    // Runs `work`, offering what it throws to the failure handler; false when that took it.
    template <typename Work>
    bool guarded(Work&& work);
    void pushChanges(bool all);
    ControlState* find(const std::string& name);
    const ControlState* find(const std::string& name) const;
    ControlState* byId(int control);

    Option& option_;
    std::string title_;
    std::string placementKey_;
    bool maximised_ = false;
    int id_;
    bool open_ = false;
    bool closing_ = false;
    bool awaitingRefocus_ = false;
    Handler opened_;
    std::function<bool()> canClose_;
    std::function<bool(const std::exception&)> failure_;
    std::map<KeyCode, Handler> keys_;
    std::string keyControl_;
    std::map<int, Handler> userEvents_;
    std::vector<std::unique_ptr<ControlState>> controls_;
    std::vector<Event> posted_;
};

// Hands `code` to the window `window` of `option`, from any thread.
void postUserEvent(Option& option, int window, int code);

}  // namespace ui
