// classified: the classified assignment report by employee over 100,000 assignments on two
// levels of the structure, up to the pages that the preview shows, against a bare read of the
// same joined and ordered rows: what the checks, the group break and the page layout add.

#include <stdexcept>

#include "bench/bench.hpp"
#include "common/classification/levels.hpp"
#include "reports/assignments/classified_assignments.hpp"
#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "runtime/ui/option.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"

namespace {

// Builds a company with two structures, cost centre and trade, and gives each employee five
// assignments. The measurement then describes both structures as classification levels and derives
// one filter and one order from them. The report and the bare read both work from that filter and
// order in each round. Every round also checks its row counts, so that a time is kept only when
// the expected amount of work was done.
constexpr int kEmployees = 20000;
constexpr int kPerEmployee = 5;
constexpr int kElements = 60;
constexpr int kCostCentres = 40;
constexpr int kTrades = 25;
constexpr int kRounds = 2;  // the best of each

// Pads with zeros on the left, so numbered("C", 7, 3) gives "C007" and codes sort as text in the
// order of their numbers. `n` must not be negative nor have more digits than `width`: the
// subtraction is unsigned and would wrap round to a huge length.
std::string numbered(const char* prefix, int n, int width) {
    std::string digits = std::to_string(n);
    return prefix + std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
}

void fill(db::Connection& conn) {
    db::Transaction tx{conn};
    auto add = [&conn](auto row) { db::insert(conn, row); };
    add(suite::Dtr{"Ccosto", "Centro de costo", 0, "Centro de Costo"});
    add(suite::Dtr{"Oficio", "Oficio", 0, "Oficio"});
    for (int c = 0; c < kCostCentres; ++c)
        add(suite::Dts{"Ccosto", numbered("C", c, 3), "Centro de producción " + std::to_string(c)});
    for (int o = 0; o < kTrades; ++o)
        add(suite::Dts{"Oficio", numbered("O", o, 3), "Oficio número " + std::to_string(o)});
    for (int e = 0; e < kElements; ++e) {
        suite::Cdt element{numbered("ELEM", e, 4), "Elemento de dotación " + std::to_string(e)};
        element.tp_asig = e % 3 ? "Automatica" : "Manual";
        element.ind_per = e % 7 == 0 ? 1 : 0;
        add(element);
    }
    for (int i = 0; i < kEmployees; ++i) {
        suite::Emp e;
        e.empleado = numbered("E", i, 6);
        e.apellido = "Peña Núñez " + std::to_string(i % 997);
        e.nombre = "José Ángel";
        e.ccosto = numbered("C", i % kCostCentres, 3);
        // Dividing by 7 first makes the trade change at another pace than the cost centre, so the
        // two levels combine in many ways. Employee 50 gets C010 and O007, and is also one of the
        // 400 in state "R".
        e.oficio = numbered("O", (i / 7) % kTrades, 3);
        e.estado = i % 50 == 0 ? "R" : "";
        e.compania = "01";
        add(e);
        for (int k = 0; k < kPerEmployee; ++k) {
            suite::Dte d;
            d.empleado = e.empleado;
            // The steps 0, 11, 22, 33 and 44 all stay below 60, so an employee never gets the same
            // element twice. Employee 50 gets elements 50, 1, 12, 23 and 34.
            d.clase_dota = numbered("ELEM", (i + k * 11) % kElements, 4);
            d.talla = k % 2 ? "M" : "42";
            d.cantidad = 1 + k % 3;
            add(d);
        }
    }
    suite::Vsv logo{"Rpt:Logo", "Logo de los informes", "Alfanumerica", ""};
    add(logo);
    tx.commit();
}

suite::QclEntry level(const char* name, const char* column, int priority) {
    suite::QclEntry e;
    e.clasifica = e.nombre = name;
    e.campo = column;
    e.cns = e.orden_cns = priority;
    // The range is compared with codes that begin with "C" or "O", which lie between "0" and "z",
    // so neither level leaves an employee out.
    e.desde = "0";
    e.hasta = "z";
    return e;
}

// Nothing but the pages: the text file and the export are not asked for.
class NoOutput : public qvdt::assignment_reports::Output {};

bench::Register classified{
    "classified",
    "informe clasificado por empleado de 100.000 asignaciones en dos niveles frente a leer las filas unidas",
    [](const std::string& target) {
        using qvdt::assignment_reports::Classified;
        auto conn = db::open(target);
        db::createTables(*conn, suite::allTables());
        fill(*conn);
        ui::Option option{"bench"};
        qvdt::Context ctx{option, *conn};
        ctx.glo.ciausr = "01";
        ctx.glo.qcl = {level("Ccosto", "EMP.CCOSTO", 1), level("Oficio", "EMP.OFICIO", 2)};
        // The levels must be set before this line, since both the filter and the order are worked
        // out from them.
        ctx.glo.filtrado = qvdt::classification::classify(ctx.glo.qcl).filtrado;
        ctx.glo.orden = qvdt::classification::assignmentOrder(ctx.glo.qcl, true, "Apellido");

        bench::Timing t;
        for (int round = 0; round < kRounds; ++round) {
            long printed = 0;
            std::size_t pages = 0;
            double ours = bench::seconds([&] {
                // A new run each round: building the layout, feeding the rows and finishing the
                // pages all fall inside the timed work.
                report::Run run{qvdt::assignment_reports::classifiedLayout(Classified::ByEmployee, ctx.glo)};
                NoOutput output;
                printed = qvdt::assignment_reports::feedClassified(ctx, Classified::ByEmployee, run, output);
                pages = run.finish().pages.size();
            });
            // Employees in state "R" are not printed: 20,000 less 400 leaves 19,600, and five
            // lines each make 98,000. The bare read below does not drop them, which is why it must
            // count the full 100,000.
            const long expected = long{kEmployees - kEmployees / 50} * kPerEmployee;
            if (printed != expected || pages == 0)
                throw std::runtime_error{"classified: " + std::to_string(printed) + " líneas"};
            long read = 0;
            double floor = bench::seconds([&] {
                db::Sql statement =
                    db::Sql{
                        "SELECT DTE.*, EMP.*, CDT.DESCRIPCION, CDT.TP_ASIG, CDT.IND_PER FROM DTE"
                        " INNER JOIN EMP ON EMP.EMPLEADO = DTE.EMPLEADO"
                        " LEFT JOIN CDT ON CDT.CLASE_DOTA = DTE.CLASE_DOTA WHERE ("}
                    << ctx.glo.filtrado << ") ORDER BY " << ctx.glo.orden;
                auto cursor = conn->query(statement);
                db::Row row;
                while (cursor->next(row)) ++read;
            });
            if (read != long{kEmployees} * kPerEmployee)
                throw std::runtime_error{"classified: lectura incompleta"};
            // The first round is taken as it comes, because the times start at 0 and no later one
            // could be lower.
            if (round == 0 || ours < t.ours) t.ours = ours;
            if (round == 0 || floor < t.floor) t.floor = floor;
        }
        return t;
    }};

}  // namespace
