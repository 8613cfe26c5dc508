#include "suite/siblings/windows.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>

#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/window.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/structure.hpp"

namespace suite::siblings {

using db::Sql;

namespace {

// The rights of the procedure being run, as O_VERIFI left them.
struct Rights {
    bool add = false, change = false, remove = false, any = false;
};

Rights rightsOf(const Context& ctx) {
    Rights r;
    r.add = ctx.brf.a_adi != 0;
    r.change = ctx.brf.a_mod != 0;
    r.remove = ctx.brf.a_bor != 0;
    r.any = ctx.brf.a_adi + ctx.brf.a_mod + ctx.brf.a_bor + ctx.brf.a_veronly != 0;
    return r;
}

// The caption without its accelerator mark and its final colon: "&Elemento:" -> "Elemento".
std::string plainCaption(std::string_view caption) {
    std::string out;
    for (char c : caption)
        if (c != '&') out += c;
    while (!out.empty() && (out.back() == ':' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string defaultPicture(const db::ColumnInfo& column) {
    switch (column.kind) {
        case db::ColumnKind::Text:
            return "@s" + std::to_string(column.capacity == 0 ? 60 : column.capacity);
        case db::ColumnKind::Real:
            return "@n-14.2";
        case db::ColumnKind::Integer:
        case db::ColumnKind::Identity:
            return "@n-10";
        case db::ColumnKind::Date:
            return "@d6.";
        default:
            return "@s20";
    }
}

std::string trimLeft(const std::string& s) {
    auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string{} : s.substr(first);
}

// A value as a list or a message shows it.
std::string shown(const db::ColumnInfo& column, const db::Value& value, const std::string& picture) {
    switch (column.kind) {
        case db::ColumnKind::Real:
            return trimLeft(
                values::format(values::Picture{picture.empty() ? "@n-14.2" : picture}, db::asReal(value)));
        case db::ColumnKind::Integer:
        case db::ColumnKind::Identity:
            return std::to_string(db::asInteger(value));
        case db::ColumnKind::Date: {
            values::Date d = db::asDate(value);
            return d ? values::format(values::Picture{picture.empty() ? "@d6." : picture}, d) : std::string{};
        }
        default:
            return std::string{values::clip(db::asText(value))};
    }
}

bool blank(const db::ColumnInfo& column, const db::Value& value) {
    switch (column.kind) {
        case db::ColumnKind::Text:
            return values::clip(db::asText(value)).empty();
        case db::ColumnKind::Date:
            return db::asDate(value).isNull();
        default:
            return false;
    }
}

// The kind of structure code that a field takes: its own, or the one another field holds.
std::string kindOf(const Field& field, const TableAccess& table, const Values& row) {
    if (field.kind.empty() || field.kind[0] != '=') return field.kind;
    return std::string{values::clip(db::asText(row[table.column(field.kind.substr(1))]))};
}

// Whether the codes of a structure kind are held per company (DTX) rather than shared (DTS).
bool perCompany(Context& ctx, const std::string& kind) {
    auto found = db::first<Dtr>(ctx.db(), Sql{" WHERE UPPER(INDICE) = "} << values::upper(kind));
    return found && found->indporcia != 0;
}

// The list that a field's lookup opens: a structure code's is its kind's table of codes.
std::string lookupOf(Context& ctx, const Field& field, const TableAccess& table, const Values& row) {
    if (field.kind.empty()) return field.lookup;
    return perCompany(ctx, kindOf(field, table, row)) ? "HUNO0:SLCDTX" : "HUNO0:SLCDTS";
}

// The condition on the looked-up table that finds `code`, within its kind for a structure code.
Sql lookupCondition(Context& ctx, const Field& field, const TableAccess& table, const Values& row,
                    const std::string& lookupName, const db::Value& code) {
    const Sibling* target = declarationOf(lookupName);
    const TableAccess& theirs = tableAccess(target->table);
    std::string column = field.lookupColumn.empty() ? field.column : field.lookupColumn;
    Sql where = Sql::identifier(theirs.columnInfo(column).name) << " = " << code;
    if (!field.kind.empty()) {
        where << " AND UPPER(INDICE) = " << values::upper(kindOf(field, table, row));
        if (lookupName == "HUNO0:SLCDTX") where << " AND COMPANIA = " << ctx.suiteGlo().ciausr;
    }
    return where;
}

// ---- the form ----

// The editable copy of one field's value; the controls bind to its members.
struct Slot {
    std::string text;
    double real = 0;
    std::int64_t integer = 0;
    values::Date date;
    std::uint8_t flag = 0;
    std::string description;  // what the looked-up row says of the code
};

class Form {
  public:
    Form(Context& ctx, const Sibling& d, int request, Values row, std::set<std::string> locked)
        : ctx_{ctx},
          d_{d},
          table_{tableAccess(d.table)},
          request_{request},
          row_{std::move(row)},
          locked_{std::move(locked)},
          slots_(d.fields.size()) {
        for (std::size_t i = 0; i < d_.fields.size(); ++i) load(i);
    }

    // Runs the form; true when the row was written (or deleted), which is then in `row()`.
    bool run() {
        static const std::map<int, std::string> verbs{{InsertRecord, "Agregar"},
                                                      {ChangeRecord, "Cambiar"},
                                                      {DeleteRecord, "Borrar"},
                                                      {ViewOnly, "Consultar"}};
        ui::Window window{ctx_.option(), d_.formTitle + " - " + verbs.at(request_), "Sibling:" + d_.table};
        window_ = &window;
        std::string taken = "ac";  // Aceptar, Cancelar
        // A long form is laid out in columns side by side, so that it fits a screen's height.
        constexpr std::size_t kRowsPerColumn = 12;
        std::size_t columns = (d_.fields.size() + kRowsPerColumn - 1) / kRowsPerColumn;
        std::size_t perColumn = columns == 0 ? 1 : (d_.fields.size() + columns - 1) / columns;
        ui::Node fields = ui::Row{};
        for (std::size_t i = 0; i < d_.fields.size(); ++i) {
            if (i % perColumn == 0) fields.children.push_back(ui::Form{});
            for (auto& node : controls(i, taken)) fields.children.back().children.push_back(std::move(node));
        }
        ui::Button ok{"?OK", request_ == DeleteRecord ? "&Borrar" : "&Aceptar", [&] { accept(); }};
        ok.asDefault();
        ok.hidden = request_ == ViewOnly;
        bool done = false;
        done_ = &done;
        window.run(ui::Column{fields, ui::Buttons{ok, ui::Close{"&Cancelar", "?Cancel"}}});
        return done;
    }

    const Values& row() const { return row_; }

  private:
    const db::ColumnInfo& info(std::size_t i) const { return table_.columnInfo(d_.fields[i].column); }
    std::size_t index(std::size_t i) const { return table_.column(d_.fields[i].column); }
    std::string controlName(std::size_t i) const {
        return "?" + d_.table + ":" + values::upper(d_.fields[i].column);
    }

    void load(std::size_t i) {
        const db::Value& v = row_[index(i)];
        Slot& s = slots_[i];
        switch (info(i).kind) {
            case db::ColumnKind::Real:
                s.real = db::asReal(v);
                break;
            case db::ColumnKind::Integer:
            case db::ColumnKind::Identity:
                s.integer = db::asInteger(v);
                s.flag = s.integer != 0;
                s.text = std::to_string(s.integer);
                break;
            case db::ColumnKind::Date:
                s.date = db::asDate(v);
                break;
            default:
                s.text = std::string{values::clip(db::asText(v))};
        }
        describe(i);
    }

    void store(std::size_t i) {
        const Field& f = d_.fields[i];
        db::Value& v = row_[index(i)];
        const Slot& s = slots_[i];
        switch (info(i).kind) {
            case db::ColumnKind::Real:
                v = s.real;
                break;
            case db::ColumnKind::Integer:
                if (f.input == Input::Check)
                    v = std::int64_t{s.flag != 0 ? std::stoll(f.choices[0]) : std::stoll(f.choices[1])};
                else if (f.input == Input::Drop)
                    v = std::int64_t{std::atoll(s.text.c_str())};
                else
                    v = s.integer;
                break;
            case db::ColumnKind::Date:
                v = s.date ? db::Value{s.date} : db::Value{db::Null{}};
                break;
            case db::ColumnKind::Identity:
                break;
            default:
                v = std::string{values::clip(s.text)};
        }
    }

    bool editable(std::size_t i) const {
        const Field& f = d_.fields[i];
        if (request_ == DeleteRecord || request_ == ViewOnly || f.readOnly) return false;
        if (locked_.count(values::upper(f.column))) return false;
        // The key of a row being changed stays: the row is found again by it.
        if (request_ == ChangeRecord)
            if (const db::KeyInfo* key = table_.info->primaryKey())
                for (const auto& k : key->columns)
                    if (values::equalsNoCase(k, f.column)) return false;
        return true;
    }

    // The field's control; a looked-up code also shows, on the line below it, what its row says.
    std::vector<ui::Node> controls(std::size_t i, std::string& taken) {
        const Field& f = d_.fields[i];
        Slot& s = slots_[i];
        std::string name = controlName(i);
        std::string caption = withAccelerator(f.caption, taken);
        bool readOnly = !editable(i);
        ui::Node node;
        if (f.input == Input::Memo) {
            ui::Memo memo{name, caption, s.text, f.lines};
            memo.isReadOnly(readOnly);
            node = memo;
        } else if (f.input == Input::Drop) {
            ui::Drop drop = f.stored.empty() ? ui::Drop{name, caption, s.text, f.choices}
                                             : ui::Drop{name, caption, s.text, f.choices, f.stored};
            drop.disabled = readOnly;
            node = drop;
        } else if (f.input == Input::Check) {
            ui::Check check = info(i).kind == db::ColumnKind::Text
                                  ? ui::Check{name, caption, s.text, f.choices[0], f.choices[1]}
                                  : ui::Check{name, caption, s.flag};
            check.disabled = readOnly;
            node = check;
        } else {
            std::string picture = f.picture.empty() ? defaultPicture(info(i)) : f.picture;
            ui::Binding binding;
            switch (info(i).kind) {
                case db::ColumnKind::Real:
                    binding = s.real;
                    break;
                case db::ColumnKind::Integer:
                case db::ColumnKind::Identity:
                    binding = s.integer;
                    break;
                case db::ColumnKind::Date:
                    binding = s.date;
                    break;
                default:
                    binding = s.text;
            }
            ui::Entry entry{name, caption, binding, picture};
            entry.isRequired(f.required).isReadOnly(readOnly);
            if (!f.lookup.empty() && !readOnly) {
                entry.onLookup([this, i] { lookup(i); });
                entry.onAccepted([this, i] { codeTyped(i); });
            }
            if (f.lookup.empty()) return {entry};
            return {entry, ui::Label{name + ":Descripcion", " ", s.description, "@s40"}};
        }
        return {node};
    }

    // The description of a looked-up code, blank when the code has no row.
    void describe(std::size_t i) {
        const Field& f = d_.fields[i];
        Slot& s = slots_[i];
        s.description.clear();
        if (f.lookup.empty() || f.describedBy.empty() || values::clip(s.text).empty()) return;
        std::string name = lookupOf(ctx_, f, table_, row_);
        const TableAccess& theirs = tableAccess(declarationOf(name)->table);
        auto rows =
            theirs.select(ctx_.db(), Sql{" WHERE "} << lookupCondition(ctx_, f, table_, row_, name,
                                                                       std::string{values::clip(s.text)}));
        if (rows.empty()) return;
        for (const auto& column : f.describedBy) {
            std::string part{values::clip(db::asText(rows.front()[theirs.column(column)]))};
            if (part.empty()) continue;
            if (!s.description.empty()) s.description += ' ';
            s.description += part;
        }
    }

    bool codeExists(std::size_t i) {
        const Field& f = d_.fields[i];
        std::string name = lookupOf(ctx_, f, table_, row_);
        const TableAccess& theirs = tableAccess(declarationOf(name)->table);
        return db::asInteger(
                   ctx_.db().single(Sql{"SELECT COUNT(*) FROM "}
                                    << Sql::identifier(theirs.name()) << " WHERE "
                                    << lookupCondition(ctx_, f, table_, row_, name,
                                                       std::string{values::clip(slots_[i].text)}))) > 0;
    }

    // A typed code is looked for; one that is not there opens its list.
    void codeTyped(std::size_t i) {
        for (std::size_t k = 0; k < slots_.size(); ++k) store(k);
        if (values::clip(slots_[i].text).empty() || codeExists(i)) {
            describe(i);
            return;
        }
        lookup(i);
    }

    void lookup(std::size_t i) {
        for (std::size_t k = 0; k < slots_.size(); ++k) store(k);
        const Field& f = d_.fields[i];
        std::string name = lookupOf(ctx_, f, table_, row_);
        const TableAccess& theirs = tableAccess(declarationOf(name)->table);
        std::string column = f.lookupColumn.empty() ? f.column : f.lookupColumn;
        Values primed = theirs.blank();
        primed[theirs.column(column)] = std::string{values::clip(slots_[i].text)};
        if (!f.kind.empty()) {
            primed[theirs.column("INDICE")] = kindOf(f, table_, row_);
            ctx_.suiteGlo().indice = kindOf(f, table_, row_);
            if (theirs.has("COMPANIA")) primed[theirs.column("COMPANIA")] = ctx_.suiteGlo().ciausr;
        }
        theirs.setBuffer(ctx_, primed);
        ctx_.globalRequest = SelectRecord;
        callSibling(ctx_, name);
        if (ctx_.globalResponse == RequestCompleted) {
            slots_[i].text =
                std::string{values::clip(db::asText(theirs.buffer(ctx_)[theirs.column(column)]))};
            describe(i);
        } else {
            window_->focus(controlName(i));
        }
        ctx_.globalResponse = NoResponse;
    }

    // What keeps the row from being written, or blank.
    std::string refusal() {
        for (std::size_t i = 0; i < d_.fields.size(); ++i) {
            const Field& f = d_.fields[i];
            const db::Value& v = row_[index(i)];
            std::string caption = plainCaption(f.caption);
            if (f.required && blank(info(i), v)) return "Debe indicar " + caption + ".";
            if (info(i).kind == db::ColumnKind::Text && info(i).capacity > 0 &&
                values::characterCount(db::asText(v)) > info(i).capacity)
                return caption + " admite hasta " + std::to_string(info(i).capacity) + " caracteres.";
            if (!f.lookup.empty() && !blank(info(i), v) && !codeExists(i))
                return "El código " + db::asText(v) + " de " + caption + " no existe.";
        }
        if (d_.check) return d_.check(ctx_, row_);
        return {};
    }

    std::string keyText() const {
        std::string out;
        if (const db::KeyInfo* key = table_.info->primaryKey())
            for (const auto& k : key->columns) {
                if (!out.empty()) out += " / ";
                out += shown(table_.columnInfo(k), row_[table_.column(k)], {});
            }
        return out;
    }

    bool exists() {
        return db::asInteger(ctx_.db().single(Sql{"SELECT COUNT(*) FROM "} << Sql::identifier(table_.name())
                                                                           << " WHERE "
                                                                           << table_.keyCondition(row_))) > 0;
    }

    // The rows of other tables that use this one, as the refusal names them; blank when none.
    std::string referencedBy() {
        for (const auto& r : d_.references) {
            const TableAccess& theirs = tableAccess(r.table);
            std::vector<Sql> terms;
            for (const auto& l : r.links) {
                Sql term = Sql::identifier(theirs.columnInfo(l.column).name) << " = ";
                if (l.parentColumn.empty())
                    term << l.constant;
                else
                    term << db::detail::storedValue(table_.columnInfo(l.parentColumn),
                                                    row_[table_.column(l.parentColumn)]);
                terms.push_back(term);
            }
            auto count = db::asInteger(ctx_.db().single(Sql{"SELECT COUNT(*) FROM "}
                                                        << Sql::identifier(theirs.name()) << " WHERE "
                                                        << Sql::join(terms, " AND ")));
            if (count > 0)
                return "No se puede borrar " + keyText() + ": " + (count == 1 ? "lo usa " : "lo usan ") +
                       std::to_string(count) + " " + r.what + ".";
        }
        return {};
    }

    void removeOwned() {
        for (const auto& r : d_.owns) {
            const TableAccess& theirs = tableAccess(r.table);
            std::vector<Sql> terms;
            for (const auto& l : r.links)
                terms.push_back(Sql::identifier(theirs.columnInfo(l.column).name)
                                << " = "
                                << db::detail::storedValue(table_.columnInfo(l.parentColumn),
                                                           row_[table_.column(l.parentColumn)]));
            ctx_.db().execute(Sql{"DELETE FROM "} << Sql::identifier(theirs.name()) << " WHERE "
                                                  << Sql::join(terms, " AND "));
        }
    }

    void refuse(const std::string& text) {
        ui::message(ctx_.option(), text, "Revise", ui::Icon::Exclamation);
    }

    void accept() {
        for (std::size_t i = 0; i < slots_.size(); ++i) store(i);
        try {
            if (request_ == DeleteRecord) {
                std::string why = referencedBy();
                if (!why.empty()) return refuse(why);
                db::Transaction tx{ctx_.db()};
                // Checked again inside: another user may have used the row meanwhile.
                why = referencedBy();
                if (!why.empty()) return refuse(why);
                removeOwned();
                if (!table_.remove(ctx_.db(), row_))
                    return refuse("El registro ya no existe: otro usuario lo borró.");
                tx.commit();
            } else {
                std::string why = refusal();
                if (!why.empty()) return refuse(why);
                db::Transaction tx{ctx_.db()};
                if (request_ == InsertRecord) {
                    if (table_.info->identity() == nullptr && exists())
                        return refuse("Ya existe " + d_.formTitle + " con la llave " + keyText() + ".");
                    table_.insert(ctx_.db(), row_);
                } else if (!table_.update(ctx_.db(), row_)) {
                    return refuse("El registro ya no existe: otro usuario lo borró.");
                }
                tx.commit();
            }
        } catch (const db::Error& e) {
            ui::message(ctx_.option(), "No se pudo guardar el registro.|" + e.driverMessage, "Error",
                        ui::Icon::Question);
            return;
        }
        *done_ = true;
        window_->close();
    }

    Context& ctx_;
    const Sibling& d_;
    const TableAccess& table_;
    int request_;
    Values row_;
    std::set<std::string> locked_;
    std::vector<Slot> slots_;
    ui::Window* window_ = nullptr;
    bool* done_ = nullptr;
};

// ---- the list ----

// A fixed relation of the list's rows to a parent row: the condition and the values that new
// rows take.
struct Parent {
    Sql range;
    std::vector<std::pair<std::string, db::Value>> values;
    std::string title;
};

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
        prime();

        ui::Node buttons = ui::Buttons{};
        ui::Button select{"?Select", "&Seleccionar", [&] { choose(); }};
        select.hidden = !(lookup || d_.alwaysChooses) || request_ == ViewOnly;
        if (!select.hidden) select.asDefault();
        buttons.children.push_back(select);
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
        std::string taken = "sabcr";
        for (std::size_t t = 0; t < d_.tabs.size(); ++t) {
            const SortTab& tab = d_.tabs[t];
            std::string picture =
                defaultPicture(table_.columnInfo(tab.locate.empty() ? tab.search : tab.locate));
            if (table_.columnInfo(tab.locate.empty() ? tab.search : tab.locate).kind != db::ColumnKind::Text)
                picture = "@s20";
            ui::Entry entry{"?Locator" + std::to_string(t + 1), withAccelerator(tab.entryCaption, taken),
                            locators_[t], picture};
            entry.onAccepted([this, t] { locateOrSearch(t); });
            entry.withWidth(20);  // room to type, even for a short code
            sheet.children.push_back(ui::Tab{tab.caption, {ui::Form{entry}}});
        }

        ui::List list{"?Browse", rows_->headings(), rows_->source(), rows_->current(), 15};
        list.onActivated([this, lookup, changes] {
            if (lookup || d_.alwaysChooses)
                choose();
            else if (changes && rights_.change)
                edit(ChangeRecord);
        });
        ui::Node layout = ui::Column{list};
        if (!d_.tabs.empty()) layout.children.push_back(sheet);
        layout.children.push_back(buttons);
        window.run(layout);
        if (d_.leavesHighlighted)
            if (auto row = rows_->at(rows_->current())) table_.setBuffer(ctx_, *row);
    }

    int response() const { return response_; }

  private:
    std::vector<Cell> cells() {
        std::vector<Cell> out;
        for (const auto& c : d_.columns) {
            const db::ColumnInfo& info = table_.columnInfo(c.column);
            std::size_t index = table_.column(c.column);
            Cell cell;
            cell.header = c.header;
            cell.width =
                c.width > 0 ? c.width : std::min<int>(40, std::max<int>(8, static_cast<int>(info.capacity)));
            // A heading is never clipped by its column.
            cell.width = std::max(cell.width, static_cast<int>(values::characterCount(c.header)) + 2);
            bool number = info.kind == db::ColumnKind::Real || info.kind == db::ColumnKind::Integer ||
                          info.kind == db::ColumnKind::Identity;
            cell.align = number && c.from.empty() ? ui::Align::Right : ui::Align::Left;
            if (c.from.empty()) {
                std::string picture = c.picture;
                cell.text = [info, index, picture](const Values& row) {
                    return shown(info, row[index], picture);
                };
            } else {
                const TableAccess* from = findTable(c.from);
                std::vector<std::string> describedBy = c.describedBy;
                auto cache = std::make_shared<std::map<std::string, std::string>>();
                Context* ctx = &ctx_;
                cell.text = [from, describedBy, cache, ctx, index](const Values& row) {
                    std::string code{values::clip(db::asText(row[index]))};
                    auto found = cache->find(code);
                    if (found != cache->end()) return found->second;
                    std::string text;
                    const std::string& key = from->info->primaryKey()->columns.front();
                    auto rows =
                        from->select(ctx->db(), Sql{" WHERE "} << Sql::identifier(key) << " = " << code);
                    if (!rows.empty())
                        for (const auto& column : describedBy) {
                            std::string part{values::clip(db::asText(rows.front()[from->column(column)]))};
                            if (part.empty()) continue;
                            if (!text.empty()) text += ' ';
                            text += part;
                        }
                    return (*cache)[code] = text;
                };
            }
            out.push_back(std::move(cell));
        }
        return out;
    }

    void order() {
        if (d_.tabs.empty()) return;
        std::size_t t = static_cast<std::size_t>(std::clamp(tab_, 0, static_cast<int>(d_.tabs.size()) - 1));
        std::vector<Sql> terms;
        for (const auto& o : d_.tabs[t].order) terms.push_back(Sql::identifier(table_.columnInfo(o).name));
        rows_->setOrder(Sql::join(terms, ", "));
        rows_->setFilter({});
        rows_->current() = 0;
    }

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
            if (blank(info, v) || (info.kind != db::ColumnKind::Text && db::asReal(v) == 0)) continue;
            tab_ = static_cast<int>(t);
            order();
            rows_->locate(Sql::identifier(info.name), v);
            return;
        }
    }

    void choose() {
        auto row = rows_->at(rows_->current());
        if (!row) return;
        table_.setBuffer(ctx_, *row);
        if (d_.chosen) d_.chosen(ctx_, *row);
        response_ = RequestCompleted;
        window_->close();
    }

    void edit(int request) {
        Values row;
        if (request == InsertRecord) {
            row = table_.blank();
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
        std::set<std::string> locked;
        for (const auto& s : d_.scopes)
            if (!values::clip(s.value(ctx_)).empty()) locked.insert(values::upper(s.column));
        if (parent_)
            for (const auto& v : parent_->values) locked.insert(values::upper(v.first));
        Form form{ctx_, d_, request, row, locked};
        if (form.run()) {
            rows_->reset();
            if (request != DeleteRecord) table_.setBuffer(ctx_, form.row());
        }
    }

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
            if (described.size() > 40) break;
        }
        parent.title = described;
        List list{ctx_, *theirs, child.sibling, NoRequest, {}, rights_, &parent};
        list.run();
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
    std::deque<std::string> locators_;
    int tab_ = 0;
    int response_ = RequestCancelled;
    ui::Window* window_ = nullptr;
};

}  // namespace

Sql scopeCondition(Context& ctx, const Sibling& d, const Arguments& arguments) {
    const TableAccess& table = tableAccess(d.table);
    std::vector<Sql> terms;
    for (const auto& s : d.scopes) {
        std::string value = s.value(ctx);
        if (values::clip(value).empty()) continue;
        terms.push_back(Sql{"UPPER("} << Sql::identifier(table.columnInfo(s.column).name)
                                      << ") = " << values::upper(values::clip(value)));
    }
    if (d.range) {
        Sql range = d.range(ctx, arguments);
        if (!range.empty()) terms.push_back(Sql{"("} << range << ")");
    }
    return Sql::join(terms, " AND ");
}

std::string employeeColumnOf(std::string_view kind) {
    std::string column = values::upper(values::clip(kind));
    if (column.empty() || column == "EMPLEADO") return {};
    return Emp::table().column(column) ? column : std::string{};
}

void run(Context& ctx, const Sibling& d, const std::string& name, Opens opens) {
    Arguments arguments = std::exchange(ctx.buffer<SiblingCall>().arguments, {});
    int request = ctx.globalRequest;
    ctx.globalRequest = NoRequest;
    ctx.globalResponse = NoResponse;
    Brf kept = ctx.brf;
    auto restore = [&] {
        ctx.brf.a_adi = kept.a_adi;
        ctx.brf.a_mod = kept.a_mod;
        ctx.brf.a_bor = kept.a_bor;
        ctx.brf.a_veronly = kept.a_veronly;
        ctx.brf.proceso = kept.proceso;
    };
    ctx.brf.proceso = name;
    if (!brf55::o_verifi(ctx, ctx.brf.usuario, ctx.brf.aplicacion, name)) {
        restore();
        ctx.globalResponse = RequestCancelled;
        return;
    }
    Rights rights = rightsOf(ctx);
    int response = RequestCancelled;
    try {
        bool form = request == InsertRecord || request == ChangeRecord || request == DeleteRecord;
        // A form opened without a request (from the menu) shows its list; view only shows the row.
        if (opens == Opens::Form && request == ViewOnly) form = true;
        if (form) {
            bool allowed =
                !d.readOnly && !d.fields.empty() &&
                ((request == InsertRecord && rights.add) || (request == ChangeRecord && rights.change) ||
                 (request == DeleteRecord && rights.remove) || request == ViewOnly);
            if (allowed) {
                const TableAccess& table = tableAccess(d.table);
                Values row = table.buffer(ctx);
                if (request == InsertRecord) {
                    for (const auto& s : d.scopes) {
                        std::string value = s.value(ctx);
                        if (!values::clip(value).empty() &&
                            blank(table.columnInfo(s.column), row[table.column(s.column)]))
                            row[table.column(s.column)] = value;
                    }
                    if (d.prime) d.prime(ctx, row, arguments);
                } else if (table.info->primaryKey()) {
                    // The row as it is stored now, found by the key the caller left.
                    auto stored = table.select(ctx.db(), Sql{" WHERE "} << table.keyCondition(row));
                    if (stored.empty()) {
                        ui::message(ctx.option(), "El registro ya no existe: otro usuario lo borró.",
                                    "Revise", ui::Icon::Exclamation);
                        restore();
                        ctx.globalResponse = RequestCancelled;
                        return;
                    }
                    row = stored.front();
                }
                Form window{ctx, d, request, row, {}};
                if (window.run()) {
                    if (request != DeleteRecord) table.setBuffer(ctx, window.row());
                    response = RequestCompleted;
                }
            }
        } else {
            List list{ctx, d, name, request, arguments, rights, nullptr};
            list.run();
            response = list.response();
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    ctx.globalResponse = response;
}

}  // namespace suite::siblings
