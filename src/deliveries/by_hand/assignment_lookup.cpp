/*
 * Runs a modal list of one element's assignments and hands the chosen one back through shared
 * buffers. The control buffer fixes which element is listed, and the assignment buffer serves both
 * ways: its employee code on entry sets the starting row, and a choice overwrites it. The
 * conditions on trade and visibility are added to the range before the list is positioned, so
 * locating works within the permitted rows.
 */
#include "deliveries/by_hand/assignment_lookup.hpp"

#include "common/browse.hpp"
#include "common/security.hpp"
#include "deliveries/by_hand/line_form.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using suite::Cdt;
using suite::Dlc;
using suite::Dte;
using suite::Emp;

void BrwDte(Context& ctx) {
    SecuredWindow window{
        ctx, "Wvdt:BrwDTE", "Consulta de Dotación Por Empleado", {"?Select", "?Close", "?Help"}};
    if (!window) return;
    // Taken as a copy, so the range is built from the control that was current when the window
    // opened.
    const Dlc control = ctx.buffer<Dlc>();

    Lookup<Emp> names{ctx,
                      [](const Emp& e) { return std::string{values::cutToCharacters(employeeName(e), 50)}; }};
    Lookup<Cdt> element{ctx, [](const Cdt& c) { return c.descripcion; }};
    auto underElement = [](Browse<Dte>::Column column) {
        column.group = "Dotación";
        return column;
    };
    Browse<Dte> assignments{
        ctx,
        {{"Empleado", 14, &Dte::empleado},
         {"Apellido                Nombre", 40, [&](const Dte& d) { return names({d.empleado}); }},
         underElement({"Clase", 12, &Dte::clase_dota}),
         underElement({"Descripción", 30, [&](const Dte& d) { return element({d.clase_dota}); }}),
         {"Talla", 8, &Dte::talla},
         {"Cantidad", 9, &Dte::cantidad, "@n6"},
         {"Fecha de Ultima Entrega", 24, &Dte::ult_etg, "@d6."}}};
    // The range below holds CLASE_DOTA to a single value, so in effect the rows run by employee,
    // the column that both locators search.
    assignments.setOrder(Sql{"CLASE_DOTA, EMPLEADO"});
    Sql range = Sql{"CLASE_DOTA = "} << control.clase_dota;
    // A control by trade offers the employees of its trade only.
    if (values::upper(values::clip(control.indice)) == "OFICIO")
        range << " AND EXISTS (SELECT 1 FROM EMP WHERE EMP.EMPLEADO = DTE.EMPLEADO AND UPPER(EMP.OFICIO) = "
              << values::upper(values::clip(control.codindice)) << ")";
    // The condition is requested for the name EMP, which the subquery supplies. The parentheses
    // keep an OR inside it from widening the rest, and EXISTS adds no duplicate rows as a join
    // could.
    if (auto visible = qvlq::selfServiceCondition(ctx, "EMP"))
        range << " AND EXISTS (SELECT 1 FROM EMP WHERE EMP.EMPLEADO = DTE.EMPLEADO AND (" << *visible << "))";
    assignments.setRange(range);
    // Start on the employee the caller typed.
    if (const std::string typed{values::clip(ctx.buffer<Dte>().empleado)}; !typed.empty())
        assignments.locate(Sql{"EMPLEADO"}, typed);

    // Shared by the button and by activating a row. With nothing highlighted it does nothing and
    // the window stays open.
    auto choose = [&] {
        if (auto chosen = assignments.highlighted()) {
            ctx.buffer<Dte>() = *chosen;
            window.response = suite::RequestCompleted;
            window.close();
        }
    };
    // Opened for any other request, the window is for consultation: the button is hidden and
    // activating a row has no effect.
    const bool selecting = window.request() == suite::SelectRecord;
    ui::Button select{"?Select", "&Seleccionar", choose};
    select.hidden = !selecting;
    window.run(ui::Column{
        // Letters typed in the list locate on the employee code among every assignment listed,
        // not only among the rows on hand.
        ui::List{"?Browse:1", assignments.headings(), assignments, assignments.current, 14}
            .onActivated([&] {
                if (selecting) choose();
            })
            .standsFor("?Select")
            .onTyped(assignments.stepLocator(Sql{"EMPLEADO"})),
        ui::Buttons{select,
                    ui::Button{"?Help", "A&yuda",
                               [&] {
                                   brf55::o_traertf(ctx, "Wvdt_BrwDTE", ctx.brf.aplicacion, "QVDT",
                                                    "Wvdt:BrwDTE");
                               }},
                    ui::Close{"&Salir", "?Close"}},
    });
    // Any ending other than a choice is reported as cancelled, so the caller must test the
    // response before using the assignment buffer.
    ctx.globalResponse =
        window.response == suite::RequestCompleted ? suite::RequestCompleted : suite::RequestCancelled;
}

}  // namespace qvdt
