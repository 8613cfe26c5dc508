/*
 * Turns a queue of levels into SQL pieces: a column list for the order and a chain of ranges for
 * the condition. A level counts when its priority is above 0, and its place in the queue, not the
 * size of the priority, decides its place in the order. The assignment and definitions rules both
 * start from that result and append employee and element columns so that rows within a group come
 * out in a fixed sequence.
 */
#include "common/classification/levels.hpp"

#include <algorithm>
#include <array>

#include "runtime/values/text.hpp"

namespace qvdt::classification {

using db::Sql;

namespace {

// The branch is EMP.SUC_CIA on the employee and DLE.SUCURSAL on the delivery line (the
// generation copies one into the other); a column the rows do not have would fail every report.
constexpr std::array<LevelColumn, 14> kEmployee{{
    {"Ubicacion", "EMP.UBICACION"},
    {"Ccosto", "EMP.CCOSTO"},
    {"Area", "EMP.AREA"},
    {"Depto", "EMP.DPTO"},
    {"Nivel", "EMP.NIVEL"},
    {"Grupo", "EMP.GRUPO"},
    {"SubGrupo", "EMP.SUBGRUPO"},
    {"Seccion", "EMP.SECCION"},
    {"Sucursal", "EMP.SUC_CIA"},
    {"Division", "EMP.DIVISION"},
    {"Subdivision", "EMP.SUBDIVISION"},
    {"Oficio", "EMP.OFICIO"},
    {"Proyecto", "EMP.PROYECTO"},
    {"Empleado", "EMP.EMPLEADO"},
}};

// There is no row for the employee, so columnOf() gives nullopt for "Empleado" here. The array
// size must match the rows: a larger one would leave entries with empty names, a smaller one would
// not compile.
constexpr std::array<LevelColumn, 13> kDelivery{{
    {"Ubicacion", "DLE.UBICACION"},
    {"Ccosto", "DLE.CCOSTO"},
    {"Area", "DLE.AREA"},
    {"Depto", "DLE.DPTO"},
    {"Nivel", "DLE.NIVEL"},
    {"Grupo", "DLE.GRUPO"},
    {"SubGrupo", "DLE.SUBGRUPO"},
    {"Seccion", "DLE.SECCION"},
    {"Sucursal", "DLE.SUCURSAL"},
    {"Division", "DLE.DIVISION"},
    {"Subdivision", "DLE.SUBDIVISION"},
    {"Oficio", "DLE.OFICIO"},
    {"Proyecto", "DLE.PROYECTO"},
}};

bool used(const suite::QclEntry& level) {
    return level.cns > 0;
}

// The column name is added as an identifier, unlike the codes of a range, which are bound as
// values.
Sql column(const suite::QclEntry& level) {
    return Sql::identifier(values::clip(level.campo));
}

// "col >= from AND col <= to", the bounds bound as they were typed, without trailing blanks.
Sql rangeTerm(const Sql& col, std::string_view from, std::string_view to) {
    // Both ends are included, so equal bounds select a single code.
    return Sql{} << col << " >= " << std::string{values::clip(from)} << " AND " << col
                 << " <= " << std::string{values::clip(to)};
}

// The level of the employee code rather than of a structure kind.
bool isEmployeeLevel(const suite::QclEntry& level) {
    return values::equalsNoCase(level.clasifica, "Empleado");
}

}  // namespace

// Spans over the constant arrays above, initialised at compile time, so other static objects can
// use them at start-up.
constinit const ColumnTable kEmployeeColumns{kEmployee};
constinit const ColumnTable kDeliveryColumns{kDelivery};

std::optional<std::string> columnOf(ColumnTable table, std::string_view levelName) {
    for (const auto& row : table)
        if (values::equalsNoCase(row.name, levelName)) return std::string{row.column};
    return std::nullopt;
}

void addInOrder(std::vector<suite::QclEntry>& queue, suite::QclEntry level) {
    // Relies on the queue being in ascending order already. With keys 1, 2, 2, 3 a new 2 goes in
    // just before the 3.
    auto place = std::upper_bound(queue.begin(), queue.end(), level.orden_cns,
                                  [](int key, const suite::QclEntry& e) { return key < e.orden_cns; });
    queue.insert(place, std::move(level));
}

void sortQueue(std::vector<suite::QclEntry>& queue, Direction direction) {
    if (direction == Direction::Ascending)
        std::stable_sort(queue.begin(), queue.end(),
                         [](const auto& a, const auto& b) { return a.orden_cns < b.orden_cns; });
    else
        std::stable_sort(queue.begin(), queue.end(),
                         [](const auto& a, const auto& b) { return a.orden_cns > b.orden_cns; });
}

int usedLevels(const std::vector<suite::QclEntry>& queue) {
    return static_cast<int>(std::count_if(queue.begin(), queue.end(), used));
}

// Area with priority 2 placed before Depto with priority 1 still gives "EMP.AREA,EMP.DPTO". With
// no used level, both pieces stay empty and the count is 0.
Classification classify(const std::vector<suite::QclEntry>& queue) {
    Classification out;
    std::vector<Sql> columns, terms;
    for (const auto& level : queue) {
        if (!used(level)) continue;
        Sql col = column(level);
        columns.push_back(col);
        terms.push_back(rangeTerm(col, level.desde, level.hasta));
        std::string name{values::clip(level.campo)};
        // "DLE.CCOSTO" becomes "EMP.CCOSTO" in this list alone; the SQL order and condition keep
        // the column as it was.
        if (name.find("DLE.") != std::string::npos) name = "EMP." + name.substr(name.find('.') + 1);
        if (!out.ordenDll.empty()) out.ordenDll += ",";
        out.ordenDll += name;
        ++out.used;
    }
    out.orden = Sql::join(columns, ",");
    out.filtrado = Sql::join(terms, " AND ");
    return out;
}

Sql assignmentOrder(const std::vector<suite::QclEntry>& queue, bool byEmployee,
                    std::string_view employeeOrder) {
    Classification levels = classify(queue);
    Sql employee = values::equalsNoCase(employeeOrder, "Apellido") ? Sql{"EMP.APELLIDO,EMP.EMPLEADO"}
                                                                   : Sql{"EMP.EMPLEADO"};
    // Without used levels there is no prefix, so the employee or the element stands alone and no
    // leading comma arises.
    if (levels.used == 0) return byEmployee ? employee : Sql{"DTE.CLASE_DOTA"};
    Sql order = levels.orden;
    if (!byEmployee) return order << ",DTE.CLASE_DOTA";
    // Tests the column rather than the level's name, so the employee code is recognised under
    // either table prefix. By surname with only Area used, the order is
    // "EMP.AREA,EMP.APELLIDO,EMP.EMPLEADO"; once the employee level is used, nothing is appended.
    bool employeeLevelUsed = std::any_of(queue.begin(), queue.end(), [](const suite::QclEntry& level) {
        return used(level) && values::upper(level.campo).find("EMPLEADO") != std::string::npos;
    });
    if (!employeeLevelUsed) order << "," << employee;
    return order;
}

Classification definitionsClassification(const std::vector<suite::QclEntry>& queue,
                                         const suite::QclEntry& chosen, const DefinitionsChoice& choice) {
    Classification out;
    out.used = usedLevels(queue);
    // This report reads the rules alone, so the delivery period plays no part in its condition.
    // Both flags are needed; rulesReport without byElementRules falls through to the employee
    // structure.
    if (choice.byElementRules && choice.rulesReport) {
        out.filtrado = Sql{"DRS.CLASE_DOTA BETWEEN "}
                       << choice.elementFrom << " AND " << choice.elementTo
                       << " AND DRS.INDICE = " << std::string{values::clip(choice.level)} << " AND "
                       << rangeTerm(Sql{"DRS.CODINDICE"}, choice.desde, choice.hasta);
        out.orden = Sql{"DRS.INDICE,DRS.CODINDICE,DRS.CLASE_DOTA"};
        return out;
    }
    // The lines of the elements whose control was delivered within the period, both days included.
    Sql lines = Sql{"DLE.CLASE_DOTA BETWEEN "}
                << choice.elementFrom << " AND " << choice.elementTo
                << " AND DLE.CNSDLC IN (SELECT DLC.CNSDLC FROM DLC WHERE DLC.FCH_ETG >= " << choice.periodFrom
                << " AND DLC.FCH_ETG <= " << choice.periodTo << ") AND ";
    // The kind is matched by value and its codes by range, so the order is fixed and the queue has
    // no say in it.
    if (choice.byElementRules) {
        out.filtrado = lines << "DLE.INDICE = " << std::string{values::clip(choice.level)} << " AND "
                             << rangeTerm(Sql{"DLE.CODINDICE"}, choice.desde, choice.hasta);
        out.orden = Sql{"DLE.INDICE,DLE.CODINDICE,DLE.APELLIDO,DLE.EMPLEADO,DLE.CLASE_DOTA"};
        return out;
    }
    // Only the chosen level's range filters. The ranges of other used levels, which classify()
    // also builds, are left out, though their columns still take part in the order.
    out.filtrado = lines << rangeTerm(column(chosen), choice.desde, choice.hasta);
    Classification levels = classify(queue);
    // The fallback keeps the list from starting with a comma when no level is used. With Ccosto
    // and Sucursal used, the order begins "DLE.CCOSTO,DLE.SUCURSAL,DLE.APELLIDO".
    out.orden = levels.used > 0 ? levels.orden : column(chosen);
    bool employeeLevelUsed =
        isEmployeeLevel(chosen) ||
        std::any_of(queue.begin(), queue.end(), [](const auto& l) { return used(l) && isEmployeeLevel(l); });
    out.orden << (employeeLevelUsed ? Sql{",DLE.APELLIDO,DLE.CLASE_DOTA"}
                                    : Sql{",DLE.APELLIDO,DLE.EMPLEADO,DLE.CLASE_DOTA"});
    return out;
}

std::string_view assignmentReport(bool byEmployee, bool bySize, bool withControl) {
    // The employee choice comes first, so bySize is ignored with it, and withControl has no effect
    // on the report by element.
    if (byEmployee) return withControl ? "WNDT:RPTDTEEMPCLACTL" : "WNDT:RPTDTEEMPCLA";
    if (bySize) return withControl ? "QV2DT:RPTDLEEMPRES" : "QV2DT:RPTDTECLARES";
    return "WNDT:RPTDTECLA";
}

}  // namespace qvdt::classification
