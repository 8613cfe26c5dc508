#pragma once
// The generation's copy of the structure column table: for a structure kind, the employee
// column that the statement selects by and the employee field that the membership test
// compares. The two differ for the branch ("SUCURSAL"), as the suite keeps them.

#include <optional>
#include <string>
#include <string_view>

namespace qvdt::generation {

struct StructureColumn {
    std::string selectColumn;  // EMP column of the statement
    std::string memberField;   // EMP field of the membership test
};

// The kind is matched without regard to case; nullopt for a kind that has no employee column
// ("Producto", or a kind not in the table).
std::optional<StructureColumn> structureColumn(std::string_view kind);

}  // namespace qvdt::generation
