// Rights by user and group (O_VERIFI), the control rules of procedures (LEERSPR, LEERSCC) and the
// rights of tables and their fields (LEERSFL, LEERSFC).

#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/keys.hpp"
#include "suite/tables/system.hpp"

namespace brf55 {
namespace {

using suite::services::sameKey;

// Answers what a user may do with a key, and which restrictions hold for procedures, controls,
// tables and fields, straight from the rule tables on each call. User rights are looked up for the
// user and the user's group together, and the order of the query decides which row wins. Control
// and field rules work alike, with a group's own row ahead of the common one. Some answers are
// fixed-width texts that callers read by position, while O_VERIFI leaves its details in the
// context. A user not on file simply has a blank group.
std::string groupOf(suite::Context& ctx, std::string_view user) {
    auto row = db::fetch<suite::Usu>(ctx.db(), {std::string{user}});
    return row ? row->grupo : std::string{};
}

// An empty column becomes one blank, so that the flags after it keep their position in the answer.
std::string flag(const std::string& value) {
    return values::padRight(value, 1);
}

}  // namespace

// The sort puts TIPO 'U' before 'G', and within each the exact key before kEveryKey. A user's own
// right to every key therefore wins over the group's right to this very key, and only the first
// row counts: flags of several rows are not combined.
bool o_verifi(suite::Context& ctx, std::string_view user, std::string_view application,
              std::string_view key) {
    db::Connection& db = ctx.db();
    std::string group = groupOf(ctx, user);
    db::Sql holders = db::Sql{"(TIPO = 'U' AND CODIGO = "} << std::string{user} << ")";
    // A user without a group holds no group's rights (not those of a group with a blank code).
    if (!values::clip(group).empty()) holders << " OR (TIPO = 'G' AND CODIGO = " << group << ")";
    // The user's own right prevails over the group's; a right to the key over the right to every key.
    auto rows = db::select<suite::Prm>(
        db, db::Sql{" WHERE APLICACION = "}
                << std::string{application} << " AND (" << sameKey(db, db::Sql{"CLAVE"}, key)
                << " OR CLAVE = " << std::string{kEveryKey} << ") AND (" << holders
                << ") ORDER BY TIPO DESC, CASE WHEN CLAVE = " << std::string{kEveryKey}
                << " THEN 1 ELSE 0 END");
    // Without a right the four flags in ctx.brf keep their earlier values, so a caller must look
    // at the result before reading them.
    if (rows.empty()) return false;
    const suite::Prm& right = rows.front();
    ctx.brf.a_adi = right.a_adi;
    ctx.brf.a_mod = right.a_mod;
    ctx.brf.a_bor = right.a_bor;
    ctx.brf.a_veronly = right.a_veronly;
    return true;
}

// Answers "1" only when the procedure's row is marked "1"; no row, or any other value, gives "0".
std::string leerspr(suite::Context& ctx, std::string_view application, std::string_view procedure) {
    db::Connection& db = ctx.db();
    auto rows = db::select<suite::Spr>(db, db::Sql{" WHERE APLICACION = "}
                                               << std::string{application} << " AND "
                                               << sameKey(db, db::Sql{"PROCESO"}, procedure));
    return !rows.empty() && values::clip(rows.front().reglas) == "1" ? "1" : "0";
}

// The answer has the execution flag first and the view flag second, such as "1D". A group's row
// replaces the common one whole, even where one of its flags is blank.
std::string leerscc(suite::Context& ctx, std::string_view application, std::string_view procedure,
                    std::string_view control, std::string_view group) {
    db::Connection& db = ctx.db();
    // The group's own rule first, then the rule for every group (blank).
    auto rows = db::select<suite::Scc>(
        db, db::Sql{" WHERE APLICACION = "}
                << std::string{application} << " AND " << sameKey(db, db::Sql{"PROCESO"}, procedure)
                << " AND " << sameKey(db, db::Sql{"CONTROL"}, control)
                << " AND (GRUPO = " << std::string{group} << " OR GRUPO = '') ORDER BY GRUPO DESC");
    // Two blanks mean no rule, the same text as a row with both flags empty.
    if (rows.empty()) return "  ";
    return flag(rows.front().noejec) + flag(rows.front().ver);
}

// The label fills positions 1 to 18, then come the flags for field rules (19), rules per group
// (20) and locked (21). The blank answer for a table without a row keeps that length.
std::string leersfl(suite::Context& ctx, std::string_view file) {
    db::Connection& db = ctx.db();
    auto row = db::first<suite::Sfl>(db, db::Sql{" WHERE "} << sameKey(db, db::Sql{"ARCHIVO"}, file));
    if (!row) return std::string(21, ' ');
    return values::padRight(row->etiqueta, 18) + flag(row->campos) + flag(row->porgrupo) +
           flag(row->bloqueada);
}

// As with controls, the group's row hides the common row entirely: if the common row makes a field
// required and the group's row only hides it, the result is hidden and not required.
FieldRule leersfc(suite::Context& ctx, std::string_view file, std::string_view control,
                  std::string_view group) {
    db::Connection& db = ctx.db();
    auto rows =
        db::select<suite::Sfc>(db, db::Sql{" WHERE "} << sameKey(db, db::Sql{"ARCHIVO"}, file) << " AND "
                                                      << sameKey(db, db::Sql{"CONTROL"}, control)
                                                      << " AND (GRUPO = " << std::string{group}
                                                      << " OR GRUPO = '') ORDER BY GRUPO DESC");
    FieldRule rule;
    // The rule returned here is the default one, which callers tell from a stored row by `found`.
    if (rows.empty()) return rule;
    const suite::Sfc& row = rows.front();
    auto on = [](const std::string& value) { return values::clip(value) == "1"; };
    rule.prompt = std::string{values::clip(row.prompt)};
    rule.disable = on(row.deshabilita);
    rule.notRequired = on(row.norequerido);
    rule.required = on(row.requerido);
    rule.hide = on(row.oculta);
    rule.disableOnChange = on(row.deshabcambio);
    rule.found = true;
    return rule;
}

}  // namespace brf55

namespace suite::services {

// Asks O_VERIFI without disturbing the flags of the option in course: O_VERIFI overwrites them
// when it finds a right, so they are put back afterwards. Any further flag that O_VERIFI came to
// set would have to be restored here too.
bool holdsRight(suite::Context& ctx, std::string_view user, std::string_view application,
                std::string_view key) {
    suite::Brf kept = ctx.brf;
    bool granted = brf55::o_verifi(ctx, user, application, key);
    ctx.brf.a_adi = kept.a_adi;
    ctx.brf.a_mod = kept.a_mod;
    ctx.brf.a_bor = kept.a_bor;
    ctx.brf.a_veronly = kept.a_veronly;
    return granted;
}

}  // namespace suite::services
