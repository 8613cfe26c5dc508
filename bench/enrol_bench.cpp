// enrol: marking an element for a structure code and enrolling its 20,000 employees, against one
// bare INSERT ... SELECT of the same assignments: what the marking adds for the element, its rule
// and the check that nobody already holds the element.

#include <stdexcept>

#include "assignments/definitions/entitlements.hpp"
#include "bench/bench.hpp"
#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace {

constexpr int kEmployees = 20000;
constexpr int kRounds = 3;  // the best of each, so that a hiccup of the machine weighs on neither

void fill(db::Connection& conn) {
    db::Transaction tx{conn};
    for (int i = 0; i < kEmployees; ++i) {
        suite::Emp e;
        e.empleado = "E" + std::to_string(100000 + i);
        e.apellido = "Apellido";
        e.nombre = "Nombre";
        e.sexo = i % 2 ? "F" : "M";
        e.ccosto = "2010";
        e.compania = "01";
        db::insert(conn, e);
    }
    // Employees of another code, whom neither way may take.
    for (int i = 0; i < kEmployees / 10; ++i) {
        suite::Emp e;
        e.empleado = "X" + std::to_string(100000 + i);
        e.ccosto = "3010";
        db::insert(conn, e);
    }
    suite::Cdt boots{"BOTAS", "Botas de seguridad", "U"};
    boots.dia_min = 30;
    boots.periodicidad = 180;
    db::insert(conn, boots);
    tx.commit();
}

bench::Register enrol{
    "enrol", "matrícula de 20.000 empleados en un elemento frente a un INSERT ... SELECT desnudo",
    [](const std::string& target) {
        auto conn = db::open(target);
        db::createTables(*conn, suite::allTables());
        fill(*conn);
        const values::Date today = values::Date::fromYmd(2026, 12, 29);
        auto undo = [&] {
            conn->execute(db::Sql{"DELETE FROM DTE"});
            conn->execute(db::Sql{"DELETE FROM DRS"});
        };
        bench::Timing t;
        for (int round = 0; round < kRounds; ++round) {
            double floor = bench::seconds([&] {
                db::Transaction tx{*conn};
                conn->execute(
                    db::Sql{"INSERT INTO DTE (EMPLEADO, CLASE_DOTA, TALLA, CANTIDAD, ESTADO, FECHA_ESTADO) "
                            "SELECT EMPLEADO, "}
                    << std::string{"BOTAS"} << ", " << std::string{"0"} << ", 1, 1, " << today
                    << " FROM EMP WHERE CCOSTO = " << std::string{"2010"});
                tx.commit();
            });
            if (db::asInteger(conn->single(db::Sql{"SELECT COUNT(*) FROM DTE"})) != kEmployees)
                throw std::runtime_error{"the floor did not add every assignment"};
            undo();
            double ours = bench::seconds([&] {
                qvdt::entitleCodeToElement(*conn, "BOTAS", {"Ccosto", "2010", true, true, today});
            });
            if (db::asInteger(conn->single(db::Sql{"SELECT COUNT(*) FROM DTE"})) != kEmployees)
                throw std::runtime_error{"the enrolment did not add every assignment"};
            undo();
            t.floor = round == 0 ? floor : std::min(t.floor, floor);
            t.ours = round == 0 ? ours : std::min(t.ours, ours);
        }
        return t;
    }};

}  // namespace
