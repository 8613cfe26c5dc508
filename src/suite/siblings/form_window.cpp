/*
 * Edits one table row in a window built from the table's declaration and writes it back as an
 * insert, change or delete. Form copies the row into one Slot per field with load(), the controls
 * work on the slots, and store() copies them back before a typed code is looked up or the row is
 * written. The accept button runs accept(), which checks the row, writes it in a transaction and
 * closes the window; a refusal leaves the window open. Descriptions, existence checks and lists of
 * codes share lookupOf(), so that they agree on the table.
 */
#include "suite/siblings/form_window.hpp"

#include <map>
#include <utility>
#include <vector>

#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/window.hpp"
#include "runtime/values/text.hpp"
#include "suite/siblings.hpp"
#include "suite/siblings/field_text.hpp"
#include "suite/tables/structure.hpp"

namespace suite::siblings {

using db::Sql;

namespace {

// The caption without its accelerator mark and its final colon: "&Elemento:" -> "Elemento".
std::string plainCaption(std::string_view caption) {
    // Every '&' is dropped, then colons and blanks are taken off the end one by one, so "&Nombre
    // :" gives "Nombre".
    std::string out;
    for (char c : caption)
        if (c != '&') out += c;
    while (!out.empty() && (out.back() == ':' || out.back() == ' ')) out.pop_back();
    return out;
}

// The kind of structure code that a field takes: its own, or the one another field holds.
std::string kindOf(const Field& field, const TableAccess& table, const Values& row) {
    // A kind starting with '=' names a column of the same row: "=TIPO" yields what the row holds
    // in TIPO. The row must therefore be current, which is why callers run store() on the slots
    // first.
    if (field.kind.empty() || field.kind[0] != '=') return field.kind;
    return std::string{values::clip(db::asText(row[table.column(field.kind.substr(1))]))};
}

// Whether the codes of a structure kind are held per company (DTX) rather than shared (DTS).
bool perCompany(Context& ctx, const std::string& kind) {
    // A kind without a row here counts as shared.
    auto found = db::first<Dtr>(ctx.db(), Sql{" WHERE UPPER(INDICE) = "} << values::upper(kind));
    return found && found->indporcia != 0;
}

// The list that a field's lookup opens: a structure code's is its kind's table of codes.
std::string lookupOf(Context& ctx, const Field& field, const TableAccess& table, const Values& row) {
    // A kind overrides the field's own lookup name. The field still needs a non-empty `lookup`,
    // because controls(), describe() and refusal() test that member to tell whether a field is
    // looked up at all.
    if (field.kind.empty()) return field.lookup;
    return perCompany(ctx, kindOf(field, table, row)) ? "HUNO0:SLCDTX" : "HUNO0:SLCDTS";
}

// The condition on the looked-up table that finds `code`, within its kind for a structure code.
Sql lookupCondition(Context& ctx, const Field& field, const TableAccess& table, const Values& row,
                    const std::string& lookupName, const db::Value& code) {
    // `lookupName` must name a declared sibling, as the pointer is used without a test.
    const Sibling* target = declarationOf(lookupName);
    const TableAccess& theirs = tableAccess(target->table);
    std::string column = field.lookupColumn.empty() ? field.column : field.lookupColumn;
    // The column's name comes from the looked-up table's own column information; the declaration's
    // spelling serves only to find it.
    Sql where = Sql::identifier(theirs.columnInfo(column).name) << " = " << code;
    if (!field.kind.empty()) {
        where << " AND UPPER(INDICE) = " << values::upper(kindOf(field, table, row));
        if (lookupName == "HUNO0:SLCDTX") where << " AND COMPANIA = " << ctx.suiteGlo().ciausr;
    }
    // The same code may occur under several kinds, and in DTX under several companies, so these
    // extra terms keep a code of another kind or company from matching.
    return where;
}

// The editable copy of one field's value; the controls bind to its members.
struct Slot {
    // Holds text columns, and also the digits of integer columns, which drop lists and code
    // lookups read as text.
    std::string text;
    double real = 0;
    std::int64_t integer = 0;
    values::Date date;
    // Tick state of a check box on a column that is not text.
    std::uint8_t flag = 0;
    std::string description;  // what the looked-up row says of the code
};

// Holds the row twice while the window is open: `row_` as the database code reads it and `slots_`
// as the controls edit it. An edit reaches `row_` only through store().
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
        // Needs `row_` and `table_` already set, and describe() inside load() also queries through
        // `ctx_`. The members are initialised in the order they are declared, so `slots_` must
        // stay declared after them.
        for (std::size_t i = 0; i < d_.fields.size(); ++i) load(i);
    }

    // Runs the form; true when the row was written (or deleted), which is then in `row()`.
    bool run() {
        static const std::map<int, std::string> verbs{{InsertRecord, "Agregar"},
                                                      {ChangeRecord, "Cambiar"},
                                                      {DeleteRecord, "Borrar"},
                                                      {ViewOnly, "Consultar"}};
        // A request outside the four in `verbs` makes at() throw before any window is shown.
        ui::Window window{ctx_.option(), d_.formTitle + " - " + verbs.at(request_), "Sibling:" + d_.table};
        // `window_` and `done_` point at locals of this method, so the callbacks may use them only
        // while window.run() is in progress.
        window_ = &window;
        // Letters already used as accelerators. The same string is handed to controls() for each
        // field in turn, starting with those of the two buttons.
        std::string taken = "ac";  // Aceptar, Cancelar
        // A long form is laid out in columns side by side, so that it fits a screen's height.
        constexpr std::size_t kRowsPerColumn = 12;
        // Rounds up twice, to get the number of columns and then an even share for each. With 25
        // fields, (25 + 11) / 12 gives 3 columns and (25 + 2) / 3 gives 9 per column, so they hold
        // 9, 9 and 7. Without fields, `perColumn` is 1 to avoid dividing by zero.
        std::size_t columns = (d_.fields.size() + kRowsPerColumn - 1) / kRowsPerColumn;
        std::size_t perColumn = columns == 0 ? 1 : (d_.fields.size() + columns - 1) / columns;
        ui::Node fields = ui::Row{};
        for (std::size_t i = 0; i < d_.fields.size(); ++i) {
            // A new column starts at each multiple of `perColumn`. Since 0 is one, a column exists
            // before the first control is added to it.
            if (i % perColumn == 0) fields.children.push_back(ui::Form{});
            for (auto& node : controls(i, taken)) fields.children.back().children.push_back(std::move(node));
        }
        ui::Button ok{"?OK", request_ == DeleteRecord ? "&Borrar" : "&Aceptar", [&] { accept(); }};
        ok.asDefault();
        // Viewing leaves only the cancel button, so accept() deals with inserts, changes and
        // deletes alone.
        ok.hidden = request_ == ViewOnly;
        bool done = false;
        done_ = &done;
        window.run(ui::Column{fields, ui::Buttons{ok, ui::Close{"&Cancelar", "?Cancel"}}});
        return done;
    }

    // After a cancelled run this may hold edits that were never written, because store() changes
    // `row_` before the checks. Use it only when run() returned true.
    const Values& row() const { return row_; }

  private:
    const db::ColumnInfo& info(std::size_t i) const { return table_.columnInfo(d_.fields[i].column); }
    std::size_t index(std::size_t i) const { return table_.column(d_.fields[i].column); }
    std::string controlName(std::size_t i) const {
        return "?" + d_.table + ":" + values::upper(d_.fields[i].column);
    }

    // Fills the slot member that belongs to the column's kind. controls() binds the same member
    // and store() reads it back, so the three must change together.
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
                // Any value but 0 shows as ticked.
                s.flag = s.integer != 0;
                s.text = std::to_string(s.integer);
                break;
            case db::ColumnKind::Date:
                s.date = db::asDate(v);
                break;
            default:
                s.text = std::string{values::clip(db::asText(v))};
        }
        // Comes last because it reads the text set above.
        describe(i);
    }

    // Writes the slot back to `row_` without checking it; refusal() judges the result afterwards.
    void store(std::size_t i) {
        const Field& f = d_.fields[i];
        db::Value& v = row_[index(i)];
        const Slot& s = slots_[i];
        switch (info(i).kind) {
            case db::ColumnKind::Real:
                v = s.real;
                break;
            // The control decides which member was edited: a check box the flag, a drop list the
            // text, an entry the number. A ticked box stores the number in choices[0] and an
            // unticked one that in choices[1], so both must be numeric here. A drop list's "12"
            // becomes 12, and text without leading digits becomes 0.
            case db::ColumnKind::Integer:
                if (f.input == Input::Check)
                    v = std::int64_t{s.flag != 0 ? std::stoll(f.choices[0]) : std::stoll(f.choices[1])};
                else if (f.input == Input::Drop)
                    v = std::int64_t{std::atoll(s.text.c_str())};
                else
                    v = s.integer;
                break;
            case db::ColumnKind::Date:
                // An empty date is stored as null, which blank() then recognises as not given.
                v = s.date ? db::Value{s.date} : db::Value{db::Null{}};
                break;
            // An identity keeps the value the row came with, whatever the slot holds.
            case db::ColumnKind::Identity:
                break;
            default:
                v = std::string{values::clip(s.text)};
        }
    }

    bool editable(std::size_t i) const {
        const Field& f = d_.fields[i];
        // Deleting and viewing make the whole form read-only, whatever the field declares.
        if (request_ == DeleteRecord || request_ == ViewOnly || f.readOnly) return false;
        // The names in `locked_` must be in upper case, since only the field's side is converted.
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
        // Decided once, when the window is built; later edits do not change which fields are open.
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
            // On a text column the box works on the text itself, with the two choices as its
            // values. On other kinds it works on the flag, which store() translates.
            ui::Check check = info(i).kind == db::ColumnKind::Text
                                  ? ui::Check{name, caption, s.text, f.choices[0], f.choices[1]}
                                  : ui::Check{name, caption, s.flag};
            check.disabled = readOnly;
            node = check;
        } else {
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
            ui::Entry entry{name, caption, binding, defaultPicture(info(i))};
            entry.isReadOnly(readOnly);
            // A read-only field gets no lookup callbacks but still shows its description.
            if (!f.lookup.empty() && !readOnly) {
                // The index is captured by value because this call's parameter is gone by the time
                // the callback runs.
                entry.onLookup([this, i] { lookup(i); });
                entry.onAccepted([this, i] { codeTyped(i); });
            }
            if (f.lookup.empty()) return {entry};
            // The label works on the slot's description, which describe() rewrites after a new
            // code is typed or chosen.
            return {entry, ui::Label{name + ":Descripcion", " ", s.description, "@s40"}};
        }
        return {node};
    }

    // The description of a looked-up code, blank when the code has no row.
    void describe(std::size_t i) {
        const Field& f = d_.fields[i];
        Slot& s = slots_[i];
        // Cleared before any early return, so the description of a previous code never remains
        // beside a new one.
        s.description.clear();
        // Real and date columns leave the slot's text blank on loading, so they end here too.
        if (f.lookup.empty() || f.describedBy.empty() || values::clip(s.text).empty()) return;
        std::string name = lookupOf(ctx_, f, table_, row_);
        const TableAccess& theirs = tableAccess(declarationOf(name)->table);
        auto rows =
            theirs.select(ctx_.db(), Sql{" WHERE "} << lookupCondition(ctx_, f, table_, row_, name,
                                                                       std::string{values::clip(s.text)}));
        if (rows.empty()) return;
        // Joins the non-blank parts with single spaces: "Ana", "" and "Paz" give "Ana Paz". Only
        // the first row found is used.
        for (const auto& column : f.describedBy) {
            std::string part{values::clip(db::asText(rows.front()[theirs.column(column)]))};
            if (part.empty()) continue;
            if (!s.description.empty()) s.description += ' ';
            s.description += part;
        }
    }

    // Takes the code from the slot but the kind from `row_`, so store() must have run for the
    // field that holds the kind. Counting rows makes a missing code an ordinary false result.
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
        // All fields are stored, not just this one, because the kind of this code may come from
        // another field the user has just changed.
        for (std::size_t k = 0; k < slots_.size(); ++k) store(k);
        // A blank code is accepted here and merely clears the description; refusal() deals with
        // required fields when the form is accepted.
        if (values::clip(slots_[i].text).empty() || codeExists(i)) {
            describe(i);
            return;
        }
        lookup(i);
    }

    void lookup(std::size_t i) {
        // Repeated here because the lookup callback calls this method directly, without passing
        // through codeTyped().
        for (std::size_t k = 0; k < slots_.size(); ++k) store(k);
        const Field& f = d_.fields[i];
        std::string name = lookupOf(ctx_, f, table_, row_);
        const TableAccess& theirs = tableAccess(declarationOf(name)->table);
        std::string column = f.lookupColumn.empty() ? f.column : f.lookupColumn;
        // The list takes its input from shared state: the table's buffer with the typed code, the
        // kind in suiteGlo() and the request. All of it must be set before callSibling(). The
        // answer comes back in `globalResponse` and the same buffer.
        Values primed = theirs.blank();
        primed[theirs.column(column)] = std::string{values::clip(slots_[i].text)};
        if (!f.kind.empty()) {
            primed[theirs.column("INDICE")] = kindOf(f, table_, row_);
            ctx_.suiteGlo().indice = kindOf(f, table_, row_);
            // Only tables that have the column get the user's company, so one path serves both
            // shared and per-company codes.
            if (theirs.has("COMPANIA")) primed[theirs.column("COMPANIA")] = ctx_.suiteGlo().ciausr;
        }
        theirs.setBuffer(ctx_, primed);
        ctx_.globalRequest = SelectRecord;
        callSibling(ctx_, name);
        if (ctx_.globalResponse == RequestCompleted) {
            // The chosen code goes into the slot, not the row; the next store() carries it over.
            slots_[i].text =
                std::string{values::clip(db::asText(theirs.buffer(ctx_)[theirs.column(column)]))};
            describe(i);
        } else {
            // Nothing was chosen: the typed text stays and the user returns to the field. If the
            // code is still unknown, refusal() stops it on accepting.
            window_->focus(controlName(i));
        }
        // Reset on both paths, so that the list's answer is not taken later for the answer to
        // another call.
        ctx_.globalResponse = NoResponse;
    }

    // What keeps the row from being written, or blank.
    std::string refusal() {
        // The first problem found in field order is the one reported. Within a field the order is
        // missing, too long, unknown code.
        for (std::size_t i = 0; i < d_.fields.size(); ++i) {
            const Field& f = d_.fields[i];
            const db::Value& v = row_[index(i)];
            std::string caption = plainCaption(f.caption);
            // Since blank() is false for numbers, `required` has an effect only on text and dates.
            if (f.required && blank(info(i), v)) return "Debe indicar " + caption + ".";
            // A capacity of 0 sets no limit. The length is taken with characterCount(), not from
            // the string's size, as an accented letter can take more than one byte.
            if (info(i).kind == db::ColumnKind::Text && info(i).capacity > 0 &&
                values::characterCount(db::asText(v)) > info(i).capacity)
                return caption + " admite hasta " + std::to_string(info(i).capacity) + " caracteres.";
            // An optional code may stay blank; it is looked for only once something is given.
            if (!f.lookup.empty() && !blank(info(i), v) && !codeExists(i))
                return "El código " + db::asText(v) + " de " + caption + " no existe.";
        }
        // The declaration's own check runs last, so it can count on every field having passed the
        // tests above.
        if (d_.check) return d_.check(ctx_, row_);
        return {};
    }

    // Joins the key's parts for messages: parts "HN" and 5 give "HN / 5". A table without a
    // primary key gives a blank text.
    std::string keyText() const {
        std::string out;
        if (const db::KeyInfo* key = table_.info->primaryKey())
            for (const auto& k : key->columns) {
                if (!out.empty()) out += " / ";
                out += shown(table_.columnInfo(k), row_[table_.column(k)], {});
            }
        return out;
    }

    // Looks for the key now in `row_`, so store() must come first.
    bool exists() {
        return db::asInteger(ctx_.db().single(Sql{"SELECT COUNT(*) FROM "} << Sql::identifier(table_.name())
                                                                           << " WHERE "
                                                                           << table_.keyCondition(row_))) > 0;
    }

    // The rows of other tables that use this one, as the refusal names them; blank when none.
    std::string referencedBy() {
        // Stops at the first reference that has rows, so the message names one kind of use even
        // when there are several.
        for (const auto& r : d_.references) {
            const TableAccess& theirs = tableAccess(r.table);
            std::vector<Sql> terms;
            for (const auto& l : r.links) {
                Sql term = Sql::identifier(theirs.columnInfo(l.column).name) << " = ";
                // A link without a parent column compares with a fixed value. This lets a
                // reference count only those rows of a table that concern this one.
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
            // The verb follows the count: "lo usa 1" but "lo usan 3".
            if (count > 0)
                return "No se puede borrar " + keyText() + ": " + (count == 1 ? "lo usa " : "lo usan ") +
                       std::to_string(count) + " " + r.what + ".";
        }
        return {};
    }

    // Must run inside the caller's transaction, since it deletes the dependent rows before it is
    // known whether the row itself can be deleted.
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

    // Returns nothing, so accept() can show the message and leave in one statement, with the
    // window and the slots as they were.
    void refuse(const std::string& text) {
        ui::message(ctx_.option(), text, "Revise", ui::Icon::Exclamation);
    }

    // Runs on the accept button. Only the path that reaches the end sets the result and closes the
    // window, so after any refusal the user can correct the fields and try again.
    void accept() {
        for (std::size_t i = 0; i < slots_.size(); ++i) store(i);
        try {
            if (request_ == DeleteRecord) {
                // This first look answers the usual case without opening a transaction.
                std::string why = referencedBy();
                if (!why.empty()) return refuse(why);
                db::Transaction tx{ctx_.db()};
                // Checked again inside: another user may have used the row meanwhile.
                why = referencedBy();
                if (!why.empty()) return refuse(why);
                // Owned rows go before their parent, the order that a foreign key between the two
                // tables would require.
                removeOwned();
                if (!table_.remove(ctx_.db(), row_))
                    return refuse("El registro ya no existe: otro usuario lo borró.");
                // Reached only when the row itself was deleted, so the removal of the owned rows
                // is never committed alone.
                tx.commit();
            } else {
                std::string why = refusal();
                if (!why.empty()) return refuse(why);
                db::Transaction tx{ctx_.db()};
                if (request_ == InsertRecord) {
                    // Only a key the user supplies is checked for duplicates; with an identity
                    // column the database assigns the number.
                    if (table_.info->identity() == nullptr && exists())
                        return refuse("Ya existe " + d_.formTitle + " con la llave " + keyText() + ".");
                    table_.insert(ctx_.db(), row_);
                } else if (!table_.update(ctx_.db(), row_)) {
                    return refuse("El registro ya no existe: otro usuario lo borró.");
                }
                tx.commit();
                // Runs after the commit, so what the hook does is not part of the transaction that
                // wrote the row.
                if (d_.saved) d_.saved(ctx_, row_);
            }
        } catch (const db::Error& e) {
            ui::message(ctx_.option(), "No se pudo guardar el registro.|" + e.driverMessage, "Error",
                        ui::Icon::Question);
            return;
        }
        *done_ = true;
        // By now the write is committed; closing ends window.run(), and run() then returns true.
        window_->close();
    }

    Context& ctx_;
    // Kept by reference, as are the context and the table access, so the declaration must outlive
    // the form.
    const Sibling& d_;
    const TableAccess& table_;
    int request_;
    // The constructor's argument is moved in, so edits never touch a row the caller still holds.
    Values row_;
    std::set<std::string> locked_;
    // Sized once in the constructor and never resized, because the controls are bound to members
    // of its elements.
    std::vector<Slot> slots_;
    ui::Window* window_ = nullptr;
    bool* done_ = nullptr;
};

}  // namespace

// An empty result means that nothing was written. Otherwise the row is returned as it stood after
// the write, and for a delete it is the row that was removed.
std::optional<Values> runForm(Context& ctx, const Sibling& declaration, int request, Values row,
                              std::set<std::string> locked) {
    Form form{ctx, declaration, request, std::move(row), std::move(locked)};
    if (!form.run()) return std::nullopt;
    return form.row();
}

}  // namespace suite::siblings
