#pragma once
// One menu option on its own thread.
//
// An option's code is straight-line and blocks: it opens a window or asks a question and goes on
// with the answer. Its windows live on the GUI thread; only copies cross between the two. A
// window is modal to its own option only, so several options work side by side and close in any
// order. An exception that leaves the option ends it with a message, never the process.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Window;

// What the user did, as the option thread receives it.
struct Event {
    enum Type {
        Accepted,
        Changed,
        Selected,
        Activated,
        CloseRequest,
        Key,
        Answer,
        RefocusDone,
        User,     // from outside the option: index holds the code
        Fetch,    // a list wants the page of rows that starts at index
        Heading,  // a list's column heading was clicked: index holds the column
        Typed,    // letters typed in a list (its step locator): text holds them
        Edge,     // Home (index 0) or End (index 1) in a list over a table
        Clicked   // a list's row clicked once with the mouse: index holds the row
    };
    Event() = default;
    Event(Type t, int w, int c = 0, std::string value = {}, int i = -1)
        : type{t}, window{w}, control{c}, text{std::move(value)}, index{i} {}

    Type type = Accepted;
    int window = 0;    // id of the window it happened in
    int control = 0;   // id of the control, 0 for the window itself
    std::string text;  // a typed or chosen value
    int index = -1;    // a row, tab, item or button index
    // Of a paged list: the reload of the list that the screen showed when the user acted, so
    // that a row index meant for rows that have since moved is not taken for another row.
    int generation = 0;
};

class Option {
  public:
    explicit Option(std::string name);
    ~Option();
    Option(const Option&) = delete;
    Option& operator=(const Option&) = delete;

    const std::string& name() const { return name_; }

    // The option thread waits here for the next thing the user did.
    Event wait();
    // Called from the GUI thread (or by the option itself) to hand over an event.
    void post(Event event);
    // Drops every waiting event of `window` that is input (not answers or closes).
    void dropPendingInput(int window);
    // Whether an event of `type` for `control` of `window` is waiting (a later highlight makes
    // the work of an earlier one needless).
    bool hasPending(int window, Event::Type type, int control) const;

    // The window stack of this option: the innermost window is the one that input goes to.
    Window* top() const { return stack_.empty() ? nullptr : stack_.back(); }
    void push(Window* window) { stack_.push_back(window); }
    void pop() { stack_.pop_back(); }
    // GUI id of the innermost open window, 0 when none (message boxes are modal to it).
    int topWindowId() const;

    // The option currently running on this thread, or nullptr on a thread that runs none.
    static Option* current();

    bool idle() const;  // waiting with nothing queued (for the test driver)

    // Work to do at every step of the option's windows: after each handler and before each
    // wait for the user (the module sends its changed values to the process there).
    void setCheckpoint(std::function<void()> checkpoint) { checkpoint_ = std::move(checkpoint); }
    void checkpoint() {
        if (checkpoint_) checkpoint_();
    }

  private:
    friend class OptionScope;
    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Event> events_;
    std::vector<Window*> stack_;
    bool waiting_ = false;
    bool fromStart_ = false;
    std::function<void()> checkpoint_;  // started by startOption() on a thread of its own
    friend int startOption(std::string, std::function<void(Option&)>);
};

// Hands an event to an option if it is still running; an option that has ended (its windows
// may still be on screen for a moment) gets nothing. Safe from any thread.
bool postIfRunning(Option* option, Event event);

// For the test driver: every option waits for input with nothing queued, leaving out those in
// `working` (options the test lets go on with a long run).
bool allOptionsIdle(const std::vector<const Option*>& working = {});
// For the test driver: the running options that are not waiting for input at this moment.
std::vector<const Option*> busyOptions();

// Starts `body` on a new thread as an option named `name` (the procedure key). Returns at once.
// Returns the option's thread number (1, 2, 3… in order of start).
int startOption(std::string name, std::function<void(Option&)> body);

// Runs `body` as an option on the calling thread, for tests and for procedures that run on the
// thread of their caller.
void runOption(std::string name, const std::function<void(Option&)>& body);

// Options started and not yet ended.
int runningOptions();
// Blocks until every started option has ended and its thread is gone.
void waitForAllOptions();
// Joins the threads of the options that have ended, so that none is still leaving when the
// process exits; never waits for an option that is still running.
void joinEndedOptions();

// Called once on the GUI side when the last option ends (the host then shuts down).
void onLastOptionEnded(std::function<void()> callback);

// What an option shows when an exception ends it; the default message box says that the option
// ended because of an error and gives the error's text.
struct OptionFailure {
    std::string option;
    std::string what;
};
void onOptionFailure(std::function<void(const OptionFailure&)> callback);

}  // namespace ui
