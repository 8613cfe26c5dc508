/*
 * Runs a list window built from a declaration: columns, sort tabs, locators, buttons and child
 * lists come from the Sibling data. The List constructor fixes the range of rows from the scopes
 * and the parent, then run() lays out the window, whose callbacks choose a row, open the form or
 * open a child list through runList, so lists can nest. Rows pass to and from the caller through
 * the table's buffer in the context. The callbacks share the current tab, the locator texts and
 * the highlighted row, and order() resets that highlight, so it has to come before a locate.
 */
#include "suite/siblings/list_window.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/window.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/siblings/field_text.hpp"
#include "suite/siblings/form_window.hpp"
#include "suite/siblings/windows.hpp"

namespace suite::siblings {

using db::Sql;

Rights rightsOf(const Context& ctx) {
    Rights r;
    r.add = ctx.brf.a_adi != 0;
    r.change = ctx.brf.a_mod != 0;
    r.remove = ctx.brf.a_bor != 0;
    // The sum is taken before the comparison. With a_veronly alone, 0 + 0 + 0 + 1 makes `any` true
    // while the other three stay false: the edit buttons are then shown but disabled, whereas with
    // no right at all they are hidden.
    r.any = ctx.brf.a_adi + ctx.brf.a_mod + ctx.brf.a_bor + ctx.brf.a_veronly != 0;
    return r;
}

namespace {

// Keeps references to the context and the declaration and a pointer to the parent, so these must
// outlive the list.
class List {
  public:
    List(Context& ctx, const Sibling& d, std::string name, int request, Arguments arguments, Rights rights,
         const Parent* parent)
        : ctx_{ctx},
          d_{d},
          name_{std::move(name)},
          table_{tableAccess(d.table)},
          request_{request},
          arguments_{std::move(arguments)},
          rights_{rights},
          parent_{parent},
          locators_(d.tabs.size()) {
        rows_ = table_.list(ctx_, cells());
        Sql range = scopeCondition(ctx_, d_, arguments_);
        // The parentheses keep an OR inside one condition from escaping the other: A OR B with
        // parent C must become (A OR B) AND (C), since without them C would apply to B alone. The
        // range is set once, apart from the filter that order() clears.
        if (parent_ && !parent_->range.empty())
            range =
                range.empty() ? parent_->range : (Sql{"("} << range << ") AND (" << parent_->range << ")");
        rows_->setRange(range);
        order();
    }

    void run() {
        bool lookup = request_ == SelectRecord;
        bool viewOnly = request_ == ViewOnly || !rights_.any;
        bool changes = !d_.readOnly && !d_.fields.empty() && !viewOnly;
        std::string title = d_.title;
        if (d_.caption) title += d_.caption(ctx_, arguments_);
        if (parent_) title += " - " + parent_->title;
        ui::Window window{ctx_.option(), title, "Sibling:" + name_};
        window_ = &window;
        // Must run before the sheet and the list are built, because it may change the tab and the
        // highlighted row they start with.
        prime();

        ui::Node buttons = ui::Buttons{};
        ui::Button select{"?Select", "&Seleccionar", [&] { choose(); }};
        select.hidden = !(lookup || d_.alwaysChooses) || request_ == ViewOnly;
        if (!select.hidden) select.asDefault();
        buttons.children.push_back(select);
        // The three edit buttons are hidden together when the list allows no changes; a single
        // missing right just disables its own button.
        auto add = [&](const char* control, const char* caption, int request, bool allowed) {
            ui::Button b{control, caption, [this, request] { edit(request); }};
            b.hidden = !changes;
            b.disabled = !allowed;
            buttons.children.push_back(b);
        };
        add("?Insert", "&Agregar", InsertRecord, rights_.add);
        add("?Change", "&Cambiar", ChangeRecord, rights_.change);
        add("?Delete", "&Borrar", DeleteRecord, rights_.remove);
        for (std::size_t c = 0; c < d_.children.size(); ++c)
            buttons.children.push_back(ui::Button{"?Child" + std::to_string(c + 1), d_.children[c].title,
                                                  [this, c] { openChild(c); }});
        buttons.children.push_back(ui::Close{"&Cerrar", "?Close"});

        ui::Node sheet = ui::Sheet{"?CurrentTab", tab_, {}, [this] { order(); }};
        // Letters already in use as accelerators, among them S, A, B and C from the buttons above.
        // The same string is handed to withAccelerator for each tab.
        std::string taken = "sabcr";
        for (std::size_t t = 0; t < d_.tabs.size(); ++t) {
            const SortTab& tab = d_.tabs[t];
            std::string picture =
                defaultPicture(table_.columnInfo(tab.locate.empty() ? tab.search : tab.locate));
            // The locator is a string whatever the column holds, so columns that are not text take
            // a plain text picture; typed() converts the entry when locating.
            if (table_.columnInfo(tab.locate.empty() ? tab.search : tab.locate).kind != db::ColumnKind::Text)
                picture = "@s20";
            ui::Entry entry{"?Locator" + std::to_string(t + 1), withAccelerator(tab.entryCaption, taken),
                            locators_[t], picture};
            entry.onAccepted([this, t] { locateOrSearch(t); });
            entry.withWidth(20);  // room to type, even for a short code
            sheet.children.push_back(ui::Tab{tab.caption, {ui::Form{entry}}});
        }

        ui::List list{"?Browse", rows_->headings(), rows_->source(), rows_->current(), 15};
        const bool chooses = lookup || d_.alwaysChooses;
        list.onActivated([this, chooses] {
            if (chooses)
                choose();
            else
                edit(ChangeRecord);
        });
        // Uses the same test as the activation handler, so the control named here matches the
        // action performed.
        list.standsFor(chooses ? "?Select" : "?Change");
        ui::Node layout = ui::Column{list};
        if (!d_.tabs.empty()) layout.children.push_back(sheet);
        layout.children.push_back(buttons);
        window.run(layout);
        // Applies even when the user closed without choosing; the response stays RequestCancelled.
        // With no highlighted row the buffer is left as it was.
        if (d_.leavesHighlighted)
            if (auto row = rows_->at(rows_->current())) table_.setBuffer(ctx_, *row);
    }

    int response() const { return response_; }

  private:
    // The text functions built here run later, when rows are shown, so they capture copies and
    // long-lived pointers, never this method's locals by reference.
    std::vector<Cell> cells() {
        std::vector<Cell> out;
        for (const auto& c : d_.columns) {
            const db::ColumnInfo& info = table_.columnInfo(c.column);
            std::size_t index = table_.column(c.column);
            Cell cell;
            cell.header = c.header;
            // Without a declared width, the capacity is held between 8 and 40: 4 gives 8 and 100
            // gives 40. The heading can widen either result, so 12 characters need at least 14.
            cell.width =
                c.width > 0 ? c.width : std::min<int>(40, std::max<int>(8, static_cast<int>(info.capacity)));
            // A heading is never clipped by its column.
            cell.width = std::max(cell.width, static_cast<int>(values::characterCount(c.header)) + 2);
            bool number = info.kind == db::ColumnKind::Real || info.kind == db::ColumnKind::Integer ||
                          info.kind == db::ColumnKind::Identity;
            // A number that is a code for another table's row is shown as its description, hence
            // on the left.
            cell.align = number && c.from.empty() ? ui::Align::Right : ui::Align::Left;
            if (c.from.empty()) {
                std::string picture = c.picture;
                cell.text = [info, index, picture](const Values& row) {
                    return shown(info, row[index], picture);
                };
            } else {
                const TableAccess* from = findTable(c.from);
                std::vector<std::string> describedBy = c.describedBy;
                // Shared, so that copies of the text function use one map. It lasts as long as the
                // functions do, and a description already read is not read again.
                auto cache = std::make_shared<std::map<std::string, std::string>>();
                Context* ctx = &ctx_;
                cell.text = [from, describedBy, cache, ctx, index](const Values& row) {
                    std::string code{values::clip(db::asText(row[index]))};
                    auto found = cache->find(code);
                    if (found != cache->end()) return found->second;
                    std::string text;
                    // The code is matched against the first primary key column alone, so the
                    // described table is expected to have a key of one column.
                    const std::string& key = from->info->primaryKey()->columns.front();
                    auto rows =
                        from->select(ctx->db(), Sql{" WHERE "} << Sql::identifier(key) << " = " << code);
                    if (!rows.empty())
                        for (const auto& column : describedBy) {
                            std::string part{values::clip(db::asText(rows.front()[from->column(column)]))};
                            // Skipping empty parts avoids double spaces: "MESA", "" and "ROJA"
                            // give "MESA ROJA".
                            if (part.empty()) continue;
                            if (!text.empty()) text += ' ';
                            text += part;
                        }
                    // A code without a row is stored too, with an empty text, so it costs one
                    // query and not one for each row showing it.
                    return (*cache)[code] = text;
                };
            }
            out.push_back(std::move(cell));
        }
        return out;
    }

    // Applies the current tab's order. The filter is dropped because it belongs to a search on the
    // tab being left, and the highlight returns to the first row.
    void order() {
        if (d_.tabs.empty()) return;
        std::size_t t = static_cast<std::size_t>(std::clamp(tab_, 0, static_cast<int>(d_.tabs.size()) - 1));
        std::vector<Sql> terms;
        for (const auto& o : d_.tabs[t].order) terms.push_back(Sql::identifier(table_.columnInfo(o).name));
        rows_->setOrder(Sql::join(terms, ", "));
        rows_->setFilter({});
        rows_->current() = 0;
    }

    // Numbers are read from the start of the text: "12abc" gives 12, and text with no leading
    // number gives 0.
    db::Value typed(const db::ColumnInfo& info, const std::string& text) {
        switch (info.kind) {
            case db::ColumnKind::Real:
                return std::atof(text.c_str());
            case db::ColumnKind::Integer:
            case db::ColumnKind::Identity:
                return std::int64_t{std::atoll(text.c_str())};
            default:
                return std::string{values::clip(text)};
        }
    }

    // A tab with a locate column moves the highlight and keeps the rows; one without it filters
    // the rows by a part of the text, and an empty text removes that filter.
    void locateOrSearch(std::size_t t) {
        const SortTab& tab = d_.tabs[t];
        std::string text{values::clip(locators_[t])};
        if (!tab.locate.empty()) {
            const db::ColumnInfo& info = table_.columnInfo(tab.locate);
            rows_->locate(Sql::identifier(info.name), typed(info, text));
            return;
        }
        if (text.empty()) {
            rows_->setFilter({});
            return;
        }
        // Case and accents aside; what the user typed is a value, and its % and _ are letters.
        std::string pattern;
        // Typing 50% gives the pattern 50\%, sent as %50\%% so that just the outer signs are
        // wildcards. The column is folded on the database side to match the folded text.
        for (char c : values::fold(text)) {
            if (c == '%' || c == '_' || c == '\\') pattern += '\\';
            pattern += c;
        }
        const db::ColumnInfo& info = table_.columnInfo(tab.search);
        rows_->setFilter(ctx_.db().dialect().folded(Sql::identifier(info.name))
                         << " LIKE " << ("%" + pattern + "%") << " ESCAPE '\\'");
        rows_->current() = 0;
    }

    // The row the caller primed is the one highlighted when the list opens.
    void prime() {
        Values primed = table_.buffer(ctx_);
        for (std::size_t t = 0; t < d_.tabs.size(); ++t) {
            const SortTab& tab = d_.tabs[t];
            if (tab.locate.empty()) continue;
            const db::ColumnInfo& info = table_.columnInfo(tab.locate);
            const db::Value& v = primed[table_.column(tab.locate)];
            // Zero in a column that is not text counts as not primed. The first tab with a usable
            // value wins and later ones are not tried.
            if (blank(info, v) || (info.kind != db::ColumnKind::Text && db::asReal(v) == 0)) continue;
            tab_ = static_cast<int>(t);
            // Comes before the locate, since order() puts the highlight back on the first row.
            order();
            rows_->locate(Sql::identifier(info.name), v);
            return;
        }
    }

    void choose() {
        auto row = rows_->at(rows_->current());
        if (!row) return;
        // The buffer is filled before the declaration's own step runs, so that step finds the
        // chosen row in the context.
        table_.setBuffer(ctx_, *row);
        if (d_.chosen) d_.chosen(ctx_, *row);
        response_ = RequestCompleted;
        window_->close();
    }

    void edit(int request) {
        Values row;
        if (request == InsertRecord) {
            row = table_.blank();
            // Later sources overwrite earlier ones for the same column: scopes, then the parent's
            // values, then today's date, then the declaration's own prime, which sees the row
            // already filled.
            for (const auto& s : d_.scopes) {
                std::string value = s.value(ctx_);
                if (!values::clip(value).empty()) row[table_.column(s.column)] = value;
            }
            if (parent_)
                for (const auto& [column, value] : parent_->values) row[table_.column(column)] = value;
            for (const auto& f : d_.fields)
                if (f.today) row[table_.column(f.column)] = values::Clock::today();
            if (d_.prime) d_.prime(ctx_, row, arguments_);
        } else {
            auto highlighted = rows_->at(rows_->current());
            if (!highlighted) return;
            // The row as it is stored now: the page read may be older than another user's change.
            auto stored = table_.select(ctx_.db(), Sql{" WHERE "} << table_.keyCondition(*highlighted));
            if (stored.empty()) {
                rows_->reset();
                ui::message(ctx_.option(), "El registro ya no existe: otro usuario lo borró.", "Revise",
                            ui::Icon::Exclamation);
                return;
            }
            row = stored.front();
        }
        // Locks the columns that tie the row to this list, so that an edit cannot move it out of
        // the range. A scope with a blank value locks nothing.
        std::set<std::string> locked;
        for (const auto& s : d_.scopes)
            if (!values::clip(s.value(ctx_)).empty()) locked.insert(values::upper(s.column));
        if (parent_)
            for (const auto& v : parent_->values) locked.insert(values::upper(v.first));
        if (auto written = runForm(ctx_, d_, request, row, locked)) {
            rows_->reset();
            // A deleted row is not put in the buffer, which keeps what it held.
            if (request != DeleteRecord) table_.setBuffer(ctx_, *written);
        }
    }

    // Each link serves twice: as a condition on the child's rows and as a value for new ones, so a
    // row added there falls inside the range. Links giving EMPLEADO 7 and a constant TIPO 'A'
    // produce EMPLEADO = 7 AND TIPO = 'A'.
    void openChild(std::size_t c) {
        auto row = rows_->at(rows_->current());
        if (!row) return;
        const Child& child = d_.children[c];
        const Sibling* theirs = declarationOf(child.sibling);
        const TableAccess& childTable = tableAccess(theirs->table);
        Parent parent;
        std::vector<Sql> terms;
        for (const auto& l : child.links) {
            db::Value v =
                l.parentColumn.empty() ? db::Value{l.constant} : (*row)[table_.column(l.parentColumn)];
            terms.push_back(Sql::identifier(childTable.columnInfo(l.column).name) << " = " << v);
            parent.values.emplace_back(l.column, v);
        }
        parent.range = Sql::join(terms, " AND ");
        std::string described;
        for (const auto& c2 : d_.columns) {
            if (!described.empty()) described += " ";
            described += shown(table_.columnInfo(c2.column), (*row)[table_.column(c2.column)], c2.picture);
            // Tested after adding, so the last value is kept whole and the title may pass 40.
            if (described.size() > 40) break;
        }
        parent.title = described;
        // The child inherits the rights of this list. `parent` is a local that the child points
        // to, which holds because runList returns only after its window has closed.
        runList(ctx_, *theirs, child.sibling, NoRequest, {}, rights_, &parent);
    }

    Context& ctx_;
    const Sibling& d_;
    std::string name_;
    const TableAccess& table_;
    int request_;
    Arguments arguments_;
    Rights rights_;
    const Parent* parent_;
    std::unique_ptr<RowList> rows_;
    // One text for each tab, bound to its entry in run() and read in locateOrSearch(). Sized once
    // in the constructor, so the bound strings stay in place.
    std::deque<std::string> locators_;
    int tab_ = 0;
    int response_ = RequestCancelled;
    // Points to a local of run(), so it is valid just while that window is open.
    ui::Window* window_ = nullptr;
};

}  // namespace

// Returns RequestCompleted only when a row was chosen; adding, changing or deleting rows and then
// closing still gives RequestCancelled.
int runList(Context& ctx, const Sibling& declaration, const std::string& name, int request,
            Arguments arguments, Rights rights, const Parent* parent) {
    List list{ctx, declaration, name, request, std::move(arguments), rights, parent};
    list.run();
    return list.response();
}

}  // namespace suite::siblings
