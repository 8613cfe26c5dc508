// close: closing 100,000 delivery lines in 100 controls as the closing window does (two statements
// a control, one transaction for the lot), against one bare UPDATE of the lines: what recomputing
// the totals and going control by control adds.

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/bench.hpp"
#include "deliveries/closing/control_totals.hpp"
#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/endowment.hpp"

namespace {

// Fills controls with their lines and then times two passes over the same rows, each in a
// transaction of its own. The bare UPDATE goes first, so the closing starts from lines that
// already carry state "E". Afterwards the totals stored in the controls are added up, outside the
// timing, to prove that every line was counted.
constexpr int kControls = 100;
constexpr int kLinesPerControl = 1000;

std::string number(int control) {
    // Starting from 10000000 keeps the last part at eight digits: control 7 is "2026033110000007".
    // The fill and the closing both build the key here, so they must go on sharing it.
    return "20260331" + std::to_string(10000000 + control);
}

void fill(db::Connection& conn) {
    db::Transaction tx{conn};
    values::Date end = values::Date::fromYmd(2026, 3, 31);
    for (int c = 0; c < kControls; ++c) {
        suite::Dlc control{number(c), "ELEM-" + std::to_string(c), "", "", end, end.plusDays(-30), end, "1"};
        db::insert(conn, control);
        for (int i = 0; i < kLinesPerControl; ++i) {
            suite::Dle line;
            line.cnsdlc = control.cnsdlc;
            // The same 1,000 employees, E100000 to E100999, come back in every control, but each
            // has one line in any one control.
            line.empleado = "E" + std::to_string(100000 + i);
            line.clase_dota = control.clase_dota;
            line.fch_etg = end;
            line.cnt_etg = 1 + i % 3;
            // The value follows the quantity: 15000.5, 30001 and 45001.5 for one, two and three
            // units.
            line.valor = 15000.5 * line.cnt_etg;
            line.tll_dte = "XL";
            db::insert(conn, line);
        }
    }
    tx.commit();
}

bench::Register close{"close", "cierre de 100.000 líneas en 100 controles frente a un UPDATE de las líneas",
                      [](const std::string& target) {
                          bench::Timing t;
                          auto conn = db::open(target);
                          db::createTables(*conn, suite::allTables());
                          fill(*conn);
                          t.floor = bench::seconds([&] {
                              db::Transaction tx{*conn};
                              conn->execute(db::Sql{"UPDATE DLE SET ESTADO = "} << std::string{"E"});
                              tx.commit();
                          });
                          t.ours = bench::seconds([&] {
                              db::Transaction tx{*conn};
                              for (int c = 0; c < kControls; ++c)
                                  if (!qvdt::closeControl(*conn, number(c)))
                                      throw std::runtime_error{"close: control missing"};
                              tx.commit();
                          });
                          auto closed = db::asInteger(conn->single(
                              db::Sql{"SELECT SUM(TOTALEMP) FROM DLC WHERE ESTADO = "} << std::string{"1"}));
                          // 100 controls of 1,000 lines must add up to 100,000; a missing or
                          // partial total gives another sum and throws.
                          if (closed != std::int64_t{kControls} * kLinesPerControl)
                              throw std::runtime_error{"close: " + std::to_string(closed) + " líneas"};
                          return t;
                      }};

}  // namespace
