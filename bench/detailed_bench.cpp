// detailed: the delivery report by cost centre over 100,000 delivery lines, up to the finished
// pages that the preview shows, against a bare read of the same joined and ordered rows: what
// the checks, the look-ups, the layout of the pages, the text lines and the export rows add.

#include <stdexcept>

#include "bench/bench.hpp"
#include "common/context.hpp"
#include "reports/deliveries/detailed_deliveries.hpp"
#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "runtime/files/spool.hpp"
#include "runtime/ui/option.hpp"
#include "suite/demo/batch.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"

namespace {

// Serves two measurements from one set of data: the time of the report, and the growth of its peak
// memory when the lines are ten times as many. Both fill the tables with the same function and
// choose the same period and ranges, then feed the same layout. They differ in what they do with
// the output: the timed one keeps export rows and text lines in vectors, while the memory one
// spools the rows and pages through the preview. The fill, the chosen values and the bare query
// share the two period dates, which must match the controls exactly.
constexpr int kLines = 100000;
constexpr int kEmployees = 20000;
constexpr int kElements = 60;
constexpr int kCentres = 40;
const values::Date kStart = values::Date::fromYmd(2026, 1, 1);
const values::Date kEnd = values::Date::fromYmd(2026, 6, 30);

std::string centre(int i) {
    // The code repeats every 40 numbers, so centre(7) and centre(47) are both "CC-107". The
    // structure codes and the delivery lines both take it from here, so that each line's centre
    // has a description.
    return "CC-" + std::to_string(100 + i % kCentres);
}

// Only the delivery lines grow with `lines`; centres, elements, controls and employees stay the
// same in number, so a larger fill differs in nothing else.
void fill(db::Connection& conn, int lines = kLines) {
    db::Transaction tx{conn};
    for (int c = 0; c < kCentres; ++c) {
        suite::Dts code{"Ccosto", centre(c), "Centro de producción " + std::to_string(c)};
        db::insert(conn, code);
    }
    for (int e = 0; e < kElements; ++e) {
        suite::Cdt element;
        element.clase_dota = "ELEM-" + std::to_string(1000 + e);
        element.descripcion = "Camisa de dril manga larga talla " + std::to_string(e);
        db::insert(conn, element);
        // Half of the controls are of the chosen period, half of the one before.
        for (int period = 0; period < 2; ++period) {
            // Element 5 gets controls "C5-0" and "C5-1". The first covers 1 January to 30 June
            // 2026, the second 4 July to 31 December 2025, so the second never matches the chosen
            // dates.
            suite::Dlc control{"C" + std::to_string(e) + "-" + std::to_string(period),
                               element.clase_dota,
                               "",
                               "",
                               kStart,
                               period == 0 ? kStart : kStart.plusDays(-181),
                               period == 0 ? kEnd : kStart.plusDays(-1)};
            db::insert(conn, control);
        }
    }
    for (int i = 0; i < kEmployees; ++i) {
        suite::Emp e;
        e.empleado = "E" + std::to_string(100000 + i);
        e.apellido = "Peña Ibáñez";
        e.nombre = "María José " + std::to_string(i);
        e.f_antiguedad = values::Date::fromYmd(2015, 1, 1).plusDays(i % 3000);
        e.estado = i % 50 == 0 ? "R" : "";
        e.compania = "01";
        db::insert(conn, e);
    }
    suite::demo::BatchInsert<suite::Dle> delivered{conn};
    for (int i = 0; i < lines; ++i) {
        suite::Dle line;
        const int element = i % kElements;
        line.cnsdlc = "C" + std::to_string(element) + "-" + std::to_string((i / kElements) % 2);
        line.empleado = "E" + std::to_string(100000 + (i / kElements) % kEmployees);
        line.clase_dota = "ELEM-" + std::to_string(1000 + element);
        line.fch_etg = kStart;
        line.ccosto = centre(i / kElements);
        line.cnt_etg = 1 + i % 3;
        line.tll_dte = "XL";
        line.dia_prd = 30;
        line.compania = "01";
        if (i % 97 == 0) line.fch_ret = kStart.plusDays(10);
        delivered.add(line);
    }
    // Must come before the commit, so that lines still waiting in the batch are written within
    // this transaction.
    delivered.flush();
    tx.commit();
}

// The option's values of the measurement: every cost centre, employee and element of the period.
void choose(qvdt::Glo& glo) {
    glo.fch_ini = kStart;
    glo.fch_fnl = kEnd;
    // The limits are compared as text, not as numbers: "CC-100" to "CC-139" lie between "CC-000"
    // and "CC-999", "E100000" lies between "E0" and "E9", and "ELEM-1000" between "ELEM-0" and
    // "ELEM-9". Codes with another prefix in the fill would need other limits here.
    glo.cco_ini = "CC-000";
    glo.cco_fnl = "CC-999";
    glo.e_d = "E0";
    glo.e_h = "E9";
    glo.dte_d = "ELEM-0";
    glo.dte_h = "ELEM-9";
}

bench::Register detailed{
    "detailed", "informe detallado por centro de costo de 100.000 líneas frente a leer las mismas filas",
    [](const std::string& target) {
        bench::Timing t;
        auto conn = db::open(target);
        db::createTables(*conn, suite::allTables());
        fill(*conn);
        ui::Option option{"bench"};
        qvdt::Context ctx{option, *conn};
        choose(ctx.glo);
        long lines = 0;
        std::size_t pages = 0;
        t.ours = bench::seconds([&] {
            report::Run run{qvdt::detailedLayout(qvdt::DetailedReport::ByCostCentre)};
            // Rows and text lines are kept in memory until the timed work ends, so their storage
            // and release count as part of our time.
            std::vector<std::vector<report::ExportCell>> rows;
            std::vector<std::string> text;
            qvdt::feedDetailed(
                ctx, qvdt::DetailedReport::ByCostCentre, run,
                qvdt::DetailedSink{.next = [] { return true; },
                                   .progress = [](const std::string&) {},
                                   .text = [&](const report::TextLine& l) { text.push_back(l.str()); },
                                   .row =
                                       [&](std::vector<report::ExportCell> cells) {
                                           rows.push_back(std::move(cells));
                                           ++lines;
                                       }});
            pages = run.finish().pages.size();
        });
        // An empty report would be quick and make the ratio meaningless, so a selection that
        // matches nothing is an error.
        if (lines == 0 || pages == 0) throw std::runtime_error{"detailed: nada impreso"};
        t.floor = bench::seconds([&] {
            // The subquery picks the controls by the exact period, so this reads about half of the
            // lines, those of the controls ending in "-0". The left joins keep a line even when
            // its employee or element is not found.
            auto cursor = conn->query(
                db::Sql{
                    "SELECT DLE.*, EMP.APELLIDO, EMP.NOMBRE, EMP.F_ANTIGUEDAD, EMP.ESTADO, CDT.DESCRIPCION "
                    "FROM DLE LEFT JOIN EMP ON EMP.EMPLEADO = DLE.EMPLEADO "
                    "LEFT JOIN CDT ON CDT.CLASE_DOTA = DLE.CLASE_DOTA WHERE DLE.CNSDLC IN "
                    "(SELECT DLC.CNSDLC FROM DLC WHERE DLC.FINI = "}
                << kStart << " AND DLC.FFIN = " << kEnd
                << ") ORDER BY DLE.CCOSTO, DLE.EMPLEADO, DLE.CLASE_DOTA, DLE.FCH_ETG");
            db::Row row;
            long read = 0;
            while (cursor->next(row)) ++read;
            if (read == 0) throw std::runtime_error{"detailed: el piso no leyó filas"};
        });
        return t;
    }};

// The report to its preview paged to the last page and back, its export rows kept as the output
// shell keeps them (compact, spilled past the spool's threshold) and its text lines dropped.
void detailedToPreview(const std::string& target) {
    // Opens the database anew, because the fill ran in another process and only what it committed
    // is there to use.
    auto conn = db::open(target);
    ui::Option option{"bench"};
    qvdt::Context ctx{option, *conn};
    choose(ctx.glo);
    report::Run run{qvdt::detailedLayout(qvdt::DetailedReport::ByCostCentre)};
    files::Spool exported;
    files::Encoder e;
    qvdt::feedDetailed(
        ctx, qvdt::DetailedReport::ByCostCentre, run,
        qvdt::DetailedSink{.next = [] { return true; },
                           .progress = [](const std::string&) {},
                           .text = [](const report::TextLine&) {},
                           .row =
                               [&](std::vector<report::ExportCell> cells) {
                                   // One encoder serves every row and is emptied first, so that
                                   // each append to the spool holds the cells of a single row. A
                                   // cell that is neither text nor a number adds nothing.
                                   e.clear();
                                   for (const auto& cell : cells)
                                       if (const auto* text = std::get_if<std::string>(&cell))
                                           e.text(*text);
                                       else if (const auto* number = std::get_if<double>(&cell))
                                           e.number(*number);
                                   exported.append(e.bytes());
                               }});
    if (exported.empty()) throw std::runtime_error{"detailed: nada impreso"};
    // The spool is still alive while the pages are drawn, so the peak covers the export and the
    // preview together.
    bench::pageThrough(run.finish().pages);
}

bench::Register detailedMemory{
    "detailed-growth-memory", "memoria máxima del informe detallado con 1.000.000 frente a 100.000 líneas",
    [](const std::string& target) {
        auto sizes = [](int lines) {
            // `lines` is captured by value, because the function is called later, when this call
            // has already returned.
            return bench::Sizes{[lines](const std::string& at) {
                                    auto conn = db::open(at);
                                    db::createTables(*conn, suite::allTables());
                                    fill(*conn, lines);
                                },
                                detailedToPreview};
        };
        std::string large = bench::sibling(target);
        // The smaller run goes to the given database and the larger to its sibling, so neither
        // sees the other's lines. The result has the peak with 1,000,000 lines as ours and the one
        // with 100,000 as the floor.
        bench::Timing peaks = bench::peaksAgainst(target, sizes(kLines), large, sizes(10 * kLines));
        bench::forget(target, large);
        return peaks;
    }};

}  // namespace
