// dotacion: the host of the endowment module. It opens the database, loads the module, calls
// QVDT:INIT, opens the menu tree inside a small frame, and calls QVDT:KILL once the last option
// has closed.

#include <pwd.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/context.hpp"
#include "common/module.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/application.hpp"
#include "runtime/ui/option.hpp"
#include "shell/host_frame.hpp"
#include "shell/init.hpp"
#include "shell/procedures.hpp"
#include "shell/tree.hpp"
#include "suite/database.hpp"
#include "suite/demo/demo.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"

namespace {

const char* kUsage =
    "Uso: dotacion [opciones]\n"
    "  --db ARCHIVO|postgresql://...  base de datos (por omisión dotacion.db en la carpeta actual)\n"
    "  --demo                         llena una base nueva con la compañía de demostración\n"
    "  --company CODIGO               compañía con la que se trabaja\n"
    "  --user USUARIO                 usuario (solo con SQLite; por omisión la cuenta del sistema)\n"
    "  --open NOMBRE [ARG...]         abre un procedimiento exportado, o una ventana de otro módulo, en "
    "lugar del menú\n"
    "  --list                         lista los procedimientos exportados, uno por línea\n"
    "  --help                         esta ayuda\n";

struct Options {
    std::string database = "dotacion.db";
    bool demo = false;
    std::string company;
    std::string user;
    bool userGiven = false;
    std::string open;
    std::vector<std::string> openArguments;
    bool list = false;
    bool help = false;
};

[[noreturn]] void fail(const std::string& line, int code = 1) {
    std::cerr << "dotacion: " << line << "\n";
    std::exit(code);
}

Options parse(int argc, char** argv) {
    Options o;
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) fail(std::string{"falta el valor de "} + argv[i], 2);
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--db") {
            o.database = value(i);
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--company") {
            o.company = value(i);
        } else if (a == "--user") {
            o.user = value(i);
            o.userGiven = true;
        } else if (a == "--open") {
            o.open = value(i);
            while (i + 1 < argc) o.openArguments.emplace_back(argv[++i]);
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            fail("opción desconocida: " + a + " (dotacion --help lista las opciones)", 2);
        }
    }
    return o;
}

std::string systemAccount() {
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "usuario";
}

// The frame around the module's windows: it shows what the tree tells it and brings the
// hidden tree back.
class Frame : public QMainWindow {
  public:
    explicit Frame(const std::string& where) {
        setWindowTitle(QString::fromUtf8(("Dotación de Empleados — " + where).c_str()));
        auto* bar = addToolBar(QStringLiteral("Menú"));
        bar->setMovable(false);
        auto* show = bar->addAction(QStringLiteral("&Mostrar el menú"));
        show->setShortcut(QKeySequence{QStringLiteral("Ctrl+M")});
        connect(show, &QAction::triggered, this, [] { qvdt::shell::postToTree(qvdt::shell::kShowTree); });
        status_ = new QLabel{QStringLiteral("Listo")};
        statusBar()->addWidget(status_);
        resize(520, 90);
    }
    void told(int code, int parameter) {
        QString text = code == qvdt::shell::kTreeOpened
                           ? QStringLiteral("Menú abierto")
                           : QStringLiteral("Menú oculto: opción abierta en el hilo %1 (Ctrl+M lo muestra)")
                                 .arg(parameter);
        status_->setText(text);
    }

  private:
    QLabel* status_;
};

}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    if (options.list) {
        std::cout << "QVDT:INIT\nQVDT:KILL\n";
        for (const auto& p : qvdt::shell::exportedProcedures()) std::cout << p.name << "\n";
        return 0;
    }
    if (!ui::Application::displayAvailable())
        fail("no hay pantalla en la que abrir las ventanas (DISPLAY sin valor)");

    bool server = options.database.rfind("postgres", 0) == 0;
    if (server && options.userGiven)
        fail("--user no se admite con PostgreSQL: el usuario es el de la conexión con el servidor", 2);

    std::unique_ptr<db::Connection> connection;
    std::string user = options.userGiven ? options.user : systemAccount();
    // A database file that this start creates is removed again when the start is refused, so
    // that a refused start leaves nothing behind.
    // A name the system cannot look up is refused by the opening below, with its reason.
    std::filesystem::path createdFile;
    std::error_code unreadable;
    if (!server && !std::filesystem::exists(options.database, unreadable) && !unreadable)
        createdFile = options.database;
    auto refuse = [&](const std::string& line, int code) {
        connection.reset();
        if (!createdFile.empty())
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                std::filesystem::remove(createdFile.string() + suffix, unreadable);
        fail(line, code);
    };
    try {
        connection = db::open(options.database);
        if (server) user = connection->login();
        suite::prepareDatabase(*connection, user);
        if (options.demo && db::asInteger(connection->single(db::Sql{"SELECT COUNT(*) FROM EMP"})) == 0)
            suite::fillDemo(*connection, suite::DemoSize{});
    } catch (const std::exception& e) {
        refuse(e.what(), 1);
    }

    qvdt::Glo glo;
    suite::Brf brf;
    glo.usuario = brf.usuario = user;
    glo.motor = server ? "POSTGRESQL" : "SQLITE";
    auto account = db::fetch<suite::Usu>(*connection, {user});
    if (account) brf.grupo = account->grupo;
    std::string company = options.company;
    if (company.empty() && account) company = account->compania;
    if (company.empty())
        if (auto first = db::first<suite::Epr>(*connection, db::Sql{" ORDER BY COMPANIA"}))
            company = first->compania;
    if (!options.company.empty() && !db::fetch<suite::Epr>(*connection, {options.company}))
        refuse("la compañía " + options.company + " no existe en la base de datos", 2);
    glo.ciausr = glo.compania = brf.compania = company;
    // The external voucher formats sit in the folder "formatos" beside the program.
    std::error_code noProgram;
    glo.pathdll =
        (std::filesystem::canonical("/proc/self/exe", noProgram).parent_path() / "formatos").string() + "/";
    if (auto epr = db::fetch<suite::Epr>(*connection, {company})) {
        glo.empresa = epr->nombre;
        glo.nit = epr->nit;
    }
    std::string where = connection->description();
    connection.reset();

    qvdt::Process::instance().setDatabase(options.database);
    qvdt::Process::instance().set(glo, brf);

    ui::Application app{argc, argv};
    Frame frame{where};
    frame.show();
    qvdt::shell::setHostFrame([&frame](int code, int parameter) {
        QMetaObject::invokeMethod(&frame, [&frame, code, parameter] { frame.told(code, parameter); });
    });

    // The host's own error handler and INI manager, handed to the module.
    static qvdt::ErrorHandler hostErrors;
    static qvdt::IniManager hostIni{ui::Application::iniFile()};
    qvdt::shell::Init(&hostErrors, &hostIni);
    ui::onLastOptionEnded([&app] {
        qvdt::shell::Kill();
        app.quit(0);
    });

    if (!options.open.empty()) {
        const auto* procedure = qvdt::shell::findExported(options.open);
        if (!procedure) procedure = qvdt::shell::findSibling(options.open);  // a window the tree opens
        if (!procedure) fail("el módulo no exporta " + options.open + " (dotacion --list los muestra)", 2);
        auto run = procedure->run;
        auto arguments = options.openArguments;
        qvdt::startProcedure(procedure->key, [run, arguments](qvdt::Context& ctx) { run(ctx, arguments); });
    } else {
        qvdt::startProcedure("Qvdtm:TreeApp", [](qvdt::Context& ctx) { qvdt::shell::TreeApp(ctx); });
    }
    int code = app.exec();
    // The options that ended are gone before the process ends.
    ui::joinEndedOptions();
    return code;
}
