// browse: opening the delivery history by employee and locating a surname there with 100,000
// employees, against the same with 1,000: how the lists grow with the table. A list that read or
// counted every row would take a hundred times as long; one that reads a stretch takes the same.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "assignments/queries/delivery_history.hpp"
#include "bench/bench.hpp"
#include "common/context.hpp"
#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "runtime/ui/application.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/ui/option.hpp"
#include "suite/demo/batch.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/system.hpp"

namespace {

// Registers a measurement that drives the employee history window through scripted key presses.
// The database holds 1,000 employees for the first timing and is then grown to 100,000 for the
// second, with the same function, application and process values, so that the two results differ
// by table size. The user, its right and the process values are put in place before the window is
// first opened. Surnames repeat every 22 employees, which spreads each one over the whole range of
// numbers.
const char* const kSurnames[] = {"Alvarez", "Benitez", "Castro", "Diaz",      "Escobar",  "Franco",
                                 "Garcia",  "Herrera", "Ibarra", "Jaramillo", "Lopez",    "Martinez",
                                 "Noriega", "Ortiz",   "Perez",  "Quintero",  "Restrepo", "Suarez",
                                 "Torres",  "Uribe",   "Vargas", "Zapata"};

// Employees numbered from `first` up to `last` (excluded).
void addEmployees(db::Connection& conn, int first, int last) {
    db::Transaction tx{conn};
    suite::demo::BatchInsert<suite::Emp> batch{conn};
    for (int n = first; n < last; ++n) {
        char code[16];
        std::snprintf(code, sizeof code, "B%07d", n);
        // The number after the surname runs from 0 to 996 and starts again, so employee 517
        // becomes "Martinez 517" (517 % 22 is 11, the place of Martinez). The text searched for,
        // "Martinez 5", therefore has matches among the first 1,000 employees too.
        suite::Emp e{code, std::string{kSurnames[n % 22]} + " " + std::to_string(n % 997), "Nombre"};
        e.docto_ident = std::to_string(70000000 + n);
        e.compania = "01";
        e.oficio = "OPE";
        batch.add(e);
    }
    batch.flush();
    tx.commit();
}

// The best of a few runs of opening the window, choosing the surname tab, locating and closing.
double openAndLocate(ui::Driver& app) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        best = std::min(
            best, bench::seconds([&] {
                qvdt::startProcedure("Qvdt:SlcEMPDTE", qvdt::SlcEmpDte);
                app.expectWindow("Historia Entregas por Empleado");
                app.press("Por Apellido").type("?EMP:APELLIDO", "Martinez 5");
                // A prefix test, since with 1,000 employees nobody is exactly "Martinez 5" and a
                // longer name such as "Martinez 517" must count as located.
                if (app.text("?EMP:APELLIDO").rfind("Martinez 5", 0) != 0)
                    throw std::runtime_error{"the surname was not located: " + app.text("?EMP:APELLIDO")};
                app.press("Salir");
                ui::waitForAllOptions();
            }));
    }
    return best;
}

bench::Register browse{
    "browse", "abrir la historia de entregas y ubicar un apellido con 100.000 empleados frente a 1.000",
    [](const std::string& target) {
        // Set before the application is built, because Qt reads it at start; a platform already
        // chosen in the environment is kept.
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto conn = db::open(target);
        db::createTables(*conn, suite::allTables());
        suite::Usu user{"bench", "Usuario de medición", "MEDICION", "01"};
        db::insert(*conn, user);
        suite::Prm right{"QVDT", "Qvdt:SlcEMPDTE", "U", "bench", 1, 1, 1, 1};
        db::insert(*conn, right);
        qvdt::Glo glo;
        suite::Brf brf;
        glo.usuario = brf.usuario = "bench";
        brf.grupo = "MEDICION";
        glo.ciausr = glo.compania = brf.compania = "01";
        qvdt::Process::instance().setDatabase(target);
        qvdt::Process::instance().set(glo, brf);

        auto folder = std::filesystem::temp_directory_path() / ("dotacion_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // Static, because Qt refers to argc and argv for as long as its application object lives.
        static int argc = 1;
        static char name[] = "dotacion_bench";
        static char* argv[] = {name, nullptr};
        bench::Timing t;
        {
            ui::Application application{argc, argv, (folder / "QVDT.INI").string()};
            ui::Driver app;
            addEmployees(*conn, 0, 1000);
            // Statistics are gathered after each load, so that the planner works from the table's
            // present size.
            conn->execute(db::Sql{"ANALYZE"});
            t.floor = openAndLocate(app);
            addEmployees(*conn, 1000, 100000);
            conn->execute(db::Sql{"ANALYZE"});
            t.ours = openAndLocate(app);
        }
        // The folder goes only after the inner block has destroyed the application that was given
        // the INI path.
        std::filesystem::remove_all(folder);
        return t;
    }};

}  // namespace
