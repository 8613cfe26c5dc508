#include "suite/database.hpp"

#include <stdexcept>

#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/system.hpp"

namespace suite {
namespace {

enum class State { Empty, Current };

// What the database holds; throws when it is not of this program.
State stateOf(db::Connection& connection) {
    if (!db::hasTables(connection)) return State::Empty;
    std::string refused =
        "La base de datos " + connection.description() + " no es de esta versión del programa";
    if (!db::tableExists(connection, Esq::table().name()))
        throw std::runtime_error{refused + " (no registra su versión)."};
    db::Value version = connection.single(db::Sql{"SELECT MAX(VERSION) FROM ESQ"});
    if (std::holds_alternative<db::Null>(version))
        throw std::runtime_error{refused + " (no registra su versión)."};
    if (db::asInteger(version) != kSchemaVersion)
        throw std::runtime_error{refused + " (versión " + std::to_string(db::asInteger(version)) +
                                 "; este programa usa la versión " + std::to_string(kSchemaVersion) + ")."};
    return State::Current;
}

void create(db::Connection& connection, const std::string& user, const std::string& application) {
    db::createTables(connection, allTables());
    Esq version{kSchemaVersion, values::Clock::today(), "Creación de la base de datos"};
    db::insert(connection, version);
    Vsv logo{"Rpt:Logo", "Logo de los informes", "Alfanumerica", ""};
    db::insert(connection, logo);
    // A group code holds four characters.
    Gru admin{"ADM", "Administradores"};
    db::insert(connection, admin);
    Usu creator{user, user, admin.grupo, ""};
    db::insert(connection, creator);
    Prm everything{application, std::string{brf55::kEveryKey}, "G", admin.grupo, 1, 1, 1, 1};
    db::insert(connection, everything);
}

}  // namespace

void prepareDatabase(db::Connection& connection, const std::string& user, const std::string& application) {
    if (stateOf(connection) == State::Empty) {
        if (values::clip(user).empty())
            throw std::runtime_error{"Para crear la base de datos " + connection.description() +
                                     " hace falta el código del usuario que la crea."};
        db::Transaction tx{connection};
        // Whoever takes the lock first creates; the other finds the tables once it gets the lock.
        db::Sql lock = connection.dialect().exclusiveLock("suite:create");
        if (!lock.empty()) connection.single(lock);
        if (stateOf(connection) == State::Empty) create(connection, user, application);
        tx.commit();
    }
    db::useWriteAheadLog(connection);
}

std::unique_ptr<db::Connection> openDatabase(const std::string& target, const std::string& user) {
    auto connection = db::open(target);
    prepareDatabase(*connection, user);
    return connection;
}

}  // namespace suite
