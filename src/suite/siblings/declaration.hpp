#pragma once
// A sibling window declared as data: the table it shows, its title, the columns of its list,
// the fields of its form, the keys it is searched by, the rows of other tables that refer to
// its rows, and the names under which the suite's modules open it.
//
//     Sibling{.table = "OFI",
//             .title = "Oficios",
//             .formTitle = "Oficio",
//             .names = {{"COMUN:BRWOFI", Opens::List}, {"COMUN:FRMOFI", Opens::Form}},
//             .columns = {{"Oficio", "OFICIO", 12}, {"Descripción", "DESCRIPCION", 50}},
//             .tabs = {byCode("Por Oficio", "OFICIO"), byDescription()},
//             .fields = {field("Oficio:", "OFICIO").isRequired(), field("Descripción:", "DESCRIPCION")},
//             .references = {{"EMP", {{"OFICIO", "OFICIO"}}, "empleados"}}};
//
// The list and the form are run by windows.hpp.
//
// One list window and one form window run every declaration.
// The suite's convention holds for all of them: a list opened with the select request (4) is a
// lookup that leaves the chosen row in the option's record buffer of its table and answers
// "completed" (1); a form opened with the insert, change or delete request (1, 2, 3) works on
// the row in that buffer (as its caller primed it, for an insert); view only (6) changes nothing.
// Names of tables and columns are checked against the declared tables by problems().

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "suite/siblings/table_access.hpp"

namespace suite::siblings {

using Arguments = std::vector<std::string>;

// A column of the list.
struct ListColumn {
    std::string header;   // "Descripción"
    std::string column;   // "DESCRIPCION"
    int width = 0;        // characters; 0 = from the column's capacity
    std::string picture;  // empty = the column kind's own ("@n14.2", "@d6.")
    // Shown instead of the value: the columns `describedBy` (joined by a blank) of the row of the
    // table `from` whose key is the value ("EMPLEADO" shown as the employee's name).
    std::string from;
    std::vector<std::string> describedBy;

    ListColumn& describe(std::string table, std::vector<std::string> columns) {
        from = std::move(table);
        describedBy = std::move(columns);
        return *this;
    }
};

// How a field takes its value.
enum class Input { Entry, Memo, Drop, Check };

// A field of the form.
struct Field {
    std::string caption;  // "Elemento:"; the form gives it an accelerator of its own
    std::string column;
    bool required = false;
    Input input = Input::Entry;
    std::vector<std::string> choices;  // a drop list's items as shown; a check box: {ticked, unticked}
    std::vector<std::string> stored;   // what each item stores, when it differs from what is shown
    // A code chosen in another sibling list: the list's name, the column of its table that is
    // taken (empty = the same name) and what of the chosen row is shown beside the code.
    std::string lookup;
    std::string lookupColumn;
    std::vector<std::string> describedBy;
    // A structure code: the kind's name ("Ccosto"), or "=COLUMN" for the kind that another field
    // of the form holds. Its lookup is the kind's own table of codes (per company or shared).
    std::string kind;
    bool readOnly = false;  // shown but never typed
    bool today = false;     // a new row starts with today's date
    int lines = 4;          // a memo's height

    Field& isRequired() {
        required = true;
        return *this;
    }
    Field& lookupIn(std::string list, std::vector<std::string> describe = {}, std::string takes = {}) {
        lookup = std::move(list);
        describedBy = std::move(describe);
        lookupColumn = std::move(takes);
        return *this;
    }
    Field& structureCode(std::string kindName) {
        kind = std::move(kindName);
        lookup = "HUNO0:SLCDTS";
        lookupColumn = "CODIGO";
        describedBy = {"DESCRIPCION"};
        return *this;
    }
    Field& isReadOnly() {
        readOnly = true;
        return *this;
    }
    Field& startsToday() {
        today = true;
        return *this;
    }
};

Field field(std::string caption, std::string column);
Field memo(std::string caption, std::string column, int lines = 4);
Field drop(std::string caption, std::string column, std::vector<std::string> shown,
           std::vector<std::string> stored = {});
// A check box: on an integer column it stores 1 or 0; on a text, `ticked` or `unticked`.
Field check(std::string caption, std::string column, std::string ticked = "1", std::string unticked = "0");

// A column of related rows that equals a column of this row, or a constant.
struct Link {
    std::string column;        // of the related table
    std::string parentColumn;  // of this table; empty when `constant` is given
    std::string constant;
};

// The related rows of the highlighted row, opened from a button of the list ("Historia
// Salarial" of an employee): the related table's list, limited to the rows whose link columns
// equal this row's, and whose new rows take those values.
struct Child {
    std::string title;    // the button's caption
    std::string sibling;  // a name of the related table's declaration ("QVCO5:BRWHSL")
    std::vector<Link> links;
};

// Rows of another table that refer to a row of this one: such a row is not deleted.
struct Reference {
    std::string table;
    std::vector<Link> links;
    std::string what;  // "asignaciones": "No se puede borrar: hay asignaciones que lo usan."
};

// Rows shown are those whose `column` equals a value of the option (the user's company, the
// warehouse chosen, the structure kind handed over), when that value is not blank; new rows
// take it.
struct Scope {
    std::string column;
    std::function<std::string(Context&)> value;
};

// A tab of the list: an order, and an entry that either moves to a code or searches a text.
struct SortTab {
    std::string caption;             // "Por Elemento"
    std::vector<std::string> order;  // columns
    std::string entryCaption;        // "Elemento:"
    std::string locate;              // the column the entry moves to
    std::string search;              // the column the entry searches, case and accents aside
};

SortTab byCode(std::string caption, std::string column, std::string entryCaption = "Código:");
SortTab byDescription(std::string column = "DESCRIPCION", std::string caption = "Por Descripción");

enum class Opens { List, Form };

// An exported name and what it opens when its caller gives no request. A list opened with the
// insert, change or delete request runs its form, and a form opened from the menu its list.
struct Name {
    std::string name;  // "QVCO9:BRWCDT"
    Opens opens = Opens::List;
};

struct Sibling {
    std::string table;
    std::string title;      // of the list
    std::string formTitle;  // of the form: "Elemento", shown as "Elemento - Agregar"
    std::vector<Name> names;
    std::vector<ListColumn> columns;
    std::vector<SortTab> tabs;  // the first one orders the list when it opens
    std::vector<Field> fields;  // none: the rows are only listed
    std::vector<Child> children;
    std::vector<Reference> references;
    std::vector<Reference> owns;  // rows of other tables that go with a deleted row
    std::vector<Scope> scopes;
    bool readOnly = false;       // listed only: no insert, change or delete
    bool alwaysChooses = false;  // its Select button shows even when opened from the menu
    // The highlighted row is left in the buffer however the list closes (a calendar whose
    // caller takes the period shown).
    bool leavesHighlighted = false;
    // What choosing a row does besides leaving it in the buffer (the warehouse sets GLO:BODEGA).
    std::function<void(Context&, const Values&)> chosen;
    // A new row's values from the form's parameters (the element form takes a structure kind).
    std::function<void(Context&, Values&, const Arguments&)> prime;
    // The rows the list shows for the given parameters, with the caption that says so.
    std::function<db::Sql(Context&, const Arguments&)> range;
    std::function<std::string(Context&, const Arguments&)> caption;
    // A rule of the form beyond its fields: the message that refuses the row, or blank.
    std::function<std::string(Context&, const Values&)> check;
    // What a completed insert or change does besides writing the row (the user's company gives
    // the suite-wide company values at once).
    std::function<void(Context&, const Values&)> saved;
};

// Every sibling window of the stand-in.
const std::vector<Sibling>& siblings();
// The declaration that has `name` among its names (case-blind), or nullptr.
const Sibling* declarationOf(std::string_view name);

// What is wrong with the declarations: names of tables, columns and windows that do not exist,
// children and lookups on the wrong tables. Empty when every declaration holds.
std::vector<std::string> problems(const std::vector<Sibling>& declarations);

// The caption with an accelerator on its first letter that `taken` does not hold yet; a caption
// that has one keeps it. The letter is added to `taken`.
std::string withAccelerator(std::string_view caption, std::string& taken);

}  // namespace suite::siblings
