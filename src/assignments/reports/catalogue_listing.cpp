/*
 * Prints and exports the element catalogue in two steps that meet in GLO:FILTRADO. The options
 * window turns its range and type into an SQL condition and stores it there, and the report reads
 * it back to count and then read the rows. For each row the values are set by name, the detail
 * band is printed and the export row is passed on. The names in the layout, the names set on the
 * run and the order of the export columns must therefore be changed together.
 */
#include "assignments/reports/catalogue_listing.hpp"

#include "assignments/reports/element_options.hpp"
#include "common/report_shell.hpp"
#include "runtime/db/sql.hpp"
#include "runtime/values/text.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using namespace report;

namespace {

const ReportProfile& listingProfile() {
    // The export columns stand in the order in which RptCdt passes its row: sex, unit value, code,
    // description, type. A column moved here must be moved there too. Permanence is printed but
    // not exported.
    static const ReportProfile profile{
        .key = "Wndt:RptCdt",
        .title = "Informe de Elementos",
        .geometry = "#REPORT,AT(333,1542,7927,8833),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)",
        .exportTitle = "Report the CDT",
        .exportColumns = {{"SEXO", "@s1"},
                          {"COSTO UNITARIO", "@n10.2"},
                          {"CLASE DE DOTACIóN", "@s12"},
                          {"DESCRIPCION", "@s60"},
                          {"TIPO DE ASIGNACIóN", "@s10"}},
    };
    return profile;
}

// Places the header captions and the detail values at the same horizontal positions (0, 1000,
// 4400, 4700, 6000, 7100), so moving a column means changing both. The mode changes nothing but
// the heading.
Layout listingLayout(bool protection) {
    Layout layout;
    layout.paper = Paper::letter();
    // The same four numbers stand in the geometry text of the profile, and the third, 7927, is
    // also the length of the header's rules.
    layout.area = {333, 1542, 7927, 8833};
    const Font captions{"Arial", 8, true};
    layout.pageHeader =
        commonHeader(
            protection ? "Elementos de Protección Personal" : "Elementos de Dotación", "Ref - Wndt:RptCdt",
            1180,
            {Rule{0, 860, 7927}, Text{"Elemento", 0, 1000}.withFont(captions),
             Text{"Descripción", 1000, 1000}.withFont(captions), Text{"Sexo", 4400, 1000}.withFont(captions),
             Text{"Vlr. Unitario", 4700, 1000}.withWidth(1000).right().withFont(captions),
             Text{"Tipo", 6000, 880}.withFont(captions), Text{"Asignación", 6000, 1000}.withFont(captions),
             Text{"Permanente", 7100, 1000}.withFont(captions), Rule{0, 1160, 7927}})
            .at(333, 300);
    // The description is printed with a picture of 34 characters, while the export column allows
    // 60, so a long one can be shorter on paper than in the export.
    layout.details = {
        Band{"detalle",
             188,
             {Value{"CDT:CLASE_DOTA", 0, 10, "@s12"}, Value{"CDT:DESCRIPCION", 1000, 10, "@s34"},
              Value{"CDT:SEXO", 4400, 10, "@s1"}, Value{"CDT:VLR_UNIT", 4700, 10, "@n10.2"}.withWidth(1000),
              Value{"CDT:TP_ASIG", 6000, 10, "@s10"},
              Value{"CDT:IND_PER", 7100, 10, "@n1"}.withWidth(600).center()}}};
    return layout;
}

// The listing's condition over the catalogue: the range of codes and, unless the type is exactly
// "Todos", the assignment type.
Sql catalogueCondition(const std::string& from, const std::string& to, const std::string& type) {
    Sql condition = Sql{"CLASE_DOTA BETWEEN "} << std::string{values::clip(from)} << " AND "
                                               << std::string{values::clip(to)};
    if (type != "Todos") condition << " AND  TP_ASIG = " << std::string{values::clip(type)};
    return condition;
}

}  // namespace

void WinRptCdt(Context& ctx) {
    elementOptionsWindow(ctx, ElementOptionsProfile{
                                  .key = "Wndt:WinRptCdt",
                                  .title = "Informe de Elementos de Dotación (Listado)",
                                  .protectionTitle = "Informe de Elementos de Protección Personal (Listado)",
                                  .followsTyping = false,
                                  .print =
                                      [](Context& c) {
                                          // The condition has to be stored before the report runs,
                                          // because RptCdt takes no range or type of its own.
                                          c.glo.filtrado = catalogueCondition(
                                              c.glo.clase_dota_d, c.glo.clase_dota_h, c.glo.clasif_tpasig);
                                          RptCdt(c);
                                      },
                              });
}

void RptCdt(Context& ctx) {
    ReportShell shell{ctx, listingProfile()};
    if (!shell) return;
    Sql where;
    // Without a condition the WHERE is left out and the whole catalogue is listed.
    if (!ctx.glo.filtrado.empty()) where << " WHERE " << ctx.glo.filtrado;
    // Counting with the same condition as the reading below keeps the number given to the shell in
    // line with the rows that follow.
    long count = shell.countRows(Sql{"SELECT COUNT(*) FROM CDT"} << where);
    Run& run = shell.start(listingLayout(ctx.glo.boton[239] == 'P'), count);
    // The code breaks ties between equal descriptions, so their order does not change from run to
    // run.
    shell.forEach<suite::Cdt>(
        Sql{where} << " ORDER BY " << ctx.db().dialect().readingOrder(Sql{"DESCRIPCION"}) << ", CLASE_DOTA",
        [&](const suite::Cdt& element) {
            // These names must match those of the detail band, and the values must be set before
            // the band is printed.
            run.set("CDT:CLASE_DOTA", element.clase_dota)
                .set("CDT:DESCRIPCION", element.descripcion)
                .set("CDT:SEXO", element.sexo)
                .set("CDT:VLR_UNIT", element.vlr_unit)
                .set("CDT:TP_ASIG", element.tp_asig)
                .set("CDT:IND_PER", element.ind_per);
            shell.print("detalle");
            shell.row(
                {element.sexo, element.vlr_unit, element.clase_dota, element.descripcion, element.tp_asig});
        });
    shell.finish();
}

}  // namespace qvdt
