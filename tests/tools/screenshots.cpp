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
#include "deliveries/by_hand/assignment_lookup.hpp"
#include "deliveries/by_hand/control_browse.hpp"
#include "deliveries/by_hand/control_form.hpp"
#include "deliveries/by_hand/line_form.hpp"
#include "deliveries/closing/closing.hpp"
#include "deliveries/closing/control_totals.hpp"
#include "deliveries/queries/control_details.hpp"
#include "deliveries/transfer/siesa_transfer.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/application.hpp"
#include "runtime/ui/driver.hpp"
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

// The demo's delivery control, opened again as the closing window would, in the DLC buffer, with
// its period and the element range as the delivery manager leaves them.
void openControlPeriod(qvdt::Context& ctx) {
    auto control = db::first<suite::Dlc>(ctx.db(), db::Sql{" ORDER BY CNSDLC"});
    if (!control) return;
    {
        db::Transaction tx{ctx.db()};
        qvdt::reopenControl(ctx.db(), control->cnsdlc);
        tx.commit();
    }
    ctx.buffer<suite::Dlc>() = *db::fetch<suite::Dlc>(ctx.db(), {control->cnsdlc});
    ctx.glo.fch_ini = control->fini;
    ctx.glo.fch_fnl = control->ffin;
    ctx.glo.dte_d = std::string{};
    ctx.glo.dte_h = "ZZZZZZZZZZZZ";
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
        {"movimiento_de_elementos.png",
         "Wvdt:BrwDLC",
         [](qvdt::Context& ctx) {
             openControlPeriod(ctx);
             qvdt::BrwDlc(ctx);
         },
         {}},
        {"registro_historia_entregas.png",
         "Wvdt:FrmDLC",
         [](qvdt::Context& ctx) {
             openControlPeriod(ctx);
             ctx.globalRequest = suite::ChangeRecord;
             qvdt::FrmDlc(ctx);
         },
         {}},
        {"registro_movimiento_elementos.png",
         "Wvdt:FrmDLE",
         [](qvdt::Context& ctx) {
             openControlPeriod(ctx);
             auto line = db::first<suite::Dle>(ctx.db(), db::Sql{" WHERE CNSDLC = "}
                                                             << ctx.buffer<suite::Dlc>().cnsdlc
                                                             << " ORDER BY EMPLEADO");
             if (line) ctx.buffer<suite::Dle>() = *line;
             ctx.globalRequest = suite::ChangeRecord;
             qvdt::FrmDle(ctx);
         },
         {}},
        {"consulta_dotacion_por_empleado.png",
         "Wvdt:BrwDTE",
         [](qvdt::Context& ctx) {
             openControlPeriod(ctx);
             ctx.globalRequest = suite::SelectRecord;
             qvdt::BrwDte(ctx);
         },
         {}},
        {"cierre_de_entregas.png", "Qvdt:TagDLCc", qvdt::TagDlcc,
         [](ui::Driver& app) { app.activate("?List", 1).activate("?List", 2); }},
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
