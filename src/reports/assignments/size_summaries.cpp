/*
 * Sums quantities by classification level, element and size in one SQL statement and prints a line
 * per result row, with a total per group and a general one. Two small descriptions, one for
 * assignments and one for deliveries, supply the tables and columns, and a single routine does the
 * rest for both. That routine builds the statement from the used levels, then rebuilds enough of
 * an employee from each row for the group break to work out the heading. The procedures are also
 * installed under sibling module names, where the page break option arrives as a text argument.
 */
#include "reports/assignments/size_summaries.hpp"

#include "common/classification/levels.hpp"
#include "common/group_break.hpp"
#include "common/report_shell.hpp"
#include "reports/assignments/structure_descriptions.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/employees.hpp"

namespace qvdt {

using db::Sql;
using namespace report;

namespace {

// What tells the two summaries apart.
struct SizeSummary {
    // The key and title in the profile also serve the page header. The SQL parts below go into the
    // statement as they stand, so each column must name a table that `from` contains.
    ReportProfile profile;
    Sql from;     // the summed rows joined with their employees
    Sql element;  // their element, size and quantity columns
    Sql size;
    Sql quantity;
};

// Both summaries share geometry and export columns; only key and title differ, and the title
// doubles as the export title.
ReportProfile summaryProfile(const char* key, const char* title) {
    return {.key = key,
            .title = title,
            .geometry = "#REPORT,AT(333,1542,7927,8844),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)",
            .exportTitle = title,
            .exportColumns = {{"CLASIFICACION", "@s255"},
                              {"DESCRIPCION CLASIFICACION", "@s255"},
                              {"CLASE DE DOTACION", "@s12"},
                              {"DESCRIPCION", "@s60"},
                              {"TALLA", "@s12"},
                              {"CANTIDAD", "@n-10.2"}}};
}

// The inner join leaves out assignments without an employee record, which could not be classified.
const SizeSummary& assignmentsBySize() {
    static const SizeSummary summary{summaryProfile("Qv2dt:RptDteClaRes", "Asignaciones Resumidas por Talla"),
                                     Sql{"DTE JOIN EMP ON EMP.EMPLEADO = DTE.EMPLEADO"},
                                     Sql{"DTE.CLASE_DOTA"}, Sql{"DTE.TALLA"}, Sql{"DTE.CANTIDAD"}};
    return summary;
}

// Deliveries keep size and quantity under other column names, TLL_DTE and CNT_ETG; past this point
// both summaries are handled alike.
const SizeSummary& deliveriesBySize() {
    static const SizeSummary summary{summaryProfile("Qv2dt:RptDleEmpRes", "Entregas Resumidas por Talla"),
                                     Sql{"DLE JOIN EMP ON EMP.EMPLEADO = DLE.EMPLEADO"},
                                     Sql{"DLE.CLASE_DOTA"}, Sql{"DLE.TLL_DTE"}, Sql{"DLE.CNT_ETG"}};
    return summary;
}

Layout summaryLayout(const std::string& title, const std::string& key, bool pageBreakPerGroup) {
    const Font bold{"Arial", 8, true};
    Layout layout;
    layout.paper = Paper::letter();
    layout.area = {333, 1542, 7927, 8844};
    layout.pageHeader =
        commonHeader(
            title, "Ref - " + key, 1180,
            {Text{"Elemento", 300, 990}.withFont(bold), Text{"Descripción", 1300, 990}.withFont(bold),
             Text{"Talla", 5200, 990}.withFont(bold),
             Text{"Cantidad", 6500, 990}.withWidth(1300).right().withFont(bold), Rule{0, 1150, 7927}})
            .at(333, 300);
    // The break follows LOC:GRUPO, while the header and footer show the code and description of
    // the group. The page break sits on the header, so a new group opens its page.
    layout.groups = {
        Group{"clasificacion", "LOC:GRUPO"}
            .withHeader(
                Band{"",
                     300,
                     {Value{"GLO:RPMTO", 0, 21, "@s255"}.withWidth(2800).bold(),
                      Value{"GLO:DESCPMTO", 2900, 21, "@s255"}.withWidth(5000).bold(), Rule{0, 210, 7927}}}
                    .pageBreakBefore(pageBreakPerGroup))
            .withFooter(Band{"",
                             300,
                             {Rule{6500, 40, 1300}, Text{"Total ", 300, 80}.withFont(bold),
                              Value{"GLO:DESCPMTO", 1300, 80, "@s255"}.withWidth(3800).bold(),
                              Sum{"LOC:CANTIDAD", 6500, 80, "@n-12.2"}.withWidth(1300).bold()}})};
    layout.details = {Band{
        "detalle",
        188,
        {Value{"LOC:ELEMENTO", 300, 10, "@s12"}, Value{"CDT:DESCRIPCION", 1300, 10, "@s60"}.withWidth(3800),
         Value{"LOC:TALLA", 5200, 10, "@s12"}, Value{"LOC:CANTIDAD", 6500, 10, "@n-12.2"}.withWidth(1300)}}};
    // Scope::Report makes this sum run over the whole report; the same sum in the group footer has
    // no such scope and covers its group.
    layout.reportEnd =
        Band{"",
             300,
             {Rule{6500, 40, 1300}, Text{"Total General", 300, 80}.withFont(bold),
              Sum{"LOC:CANTIDAD", 6500, 80, "@n-12.2"}.withWidth(1300).over(Scope::Report).bold()}};
    return layout;
}

// The statement runs before the shell starts, so the number of result rows is known by then.
// Stopping early ends the loop but still goes on to finish.
void printSummary(Context& ctx, const SizeSummary& summary, bool pageBreakPerGroup) {
    ReportShell shell{ctx, summary.profile};
    if (!shell) return;
    // The used levels, in queue order: the group of each summed row and its order.
    std::vector<const suite::QclEntry*> levels;
    // The pointers lead into the queue itself, so it must not be changed while this report uses
    // them.
    for (const auto& level : ctx.glo.qcl)
        if (level.cns > 0) levels.push_back(&level);
    // This one list serves as SELECT columns, GROUP BY and ORDER BY. That keeps the three in
    // agreement and brings the rows of a group together, as the layout needs.
    Sql groups;
    // Column names come from the queue at run time, so they go through Sql::identifier and are not
    // added as plain text.
    for (const auto* level : levels) groups << Sql::identifier(values::clip(level->campo)) << ", ";
    groups << summary.element << ", " << summary.size;

    Sql where = Sql{" WHERE "};
    // The parentheses keep an OR inside the filter from swallowing the condition that follows it.
    if (!ctx.glo.filtrado.empty()) where << "(" << ctx.glo.filtrado << ") AND ";
    // NULL needs a test of its own, since comparing it with = is never true in SQL. With retired
    // employees included, 1 = 1 stands in because the text so far ends in WHERE or AND and needs a
    // condition after it.
    if (ctx.glo.retirados == 0)
        where << "(EMP.ESTADO IS NULL OR EMP.ESTADO = " << std::string{} << ")";
    else
        where << "1 = 1";
    Sql statement = Sql{"SELECT "} << groups << ", SUM(" << summary.quantity << ") FROM " << summary.from
                                   << where << " GROUP BY " << groups << " ORDER BY " << groups;
    std::vector<db::Row> rows = ctx.db().rows(statement);

    Run& run = shell.start(summaryLayout(summary.profile.title, summary.profile.key, pageBreakPerGroup),
                           static_cast<long>(rows.size()));
    StructureDescriptions described{ctx};
    GroupBreaks breaks{ctx};
    // The levels come first in each row. With two levels, row[0] and row[1] hold them, row[2] the
    // element, row[3] the size and row[4] the sum.
    const std::size_t first = levels.size();
    for (const auto& row : rows) {
        if (!shell.next()) break;
        // The employee record as far as the group break reads it: the used levels' columns.
        suite::Emp employee;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            std::string_view column = values::clip(levels[i]->campo);
            // Drops the table qualifier: in "EMP.ESTADO" the dot is at 3, so 4 characters go and
            // "ESTADO" is left. Without a dot, find returns npos, which wraps to 0 when 1 is
            // added, and nothing is removed.
            column.remove_prefix(std::min(column.size(), column.find('.') + 1));
            suite::Emp::table().set(employee, column, row[i]);
        }
        // Has to follow the loop above, because the break is worked out from the columns just
        // filled in.
        const GroupBreak& group = breaks.forEmployee(employee);
        std::string element = db::asText(row[first]);
        std::string size = db::asText(row[first + 1]);
        double quantity = db::asReal(row[first + 2]);
        const suite::Cdt& catalogue = described.element(element);
        run.set("LOC:GRUPO", group.groupKey)
            .set("GLO:RPMTO", group.rpmto)
            .set("GLO:DESCPMTO", group.descpmto)
            .set("LOC:ELEMENTO", element)
            .set("CDT:DESCRIPCION", catalogue.descripcion)
            .set("LOC:TALLA", size)
            .set("LOC:CANTIDAD", quantity);
        shell.print("detalle");
        // Six values in the order of exportColumns in summaryProfile.
        shell.row({group.rpmto, group.descpmto, element, catalogue.descripcion, size, quantity});
    }
    // Only the message is special to an empty result; the shell is finished all the same.
    if (rows.empty())
        ui::message(ctx.option(), "No hay registros para procesar", "Proceso Finalizado",
                    ui::Icon::Information);
    shell.finish();
}

// The page break arrives as the procedure's one parameter, "1" or "0".
bool pageBreakArgument(suite::Context& ctx) {
    const auto& arguments = ctx.buffer<suite::SiblingCall>().arguments;
    // A missing argument, a blank one and "0" mean no page break; any other text means one.
    return !arguments.empty() && values::clip(arguments.front()) != "0" &&
           !values::clip(arguments.front()).empty();
}

}  // namespace

void RptDteClaRes(Context& ctx, bool pageBreakPerGroup) {
    printSummary(ctx, assignmentsBySize(), pageBreakPerGroup);
}

void RptDleEmpRes(Context& ctx, bool pageBreakPerGroup) {
    printSummary(ctx, deliveriesBySize(), pageBreakPerGroup);
}

void installSizeSummaries() {
    auto install = [](const char* name, void (*report)(Context&, bool)) {
        // The report pointer is captured by value because the installed procedure is called after
        // this helper has returned.
        suite::installSibling({name, "QV2DT", [report](suite::Context& ctx) {
                                   // Only the module's own options call them.
                                   if (auto* own = dynamic_cast<Context*>(&ctx))
                                       report(*own, pageBreakArgument(ctx));
                               }});
    };
    install("QV2DT:RPTDTECLARES", RptDteClaRes);
    install("QV2DT:RPTDLEEMPRES", RptDleEmpRes);
}

}  // namespace qvdt
