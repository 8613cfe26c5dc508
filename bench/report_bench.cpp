// pages: 100,000 delivery lines grouped by element, from the statement to the first page drawn as
// the preview draws it, against only reading the same rows.
// stock: the stock report's figures and pages over 500 elements and 500,000 delivery lines,
// against one bare GROUP BY of the same sums.

#include <unistd.h>
#include <filesystem>
#include <string>

#include "assignments/reports/element_stock.hpp"
#include "bench/bench.hpp"
#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "runtime/report/files.hpp"
#include "runtime/report/run.hpp"
#include "runtime/ui/application.hpp"
#include "runtime/ui/option.hpp"
#include "suite/context.hpp"
#include "suite/demo/batch.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/endowment.hpp"

namespace {

using db::Sql;

// Delivery lines spread over `elements` elements of the catalogue, each with its initial stock.
void fill(db::Connection& conn, int elements, int lines) {
    db::createTables(conn, suite::allTables());
    db::Transaction tx{conn};
    suite::demo::BatchInsert<suite::Cdt> catalogue{conn};
    for (int e = 0; e < elements; ++e) {
        suite::Cdt c;
        // Five digits throughout for the sizes used here, so that text order is also numeric
        // order: E10000 to E10199 for 200 elements.
        c.clase_dota = "E" + std::to_string(10000 + e);
        c.descripcion = "Elemento de dotación " + std::to_string(e);
        c.tp_asig = e % 3 == 0 ? "Manual" : "Automatica";
        c.cnt_exis = 1000 + e;
        catalogue.add(c);
    }
    catalogue.flush();
    suite::demo::BatchInsert<suite::Dle> delivered{conn};
    for (int i = 0; i < lines; ++i) {
        suite::Dle d;
        d.cnsdlc = "C" + std::to_string(i / 50);
        d.empleado = "EMP" + std::to_string(100000 + i);
        d.clase_dota = "E" + std::to_string(10000 + i % elements);
        d.apellido = "Apellido Nombre " + std::to_string(i % 997);
        d.cnt_etg = 1 + i % 3;
        d.tll_dte = i % 2 ? "M" : "L";
        d.estado = "I";
        delivered.add(d);
    }
    // Before the commit, so that rows the batch may still hold go into the same transaction.
    delivered.flush();
    tx.commit();
}

// Ordered by CLASE_DOTA, the value the layout groups on, so that the lines of an element arrive
// together. The column order matters too: the readers take columns 0 to 3 as text and column 4 as
// a number.
const Sql kLines{
    "SELECT CLASE_DOTA, EMPLEADO, APELLIDO, TLL_DTE, CNT_ETG FROM DLE ORDER BY CLASE_DOTA, EMPLEADO"};

// The "DLE:" names here must be the ones printLines sets, and the band "detalle" the one it
// prints. The header texts, the detail values and the footer's sum share their horizontal
// positions (0, 1500, 5000, 6500), so a column moves only if all of them change.
report::Layout groupedLayout() {
    using namespace report;
    Layout layout;
    layout.area = {333, 1542, 7927, 8833};
    layout.pageHeader = Band{
        "",
        900,
        {Text{"Entregas por elemento", 0, 0}.bold(), PageOfTotal{6000, 0}, Text{"Empleado", 0, 600},
         Text{"Nombre", 1500, 600}, Text{"Talla", 5000, 600},
         Text{"Cantidad", 6500,
              600}}}.at(333, 300);
    layout.groups = {
        Group{"elemento", "DLE:CLASE_DOTA"}
            .withHeader(Band{"", 250, {Value{"DLE:CLASE_DOTA", 0, 20, "@s12"}.bold()}})
            .withFooter(Band{"", 220, {Text{"Total", 5000, 10}, Sum{"DLE:CNT_ETG", 6500, 10, "@n10.2"}}})};
    layout.details = {
        Band{"detalle",
             188,
             {Value{"DLE:EMPLEADO", 0, 10, "@s20"}, Value{"DLE:APELLIDO", 1500, 10, "@s40"},
              Value{"DLE:TLL_DTE", 5000, 10, "@s12"}, Value{"DLE:CNT_ETG", 6500, 10, "@n10.2"}}}};
    return layout;
}

// Feeds the grouped layout every line, as a report's loop does.
void printLines(db::Connection& conn, report::Run& run) {
    // Goes through a cursor with one reused row, so this loop never holds the whole result, which
    // matters when the memory measurement feeds it a million lines. All five values are set before
    // each print, so none is left over from the line before.
    auto cursor = conn.query(kLines);
    db::Row row;
    while (cursor->next(row)) {
        run.set("DLE:CLASE_DOTA", db::asText(row[0]))
            .set("DLE:EMPLEADO", db::asText(row[1]))
            .set("DLE:APELLIDO", db::asText(row[2]))
            .set("DLE:TLL_DTE", db::asText(row[3]))
            .set("DLE:CNT_ETG", db::asReal(row[4]));
        run.print("detalle");
    }
}

std::string scratchPng() {
    return (std::filesystem::temp_directory_path() / ("dotacion_bench_" + std::to_string(getpid()) + ".png"))
        .string();
}

bench::Register pages{"pages", "100.000 líneas agrupadas hasta la primera página, frente a solo leerlas",
                      [](const std::string& target) {
                          // Built before either timing, so that starting the application isn't
                          // charged to the report.
                          bench::application();
                          auto conn = db::open(target);
                          fill(*conn, 200, 100000);
                          conn->rows(kLines);  // both timings start with the rows in the cache
                          bench::Timing t;
                          // Runs the same statement and the same conversions as printLines, which
                          // leaves the report's own work as the difference between the two
                          // figures.
                          t.floor = bench::seconds([&] {
                              auto cursor = conn->query(kLines);
                              db::Row row;
                              double total = 0;
                              while (cursor->next(row)) {
                                  for (int c = 0; c < 4; ++c)
                                      total += static_cast<double>(db::asText(row[c]).size());
                                  total += db::asReal(row[4]);
                              }
                              // Never true, as lengths and quantities aren't negative; it uses the
                              // total, so the compiler can't drop the loop that adds it up.
                              if (total < 0) std::abort();
                          });
                          std::string png = scratchPng();
                          // Covers building the layout, feeding every line, finishing and drawing
                          // one page. The first page can be drawn only after finish, so its time
                          // includes all 100,000 lines.
                          t.ours = bench::seconds([&] {
                              report::Run run{groupedLayout()};
                              printLines(*conn, run);
                              report::Document document = run.finish();
                              report::writePng(document.pages.front(), png);
                          });
                          std::filesystem::remove(png);
                          return t;
                      }};

// The grouped lines from the statement to the preview, paged to the last page and back.
void pagesToPreview(const std::string& target) {
    // Opens its own connection because it runs in a forked child, and a database connection can't
    // be shared across a fork.
    auto conn = db::open(target);
    report::Run run{groupedLayout()};
    printLines(*conn, run);
    bench::pageThrough(run.finish().pages);
}

// The ratio tells how memory grows with ten times the lines: near 1.00 the peak stays level, near
// 10.00 it grows in step with the data. The figures printed as ours and floor are megabytes here.
bench::Register pagesMemory{
    "pages-growth-memory",
    "memoria máxima con 1.000.000 frente a 100.000 líneas agrupadas, hasta la vista previa",
    [](const std::string& target) {
        // The count is captured by value because the returned functions outlive this call. The
        // first one fills a database and the second does the work whose peak is read.
        auto sizes = [](int lines) {
            return bench::Sizes{[lines](const std::string& at) { fill(*db::open(at), 200, lines); },
                                pagesToPreview};
        };
        std::string large = bench::sibling(target);
        bench::Timing peaks = bench::peaksAgainst(target, sizes(100000), large, sizes(1000000));
        // Comes after both peaks are taken, since the large database is read until then.
        bench::forget(target, large);
        return peaks;
    }};

// The option a report runs in, without windows.
struct BenchContext : suite::Context {
    BenchContext(ui::Option& option, db::Connection& connection) : suite::Context{option, connection} {}
    // Returns the member itself, not a copy, so what a report changes in it lasts as long as this
    // context.
    suite::Glo& suiteGlo() override { return glo; }
    suite::Glo glo;
};

bench::Register stock{
    "stock", "informe de existencias de 500 elementos y 500.000 líneas, frente a un GROUP BY",
    [](const std::string& target) {
        bench::application();
        auto conn = db::open(target);
        // Gives each element 1,000 lines.
        fill(*conn, 500, 500000);
        bench::Timing t;
        auto sums = [&] {
            double total = 0;
            for (const auto& row :
                 conn->rows(Sql{"SELECT CLASE_DOTA, SUM(CNT_ETG) FROM DLE GROUP BY CLASE_DOTA"}))
                total += db::asReal(row[1]);
            if (total < 0) std::abort();
        };
        sums();  // once untimed, so that the floor reads the lines as warm as the report does
        t.floor = bench::seconds(sums);
        ui::Option option{"Existencias"};
        BenchContext ctx{option, *conn};
        t.ours = bench::seconds([&] {
            // A literal is SQL text, while a std::string is a value, which is why no quotes are
            // written around it. The range takes in every key of fill, E10000 to E10499, since the
            // 1 after the E sorts after 0 and before Z.
            Sql where = Sql{" WHERE CLASE_DOTA BETWEEN "} << std::string{"E0"} << " AND "
                                                          << std::string{"EZ"};
            qvdt::StockOfElements figures{ctx, false};
            report::Run run{qvdt::stockLayout(false, false)};
            // Appends to a copy, so where itself stays without the ORDER BY. The order is that of
            // text, in which the description ending in 10 comes before the one ending in 2;
            // CLASE_DOTA settles equal descriptions.
            db::forEach<suite::Cdt>(*conn, Sql{where} << " ORDER BY DESCRIPCION, CLASE_DOTA",
                                    [&](const suite::Cdt& element) {
                                        // Asked once for each element, so the timing holds 500 of
                                        // these calls against the floor's single statement.
                                        qvdt::ElementStock f = figures.of(element);
                                        run.set("CDT:CLASE_DOTA", element.clase_dota)
                                            .set("CDT:DESCRIPCION", element.descripcion)
                                            .set("CDT:TP_ASIG", element.tp_asig)
                                            .set("CDT:CNT_EXIS", element.cnt_exis)
                                            .set("loc:TotalEntregas", f.delivered)
                                            .set("loc:SaldoFinal", f.balance);
                                        run.print("detalle");
                                    });
            // Unlike the pages measurement, this one stops at the finished pages and draws none.
            report::Document document = run.finish();
            if (document.pages.empty()) std::abort();
        });
        return t;
    }};

}  // namespace
