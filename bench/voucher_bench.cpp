// vouchers: the personalised originals of 10,000 employees with 10 lines each, up to the preview
// (pages made, lines marked delivered), against a bare read of those lines and one bare UPDATE of
// their state: what the vouchers add to reading and marking the lines.

#include <cstdio>
#include <string>

#include "bench/bench.hpp"
#include "common/context.hpp"
#include "reports/deliveries/personal_voucher.hpp"
#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "runtime/ui/option.hpp"
#include "suite/demo/batch.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"

namespace {

// Fills 10,000 employees with 10 lines each, times a bare read and UPDATE of those lines, and then
// times the vouchers for the same selection. The selection is written twice, as SQL for the floor
// and as fields of glo for the vouchers, and both must cover the same rows for the ratio to mean
// anything. The floor changes the state of the lines, so it is rewritten between the two timings.
constexpr int kEmployees = 10000;
constexpr int kLines = 10;
const values::Date kStart = values::Date::fromYmd(2026, 1, 1);
const values::Date kEnd = values::Date::fromYmd(2026, 6, 30);

// Pads with zeros on the left, so that codes sort as text in numeric order: numbered("EL", 7, 2)
// gives EL07. The number must be zero or more and fit the width, because the count of zeros is an
// unsigned subtraction that would wrap.
std::string numbered(const char* prefix, int n, int width) {
    std::string digits = std::to_string(n);
    return prefix + std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
}

void fill(db::Connection& db) {
    db::Transaction tx{db};
    suite::demo::BatchInsert<suite::Cdt> elements{db};
    suite::demo::BatchInsert<suite::Dlc> controls{db};
    suite::demo::BatchInsert<suite::Dts> codes{db};
    for (int i = 1; i <= kLines; ++i) {
        suite::Cdt element{numbered("EL", i, 2), "Elemento de dotación número " + std::to_string(i)};
        elements.add(element);
        // Control i goes with element i, K07 with EL07, and the lines below repeat that pairing.
        // Its dates are the ones both selections look for.
        controls.add(suite::Dlc{numbered("K", i, 2), element.clase_dota, "", "", kStart, kStart, kEnd});
    }
    for (int i = 1; i <= 20; ++i)
        codes.add(suite::Dts{"Oficio", numbered("OF", i, 2), "Oficio " + std::to_string(i)});
    elements.flush();
    controls.flush();
    codes.flush();
    suite::demo::BatchInsert<suite::Emp> employees{db};
    suite::demo::BatchInsert<suite::Dle> lines{db};
    for (int e = 1; e <= kEmployees; ++e) {
        suite::Emp emp;
        emp.empleado = numbered("E", e, 5);
        emp.apellido = "Apellido " + std::to_string(e);
        emp.nombre = "Nombre";
        // Stays within the 20 codes added above: employee 19 gets OF20 and employee 20 gets OF01.
        emp.oficio = numbered("OF", e % 20 + 1, 2);
        emp.f_ingreso = kStart;
        employees.add(emp);
        for (int i = 1; i <= kLines; ++i) {
            suite::Dle d;
            d.cnsdlc = numbered("K", i, 2);
            d.empleado = emp.empleado;
            d.clase_dota = numbered("EL", i, 2);
            d.fch_etg = kStart;
            d.cnt_etg = 1;
            d.tll_dte = "M";
            lines.add(d);
        }
    }
    employees.flush();
    lines.flush();
    tx.commit();
}

bench::Register vouchers{
    "vouchers", "originales personalizados de 10.000 empleados con 10 líneas frente a leerlas y marcarlas",
    [](const std::string& target) {
        bench::Timing t;
        auto conn = db::open(target);
        db::createTables(*conn, suite::allTables());
        fill(*conn);

        // Names its columns without a table, so that the same condition serves the SELECT and the
        // UPDATE. The ranges are wider than the data, E00001 to E10000 and EL01 to EL10, and so
        // take in all 100,000 lines.
        db::Sql selection = db::Sql{" WHERE EMPLEADO BETWEEN "}
                            << std::string{"E00000"} << " AND " << std::string{"E99999"}
                            << " AND CLASE_DOTA BETWEEN " << std::string{"EL00"} << " AND "
                            << std::string{"EL99"}
                            << " AND CNSDLC IN (SELECT CNSDLC FROM DLC WHERE FINI = " << kStart
                            << " AND FFIN = " << kEnd << ")";
        t.floor = bench::seconds([&] {
            std::size_t read = 0;
            db::forEach<suite::Dle>(*conn, selection, [&](const suite::Dle&) { ++read; });
            conn->execute(db::Sql{"UPDATE DLE SET ESTADO = "} << std::string{"E"} << selection);
        });
        // Outside both timings: the floor has just set these lines to E, and the vouchers must not
        // start from lines already marked.
        conn->execute(db::Sql{"UPDATE DLE SET ESTADO = "} << std::string{});

        qvdt::Glo glo;
        suite::Brf brf;
        glo.usuario = brf.usuario = "bench";
        glo.ciausr = glo.compania = "01";
        glo.fch_ini = kStart;
        glo.fch_fnl = kEnd;
        glo.e_d = "E00000";
        glo.e_h = "E99999";
        glo.dte_d = "EL00";
        glo.dte_h = "EL99";
        glo.tiporecibo = "Original";
        // Done before the context is built: that context is given just the option and the
        // connection, so the selection reaches the vouchers through this process-wide instance.
        qvdt::Process::instance().set(glo, brf);
        ui::Option option{"bench"};
        t.ours = bench::seconds([&] {
            qvdt::Context ctx{option, *conn};
            qvdt::vouchers::PersonalSettings settings = qvdt::vouchers::readPersonalSettings(ctx);
            qvdt::vouchers::VoucherEffects effects;
            report::Run run{qvdt::vouchers::personalLayout()};
            // The first callback always returns true and the others do nothing, so they add next
            // to no time.
            qvdt::vouchers::Feed feed{[] { return true; }, [](const std::string&) {},
                                      [](const report::TextLine&) {}};
            qvdt::vouchers::feedPersonal(ctx, run, effects, settings, "uno de enero de dos mil veintiséis",
                                         feed);
            report::Document document = run.finish();
            // Comes after the pages are finished, and inside the timing because the floor pays for
            // its UPDATE too.
            effects.commit(ctx);
            // One page for each employee, so 10,000; any other count means that the selection or
            // the paging differs from what is being measured.
            if (document.pages.size() != kEmployees)
                throw std::runtime_error{"the vouchers made other pages"};
        });
        return t;
    }};

}  // namespace
