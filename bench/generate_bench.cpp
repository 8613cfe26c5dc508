// generate, generate-stock, generate-growth: a period's delivery lines by element, from "Todos" to
// the result report laid out for the preview, for a company where every employee holds ten
// elements, with the salary cap, minimum days worked and three earlier periods delivered.
//
// generate        10,000 employees x 10 elements, against loading the same lines into DLE in one
//                 transaction the fastest way the engine has.
// generate-stock  the same with the stock leaving at generation, against loading the same lines
//                 and their movements.
// generate-growth the time of each assignment at 1,000,000 assignments against that at 100,000
//                 (ours: the larger run's time divided by ten; floor: the smaller run's time).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "bench/bench.hpp"
#include "common/context.hpp"
#include "deliveries/generation/controls.hpp"
#include "deliveries/generation/generation_report.hpp"
#include "deliveries/generation/lines.hpp"
#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "runtime/report/run.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/system.hpp"

namespace {

using db::Sql;
using values::Date;

constexpr int kElements = 10;
constexpr double kMinimumSalary = 1300000;

Date d(int y, unsigned m, unsigned day) {
    return Date::fromYmd(y, m, day);
}

struct Period {
    Date first, last;
};
// The period generated and the three before it, four months each.
const Period kPeriod{d(2026, 1, 1), d(2026, 4, 30)};
const Period kEarlier[] = {
    {d(2024, 9, 1), d(2024, 12, 31)}, {d(2025, 1, 1), d(2025, 4, 30)}, {d(2025, 5, 1), d(2025, 8, 31)}};

std::string code(const char* prefix, int number, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%0*d", prefix, width, number);
    return text;
}

std::string element(int e) {
    return code("ELEM", e, 2);
}

template <typename R>
void loadChunked(db::Connection& conn, std::vector<R>& pending, bool force = false) {
    if (pending.size() >= 20000 || (force && !pending.empty())) {
        db::load(conn, pending);
        pending.clear();
    }
}

void setting(db::Connection& conn, const std::string& key, const std::string& value) {
    suite::Vsv row{key, key, "Alfanumerica", value};
    if (!db::update(conn, row)) db::insert(conn, row);
}

// The company: employees with salaries, a few earlier employments, ten elements (the odd ones
// capped at four minimum salaries, all asking 30 days worked and a periodicity of 120 days), every
// employee assigned all of them, and the lines of the three earlier periods.
void fillCompany(db::Connection& conn, int employees, bool stock) {
    db::createTables(conn, suite::allTables());
    db::Transaction tx{conn};
    suite::Usu user{"bench", "Medición", "BNCH", "01"};
    db::insert(conn, user);
    for (auto [key, value] : {std::pair{"Wvdt:GenDte", "0"},
                              {"Qvdt:Mnjtalla", "N"},
                              {"Rpt:Logo", ""},
                              {"Qvdt:MnjInv", stock ? "S" : "N"},
                              {"Qvdt:Descarga", stock ? "G" : "R"}})
        setting(conn, key, value);
    suite::Tnm tnm{"01", "Mensual", 1, 1, 1};
    db::insert(conn, tnm);
    suite::Esso esso{"2026", "SALARIOS", kMinimumSalary};
    db::insert(conn, esso);

    std::vector<suite::Cdt> elements;
    for (int e = 1; e <= kElements; ++e) {
        suite::Cdt c;
        c.clase_dota = element(e);
        c.descripcion = "Elemento de dotación " + std::to_string(e);
        c.sexo = "U";
        c.vlr_unit = 25000 + 1000 * e;
        c.tp_asig = "Automatica";
        c.indnrosalmin = e % 2 ? "1" : "0";
        c.top_slr = 4;
        c.dia_min = 30;
        c.articulo = c.clase_dota;
        c.tipoelemento = "Dotacion";
        c.periodicidad = 120;
        elements.push_back(c);
        if (stock) {
            suite::Art art{c.clase_dota, c.descripcion, "UND", c.vlr_unit, d(2025, 12, 1)};
            db::insert(conn, art);
            for (const char* size : {"S", "M", "L"}) {
                suite::Sai sai;
                sai.compania = "01";
                sai.bodega = "01";
                sai.ano = "2026";
                sai.mes = "04";
                sai.articulo = c.clase_dota;
                sai.talla = size;
                sai.q_inicial = sai.saldo = 10.0 * employees;
                db::insert(conn, sai);
            }
        }
    }
    db::load(conn, elements);

    std::vector<suite::Emp> emps;
    std::vector<suite::Hsl> salaries;
    std::vector<suite::Emr> earlier;
    std::vector<suite::Dte> assignments;
    for (int i = 1; i <= employees; ++i) {
        suite::Emp e;
        e.empleado = code("E", i, 7);
        e.apellido = "Apellido" + std::to_string(i % 977);
        e.nombre = "Nombre" + std::to_string(i % 331);
        e.sexo = i % 2 ? "M" : "F";
        e.f_ingreso = e.f_antiguedad = i % 10 == 7 ? d(2026, 2, 15) : d(2015, 3, 1);
        e.oficio = code("OF", i % 40, 3);
        e.ccosto = code("CC", i % 25, 3);
        e.area = "A1";
        e.tipo_nom = "01";
        e.compania = "01";
        e.suc_cia = e.rel_sucursal = "S1";
        if (i % 97 == 0) e.f_retiro = d(2026, 1, 10);
        emps.push_back(e);
        salaries.push_back({e.empleado, d(2020, 1, 1), kMinimumSalary * (1 + i % 6), "", "", ""});
        if (i % 10 == 7) earlier.push_back({e.empleado, d(2026, 1, 20), d(2019, 5, 1)});
        for (int el = 1; el <= kElements; ++el) {
            suite::Dte a;
            a.empleado = e.empleado;
            a.clase_dota = element(el);
            a.talla = i % 3 == 0 ? "S" : i % 3 == 1 ? "M" : "L";
            a.cantidad = 1 + i % 2;
            a.estado = 1;
            a.fecha_estado = d(2020, 1, 1);
            assignments.push_back(a);
            loadChunked(conn, assignments);
        }
        loadChunked(conn, emps);
        loadChunked(conn, salaries);
    }
    loadChunked(conn, emps, true);
    loadChunked(conn, salaries, true);
    loadChunked(conn, assignments, true);
    db::load(conn, earlier);

    // The earlier periods, delivered and closed.
    int number = 0;
    std::vector<suite::Dle> lines;
    for (const Period& p : kEarlier) {
        ++number;
        for (int el = 1; el <= kElements; ++el) {
            suite::Dlc c;
            c.cnsdlc = p.last.digits8() + code("", number * 100 + el, 8);
            c.clase_dota = element(el);
            c.fch_etg = c.ffin = p.last;
            c.fini = p.first;
            c.nro_etg = std::to_string(number);
            c.estado = "1";
            db::insert(conn, c);
            for (int i = 1; i <= employees; ++i) {
                suite::Dle l;
                l.cnsdlc = c.cnsdlc;
                l.empleado = code("E", i, 7);
                l.clase_dota = c.clase_dota;
                l.fch_etg = c.fch_etg;
                l.apellido = "Apellido Nombre";
                l.nro_etg = c.nro_etg;
                l.cnt_etg = 1;
                l.tll_dte = "M";
                l.dia_prd = 120;
                l.valor = 25000;
                l.compania = "01";
                l.estado = "1";
                lines.push_back(std::move(l));
                loadChunked(conn, lines);
            }
        }
    }
    loadChunked(conn, lines, true);
    tx.commit();
}

struct Run {
    double seconds = 0;
    std::int64_t written = 0;
};

// Makes the period's controls, then times the generation of their lines and the laying out of the
// result report's pages; `shown` (when given) then gets the pages, untimed.
Run generate(const std::string& target, const std::function<void(const report::Document&)>& shown = {}) {
    qvdt::Glo glo;
    suite::Brf brf;
    glo.usuario = brf.usuario = "bench";
    brf.grupo = "BNCH";
    glo.ciausr = glo.compania = brf.compania = "01";
    glo.bodega = "01";
    glo.traninvsalida = "02";
    glo.traninvdevolu = "03";
    glo.empresa = "Compañía de medición";
    glo.dte_d = element(1);
    glo.dte_h = element(kElements);
    glo.fch_ini = kPeriod.first;
    glo.fch_fnl = kPeriod.last;
    glo.fch_etg = kPeriod.last;
    glo.claestru = "0";
    qvdt::Process::instance().setDatabase(target);
    qvdt::Process::instance().set(glo, brf);
    Run out;
    qvdt::runProcedure("Medicion", [&](qvdt::Context& ctx) {
        qvdt::generation::createControls(ctx, {});
        std::vector<std::string> controls;
        for (const auto& c : db::select<suite::Dlc>(ctx.db(), Sql{" WHERE FINI = "} << kPeriod.first))
            controls.push_back(c.cnsdlc);
        out.seconds = bench::seconds([&] {
            auto settings = qvdt::generation::readGenerationSettings(ctx);
            settings.minimumSalary = kMinimumSalary;
            auto result = qvdt::generation::generateLines(ctx, controls, settings);
            out.written = result.written;
            report::Run run{qvdt::generation::resultLayout()};
            qvdt::generation::printResult(run, result.rows, settings.orderByElement);
            report::Document pages = run.finish();
            if (pages.pages.empty()) throw std::runtime_error{"el informe no tiene páginas"};
            if (shown) shown(pages);
        });
    });
    return out;
}

// Loads the records 20,000 at a time, as a bulk import of that many rows would.
template <typename R>
void loadInChunks(db::Connection& conn, const std::vector<R>& records) {
    constexpr std::ptrdiff_t chunkSize = 20000;
    for (auto from = records.begin(); from != records.end();) {
        auto to = from + std::min(chunkSize, records.end() - from);
        db::load(conn, std::vector<R>(from, to));
        from = to;
    }
}

// The floor: the lines (and movements) just written, loaded again into their emptied tables in one
// transaction.
double bareLoad(const std::string& target, bool movements) {
    auto conn = db::open(target);
    Sql ofPeriod = Sql{" WHERE FCH_ETG = "} << kPeriod.last;
    auto lines = db::select<suite::Dle>(*conn, ofPeriod);
    std::vector<suite::Mvm> moved;
    if (movements) moved = db::select<suite::Mvm>(*conn);
    conn->execute(Sql{"DELETE FROM DLE"} << ofPeriod);
    conn->execute(Sql{"DELETE FROM MVM"});
    return bench::seconds([&] {
        db::Transaction tx{*conn};
        loadInChunks(*conn, lines);
        loadInChunks(*conn, moved);
        tx.commit();
    });
}

bench::Timing againstBareLoad(const std::string& target, bool stock) {
    {
        auto conn = db::open(target);
        fillCompany(*conn, 10000, stock);
    }
    Run ours = generate(target);
    if (ours.written < 50000) throw std::runtime_error{"la generación escribió muy pocas líneas"};
    if (stock && db::asInteger(db::open(target)->single(Sql{"SELECT COUNT(*) FROM MVM"})) < ours.written / 2)
        throw std::runtime_error{"la generación no dio salida al inventario"};
    return {ours.seconds, bench::inChild([&] { return bareLoad(target, stock); })};
}

bench::Register generateBench{"generate",
                              "entregas de 10.000 empleados x 10 elementos frente a cargar las mismas líneas",
                              [](const std::string& target) { return againstBareLoad(target, false); }};

bench::Register generateStockBench{
    "generate-stock", "las mismas entregas con salida de inventario frente a cargar líneas y movimientos",
    [](const std::string& target) { return againstBareLoad(target, true); }};

bench::Register growthBench{"generate-growth",
                            "tiempo por asignación con 1.000.000 frente a 100.000 asignaciones",
                            [](const std::string& target) {
                                {
                                    auto conn = db::open(target);
                                    fillCompany(*conn, 10000, false);
                                }
                                double small = generate(target).seconds;
                                std::string large = bench::sibling(target);
                                {
                                    auto conn = db::open(large);
                                    fillCompany(*conn, 100000, false);
                                }
                                double big = generate(large).seconds;
                                if (large != target && large.rfind("postgres", 0) != 0)
                                    std::remove(large.c_str());
                                return bench::Timing{big / 10, small};
                            }};

// The peak of the whole way, from "Todos" (every control of the period) through the result report
// to its preview paged to the last page and back, at both sizes.
bench::Register growthMemoryBench{
    "generate-growth-memory",
    "memoria máxima con 1.000.000 frente a 100.000 asignaciones, hasta la vista previa",
    [](const std::string& target) {
        auto sizes = [](int employees) {
            return bench::Sizes{
                [employees](const std::string& at) { fillCompany(*db::open(at), employees, false); },
                [](const std::string& at) {
                    generate(at, [](const report::Document& d) { bench::pageThrough(d.pages); });
                }};
        };
        std::string large = bench::sibling(target);
        bench::Timing peaks = bench::peaksAgainst(target, sizes(10000), large, sizes(100000));
        bench::forget(target, large);
        return peaks;
    }};

}  // namespace
