/*
 * Turns the chosen delivery lines into a printed report, a text file and an export in one pass
 * over the rows. Each of the two reports is a constant description (profile, fallback order, cell
 * builders) that one shared routine runs. That routine counts the rows, builds the layout, starts
 * the run and then, line by line, sets named values, prints the detail band and writes the text
 * and export cells. The layout's fields and group breaks refer to those same names, so a name
 * changed in one place must change in the other.
 */
#include "reports/assignments/deliveries_by_structure.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "common/group_break.hpp"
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

// One printed delivery line with what the report read or computed for it.
struct PrintedLine {
    // A line is built afresh for each row and used only inside that row's callback, so it borrows
    // the delivery record instead of copying it; do not keep one after the callback returns.
    const suite::Dle& dle;
    const suite::Cdt& element;
    // Filled only in the report by the line's own structure code; the other report leaves it
    // blank.
    std::string descripcion;  // LOC:DESCRIPCION the description of the line's structure code
    std::string rpmto;        // GLO:RPMTO the printed classification key
    std::string descpmto;     // GLO:DESCPMTO its description
};

using Cells = std::vector<ExportCell>;

// What tells the two reports apart; everything else is the same.
struct DeliveriesReport {
    ReportProfile profile;
    std::string subtitle;
    // The outer group: the structure code of the line, or the classification of the employee.
    bool byEmployeeStructure = false;
    // The order of the lines when no options window gave one: a group's lines together.
    db::Literal windowOrder;
    Cells (*textCells)(const PrintedLine&);
    // Keep one cell for each export column of the profile, in the same order: headings such as
    // VALOR DOTACION repeat, so only the position ties a cell to its column.
    Cells (*exportCells)(const PrintedLine&);
};

// The two reports share their title and page; they differ in their export columns.
ReportProfile profileOf(const char* key, std::vector<ExportColumnProfile> columns) {
    return {.key = key,
            .title = "Entregas de Elementos",
            .geometry = "#REPORT,AT(333,1542,7927,8844),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)",
            .exportTitle = "Report the VSV",
            .exportColumns = std::move(columns)};
}

const DeliveriesReport& byRuleStructure() {
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // for a whole run.
    static const DeliveriesReport report{
        .profile = profileOf("Wndt:RptDleDrs", {{"Codiggo", "@s20"},
                                                {"Descripcion", "@s50"},
                                                {"INDICE RELACIONADO", "@s20"},
                                                {"EMPLEADO", "@s20"},
                                                {"APELLIDO", "@s45"},
                                                {"DESCRIPCION", "@s60"},
                                                {"CLASE DE DOTACION", "@s12"},
                                                {"CANTIDAD ENTREGADA", "@n-7.0"},
                                                {"VALOR DOTACION", "@n10.2"},
                                                {"FECHA DE ENTREGA", "@d6."},
                                                {"VALOR DOTACION", "@n10.2"},
                                                {"VALOR DOTACION", "@n10.2"}}),
        .subtitle = "Clasificado por Estructura Administrativa",
        .byEmployeeStructure = false,
        .windowOrder = "DLE.INDICE,DLE.CODINDICE,DLE.APELLIDO,DLE.EMPLEADO,DLE.CLASE_DOTA",
        // The line total is the stored value: it already is the line's amount.
        .textCells =
            [](const PrintedLine& l) {
                // The stored value goes in twice, as the line's value and as its total, with no
                // multiplication: 3 units stored with 150.00 give 3, 150.00 and 150.00, not
                // 450.00.
                return Cells{l.element.descripcion, l.dle.clase_dota, l.dle.cnt_etg,
                             l.dle.valor,           l.dle.fch_etg,    l.dle.valor};
            },
        .exportCells =
            [](const PrintedLine& l) {
                // Twelve cells for twelve columns; the stored value fills all three headed VALOR
                // DOTACION, at positions 9, 11 and 12.
                return Cells{l.dle.codindice, l.descripcion,         l.dle.indice,     l.dle.empleado,
                             l.dle.apellido,  l.element.descripcion, l.dle.clase_dota, l.dle.cnt_etg,
                             l.dle.valor,     l.dle.fch_etg,         l.dle.valor,      l.dle.valor};
            },
    };
    return report;
}

const DeliveriesReport& byEmployeeStructure() {
    static const DeliveriesReport report{
        .profile = profileOf("Qvdt:RptDleEmp", {{"EMPLEADO", "@s20"},
                                                {"APELLIDO", "@s45"},
                                                {"DESCRIPCION", "@s60"},
                                                {"CLASE DE DOTACION", "@s12"},
                                                {"CANTIDAD ENTREGADA", "@n-7.0"},
                                                {"VALOR DOTACION", "@n10.2"},
                                                {"FECHA DE ENTREGA", "@d6."},
                                                {"", ""},
                                                {"VALOR DOTACION", "@n10.2"},
                                                {"", ""}}),
        .subtitle = "Clasificado por Estructura Administrativa de Empleados",
        .byEmployeeStructure = true,
        .windowOrder = "DLE.APELLIDO,DLE.EMPLEADO,DLE.CLASE_DOTA",
        .textCells =
            [](const PrintedLine& l) {
                // The key and its description lead the text line, which has no group heading to
                // carry them; at the level "Empleado" both are blank.
                return Cells{l.rpmto,        l.descpmto,       l.dle.empleado,
                             l.dle.apellido, l.dle.clase_dota, l.element.descripcion,
                             l.dle.cnt_etg,  l.dle.valor,      l.dle.valor,
                             l.dle.fch_etg};
            },
        .exportCells =
            [](const PrintedLine& l) {
                // The eighth and tenth columns have empty headings, and both receive the quantity
                // again; dropping either cell would shift or shorten the row.
                return Cells{l.dle.empleado, l.dle.apellido, l.element.descripcion, l.dle.clase_dota,
                             l.dle.cnt_etg,  l.dle.valor,    l.dle.fch_etg,         l.dle.cnt_etg,
                             l.dle.valor,    l.dle.cnt_etg};
            },
    };
    return report;
}

// Where each report puts what tells it apart on its pages: its page header's own lines, the
// columns of its detail line and the figures of its footers.
struct Places {
    HeaderPlaces header;
    int elementX, descriptionX, quantityX, valueX, dateX;  // the detail line
    // The zero quantity positions of the report by rule structure are never drawn, since that
    // report's footers hold no quantity total.
    int employeeQuantityX, employeeValueX;                 // the employee block's totals
    int structureQuantityX, structureValueX;               // the structure group's totals
};

const Places& placesOf(bool byEmployeeStructure) {
    static const Places byRule{
        .header = {.numbering = PageNumbering::Running,
                   .width = 7906,
                   .system = {42, 792},
                   .reference = Spot{31, 948}},
        .elementX = 1542,
        .descriptionX = 2417,
        .quantityX = 5021,
        .valueX = 5646,
        .dateX = 7135,
        .employeeQuantityX = 0,
        .employeeValueX = 5646,
        .structureQuantityX = 0,
        .structureValueX = 5573,
    };
    // The company and the title stand right of "Sistema - Kestrova", which shares their line.
    static const Places byEmployee{
        .header = {.numbering = PageNumbering::OfTotal,
                   .width = 7906,
                   .centredFrom = 2100,
                   .system = {1167, 250},
                   .reference = Spot{1167, 458}},
        .elementX = 1188,
        .descriptionX = 2063,
        .quantityX = 4885,
        .valueX = 5490,
        .dateX = 7115,
        .employeeQuantityX = 4885,
        .employeeValueX = 5500,
        .structureQuantityX = 4885,
        .structureValueX = 5427,
    };
    return byEmployeeStructure ? byEmployee : byRule;
}

constexpr const char* kQuantity = "@n-7";
constexpr const char* kValue = "@n10.2";

// A group's totals under a rule: its caption at (x, y), then, by the employees' structure, the
// group's name and its quantity, then its value.
Band totalsFooter(bool byEmployeeStructure, int height, Field rule, const char* caption, int x, int y,
                  Field name, int quantityX, int valueX) {
    // The rule and the caption are common to both reports; the name and the quantity are added
    // only by the employees' structure, and otherwise the caller's name field is dropped.
    Band band{"", height, {std::move(rule), Text{caption, x, y}.withFont(Font{"Arial", 8, true})}};
    if (byEmployeeStructure) {
        band.fields.push_back(std::move(name));
        band.fields.push_back(Sum{"DLE:CNT_ETG", quantityX, y, kQuantity}.bold());
    }
    // Sums the same run value that the detail line prints, so a total needs no arithmetic in the
    // row loop.
    band.fields.push_back(Sum{"DLE:VALOR", valueX, y, kValue}.bold());
    return band;
}

Layout deliveriesLayout(const DeliveriesReport& report, bool pageBreakPerGroup) {
    const bool emp = report.byEmployeeStructure;
    const Places& at = placesOf(emp);
    const Font bold{"Arial", 8, true};
    Layout layout;
    layout.paper = Paper::letter();
    layout.area = {333, 1542, 7927, 8844};
    std::vector<Field> headings{
        Text{report.subtitle, 900, 583}.withWidth(5300).center().withFont(Font{"Arial", 9, true}),
        Text{"Elemento", 1531, 906}.withFont(bold),
        Text{"Cantidad", 5010, 906}.withFont(bold),
        Text{"Valor", 5979, 906}.withFont(bold),
        Text{"Fecha", 7125, 771}.withFont(bold),
        Text{"Entregado", 7125, 906}.withFont(bold),
        Rule{1531, 1083, 6115}};
    // The other report needs no such heading because its structure header carries the caption
    // itself.
    if (emp) headings.push_back(Text{"Estructura Administrativa", 115, 927}.withFont(bold));
    layout.pageHeader =
        commonHeader("Entregas de Elementos", "Ref - " + report.profile.key, 1250, headings, at.header)
            .at(344, 271);

    Band structureHeader =
        emp ? Band{"",
                   313,
                   {Value{"GLO:RPMTO", 94, 10, "@s255"}.withWidth(2800),
                    Value{"GLO:DESCPMTO", 2958, 10, "@s255"}.withWidth(4900), Rule{83, 188, 7510}}}
            : Band{"",
                   313,
                   {Text{"Estructura Administrativa", 94, 10}.withFont(bold),
                    Value{"DLE:INDICE", 1510, 10, "@s20"}, Value{"DLE:CODINDICE", 2823, 10, "@s20"},
                    Value{"LOC:DESCRIPCION", 4135, 10, "@s50"}.box(2875, 177), Rule{83, 188, 7510}}};
    // Any nonzero GLO:SALTO reaches here as true, and the break belongs to the structure group
    // only: a new employee does not ask for a page.
    structureHeader.pageBreakBefore(pageBreakPerGroup);
    // The name's width ends it just short of the quantity at 4885: 4885 - 2600 = 2285, and 2531 +
    // 2285 = 4816. By rule structure the same sum gives -2600, but totalsFooter then leaves the
    // field out.
    Band structureFooter =
        totalsFooter(emp, 438, Rule{94, 135, 6927}, "Total Estructura", 94, 156,
                     Value{"GLO:DESCPMTO", 2531, 156, "@s255"}.withWidth(at.structureQuantityX - 2600).bold(),
                     at.structureQuantityX, at.structureValueX);
    // The same reckoning for the surname: 4885 - 2000 = 2885, so it ends at 1927 + 2885 = 4812,
    // before the quantity.
    Band employeeFooter =
        totalsFooter(emp, 375, Rule{531, 104, 6479}, "Total Empleado", 542, 125,
                     Value{"DLE:APELLIDO", 1927, 125, "@s45"}.withWidth(at.employeeQuantityX - 2000).bold(),
                     at.employeeQuantityX, at.employeeValueX);
    // Groups are listed from the outermost inwards. LOC:GRUPO is set only to break on and no band
    // prints it, so lines with different full keys part even when their printed keys look alike.
    layout.groups = {
        Group{"estructura", emp ? "LOC:GRUPO" : "DLE:CODINDICE"}
            .withHeader(std::move(structureHeader))
            .withFooter(std::move(structureFooter)),
        Group{"empleado", "DLE:EMPLEADO"}
            .withHeader(
                Band{"",
                     313,
                     {Text{"Empleado:", 542, 21}.withFont(bold), Value{"DLE:EMPLEADO", 1146, 21, "@s20"},
                      Value{"DLE:APELLIDO", 2521, 21, "@s45"}.box(2906, 177), Rule{542, 198, 7052}}})
            .withFooter(std::move(employeeFooter)),
    };
    layout.details = {
        Band{"detalle",
             188,
             {Value{"DLE:CLASE_DOTA", at.elementX, 10, "@s12"},
              Value{"CDT:DESCRIPCION", at.descriptionX, 10, "@s40"}.box(2396, 177),
              Value{"DLE:CNT_ETG", at.quantityX, 10, kQuantity}, Value{"DLE:VALOR", at.valueX, 10, kValue},
              Value{"DLE:FCH_ETG", at.dateX, 10, "@d6."}.right()}}};
    return layout;
}

void printDeliveries(Context& ctx, const DeliveriesReport& report) {
    ReportShell shell{ctx, report.profile};
    if (!shell) return;
    bool ran = overLogoRow(ctx, [&] {
        // The count and the walk below share this condition, so the number given to start matches
        // the rows walked, barring changes in the table between the two statements.
        const Sql& condition = ctx.glo.filtrado;
        // The report's statement on DLE, when it fails, is copied for support and told with the
        // table; going on, no line is printed.
        const WalkFailure told{StopForm::Full, "DLE", true};
        long count = shell.countRows(Sql{"SELECT COUNT(*) FROM DLE"} << chosenRows(condition));
        Run& run = shell.start(deliveriesLayout(report, ctx.glo.salto != 0), count);
        StructureDescriptions described{ctx};
        // At the level "Empleado" there is no key: one group, blank, whatever an earlier report left.
        const bool byLevels =
            report.byEmployeeStructure && values::upper(values::clip(ctx.glo.clasif_dte)) != "EMPLEADO";
        // The printed values come from the PrintedLine, already blank in this case; this clears
        // the context's own copies.
        if (report.byEmployeeStructure && !byLevels) {
            ctx.glo.rpmto.clear();
            ctx.glo.descpmto.clear();
        }
        // Built only when there are levels to follow; the row callback then uses its presence as
        // the test for grouping by levels.
        std::optional<GroupBreaks> breaks;
        if (byLevels) breaks.emplace(ctx);
        const bool companyLevel = !values::clip(ctx.glo.trcindicecia).empty();
        long printed = 0;
        shell.forEach<suite::Dle>(
            chosenRows(condition, ctx.glo.orden, Sql{report.windowOrder}),
            [&](const suite::Dle& dle) {
                PrintedLine line{dle, described.element(dle.clase_dota), {}, {}, {}};
                // Stays blank at the level "Empleado", so LOC:GRUPO never changes and the lines
                // fall in one structure group. The report by rule structure leaves it blank too,
                // but breaks on DLE:CODINDICE.
                std::string group;
                if (!report.byEmployeeStructure) {
                    line.descripcion = described.code(dle.indice, dle.codindice);
                } else if (breaks) {
                    // Must come before the company and the logo are read from the context below:
                    // only this call is given the line, so those values can follow the line only
                    // through it.
                    const GroupBreak& found = breaks->forLine(dle);
                    line.rpmto = found.rpmto;
                    line.descpmto = found.descpmto;
                    group = found.groupKey;
                    // Each page is headed by the company of the line that opens it.
                    run.set("GLO:EMPRESA", ctx.glo.empresa);
                    // Without a company level the logo already on the run is left as it is.
                    if (companyLevel) run.set("BRF:LOGO", std::string{values::clip(ctx.brf.logo)});
                }
                // The line's values are all set anew before printing, blanks included, so nothing
                // of the previous line can remain on this one. The structure and employee breaks
                // compare these values too.
                run.set("DLE:INDICE", dle.indice)
                    .set("DLE:CODINDICE", dle.codindice)
                    .set("LOC:DESCRIPCION", line.descripcion)
                    .set("LOC:GRUPO", group)
                    .set("GLO:RPMTO", line.rpmto)
                    .set("GLO:DESCPMTO", line.descpmto)
                    .set("DLE:EMPLEADO", dle.empleado)
                    .set("DLE:APELLIDO", dle.apellido)
                    .set("DLE:CLASE_DOTA", dle.clase_dota)
                    .set("CDT:DESCRIPCION", line.element.descripcion)
                    .set("DLE:CNT_ETG", dle.cnt_etg)
                    .set("DLE:VALOR", dle.valor)
                    .set("DLE:FCH_ETG", dle.fch_etg);
                shell.print("detalle");
                ++printed;
                shell.textLine(textLineOf(report.textCells(line)));
                shell.exportRow(report.exportCells(line));
            },
            told);
        // Tests the lines printed rather than the count taken earlier, so it answers for the walk
        // itself.
        if (printed == 0)
            ui::message(ctx.option(), "No hay registros para procesar", "Proceso Finalizado",
                        ui::Icon::Information);
    });
    // The run is started only inside the body above, so finishing depends on that body having run.
    if (ran) shell.finish();
}

}  // namespace

void RptDleDrs(Context& ctx) {
    printDeliveries(ctx, byRuleStructure());
}

void RptDleEmp(Context& ctx) {
    printDeliveries(ctx, byEmployeeStructure());
}

}  // namespace qvdt
