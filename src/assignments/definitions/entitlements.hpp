#pragma once
// The writes that entitle structure codes and employees to elements: the rule of a code, the
// marking of an element for a code, and the assignments of the employees a code holds. Plain
// functions over a connection, so that the windows, the tests and the speed measurements share
// them. Each throws db::Error when the database refuses a statement; whatever it does in a
// transaction is then undone. A connection belongs to one thread, and so does each call.
//
// Which employees belong to a structure code comes from the structure column table of the
// entitlement windows (common/structure_columns.hpp): the employee's column for the kind holds
// the code. A kind without a column there concerns no employee, and nothing is sent for it.
//
// An element's sex limits who is due it alike everywhere: "F" only women, "M" only men, anything
// else ("U", blank) either; both sides compared clipped and without regard to case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/db/connection.hpp"
#include "runtime/values/date.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

// Which employees the definition of elements by structure shows and loads for one code and one
// element, over unqualified EMP columns.
struct EmployeeCondition {
    db::Sql sql;               // empty: no condition at all
    bool byStructure = false;  // the kind has a column: `sql` holds the code's condition (and the sex)
};
// No code: no condition. A blank kind, or one without a column: the sex condition alone (the list
// shows every holder of that sex). Otherwise the code's condition and the sex condition.
EmployeeCondition employeeCondition(std::string_view kind, std::string_view code,
                                    std::string_view elementSex);

// "Cargar": one assignment of `element` for every employee that `employees` selects (a condition
// by structure, over unqualified EMP columns) and who does not hold the element yet: no size,
// quantity 1, the other columns at the table's defaults (active, no dates). Whatever the
// employee's state or company. One statement; returns the assignments added.
std::int64_t loadAssignments(db::Connection& connection, std::string_view element, const db::Sql& employees);

// The enrolment of a structure code's employees in one element.
struct Enrolment {
    std::string element;          // CDT:CLASE_DOTA
    std::string sex;              // CDT:SEXO, who the element is meant for
    std::string kind;             // the structure kind (CDT:INDICE)
    std::string code;             // the structure code (GLO:CODIGO_ESTRUC)
    bool includeRetired = false;  // false: active staff only (EMP:ESTADO blank)
    values::Date today;           // FECHA_ESTADO of the new assignments
};
// Adds to every employee of the code who does not hold the element an active assignment of size
// "0" and quantity 1, dated today; an assignment already held is left as it is. Whatever the
// employee's company. One statement.
// Returns the assignments added, or nullopt when the kind has no employee column (nobody can be
// told to belong to the code; nothing is sent).
std::optional<std::int64_t> enrolEmployees(db::Connection& connection, const Enrolment& enrolment);

// What the marking of an element for a structure code is asked to do.
struct CodeEntitlement {
    std::string kind;  // the structure kind the element is to be delivered by
    std::string code;  // the structure code that is to be entitled
    bool enrol = false;
    bool includeRetired = false;
    values::Date today;
};
struct ElementOutcome {
    bool found = false;                    // the element is in the catalogue
    bool ruleAdded = false;                // the code had no rule for it, and now has one
    std::optional<std::int64_t> enrolled;  // assignments added; nullopt when not asked or no column
};
// Marks the element as delivered by the kind, gives the code its rule with the element's own
// criteria when it has none (an existing rule keeps its criteria), and enrols the code's
// employees when asked: one transaction, so that a failure leaves the element, the rule and the
// assignments as they were. An element no longer in the catalogue is left alone (found false).
ElementOutcome entitleCodeToElement(db::Connection& connection, std::string_view element,
                                    const CodeEntitlement& entitlement);

// The rule of a structure code for an element, as the assignment by structure writes it: with
// `keepExisting`, a rule already there stays and nothing is written; otherwise any rule of the
// three values is replaced by one that holds them alone (its criteria at the table's defaults).
// The delete and the insert are one transaction, so a failure keeps the old rule. Returns
// whether a rule was written.
bool writeStructureRule(db::Connection& connection, const suite::Drs& key, bool keepExisting);

}  // namespace qvdt
