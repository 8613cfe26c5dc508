/*
 * Builds the one SQL statement of a voucher run and passes its rows to a callback as typed
 * records. selectionOf copies the ranges, condition and order out of ctx.glo; forEachLine then
 * hands over line by line, while forEachEmployee gathers consecutive rows into one call per
 * employee. Both select the columns of two tables side by side and split every row by position, so
 * the column list, the column count and the reader must agree on which columns they skip.
 */
#include "reports/deliveries/voucher_lines.hpp"

#include "runtime/db/records.hpp"

namespace qvdt::vouchers {

using db::Sql;

namespace {

// The columns of a declared table, qualified by `alias`, in the order fromRow reads them.
template <db::Declared R>
Sql columnsOf(const std::string& alias) {
    std::vector<Sql> names;
    for (const auto& c : R::table().boundColumns())
        if (c.set) names.push_back(Sql::identifier(alias + "." + c.info.name));
    return Sql::join(names, ", ");
}

// Counts exactly the columns that columnsOf lists. This is the offset of the second record in a
// joined row: if the first table lists 10 columns, the second starts at index 10.
template <db::Declared R>
std::size_t columnCount() {
    std::size_t n = 0;
    for (const auto& c : R::table().boundColumns())
        if (c.set) ++n;
    return n;
}

// Reads a record from the columns of `row` that start at `offset`.
template <db::Declared R>
R recordAt(const db::Row& row, std::size_t offset) {
    R record{};
    std::size_t i = offset;
    for (const auto& c : R::table().boundColumns()) {
        if (!c.set) continue;
        // A row that is too short leaves the remaining fields at their defaults.
        if (i < row.size()) c.set(record, row[i]);
        ++i;
    }
    return record;
}

// The conditions on the line table `alias` that every voucher applies.
Sql rangeAndPeriod(const Selection& s, const std::string& alias) {
    // Both period ends must be equal, not merely overlap: a control for 1 to 31 January is not
    // taken for a chosen period of 1 to 15 January. The element bounds are inclusive.
    return Sql{} << Sql::identifier(alias + ".CLASE_DOTA") << " BETWEEN " << s.elementFrom << " AND "
                 << s.elementTo << " AND " << Sql::identifier(alias + ".CNSDLC")
                 << " IN (SELECT DLC.CNSDLC FROM DLC WHERE DLC.FINI = " << s.start
                 << " AND DLC.FFIN = " << s.end << ")";
}

}  // namespace

Selection selectionOf(const Context& ctx) {
    Selection s;
    s.start = ctx.glo.fch_ini;
    s.end = ctx.glo.fch_fnl;
    s.employeeFrom = ctx.glo.e_d;
    s.employeeTo = ctx.glo.e_h;
    s.elementFrom = ctx.glo.dte_d;
    s.elementTo = ctx.glo.dte_h;
    // A nonzero desde_entrega leaves filter and order empty, and the statements below then omit
    // those parts.
    if (ctx.glo.desde_entrega == 0) {
        s.filter = ctx.glo.filtrado;
        s.order = ctx.glo.orden;
    }
    return s;
}

void forEachLine(db::Connection& db, const Selection& s,
                 const std::function<bool(const EmployeeLine&)>& each) {
    Sql statement = Sql{"SELECT "} << columnsOf<suite::Dle>("DLE") << ", " << columnsOf<suite::Emp>("EMP")
                                   << " FROM DLE LEFT JOIN EMP ON EMP.EMPLEADO = DLE.EMPLEADO"
                                   << " WHERE DLE.EMPLEADO BETWEEN " << s.employeeFrom << " AND "
                                   << s.employeeTo << " AND ";
    // The parentheses keep an OR inside the condition from loosening the range and period tests
    // joined to it by AND.
    if (!s.filter.empty()) statement << "(" << s.filter << ") AND ";
    statement << rangeAndPeriod(s, "DLE") << " ORDER BY ";
    // The classification order comes first; the fixed columns after it only settle ties.
    if (!s.order.empty()) statement << s.order << ", ";
    statement << "DLE.CCOSTO, DLE.EMPLEADO, DLE.CLASE_DOTA, DLE.CNSDLC";

    const std::size_t employeeColumns = columnCount<suite::Dle>();
    auto cursor = db.query(statement);
    db::Row row;
    // Reused for every row, so a callback that needs a line later must copy it.
    EmployeeLine current;
    while (cursor->next(row)) {
        current.line = recordAt<suite::Dle>(row, 0);
        current.employee = recordAt<suite::Emp>(row, employeeColumns);
        if (!each(current)) break;
    }
}

void forEachEmployee(db::Connection& db, const Selection& s,
                     const std::function<bool(const suite::Emp&, const std::vector<suite::Dle>&)>& each) {
    // The printed lines stand under the name LIN, so that the classification condition, written
    // on DLE, speaks of the line that selects the employee.
    Sql statement = Sql{"SELECT "} << columnsOf<suite::Emp>("EMP") << ", " << columnsOf<suite::Dle>("LIN")
                                   << " FROM EMP JOIN DLE LIN ON LIN.EMPLEADO = EMP.EMPLEADO"
                                   << " WHERE EMP.EMPLEADO BETWEEN " << s.employeeFrom << " AND "
                                   << s.employeeTo << " AND " << rangeAndPeriod(s, "LIN");
    // The condition chooses employees, not lines: if it matches only one of an employee's two
    // lines in the range, both are still handed over. The inner DLE repeats the range and period
    // so that a line outside them can't select the employee.
    if (!s.filter.empty())
        statement << " AND EXISTS (SELECT 1 FROM DLE WHERE DLE.EMPLEADO = EMP.EMPLEADO AND (" << s.filter
                  << ") AND " << rangeAndPeriod(s, "DLE") << ")";
    // Sorting by employee first is what the grouping below relies on; without it one employee
    // could be handed over in several pieces.
    statement << " ORDER BY EMP.EMPLEADO, LIN.CLASE_DOTA, LIN.CNSDLC";

    const std::size_t lineOffset = columnCount<suite::Emp>();
    auto cursor = db.query(statement);
    db::Row row;
    suite::Emp employee;
    std::vector<suite::Dle> lines;
    bool any = false;
    while (cursor->next(row)) {
        suite::Emp next = recordAt<suite::Emp>(row, 0);
        // A change of code closes the group. The any flag keeps the first row from handing over an
        // empty one.
        if (any && next.empleado != employee.empleado) {
            if (!each(employee, lines)) return;
            lines.clear();
        }
        employee = std::move(next);
        any = true;
        lines.push_back(recordAt<suite::Dle>(row, lineOffset));
    }
    // The last employee has no following row to close the group. With no rows at all, the callback
    // is not called.
    if (any) each(employee, lines);
}

}  // namespace qvdt::vouchers
