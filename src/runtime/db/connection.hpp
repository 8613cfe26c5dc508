#pragma once
// One connection to the suite's database, on SQLite or PostgreSQL, behind one interface.
//
// A connection belongs to one thread (each menu option opens its own). Every failure throws
// db::Error, which carries the driver's message and the statement as the user may see it.
// Writes pass through a FaultPlan, so that tests can fail the first write, then the second, and
// so on, and check the data after each.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/db/sql.hpp"
#include "runtime/db/table.hpp"
#include "runtime/db/value.hpp"

namespace db {

enum class Engine { Sqlite, Postgres };

// What differs between the engines, in one place.
class Dialect {
  public:
    virtual ~Dialect() = default;
    virtual Engine engine() const = 0;
    virtual std::string placeholder(int index) const = 0;  // index from 0
    // A literal for a value, as FNSQLFMT writes it in shown statements.
    virtual std::string literal(const Value& value) const;
    // The expression lower-cased without accents, for description searches.
    virtual Sql folded(const Sql& expression) const = 0;
    // The expression as an order item by which descriptions sort as a clerk reads them
    // (values::readingKey), compared by byte: both engines give the same order. Codes keep
    // their own order, by byte.
    virtual Sql readingOrder(const Sql& expression) const = 0;
    // The suffix that locks the selected rows for the rest of the transaction ("" where the whole
    // database is locked by the transaction itself).
    virtual Sql lockRows() const = 0;
    // A statement that waits for and then holds, until the transaction ends, a lock that every
    // connection to the same database asking for the same `name` shares: two processes that set
    // up one database take turns. Empty where a write transaction is exclusive by itself.
    virtual Sql exclusiveLock(std::string_view name) const = 0;
};

struct Error : std::runtime_error {
    Error(std::string message, std::string stmt, std::string tbl = {});
    std::string driverMessage;  // the engine's own words
    std::string statement;      // rendered with its values, for the stop message and the clipboard
    std::string table;          // prefix of the table concerned, when known
    bool connectionLost = false;
};

// Fails chosen writes, and chosen starts of a unit of work, for tests of what survives a
// failure. Thread-safe.
class FaultPlan {
  public:
    // Fail the n-th write from now (1 = the next one); 0 disarms.
    void failWrite(int n) { writes_.arm(n); }
    // Called before each write; throws when the countdown reaches it.
    void beforeWrite(const std::string& statement);
    int writesSeen() const { return writes_.seen(); }

    // Fail the n-th start of a transaction from now (its BEGIN; a savepoint inside one is not a
    // start); 0 disarms. Writes and starts are counted apart.
    void failBegin(int n) { begins_.arm(n); }
    // Called before each BEGIN; throws when the countdown reaches it.
    void beforeBegin(const std::string& command);
    int beginsSeen() const { return begins_.seen(); }

  private:
    class Countdown {
      public:
        void arm(int n) { left_.store(n); }
        // Counts one more; true when it is the one armed for.
        bool reached();
        int seen() const { return seen_.load(); }

      private:
        std::atomic<int> left_{0};
        std::atomic<int> seen_{0};
    };
    Countdown writes_;
    Countdown begins_;
};

using Row = std::vector<Value>;

class Cursor {
  public:
    virtual ~Cursor() = default;
    virtual bool next(Row& row) = 0;  // false at the end
};

class Connection {
  public:
    virtual ~Connection() = default;

    virtual const Dialect& dialect() const = 0;
    Engine engine() const { return dialect().engine(); }
    // What the user is told the database is ("archivo.db", "servidor/base").
    virtual std::string description() const = 0;
    // The login of a server database; empty for an embedded one.
    virtual std::string login() const = 0;

    std::unique_ptr<Cursor> query(const Sql& statement);
    std::vector<Row> rows(const Sql& statement);
    std::optional<Row> firstRow(const Sql& statement);
    // A single value: no row or NULL reads as Null.
    Value single(const Sql& statement);
    // A statement that changes rows; returns how many.
    std::int64_t execute(const Sql& statement);
    // An INSERT that returns the identity given to the row.
    std::int64_t insertReturning(const Sql& statement, const std::string& identityColumn);
    // Loads many rows into one table, inside the caller's transaction, the fastest way the
    // engine has: COPY on PostgreSQL, one prepared INSERT stepped for each row on SQLite. Each
    // row holds one value per column, in `columns` order (plain names); texts are clipped and a
    // null date is NULL, as when bound. Values travel as data, never as SQL. Counts as one write.
    void load(std::string_view table, const std::vector<std::string>& columns, const std::vector<Row>& rows);

    // Transactions; nested calls become savepoints. A write transaction on SQLite takes the
    // database's write lock at once, so that two writers never deadlock half-way.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }

    FaultPlan& faults() { return faults_; }
    // Statements sent since the connection opened (for tests of statements per row).
    std::int64_t statementsSent() const { return statements_; }

  protected:
    virtual std::unique_ptr<Cursor> doQuery(const Sql& statement) = 0;
    virtual std::int64_t doExecute(const Sql& statement) = 0;
    virtual std::int64_t doInsertReturning(const Sql& statement, const std::string& identityColumn) = 0;
    virtual void doLoad(std::string_view table, const std::vector<std::string>& columns,
                        const std::vector<Row>& rows) = 0;
    virtual void doRaw(const char* command) = 0;  // BEGIN, COMMIT, SAVEPOINT…
    virtual const char* beginCommand() const { return "BEGIN"; }

  private:
    FaultPlan faults_;
    int depth_ = 0;
    std::int64_t statements_ = 0;
};

// Opens "postgresql://…" / "postgres://…" on the server, anything else as an SQLite file.
// Throws db::Error with a clear message when the database can't be reached or opened.
std::unique_ptr<Connection> open(const std::string& target);

// A transaction that rolls back unless committed.
class Transaction {
  public:
    explicit Transaction(Connection& connection) : connection_{connection} { connection_.begin(); }
    ~Transaction() {
        if (!done_) try {
                connection_.rollback();
            } catch (...) {
            }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        connection_.commit();
        done_ = true;
    }

  private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace db
