// Writes a picture of every window of the module on the demo data into a folder:
//     screenshots DIR
// Each window is opened as a user would, from the menu or as its procedure, and captured.

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "assignments/queries/assignments_by_element.hpp"
#include "assignments/queries/delivery_history.hpp"
#include "assignments/queries/elements_by_structure.hpp"
#include "common/context.hpp"
#include "runtime/ui/application.hpp"
#include "runtime/ui/driver.hpp"
#include "shell/tree.hpp"
#include "suite/database.hpp"
#include "suite/demo/demo.hpp"

namespace {

struct Shot {
    std::string file;  // the picture's name
    std::string key;   // the procedure key
    std::function<void(qvdt::Context&)> procedure;
    std::function<void(ui::Driver&)> before;  // what the user does before the picture
};

std::vector<Shot> shots() {
    return {
        {"menu.png", "Qvdtm:TreeApp", qvdt::shell::TreeApp,
         [](ui::Driver& app) { app.press("Expandir Todo").select("?LIST1", 6); }},
        {"elementos_por_estructura.png", "Qvdt:SlcDrsCdt", qvdt::SlcDrsCdt,
         [](ui::Driver& app) { app.select("?Browse:1", 3); }},
        {"dotacion_por_elemento.png", "Qvdt:SlcDTE", qvdt::SlcDte,
         [](ui::Driver& app) { app.select("?Browse:1", 4); }},
        {"historia_entregas.png", "Qvdt:SlcEMPDTE", qvdt::SlcEmpDte,
         [](ui::Driver& app) { app.select("?Browse:1", 7).lettersIn("?Browse:2", "CAM"); }},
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
