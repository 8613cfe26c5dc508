#pragma once
// How the suite's services compare names and keys, shared by their files.

#include <string_view>

#include "runtime/db/connection.hpp"
#include "runtime/values/text.hpp"
#include "suite/context.hpp"

namespace suite::services {

// `column` equal to `key` without regard to case, accents or trailing blanks, alike on both
// engines (the statement's UPPER() would follow each engine's own idea of letters).
inline db::Sql sameKey(const db::Connection& connection, const db::Sql& column, std::string_view key) {
    db::Sql out = connection.dialect().folded(column);
    out << " = " << values::fold(values::clip(key));
    return out;
}

// Whether the user holds the right `key`, leaving the four rights in ctx.brf as they were: for
// services that check a right of their own in the middle of another procedure.
bool holdsRight(suite::Context& ctx, std::string_view user, std::string_view application,
                std::string_view key);

}  // namespace suite::services
