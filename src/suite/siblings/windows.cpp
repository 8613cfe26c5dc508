/*
 * Carries one call of a declared window from its request to its response. The caller's arguments
 * and request are taken out of the shared context first, then the right to the name is checked,
 * and only then does a form or a list open. The shared rights and process name are replaced for
 * the duration and put back on each way out, exceptions included.
 */
#include "suite/siblings/windows.hpp"

#include <utility>
#include <vector>

#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/siblings.hpp"
#include "suite/siblings/field_text.hpp"
#include "suite/siblings/form_window.hpp"
#include "suite/siblings/list_window.hpp"
#include "suite/tables/employees.hpp"

namespace suite::siblings {

using db::Sql;

Sql scopeCondition(Context& ctx, const Sibling& d, const Arguments& arguments) {
    const TableAccess& table = tableAccess(d.table);
    std::vector<Sql> terms;
    for (const auto& s : d.scopes) {
        std::string value = s.value(ctx);
        // A scope without a value adds no term, so it leaves the rows unrestricted. With a value
        // such as c01, the upper-cased column is compared with C01.
        if (values::clip(value).empty()) continue;
        terms.push_back(Sql{"UPPER("} << Sql::identifier(table.columnInfo(s.column).name)
                                      << ") = " << values::upper(values::clip(value)));
    }
    if (d.range) {
        Sql range = d.range(ctx, arguments);
        // The parentheses keep an OR inside the range from loosening the scope terms joined to it
        // with AND.
        if (!range.empty()) terms.push_back(Sql{"("} << range << ")");
    }
    return Sql::join(terms, " AND ");
}

// The upper-cased kind is itself tried as a column name of EMP. "Empleado" is turned away first,
// because EMP does have that column, but it holds the employee's own code.
std::string employeeColumnOf(std::string_view kind) {
    std::string column = values::upper(values::clip(kind));
    if (column.empty() || column == "EMPLEADO") return {};
    return Emp::table().column(column) ? column : std::string{};
}

void run(Context& ctx, const Sibling& d, const std::string& name, Opens opens) {
    // Taking the arguments also empties them, so a later call made without parameters does not
    // inherit these.
    Arguments arguments = std::exchange(ctx.buffer<SiblingCall>().arguments, {});
    int request = ctx.globalRequest;
    ctx.globalRequest = NoRequest;
    ctx.globalResponse = NoResponse;
    Brf kept = ctx.brf;
    // Puts back just these five fields; other changes made to BRF while the window is open remain.
    auto restore = [&] {
        ctx.brf.a_adi = kept.a_adi;
        ctx.brf.a_mod = kept.a_mod;
        ctx.brf.a_bor = kept.a_bor;
        ctx.brf.a_veronly = kept.a_veronly;
        ctx.brf.proceso = kept.proceso;
    };
    ctx.brf.proceso = name;
    if (!brf55::o_verifi(ctx, ctx.brf.usuario, ctx.brf.aplicacion, name)) {
        restore();
        ctx.globalResponse = RequestCancelled;
        return;
    }
    // Read straight after the check, while BRF still holds the rights it left for this name.
    Rights rights = rightsOf(ctx);
    // Stays cancelled when the request is not allowed or the form returns no row.
    int response = RequestCancelled;
    try {
        bool form = request == InsertRecord || request == ChangeRecord || request == DeleteRecord;
        // A form opened without a request (from the menu) shows its list; view only shows the row.
        if (opens == Opens::Form && request == ViewOnly) form = true;
        if (form) {
            bool allowed =
                !d.readOnly && !d.fields.empty() &&
                ((request == InsertRecord && rights.add) || (request == ChangeRecord && rights.change) ||
                 (request == DeleteRecord && rights.remove) || request == ViewOnly);
            if (allowed) {
                const TableAccess& table = tableAccess(d.table);
                Values row = table.buffer(ctx);
                if (request == InsertRecord) {
                    // An insert starts from the caller's buffer: scope values fill only blank
                    // columns, and prime runs afterwards, so it sees them in place.
                    for (const auto& s : d.scopes) {
                        std::string value = s.value(ctx);
                        if (!values::clip(value).empty() &&
                            blank(table.columnInfo(s.column), row[table.column(s.column)]))
                            row[table.column(s.column)] = value;
                    }
                    if (d.prime) d.prime(ctx, row, arguments);
                } else if (table.info->primaryKey()) {
                    // The row as it is stored now, found by the key the caller left.
                    auto stored = table.select(ctx.db(), Sql{" WHERE "} << table.keyCondition(row));
                    if (stored.empty()) {
                        ui::message(ctx.option(), "El registro ya no existe: otro usuario lo borró.",
                                    "Revise", ui::Icon::Exclamation);
                        restore();
                        ctx.globalResponse = RequestCancelled;
                        return;
                    }
                    row = stored.front();
                }
                if (auto written = runForm(ctx, d, request, row, {})) {
                    // After a delete the record buffer keeps what the caller left in it.
                    if (request != DeleteRecord) table.setBuffer(ctx, *written);
                    response = RequestCompleted;
                }
            }
        } else {
            response = runList(ctx, d, name, request, arguments, rights, nullptr);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // Set last, from the local value, whatever the windows opened meanwhile left there.
    ctx.globalResponse = response;
}

}  // namespace suite::siblings
