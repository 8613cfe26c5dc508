/*
 * Finds the pair of employee names for a structure kind by a linear scan of a table fixed at
 * compile time. A kind without a row gives nullopt, so the result must be tested before use.
 */
#include "deliveries/generation/structure_columns.hpp"

#include <array>

#include "runtime/values/text.hpp"

namespace qvdt::generation {

std::optional<StructureColumn> structureColumn(std::string_view kind) {
    struct Row {
        const char* kind;
        const char* select;
        const char* member;
    };
    // No two kinds are equal when case is ignored, so the order of the rows has no effect; a new
    // row must keep that true.
    static constexpr std::array rows{
        Row{"Area", "AREA", "AREA"},
        Row{"DEPTO", "DPTO", "DPTO"},
        Row{"Oficio", "OFICIO", "OFICIO"},
        Row{"Ccosto", "CCOSTO", "CCOSTO"},
        Row{"RelacionSindical", "REL_SINDICAL", "REL_SINDICAL"},
        Row{"RelacionLaboral", "REL_LABORAL", "REL_LABORAL"},
        Row{"Grupo", "GRUPO", "GRUPO"},
        Row{"Subgrupo", "SUBGRUPO", "SUBGRUPO"},
        Row{"Ubicacion", "UBICACION", "UBICACION"},
        Row{"NIVEL", "NIVEL", "NIVEL"},
        Row{"SUCURSAL", "REL_SUCURSAL", "SUC_CIA"},
        Row{"SECCION", "SECCION", "SECCION"},
        Row{"Proyecto", "PROYECTO", "PROYECTO"},
        Row{"TipoNomina", "TIPO_NOM", "TIPO_NOM"},
        Row{"ClaseNomina", "CLASE_NOM", "CLASE_NOM"},
        Row{"ClaseEmpleado", "CLASE_EMP", "CLASE_EMP"},
        Row{"ContratoTrabajo", "TP_CONTR", "TP_CONTR"},
        Row{"Division", "DIVISION", "DIVISION"},
        Row{"Subdivision", "SUBDIVISION", "SUBDIVISION"},
    };
    // Just the argument is clipped, so the table's kinds must be written without padding. "depto"
    // matches the row "DEPTO" and gives DPTO for both names.
    for (const Row& r : rows)
        if (values::equalsNoCase(r.kind, values::clip(kind))) return StructureColumn{r.select, r.member};
    return std::nullopt;
}

}  // namespace qvdt::generation
