#pragma once
// The structure column table: which employee column holds an employee's code for a structure kind.
//
// A structure kind is known by its name ("Ccosto", "Oficio", as TRC, CDT and DRS write it), and
// the code an employee has for that kind lives in one column of EMP (in a delivery line, in the
// copy of that column taken when the line was made). Wherever the module must find the employees
// of one structure code, it maps the kind name to that column with a table of rows.
//
// The table is not one shared list. The entitlement windows and the suite's classification queue
// match with EMP's own table, but the generation by element, the generation by employee, the
// delivery form and the classification levels each keep their own copy, and the copies differ on
// purpose in a few rows and in what they produce (the branch kind "SUCURSAL" is SUC_CIA in EMP's
// table and REL_SUCURSAL in the generations' conditions; "Producto" has a column only in some
// copies). So do not merge them: declare a copy's rows as data beside the code that uses them, and
// match with the one function below:
//
//     constexpr StructureColumn kLevels[] = {{"Ccosto", "DLE.CCOSTO"}, {"Oficio", "DLE.OFICIO"}};
//     if (auto column = matchStructureColumn(kLevels, kind)) ...  // nullopt: no column for the kind
//
// Everything here is pure and thread-safe.

#include <optional>
#include <span>
#include <string_view>

#include "runtime/db/sql.hpp"
#include "suite/tables/employees.hpp"

namespace qvdt {

// One row of a copy: a kind name and what it maps to (a column, qualified or not, or a field).
using suite::StructureColumn;

// The column of the first row whose kind name equals `kind` without regard to case or trailing
// blanks; nullopt when no row matches (an unmatched name: the kind has no column in this copy).
std::optional<std::string_view> matchStructureColumn(std::span<const StructureColumn> rows,
                                                     std::string_view kind);

// The table of the entitlement windows (the definition of elements by structure, and the marking
// of elements with the enrolment of employees): EMP's own, twenty kinds, unqualified columns.
std::span<const StructureColumn> entitlementColumns();

// The structure condition of the entitlement windows: the kind's EMP column " = " the code,
// clipped and bound as a value; nullopt when the kind has no column in their copy, or its row
// names a column that the employee table does not have.
std::optional<db::Sql> entitlementCondition(std::string_view kind, std::string_view code);

}  // namespace qvdt
