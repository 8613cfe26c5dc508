/*
 * Turns table and column names into the accessors and row positions that the windows work with. A
 * lookup by name scans one list of accessors that is built on first use and lives until the
 * program ends, so a pointer or reference to an entry stays valid meanwhile. The key condition
 * relies on the column lookup to pick its values out of a row.
 */
#include "suite/siblings/table_access.hpp"

#include <stdexcept>

#include "runtime/values/text.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/sheet.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"

namespace suite::siblings {

// The index serves directly as a subscript into a row's Values, so an unknown name throws instead
// of returning a position that could be mistaken for one.
std::size_t TableAccess::column(std::string_view name) const {
    const auto& columns = info->columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (values::equalsNoCase(columns[i].name, name)) return i;
    throw std::out_of_range{"the table " + info->name() + " has no column " + std::string{name}};
}

// One equality for each key column, joined with AND: for EMR, the terms are on EMPLEADO and
// F_ANTIGUEDAD. The row must hold a value for every declared column, because the subscript is
// unchecked.
db::Sql TableAccess::keyCondition(const Values& row) const {
    const db::KeyInfo* key = info->primaryKey();
    if (!key) throw std::logic_error{"the table " + info->name() + " has no unique key"};
    std::vector<db::Sql> terms;
    for (const auto& name : key->columns) {
        const db::ColumnInfo& c = columnInfo(name);
        terms.push_back(db::Sql::identifier(c.name)
                        << " = " << db::detail::storedValue(c, row[column(name)]));
    }
    return db::Sql::join(terms, " AND ");
}

namespace {

// A table left out of this list is unknown to findTable, and tableAccess throws for it.
const std::vector<TableAccess>& accesses() {
    static const std::vector<TableAccess> all{
        accessTo<Esq>(),  accessTo<Ciu>(),  accessTo<Epr>(),  accessTo<Vsv>(), accessTo<Gru>(),
        accessTo<Usu>(),  accessTo<Prm>(),  accessTo<Spr>(),  accessTo<Scc>(), accessTo<Sfl>(),
        accessTo<Sfc>(),  accessTo<Ayd>(),  accessTo<Aud>(),  accessTo<Dtr>(), accessTo<Trc>(),
        accessTo<Dts>(),  accessTo<Dtx>(),  accessTo<Ofi>(),  accessTo<Cco>(), accessTo<Tnm>(),
        accessTo<Esso>(), accessTo<Vsy>(),  accessTo<Emp>(),  accessTo<Emr>(), accessTo<Hsl>(),
        accessTo<Art>(),  accessTo<Bdg>(),  accessTo<Tra>(),  accessTo<Cai>(), accessTo<Cdt>(),
        accessTo<Plx>(),  accessTo<Cdtp>(), accessTo<Cdtx>(), accessTo<Drs>(), accessTo<Dte>(),
        accessTo<Cpdt>(), accessTo<Dlc>(),  accessTo<Dle>(),  accessTo<Sai>(), accessTo<Mvi>(),
        accessTo<Mvm>(),
    };
    return all;
}

}  // namespace

const TableAccess* findTable(std::string_view name) {
    for (const auto& a : accesses())
        if (values::equalsNoCase(a.name(), name)) return &a;
    return nullptr;
}

const TableAccess& tableAccess(std::string_view name) {
    const TableAccess* found = findTable(name);
    if (!found) throw std::out_of_range{"no table " + std::string{name}};
    return *found;
}

}  // namespace suite::siblings
