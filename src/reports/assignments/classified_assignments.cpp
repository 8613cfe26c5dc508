/*
 * Prints three listings of the elements assigned to employees, two blocked by employee and one by
 * element, from one feeding loop. Each entry point only names its kind; printClassified opens the
 * shell, starts a run on the layout for that kind and lets feedClassified read the rows. The loop
 * runs one joined statement, skips the employees who are not to be shown, and sends the rest to
 * the page, the export and the text file. Layout and loop meet through field names such as
 * LOC:RMPTO, export columns and cells through their order, so each pair has to change together.
 */
#include "reports/assignments/classified_assignments.hpp"

#include "common/group_break.hpp"
#include "common/one_row_report.hpp"
#include "common/pass_through.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using namespace report;

namespace assignment_reports {

namespace {

// What sets the three reports apart, besides their layouts (classifiedLayout).
struct Variant {
    // The profile goes to the report shell; the title and reference below are what the page header
    // prints, so a new title has to be written in both places.
    ReportProfile profile;
    const char* title;
    const char* reference;
    bool byEmployee;            // the block inside a group is the employee's, else the element's
    // Compared with the stored type after that one is put in upper case, so this text must itself
    // be in upper case.
    const char* equipmentType;  // the assignment type of permanent elements that count as equipment
};

const std::vector<ExportColumnProfile> kEmployeeColumns{{"CóDIGO DE EMPLEADO", "@s20"},
                                                        {"apenmb", "@S20"},
                                                        {"CLASE_DOTA", "@s12"},
                                                        {"DESCRIPCION", "@s60"},
                                                        {"TALLA", "@s12"},
                                                        {"CANTIDAD", "@n6"},
                                                        {"EsEquipo", "@n3"}};

// Takes the list by value, so the shared kEmployeeColumns keeps its seven columns and only the
// copy gets the eighth.
std::vector<ExportColumnProfile> withQuantityAgain(std::vector<ExportColumnProfile> columns) {
    columns.push_back({"CANTIDAD", "@n6"});
    return columns;
}

// All three variants are built on the first call, whichever kind it asks for, and last until the
// process ends, so the references handed out stay valid. The language builds each one once even if
// two threads make that first call together.
const Variant& variant(Classified kind) {
    // The geometry line repeats numbers that classifiedLayout sets again: here the area
    // 260,1531,7938,2875, the paper 8500 by 5500 and the detail height 198. The same holds for the
    // two variants below.
    static const Variant withControl{
        {.key = "Wndt:RptDteEmpClaCtl",
         .title = "Elementos Correspondientes Por Empleado",
         .geometry = "#REPORT,AT(260,1531,7938,2875),PAPER(PAPER:USER,8500,5500)#DETAIL,AT(,,,198)",
         .exportTitle = "Report the VSV",
         .exportColumns = kEmployeeColumns},
        "Elementos Correspondientes Por Empleado",
        "Ref - Wndt:RptDteEmpClaCtl",
        true,
        "AUTOMATICA"};
    static const Variant byEmployee{
        {.key = "Wndt:RptDteEmpCla",
         .title = "Elementos Correspondientes Por Empleado",
         .geometry = "#REPORT,AT(260,1521,7938,8875),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,198)",
         .exportTitle = "Report the VSV",
         .exportColumns = withQuantityAgain(kEmployeeColumns)},
        "Elementos Correspondientes Por Empleado",
        "Ref - Wndt:RptDteEmpCla",
        true,
        "AUTOMATICA"};
    static const Variant byElement{
        {.key = "Wndt:RptDteCla",
         .title = "Elementos Correspondientes",
         .geometry = "#REPORT,AT(260,1490,7938,8740),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)",
         .exportTitle = "Report the VSV",
         .exportColumns = {{"CLASE_DOTA", "@s12"},
                           {"DESCRIPCION", "@s60"},
                           {"TALLA", "@s12"},
                           {"CANTIDAD", "@n6"},
                           {"EsEquipo", "@n3"},
                           {"CóDIGO DE EMPLEADO", "@s20"},
                           {"apenmb", "@S20"},
                           {"CANTIDAD", "@n6"}}},
        "Elementos Correspondientes",
        "Ref - Wndt:RptDteCla",
        false,
        "MANUAL"};
    // ByElement leaves the switch for the return after it, which also gives the function a result
    // for a value outside the enumeration.
    switch (kind) {
        case Classified::ByEmployeeWithControl:
            return withControl;
        case Classified::ByEmployee:
            return byEmployee;
        case Classified::ByElement:
            break;
    }
    return byElement;
}

// The values a group breaks on: the full level values (LOC:GRUPO), never the 20 characters of
// LOC:RMPTO that the header prints.
constexpr const char* kGroupKey = "LOC:GRUPO";

// The page header of the two reports by employee, at the places their layouts give.
Band employeeHeader(const Variant& v, int width) {
    const Font bold{"Arial", 8, true};
    // The page number is as wide as what remains to the right of 6552, so it ends at the band's
    // edge: 7938 - 6552 = 1386 in the signed report, 7917 - 6552 = 1365 in the other.
    Band band{
        "",
        1250,
        {Image{63, 63, 833, 677, "BRENAK.JPG"}.from("BRF:LOGO"),
         Value{"GLO:EMPRESA", 2719, 21, "@s40"}.withWidth(3780).withFont(bold),
         PageNumber{6552, 10}.withWidth(width - 6552).right(), Text{"Sistema - Kestrova", 958, 198},
         Text{v.title, 2708, 198}.withWidth(2532).center().withFont(bold), Text{"Fecha :", 6542, 167},
         Value{"GLO:FECHA", 7021, 167, "@d6."}, Text{v.reference, 958, 365},
         Value{"LOC:STRING99", 3021, 365, "@s20"}.box(1906, 167).center().withFont(bold),
         Text{"Hora :", 6542, 344}, Value{"GLO:HORA", 7052, 344, "@t4."},
         Value{"GLO:USUARIO", 6531, 510, "@s12"},
         Text{"Clasificado", 3474, 583}.withWidth(1000).center().withFont(bold),
         Text{"Elemento", 1167, 927}.withFont(bold), Text{"Talla", 4729, 927}.withFont(bold),
         Text{"Cantidad", 5281, 927}.withFont(bold), Value{"LOC:STRING30", 6115, 927, "@s12"}.withFont(bold),
         Text{"Es equipo?", 7229, 927}.withFont(bold), Rule{1167, 1125, 6594}}};
    band.width = width;
    // Placed at 229 and 1250 high, the header ends at 1479, above the rows, which start at 1531 in
    // the signed report and at 1521 in the other.
    return band.at(260, 229);
}

// Ten units lower in height than the header by employee, because the rows start earlier here: 229
// + 1240 = 1469, and the area begins at 1490. The page number ends at 6313 + 1625 = 7938, the
// width of that area.
Band elementHeader(const Variant& v) {
    const Font bold{"Arial", 8, true};
    return Band{
        "",
        1240,
        {Image{63, 63, 833, 646, "BRENAK.JPG"}.from("BRF:LOGO"),
         Value{"GLO:EMPRESA", 2719, 21, "@s100"}.withWidth(3560).withFont(bold),
         PageNumber{6313, 21}.withWidth(1625).right(), Text{"Sistema - Kestrova", 969, 188},
         Text{v.title, 3125, 198}.withWidth(1750).center().withFont(bold), Text{"Fecha :", 6344, 198},
         Value{"GLO:FECHA", 6760, 198, "@d6."}, Text{v.reference, 990, 365},
         Value{"LOC:STRING99", 3208, 365, "@s20"}.box(1584, 167).center().withFont(bold),
         Text{"Hora :", 6344, 375}, Value{"GLO:HORA", 6760, 365, "@t4."},
         Value{"GLO:USUARIO", 6354, 531, "@s12"},
         Text{"Clasificado", 3500, 583}.withWidth(1000).center().withFont(bold),
         Text{"Empleado", 125, 927}.withFont(bold), Text{"Talla", 4635, 927}.withFont(bold),
         Text{"Cantidad", 5333, 927}.withFont(bold), Value{"LOC:STRING30", 6177, 927, "@s12"}.withFont(bold),
         Text{"Es equipo?", 7219, 927}.withFont(bold), Rule{104, 1115, 7646}}}
        .at(260, 229);
}

// The size is hidden on the lines of equipment: the field is named so that the feeder finds it.
Field sizeField(int x, int y, int width) {
    return Value{"DTE:TALLA", x, y, "@s12"}.withWidth(width).right().named("talla");
}

// The profile the report shell is given (key, title, geometry line, export columns).
const ReportProfile& classifiedProfile(Classified kind) {
    return variant(kind).profile;
}

}  // namespace

// Builds the page description for one kind. ByElement is completed and returned first; the two
// reports by employee share the rest and differ through `signatures`. The names given to Value,
// Sum and Check must be ones that feedClassified sets, apart from those such as GLO:FECHA that it
// leaves to others.
Layout classifiedLayout(Classified kind, const Glo& glo) {
    const Variant& v = variant(kind);
    const Font bold{"Arial", 8, true};
    // A new page after each signed block (each group in the other two) when asked, or when the
    // company changes with the rows.
    const bool breakAfter = glo.salto != 0 || !values::clip(glo.trcindicecia).empty();
    Layout layout;
    layout.title = v.title;
    layout.font = Font{"Arial", 8};

    if (kind == Classified::ByElement) {
        layout.paper = Paper::letter();
        layout.area = {260, 1490, 7938, 8740};
        layout.pageHeader = elementHeader(v);
        // The row area ends at 1490 + 8740 = 10230, so an empty footer at 10240 lies just below
        // it.
        layout.pageFooter = Band{"", 219, {}}.at(260, 10240);
        // Outer group first: elements are blocked inside a classification, and the total and the
        // page break hang on the outer footer. The sum has the same place and width (5385, 408) as
        // the quantity in the detail line, so that it stands under its column.
        layout.groups = {
            Group{"clasificacion", kGroupKey}
                .withHeader(Band{"",
                                 250,
                                 {Value{"LOC:RMPTO", 1115, 21, "@s20"}.box(927, 177),
                                  Value{"LOC:DESMPTO", 2177, 21, "@s40"}, Rule{94, 198, 7625}}})
                .withFooter(Band{
                    "",
                    198,
                    {Text{"Total ", 94, 10}.withFont(bold), Value{"LOC:DESMPTO", 542, 10, "@s40"},
                     Sum{"DTE:CANTIDAD", 5385, 10, "@n6"}.withWidth(
                         408)}}.pageBreakAfter(breakAfter)),
            Group{"elemento", "DTE:CLASE_DOTA"}.withHeader(
                Band{"",
                     229,
                     {Text{"Elemento", 500, 10}, Value{"DTE:CLASE_DOTA", 1292, 10, "@s12"},
                      Value{"CDT:DESCRIPCION", 2240, 10, "@s30"}.box(1969, 177), Rule{510, 188, 6833}}})};
        layout.details = {
            Band{"detalle",
                 188,
                 {Value{"EMP:EMPLEADO", 63, 10, "@s12"}, Value{"GLO:APENMB", 948, 10, "@s50"},
                  sizeField(4323, 10, 900), Value{"DTE:CANTIDAD", 5385, 10, "@n6"}.withWidth(408),
                  Value{"LOC:STRING29", 6021, 21, "@s30"}.box(1031, 167), Check{"LOC:ESEQUIPO", 7219, 10}}}};
        return layout;
    }

    // This one flag picks the paper, the area, the page footer and which of the two groups gets a
    // footer.
    const bool signatures = kind == Classified::ByEmployeeWithControl;
    layout.paper = signatures ? Paper::user(8500, 5500) : Paper::user(8500, 11000);
    // The area and the page footer go together: 1531 + 2875 = 4406 is exactly where the signed
    // report's footer starts, and 1521 + 8875 = 10396 stays above the 10417 of the other. A taller
    // area has to move the footer too.
    layout.area = signatures ? Frame{260, 1531, 7938, 2875} : Frame{260, 1521, 7938, 8875};
    layout.pageHeader = employeeHeader(v, signatures ? 7938 : 7917);
    layout.pageFooter =
        signatures ? Band{"", 250, {}}.at(260, 4406) : Band{"", 250, {}}.withWidth(7969).at(240, 10417);
    Group classification = Group{"clasificacion", kGroupKey}.withHeader(Band{
        "",
        313,
        {Value{"LOC:RMPTO", 1292, 21, "@s60"}, Value{"LOC:DESMPTO", 3563, 21, "@s80"}, Rule{94, 198, 7667}}});
    // Breaks on the assignment's employee code but prints the employee record's; the inner join
    // makes the two equal, and the feeding loop sets both.
    Group employee = Group{"empleado", "DTE:EMPLEADO"}.withHeader(
        Band{"",
             229,
             {Text{"Empleado", 677, 10}, Value{"EMP:EMPLEADO", 1323, 10, "@s12"},
              Value{"GLO:APENMB", 2167, 10, "@s50"}.box(2740, 177), Rule{677, 188, 7083}}});
    // The signature lines belong to one employee, so they and the page break sit on the inner
    // group, and this report prints no total. Without signatures the outer group gets the total
    // and the break instead, and employees follow one another on a page.
    if (signatures) {
        employee.withFooter(Band{
            "",
            583,
            {Rule{1375, 240, 2292}, Rule{4490, 229, 2292}, Text{"Empleado", 1385, 302}.withFont(bold),
             Text{"Recursos Humanos", 4490, 302}.withFont(
                 bold)}}.pageBreakAfter(breakAfter));
    } else {
        classification.withFooter(Band{
            "",
            198,
            {Text{"Total", 323, 10}.withFont(bold), Value{"LOC:RMPTO", 906, 10, "@s20"},
             Sum{"DTE:CANTIDAD", 5323, 10, "@n6"}.withWidth(
                 408)}}.pageBreakAfter(breakAfter));
    }
    // The list takes copies of both groups, so their footers must be in place before this line.
    layout.groups = {classification, employee};
    layout.details = {
        Band{"detalle",
             198,
             {Value{"DTE:CLASE_DOTA", 1167, 21, "@s12"}, Value{"CDT:DESCRIPCION", 2031, 21, "@s30"},
              sizeField(4156, 21, 1000), Value{"DTE:CANTIDAD", 5323, 21, "@n6"}.withWidth(408),
              Value{"LOC:STRING29", 5948, 21, "@s30"}.box(1073, 177), Check{"LOC:ESEQUIPO", 7229, 0}}}};
    return layout;
}

// Feeds `run`, which must have been started on the layout of the same `kind`, and returns how many
// rows were printed; rows skipped by the filters are not counted. Export rows and text lines go
// through `output`, so a caller with a plain Output gets the pages alone. A database error is not
// caught here.
long feedClassified(Context& ctx, Classified kind, Run& run, Output& output) {
    const Variant& v = variant(kind);
    auto& glo = ctx.glo;
    const bool companyByKind = !values::clip(glo.trcindicecia).empty();

    // The receipt column of the report by element, and the sub-title of the signed one.
    std::string string29, string30, string99;
    if (kind == Classified::ByElement && glo.ctl_ent != 0) {
        string29 = "Recibido";
        string30 = "____________";
    }
    // Only the value 1 brings this sub-title, whereas the report by element reacts to any value
    // other than 0.
    if (kind == Classified::ByEmployeeWithControl && glo.ctl_ent == 1) string99 = "Control de Entrega";
    // All three are set for each kind, blank where unused, because the layouts by employee also
    // place LOC:STRING29 and LOC:STRING30. They do not change with the rows, so once before the
    // loop is enough.
    run.set("LOC:STRING29", string29).set("LOC:STRING30", string30).set("LOC:STRING99", string99);

    // The column order here is the order of decoding below: assignment, employee, then the three
    // catalogue columns. The inner join drops an assignment whose employee has no record; the left
    // join keeps one whose element is missing from the catalogue, with an empty description.
    Sql statement = Sql{"SELECT "} << prefixedColumns<suite::Dte>() << ", " << prefixedColumns<suite::Emp>()
                                   << ", CDT.DESCRIPCION, CDT.TP_ASIG, CDT.IND_PER FROM DTE"
                                      " INNER JOIN EMP ON EMP.EMPLEADO = DTE.EMPLEADO"
                                      " LEFT JOIN CDT ON CDT.CLASE_DOTA = DTE.CLASE_DOTA";
    if (!glo.filtrado.empty()) statement << " WHERE (" << glo.filtrado << ")";
    // The loop does not sort or regroup, so this order decides which rows stand together under a
    // heading. With glo.orden empty, the database may return them in any order.
    if (!glo.orden.empty()) statement << " ORDER BY " << glo.orden;

    GroupBreaks breaks{ctx};
    const values::Picture whole{kWholeNumber};
    long printed = 0;
    auto cursor = ctx.db().query(statement);
    db::Row row;
    while (cursor->next(row)) {
        // Asked before the filters, so rows that are skipped below still count as read. A cancel
        // ends the loop but not the function: the count so far is returned.
        if (!output.next()) break;
        // Each recordAt moves `at` past its own table. If the two tables stored 10 and 20 columns,
        // `at` would end at 30 and the catalogue columns would be 30, 31 and 32.
        std::size_t at = 0;
        const auto dte = recordAt<suite::Dte>(row, at);
        const auto emp = recordAt<suite::Emp>(row, at);
        // The element's fields; NULL, and so blank, when it is not in the catalogue.
        const std::string description = db::asText(row.at(at));
        // An element missing from the catalogue leaves this blank, which matches neither
        // "AUTOMATICA" nor "MANUAL", so it does not count as equipment.
        const std::string type = db::asText(row.at(at + 1));
        const int permanent = static_cast<int>(db::asInteger(row.at(at + 2)));

        // The check below is passed only the context and two zeros, so the row's employee has to
        // be put there first; a false answer skips the row.
        ctx.brf.selfsv = suite::SelfService{emp.empleado};
        if (!qvlq::o_verselfsv(ctx, 0, 0)) continue;
        // Any estado other than blanks takes the employee out of the list unless glo.retirados is
        // non-zero.
        if (!values::clip(emp.estado).empty() && glo.retirados == 0) continue;
        glo.apenmb = displayName(emp.apellido, emp.nombre);
        output.progressText(emp.empleado);

        const bool equipment = isEquipment(type, permanent, v.equipmentType);
        const GroupBreak& group = breaks.forEmployee(emp);
        // Two level values that differ only after their twentieth character print the same heading
        // here, yet remain separate groups, since the run receives the whole key.
        const std::string rmpto{values::cutToCharacters(glo.rpmto, 20)};
        const std::string desmpto{values::cutToCharacters(glo.descpmto, 40)};

        // Everything the bands read is set before print, including DTE:EMPLEADO and
        // DTE:CLASE_DOTA, on which the inner groups break.
        run.set(kGroupKey, group.groupKey)
            .set("LOC:RMPTO", rmpto)
            .set("LOC:DESMPTO", desmpto)
            .set("GLO:EMPRESA", glo.empresa)
            .set("GLO:APENMB", glo.apenmb)
            .set("EMP:EMPLEADO", emp.empleado)
            .set("DTE:EMPLEADO", dte.empleado)
            .set("DTE:CLASE_DOTA", dte.clase_dota)
            .set("CDT:DESCRIPCION", description)
            .set("DTE:TALLA", dte.talla)
            .set("DTE:CANTIDAD", dte.cantidad)
            .set("LOC:ESEQUIPO", equipment ? 1 : 0);
        // Refreshed on each row only when the company can change with the rows; otherwise the loop
        // leaves the logo alone.
        if (companyByKind) run.set("BRF:LOGO", std::string{values::clip(ctx.brf.logo)});
        // Set both ways on each row and before printing, so that a line of equipment does not
        // decide whether the next line shows its size.
        run.show("talla", !equipment);
        run.print("detalle");
        ++printed;

        // The export row, cell by cell in the order of the variant's columns.
        const double esEquipo = equipment ? 1 : 0;
        std::vector<ExportCell> cells;
        cells.reserve(8);
        auto cell = [&cells](ExportCell value) { cells.push_back(std::move(value)); };
        if (v.byEmployee) {
            cell(emp.empleado);
            cell(glo.apenmb);
            cell(dte.clase_dota);
            cell(description);
            cell(dte.talla);
            cell(dte.cantidad);
            cell(esEquipo);
            // The eighth cell belongs to the column added by withQuantityAgain; the signed report
            // has seven columns and stops at the previous cell.
            if (kind == Classified::ByEmployee) cell(dte.cantidad);
        } else {
            cell(dte.clase_dota);
            cell(description);
            cell(dte.talla);
            cell(dte.cantidad);
            cell(esEquipo);
            cell(emp.empleado);
            cell(glo.apenmb);
            cell(dte.cantidad);
        }
        output.exportRow(std::move(cells));

        TextLine line;
        // The text line opens with the shortened headings, which the export row does not carry;
        // the blocks then follow the report's own order, employee first or element first.
        line.text(rmpto).text(desmpto);
        if (v.byEmployee)
            line.text(emp.empleado).text(glo.apenmb).text(dte.clase_dota).text(description);
        else
            line.text(dte.clase_dota).text(description).text(emp.empleado).text(glo.apenmb);
        // A quantity of 12 is written as 000000000000012. The size is written for equipment too,
        // here and in the export; only the printed page hides it.
        line.text(dte.talla).number(dte.cantidad, whole).text(string29).formatted(equipment ? "1" : "0");
        output.textLine(line);
    }
    return printed;
}

namespace {

// Runs one report from opening to closing. A shell that tests false ends it before any layout is
// built, and `run` is a reference obtained from the shell, so the shell has to outlive the
// feeding.
void printClassified(Context& ctx, Classified kind) {
    ReportShell shell{ctx, classifiedProfile(kind)};
    if (!shell) return;
    Run& run = shell.start(classifiedLayout(kind, ctx.glo));
    ShellOutput output{shell};
    bool ran = false;
    try {
        // The feeding is handed over as a callback, and its row count is not used; the answer of
        // overLogoRow alone decides whether the report is finished.
        ran = overLogoRow(ctx, [&] { feedClassified(ctx, kind, run, output); });
    } catch (const db::Error& error) {
        // A failed statement is reported and the function returns, so shell.finish() is not
        // reached with a partly fed run.
        stopForStatement(ctx, error, StopForm::WithoutTable);
        return;
    }
    if (ran) shell.finish();
}

}  // namespace
}  // namespace assignment_reports

// The short-page report with signature lines after each employee.
void RptDteEmpClaCtl(Context& ctx) {
    assignment_reports::printClassified(ctx, assignment_reports::Classified::ByEmployeeWithControl);
}

// The same rows on a full-height page, with a total for each classification in place of the
// signatures.
void RptDteEmpCla(Context& ctx) {
    assignment_reports::printClassified(ctx, assignment_reports::Classified::ByEmployee);
}

// Blocks by element and lists the employees under each, with MANUAL instead of AUTOMATICA as the
// type that marks equipment.
void RptDteCla(Context& ctx) {
    assignment_reports::printClassified(ctx, assignment_reports::Classified::ByElement);
}

}  // namespace qvdt
