// Writes a picture of every window of the module on the demo data into a folder:
//     screenshots DIR
// Each window is opened as a user would, from the menu or as its procedure, and captured.

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "assignments/definitions/assignment_by_structure.hpp"
#include "assignments/definitions/assignment_form_choice.hpp"
#include "assignments/definitions/definition_by_structure.hpp"
#include "assignments/definitions/element_marking.hpp"
#include "assignments/queries/elements_by_structure.hpp"
#include "common/context.hpp"
#include "deliveries/by_employee/employee_deliveries.hpp"
#include "deliveries/queries/control_details.hpp"
#include "deliveries/transfer/siesa_transfer.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/application.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "shell/tree.hpp"
#include "suite/database.hpp"
#include "suite/demo/demo.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"

namespace {

struct Shot {
    std::string file;  // the picture's name
    std::string key;   // the procedure key
    std::function<void(qvdt::Context&)> procedure;
    std::function<void(ui::Driver&)> before;  // what the user does before the picture
};

// The delivery by employee as the choice of delivery form opens it, with today's delivery date.
void byEmployee(qvdt::Context& ctx) {
    ctx.glo.fch_etg = values::Clock::today();
    qvdt::SlcEntEmp(ctx);
}

std::vector<Shot> shots() {
    return {
        {"menu.png", "Qvdtm:TreeApp", qvdt::shell::TreeApp,
         [](ui::Driver& app) { app.press("Expandir Todo").select("?LIST1", 6); }},
        {"elementos_por_estructura.png", "Qvdt:SlcDrsCdt", qvdt::SlcDrsCdt,
         [](ui::Driver& app) { app.select("?Browse:1", 3); }},
        {"forma_definir_asignacion.png", "Qvdt:SlcForDef", qvdt::SlcForDef,
         [](ui::Driver& app) {
             app.pick("?LOC:FORMADEF", "Estructura Definida").type("?GLO:CODIGO_ESTRUC", "SOL");
         }},
        {"definicion_por_estructura.png", "Qvdt:BrwDefPorEstru",
         [](qvdt::Context& ctx) {
             ctx.buffer<suite::Trc>() = suite::Trc{"01", "Oficio"};
             ctx.glo.codigo_estruc.clear();
             qvdt::BrwDefPorEstru(ctx);
         },
         [](ui::Driver& app) { app.select("?Browse:1", 9).select("?Browse:2", 1); }},
        {"definicion_por_estructura_empleados.png", "Qvdt:BrwDefPorEstru",
         [](qvdt::Context& ctx) {
             ctx.buffer<suite::Trc>() = suite::Trc{"01", "Oficio"};
             ctx.glo.codigo_estruc.clear();
             qvdt::BrwDefPorEstru(ctx);
         },
         [](ui::Driver& app) { app.select("?Browse:1", 9).select("?Browse:2", 1).press("Por Empleados"); }},
        {"asignacion_por_estructura.png",
         "Qvdt:WinAsiDRS",
         [](qvdt::Context& ctx) {
             qvdt::WinAsiDrs(ctx, "Oficio", "SOL", "Soldador", "JEAN", "Pantalón jean");
         },
         {}},
        {"marcar_elementos.png", "Qvdt:TagCDT",
         [](qvdt::Context& ctx) {
             ctx.glo.indice = "Oficio";
             ctx.glo.codigo_estruc = "SUP";
             qvdt::TagCdt(ctx);
         },
         [](ui::Driver& app) {
             app.activate("?Browse:1", 1).activate("?Browse:1", 3).press("?LOC:MATRICULADTE");
         }},
        {"transferencia_siesa.png", "Qvdt:ExpDleSiesa", qvdt::ExpDleSiesa, {}},
        {"entregas_por_periodo.png", "Wvdt:SlcDLC", qvdt::SlcDlc, {}},
        {"detalles_de_entregas.png",
         "Qvdt:SlcDLE",
         [](qvdt::Context& ctx) {
             auto control = db::first<suite::Dlc>(ctx.db(), db::Sql{" ORDER BY CNSDLC"});
             qvdt::SlcDle(ctx, control ? control->cnsdlc : std::string{});
         },
         {}},
        {"entrega_por_empleado.png", "Qvdt:SlcEntEMP", byEmployee,
         [](ui::Driver& d) { d.type("?GLO:FCH_FNL", "31.12.2026"); }},
        {"registro_entrega_por_empleado.png", "Qvdt:SlcEntEMP", byEmployee,
         [](ui::Driver& d) {
             d.type("?GLO:FCH_FNL", "31.12.2026").press("Insertar").type("?DLE:CLASE_DOTA", "CAMISA");
         }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Uso: screenshots CARPETA\n";
        return 2;
    }
    std::filesystem::path folder{argv[1]};
    std::filesystem::create_directories(folder);
    auto work = std::filesystem::temp_directory_path() / ("dotacion_screenshots_" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::string database = (work / "demo.db").string();
    {
        auto connection = suite::openDatabase(database, "demo");
        suite::fillDemo(*connection, suite::DemoSize{});
    }
    qvdt::Glo glo;
    suite::Brf brf;
    glo.usuario = brf.usuario = "demo";
    glo.ciausr = glo.compania = brf.compania = "01";
    qvdt::Process::instance().setDatabase(database);
    qvdt::Process::instance().set(glo, brf);

    ui::Application app{argc, argv, (work / "QVDT.INI").string()};
    ui::Driver driver;
    int failures = 0;
    for (const Shot& shot : shots()) {
        try {
            qvdt::startProcedure(shot.key, shot.procedure);
            driver.settle();
            if (shot.before) shot.before(driver);
            driver.capture((folder / shot.file).string());
            driver.closeEverything();
            std::cout << (folder / shot.file).string() << "\n";
        } catch (const std::exception& e) {
            std::cerr << shot.file << ": " << e.what() << "\n";
            ++failures;
        }
    }
    std::filesystem::remove_all(work);
    return failures == 0 ? 0 : 1;
}
