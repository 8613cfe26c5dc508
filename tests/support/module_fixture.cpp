/*
 * Prepares the database that a test's windows run on. The constructor creates the tables, stores
 * one user and hands the process the same target and session values; the other methods then write
 * rows through the fixture's own connection. Rights, settings and rules are plain table rows, so a
 * test writes them before it opens the window that reads them.
 */
#include "support/module_fixture.hpp"

#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/system.hpp"

namespace testsupport {

ModuleDatabase::ModuleDatabase(db::Engine engine) : database_{engine}, connection_{database_.connect()} {
    db::createTables(*connection_, suite::allTables());
    suite::Usu user{kUser, "Usuario de prueba", kGroup, kCompany};
    db::insert(*connection_, user);
    qvdt::Glo glo;
    suite::Brf brf;
    glo.usuario = brf.usuario = kUser;
    brf.grupo = kGroup;
    glo.ciausr = glo.compania = brf.compania = kCompany;
    glo.motor = engine == db::Engine::Postgres ? "POSTGRESQL" : "SQLITE";
    qvdt::Process::instance().setDatabase(database_.target());
    qvdt::Process::instance().set(glo, brf);
}

ModuleDatabase::~ModuleDatabase() = default;

void ModuleDatabase::grant(std::initializer_list<std::string> keys) {
    for (const auto& key : keys) {
        suite::Prm right{"QVDT", key, "U", kUser, 1, 1, 1, 1};
        db::insert(*connection_, right);
    }
}

void ModuleDatabase::setting(const std::string& key, const std::string& value) {
    suite::Vsv row{key, key, "Alfanumerica", value};
    // Inserts only when there was no row to update, so setting a key twice leaves one row with the
    // later value.
    if (!db::update(*connection_, row)) db::insert(*connection_, row);
}

void ModuleDatabase::hideByRule(const std::string& key, const std::string& control) {
    // Empties the whole table, so a rule set earlier for another procedure goes too.
    connection_->execute(db::Sql{"DELETE FROM SCC"});
    suite::Spr flag{"QVDT", key, "1"};
    if (!db::update(*connection_, flag)) db::insert(*connection_, flag);
    suite::Scc rule{"QVDT", key, control, kGroup, "1", ""};
    db::insert(*connection_, rule);
}

}  // namespace testsupport
