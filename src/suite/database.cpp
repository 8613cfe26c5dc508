#include "suite/database.hpp"

#include <iterator>
#include <stdexcept>

#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/system.hpp"

namespace suite {
namespace {

enum class State { Empty, Older, Current };

// What each version changed, applied in order to a database of an earlier version.
struct Upgrade {
    std::int32_t version;
    const char* description;  // as recorded in ESQ
    void (*apply)(db::Connection&);
};

// Movement lines keep the whole size. The lines written before knew only its first four
// characters: each takes the size of the balance it was counted for then, the balance of exactly
// that size or else the first of its article whose size begins with it.
void wholeSizeOfMovements(db::Connection& connection) {
    db::addMissingColumn(connection, Mvm::table(), "TALLA");
    connection.execute(db::Sql{
        "UPDATE MVM SET TALLA = COALESCE("
        "(SELECT MIN(SAI.TALLA) FROM SAI WHERE SAI.COMPANIA = MVM.COMPANIA AND SAI.BODEGA = MVM.BODEGA"
        " AND SAI.ARTICULO = MVM.ARTICULO AND SAI.TALLA = MVM.UNDCIAL),"
        " (SELECT MIN(SAI.TALLA) FROM SAI WHERE SAI.COMPANIA = MVM.COMPANIA AND SAI.BODEGA = MVM.BODEGA"
        " AND SAI.ARTICULO = MVM.ARTICULO AND SUBSTR(SAI.TALLA, 1, LENGTH(MVM.UNDCIAL)) = MVM.UNDCIAL),"
        " MVM.UNDCIAL) WHERE MVM.TALLA = '' AND MVM.UNDCIAL <> ''"});
}

constexpr Upgrade kUpgrades[] = {
    {2, "Talla completa en las líneas de movimiento", wholeSizeOfMovements},
};
static_assert(kUpgrades[std::size(kUpgrades) - 1].version == kSchemaVersion);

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
    if (db::asInteger(version) >= 1 && db::asInteger(version) < kSchemaVersion) return State::Older;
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

// Brings a database of an earlier version to this one, each step recorded in ESQ.
void upgrade(db::Connection& connection) {
    auto from = db::asInteger(connection.single(db::Sql{"SELECT MAX(VERSION) FROM ESQ"}));
    for (const Upgrade& step : kUpgrades) {
        if (step.version <= from) continue;
        step.apply(connection);
        Esq done{step.version, values::Clock::today(), step.description};
        db::insert(connection, done);
    }
}

}  // namespace

void prepareDatabase(db::Connection& connection, const std::string& user, const std::string& application) {
    State state = stateOf(connection);
    if (state == State::Empty && values::clip(user).empty())
        throw std::runtime_error{"Para crear la base de datos " + connection.description() +
                                 " hace falta el código del usuario que la crea."};
    if (state != State::Current) {
        db::Transaction tx{connection};
        // Whoever takes the lock first creates or upgrades; the other finds it done once it gets
        // the lock.
        db::Sql lock = connection.dialect().exclusiveLock("suite:create");
        if (!lock.empty()) connection.single(lock);
        state = stateOf(connection);
        if (state == State::Empty) create(connection, user, application);
        if (state == State::Older) upgrade(connection);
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
