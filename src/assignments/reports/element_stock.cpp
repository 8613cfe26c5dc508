/*
 * Works out delivered totals and balances for catalogue elements and prints them in two forms of
 * one stock report. StockOfElements reads the delivery sums once, when it is built, and then
 * answers element by element, either by the catalogue rule or by the inventory rule. printStock
 * drives both forms: it builds the condition, picks the rule, counts the rows, starts the run and
 * sends each element to paper, text line and export row. A StockReport record holds what differs
 * between the forms, so a change in printStock reaches both.
 */
#include "assignments/reports/element_stock.hpp"

#include <map>

#include "assignments/reports/element_options.hpp"
#include "common/inventory_movements.hpp"
#include "common/pass_through.hpp"
#include "common/report_shell.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/article_stock.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using namespace report;

// The balance is not held at zero: 20 in stock with 25 delivered gives a balance of -5.
ElementStock catalogueStock(double initialStock, double delivered) {
    return {delivered, initialStock - delivered};
}

// Adds up the deliveries of one element and asks for the stock of each size once. Equal sizes must
// be adjacent, because a size is compared with the one before it and nothing else. With M 3, M 2
// and L 4, and stocks of 10 for M and 6 for L, it gives 9 delivered and a balance of 16. The
// deliveries are not taken off the balance, which is the sum of the stocks as stockOf reports
// them.
ElementStock inventoryStock(std::span<const DeliveredSize> sizes,
                            const std::function<double(const std::string&)>& stockOf) {
    ElementStock stock;
    std::string previous;
    for (const auto& line : sizes) {
        // Added before the size is looked at, so deliveries with a blank size count in the total
        // too.
        stock.delivered += line.quantity;
        std::string size{values::clip(line.size)};
        // A blank size has no stock of its own, wherever the server sorts it.
        if (!size.empty() && size != previous) stock.balance += stockOf(size);
        previous = size;
    }
    return stock;
}

StockOfElements::StockOfElements(suite::Context& ctx, bool inventory) : ctx_{ctx}, inventory_{inventory} {
    // Every element's sums at once: as cheap as the sums of the few printed, and no join.
    Sql statement = inventory ? Sql{"SELECT CLASE_DOTA, TLL_DTE, SUM(CNT_ETG) FROM DLE WHERE ESTADO IN ("}
                                    << std::string{"I"} << ", " << std::string{"1"}
                                    << ") GROUP BY CLASE_DOTA, TLL_DTE ORDER BY CLASE_DOTA, TLL_DTE"
                              : Sql{"SELECT CLASE_DOTA, '', SUM(CNT_ETG) FROM DLE GROUP BY CLASE_DOTA"};
    // A failed statement on DLE is told with the table, and the delivered totals stay 0.
    for (const auto& row :
         readOrStop(ctx, StopForm::Full, "DLE", false, [&] { return ctx.db().rows(statement); }))
        delivered_[db::asText(row[0])].push_back({db::asText(row[1]), db::asReal(row[2])});
}

// Needs no query for the deliveries, but with inventory on it asks the article service once for
// each distinct size, so its cost grows with the sizes delivered.
ElementStock StockOfElements::of(const suite::Cdt& element) const {
    auto found = delivered_.find(element.clase_dota);
    // Stays empty for an element without deliveries. By the catalogue its balance is then the
    // initial stock; by the inventory it is 0, since there is no size to ask about.
    std::span<const DeliveredSize> sizes;
    if (found != delivered_.end()) sizes = found->second;
    // The first entry is the whole total here, because the catalogue statement groups by element
    // alone.
    if (!inventory_) return catalogueStock(element.cnt_exis, sizes.empty() ? 0 : sizes.front().quantity);
    return inventoryStock(sizes, [&](const std::string& size) {
        return qvco9::verificaexistdte(ctx_, stockArticle(element), size);
    });
}

namespace {

// Shared by both profiles. Its position and size repeat the area set in stockLayoutOf, so the two
// must be kept equal.
constexpr const char* kGeometry = "#REPORT,AT(333,1542,7927,8833),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)";

// The differences between the stock report and its earlier form.
struct StockReport {
    ReportProfile profile;
    const char* lastHeading;  // the balance column's heading, over "Elemento" / "Existencia"
    const char* lastCaption;
    bool byRange;  // the range and type of the options window, and the inventory when it is on
};

// The balance appears twice among the export columns, in fifth and in last place, and printStock
// passes it twice to match. The profile is built on the first call and shared afterwards.
const StockReport& stockReport() {
    static const StockReport report{{.key = "Qvdt:RptExisCDT",
                                     .title = "Informe de Existencias",
                                     .geometry = kGeometry,
                                     .exportTitle = "Report the CDT",
                                     .exportColumns = {{"CLASE DE DOTACIóN", "@s12"},
                                                       {"DESCRIPCION", "@s60"},
                                                       {"CANTIDAD EXISTENCIA INICIAL", "@n10.2"},
                                                       {"TotalEntregas", "@n10.2"},
                                                       {"SaldoFinal", "@n10.2"},
                                                       {"TIPO DE ASIGNACIóN", "@s10"},
                                                       {"SaldoFinal", "@n10.2"}}},
                                    "Saldo Actual",
                                    "Elemento",
                                    true};
    return report;
}

// Differs from the current form in its key, in the balance heading and in having neither range nor
// export columns.
const StockReport& earlierStockReport() {
    static const StockReport report{
        {.key = "Qvdt:RptExisCDT_antes", .title = "Informe de Existencias", .geometry = kGeometry},
        "Saldo Final",
        "Existencia",
        false};
    return report;
}

// Draws both forms; the record supplies just the two lines of the balance heading. That column
// starts at 6850 and is 1077 wide, so it ends at 7927, the right edge of the area.
Layout stockLayoutOf(const StockReport& report, bool protection) {
    Layout layout;
    layout.paper = Paper::letter();
    layout.area = {333, 1542, 7927, 8833};
    const Font captions{"Arial", 8, true};
    layout.pageHeader =
        commonHeader(
            protection ? "Elementos de Protección Personal" : "Elementos de Dotación",
            "Ref - Qvdt:RptExisCDT", 1180,
            {Text{"Informe de Existencias", 900, 660}.withWidth(5300).center().withFont(captions),
             Rule{0, 860, 7927}, Text{"Elemento", 0, 1000}.withFont(captions),
             Text{"Descripción", 950, 1000}.withFont(captions), Text{"Tipo", 3700, 880}.withFont(captions),
             Text{"Asignación", 3700, 1000}.withFont(captions),
             Text{"Existencia", 4550, 880}.withWidth(1000).right().withFont(captions),
             Text{"Inicial", 4550, 1000}.withWidth(1000).right().withFont(captions),
             Text{"Total", 5700, 880}.withWidth(1000).right().withFont(captions),
             Text{"Entregas", 5700, 1000}.withWidth(1000).right().withFont(captions),
             Text{report.lastHeading, 6850, 880}.withWidth(1077).right().withFont(captions),
             Text{report.lastCaption, 6850, 1000}.withWidth(1077).right().withFont(captions),
             Rule{0, 1160, 7927}})
            .at(333, 300);
    // The two loc names are not table columns: printStock fills them from the computed figures
    // before it prints the band.
    layout.details = {Band{
        "detalle",
        188,
        {Value{"CDT:CLASE_DOTA", 0, 10, "@s12"}, Value{"CDT:DESCRIPCION", 950, 10, "@s34"},
         Value{"CDT:TP_ASIG", 3700, 10, "@s10"}, Value{"CDT:CNT_EXIS", 4550, 10, "@n10.2"}.withWidth(1000),
         Value{"loc:TotalEntregas", 5700, 10, "@n10.2"}.withWidth(1000),
         Value{"loc:SaldoFinal", 6850, 10, "@n10.2"}.withWidth(1077)}}};
    return layout;
}

// Order matters here: the condition is complete before it is counted, and the sums are read before
// the first row asks for them.
void printStock(Context& ctx, const StockReport& report) {
    ReportShell shell{ctx, report.profile};
    if (!shell) return;
    Sql where;
    if (report.byRange) {
        where << " WHERE CLASE_DOTA BETWEEN " << std::string{values::clip(ctx.glo.clase_dota_d)} << " AND "
              << std::string{values::clip(ctx.glo.clase_dota_h)};
        // The parentheses keep an OR inside the extra condition from reaching past the range.
        if (!ctx.glo.filtrado.empty()) where << " AND (" << ctx.glo.filtrado << ")";
    } else if (!ctx.glo.filtrado.empty()) {
        where << " WHERE " << ctx.glo.filtrado;
    }
    // The setting is read just for the form with a range, so the other one always works by the
    // catalogue. A lower-case s counts as yes.
    bool inventory = report.byRange && values::upper(qvlq::leervsv(ctx, "Qvdt:MnjInv", 0,
                                                                   "Indica si maneja la tabla de articulos",
                                                                   "Alfanumerica", "N")) == "S";
    StockOfElements stock{ctx, inventory};
    const std::string type{values::clip(ctx.glo.clasif_tpasig)};
    // The type is not part of the condition but is tested row by row below, so this number
    // includes rows of other types.
    long count = shell.countRows(Sql{"SELECT COUNT(*) FROM CDT"} << where);
    Run& run = shell.start(stockLayoutOf(report, ctx.glo.boton[239] == 'P'), count);
    shell.forEach<suite::Cdt>(
        Sql{where} << " ORDER BY " << ctx.db().dialect().readingOrder(Sql{"DESCRIPCION"}) << ", CLASE_DOTA",
        [&](const suite::Cdt& element) {
            // Skipped rows leave before their stock is worked out, which spares the article
            // service the questions about them.
            if (report.byRange && type != "Todos" && std::string{values::clip(element.tp_asig)} != type)
                return;
            ElementStock figures = stock.of(element);
            run.set("CDT:CLASE_DOTA", element.clase_dota)
                .set("CDT:DESCRIPCION", element.descripcion)
                .set("CDT:TP_ASIG", element.tp_asig)
                .set("CDT:CNT_EXIS", element.cnt_exis)
                .set("loc:TotalEntregas", figures.delivered)
                .set("loc:SaldoFinal", figures.balance);
            shell.print("detalle");
            // The text line has six values and the export row seven, the balance being repeated at
            // its end to fill the last export column.
            shell.textLine(textLineOf({element.clase_dota, element.descripcion, element.cnt_exis,
                                       figures.delivered, figures.balance, element.tp_asig}));
            shell.exportRow({element.clase_dota, element.descripcion, element.cnt_exis, figures.delivered,
                             figures.balance, element.tp_asig, figures.balance});
        });
    shell.finish();
}

}  // namespace

void WinRptExisCdt(Context& ctx) {
    elementOptionsWindow(ctx,
                         ElementOptionsProfile{
                             .key = "Qvdt:WinRptExisCdt",
                             .title = "Informe de Existencias de Elementos de Dotación",
                             .protectionTitle = "Informe de Existencias de Elementos de Protección Personal",
                             .followsTyping = true,
                             .print =
                                 [](Context& c) {
                                     // Range and type reach this report through their own globals.
                                     // WinRptCdt leaves its condition in the same field, and
                                     // without this reset a listing of Manual elements would go on
                                     // narrowing the stock report.
                                     c.glo.filtrado = Sql{};
                                     RptExisCdt(c);
                                 },
                         });
}

void RptExisCdt(Context& ctx) {
    printStock(ctx, stockReport());
}

// Ignores the range, the type and the inventory setting; the one condition it applies is whatever
// GLO:FILTRADO holds when it is called.
void RptExisCdt_antes(Context& ctx) {
    printStock(ctx, earlierStockReport());
}

// Gives the layout of either form without running a report or reading data.
report::Layout stockLayout(bool earlier, bool protection) {
    return stockLayoutOf(earlier ? earlierStockReport() : stockReport(), protection);
}

}  // namespace qvdt
