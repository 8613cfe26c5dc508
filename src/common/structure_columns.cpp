#include "common/structure_columns.hpp"

#include <string>

#include "runtime/values/text.hpp"
#include "suite/tables/employees.hpp"

namespace qvdt {

std::optional<std::string_view> matchStructureColumn(std::span<const StructureColumn> rows,
                                                     std::string_view kind) {
    for (const StructureColumn& row : rows)
        if (values::equalsNoCase(row.kind, kind)) return row.column;
    return std::nullopt;
}

std::span<const StructureColumn> entitlementColumns() {
    return suite::employeeStructureColumns();
}

std::optional<db::Sql> entitlementCondition(std::string_view kind, std::string_view code) {
    auto column = matchStructureColumn(entitlementColumns(), kind);
    // A row whose column the employee table lacks would only make the server refuse the
    // statement: such a kind concerns no employee, as an unmatched one does.
    if (!column || !suite::Emp::table().column(*column)) return std::nullopt;
    return db::Sql::identifier(*column) << " = " << std::string{values::clip(code)};
}

}  // namespace qvdt
