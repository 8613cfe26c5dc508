// dotacion: the host of the endowment module. It opens the database, loads the module, calls
// QVDT:INIT, opens the menu tree inside a small frame, and calls QVDT:KILL once the last option
// has closed.

#include <pwd.h>
#include <unistd.h>

#include <QMetaObject>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/context.hpp"
#include "common/module.hpp"
#include "host/command_line.hpp"
#include "host/frame.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/application.hpp"
#include "runtime/ui/option.hpp"
#include "shell/host_frame.hpp"
#include "shell/init.hpp"
#include "shell/procedures.hpp"
#include "shell/tree.hpp"
#include "suite/database.hpp"
#include "suite/demo/demo.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"

namespace {

using host::fail;

std::string systemAccount() {
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "usuario";
}

// What the module starts with: the user's and the company's values, and the database as the
// frame's title names it.
struct Start {
    qvdt::Glo glo;
    suite::Brf brf;
    std::string where;
};

// Opens the database, prepares it (and fills the demonstration company when asked), and reads
// the values the module starts with. A refusal ends the program with one line; a database file
// that this start created is removed again, so that a refused start leaves nothing behind.
Start openDatabase(const host::Options& options, bool server) {
    std::unique_ptr<db::Connection> connection;
    std::string user = options.userGiven ? options.user : systemAccount();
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

    Start start;
    qvdt::Glo& glo = start.glo;
    suite::Brf& brf = start.brf;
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
    qvlq::suiteSettings(*connection, glo, brf);
    if (auto epr = db::fetch<suite::Epr>(*connection, {company})) {
        glo.empresa = epr->nombre;
        glo.nit = epr->nit;
    }
    start.where = connection->description();
    return start;
}

}  // namespace

int main(int argc, char** argv) {
    host::Options options = host::parse(argc, argv);
    if (options.help) {
        std::cout << host::kUsage;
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

    Start start = openDatabase(options, server);
    qvdt::Process::instance().setDatabase(options.database);
    qvdt::Process::instance().set(start.glo, start.brf);

    ui::Application app{argc, argv};
    host::Frame frame{start.where};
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
