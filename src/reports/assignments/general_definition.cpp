/*
 * Lists who holds each element of a range, with a total per element, from a single joined
 * statement. The procedure opens the shell, starts the run with a layout made from the options,
 * and calls the feed, which filters and prints the rows and writes the text and export lines. The
 * statement's order by element keeps each group's rows together, and the feed sets its values
 * under the names that the layout's fields read.
 */
#include "reports/assignments/general_definition.hpp"

#include "common/pass_through.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using namespace report;

namespace assignment_reports {

namespace {

const ReportProfile& generalProfile() {
    // Eight export columns, CANTIDAD twice, to match the eight cells that the feed sends with the
    // quantity in both places; change the two together.
    static const ReportProfile profile{
        .key = "Wndt:RptDteG",
        .title = "Elementos  -  Empleados con Definición (Asignación)",
        .geometry = "#REPORT,AT(365,1427,7813,8802),PAPER(PAPER:LETTER)#DETAIL,AT(,,,198)",
        .progressTitle = "Generando Reporte...",
        .exportTitle = "Report the DTE",
        .exportColumns = {{"CLASE_DOTA", "@s12"},
                          {"DESCRIPCION", "@s60"},
                          {"EMPLEADO", "@s20"},
                          {"apenmb", "@S20"},
                          {"TALLA", "@s12"},
                          {"CANTIDAD", "@n6"},
                          {"SEXO", "@s1"},
                          {"CANTIDAD", "@n6"}},
    };
    return profile;
}

}  // namespace

Layout generalLayout(const Glo& glo) {
    const Font bold{"Arial", 8, true};
    // Element 240 is index 239, so the length is tested first: a shorter value is not read past
    // its end and takes the second heading.
    const char* mode = glo.boton.size() > 239 && glo.boton[239] == 'P' ? "Elementos de Protección Personal"
                                                                       : "Elementos de Dotación";
    Layout layout;
    layout.title = generalProfile().title;
    layout.paper = Paper::letter();
    layout.area = {365, 1427, 7813, 8802};
    layout.font = Font{"Arial", 8};
    // Placed at 229 with a height of 1198, the header ends at 1427, exactly where the body area
    // begins; a taller one would run into the rows.
    layout.pageHeader = Band{
        "",
        1198,
        {Image{0, 34, 833, 646, "BRENAK.JPG"}.from("BRF:LOGO"),
         Value{"GLO:EMPRESA", 2385, 21, "@s100"}.withWidth(3950).withFont(bold),
         PageNumber{6427, 21}.withWidth(1386).right(), Text{"Sistema - Kestrova", 958, 198},
         Text{generalProfile().title, 2385, 198}.withWidth(2900).center().withFont(bold),
         Text{"Fecha :", 6427, 198}, Value{"GLO:FECHA", 6900, 198, "@d6."},
         Text{"Ref - Wndt:RptDteG", 958, 365}, Text{mode, 2385, 365}.withWidth(2900).center().withFont(bold),
         Text{"Hora :", 6427, 365}, Value{"GLO:HORA", 6900, 365, "@t4."},
         Text{"General", 2385, 531}.withWidth(2900).center().withFont(bold),
         Value{"GLO:USUARIO", 6427, 531, "@s12"}, Text{"Empleado", 52, 927}.withFont(bold),
         Text{"Apellidos          Nombres", 938, 927}.withFont(bold), Text{"Talla", 4948, 927}.withFont(bold),
         Text{"Cantidad", 5948, 927}.withWidth(510).right().withFont(bold),
         Text{"Sexo", 7063, 927}.withFont(bold),
         Rule{63, 1115,
              7542}}}.at(365, 229);
    // Only a GLO:SALTO of exactly 1 breaks the page, and it does so after the footer, so the total
    // comes before the break. The total takes the left edge and width of the quantity column, 5948
    // and 510.
    layout.groups = {Group{"elemento", "DTE:CLASE_DOTA"}
                         .withHeader(Band{"",
                                          250,
                                          {Text{"Elemento :", 94, 21}.withWidth(1100).right().withFont(bold),
                                           Value{"DTE:CLASE_DOTA", 1260, 21, "@s12"}.withFont(bold),
                                           Value{"CDT:DESCRIPCION", 2135, 21, "@s30"}.withFont(bold)}})
                         .withFooter(Band{"",
                                          250,
                                          {Text{"Total :", 3771, 21}.withWidth(2100).right().withFont(bold),
                                           Sum{"DTE:CANTIDAD", 5948, 21, "@n6"}.withWidth(510).withFont(bold),
                                           Rule{5948, 10, 510}}}
                                         .pageBreakAfter(glo.salto == 1))};
    layout.details = {Band{
        "detalle",
        198,
        {Value{"DTE:EMPLEADO", 94, 10, "@s12"}, Value{"GLO:APENMB", 896, 10, "@s50"},
         Value{"DTE:TALLA", 4948, 10, "@s12"}.withWidth(875),
         Value{"DTE:CANTIDAD", 5948, 10, "@n6"}.withWidth(510).right(), Value{"CDT:SEXO", 7063, 10, "@s1"}}}};
    return layout;
}

// Both ends of the range are included; a reversed one, such as C20 to C10, selects nothing,
// because BETWEEN needs the lower bound first. A failing statement is not caught here but reaches
// the caller.
long feedGeneral(Context& ctx, Run& run, Output& output) {
    auto& glo = ctx.glo;
    const values::Picture whole{kWholeNumber};
    // The employee and the element come with the assignment; either may be missing (NULL).
    Sql statement =
        Sql{"SELECT "} << prefixedColumns<suite::Dte>()
                       << ", EMP.APELLIDO, EMP.NOMBRE, EMP.ESTADO, CDT.DESCRIPCION, CDT.SEXO FROM DTE"
                          " LEFT JOIN EMP ON EMP.EMPLEADO = DTE.EMPLEADO"
                          " LEFT JOIN CDT ON CDT.CLASE_DOTA = DTE.CLASE_DOTA"
                          " WHERE DTE.CLASE_DOTA BETWEEN "
                       << std::string{values::clip(glo.clase_dota_d)} << " AND "
                       << std::string{values::clip(glo.clase_dota_h)}
                       << " ORDER BY DTE.CLASE_DOTA, DTE.EMPLEADO";
    long printed = 0;
    auto cursor = ctx.db().query(statement);
    db::Row row;
    while (cursor->next(row)) {
        // Asked once for each row read, skipped ones included. A refusal ends the loop normally,
        // so the lines already printed still count and the caller still finishes the report.
        if (!output.next()) break;
        // recordAt moves this index past the assignment's columns: if those were 10, the surname
        // would be at 10 and the sex at 14. The SELECT list must keep that order.
        std::size_t at = 0;
        const auto dte = recordAt<suite::Dte>(row, at);
        const std::string surname = db::asText(row.at(at)), names = db::asText(row.at(at + 1));
        const std::string state = db::asText(row.at(at + 2));
        const std::string description = db::asText(row.at(at + 3)), sex = db::asText(row.at(at + 4));

        // The check below is passed no employee, so the row's own is put in the context first.
        ctx.brf.selfsv = suite::SelfService{dte.empleado};
        if (!qvlq::o_verselfsv(ctx, 0, 1)) continue;
        // A state that is not blank marks a retired employee; with GLO:RETIRADOS at 0 the row is
        // skipped before its name reaches the progress text.
        if (!values::clip(state).empty() && glo.retirados == 0) continue;
        glo.apenmb = displayName(surname, names);
        output.progressText(glo.apenmb);

        run.set("DTE:CLASE_DOTA", dte.clase_dota)
            .set("CDT:DESCRIPCION", description)
            .set("DTE:EMPLEADO", dte.empleado)
            .set("GLO:APENMB", glo.apenmb)
            .set("DTE:TALLA", dte.talla)
            .set("DTE:CANTIDAD", dte.cantidad)
            .set("CDT:SEXO", sex);
        run.print("detalle");
        ++printed;
        output.textLine(TextLine{}
                            .text(dte.empleado)
                            .text(glo.apenmb)
                            .text(dte.talla)
                            .number(dte.cantidad, whole)
                            .text(sex));
        output.exportRow({dte.clase_dota, description, dte.empleado, glo.apenmb, dte.talla, dte.cantidad, sex,
                          dte.cantidad});
    }
    return printed;
}

}  // namespace assignment_reports

void RptDteG(Context& ctx) {
    using namespace assignment_reports;
    ReportShell shell{ctx, generalProfile()};
    if (!shell) return;
    Run& run = shell.start(generalLayout(ctx.glo));
    ShellOutput output{shell};
    try {
        feedGeneral(ctx, run, output);
    } catch (const db::Error& error) {
        // A failed statement is reported and the procedure leaves without finishing the report,
        // even when some lines were printed before the failure.
        stopForStatement(ctx, error, StopForm::Full, "DTE");
        return;
    }
    shell.finish();
}

}  // namespace qvdt
