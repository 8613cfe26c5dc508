/*
 * Turns a failed database statement into what the user sees: the message is built from the error
 * in the form the caller picks and shown in the stop dialog, after an optional copy of the
 * statement to the clipboard. A caller with no table prefix of its own gets one from tableOf. A
 * StatementStop overrides both choices: its own message is shown whatever the form, and nothing is
 * copied.
 */
#include "common/pass_through.hpp"

#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"

namespace qvdt {

std::string stopMessage(const db::Error& error, StopForm form, std::string_view tablePrefix) {
    if (const auto* own = dynamic_cast<const StatementStop*>(&error)) return own->message;
    std::string text{kStatementFailed};
    switch (form) {
        case StopForm::Full:
            return text + " " + std::string{tablePrefix} + " " + error.driverMessage + " " + error.statement;
        case StopForm::WithoutTable:
            return text + " " + error.driverMessage + " " + error.statement;
        case StopForm::Labelled:
            return text + " " + std::string{tablePrefix} + " " + error.driverMessage;
        case StopForm::Short:
            return text + " " + error.driverMessage;
        case StopForm::Bare:
            // Even the barest form says that the server went away: nothing else the clerk does
            // will work until it is back.
            return error.connectionLost ? text + " " + error.driverMessage : text;
    }
    return text;
}

std::string tableOf(const db::Error& error) {
    if (!error.table.empty()) return error.table;
    const std::string statement = values::upper(error.statement);
    // The keywords are tried in this order, not in the order they stand in the statement. The
    // search runs on an upper-case copy but the name is cut from the original at the same offsets,
    // so upper() must keep the length.
    for (const char* keyword : {" FROM ", " INTO ", "UPDATE "}) {
        std::size_t at = statement.find(keyword);
        if (at == std::string::npos) continue;
        at = statement.find_first_not_of(' ', at + std::string_view{keyword}.size());
        // A parenthesis here opens a subquery, not a table name, so the next keyword is tried.
        if (at == std::string::npos || statement[at] == '(') continue;
        std::size_t end = statement.find_first_of(" ,;()", at);
        return error.statement.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return {};
}

bool tellFailedStatement(suite::Context& ctx, const std::exception& failure) {
    const auto* error = dynamic_cast<const db::Error*>(&failure);
    if (!error) return false;
    stopForStatement(ctx, *error, StopForm::Full, tableOf(*error), false);
    return true;
}

void stopForStatement(suite::Context& ctx, const db::Error& error, StopForm form,
                      std::string_view tablePrefix, bool copy) {
    // The copy comes before the dialog because the user may end the program from there.
    if (copy && !error.statement.empty() && !dynamic_cast<const StatementStop*>(&error))
        ui::copyToClipboard(ctx.option(), std::string{values::clip(error.statement)});
    ui::stop(ctx.option(), stopMessage(error, form, tablePrefix));
}

}  // namespace qvdt
