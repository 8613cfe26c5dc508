#include "runtime/ui/option.hpp"

#include <algorithm>
#include <map>
#include <thread>

#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/gui.hpp"
#include "runtime/ui/window.hpp"

namespace ui {
namespace {

thread_local Option* tCurrent = nullptr;

struct Registry {
    std::mutex mutex;
    std::condition_variable endedSignal;
    int running = 0;
    int starting = 0;    // started, not yet registered on their thread
    int lastThread = 1;  // thread 1 is the GUI's
    std::vector<Option*> options;
    // The threads of started options until they are joined, and the numbers of those whose
    // option has ended: a thread still leaves (its captures, its thread-local data) after that.
    std::map<int, std::thread> threads;
    std::vector<int> ended;
    std::function<void()> lastEnded;
    std::function<void(const OptionFailure&)> failure;
};

// Lives as long as the process: an option thread still running at exit may still be leaving it.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

void defaultFailure(const OptionFailure& f) {
    Message m{"La opción " + f.option + " terminó por un error:|" + f.what, "Error", Icon::Error};
    gui::showMessage(nullptr, 0, m);
}

}  // namespace

// Makes an option the current one of its thread for as long as it runs, and registers it.
class OptionScope {
  public:
    explicit OptionScope(Option& option) : option_{option}, previous_{tCurrent} {
        tCurrent = &option;
        auto& r = registry();
        std::lock_guard lock{r.mutex};
        r.options.push_back(&option);
        if (option.fromStart_ && r.starting > 0) --r.starting;
    }
    ~OptionScope() {
        tCurrent = previous_;
        auto& r = registry();
        std::lock_guard lock{r.mutex};
        r.options.erase(std::remove(r.options.begin(), r.options.end(), &option_), r.options.end());
    }

  private:
    Option& option_;
    Option* previous_;
};

Option::Option(std::string name) : name_{std::move(name)} {}
Option::~Option() = default;

Option* Option::current() {
    return tCurrent;
}

Event Option::wait() {
    checkpoint();
    std::unique_lock lock{mutex_};
    waiting_ = true;
    ready_.wait(lock, [&] { return !events_.empty(); });
    waiting_ = false;
    Event event = std::move(events_.front());
    events_.pop_front();
    return event;
}

void Option::post(Event event) {
    {
        std::lock_guard lock{mutex_};
        events_.push_back(std::move(event));
    }
    ready_.notify_one();
}

void Option::dropPendingInput(int window) {
    std::lock_guard lock{mutex_};
    std::erase_if(events_, [&](const Event& e) {
        return e.window == window && e.type != Event::Answer && e.type != Event::RefocusDone &&
               e.type != Event::CloseRequest;
    });
}

bool Option::hasPending(int window, Event::Type type, int control) const {
    std::lock_guard lock{mutex_};
    return std::any_of(events_.begin(), events_.end(), [&](const Event& e) {
        return e.window == window && e.type == type && e.control == control;
    });
}

int Option::topWindowId() const {
    return stack_.empty() ? 0 : stack_.back()->id();
}

bool Option::idle() const {
    std::lock_guard lock{mutex_};
    return waiting_ && events_.empty();
}

namespace {

void runBody(Option& option, const std::function<void(Option&)>& body) {
    OptionScope scope{option};
    try {
        body(option);
    } catch (const std::exception& e) {
        auto& r = registry();
        std::function<void(const OptionFailure&)> report;
        {
            // Read under the lock that guards its setting, and called outside it.
            std::lock_guard lock{r.mutex};
            report = r.failure ? r.failure : defaultFailure;
        }
        report(OptionFailure{option.name(), e.what()});
    }
}

}  // namespace

int startOption(std::string name, std::function<void(Option&)> body) {
    auto& r = registry();
    int number = 0;
    {
        std::lock_guard lock{r.mutex};
        ++r.running;
        ++r.starting;
        number = ++r.lastThread;
    }
    std::thread thread{[number, name = std::move(name), body = std::move(body)]() mutable {
        {
            Option option{name};
            option.fromStart_ = true;
            runBody(option, body);
            body = {};  // what the body holds goes before its end is told
        }
        auto& reg = registry();
        std::function<void()> last;
        {
            std::lock_guard lock{reg.mutex};
            if (--reg.running == 0) last = reg.lastEnded;
            reg.ended.push_back(number);
            reg.endedSignal.notify_all();
        }
        if (last) gui::post(last);
    }};
    {
        std::lock_guard lock{r.mutex};
        r.threads.emplace(number, std::move(thread));
    }
    joinEndedOptions();
    return number;
}

void joinEndedOptions() {
    auto& r = registry();
    std::vector<std::thread> done;
    {
        std::lock_guard lock{r.mutex};
        for (auto it = r.ended.begin(); it != r.ended.end();) {
            auto thread = r.threads.find(*it);
            if (thread == r.threads.end()) {
                ++it;  // its starter has not stored it yet
                continue;
            }
            done.push_back(std::move(thread->second));
            r.threads.erase(thread);
            it = r.ended.erase(it);
        }
    }
    for (std::thread& t : done) {
        if (t.get_id() == std::this_thread::get_id())
            t.detach();  // an option that starts another as its last act
        else
            t.join();
    }
}

void runOption(std::string name, const std::function<void(Option&)>& body) {
    Option option{std::move(name)};
    runBody(option, body);
}

int runningOptions() {
    auto& r = registry();
    std::lock_guard lock{r.mutex};
    return r.running;
}

void waitForAllOptions() {
    auto& r = registry();
    std::unique_lock lock{r.mutex};
    r.endedSignal.wait(lock, [&] { return r.running == 0; });
    lock.unlock();
    joinEndedOptions();
}

void onLastOptionEnded(std::function<void()> callback) {
    auto& r = registry();
    std::lock_guard lock{r.mutex};
    r.lastEnded = std::move(callback);
}

void onOptionFailure(std::function<void(const OptionFailure&)> callback) {
    auto& r = registry();
    std::lock_guard lock{r.mutex};
    r.failure = std::move(callback);
}

bool postIfRunning(Option* option, Event event) {
    if (!option) return false;
    auto& r = registry();
    // Under the registry's lock, so that the option cannot end between the check and the post.
    std::lock_guard lock{r.mutex};
    if (std::find(r.options.begin(), r.options.end(), option) == r.options.end()) return false;
    option->post(std::move(event));
    return true;
}

// For the test driver: true when every option waits for input with nothing queued.
bool allOptionsIdle(const std::vector<const Option*>& working) {
    auto& r = registry();
    std::lock_guard lock{r.mutex};
    if (r.starting > 0) return false;
    for (Option* o : r.options)
        if (!o->idle() && std::find(working.begin(), working.end(), o) == working.end()) return false;
    return true;
}

std::vector<const Option*> busyOptions() {
    auto& r = registry();
    std::lock_guard lock{r.mutex};
    std::vector<const Option*> out;
    for (Option* o : r.options)
        if (!o->idle()) out.push_back(o);
    return out;
}

}  // namespace ui
