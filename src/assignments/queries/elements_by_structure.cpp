/*
 * Shows the structure codes in one list and, below it, the element rules of the code highlighted
 * above. The follow step ties the two lists: it reads the highlighted code and narrows the rules
 * to it, before the window opens, on each selection and whenever the sort and search sheet reports
 * a change. The DTS buffer works in both directions, giving the starting position and, in lookup
 * mode, taking the chosen code. The global response is set after the window has run, so a window
 * that is refused returns before that step.
 */
#include "assignments/queries/elements_by_structure.hpp"

#include "common/browse.hpp"
#include "common/security.hpp"
#include "common/sort_and_search.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"

namespace qvdt {

using db::Sql;
using suite::Cdt;
using suite::Drs;
using suite::Dts;

void SlcDrsCdt(Context& ctx) {
    bool protection = ctx.glo.boton[239] == 'P';
    SecuredWindow window{ctx,
                         "Qvdt:SlcDrsCdt",
                         protection ? "Elementos de Protección Personal por Estructura Administrativa"
                                    : "Elementos de Dotación por Estructura Administrativa",
                         {"?Select:2", "?DTS:INDICE", "?loc:DescripDTS", "?Close", "?Help"}};
    if (!window) return;
    bool lookup = window.request() == suite::SelectRecord;

    Browse<Dts> codes{
        ctx,
        {{"Indice", 20, &Dts::indice}, {"Codigo", 20, &Dts::codigo}, {"Descripcion", 40, &Dts::descripcion}}};
    codes.setOrder(Sql{"INDICE, CODIGO"});
    SortAndSearch family{ctx, codes,
                         SortAndSearchProfile{"Por Estructura", Sql{"UPPER(INDICE)"}, "?DTS:INDICE",
                                              "Indice :", "Por Descripción",
                                              Sql{"UPPER(INDICE),UPPER(DESCRIPCION),UPPER(CODIGO)"},
                                              Sql{"INDICE"}, "?loc:DescripDTS", "Descripción:", 20, 60}};

    // A rule row holds the element's code but not its description, which this lookup finds by key.
    // The column below captures it by reference, so it must be declared before the list and
    // outlive it.
    Lookup<Cdt> element{ctx, [](const Cdt& c) { return c.descripcion; }};
    Browse<Drs> rules{ctx,
                      {{"Elemento", 12, &Drs::clase_dota},
                       {"Descripción", 60, [&](const Drs& r) { return element({r.clase_dota}); }},
                       {"Relacion :", 20, &Drs::indice},
                       {"Codigo", 20, &Drs::codindice}}};
    rules.setOrder(Sql{"INDICE, CODINDICE, CLASE_DOTA"});
    // The rules of the highlighted code: kind and code must both match.
    auto follow = [&] {
        // With nothing highlighted a default record stands in, so the range is still replaced and
        // the rules of a code no longer shown do not stay on screen.
        auto code = codes.highlighted();
        Dts shown = code.value_or(Dts{});
        rules.setRange(Sql{"INDICE = "} << shown.indice << " AND CODINDICE = " << shown.codigo);
        // The old row number belongs to the former range and could lie beyond the end of a shorter
        // one.
        rules.current = 0;
    };
    // The lists start on the code that the caller left current.
    const Dts& primed = ctx.buffer<Dts>();
    if (!primed.indice.empty())
        codes.locate(Sql{"(INDICE, CODIGO)"}, Sql{"("} << primed.indice << ", " << primed.codigo << ")");
    family.onChanged(follow);
    // Must come after the locate above, so that the rules open on the located code.
    follow();

    auto choose = [&] {
        // With no row highlighted nothing is chosen, and the window stays open without a response.
        if (auto chosen = codes.highlighted()) {
            ctx.buffer<Dts>() = *chosen;
            window.response = suite::RequestCompleted;
            window.close();
        }
    };
    int rulesTab = 0;

    window.run(ui::Column{
        ui::List{"?Browse:1", codes.headings(), codes, codes.current, 10}
            .onSelected(follow)
            .onActivated([&] {
                if (lookup) choose();
            })
            .standsFor("?Select:2"),
        family.sheet(),
        ui::Buttons{selectButton(window, choose),
                    ui::Button{"?Help", "&Ayuda",
                               [&] {
                                   brf55::o_traertf(ctx, "Qvdt_SlcDrsCdt", ctx.brf.aplicacion, "QVDT",
                                                    "Qvdt:SlcDrsCdt");
                               }},
                    ui::Close{"&Salir", "?Close"}},
        ui::Sheet{"?Sheet2",
                  rulesTab,
                  {ui::Tab{"Elementos correspondientes",
                           {ui::List{"?Browse:4", rules.headings(), rules, rules.current, 8}}}}},
    });
    // Whatever else ended the window is reduced to cancelled, so the caller has two outcomes to
    // tell apart.
    ctx.globalResponse =
        window.response == suite::RequestCompleted ? suite::RequestCompleted : suite::RequestCancelled;
}

}  // namespace qvdt
