// Rights by user and group (O_VERIFI) and the control rules of procedures (LEERSPR, LEERSCC).

#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/system.hpp"

namespace brf55 {
namespace {

std::string groupOf(suite::Context& ctx, std::string_view user) {
    auto row = db::fetch<suite::Usu>(ctx.db(), {std::string{user}});
    return row ? row->grupo : std::string{};
}

}  // namespace

bool o_verifi(suite::Context& ctx, std::string_view user, std::string_view application,
              std::string_view key) {
    std::string group = groupOf(ctx, user);
    // A right given to the user himself prevails over his group's.
    auto rows = db::select<suite::Prm>(
        ctx.db(), db::Sql{" WHERE APLICACION = "}
                      << std::string{application}
                      << " AND UPPER(CLAVE) = " << values::upper(values::clip(key))
                      << " AND ((TIPO = 'U' AND CODIGO = " << std::string{user}
                      << ") OR (TIPO = 'G' AND CODIGO = " << group << ")) ORDER BY TIPO DESC");
    if (rows.empty()) return false;
    const suite::Prm& right = rows.front();
    ctx.brf.a_adi = right.a_adi;
    ctx.brf.a_mod = right.a_mod;
    ctx.brf.a_bor = right.a_bor;
    ctx.brf.a_veronly = right.a_veronly;
    return true;
}

std::string leerspr(suite::Context& ctx, std::string_view application, std::string_view procedure) {
    auto rows = db::select<suite::Spr>(ctx.db(), db::Sql{" WHERE APLICACION = "}
                                                     << std::string{application}
                                                     << " AND UPPER(PROCESO) = " << values::upper(procedure));
    return !rows.empty() && values::clip(rows.front().reglas) == "1" ? "1" : "0";
}

std::string leerscc(suite::Context& ctx, std::string_view application, std::string_view procedure,
                    std::string_view control, std::string_view group) {
    // The group's own rule first, then the rule for every group (blank).
    auto rows = db::select<suite::Scc>(
        ctx.db(), db::Sql{" WHERE APLICACION = "}
                      << std::string{application} << " AND UPPER(PROCESO) = " << values::upper(procedure)
                      << " AND UPPER(CONTROL) = " << values::upper(control)
                      << " AND (GRUPO = " << std::string{group} << " OR GRUPO = '') ORDER BY GRUPO DESC");
    if (rows.empty()) return "  ";
    std::string rule = values::padRight(rows.front().noejec, 1) + values::padRight(rows.front().ver, 1);
    return rule;
}

}  // namespace brf55
