/*
 * Builds and runs the SQL that ties structure codes and employees to elements. Conditions made
 * here select rows of EMP, and two INSERT ... SELECT statements turn such a selection into DTE
 * rows, skipping employees who already hold the element. Marking an element updates its CDT row,
 * adds the DRS rule if there is none and may then enrol employees, all on one connection so that a
 * single commit covers the three. The early returns inside the transactions come before any write.
 */
#include "assignments/definitions/entitlements.hpp"

#include "common/structure_columns.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"

namespace qvdt {

using db::Sql;

namespace {

// The condition on the employee's sex for an element of `elementSex`, over the unqualified
// column SEXO; empty for an element meant for either sex.
db::Sql sexCondition(std::string_view elementSex) {
    std::string sex = values::upper(values::clip(elementSex));
    if (sex != "F" && sex != "M") return {};
    return Sql{"UPPER(SEXO) = "} << sex;
}

}  // namespace

EmployeeCondition employeeCondition(std::string_view kind, std::string_view code,
                                    std::string_view elementSex) {
    EmployeeCondition out;
    if (values::clip(code).empty()) return out;
    Sql sex = sexCondition(elementSex);
    auto structure = values::clip(kind).empty() ? std::nullopt : entitlementCondition(kind, code);
    if (!structure) {
        out.sql = sex;
        return out;
    }
    // Set only once the code's condition exists, so a caller can tell it from a condition on sex
    // alone, which would select employees of every code.
    out.byStructure = true;
    out.sql = *structure;
    if (!sex.empty()) out.sql << " AND " << sex;
    return out;
}

namespace {

// The element's code as the assignments store it.
std::string elementCode(std::string_view element) {
    return values::stored(element, suite::Dte::table().column("CLASE_DOTA")->capacity);
}

}  // namespace

std::int64_t loadAssignments(db::Connection& connection, std::string_view element, const db::Sql& employees) {
    std::string code = elementCode(element);
    // The parentheses keep an OR inside `employees` from escaping the NOT EXISTS test added below.
    // The condition must not be empty, or the statement would read WHERE (). With 10 employees
    // selected and 3 already holders, 7 rows are added; a repeat adds none.
    Sql statement = Sql{"INSERT INTO DTE (EMPLEADO, CLASE_DOTA, CANTIDAD) SELECT EMP.EMPLEADO, "}
                    << code << ", 1 FROM EMP WHERE (" << employees << ")";
    statement << " AND NOT EXISTS (SELECT 1 FROM DTE WHERE DTE.EMPLEADO = EMP.EMPLEADO AND DTE.CLASE_DOTA = "
              << code << ")";
    return connection.execute(statement);
}

std::optional<std::int64_t> enrolEmployees(db::Connection& connection, const Enrolment& enrolment) {
    auto structure = entitlementCondition(enrolment.kind, enrolment.code);
    if (!structure) return std::nullopt;
    std::string code = elementCode(enrolment.element);
    // A std::string streamed into Sql is a value, while a literal is statement text; hence the
    // explicit std::string around the size "0" and the blank state.
    Sql statement = Sql{"INSERT INTO DTE (EMPLEADO, CLASE_DOTA, TALLA, CANTIDAD, ESTADO, FECHA_ESTADO) "
                        "SELECT EMP.EMPLEADO, "}
                    << code << ", " << std::string{"0"} << ", 1, 1, " << enrolment.today
                    << " FROM EMP WHERE (" << *structure << ")";
    // Active staff have a blank state.
    if (!enrolment.includeRetired) statement << " AND EMP.ESTADO = " << std::string{" "};
    if (Sql sex = sexCondition(enrolment.sex); !sex.empty()) statement << " AND " << sex;
    statement << " AND NOT EXISTS (SELECT 1 FROM DTE WHERE DTE.EMPLEADO = EMP.EMPLEADO AND DTE.CLASE_DOTA = "
              << code << ")";
    return connection.execute(statement);
}

ElementOutcome entitleCodeToElement(db::Connection& connection, std::string_view element,
                                    const CodeEntitlement& entitlement) {
    ElementOutcome out;
    db::Transaction transaction{connection};
    auto cdt = db::fetch<suite::Cdt>(connection, {elementCode(element)});
    if (!cdt) return out;
    out.found = true;
    cdt->indestruadm = "1";
    cdt->indice = entitlement.kind;
    db::update(connection, *cdt);
    // The lookup uses the kind just stored in the element, so a rule the code has under another
    // kind does not count as existing.
    if (!db::fetch<suite::Drs>(connection, {cdt->clase_dota, cdt->indice, entitlement.code})) {
        suite::Drs rule{cdt->clase_dota, cdt->indice,    entitlement.code,  cdt->dia_min,
                        cdt->top_slr,    values::Date{}, cdt->indnrosalmin, cdt->periodicidad};
        db::insert(connection, rule);
        out.ruleAdded = true;
    }
    // Runs inside the open transaction: a refused INSERT also undoes the marking and the rule.
    // When not asked, `enrolled` stays nullopt, which differs from 0, where nobody was left to
    // add.
    if (entitlement.enrol)
        out.enrolled =
            enrolEmployees(connection, Enrolment{cdt->clase_dota, cdt->sexo, cdt->indice, entitlement.code,
                                                 entitlement.includeRetired, entitlement.today});
    transaction.commit();
    return out;
}

bool writeStructureRule(db::Connection& connection, const suite::Drs& key, bool keepExisting) {
    // Takes the three key values alone; whatever else the caller filled in `key` is dropped.
    suite::Drs rule{key.clase_dota, key.indice, key.codindice};
    db::Transaction transaction{connection};
    if (keepExisting && db::fetch<suite::Drs>(connection, {rule.clase_dota, rule.indice, rule.codindice}))
        return false;
    // The old rule has to go before the insert, since both have the same three values.
    if (!keepExisting) db::remove(connection, rule);
    db::insert(connection, rule);
    transaction.commit();
    return true;
}

}  // namespace qvdt
