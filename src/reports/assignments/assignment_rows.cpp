/*
 * Holds two rules applied row by row: how an employee's name is composed and which elements are
 * equipment.
 */
#include "reports/assignments/assignment_rows.hpp"

#include "runtime/values/text.hpp"

namespace qvdt::assignment_reports {

std::string displayName(std::string_view surname, std::string_view names) {
    std::string name = std::string{values::clip(surname)} + " " + std::string{values::clip(names)};
    return std::string{values::cutToCharacters(name, 50)};
}

bool isEquipment(std::string_view assignmentType, int permanent, std::string_view equipmentType) {
    // "Manual  " with permanent 1 matches "MANUAL"; with permanent 0 it does not.
    return permanent == 1 && values::upper(values::clip(assignmentType)) == equipmentType;
}

}  // namespace qvdt::assignment_reports
