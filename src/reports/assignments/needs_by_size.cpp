/*
 * Adds up assignments by element and size, sets stock and open deliveries beside each pair, and
 * sends the result to page, export and text output. The report procedure opens the shell, starts a
 * run with the layout and hands both to the feeding function, which reads the assignments first
 * and prints afterwards, because a pair's sums are complete only after the last row. The sorted
 * map inside the totals gives the line order that the layout's group per element relies on. The
 * starter copies the caller's options into another context before the report runs there.
 */
#include "reports/assignments/needs_by_size.hpp"

#include <cmath>

#include "common/inventory_movements.hpp"
#include "common/one_row_report.hpp"
#include "common/pass_through.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/article_stock.hpp"
#include "suite/services/qvlq.hpp"

namespace qvdt {

using db::Sql;
using namespace report;

namespace assignment_reports {

namespace {

// Scales to hundredths, rounds to a whole number and scales back: 12.346 becomes 1234.6, then
// 1235, then 12.35. std::round takes halves away from zero, for negative figures too.
double twoDecimals(double value) {
    return std::round(value * 100) / 100;
}

const ReportProfile& needsProfile() {
    static const ReportProfile profile{
        .key = "Wndt:RptDteResumido",
        .title = "Necesidades Dotacion",
        .geometry = "#REPORT,AT(375,1385,7813,8854),PAPER(PAPER:LETTER)#DETAIL,AT(,,,250)",
        .exportTitle = "Necesidades Dotacion",
        .exportColumns = {{"CLASE DOTACION", "@s12"},
                          {"DESCRIPCION", "@s60"},
                          {"TALLA", "@s12"},
                          {"CANTIDAD", "@n8"},
                          {"SALDO", "@n8"},
                          {"PENDIENTE", "@n8"}},
    };
    return profile;
}

}  // namespace

// Keeps two sums per pair, one of everything added and one of the assignments flagged as counting.
// Adding 2 that counts and 3 that does not leaves counted at 2 and all at 5.
void NeedsTotals::add(const std::string& element, const std::string& size, double quantity, bool counts) {
    std::string clipped{values::clip(size)};
    if (clipped.empty()) return;  // an assignment without a size counts nowhere
    // The first use of a pair creates its entry with zeroed sums. Both parts of the key are
    // clipped, so anything looked up against these pairs, such as the pending sums in feedNeeds,
    // has to be keyed the same way.
    Sums& sums = sums_[{std::string{values::clip(element)}, clipped}];
    sums.all += quantity;
    if (counts) {
        sums.counted += quantity;
        // Kept apart from the sum, because counted quantities that add up to 0 must still give the
        // pair a line.
        sums.anyCounted = true;
    }
}

std::vector<NeedsLine> NeedsTotals::lines(
    const std::function<SizeFigures(const std::string&, const std::string&)>& figuresOf) const {
    std::vector<NeedsLine> out;
    for (const auto& [key, sums] : sums_) {
        // Pairs with nothing but uncounted assignments drop out before figuresOf is asked, which
        // spares their stock lookup.
        if (!sums.anyCounted) continue;
        SizeFigures figures = figuresOf(key.first, key.second);
        out.push_back({key.first, figures.descripcion, key.second, sums.counted, twoDecimals(figures.saldo),
                       twoDecimals(figures.pendiente), twoDecimals(sums.all)});
    }
    return out;
}

// The QLOC names used in the bands are the ones feedNeeds sets on the run, so a name changed here
// has to change there too.
Layout needsLayout(const Glo& glo) {
    const Font bold{"Arial", 8, true};
    // The size is tested first so that index 239, the 240th element, is read only when it exists;
    // a shorter value gives the Dotación title.
    const char* mode = glo.boton.size() > 239 && glo.boton[239] == 'P' ? "Elementos de Protección Personal"
                                                                       : "Elementos de Dotación";
    // The three figures stand right-aligned in these columns, their totals under them.
    constexpr int kQuantity = 5146, kStock = 6031, kPending = 6938, kFigure = 600;
    Layout layout;
    layout.title = needsProfile().title;
    layout.paper = Paper::letter();
    layout.area = {375, 1385, 7813, 8854};
    layout.font = Font{"Arial", 8};
    // The rule under the headings ends with the last column: it starts at 104 and is 6938 + 600 -
    // 104 = 7434 wide, which reaches 7538, the right edge of "Pendiente".
    layout.pageHeader =
        Band{"",
             1156,
             {Image{0, 34, 833, 646, "BRENAK.JPG"}.from("BRF:LOGO"),
              Value{"GLO:EMPRESA", 2000, 21, "@s100"}.withWidth(4300).withFont(bold),
              PageNumber{6375, 21}.withWidth(1438).right(), Text{"Sistema - Kestrova", 958, 198},
              Text{mode, 2700, 198}.withWidth(2200).center().withFont(bold), Text{"Fecha :", 6375, 198},
              Value{"GLO:FECHA", 6850, 198, "@d6."}, Text{"Ref - Wndt:RptDteResumido", 958, 365},
              Text{"Tallas", 2700, 365}.withWidth(2200).center().withFont(bold), Text{"Hora :", 6375, 365},
              Value{"GLO:HORA", 6850, 365, "@t4."},
              Text{"Resumido", 2700, 531}.withWidth(2200).center().withFont(bold),
              Value{"GLO:USUARIO", 6375, 531, "@s12"}, Text{"Elemento", 208, 927}.withFont(bold),
              Text{"Talla", 4010, 927}.withFont(bold),
              Text{"Cantidad", kQuantity, 927}.withWidth(kFigure).right().withFont(bold),
              Text{"Saldo Actual", kStock - 200, 927}.withWidth(kFigure + 200).right().withFont(bold),
              Text{"Pendiente", kPending, 927}.withWidth(kFigure).right().withFont(bold),
              Rule{104, 1115, kPending + kFigure - 104}}}
            .at(375, 229);
    // Each total starts 100 further left and is 100 wider than its column, leaving room for longer
    // figures while the right edge stays put: 5046 + 700 and 5146 + 600 both give 5746. The group
    // follows QLOC:CLASE_DOTA, so the lines of one element have to arrive together.
    layout.groups = {Group{"elemento", "QLOC:CLASE_DOTA"}.withFooter(
        Band{"",
             250,
             {Text{"TOTAL ", 1240, 21}.withWidth(1300).right().withFont(bold),
              Value{"QLOC:DESCRIPCION", 2604, 21, "@s30"}.withWidth(2300).withFont(bold),
              Sum{"QLOC:CANTIDAD", kQuantity - 100, 21, "@n8"}.withWidth(kFigure + 100).withFont(bold),
              Sum{"QLOC:SALDO", kStock - 100, 21, "@n8"}.withWidth(kFigure + 100).withFont(bold),
              Sum{"QLOC:PENDIENTE", kPending - 100, 21, "@n8"}.withWidth(kFigure + 100).withFont(bold),
              Rule{kQuantity, 10, kPending + kFigure - kQuantity}}})};
    layout.details = {
        Band{"detalle",
             250,
             {Value{"QLOC:CLASE_DOTA", 208, 21, "@s12"}, Value{"QLOC:DESCRIPCION", 1240, 21, "@s60"},
              Value{"QLOC:TALLA", 4010, 21, "@s12"}.withWidth(900),
              Value{"QLOC:CANTIDAD", kQuantity, 21, "@n7"}.withWidth(kFigure),
              Value{"QLOC:SALDO", kStock, 21, "@n7"}.withWidth(kFigure),
              Value{"QLOC:PENDIENTE", kPending, 21, "@n7"}.withWidth(kFigure)}}};
    return layout;
}

// Reads assignments, then open deliveries, then prints. The stock is looked up only while the
// lines are built, once the pairs that need it are known.
long feedNeeds(Context& ctx, Run& run, Output& output) {
    auto& glo = ctx.glo;
    // The range as the report was started with it.
    const std::string from{values::clip(glo.clase_dota_d)}, to{values::clip(glo.clase_dota_h)};
    const bool withRetired = glo.retirados != 0;

    NeedsTotals totals;
    // Filled from the first row met for each element; later rows of the same element leave the
    // entry as it is.
    std::map<std::string, std::pair<std::string, std::string>> elements;  // description, stock article
    // The left joins keep assignments whose employee or catalogue record is missing. BETWEEN
    // includes both ends of the range. The columns are read by position below, so a change in
    // their order must be carried into the row.at calls.
    Sql assignments = Sql{"SELECT DTE.EMPLEADO, DTE.CLASE_DOTA, DTE.TALLA, DTE.CANTIDAD, EMP.APELLIDO, "
                          "EMP.NOMBRE, EMP.ESTADO, CDT.DESCRIPCION, CDT.ARTICULO FROM DTE"
                          " LEFT JOIN EMP ON EMP.EMPLEADO = DTE.EMPLEADO"
                          " LEFT JOIN CDT ON CDT.CLASE_DOTA = DTE.CLASE_DOTA"
                          " WHERE DTE.ESTADO = 1 AND DTE.CLASE_DOTA BETWEEN "}
                      << from << " AND " << to << " ORDER BY DTE.CLASE_DOTA, DTE.TALLA";
    // A failed read of the assignments stops the run with its statement, which is copied for
    // whoever supports the clerk; going on, what was read so far is all there is to total.
    try {
        auto cursor = ctx.db().query(assignments);
        db::Row row;
        while (cursor->next(row)) {
            // Asked once per assignment read. A refusal leaves before anything has been printed,
            // hence the count of 0.
            if (!output.next()) return 0;
            const std::string employee = db::asText(row.at(0)), element = db::asText(row.at(1));
            const std::string size = db::asText(row.at(2));
            const double quantity = db::asReal(row.at(3));
            // The check on the next line gets no employee as an argument; it is put in the context
            // here, so this has to come first.
            ctx.brf.selfsv = suite::SelfService{employee};
            // The visibility check stands first and therefore runs for each row, even one without
            // a size. The retired test passes when the option is set or when EMP.ESTADO is blank.
            bool counts = qvlq::o_verselfsv(ctx, 0, 1) && !values::clip(size).empty() &&
                          (withRetired || values::clip(db::asText(row.at(6))).empty());
            if (counts) {
                glo.apenmb = displayName(db::asText(row.at(4)), db::asText(row.at(5)));
                output.progressText(glo.apenmb);
            }
            // Uncounted assignments are added as well, because they belong in the overall quantity
            // that ends up in cantid_tot.
            totals.add(element, size, quantity, counts);
            if (!elements.count(element)) {
                // The article the stock of the element is kept under, as everywhere that moves it.
                suite::Cdt known;
                known.clase_dota = element;
                known.articulo = db::asText(row.at(8));
                elements.try_emplace(element, db::asText(row.at(7)), stockArticle(known));
            }
        }
    } catch (const db::Error& error) {
        stopForStatement(ctx, error, StopForm::Full, "DTE");
    }

    // The open delivery lines of the range, by element and size, in one statement.
    // A failed sum is told with the driver's message, and the sums read as 0.
    std::map<std::pair<std::string, std::string>, double> pending;
    // The keys are clipped like those of NeedsTotals so that the lookup below finds them. Groups
    // that the database kept apart but that clip to the same pair are added together rather than
    // overwriting each other.
    for (const auto& line : readOrStop(ctx, StopForm::Short, {}, false, [&] {
             return ctx.db().rows(
                 Sql{"SELECT CLASE_DOTA, TLL_DTE, SUM(CNT_ETG) FROM DLE WHERE COALESCE(ESTADO, '') = ''"
                     " AND CLASE_DOTA BETWEEN "}
                 << from << " AND " << to << " GROUP BY CLASE_DOTA, TLL_DTE");
         }))
        pending[{std::string{values::clip(db::asText(line.at(0)))},
                 std::string{values::clip(db::asText(line.at(1)))}}] += db::asReal(line.at(2));

    // The callback runs inside this call and is not kept, so capturing the local maps by reference
    // is enough.
    std::vector<NeedsLine> lines = totals.lines([&](const std::string& element, const std::string& size) {
        SizeFigures figures;
        auto known = elements.find(element);
        std::string article;
        if (known != elements.end()) std::tie(figures.descripcion, article) = known->second;
        // An element missing from the map is asked for with an empty article and keeps a blank
        // description.
        figures.saldo = qvco9::verificaexistdte(ctx, article, size);
        auto open = pending.find({element, size});
        // A pair without open delivery lines keeps the pending figure at its initial 0.
        if (open != pending.end()) figures.pendiente = open->second;
        return figures;
    });

    const values::Picture whole{kWholeNumber};
    // The fields must be set before the band is printed, since the detail and the group totals
    // take their figures from them.
    for (const NeedsLine& line : lines) {
        run.set("QLOC:CLASE_DOTA", line.clase_dota)
            .set("QLOC:DESCRIPCION", line.descripcion)
            .set("QLOC:TALLA", line.talla)
            .set("QLOC:CANTIDAD", line.cantidad)
            .set("QLOC:SALDO", line.saldo)
            .set("QLOC:PENDIENTE", line.pendiente);
        run.print("detalle");
        output.exportRow(
            {line.clase_dota, line.descripcion, line.talla, line.cantidad, line.saldo, line.pendiente});
        // The text line carries a seventh figure, the quantity of all the pair's assignments,
        // which neither the page nor the export shows.
        output.textLine(TextLine{}
                            .text(line.clase_dota)
                            .text(line.descripcion)
                            .text(line.talla)
                            .number(line.cantidad, whole)
                            .number(line.saldo, whole)
                            .number(line.pendiente, whole)
                            .number(line.cantid_tot, whole));
    }
    return static_cast<long>(lines.size());
}

}  // namespace assignment_reports

void RptDteResumido(Context& ctx) {
    using namespace assignment_reports;
    ReportShell shell{ctx, needsProfile()};
    if (!shell) return;
    Run& run = shell.start(needsLayout(ctx.glo));
    ShellOutput output{shell};
    // finish is reached only when overLogoRow reports success. The line count that feedNeeds
    // returns is not used here.
    if (overLogoRow(ctx, [&] { feedNeeds(ctx, run, output); })) shell.finish();
}

void startNeedsReport(Context& ctx, Procedure report) {
    // The captures are copied while the caller is still in this function, so the new thread never
    // reads the caller's context. The values go into its own context before the report is called,
    // because the layout and the feeding read them from there.
    startProcedure("Wndt:RptDteResumido",
                   [from = ctx.glo.clase_dota_d, to = ctx.glo.clase_dota_h, retirados = ctx.glo.retirados,
                    boton = ctx.glo.boton, report = std::move(report)](Context& own) {
                       own.glo.clase_dota_d = from;
                       own.glo.clase_dota_h = to;
                       own.glo.retirados = retirados;
                       own.glo.boton = boton;
                       report(own);
                   });
}

}  // namespace qvdt
