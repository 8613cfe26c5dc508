#pragma once
// The classification by levels of the administrative structure, as plain rules: which column of
// the classified rows holds each level, how the queue GLO:QCL is kept in order, and how its used
// levels (priority above 0) become the order list GLO:ORDEN and the condition GLO:FILTRADO of
// the report or run that follows.
//
// Columns come from the tables below (data), never from the user; the codes of a range are bound
// values. Nothing here reads the database or touches a window.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/db/sql.hpp"
#include "runtime/values/date.hpp"
#include "suite/context.hpp"

namespace qvdt::classification {

// A level name and the qualified column that holds its code in the rows being classified.
struct LevelColumn {
    std::string_view name;
    std::string_view column;
};
using ColumnTable = std::span<const LevelColumn>;

// Employee columns, for the assignment reports (the last row is the employee level).
extern const ColumnTable kEmployeeColumns;
// Delivery-line columns, for the delivery by element, the delivery reports and vouchers, and
// the definitions against deliveries.
extern const ColumnTable kDeliveryColumns;

// The column of a level, the name compared without regard to case; nullopt when the table has
// no such level.
std::optional<std::string> columnOf(ColumnTable table, std::string_view levelName);

enum class Direction { Ascending, Descending };

// Adds `level` after every entry whose committed priority does not come after its own, so that
// the queue stays in ascending committed priority.
void addInOrder(std::vector<suite::QclEntry>& queue, suite::QclEntry level);
// Sorts by committed priority; levels of equal priority keep their order.
void sortQueue(std::vector<suite::QclEntry>& queue, Direction direction);

// How many levels have a priority above 0.
int usedLevels(const std::vector<suite::QclEntry>& queue);

// What the used levels give, in queue order: GLO:ORDEN is their columns joined by ",",
// GLO:FILTRADO their ranges ("col >= from AND col <= to") joined by " AND ", and the order for
// the external voucher library has "EMP." in place of "DLE.". A level with a blank bound still
// gives its term: the bound is compared as it stands.
struct Classification {
    db::Sql orden;
    db::Sql filtrado;
    std::string ordenDll;
    int used = 0;
};
Classification classify(const std::vector<suite::QclEntry>& queue);

// The order of the classified assignment reports: the levels' order completed by the employee
// (by surname, or by code for any other choice, unless the employee level is used) when the
// report goes by employee, else by element. Rows by surname are then ordered by employee code,
// so that two employees of one surname never interleave.
db::Sql assignmentOrder(const std::vector<suite::QclEntry>& queue, bool byEmployee,
                        std::string_view employeeOrder);

// The choices of the definitions-against-deliveries window.
struct DefinitionsChoice {
    bool byElementRules = false;         // "De Elementos": the kinds for which element rules exist
    bool rulesReport = false;            // "Informe de" "De Elementos": the rules, not the deliveries
    std::string level;                   // GLO:CLASIF_DTE, the chosen level or kind
    std::string desde, hasta;            // GLO:DESDE, GLO:HASTA code range
    std::string elementFrom, elementTo;  // GLO:CLASE_DOTA_D, GLO:CLASE_DOTA_H
    values::Date periodFrom, periodTo;   // GLO:FCH_INI, GLO:FCH_FNL: delivery dates of the controls
};
// Condition and order of that window. With the employee structure the chosen level's range
// filters the lines, and the lines are ordered by every used level of the queue (those the
// report's group key runs over, a preset company level among them), then by employee and
// element. By element rules the kind and its codes filter, on the lines or on the rules.
Classification definitionsClassification(const std::vector<suite::QclEntry>& queue,
                                         const suite::QclEntry& chosen, const DefinitionsChoice& choice);

// The classified assignment report that the options choose: by employee (with or without the
// delivery control), summarised by size (deliveries or assignments), or by element.
std::string_view assignmentReport(bool byEmployee, bool bySize, bool withControl);

}  // namespace qvdt::classification
