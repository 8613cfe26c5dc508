#include "reports/assignments/deliveries_by_structure.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "common/group_break.hpp"
#include "common/one_row_report.hpp"
#include "common/report_shell.hpp"
#include "reports/assignments/report_pages.hpp"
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
    const suite::Dle& dle;
    const suite::Cdt& element;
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
                return Cells{l.element.descripcion, l.dle.clase_dota, l.dle.cnt_etg,
                             l.dle.valor,           l.dle.fch_etg,    l.dle.valor};
            },
        .exportCells =
            [](const PrintedLine& l) {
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
                return Cells{l.rpmto,        l.descpmto,       l.dle.empleado,
                             l.dle.apellido, l.dle.clase_dota, l.element.descripcion,
                             l.dle.cnt_etg,  l.dle.valor,      l.dle.valor,
                             l.dle.fch_etg};
            },
        .exportCells =
            [](const PrintedLine& l) {
                return Cells{l.dle.empleado, l.dle.apellido, l.element.descripcion, l.dle.clase_dota,
                             l.dle.cnt_etg,  l.dle.valor,    l.dle.fch_etg,         l.dle.cnt_etg,
                             l.dle.valor,    l.dle.cnt_etg};
            },
    };
    return report;
}

// Columns of the figures, shared by the detail line and the footers so that totals stand under
// their column.
constexpr int kQuantityX = 4750, kQuantityWidth = 650;
constexpr int kValueX = 5480, kValueWidth = 1070;
constexpr int kDateX = 7000, kDateWidth = 900;
constexpr const char* kQuantity = "@n-7";
constexpr const char* kValue = "@n10.2";

// A group's totals under a rule: its caption at (x, y), then, by the employees' structure, the
// group's name and its quantity, then its value.
Band totalsFooter(bool byEmployeeStructure, int height, Field rule, const char* caption, int x, int y,
                  Field name) {
    Band band{"", height, {std::move(rule), Text{caption, x, y}.withFont(Font{"Arial", 8, true})}};
    if (byEmployeeStructure) {
        band.fields.push_back(std::move(name));
        band.fields.push_back(Sum{"DLE:CNT_ETG", kQuantityX, y, kQuantity}.withWidth(kQuantityWidth).bold());
    }
    band.fields.push_back(Sum{"DLE:VALOR", kValueX, y, kValue}.withWidth(kValueWidth).bold());
    return band;
}

Layout deliveriesLayout(const DeliveriesReport& report, bool pageBreakPerGroup) {
    const bool emp = report.byEmployeeStructure;
    const Font bold{"Arial", 8, true};
    Layout layout;
    layout.paper = Paper::letter();
    layout.area = {333, 1542, 7927, 8844};
    std::vector<Field> headings{
        Text{report.subtitle, 900, 720}.withWidth(5300).center().withFont(Font{"Arial", 9, true}),
        Text{"Elemento", emp ? 1188 : 1531, 1010}.withFont(bold),
        Text{"Cantidad", kQuantityX, 1010}.withWidth(kQuantityWidth).right().withFont(bold),
        Text{"Valor", kValueX, 1010}.withWidth(kValueWidth).right().withFont(bold),
        Text{"Fecha", kDateX, 900}.withWidth(kDateWidth).right().withFont(bold),
        Text{"Entregado", kDateX, 1010}.withWidth(kDateWidth).right().withFont(bold),
        Rule{emp ? 94 : 1531, 1160, emp ? 7833 : 6396}};
    if (emp) headings.push_back(Text{"Estructura Administrativa", 94, 900}.withFont(bold));
    Band header =
        commonHeader("Entregas de Elementos", "Ref - " + report.profile.key, 1200, headings).at(333, 300);
    if (!emp) header = withEnginePageNumber(std::move(header));
    layout.pageHeader = header;

    Band structureHeader =
        emp ? Band{"",
                   313,
                   {Value{"GLO:RPMTO", 94, 10, "@s255"}.withWidth(2800),
                    Value{"GLO:DESCPMTO", 2958, 10, "@s255"}.withWidth(4900), Rule{83, 200, 7510}}}
            : Band{"",
                   313,
                   {Text{"Estructura Administrativa", 94, 10}.withFont(bold),
                    Value{"DLE:INDICE", 1510, 10, "@s20"}, Value{"DLE:CODINDICE", 2823, 10, "@s20"},
                    Value{"LOC:DESCRIPCION", 4135, 10, "@s50"}.box(3700, 177), Rule{83, 200, 7510}}};
    structureHeader.pageBreakBefore(pageBreakPerGroup);
    Band structureFooter = totalsFooter(emp, 438, Rule{94, 135, 7833}, "Total Estructura", 94, 156,
                                        Value{"GLO:DESCPMTO", 1300, 156, "@s255"}.withWidth(3350).bold());
    Band employeeFooter = totalsFooter(emp, 375, Rule{531, 104, 7396}, "Total Empleado", 542, 125,
                                       Value{"DLE:APELLIDO", 1500, 125, "@s45"}.withWidth(3150).bold());
    layout.groups = {
        Group{"estructura", emp ? "LOC:GRUPO" : "DLE:CODINDICE"}
            .withHeader(std::move(structureHeader))
            .withFooter(std::move(structureFooter)),
        Group{"empleado", "DLE:EMPLEADO"}
            .withHeader(
                Band{"",
                     313,
                     {Text{"Empleado:", 542, 21}.withFont(bold), Value{"DLE:EMPLEADO", 1146, 21, "@s20"},
                      Value{"DLE:APELLIDO", 2521, 21, "@s45"}.box(4000, 177), Rule{542, 210, 7385}}})
            .withFooter(std::move(employeeFooter)),
    };
    const int elementX = emp ? 1188 : 1542;
    const int descriptionX = emp ? 2063 : 2417;
    layout.details = {
        Band{"detalle",
             188,
             {Value{"DLE:CLASE_DOTA", elementX, 10, "@s12"},
              Value{"CDT:DESCRIPCION", descriptionX, 10, "@s40"}.box(kQuantityX - 80 - descriptionX, 177),
              Value{"DLE:CNT_ETG", kQuantityX, 10, kQuantity}.withWidth(kQuantityWidth),
              Value{"DLE:VALOR", kValueX, 10, kValue}.withWidth(kValueWidth),
              Value{"DLE:FCH_ETG", kDateX, 10, "@d6."}.withWidth(kDateWidth).right()}}};
    return layout;
}

void printDeliveries(Context& ctx, const DeliveriesReport& report) {
    ReportShell shell{ctx, report.profile};
    if (!shell) return;
    bool ran = overLogoRow(ctx, [&] {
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
        if (report.byEmployeeStructure && !byLevels) {
            ctx.glo.rpmto.clear();
            ctx.glo.descpmto.clear();
        }
        std::optional<GroupBreaks> breaks;
        if (byLevels) breaks.emplace(ctx);
        const bool companyLevel = !values::clip(ctx.glo.trcindicecia).empty();
        long printed = 0;
        shell.forEach<suite::Dle>(
            chosenRows(condition, ctx.glo.orden, Sql{report.windowOrder}),
            [&](const suite::Dle& dle) {
                PrintedLine line{dle, described.element(dle.clase_dota), {}, {}, {}};
                std::string group;
                if (!report.byEmployeeStructure) {
                    line.descripcion = described.code(dle.indice, dle.codindice);
                } else if (breaks) {
                    const GroupBreak& found = breaks->forLine(dle);
                    line.rpmto = found.rpmto;
                    line.descpmto = found.descpmto;
                    group = found.groupKey;
                    // Each page is headed by the company of the line that opens it.
                    run.set("GLO:EMPRESA", ctx.glo.empresa);
                    if (companyLevel) run.set("BRF:LOGO", std::string{values::clip(ctx.brf.logo)});
                }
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
        if (printed == 0)
            ui::message(ctx.option(), "No hay registros para procesar", "Proceso Finalizado",
                        ui::Icon::Information);
    });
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
