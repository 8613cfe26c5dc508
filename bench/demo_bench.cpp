// demo: filling the demo company of 20,000 employees, against inserting the same employees alone
// in one transaction: what the generator adds for the rest of the company.

#include "bench/bench.hpp"
#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "suite/demo/demo.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/employees.hpp"

namespace {

bench::Register demo{"demo", "compañía de demostración de 20.000 empleados frente a solo sus empleados",
                     [](const std::string& target) {
                         constexpr int kEmployees = 20000;
                         bench::Timing t;
                         {
                             auto conn = db::open(target);
                             db::createTables(*conn, suite::allTables());
                             t.ours =
                                 bench::seconds([&] { suite::fillDemo(*conn, suite::DemoSize{kEmployees}); });
                             auto employees = db::select<suite::Emp>(*conn);
                             conn->execute(db::Sql{"DELETE FROM EMP"});
                             t.floor = bench::seconds([&] {
                                 db::Transaction tx{*conn};
                                 for (auto& e : employees) db::insert(*conn, e);
                                 tx.commit();
                             });
                         }
                         return t;
                     }};

}  // namespace
