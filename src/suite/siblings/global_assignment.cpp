/*
 * Gives one element to a group of employees with a single INSERT ... SELECT. The caller's five
 * texts are taken out of the shared SiblingCall buffer, the user's rights are checked, and a
 * window shows how many employees would be reached before anything is written. The count and the
 * insert take their employees from the same condition, so they differ just by what changes in
 * between. The outcome goes back through ctx.globalResponse and SiblingCall::fileError.
 */
#include "suite/siblings/global_assignment.hpp"

#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/window.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/siblings.hpp"
#include "suite/siblings/windows.hpp"

namespace suite::siblings {

using db::Sql;

namespace {

// The employees of the code who are active and do not hold the element yet.
Sql chosenEmployees(const std::string& column, const std::string& code, const std::string& element) {
    // The text starts at FROM so that it can follow both the SELECT COUNT(*) and the SELECT of the
    // insert. NOT EXISTS is what keeps a repeated run from giving the element twice.
    return Sql{" FROM EMP WHERE "} << Sql::identifier(column) << " = " << code
                                   << " AND EMP.ESTADO = " << std::string{}
                                   << " AND NOT EXISTS (SELECT 1 FROM DTE WHERE DTE.EMPLEADO = EMP.EMPLEADO"
                                      " AND DTE.CLASE_DOTA = "
                                   << element << ")";
}

// The employees who would be given the element: active, holding the code, without the element.
int employeesToAssign(Context& ctx, const std::string& kind, const std::string& code,
                      const std::string& element) {
    std::string column = employeeColumnOf(kind);
    // A kind with no employee column counts as 0, which later disables the button.
    if (column.empty()) return 0;
    return static_cast<int>(
        db::asInteger(ctx.db().single(Sql{"SELECT COUNT(*)"} << chosenEmployees(column, code, element))));
}

}  // namespace

void globalAssignment(Context& ctx) {
    SiblingCall& call = ctx.buffer<SiblingCall>();
    std::vector<std::string> texts = std::exchange(call.arguments, {});
    call.fileError.clear();
    // Missing texts become empty and extra ones are dropped, so indexes 0 to 4 are valid. The
    // references below point into this vector, which must not be resized after them.
    texts.resize(5);
    for (auto& t : texts) t = std::string{values::clip(t)};
    const std::string &kind = texts[0], &code = texts[1], &element = texts[3];
    ctx.globalRequest = NoRequest;
    // Cancelled is the answer from the start; the one place that changes it comes after the
    // commit.
    ctx.globalResponse = RequestCancelled;
    // The add right is read from ctx.brf after the check, so the caller's rights are kept here and
    // put back on both paths.
    Brf kept = ctx.brf;
    if (!brf55::o_verifi(ctx, ctx.brf.usuario, ctx.brf.aplicacion, "QVCO9:WINASIGLODTE")) {
        ctx.brf = kept;
        return;
    }
    bool mayAdd = ctx.brf.a_adi != 0;
    ctx.brf = kept;

    std::string column = employeeColumnOf(kind);
    std::string structure = kind + " " + code + "  " + texts[2];
    std::string elementText = element + "  " + texts[4];
    std::string size = "0";
    double quantity = 1;
    int pending = employeesToAssign(ctx, kind, code, element);
    std::string count = std::to_string(pending);

    ui::Window window{ctx.option(), "Asignación Global de Elementos", "Qvco9:WinAsiGloDTE"};
    auto assign = [&] {
        if (column.empty())
            return (void)ui::message(ctx.option(), "La estructura " + kind + " no se asigna a los empleados.",
                                     "Revise", ui::Icon::Exclamation);
        // Returning before window.close() leaves the window open for another try.
        if (quantity <= 0)
            return (void)ui::message(ctx.option(), "La cantidad debe ser mayor que cero.", "Revise",
                                     ui::Icon::Exclamation);
        try {
            db::Transaction tx{ctx.db()};
            // Employee and company come from each selected row, the rest is the same for the whole
            // group. The number reported is that of the rows inserted, which may differ from the
            // count shown earlier.
            auto written = ctx.db().execute(
                Sql{"INSERT INTO DTE (EMPLEADO, CLASE_DOTA, TALLA, CANTIDAD, ESTADO, FECHA_ESTADO, CDGCIA) "
                    "SELECT EMPLEADO, "}
                << element << ", " << std::string{values::clip(size)} << ", " << quantity << ", "
                << std::int64_t{1} << ", " << values::Clock::today() << ", COMPANIA"
                << chosenEmployees(column, code, element));
            tx.commit();
            ctx.globalResponse = RequestCompleted;
            ui::message(ctx.option(),
                        "Se asignó el elemento " + element + " a " + std::to_string(written) + " empleados.",
                        "Proceso Finalizado", ui::Icon::Information);
        } catch (const db::Error& e) {
            // The window closes after a failure too, with the response still RequestCancelled.
            call.fileError = e.driverMessage;
        }
        window.close();
    };
    ui::Button ok{"?Asignar", "&Asignar", assign};
    ok.asDefault();
    ok.disabled = !mayAdd || pending == 0;
    window.run(ui::Column{
        ui::Form{ui::Label{"?Estructura", "Estructura:", structure, "@s60"},
                 ui::Label{"?Elemento", "Elemento:", elementText, "@s60"},
                 ui::Label{"?Pendientes", "Empleados sin el elemento:", count, "@s10"},
                 ui::Entry{"?DTE:TALLA", "&Talla:", size, "@s12"},
                 ui::Entry{"?DTE:CANTIDAD", "Ca&ntidad:", quantity, "@n-10.2"}},
        ui::Buttons{ok, ui::Close{"&Cancelar", "?Cancel"}},
    });
}

}  // namespace suite::siblings
