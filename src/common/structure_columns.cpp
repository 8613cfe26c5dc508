#include "common/structure_columns.hpp"

#include <string>

#include "runtime/values/text.hpp"
#include "suite/tables/employees.hpp"

namespace qvdt {
namespace {

// In the order the entitlement windows have always matched them.
constexpr StructureColumn kEntitlementColumns[] = {
    {"Area", "AREA"},
    {"Depto", "DPTO"},
    {"Oficio", "OFICIO"},
    {"Ccosto", "CCOSTO"},
    {"RelacionSindical", "REL_SINDICAL"},
    {"RelacionLaboral", "REL_LABORAL"},
    {"Grupo", "GRUPO"},
    {"Subgrupo", "SUBGRUPO"},
    {"Ubicacion", "UBICACION"},
    {"NIVEL", "NIVEL"},
    {"SUCURSAL", "SUC_CIA"},
    {"SECCION", "SECCION"},
    {"Producto", "PRODUCTO"},
    {"Proyecto", "PROYECTO"},
    {"TipoNomina", "TIPO_NOM"},
    {"ClaseNomina", "CLASE_NOM"},
    {"ClaseEmpleado", "CLASE_EMP"},
    {"ContratoTrabajo", "TP_CONTR"},
    {"Division", "DIVISION"},
    {"Subdivision", "SUBDIVISION"},
};

}  // namespace

std::optional<std::string_view> matchStructureColumn(std::span<const StructureColumn> rows,
                                                     std::string_view kind) {
    for (const StructureColumn& row : rows)
        if (values::equalsNoCase(row.kind, kind)) return row.column;
    return std::nullopt;
}

std::span<const StructureColumn> entitlementColumns() {
    return kEntitlementColumns;
}

std::optional<db::Sql> entitlementCondition(std::string_view kind, std::string_view code) {
    auto column = matchStructureColumn(kEntitlementColumns, kind);
    // A row whose column the employee table lacks would only make the server refuse the
    // statement: such a kind concerns no employee, as an unmatched one does.
    if (!column || !suite::Emp::table().column(*column)) return std::nullopt;
    return db::Sql::identifier(*column) << " = " << std::string{values::clip(code)};
}

}  // namespace qvdt
