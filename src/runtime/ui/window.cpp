#include "runtime/ui/window.hpp"

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "runtime/ui/gui.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"

namespace ui {

bool Binding::isNumber() const {
    return std::holds_alternative<double*>(target_) || std::holds_alternative<std::int64_t*>(target_) ||
           std::holds_alternative<int*>(target_) || std::holds_alternative<std::uint8_t*>(target_);
}

// What the window knows of one control on the option's side.
struct ControlState {
    int id = 0;
    Node node;  // the declaration: name, binding, handlers (children moved out)
    values::Picture picture;
    std::string shown;  // the value text the screen last got
    std::vector<ListRow> rows;
    std::vector<TreeRow> treeRows;
    int current = -1;
    bool enabled = true;
    bool visible = true;
    int sourceVersion = 0;  // of a paged list, as last sent
    int sourceGrowth = 0;   // of a paged list, as last sent
    int generation = 0;     // reloads of a paged list sent to the screen
    bool keepView = false;  // the next Current selects without scrolling (rows were put before)
    // Of the latest reloads of a paged list: its generation and the rows put before the first
    // with it, or -1 when it rebuilt the rows.
    std::vector<std::pair<int, int>> shifts;
    bool followOwed = false;  // a highlight's handler was skipped for a later one still to come
    int owner = 0;            // of an entry's "..." button: the entry, which must be enabled too
};

namespace {

// The page of a paged list that holds its current row, read as the window sends it. Reading may
// put rows before the first (the source moves the current row down by as many); the page is then
// read again where the current row now is. Returns the rows so put before.
int readCurrentPage(ListSource& source, const int* current, int& offset, std::vector<ListRow>& rows) {
    int shift = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        int row = current ? *current : 0;
        offset = row > 0 ? row / gui::kPageSize * gui::kPageSize : 0;
        rows = source.rows(offset, gui::kPageSize);
        int moved = source.takeShift();
        shift += moved;
        if (moved == 0) break;
    }
    if (offset >= source.count()) offset = 0;
    return shift;
}

std::atomic<int> gNextWindow{1};

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string trimmed(const std::string& text) {
    auto start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string{} : std::string{values::clip(text.substr(start))};
}

std::string presentRaw(const ControlState& c);

// The value of a bound variable as its control shows it; an entry shows it without the blanks
// that align it in a report column.
std::string present(const ControlState& c) {
    std::string text = presentRaw(c);
    if (c.node.kind == Kind::Entry || c.node.kind == Kind::Label) {
        if (!std::holds_alternative<std::string*>(c.node.value.target())) return trimmed(text);
    }
    return text;
}

std::string presentRaw(const ControlState& c) {
    const Node& n = c.node;
    const values::Picture& p = c.picture;
    auto choice = [&](const std::string& value) -> std::string {
        // Drops and radios show the item whose stored value matches.
        if (!n.stored.empty() && (n.kind == Kind::Drop || n.kind == Kind::Radio)) {
            for (std::size_t i = 0; i < n.stored.size() && i < n.items.size(); ++i)
                if (values::clip(n.stored[i]) == values::clip(value)) return n.items[i];
            return {};
        }
        if (n.kind == Kind::Check && n.stored.size() == 2)
            return values::clip(value) == values::clip(n.stored[0]) ? "1" : "0";
        return value;
    };
    // A whole number: a check box or a spin box shows it as it is, any other through the picture.
    auto whole = [&](auto number) -> std::string {
        if (n.kind == Kind::Check || n.kind == Kind::Spin) return std::to_string(number);
        return values::format(p, static_cast<double>(number));
    };
    return std::visit(
        Overloaded{[](std::monostate) { return std::string{}; },
                   [&](std::string* v) {
                       if (n.kind == Kind::Drop || n.kind == Kind::Radio || n.kind == Kind::Check)
                           return choice(*v);
                       if (n.kind == Kind::Memo) return *v;
                       return std::string{values::clip(values::format(p, *v))};
                   },
                   [&](double* v) { return std::string{values::format(p, *v)}; },
                   [&](std::int64_t* v) { return whole(*v); }, [&](int* v) { return whole(*v); },
                   [&](std::uint8_t* v) { return std::to_string(*v); },
                   [&](values::Date* v) { return values::format(p, *v); },
                   [&](values::Time* v) { return values::format(p, *v); }},
        n.value.target());
}

// A date or a time as typed: blank clears it, else it takes what `parse` reads; false when the
// picture refuses it.
template <class Moment, class Parse>
bool takeMoment(Moment* v, const std::string& typed, Parse parse) {
    if (values::clip(typed).empty()) {
        *v = Moment{};
        return true;
    }
    auto moment = parse();
    if (!moment) return false;
    *v = *moment;
    return true;
}

// Takes what the user typed or chose into the bound variable; false when the picture refuses it.
bool accept(ControlState& c, const std::string& typed) {
    const Node& n = c.node;
    const values::Picture& p = c.picture;
    return std::visit(
        Overloaded{[](std::monostate) { return true; },
                   [&](std::string* v) {
                       if ((n.kind == Kind::Drop || n.kind == Kind::Radio) && !n.stored.empty()) {
                           for (std::size_t i = 0; i < n.items.size() && i < n.stored.size(); ++i)
                               if (n.items[i] == typed) {
                                   *v = n.stored[i];
                                   return true;
                               }
                           return false;
                       }
                       if (n.kind == Kind::Check && n.stored.size() == 2) {
                           *v = typed == "1" ? n.stored[0] : n.stored[1];
                           return true;
                       }
                       std::size_t capacity = p.kind() == values::Picture::Kind::Text && p.size() > 0
                                                  ? static_cast<std::size_t>(p.size())
                                                  : std::string::npos;
                       *v = capacity == std::string::npos
                                ? typed
                                : std::string{values::cutToCharacters(typed, capacity)};
                       return true;
                   },
                   [&](double* v) {
                       auto number = values::parseNumber(p, typed);
                       if (!number) return false;
                       *v = *number;
                       return true;
                   },
                   [&](std::int64_t* v) {
                       auto number = values::parseNumber(p, typed);
                       if (!number || std::floor(*number) != *number) return false;
                       *v = static_cast<std::int64_t>(*number);
                       return true;
                   },
                   [&](int* v) {
                       auto number = values::parseNumber(p, typed);
                       if (!number || std::floor(*number) != *number || std::fabs(*number) > 2e9)
                           return false;
                       *v = static_cast<int>(*number);
                       return true;
                   },
                   [&](std::uint8_t* v) {
                       *v = typed == "1" || typed == "true" ? 1 : 0;
                       return true;
                   },
                   [&](values::Date* v) {
                       return takeMoment(v, typed, [&] { return values::parseDate(p, typed); });
                   },
                   [&](values::Time* v) {
                       return takeMoment(v, typed, [&] { return values::parseTime(p, typed); });
                   }},
        n.value.target());
}

values::Picture pictureOf(const Node& n) {
    if (n.picture.empty()) {
        if (n.value.isDate()) return values::Picture{"@d6."};
        return values::Picture{};
    }
    auto p = values::Picture::parse(n.picture);
    if (!p) throw std::invalid_argument{"control " + n.name + " has a malformed picture " + n.picture};
    return *p;
}

bool sameName(const std::string& a, const std::string& b) {
    return values::equalsNoCase(a, b);
}

}  // namespace

template <typename Work>
bool Window::guarded(Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& failure) {
        if (!failure_ || !failure_(failure)) throw;
        return false;
    }
}

struct WindowInternals {
    // Flattens the layout into control states and the screen's copy, in reading order.
    static gui::Profile build(Window& w, Node& node) {
        auto state = std::make_unique<ControlState>();
        state->id = static_cast<int>(w.controls_.size()) + 1;
        state->picture = pictureOf(node);
        gui::Profile profile;
        profile.id = state->id;
        profile.kind = node.kind;
        profile.name = node.name;
        profile.caption = node.caption;
        profile.tip = node.tip;
        profile.note = node.note;
        profile.picture = node.picture;
        profile.imagePath = node.imagePath;
        profile.pages = node.pages;
        profile.width = node.width;
        profile.height = node.height;
        profile.readOnly = node.readOnly;
        profile.isDefault = node.isDefault;
        profile.isCancel = node.isCancel;
        profile.disabled = node.disabled;
        profile.hidden = node.hidden;
        profile.hasLookup = static_cast<bool>(node.lookup);
        profile.hasTyped = static_cast<bool>(node.typed);
        profile.hasClicked = static_cast<bool>(node.clicked);
        profile.items = node.items;
        profile.columns = node.columns;
        profile.selectionForeground = node.selectionForeground;
        profile.selectionBackground = node.selectionBackground;
        profile.numeric = state->picture.kind() == values::Picture::Kind::Number ||
                          (node.value.isNumber() && node.kind == Kind::Entry);
        profile.isDate = node.value.isDate();
        if (profile.width == 0 && state->picture.kind() != values::Picture::Kind::Plain)
            profile.width = static_cast<int>(values::width(state->picture));
        state->enabled = !node.disabled;
        state->visible = !node.hidden;
        std::vector<Node> children = std::move(node.children);
        state->node = std::move(node);
        ControlState& c = *state;
        w.controls_.push_back(std::move(state));
        if (c.node.value.bound()) profile.text = c.shown = present(c);
        if (c.node.rows) profile.rows = c.rows = *c.node.rows;
        if (c.node.source) {
            bool read = w.guarded([&] {
                readCurrentPage(*c.node.source, c.node.current, profile.rowsOffset, profile.rows);
                profile.total = c.node.source->count();  // after the rows: reading them may add more
            });
            if (!read) {
                profile.rows.clear();
                profile.rowsOffset = 0;
                profile.total = 0;
            }
            c.sourceVersion = c.node.source->version();
            c.sourceGrowth = c.node.source->growth();
        }
        if (c.node.treeRows) profile.treeRows = c.treeRows = *c.node.treeRows;
        if (c.node.current) profile.current = c.current = *c.node.current;
        if (c.node.kind == Kind::Entry && c.node.lookup) {
            // The "..." button is a control of its own, so that rules and the window's logic
            // reach it by its name; pressing it runs the entry's lookup.
            auto button = std::make_unique<ControlState>();
            button->id = static_cast<int>(w.controls_.size()) + 1;
            button->owner = c.id;
            button->node.kind = Kind::Button;
            button->node.name = c.node.lookupName.empty() ? c.node.name + ":buscar" : c.node.lookupName;
            button->node.accepted = c.node.lookup;
            profile.lookupId = button->id;
            profile.lookupName = button->node.name;
            w.controls_.push_back(std::move(button));
        }
        for (Node& child : children) profile.children.push_back(build(w, child));
        return profile;
    }
};

Window::Window(Option& option, std::string title, std::string placementKey)
    : option_{option}, title_{std::move(title)}, placementKey_{std::move(placementKey)}, id_{gNextWindow++} {}

Window::~Window() {
    if (open_) {
        gui::closeWindow(id_);
        option_.pop();
    }
}

void Window::run(Node layout) {
    if (open_) throw std::logic_error{"window " + title_ + " is already open"};
    controls_.clear();
    gui::Profile root = WindowInternals::build(*this, layout);
    root.maximised = maximised_;
    int parent = option_.topWindowId();
    gui::openWindow(&option_, id_, parent, title_, placementKey_, std::move(root));
    open_ = true;
    closing_ = false;
    option_.push(this);
    if (opened_) {
        guarded(opened_);
        pushChanges(false);
    }
    while (!closing_) {
        for (auto pending = std::move(posted_); const Event& e : pending) {
            if (!guarded([&] { handle(e); })) pushChanges(false);
            if (closing_) break;
        }
        posted_.clear();
        if (closing_) break;
        Event event = option_.wait();
        if (event.window != id_) continue;  // left over from a window that has closed
        if (awaitingRefocus_) {
            // After a refused entry, input that the user gave before the focus went back is dropped.
            if (event.type == Event::RefocusDone) awaitingRefocus_ = false;
            if (event.type != Event::CloseRequest) continue;
        }
        if (!guarded([&] { handle(event); })) pushChanges(false);
    }
    gui::closeWindow(id_);
    option_.pop();
    open_ = false;
}

void Window::handle(const Event& received) {
    Event event = received;
    if (event.type == Event::CloseRequest) {
        if (!canClose_ || canClose_()) closing_ = true;
        return;
    }
    if (event.type == Event::User) {
        auto handler = userEvents_.find(event.index);
        if (handler != userEvents_.end() && handler->second) handler->second();
        pushChanges(false);
        return;
    }
    if (event.type == Event::Key) {
        ControlState* focused = byId(event.control);
        keyControl_ = focused ? focused->node.name : std::string{};
        // What the user typed there and did not leave is replaced by what the handler leaves.
        if (focused) focused->shown = "\x01";
        auto key = keys_.find(static_cast<KeyCode>(event.index));
        if (key != keys_.end() && key->second) key->second();
        pushChanges(false);
        keyControl_.clear();
        return;
    }
    ControlState* c = byId(event.control);
    if (!c || !c->enabled) return;
    if (const ControlState* entry = byId(c->owner); entry && !entry->enabled) return;
    if (c->node.source && event.generation != c->generation && event.type != Event::Fetch) {
        // Meant for rows that have only moved down since, as rows were put before them: the
        // same row is that many further on.
        bool moved = event.generation < c->generation;
        int rows = 0;
        for (const auto& [generation, shift] : c->shifts)
            if (generation > event.generation && generation <= c->generation) {
                moved = moved && shift >= 0;
                rows += std::max(shift, 0);
            }
        moved = moved && !c->shifts.empty() && c->shifts.front().first <= event.generation + 1;
        if (moved && event.index >= 0) {
            event.index += rows;
            event.generation = c->generation;
        }
    }
    if (c->node.source && event.generation != c->generation &&
        (event.type == Event::Selected || event.type == Event::Activated || event.type == Event::Clicked ||
         event.type == Event::Fetch)) {
        // A skipped highlight whose successor is dropped here is followed after all.
        if (event.type == Event::Selected && std::exchange(c->followOwed, false) && c->node.selected)
            c->node.selected();
        // Meant for rows that have moved since: the screen asks again for what it now shows, and
        // its highlight goes back to the row that the option has.
        if (event.type != Event::Fetch) {
            c->current = -2;
            pushChanges(false);
        }
        return;
    }
    switch (event.type) {
        case Event::Changed:
        case Event::Accepted: {
            if (c->node.value.bound() && c->node.kind != Kind::Button) {
                if (!accept(*c, event.text)) {
                    // Refused at the entry: the focus goes back and the input that followed is lost.
                    option_.dropPendingInput(id_);
                    awaitingRefocus_ = true;
                    c->shown = "\x01";  // forces the old value back on screen
                    pushChanges(false);
                    gui::updateWindow(id_, {gui::Update{c->id, gui::Update::Refocus}});
                    return;
                }
            }
            if (c->node.kind == Kind::Button && c->node.isCancel) {
                if (c->node.accepted) c->node.accepted();
                closing_ = true;
                break;
            }
            if (c->node.kind == Kind::List || c->node.kind == Kind::Tree) {
                if (c->node.current && event.index >= -1) *c->node.current = c->current = event.index;
            }
            if (c->node.accepted && (event.type == Event::Accepted || c->node.kind != Kind::Entry) &&
                buttonAvailable(c->node.activatesAs))
                c->node.accepted();
            break;
        }
        case Event::Selected:
            if (c->node.current) *c->node.current = c->current = event.index;
            // A later highlight of the same list is waiting (a key held down): its work makes
            // this one's needless, so the lists that follow this one keep up with the keyboard.
            if (c->node.kind == Kind::List && option_.hasPending(id_, Event::Selected, c->id)) {
                c->followOwed = true;
                return;
            }
            c->followOwed = false;
            if (c->node.selected) c->node.selected();
            break;
        case Event::Typed:
            if (c->node.typed) {
                int before = c->node.current ? *c->node.current : -1;
                c->node.typed(event.text);
                // The letters moved the highlight: what follows the list follows it.
                if (c->node.current && *c->node.current != before && c->node.selected) c->node.selected();
            }
            break;
        case Event::Edge:
            if (c->node.source && c->node.current) {
                *c->node.current = c->node.source->edge(event.index == 1);
                if (c->node.selected) c->node.selected();
            }
            break;
        case Event::Activated:
            if (c->node.current) *c->node.current = c->current = event.index;
            if (c->node.accepted && buttonAvailable(c->node.activatesAs)) c->node.accepted();
            break;
        case Event::Clicked:
            if (c->node.current) *c->node.current = c->current = event.index;
            if (c->node.clicked) c->node.clicked();
            break;
        case Event::Heading:
            if (c->node.heading) c->node.heading(event.index);
            break;
        case Event::Fetch:
            if (c->node.source) {
                ListSource& source = *c->node.source;
                gui::Update page{c->id, gui::Update::Page};
                page.index = event.index;
                if (!guarded([&] { page.rows = source.rows(event.index, gui::kPageSize); })) return;
                if (source.version() != c->sourceVersion) {
                    // Reading the page put rows before the first: the list is sent again.
                    pushChanges(false);
                    return;
                }
                std::vector<gui::Update> updates{std::move(page)};
                if (source.growth() != c->sourceGrowth) {
                    c->sourceGrowth = source.growth();
                    gui::Update grow{c->id, gui::Update::Grow};
                    grow.total = source.count();
                    updates.push_back(std::move(grow));
                }
                gui::updateWindow(id_, std::move(updates));
            }
            return;
        default:
            break;
    }
    pushChanges(false);
}

bool Window::buttonAvailable(const std::string& button) const {
    if (button.empty()) return true;
    const ControlState* c = find(button);
    return c && c->enabled && c->visible;
}

void Window::refresh() {
    pushChanges(false);
}

void Window::pushChanges(bool all) {
    if (!open_) return;
    std::vector<gui::Update> updates;
    for (auto& c : controls_) {
        if (c->node.value.bound()) {
            std::string now = present(*c);
            if (all || now != c->shown) {
                c->shown = now;
                updates.emplace_back(c->id, gui::Update::Text, now);
            }
        }
        if (c->node.rows && (all || *c->node.rows != c->rows)) {
            c->rows = *c->node.rows;
            gui::Update u{c->id, gui::Update::Rows};
            u.rows = c->rows;
            updates.push_back(std::move(u));
        }
        if (c->node.source && (all || c->node.source->version() != c->sourceVersion)) {
            ListSource& source = *c->node.source;
            gui::Update u{c->id, gui::Update::Reload};
            bool read = guarded([&] {
                u.shift = source.takeShift() + readCurrentPage(source, c->node.current, u.index, u.rows);
                u.total = source.count();  // after the rows: reading them may add more
            });
            if (!read) {
                u.rows.clear();
                u.index = u.shift = u.total = 0;
            }
            u.generation = ++c->generation;
            c->shifts.emplace_back(u.generation, source.takeRebuilt() ? -1 : u.shift);
            if (c->shifts.size() > 16) c->shifts.erase(c->shifts.begin());
            c->sourceVersion = source.version();
            c->sourceGrowth = source.growth();
            updates.push_back(std::move(u));
            if (c->node.current) {
                c->current = -2;  // the list was rebuilt: select its row again
                c->keepView = updates.back().shift != 0;
            }
        } else if (c->node.source && c->node.source->growth() != c->sourceGrowth) {
            c->sourceGrowth = c->node.source->growth();
            gui::Update u{c->id, gui::Update::Grow};
            u.total = c->node.source->count();
            updates.push_back(std::move(u));
        }
        if (c->node.treeRows && (all || *c->node.treeRows != c->treeRows)) {
            c->treeRows = *c->node.treeRows;
            gui::Update u{c->id, gui::Update::TreeRows};
            u.treeRows = c->treeRows;
            updates.push_back(std::move(u));
            if (c->node.current) c->current = -2;  // the tree was rebuilt: select its row again
        }
        if (c->node.current && (all || *c->node.current != c->current)) {
            c->current = *c->node.current;
            gui::Update u{c->id, gui::Update::Current};
            u.index = c->current;
            u.flag = std::exchange(c->keepView, false);
            updates.push_back(std::move(u));
        }
    }
    if (!updates.empty()) gui::updateWindow(id_, std::move(updates));
}

void Window::refuse(const std::string& control) {
    ControlState* c = find(control);
    if (!c) return;
    option_.dropPendingInput(id_);
    awaitingRefocus_ = true;
    gui::updateWindow(id_, {gui::Update{c->id, gui::Update::Refocus}});
}

ControlState* Window::find(const std::string& name) {
    return const_cast<ControlState*>(std::as_const(*this).find(name));
}

const ControlState* Window::find(const std::string& name) const {
    for (const auto& c : controls_)
        if (!c->node.name.empty() && sameName(c->node.name, name)) return c.get();
    return nullptr;
}

ControlState* Window::byId(int control) {
    if (control < 1 || control > static_cast<int>(controls_.size())) return nullptr;
    return controls_[static_cast<std::size_t>(control - 1)].get();
}

void Window::enable(const std::string& control, bool on) {
    if (ControlState* c = find(control)) {
        c->enabled = on;
        c->node.disabled = !on;
        if (open_) gui::updateWindow(id_, {gui::Update{c->id, gui::Update::Enabled, {}, on}});
    }
}

void Window::show(const std::string& control, bool on) {
    if (ControlState* c = find(control)) {
        c->visible = on;
        c->node.hidden = !on;
        if (open_) gui::updateWindow(id_, {gui::Update{c->id, gui::Update::Visible, {}, on}});
    }
}

void Window::focus(const std::string& control) {
    if (ControlState* c = find(control); c && open_)
        gui::updateWindow(id_, {gui::Update{c->id, gui::Update::Focus}});
}

bool Window::has(const std::string& control) const {
    return find(control) != nullptr;
}

void Window::setVisible(bool visible) {
    if (open_) gui::showWindow(id_, visible);
}

void postUserEvent(Option& option, int window, int code) {
    option.post(Event{Event::User, window, 0, {}, code});
}

void Window::setTitle(std::string title) {
    title_ = std::move(title);
    if (open_) gui::setTitle(id_, title_);
}

void Window::setCaption(const std::string& control, std::string caption) {
    if (ControlState* c = find(control)) {
        c->node.caption = caption;
        if (open_) gui::updateWindow(id_, {gui::Update{c->id, gui::Update::Caption, std::move(caption)}});
    }
}

void Window::setItems(const std::string& control, std::vector<std::string> items) {
    if (ControlState* c = find(control)) {
        c->node.items = items;
        if (open_) {
            gui::Update update{c->id, gui::Update::Items, presentRaw(*c)};
            update.items = std::move(items);
            gui::updateWindow(id_, {std::move(update)});
        }
    }
}

void Window::post(const std::string& control, Event::Type type) {
    if (ControlState* c = find(control)) {
        Event e{type, id_, c->id};
        e.index = c->current;
        e.generation = c->generation;
        if (c->node.value.bound()) e.text = c->shown;
        posted_.push_back(std::move(e));
    }
}

std::vector<std::string> Window::controlNames() const {
    std::vector<std::string> out;
    for (const auto& c : controls_)
        if (!c->node.name.empty()) out.push_back(c->node.name);
    return out;
}

}  // namespace ui
