// The self-service check (O_VERSELFSV): which employees a user may see, by company.

#include <algorithm>

#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"

namespace qvlq {
namespace {

// Splits the setting on commas and semicolons, keeping first-seen order and dropping blanks and
// repeats: "10, 20;10," gives 10 and 20. The loop also runs when start equals the length, so an
// empty list or a trailing separator yields one blank item, which is discarded, and the next start
// ends the loop.
std::vector<std::string> companiesIn(std::string_view list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find_first_of(",;", start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view item = list.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        item = values::clip(item);
        if (!item.empty() && std::find(out.begin(), out.end(), item) == out.end()) out.emplace_back(item);
        start = end + 1;
    }
    return out;
}

// Builds the user's scope on first use and keeps it in the context, so later calls neither read
// the setting again nor lose the employee list that o_verselfsv loads into it.
SelfServiceScope& scopeOf(suite::Context& ctx) {
    if (!ctx.selfServiceScope) {
        auto scope = std::make_shared<SelfServiceScope>();
        std::string user{values::clip(ctx.brf.usuario)};
        scope->companies = companiesIn(leervsv(
            ctx, "Brf:SelfSvCia" + user, 0,
            "Compañías cuyos empleados ve el usuario " + user + " (separadas por comas; en blanco, todas)",
            "Alfanumerica", ""));
        // A blank setting, or one holding only separators, means every company is visible.
        scope->restricted = !scope->companies.empty();
        // Stored only once complete: if reading the setting throws, the context still has no scope
        // and the next call starts over.
        ctx.selfServiceScope = std::move(scope);
    }
    return *ctx.selfServiceScope;
}

// Callers test restricted first, which guarantees at least one company; an empty list would
// produce "IN ()".
db::Sql companyList(const std::vector<std::string>& companies) {
    std::vector<db::Sql> items;
    items.reserve(companies.size());
    for (const auto& company : companies) items.push_back(db::Sql{} << company);
    return db::Sql::join(items, ", ");
}

}  // namespace

bool o_verselfsv(suite::Context& ctx, std::uint8_t mode1, std::uint8_t mode2) {
    SelfServiceScope& scope = scopeOf(ctx);
    // With 9 and 9 the field selfsv.empleado carries a table prefix, not an employee, and the
    // answer is left in filtro_self: prefix EMP with companies 10 and 20 gives EMP.COMPANIA IN
    // ('10', '20'). Unrestricted users get a blank filter.
    if (mode1 == 9 && mode2 == 9) {
        std::string& filter = ctx.suiteGlo().filtro_self;
        filter.clear();
        if (!scope.restricted) return true;
        std::string table{values::clip(ctx.brf.selfsv.empleado)};
        db::Sql::identifier(table);  // refuses a prefix that is not a plain table name
        filter = table + ".COMPANIA IN (";
        for (std::size_t i = 0; i < scope.companies.size(); ++i)
            filter += (i ? ", " : "") + fnsqlfmt(scope.companies[i]);
        filter += ")";
        return true;
    }
    if (!scope.restricted) return true;
    if (!scope.loaded) {
        // One statement for the whole option, where a list asks row by row.
        auto rows = ctx.db().rows(db::Sql{"SELECT EMPLEADO FROM EMP WHERE COMPANIA IN ("}
                                  << companyList(scope.companies) << ")");
        for (const auto& row : rows) scope.visible.push_back(db::asText(row.at(0)));
        // The binary search below needs this order, and both use plain string comparison.
        std::sort(scope.visible.begin(), scope.visible.end());
        // Set last, so a failed query is tried again on the next call.
        scope.loaded = true;
    }
    std::string employee{values::clip(ctx.brf.selfsv.empleado)};
    return std::binary_search(scope.visible.begin(), scope.visible.end(), employee);
}

// No value means no condition to add, which differs from a condition that matches nothing.
std::optional<db::Sql> selfServiceCondition(suite::Context& ctx, std::string_view table) {
    SelfServiceScope& scope = scopeOf(ctx);
    if (!scope.restricted) return std::nullopt;
    return db::Sql::identifier(std::string{values::clip(table)} + ".COMPANIA")
           << " IN (" << companyList(scope.companies) << ")";
}

}  // namespace qvlq
