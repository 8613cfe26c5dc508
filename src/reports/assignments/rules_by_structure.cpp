/*
 * Walks the entitlement rules that a stored filter selects and prints them grouped by structure
 * code, while feeding the export and the text output with the same rows. The filter is used twice,
 * first to count the rows for the start of the run and then to walk them. For each rule the
 * element and the code's description come from a lookup object that remembers what it has fetched.
 * The looked-up values are set on the run under the names that the layout's bands refer to, and
 * the detail is printed after that.
 */
#include "reports/assignments/rules_by_structure.hpp"

#include "common/one_row_report.hpp"
#include "common/report_shell.hpp"
#include "reports/assignments/structure_descriptions.hpp"
#include "reports/assignments/structure_selection.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"

namespace qvdt {

using db::Sql;
using namespace report;

namespace {

// Built on the first call and shared from then on. The page header takes its title from here, so
// the two cannot drift apart.
const ReportProfile& rulesProfile() {
    static const ReportProfile profile{
        .key = "Wndt:RptDrsCdt",
        .title = "Elementos de Protección     y/o     Dotación",
        .geometry = "#REPORT,AT(333,1521,7927,8854),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)",
        .exportTitle = "Report the VSV",
        .exportColumns = {{"INDICE RELACIONADO", "@s20"},
                          {"Codigo del Indice", "@s20"},
                          {"Descripcion", "@s50"},
                          {"CLASE DE DOTACION", "@s12"},
                          {"DESCRIPCION", "@s60"},
                          {"Periodicidad", "@n3"},
                          {"SEXO", "@s1"}},
    };
    return profile;
}

Layout rulesLayout(bool pageBreakPerGroup) {
    const Font bold{"Arial", 8, true};
    Layout layout;
    layout.paper = Paper::letter();
    // The same four numbers stand in the geometry string of rulesProfile; a change to one has to
    // be repeated in the other to keep them equal.
    layout.area = {333, 1521, 7927, 8854};
    // The title stands right of "Sistema - Kestrova" and the reference, which share its lines.
    layout.pageHeader =
        commonHeader(
            rulesProfile().title, "Ref - Wndt:RptDrsCdt", 1229,
            {Text{"Clasificado por Estructura Administrativa", 900, 583}.withWidth(5300).center().withFont(
                 Font{"Arial", 9, true}),
             Text{"Elemento", 1094, 906}.withFont(bold), Text{"Descripción", 2208, 906}.withFont(bold),
             Text{"Sexo", 6083, 906}.withFont(bold), Text{"Periodicidad (días)", 6542, 906}.withFont(bold),
             Rule{1094, 1083, 6229}},
            {.numbering = PageNumbering::Running,
             .width = 7906,
             .centredFrom = 2050,
             .system = {958, 198},
             .reference = Spot{958, 365}})
            .at(344, 271);
    // The group follows DRS:CODINDICE alone, so the rules of one code must arrive one after
    // another; a code scattered through the order would be headed more than once.
    layout.groups = {Group{"estructura", "DRS:CODINDICE"}
                         .withHeader(Band{"",
                                          302,
                                          {Text{"Estructura Administrativa", 385, 21}.withFont(bold),
                                           Value{"DRS:INDICE", 1865, 21, "@s20"}.box(1021, 177),
                                           Value{"DRS:CODINDICE", 3010, 21, "@s20"}.box(1073, 177),
                                           Value{"LOC:DESCRIPCION", 4208, 21, "@s50"}.box(2875, 177),
                                           Rule{385, 198, 6958}}})
                         .withFooter(Band{"", 125, {}}.pageBreakBefore(pageBreakPerGroup))};
    // The description box ends at 2219 + 3833 = 6052, just short of the sex at 6156. Widening it
    // means moving the columns to its right.
    layout.details = {Band{
        "detalle",
        188,
        {Value{"DRS:CLASE_DOTA", 1104, 21, "@s12"}, Value{"CDT:DESCRIPCION", 2219, 21, "@s60"}.box(3833, 177),
         Value{"LOC:SEXO", 6156, 10, "@s1"}.bold(), Value{"DRS:PERIODICIDAD", 6552, 31, "@n4"}}}};
    return layout;
}

}  // namespace

void RptDrsCdt(Context& ctx) {
    ReportShell shell{ctx, rulesProfile()};
    if (!shell) return;
    bool ran = overLogoRow(ctx, [&] {
        // The count and the walk both use this one condition, which keeps the number given to the
        // shell in step with the rows visited.
        const Sql& condition = ctx.glo.filtrado;
        // The report's statement on DRS, when it fails, is copied for support and told with the
        // table; going on, no rule is printed.
        const WalkFailure told{StopForm::Full, "DRS", true};
        // Counted before the start because the shell takes the expected number of rows when the
        // run begins.
        long count = shell.countRows(Sql{"SELECT COUNT(*) FROM DRS"} << chosenRows(condition));
        Run& run = shell.start(rulesLayout(ctx.glo.salto != 0), count);
        // Lives for the whole walk, so an element or code that many rules share is fetched once.
        StructureDescriptions described{ctx};
        long printed = 0;
        shell.forEach<suite::Drs>(
            chosenRows(condition, ctx.glo.orden, Sql{"DRS.INDICE,DRS.CODINDICE,DRS.CLASE_DOTA"}),
            [&](const suite::Drs& rule) {
                // This reference stays good through the next call, which works on the code and
                // kind caches and leaves the element cache alone.
                const suite::Cdt& element = described.element(rule.clase_dota);
                std::string descripcion = described.code(rule.indice, rule.codindice);
                // The page has room for one character of the sex, cut by characters and not by
                // bytes; the export below gets the field whole.
                std::string sex{values::cutToCharacters(element.sexo, 1)};
                run.set("DRS:INDICE", rule.indice)
                    .set("DRS:CODINDICE", rule.codindice)
                    .set("LOC:DESCRIPCION", descripcion)
                    .set("DRS:CLASE_DOTA", rule.clase_dota)
                    .set("CDT:DESCRIPCION", element.descripcion)
                    .set("LOC:SEXO", sex)
                    .set("DRS:PERIODICIDAD", rule.periodicidad);
                shell.print("detalle");
                // The values follow the order of exportColumns in rulesProfile, and the two lists
                // must be changed together.
                shell.exportRow({rule.indice, rule.codindice, descripcion, rule.clase_dota,
                                 element.descripcion, static_cast<double>(rule.periodicidad), element.sexo});
                ++printed;
                // The text line stops at the element's description; sex and periodicity go only to
                // the page and the export.
                shell.textLine(textLineOf(
                    {rule.indice, rule.codindice, descripcion, rule.clase_dota, element.descripcion}));
            },
            told);
        // Tests what was really printed and not the earlier count, so a walk that failed before
        // its first rule gives this message too.
        if (printed == 0)
            ui::message(ctx.option(), "No hay registros para procesar", "Proceso Finalizado",
                        ui::Icon::Information);
    });
    if (ran) shell.finish();
}

}  // namespace qvdt
