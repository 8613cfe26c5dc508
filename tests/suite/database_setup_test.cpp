// Opening the suite's database on both engines: a new one is made ready once, one of this
// version is left as it is, and any other is refused without a byte written.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "suite/database.hpp"
#include "suite/service_context.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/system.hpp"

namespace {

using db::Sql;

// GoogleTest builds a new fixture object for each test and engine, so no test sees the database of
// another.
class DatabaseSetup : public ::testing::TestWithParam<db::Engine> {
  protected:
    std::int64_t count(db::Connection& conn, const Sql& statement) {
        return db::asInteger(conn.single(statement));
    }
    bool sqlite() const { return GetParam() == db::Engine::Sqlite; }
    // Only for SQLite, where the target is a path. Binary mode keeps the bytes as they are on
    // disk, without newline conversion.
    std::string fileBytes() const {
        std::ifstream in{database.target(), std::ios::binary};
        return {std::istreambuf_iterator<char>{in}, {}};
    }
    // What the database holds, to compare before and after a refusal on either engine.
    std::string contents(db::Connection& conn) {
        // A table that does not exist is left out instead of counted as 0, so creating an empty
        // table changes the text as well as adding a row does.
        std::string out;
        for (const char* table : {"ESQ", "VSV", "USU", "GRU", "PRM", "OTRA"})
            if (db::tableExists(conn, table))
                out += std::string{table} + "=" +
                       std::to_string(count(conn, Sql{"SELECT COUNT(*) FROM "} << Sql::identifier(table))) +
                       " ";
        return out;
    }
    // Needs the database to exist in its refused state, with the test's own connections closed.
    // The words passed in must appear in the message beside the general sentence, so a refusal for
    // another reason fails.
    void expectRefused(const std::string& words) {
        std::string before = sqlite() ? fileBytes() : contents(*database.connect());
        try {
            suite::openDatabase(database.target(), "ANA");
            // ADD_FAILURE records the failure without throwing, so the comparison below still runs
            // and shows whether the accepted database was changed.
            ADD_FAILURE() << "the database was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string{e.what()}.find("no es de esta versión del programa"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string{e.what()}.find(words), std::string::npos) << e.what();
        }
        EXPECT_EQ(sqlite() ? fileBytes() : contents(*database.connect()), before);
    }

    testsupport::TestDatabase database{GetParam()};
};

TEST_P(DatabaseSetup, ANewDatabaseIsReadyAndItsCreatorHoldsEveryRight) {
    auto conn = suite::openDatabase(database.target(), "ANA");
    for (const db::TableInfo* table : suite::allTables()) EXPECT_TRUE(db::tableExists(*conn, table->name()));
    auto version = db::select<suite::Esq>(*conn);
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(version.size(), 1u);
    EXPECT_EQ(version[0].version, suite::kSchemaVersion);
    EXPECT_EQ(count(*conn, Sql{"SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Rpt:Logo'"}), 1);
    if (sqlite()) {
        EXPECT_EQ(db::asText(conn->single(Sql{"PRAGMA journal_mode"})), "wal");
    }

    ui::Option option{"Prueba"};
    testsupport::ServiceContext ctx{option, *conn};
    for (const char* key : {"Qvdt:TagDLCC", "BRF045", "GENERACION DE ENTREGAS"}) {
        EXPECT_TRUE(brf55::o_verifi(ctx, "ANA", "QVDT", key)) << key;
        // The four flags are added up: with 0 or 1 in each, only a user who holds all four rights
        // reaches 4.
        EXPECT_EQ(ctx.brf.a_adi + ctx.brf.a_mod + ctx.brf.a_bor + ctx.brf.a_veronly, 4);
    }
    // LUIS did not create the database and was never added, so the same key that ANA holds is
    // denied to him.
    EXPECT_FALSE(brf55::o_verifi(ctx, "LUIS", "QVDT", "BRF045"));
}

TEST_P(DatabaseSetup, OpeningAgainWritesNothing) {
    // The returned connection is dropped at the end of this statement, so the second opening
    // starts from a finished database.
    suite::openDatabase(database.target(), "ANA");
    auto conn = suite::openDatabase(database.target(), "LUIS");
    // USU stays at 1: opening as LUIS does not register him as a user.
    EXPECT_EQ(contents(*conn), "ESQ=1 VSV=1 USU=1 GRU=1 PRM=1 ");
}

TEST_P(DatabaseSetup, TwoOpeningsOfANewDatabaseAtOnceCreateItOnce) {
    // A starting gate: each thread connects, counts itself and waits for the other, so both reach
    // prepareDatabase while the database is still empty. Without it the first could finish before
    // the second began.
    std::atomic<int> ready{0};
    // Each thread writes only its own element, so no lock is needed; the strings are read after
    // both joins.
    std::vector<std::string> failures(2);
    auto open = [&](int i) {
        // An exception that leaves a thread's function ends the whole program, so each one is
        // turned into text here and compared in the main thread.
        try {
            auto conn = database.connect();
            ++ready;
            while (ready < 2) std::this_thread::yield();
            suite::prepareDatabase(*conn, i == 0 ? "ANA" : "LUIS");
        } catch (const db::Error& e) {
            // The driver's message and the statement are kept, since they tell which engine error
            // the race caused.
            failures[i] = e.driverMessage + " (" + e.statement + ")";
        } catch (const std::exception& e) {
            failures[i] = e.what();
        }
    };
    std::thread first{open, 0}, second{open, 1};
    first.join();
    second.join();
    EXPECT_EQ(failures, (std::vector<std::string>{"", ""}));
    auto conn = database.connect();
    // The two openings name different users, yet one user, one group and one version row remain:
    // the loser of the race adds nothing.
    EXPECT_EQ(contents(*conn), "ESQ=1 VSV=1 USU=1 GRU=1 PRM=1 ");
}

TEST_P(DatabaseSetup, ALaterVersionIsRefusedUntouched) {
    const std::int64_t later = suite::kSchemaVersion + 1;
    {
        // The block closes this connection before the refusal is tried, so the change is committed
        // and no handle of the test is left open.
        auto conn = suite::openDatabase(database.target(), "ANA");
        conn->execute(Sql{"UPDATE ESQ SET VERSION = "} << later);
    }
    expectRefused("versión " + std::to_string(later));
}

// A database of the first version knew only the four characters of a movement's size: each of
// its movement lines takes the size of the balance it counted for, and the next opening finds
// the database of this version.
TEST_P(DatabaseSetup, ADatabaseOfTheFirstVersionOpensWithTheWholeSizesOfItsMovements) {
    {
        auto conn = suite::openDatabase(database.target(), "ANA");
        // Undoes what the present version added: without the TALLA column and with version 1, the
        // new database passes for one of the first version.
        conn->execute(Sql{"ALTER TABLE MVM DROP COLUMN TALLA"});
        conn->execute(Sql{"UPDATE ESQ SET VERSION = 1"});
        // In these statements a literal is SQL text and a std::string is a value, so sizes such as
        // "34/36" never become part of the SQL. "M" and "MEDIANA" are both there to test that the
        // exact size wins over a longer one.
        for (const char* size : {"34/36", "XXXXS", "M", "MEDIANA"})
            conn->execute(Sql{"INSERT INTO SAI (COMPANIA, BODEGA, ANO, MES, ARTICULO, TALLA) VALUES ("}
                          << std::string{"01"} << ", " << std::string{"01"} << ", " << std::string{"2026"}
                          << ", " << std::string{"03"} << ", " << std::string{"CAMISA"} << ", "
                          << std::string{size} << ")");
        // The cases in turn: two sizes cut to four characters, one that fits whole, one without a
        // balance, and an empty one, which must stay empty although every size begins with it.
        for (const char* cut : {"34/3", "XXXX", "M", "Q", ""})
            conn->execute(Sql{"INSERT INTO MVM (COMPANIA, BODEGA, ANO, MES, ARTICULO, UNDCIAL, DB_CR, "
                              "Q_MVMES) VALUES ("}
                          << std::string{"01"} << ", " << std::string{"01"} << ", " << std::string{"2026"}
                          << ", " << std::string{"03"} << ", " << std::string{"CAMISA"} << ", "
                          << std::string{cut} << ", " << std::string{"CR"} << ", " << 1 << ")");
    }
    auto conn = suite::openDatabase(database.target(), "LUIS");
    std::vector<std::pair<std::string, std::string>> sizes;
    // The inserts leave CNSMVM to the database, and ordering by it gives the lines back in the
    // order they were written.
    for (const auto& m : db::select<suite::Mvm>(*conn, Sql{" ORDER BY CNSMVM"}))
        sizes.emplace_back(m.undcial, m.talla);
    EXPECT_EQ(sizes, (std::vector<std::pair<std::string, std::string>>{
                         {"34/3", "34/36"}, {"XXXX", "XXXXS"}, {"M", "M"}, {"Q", "Q"}, {"", ""}}))
        << "the balance of exactly that size, else the first that begins with it, else the cut size";
    auto versions = db::select<suite::Esq>(*conn, Sql{" ORDER BY VERSION"});
    // The conversion adds a version row and keeps the old one, so by VERSION the present version
    // comes second and ESQ counts 2.
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[1].version, suite::kSchemaVersion);
    EXPECT_EQ(contents(*conn), "ESQ=2 VSV=1 USU=1 GRU=1 PRM=1 ");
    suite::openDatabase(database.target(), "LUIS");
    EXPECT_EQ(contents(*conn), "ESQ=2 VSV=1 USU=1 GRU=1 PRM=1 ") << "opening again writes nothing";
}

TEST_P(DatabaseSetup, TablesWithoutAVersionAreRefusedUntouched) {
    {
        // A table the suite does not know, and no version table: the database is not empty, so it
        // must not be treated as new.
        auto conn = database.connect();
        conn->execute(Sql{"CREATE TABLE OTRA (CODIGO VARCHAR(10))"});
    }
    expectRefused("no registra su versión");
    {
        auto conn = database.connect();
        db::createTables(*conn, {&suite::Esq::table()});  // the version table, but no row in it
    }
    // OTRA is still there, now beside an empty ESQ. A version table without a row must be refused
    // like a missing one, and the refusal may not fill it in.
    expectRefused("no registra su versión");
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseSetup, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

// Only a file can be something other than a database: a server holds databases alone.
TEST(DatabaseSetupFile, AFileThatIsNoDatabaseIsRefusedUntouched) {
    // A plain TEST has no engine parameter, so the engine is named here.
    testsupport::TestDatabase database{db::Engine::Sqlite};
    { std::ofstream{database.target(), std::ios::binary} << "Nómina de dotación, no una base de datos\n"; }
    auto bytes = [&] {
        std::ifstream in{database.target(), std::ios::binary};
        return std::string{std::istreambuf_iterator<char>{in}, {}};
    };
    std::string before = bytes();
    // This refusal is a db::Error, raised for a file the driver cannot read, and not the version
    // message that expectRefused looks for.
    EXPECT_THROW(suite::openDatabase(database.target(), "ANA"), db::Error);
    EXPECT_EQ(bytes(), before);
}

}  // namespace
