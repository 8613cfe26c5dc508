/*
 * Lists the element catalogue with two computed columns, the delivered total and the balance,
 * which share one query per element. Both columns go through stockOf, which keeps the figures of
 * the last element asked for and queries DLE again when the code changes. The subtraction itself
 * is left to catalogueStock, the same function the printed stock report uses, so both follow one
 * rule.
 */
#include "assignments/queries/stock_by_element.hpp"

#include <algorithm>
#include <utility>

#include "assignments/reports/element_stock.hpp"
#include "common/browse.hpp"
#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "common/sort_and_search.hpp"
#include "runtime/values/picture.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using suite::Cdt;

void SlcExisCdt(Context& ctx) {
    SecuredWindow window{ctx,
                         "Qvdt:SlcExisCDT",
                         "Existencias por Elemento",
                         {"?CDT:CLASE_DOTA", "?loc:Descripcion", "?Close", "?Help"}};
    if (!window) return;

    // The figures of the row being shown: its two columns ask for the same element in turn. A
    // failed sum is told with the table and reads as 0; while the sums go on failing, the rows
    // after the first one told show 0 without a dialog each.
    std::string figuresOf;
    ElementStock figures;
    bool failing = false;
    auto stockOf = [&](const Cdt& element) {
        // For a row of element A10 the delivered column runs the sum and the balance column finds
        // A10 already here, so the row costs one query instead of two.
        if (figuresOf != element.clase_dota) {
            double delivered = 0;
            try {
                delivered = db::asReal(ctx.db().single(Sql{"SELECT SUM(CNT_ETG) FROM DLE WHERE CLASE_DOTA = "}
                                                       << element.clase_dota));
                // A sum that succeeds arms the dialog again, so a later failure is told anew.
                failing = false;
            } catch (const db::Error& error) {
                // The exchange returns the former state while setting the new one: the first
                // failure in a row finds false and is told, the next finds true and stays silent.
                if (!std::exchange(failing, true)) stopForStatement(ctx, error, StopForm::Full, "DLE", false);
            }
            // An initial stock of 100 with 30 delivered gives 30 and 70. After a failed sum the
            // balance equals the initial stock.
            figures = catalogueStock(element.cnt_exis, delivered);
            // Set after a failure too, otherwise the second column would repeat the failed query.
            figuresOf = element.clase_dota;
        }
        return figures;
    };
    const values::Picture amount{"@n10.2"};
    auto shown = [&](double number) {
        std::string text = values::format(amount, number);
        // Leading blanks of the picture are cut, since the column aligns the text itself. If the
        // text is all blanks the search gives npos, which the minimum turns into the length, and
        // the text becomes empty.
        text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
        return text;
    };
    Browse<Cdt> elements{
        ctx,
        {{"Elemento", 12, &Cdt::clase_dota},
         {"Descripción", 60, &Cdt::descripcion},
         {"Tipo de Asignación", 21, &Cdt::tp_asig},
         {"Existencia Inicial", 20, &Cdt::cnt_exis, "@n10.2"},
         {"Total Entregas", 17, [&](const Cdt& c) { return shown(stockOf(c).delivered); }, ui::Align::Right},
         {"Saldo Final", 14, [&](const Cdt& c) { return shown(stockOf(c).balance); }, ui::Align::Right}}};
    elements.setOrder(Sql{"CLASE_DOTA"});
    SortAndSearch family{
        ctx, elements,
        SortAndSearchProfile{"Por Elemento", Sql{"UPPER(CLASE_DOTA)"}, "?CDT:CLASE_DOTA",
                             "Elemento :", "Por Descripción", Sql{"UPPER(DESCRIPCION)"}, Sql{"CLASE_DOTA"},
                             "?loc:Descripcion", "Descripción :", 12, 60}};
    window.run(ui::Column{
        ui::List{"?Browse:1", elements.headings(), elements, elements.current, 12},
        family.sheet(),
        ui::Buttons{ui::Button{"?Help", "&Ayuda",
                               [&] {
                                   brf55::o_traertf(ctx, "Qvdt_SlcExisCDT", ctx.brf.aplicacion, "QVDT",
                                                    "Qvdt:SlcExisCDT");
                               }},
                    ui::Close{"&Salir", "?Close"}},
    });
}

}  // namespace qvdt
