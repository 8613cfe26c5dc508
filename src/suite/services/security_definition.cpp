// The security-definition window (BRF045): per group, which controls and fields of a procedure
// are hidden or disabled.

#include <map>

#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/window.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/keys.hpp"
#include "suite/tables/system.hpp"

namespace brf55 {
namespace {

using suite::services::sameKey;

// A rule as LEERSCC answers it: SCCNOEJEC then SCCVER.
const std::string kNone = "  ";
// Lets an administrator choose, group by group, one rule for each control or field of a procedure,
// and stores the choices together. brf045 builds the list of items and the window, while
// Definition holds the rules as read and as edited. Moving between groups only changes memory;
// saving compares both copies, writes the differences in one transaction and then turns on the
// marks that make windows and forms ask for rules. Rules travel as two-character codes, whatever
// table they come from, and blank stands for the group of all.
const std::string kHide = "1 ";
// Both codes start with "1"; the second character alone separates disabling from hiding, so rules
// must be compared whole.
const std::string kDisable = "1D";
const std::string kDisableOnChange = "2D";

// A code outside the three rules, kNone included, shows as an empty cell in the list.
std::string ruleName(const std::string& rule) {
    if (rule == kHide) return "Ocultar";
    if (rule == kDisable) return "Deshabilitar";
    if (rule == kDisableOnChange) return "Deshabilitar al Cambiar";
    return {};
}

// The rule that a stored control row has in effect, in the window's four choices.
std::string ruleOf(const suite::Scc& row) {
    std::string noejec{values::clip(row.noejec)};
    bool disable = values::upper(values::clip(row.ver)) == "D";
    if (noejec == "1") return disable ? kDisable : kHide;
    // A "2" counts only with something in the second flag: "2D" disables on change, while "2"
    // followed by a blank is no rule.
    if (noejec == "2" && !values::clip(row.ver).empty()) return kDisableOnChange;
    return kNone;
}

// The same for a field row: hiding prevails over disabling, as the forms apply it.
std::string ruleOf(const suite::Sfc& row) {
    auto on = [](const std::string& v) { return values::clip(v) == "1"; };
    if (on(row.oculta)) return kHide;
    if (on(row.deshabilita)) return kDisable;
    if (on(row.deshabcambio)) return kDisableOnChange;
    return kNone;
}

// The file decides where a rule is stored: SCC for a control of the window, SFC for a field. A
// control and a field may therefore share a name.
struct Item {
    std::string control;
    std::string file;  // blank for a control of the window, the table's code for a field
};

// Each vector of rules runs parallel to items_, so rule i belongs to item i and the items must not
// change after construction. The connection is held by reference and has to outlive the object.
class Definition {
  public:
    // Application and procedure are copied here, so later changes to ctx.brf do not redirect what
    // is saved. Nothing is read from the database yet.
    Definition(suite::Context& ctx, std::vector<Item> items)
        : db_{ctx.db()},
          application_{values::clip(ctx.brf.aplicacion)},
          procedure_{values::clip(ctx.brf.proceso)},
          items_{std::move(items)} {}

    const std::vector<Item>& items() const { return items_; }
    const std::string& procedure() const { return procedure_; }

    // The rules of `group` (blank = every group) as stored, read once.
    std::vector<std::string>& rules(const std::string& group) {
        // The returned reference is the working copy that the window edits. It stays valid when
        // another group is loaded, because inserting into a std::map does not move its other
        // entries.
        auto found = edited_.find(group);
        if (found != edited_.end()) return found->second;
        // Filled before the working copy, so every group in edited_ also has the stored_ entry
        // that save() looks up.
        stored_[group] = read(group);
        return edited_[group] = stored_[group];
    }

    // Stores every rule that differs from what was read, all together.
    void save() {
        db::Transaction tx{db_};
        std::map<std::string, bool> filesTouched;  // file code -> a group has a rule of its own
        for (const auto& [group, rules] : edited_) {
            const auto& before = stored_.at(group);
            for (std::size_t i = 0; i < items_.size(); ++i) {
                // Only changed items are written, so what another user did meanwhile to the rest
                // is left alone.
                if (rules[i] == before[i]) continue;
                if (items_[i].file.empty()) {
                    storeControl(items_[i].control, group, rules[i]);
                } else {
                    storeField(items_[i], group, rules[i]);
                    // One group's own rule is enough to set the flag for the file, and later items
                    // cannot clear it. A common rule enters the file with false, so that its field
                    // rules are still switched on.
                    filesTouched[items_[i].file] |= !group.empty() && rules[i] != kNone;
                }
            }
        }
        // Runs after the rules are stored, since it counts the rows that result from them.
        markProcedure();
        for (const auto& [file, perGroup] : filesTouched) switchFieldRulesOn(file, perGroup);
        tx.commit();
        // Only after the commit do the edits become the new base for comparison; an exception
        // before this point leaves the differences pending.
        stored_ = edited_;
    }

  private:
    // Reads only the rows of this very group, without falling back to the common ones, so that the
    // window can show both side by side. Items without a row stay at kNone, and rows for controls
    // outside the list are ignored.
    std::vector<std::string> read(const std::string& group) {
        std::vector<std::string> out(items_.size(), kNone);
        auto controls = db::select<suite::Scc>(db_, db::Sql{" WHERE APLICACION = "}
                                                        << application_ << " AND "
                                                        << sameKey(db_, db::Sql{"PROCESO"}, procedure_)
                                                        << " AND GRUPO = " << group);
        for (const auto& row : controls)
            for (std::size_t i = 0; i < items_.size(); ++i)
                if (items_[i].file.empty() && values::fold(row.control) == values::fold(items_[i].control))
                    out[i] = ruleOf(row);
        std::map<std::string, std::vector<suite::Sfc>> byFile;
        // One query per table, however many of its fields are listed.
        for (const auto& item : items_)
            if (!item.file.empty() && !byFile.contains(item.file))
                byFile[item.file] = db::select<suite::Sfc>(
                    db_, db::Sql{" WHERE "} << sameKey(db_, db::Sql{"ARCHIVO"}, item.file)
                                            << " AND GRUPO = " << group);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].file.empty()) continue;
            for (const auto& row : byFile[items_[i].file])
                if (values::fold(row.control) == values::fold(items_[i].control)) out[i] = ruleOf(row);
        }
        return out;
    }

    void storeControl(const std::string& control, const std::string& group, const std::string& rule) {
        // Read again inside the transaction: another user may have written the row meanwhile.
        auto row = db::first<suite::Scc>(
            db_, db::Sql{" WHERE APLICACION = "}
                     << application_ << " AND " << sameKey(db_, db::Sql{"PROCESO"}, procedure_) << " AND "
                     << sameKey(db_, db::Sql{"CONTROL"}, control) << " AND GRUPO = " << group);
        // No rule means no row: once a group's row is removed, LEERSCC answers with the common
        // rule for that control.
        if (rule == kNone) {
            if (row) db::remove(db_, *row);
            return;
        }
        // An existing row is kept as the base, with its key as already spelled; a new one starts
        // with both flags empty and takes them from the code, "1D" giving "1" and "D".
        suite::Scc scc = row.value_or(suite::Scc{application_, procedure_, control, group, {}, {}});
        scc.noejec = rule.substr(0, 1);
        scc.ver = rule.substr(1, 1);
        if (row) {
            db::update(db_, scc);
        } else {
            db::insert(db_, scc);
        }
    }

    // Unlike a control's row, a field's row also carries settings from elsewhere, so choosing no
    // rule does not by itself remove it.
    void storeField(const Item& item, const std::string& group, const std::string& rule) {
        auto row = db::first<suite::Sfc>(db_, db::Sql{" WHERE "}
                                                  << sameKey(db_, db::Sql{"ARCHIVO"}, item.file) << " AND "
                                                  << sameKey(db_, db::Sql{"CONTROL"}, item.control)
                                                  << " AND GRUPO = " << group);
        suite::Sfc sfc = row.value_or(suite::Sfc{item.file, item.control, group, {}, {}, {}, {}, {}, {}});
        // Only the three flags of this window change; the prompt and the required flags stay.
        sfc.oculta = rule == kHide ? "1" : "";
        sfc.deshabilita = rule == kDisable ? "1" : "";
        sfc.deshabcambio = rule == kDisableOnChange ? "1" : "";
        // The row is worth keeping while any prompt or required flag is set. With "1" in requerido
        // and no rule it is updated; with nothing left it is deleted, or not created at all.
        bool empty = values::clip(sfc.prompt).empty() && values::clip(sfc.norequerido).empty() &&
                     values::clip(sfc.requerido).empty() && rule == kNone;
        if (row && empty) {
            db::remove(db_, *row);
        } else if (row) {
            db::update(db_, sfc);
        } else if (!empty) {
            db::insert(db_, sfc);
        }
    }

    // SPR says that the procedure has rules, so that its windows ask for them.
    void markProcedure() {
        // Counts the rules of all groups, not just those edited here, and sees the rows written
        // earlier in the same transaction.
        auto rules = db::asInteger(db_.single(db::Sql{"SELECT COUNT(*) FROM SCC WHERE APLICACION = "}
                                              << application_ << " AND "
                                              << sameKey(db_, db::Sql{"PROCESO"}, procedure_)));
        if (rules == 0) return;  // the mark may also serve the menu's row filter: it stays
        auto row = db::first<suite::Spr>(db_, db::Sql{" WHERE APLICACION = "}
                                                  << application_ << " AND "
                                                  << sameKey(db_, db::Sql{"PROCESO"}, procedure_));
        if (row) {
            // A mark already set is not written again.
            if (values::clip(row->reglas) == "1") return;
            row->reglas = "1";
            db::update(db_, *row);
        } else {
            suite::Spr spr{application_, procedure_, "1"};
            db::insert(db_, spr);
        }
    }

    // The table's forms apply field rules (SFL flag 19), asked per group when a group has rules
    // of its own (flag 20); the common rules still answer for groups without one.
    void switchFieldRulesOn(const std::string& file, bool perGroup) {
        auto row = db::first<suite::Sfl>(db_, db::Sql{" WHERE "} << sameKey(db_, db::Sql{"ARCHIVO"}, file));
        suite::Sfl sfl = row.value_or(suite::Sfl{file, {}, {}, {}, {}});
        // Already on means field rules active and, if this save needs it, rules per group too.
        // With campos "1", porgrupo blank and perGroup true the row is still updated.
        bool was = values::clip(sfl.campos) == "1" && (!perGroup || values::clip(sfl.porgrupo) == "1");
        if (row && was) return;
        sfl.campos = "1";
        // Switched on but never off: a save that touches only common rules must not silence rules
        // that other groups already have.
        if (perGroup) sfl.porgrupo = "1";
        if (row) {
            db::update(db_, sfl);
        } else {
            db::insert(db_, sfl);
        }
    }

    db::Connection& db_;
    std::string application_;
    std::string procedure_;
    std::vector<Item> items_;
    std::map<std::string, std::vector<std::string>> stored_;
    std::map<std::string, std::vector<std::string>> edited_;
};

// Puts controls before fields, in the order given, and drops repeats without regard to case. "?OK"
// and "?ok" become one item, but a field named like a control stays because its file differs.
std::vector<Item> itemsOf(const std::vector<std::string>& controls, const std::vector<FieldEntry>& fields) {
    std::vector<Item> out;
    auto listed = [&](const Item& item) {
        for (const auto& other : out)
            if (values::equalsNoCase(other.control, item.control) &&
                values::equalsNoCase(other.file, item.file))
                return true;
        return false;
    };
    for (const auto& control : controls) {
        Item item{std::string{values::clip(control)}, {}};
        if (!item.control.empty() && !listed(item)) out.push_back(std::move(item));
    }
    for (const auto& field : fields) {
        // A field without a table is left out, since a blank file would make it pass for a control
        // of the window.
        Item item{std::string{values::clip(field.control)}, std::string{values::clip(field.file)}};
        if (!item.control.empty() && !item.file.empty() && !listed(item)) out.push_back(std::move(item));
    }
    return out;
}

}  // namespace

// Edits live only in the local definition, so closing the window without saving discards them for
// every group visited.
void brf045(suite::Context& ctx, const std::vector<std::string>& controls,
            const std::vector<FieldEntry>& fields) {
    Definition definition{ctx, itemsOf(controls, fields)};
    if (definition.procedure().empty()) {
        ui::message(ctx.option(), "No hay un procedimiento cuya seguridad definir.", "Seguridad",
                    ui::Icon::Exclamation);
        return;
    }

    // Names and codes are parallel lists: entry i of one describes entry i of the other. The first
    // pair is the blank code, under which the common rules are stored.
    std::vector<std::string> groupNames{"(Todos los grupos)"};
    std::vector<std::string> groupCodes{""};
    for (const auto& gru : db::select<suite::Gru>(ctx.db(), db::Sql{" ORDER BY GRUPO"})) {
        std::string code{values::clip(gru.grupo)};
        std::string description{values::clip(gru.descripcion)};
        std::string name = code;
        if (!description.empty()) name.append(" - ").append(description);
        groupNames.push_back(std::move(name));
        groupCodes.push_back(code);
    }

    std::string group;
    std::string rule = kNone;
    // With no items there is no selection, and -1 keeps the code below from indexing an empty
    // vector.
    int current = definition.items().empty() ? -1 : 0;
    std::vector<ui::ListRow> rows;

    // Rebuilds the list from the working copies, so unsaved changes show at once, and brings the
    // radio's rule in line with the selected item. It serves a change of group as well as a change
    // of rule.
    auto refreshRows = [&] {
        auto& own = definition.rules(group);
        auto& common = definition.rules("");
        rows.clear();
        for (std::size_t i = 0; i < definition.items().size(); ++i) {
            const Item& item = definition.items()[i];
            // For the blank group the last column stays empty, as the rule column already shows
            // the common rule.
            rows.push_back(
                ui::ListRow{{item.control, item.file.empty() ? "Control" : "Campo de " + item.file,
                             ruleName(own[i]), group.empty() ? std::string{} : ruleName(common[i])}});
        }
        rule = current >= 0 ? own[static_cast<std::size_t>(current)] : kNone;
    };
    refreshRows();

    ui::Window window{ctx.option(), "Definición de Seguridad - " + definition.procedure(), "Brf045"};
    window.run(ui::Column{
        ui::Form{ui::Label{"?Procedimiento", "Procedimiento:", ctx.brf.proceso, "@s40"},
                 ui::Drop{"?Grupo", "G&rupo:", group, groupNames, groupCodes}.onAccepted(refreshRows)},
        ui::List{"?Controles",
                 {{"Control", 28}, {"Tipo", 14}, {"Regla", 22}, {"Todos los Grupos", 22}},
                 rows,
                 current,
                 12}
            .onSelected([&] {
                // Selecting another item must reload the rule, or the radio would go on showing
                // that of the item before.
                rule = current >= 0 ? definition.rules(group)[static_cast<std::size_t>(current)] : kNone;
            }),
        ui::Radio{"?Regla",
                  "Regla del control",
                  rule,
                  {"&Ninguna", "&Ocultar", "&Deshabilitar", "Deshabilitar al ca&mbiar"},
                  {kNone, kHide, kDisable, kDisableOnChange}}
            .onAccepted([&] {
                if (current < 0) return;
                // Changes the working copy of the chosen group only; the database waits for the
                // save button.
                definition.rules(group)[static_cast<std::size_t>(current)] = rule;
                refreshRows();
            }),
        ui::Buttons{ui::Button{"?Guardar", "&Guardar",
                               [&] {
                                   // Closing comes second, so an exception while saving does not
                                   // reach it and the edits remain in the definition.
                                   definition.save();
                                   window.close();
                               }}
                        .asDefault(),
                    ui::Close{"&Cancelar", "?Cancel"}},
    });
}

}  // namespace brf55
