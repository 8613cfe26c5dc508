/*
 * Provides the helpers that build window declarations, finds a declaration by name, hands out
 * accelerator letters and checks a whole set of declarations against the table definitions. The
 * check walks the declarations one by one and collects a text for each problem instead of stopping
 * at the first, so one run reports as much as it can. Declarations refer to each other by name and
 * to tables by name, which is why these links are verified here rather than by the compiler.
 */
#include "suite/siblings/declaration.hpp"

#include <cctype>
#include <set>

#include "runtime/values/text.hpp"

namespace suite::siblings {

Field field(std::string caption, std::string column) {
    Field f;
    f.caption = std::move(caption);
    f.column = std::move(column);
    return f;
}

// Like the other special inputs, it starts from field() and changes only what differs, so a new
// default set there reaches them all.
Field memo(std::string caption, std::string column, int lines) {
    Field f = field(std::move(caption), std::move(column));
    f.input = Input::Memo;
    f.lines = lines;
    return f;
}

// The two lists pair up by position: the first text shown goes with the first value stored. The
// stored list may be empty; otherwise the checker wants both of equal length.
Field drop(std::string caption, std::string column, std::vector<std::string> shown,
           std::vector<std::string> stored) {
    Field f = field(std::move(caption), std::move(column));
    f.input = Input::Drop;
    f.choices = std::move(shown);
    f.stored = std::move(stored);
    return f;
}

Field check(std::string caption, std::string column, std::string ticked, std::string unticked) {
    Field f = field(std::move(caption), std::move(column));
    f.input = Input::Check;
    // Order matters: the ticked value comes first, the unticked one second.
    f.choices = {std::move(ticked), std::move(unticked)};
    return f;
}

// The column serves both as sort order and as the column of the entry, so it is copied, not moved.
// This helper and byDescription fill different members of the locate and search pair, of which the
// checker demands exactly one.
SortTab byCode(std::string caption, std::string column, std::string entryCaption) {
    return SortTab{std::move(caption), {column}, std::move(entryCaption), column, {}};
}

SortTab byDescription(std::string column, std::string caption) {
    return SortTab{std::move(caption), {column}, "Descripción:", {}, column};
}

// A declaration may go by several names, and any of them finds it, whatever the case. The first
// match wins, which is why the checker reports repeated names.
const Sibling* declarationOf(std::string_view name) {
    for (const auto& d : siblings())
        for (const auto& n : d.names)
            if (values::equalsNoCase(n.name, name)) return &d;
    return nullptr;
}

namespace {

// The accelerator letter of a caption, in lower case: "&Aceptar" -> 'a'; 0 when it has none.
char acceleratorOf(std::string_view caption) {
    // Stops one short of the end because an ampersand needs a letter after it; a trailing one
    // counts for nothing.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') {
            // A doubled ampersand is a literal one, so both are skipped: "A && &B" gives 'b'.
            if (caption[i + 1] == '&') {
                ++i;
                continue;
            }
            return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
        }
    return 0;
}

}  // namespace

// The caller passes the same taken string for all captions that share a window, and each call adds
// the letter it used. With "a" taken, "Anular" becomes "A&nular" and taken becomes "an". A
// caption's own accelerator is kept even when its letter is already taken, so captions that bring
// one are best passed first.
std::string withAccelerator(std::string_view caption, std::string& taken) {
    if (char own = acceleratorOf(caption)) {
        taken += own;
        return std::string{caption};
    }
    // Plain letters only: a letter with an accent is two bytes, and no clerk types it with Alt.
    for (std::size_t i = 0; i < caption.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(caption[i]);
        if (!std::isalpha(c) || c >= 0x80) continue;
        char letter = static_cast<char>(std::tolower(c));
        if (taken.find(letter) != std::string::npos) continue;
        taken += letter;
        return std::string{caption.substr(0, i)} + "&" + std::string{caption.substr(i)};
    }
    // With no free letter left the caption goes back unchanged, without an accelerator.
    return std::string{caption};
}

namespace {

// Holds the state of one checking pass: the known names, the declaration being checked and the
// problems found so far.
class Checker {
  public:
    explicit Checker(const std::vector<Sibling>& declarations) : all_{declarations} {
        // All names are gathered before any check, so a declaration may refer to one that comes
        // later in the list.
        for (const auto& d : all_)
            for (const auto& n : d.names) names_.insert(values::upper(n.name));
    }

    std::vector<std::string> run() {
        std::set<std::string> seen;
        for (const auto& d : all_) {
            // Every message starts with this name, so it must be set before the first fail(); a
            // nameless declaration goes by its table.
            where_ = d.names.empty() ? d.table : d.names.front().name;
            if (d.names.empty()) fail("has no name");
            for (const auto& n : d.names)
                if (!seen.insert(values::upper(n.name)).second) fail("repeats the name " + n.name);
            const TableAccess* table = findTable(d.table);
            if (!table) {
                fail("shows no table " + d.table);
                // Without a table no column can be checked, so the rest of this declaration is
                // skipped.
                continue;
            }
            checkDeclaration(d, *table);
        }
        return problems_;
    }

  private:
    void fail(const std::string& what) { problems_.push_back(where_ + ": " + what); }

    // Reports a missing column and also returns false, so that callers can drop checks that depend
    // on it.
    bool column(const TableAccess& table, const std::string& name, const std::string& use) {
        if (table.has(name)) return true;
        fail(use + " names no column " + table.name() + "." + name);
        return false;
    }

    const Sibling* window(const std::string& name, const std::string& use) {
        if (!names_.count(values::upper(name))) {
            fail(use + " opens no window " + name);
            return nullptr;
        }
        for (const auto& d : all_)
            for (const auto& n : d.names)
                if (values::equalsNoCase(n.name, name)) return &d;
        return nullptr;
    }

    // Each link joins a column of the other table to one of the declaring table. A blank
    // parentColumn is allowed and leaves only the other side to check.
    void links(const TableAccess& theirs, const TableAccess& ours, const std::vector<Link>& links,
               const std::string& use) {
        if (links.empty()) fail(use + " has no link");
        for (const auto& l : links) {
            column(theirs, l.column, use);
            if (!l.parentColumn.empty()) column(ours, l.parentColumn, use);
        }
    }

    void checkDeclaration(const Sibling& d, const TableAccess& table) {
        if (d.title.empty()) fail("has no title");
        for (const auto& c : d.columns) {
            // Further checks apply only to an existing column that takes its description from
            // another table.
            if (!column(table, c.column, "the list column " + c.header) || c.from.empty()) continue;
            const TableAccess* from = findTable(c.from);
            if (!from) {
                fail("the list column " + c.header + " describes from no table " + c.from);
                continue;
            }
            // The list column supplies a single value, which can pick out a row only if that
            // table's primary key is one column.
            if (!from->info->primaryKey() || from->info->primaryKey()->columns.size() != 1)
                fail("the list column " + c.header + " describes from " + c.from +
                     ", not keyed by one column");
            for (const auto& shown : c.describedBy) column(*from, shown, "the list column " + c.header);
        }
        if (d.columns.empty()) fail("lists no column");
        for (const auto& t : d.tabs) {
            for (const auto& o : t.order) column(table, o, "the tab " + t.caption);
            if (!t.locate.empty()) column(table, t.locate, "the tab " + t.caption);
            if (!t.search.empty()) column(table, t.search, "the tab " + t.caption);
            // Equal here means both blank or both filled, and either is a problem.
            if (t.locate.empty() == t.search.empty()) fail("the tab " + t.caption + " must locate or search");
        }
        for (const auto& f : d.fields) checkField(d, table, f);
        bool hasForm = !d.fields.empty() && !d.readOnly;
        if (!d.readOnly && d.fields.empty()) fail("can be changed but has no field");
        for (const auto& n : d.names)
            if (n.opens == Opens::Form && !hasForm) fail("opens a form under " + n.name + " that it has not");
        if (hasForm) {
            if (d.formTitle.empty()) fail("has no form title");
            if (const db::KeyInfo* key = table.info->primaryKey())
                for (const auto& k : key->columns) {
                    // An identity column gets its value from the database. Each other key column
                    // must come from a field or a scope, or a new record would lack part of its
                    // key: for a key of COMPANIA and CODIGO, a scope on the first and a field for
                    // the second suffice.
                    if (table.columnInfo(k).kind == db::ColumnKind::Identity) continue;
                    bool given = false;
                    for (const auto& f : d.fields) given = given || values::equalsNoCase(f.column, k);
                    for (const auto& s : d.scopes) given = given || values::equalsNoCase(s.column, k);
                    if (!given) fail("the key column " + k + " has no field");
                }
        }
        for (const auto& c : d.children) {
            const Sibling* child = window(c.sibling, "the tab " + c.title);
            if (!child) continue;
            const TableAccess* childTable = findTable(child->table);
            // A child without a valid table is passed over here, because its own turn in run()
            // reports it.
            if (childTable) links(*childTable, table, c.links, "the tab " + c.title);
        }
        // Both groups get the same link checks; only references also need a text in what.
        for (const auto* group : {&d.references, &d.owns})
            for (const auto& r : *group) {
                const TableAccess* theirs = findTable(r.table);
                if (!theirs) {
                    fail("refers to no table " + r.table);
                    continue;
                }
                links(*theirs, table, r.links, "the reference of " + r.table);
                if (group == &d.references && r.what.empty())
                    fail("the reference of " + r.table + " says nothing");
            }
        for (const auto& s : d.scopes) {
            column(table, s.column, "a scope");
            if (!s.value) fail("the scope of " + s.column + " has no value");
        }
    }

    void checkField(const Sibling& d, const TableAccess& table, const Field& f) {
        std::string use = "the field " + f.caption;
        if (!column(table, f.column, use)) return;
        const db::ColumnInfo& info = table.columnInfo(f.column);
        if (info.kind == db::ColumnKind::Identity || info.kind == db::ColumnKind::Twin)
            fail(use + " edits a column the database keeps");
        if (f.input == Input::Memo && info.kind != db::ColumnKind::Text) fail(use + " is a memo of no text");
        if (f.input == Input::Drop && f.choices.empty()) fail(use + " offers no choice");
        if (!f.stored.empty() && f.stored.size() != f.choices.size())
            fail(use + " stores a value per choice");
        if (f.input == Input::Check && f.choices.size() != 2) fail(use + " needs its two stored values");
        // A kind that starts with "=" names a column of this same table: "=TIPO" requires the
        // column TIPO. Other kinds are not checked here.
        if (!f.kind.empty() && f.kind[0] == '=') column(table, f.kind.substr(1), use);
        (void)d;
        if (f.lookup.empty()) return;
        const Sibling* target = window(f.lookup, use);
        if (!target) return;
        const TableAccess* theirs = findTable(target->table);
        if (!theirs) return;
        // A blank lookupColumn means that the looked-up table uses the same column name as the
        // field.
        column(*theirs, f.lookupColumn.empty() ? f.column : f.lookupColumn, use);
        for (const auto& shown : f.describedBy) column(*theirs, shown, use);
    }

    // A reference, not a copy: the list must outlive the checker.
    const std::vector<Sibling>& all_;
    std::set<std::string> names_;
    std::string where_;
    std::vector<std::string> problems_;
};

}  // namespace

// The checker lives only for this call, so no state carries over between runs; an empty result
// means that no problem was found.
std::vector<std::string> problems(const std::vector<Sibling>& declarations) {
    return Checker{declarations}.run();
}

}  // namespace suite::siblings
