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

void stopForStatement(Context& ctx, const db::Error& error, StopForm form, std::string_view tablePrefix,
                      bool copy) {
    if (copy && !error.statement.empty() && !dynamic_cast<const StatementStop*>(&error))
        ui::copyToClipboard(ctx.option(), std::string{values::clip(error.statement)});
    ui::stop(ctx.option(), stopMessage(error, form, tablePrefix));
}

}  // namespace qvdt
