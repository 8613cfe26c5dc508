#include "common/one_row_report.hpp"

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
    work();
    return true;
}

}  // namespace qvdt
