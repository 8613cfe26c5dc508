#include "common/one_row_report.hpp"

#include "common/pass_through.hpp"
#include "runtime/db/connection.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"

namespace qvdt {

bool overLogoRow(Context& ctx, const std::function<void()>& work) {
    db::Sql count = db::Sql{"SELECT COUNT(*) FROM VSV WHERE UPPER(IDVARIABLE) = "}
                    << values::upper("Rpt:Logo");
    if (db::asInteger(ctx.db().single(count)) == 0) {
        ui::message(ctx.option(),
                    ui::Message{"No se generó el informe: falta la variable del sistema \"Rpt:Logo\".|"
                                "Créela en las variables de usuario y del sistema, aunque sea vacía.",
                                "Revise", ui::Icon::Exclamation});
        return false;
    }
    try {
        work();
    } catch (const db::Error& error) {
        // A statement of the work that its report does not handle itself: told, and the report
        // ends with what was printed before it.
        stopForStatement(ctx, error, StopForm::Full, tableOf(error), false);
    }
    return true;
}

}  // namespace qvdt
