// The database layer on both engines: declared records, bound values, the same answers, and
// transactions that keep their word when a write fails.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "runtime/files/spool.hpp"
#include "runtime/values/text.hpp"
#include "support/test_database.hpp"

namespace {

using db::Sql;
using values::Date;

struct Item {                 // a small table in the manner of the suite's
    std::string code;         // code, compared by byte
    std::string description;  // free text
    double quantity = 0;
    std::int64_t state = 0;
    Date delivered;
    static const db::Table<Item>& table() {
        static const db::Table<Item> t{
            "ITEM",
            {db::text("CODE", &Item::code, 13), db::text("DESCRIPTION", &Item::description, 11),
             db::real("QUANTITY", &Item::quantity),
             db::integer("STATE", &Item::state).defaultsTo(db::Value{std::int64_t{1}}),
             db::date("DELIVERED", &Item::delivered), db::twin<Item>("CODE2", "CODE")},
            {db::unique("ITEMLLAVE", {"CODE"}), db::key("ITEMLLAVE1", {"DESCRIPTION"})}};
        return t;
    }
};

struct Movement {  // a table whose rows are numbered by the database
    std::int64_t id = 0;
    std::string note;
    static const db::Table<Movement>& table() {
        static const db::Table<Movement> t{
            "MOVEMENT", {db::identity("ID", &Movement::id), db::text("NOTE", &Movement::note, 41)}, {}};
        return t;
    }
};

class Database : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        conn = database.connect();
        db::createTables(*conn, {&Item::table(), &Movement::table()});
    }
    void add(std::string code, std::string description, double quantity = 0) {
        Item item{std::move(code), std::move(description), quantity, 1, {}};
        db::insert(*conn, item);
    }
    std::int64_t count(const Sql& where = {}) {
        return db::asInteger(conn->single(Sql{"SELECT COUNT(*) FROM ITEM"} << where));
    }

    testsupport::TestDatabase database{GetParam()};
    std::unique_ptr<db::Connection> conn;
};

TEST_P(Database, RecordsRoundTripClippedAndCutToTheirCapacity) {
    Item item{"A1   ", "Camisa de dril azul", 2.5, 1, Date::fromYmd(2026, 2, 28)};
    db::insert(*conn, item);
    auto read = db::fetch<Item>(*conn, {std::string{"A1"}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->code, "A1");
    EXPECT_EQ(read->description, "Camisa de");  // cut to ten characters, then clipped
    EXPECT_DOUBLE_EQ(read->quantity, 2.5);
    EXPECT_EQ(read->delivered, Date::fromYmd(2026, 2, 28));
    EXPECT_EQ(db::asText(conn->single(Sql{"SELECT CODE2 FROM ITEM"})), "A1");

    read->description = "Peñasco Ñuñoa";  // cut at ten characters, not inside the "ñ"
    read->delivered = Date{};
    EXPECT_TRUE(db::update(*conn, *read));
    auto again = db::fetch<Item>(*conn, {std::string{"A1 "}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->description, "Peñasco Ñu");
    EXPECT_TRUE(again->delivered.isNull());
    EXPECT_EQ(count(Sql{" WHERE DELIVERED IS NULL"}), 1);

    EXPECT_TRUE(db::remove(*conn, *again));
    EXPECT_FALSE(db::fetch<Item>(*conn, {std::string{"A1"}}));
    EXPECT_FALSE(db::update(*conn, *again));
}

TEST_P(Database, BlankAndEmptyAreOneValueAndDefaultsApply) {
    add("B1", " ");
    EXPECT_EQ(count(Sql{" WHERE DESCRIPTION = "} << std::string{"   "}), 1);
    EXPECT_EQ(count(Sql{" WHERE DESCRIPTION = "} << std::string{}), 1);
    conn->execute(Sql{"INSERT INTO ITEM (CODE) VALUES ("} << std::string{"B2"} << ")");
    auto b2 = db::fetch<Item>(*conn, {std::string{"B2"}});
    ASSERT_TRUE(b2);
    EXPECT_EQ(b2->state, 1);
    EXPECT_EQ(b2->description, "");
}

TEST_P(Database, HostileTextsStayValues) {
    const std::string hostile = "x' OR '1'='1; DROP TABLE ITEM; --";
    add("H1", hostile);
    EXPECT_EQ(count(Sql{" WHERE DESCRIPTION = "} << hostile), 0);  // stored cut to ten characters
    EXPECT_EQ(count(Sql{" WHERE CODE = "} << hostile), 0);
    EXPECT_EQ(count(), 1);
    add("H2", "50%_off");
    EXPECT_EQ(count(Sql{" WHERE DESCRIPTION LIKE "} << std::string{"50%"}), 1);
    EXPECT_THROW(Sql::identifier("CODE; DROP TABLE ITEM"), std::invalid_argument);
    EXPECT_THROW(Sql::identifier("CODE'"), std::invalid_argument);
    // Shown statements write values as quoted literals.
    EXPECT_EQ((Sql{"SELECT * FROM ITEM WHERE CODE = "} << std::string{"O'Neil"}).render(conn->dialect()),
              "SELECT * FROM ITEM WHERE CODE = 'O''Neil'");
}

TEST_P(Database, ABulkLoadStoresEveryValueAsDataInsideItsTransaction) {
    // Texts with the characters that separate or escape values in a bulk load, a null date, and
    // texts longer than their column.
    std::vector<Item> items{
        {"T1", "a\tb\nc\\d\re", 1.25, 3, Date::fromYmd(2026, 3, 1)},
        {"T2", "x' OR '1'='1", -2, 0, {}},
        {"T3  ", "\\N", 0, 1, Date::fromYmd(2025, 12, 31)},
        {"T4", "Peñasco Ñuñoa", 1e-3, 7, {}},
    };
    {
        db::Transaction tx{*conn};
        db::load(*conn, items);
        tx.commit();
    }
    auto read = db::select<Item>(*conn, Sql{" ORDER BY CODE"});
    ASSERT_EQ(read.size(), items.size());
    const char* stored[] = {"a\tb\nc\\d\re", "x' OR '1'=", "\\N", "Peñasco Ñu"};  // cut to ten
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(read[i].code, std::string{values::clip(items[i].code)});
        EXPECT_EQ(read[i].description, stored[i]) << i;
        EXPECT_DOUBLE_EQ(read[i].quantity, items[i].quantity);
        EXPECT_EQ(read[i].state, items[i].state);
        EXPECT_EQ(read[i].delivered, items[i].delivered);
    }
    EXPECT_EQ(count(Sql{" WHERE DELIVERED IS NULL"}), 2);
    EXPECT_EQ(db::asText(conn->single(Sql{"SELECT CODE2 FROM ITEM WHERE CODE = "} << std::string{"T3"})),
              "T3");

    // A load that breaks a key leaves nothing, and the connection goes on working.
    std::vector<Item> clash{{"T5", "nuevo", 0, 1, {}}, {"T1", "repetido", 0, 1, {}}};
    {
        db::Transaction tx{*conn};
        EXPECT_THROW(db::load(*conn, clash), db::Error);
    }
    EXPECT_EQ(count(), 4);
    conn->faults().failWrite(1);
    EXPECT_THROW(db::load(*conn, clash), db::Error) << "a load is a write that tests can fail";
    add("T6", "sigue");
    EXPECT_EQ(count(), 5);
}

// A statement read around other statements gives every row whole, in order, with every kind of
// value, also when the rows it had to set aside went to the spill file.
TEST_P(Database, ACursorReadAroundOtherStatementsGivesEveryRowWhole) {
    for (int i = 0; i < 300; ++i) {
        Item item{"C" + std::to_string(1000 + i), i % 3 ? "Año " + std::to_string(i) : "", i * 1.5 - 7, i,
                  i % 4 ? Date::fromYmd(2026, 1, 1 + i % 28) : Date{}};
        db::insert(*conn, item);
    }
    std::size_t threshold = files::spoolThreshold();
    for (std::size_t spill : {std::size_t{64} << 20, std::size_t{0}}) {
        files::setSpoolThreshold(spill);
        auto cursor = conn->query(
            Sql{"SELECT CODE, DESCRIPTION, QUANTITY, STATE, DELIVERED, NULL FROM ITEM ORDER BY CODE"});
        db::Row row;
        int at = 0;
        while (cursor->next(row)) {
            // A statement in between, as a report that looks something up while it reads.
            if (at == 5) {
                EXPECT_EQ(count(), 300);
            }
            ASSERT_EQ(row.size(), 6u);
            EXPECT_EQ(db::asText(row[0]), "C" + std::to_string(1000 + at));
            EXPECT_EQ(db::asText(row[1]), at % 3 ? "Año " + std::to_string(at) : "");
            EXPECT_DOUBLE_EQ(db::asReal(row[2]), at * 1.5 - 7);
            EXPECT_EQ(db::asInteger(row[3]), at);
            EXPECT_EQ(db::asDate(row[4]), at % 4 ? Date::fromYmd(2026, 1, 1 + at % 28) : Date{});
            EXPECT_TRUE(std::holds_alternative<db::Null>(row[5]));
            ++at;
        }
        EXPECT_EQ(at, 300) << "spill " << spill;
    }
    files::setSpoolThreshold(threshold);
}

TEST_P(Database, BothEnginesGiveTheSameAnswers) {
    for (auto code : {"b", "B", "a10", "a1", "Z", "ñ"}) add(code, "x");
    std::vector<std::string> order;
    for (const auto& item : db::select<Item>(*conn, Sql{" ORDER BY CODE"})) order.push_back(item.code);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "Z", "a1", "a10", "b", "ñ"}));  // by byte

    add("D1", "Pantalón");
    add("D2", "PANTALON");
    add("D3", "pantaleta");
    EXPECT_EQ(count(Sql{" WHERE "} << conn->dialect().folded(Sql{"DESCRIPTION"}) << " LIKE "
                                   << values::fold("PANTALÓN") + "%"),
              2);

    EXPECT_TRUE(std::holds_alternative<db::Null>(
        conn->single(Sql{"SELECT MAX(QUANTITY) FROM ITEM WHERE CODE = "} << std::string{"none"})));
    EXPECT_EQ(db::asReal(conn->single(Sql{"SELECT COALESCE(SUM(QUANTITY), 0) FROM ITEM WHERE CODE = "}
                                      << std::string{"none"})),
              0.0);
}

// Descriptions sort as a clerk reads them, the same on both engines, while codes keep their bytes.
TEST_P(Database, DescriptionsSortAsAClerkReadsThem) {
    const std::vector<std::string> read{"Ácido", "agua", "elástico", "Émbolo", "Nube",
                                        "nylon", "ñame", "Ñandú",    "oso",    "zapato"};
    for (std::size_t i = read.size(); i-- > 0;) add("K" + std::to_string(i), read[i]);
    std::vector<std::string> order;
    for (const auto& item : db::select<Item>(
             *conn, Sql{" ORDER BY "} << conn->dialect().readingOrder(Sql{"DESCRIPTION"}) << ", CODE"))
        order.push_back(item.description);
    EXPECT_EQ(order, read);

    // The engine's form of the key is the program's, letter by letter.
    const std::string letters = "AZaz09 -ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÑñÇçÝýÿMmNnOo€";
    EXPECT_EQ(db::asText(conn->single(Sql{"SELECT "} << conn->dialect().readingOrder(Sql{} << letters))),
              values::readingKey(letters));
}

TEST_P(Database, IdentitiesAreGivenByTheDatabase) {
    Movement first{0, "uno"}, second{0, "dos"};
    db::insert(*conn, first);
    db::insert(*conn, second);
    EXPECT_GT(first.id, 0);
    EXPECT_EQ(second.id, first.id + 1);
    auto read = db::fetch<Movement>(*conn, {second.id});  // keyed by its number
    ASSERT_TRUE(read);
    EXPECT_EQ(read->note, "dos");
}

TEST_P(Database, TransactionsRollBackUnlessCommitted) {
    {
        db::Transaction tx{*conn};
        add("T1", "a");
    }
    EXPECT_EQ(count(), 0);
    {
        db::Transaction outer{*conn};
        add("T2", "a");
        {
            db::Transaction inner{*conn};
            add("T3", "b");
        }  // only the inner part is undone
        outer.commit();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(conn->transactionDepth(), 0);
}

TEST_P(Database, AFailedWriteLeavesTheTransactionUndone) {
    for (int failing = 1; failing <= 4; ++failing) {
        conn->faults().failWrite(failing);
        try {
            db::Transaction tx{*conn};
            add("F1", "a");
            add("F2", "b");
            add("F3", "c");
            tx.commit();
        } catch (const db::Error&) {
        }
        conn->faults().failWrite(0);
        // All or nothing: the fourth write is the commit itself.
        EXPECT_EQ(count(), 0) << "failing write " << failing;
    }
    add("F1", "a");
    EXPECT_THROW(add("F1", "again"), db::Error) << "the unique key holds";
}

TEST_P(Database, AStartThatFailsOpensNoTransactionAndASavepointIsNoStart) {
    const int seen = conn->faults().beginsSeen();
    conn->faults().failBegin(2);
    {
        db::Transaction first{*conn};
        db::Transaction inner{*conn};  // a savepoint: not counted
        add("B1", "a");
        inner.commit();
        first.commit();
    }
    EXPECT_THROW(db::Transaction{*conn}, db::Error) << "the second start fails";
    EXPECT_EQ(conn->transactionDepth(), 0) << "no transaction is left half open";
    EXPECT_EQ(conn->faults().beginsSeen() - seen, 2);
    // Outside a transaction each write stands by itself, and the next start works.
    add("B2", "b");
    {
        db::Transaction again{*conn};
        add("B3", "c");
        again.commit();
    }
    EXPECT_EQ(count(), 3);
}

TEST_P(Database, WritesWhileReadingOnOneConnection) {
    for (int i = 0; i < 250; ++i) add("R" + std::to_string(1000 + i), "x", i);
    int seen = 0;
    db::forEach<Item>(*conn, Sql{" ORDER BY CODE"}, [&](const Item& item) {
        ++seen;
        conn->execute(Sql{"UPDATE ITEM SET STATE = 2 WHERE CODE = "} << item.code);
    });
    EXPECT_EQ(seen, 250);
    EXPECT_EQ(count(Sql{" WHERE STATE = 2"}), 250);
}

TEST_P(Database, TwoConnectionsSeeCommittedWorkOnly) {
    auto other = database.connect();
    db::Transaction tx{*conn};
    add("C1", "a");
    EXPECT_EQ(db::asInteger(other->single(Sql{"SELECT COUNT(*) FROM ITEM"})), 0);
    tx.commit();
    EXPECT_EQ(db::asInteger(other->single(Sql{"SELECT COUNT(*) FROM ITEM"})), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, Database, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

TEST(DatabaseTargets, BadTargetsAreRefusedWithOneClearLine) {
    auto folder = std::filesystem::temp_directory_path() / "dotacion_bad_targets";
    std::filesystem::create_directories(folder);
    auto notDb = folder / "notes.db";
    std::ofstream{notDb} << "this is a letter, not a database, and it is long enough to have a header";
    auto before = std::filesystem::file_size(notDb);
    EXPECT_THROW(db::open(notDb.string()), db::Error);
    EXPECT_EQ(std::filesystem::file_size(notDb), before);
    EXPECT_THROW(db::open("/proc/no-such-folder/x.db"), db::Error);
    try {
        db::open("postgresql://nobody:secret-word@127.0.0.1:1/none?connect_timeout=2");
        FAIL() << "an unreachable server opened";
    } catch (const db::Error& e) {
        EXPECT_NE(std::string{e.what()}.find("No se pudo conectar"), std::string::npos);
        EXPECT_EQ(std::string{e.what()}.find("secret-word"), std::string::npos) << "the password never shows";
    }
    std::filesystem::remove_all(folder);
}

// A new file goes into the write-ahead log while another connection holds a transaction open on
// it, as when two programs open a new database together: the switch waits for that transaction
// instead of failing at once with "database is locked".
TEST(SqliteLog, TheSwitchIntoTheLogWaitsForAnotherConnectionsTransaction) {
    testsupport::TestDatabase database{db::Engine::Sqlite};
    auto holder = database.connect();
    auto other = database.connect();
    holder->execute(Sql{"CREATE TABLE T (X INTEGER)"});
    std::atomic<bool> held{false};
    std::thread transaction{[&] {
        db::Transaction tx{*holder};
        holder->firstRow(Sql{"SELECT COUNT(*) FROM T"});
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds{300});
        tx.commit();
    }};
    while (!held) std::this_thread::yield();
    std::string failure;
    try {
        db::useWriteAheadLog(*other);
    } catch (const db::Error& e) {
        failure = e.driverMessage;
    }
    transaction.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(db::asText(other->single(Sql{"PRAGMA journal_mode"})), "wal");
}

}  // namespace
