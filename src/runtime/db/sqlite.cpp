// The embedded engine: one SQLite file in WAL mode, shared by the options of one process and by
// other processes on the same machine.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "runtime/db/engines.hpp"
#include "runtime/values/text.hpp"

namespace db {
namespace {

// How long a connection waits for a lock that another one holds.
constexpr int kBusyTimeoutMs = 15000;

class SqliteDialect final : public Dialect {
  public:
    Engine engine() const override { return Engine::Sqlite; }
    // Positional: every value of a statement appears once, in order. SQLite looks each numbered
    // "?N" up among the ones before it, which makes a statement of many values slow to prepare.
    std::string placeholder(int) const override { return "?"; }
    Sql folded(const Sql& expression) const override { return Sql{"qv_fold("} << expression << ")"; }
    Sql readingOrder(const Sql& expression) const override { return Sql{"qv_order("} << expression << ")"; }
    Sql lockRows() const override { return {}; }
    // BEGIN IMMEDIATE already takes the file's one write lock.
    Sql exclusiveLock(std::string_view) const override { return {}; }
};

void foldFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const unsigned char* text = sqlite3_value_text(argv[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    std::string folded = values::fold(reinterpret_cast<const char*>(text));
    sqlite3_result_text(context, folded.c_str(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

void readingKeyFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const unsigned char* text = sqlite3_value_text(argv[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    std::string key = values::readingKey(reinterpret_cast<const char*>(text));
    sqlite3_result_text(context, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

class SqliteCursor final : public Cursor {
  public:
    SqliteCursor(sqlite3* handle, sqlite3_stmt* statement, std::string rendered)
        : handle_{handle}, statement_{statement}, rendered_{std::move(rendered)} {}
    ~SqliteCursor() override { sqlite3_finalize(statement_); }

    bool next(Row& row) override {
        if (done_) return false;
        int rc = step();
        if (rc == SQLITE_DONE) {
            done_ = true;
            return false;
        }
        if (rc != SQLITE_ROW) throw Error{sqlite3_errmsg(handle_), rendered_};
        int n = sqlite3_column_count(statement_);
        row.assign(static_cast<std::size_t>(n), Null{});
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(statement_, i)) {
                case SQLITE_INTEGER:
                    row[i] = static_cast<std::int64_t>(sqlite3_column_int64(statement_, i));
                    break;
                case SQLITE_FLOAT:
                    row[i] = sqlite3_column_double(statement_, i);
                    break;
                case SQLITE_TEXT:
                    row[i] = std::string{reinterpret_cast<const char*>(sqlite3_column_text(statement_, i)),
                                         static_cast<std::size_t>(sqlite3_column_bytes(statement_, i))};
                    break;
                case SQLITE_BLOB:
                    row[i] = std::string{static_cast<const char*>(sqlite3_column_blob(statement_, i)),
                                         static_cast<std::size_t>(sqlite3_column_bytes(statement_, i))};
                    break;
                default:
                    row[i] = Null{};
            }
        }
        return true;
    }

  private:
    // SQLite answers "busy" without its busy wait where waiting could deadlock: a statement that
    // must turn its read lock into a write lock while another connection holds a transaction
    // (switching a new file into the write-ahead log does). Outside a transaction of ours, and
    // before any row came back, the statement holds nothing when it fails, so it is run again
    // for as long as the busy wait would have waited.
    int step() {
        if (stepped_) return sqlite3_step(statement_);
        stepped_ = true;
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds{kBusyTimeoutMs};
        int rc = sqlite3_step(statement_);
        auto pause = std::chrono::milliseconds{1};
        while ((rc & 0xff) == SQLITE_BUSY && sqlite3_get_autocommit(handle_) && Clock::now() < deadline) {
            sqlite3_reset(statement_);
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds{50});
            rc = sqlite3_step(statement_);
        }
        return rc;
    }

    sqlite3* handle_;
    sqlite3_stmt* statement_;
    std::string rendered_;
    bool done_ = false;
    bool stepped_ = false;
};

class SqliteConnection final : public Connection {
  public:
    explicit SqliteConnection(const std::string& path) : path_{path} {
        int rc = sqlite3_open_v2(path.c_str(), &handle_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string message = handle_ ? sqlite3_errmsg(handle_) : "sin memoria";
            sqlite3_close(handle_);
            throw Error{"No se pudo abrir la base de datos " + path + ": " + message, {}};
        }
        sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
        sqlite3_create_function(handle_, "qv_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                foldFunction, nullptr, nullptr);
        sqlite3_create_function(handle_, "qv_order", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                readingKeyFunction, nullptr, nullptr);
        try {
            // Reading the schema proves the file is a database before anything is written.
            raw("SELECT COUNT(*) FROM sqlite_master");
            // Long runs write tens of thousands of rows into tables of millions: a page cache of up
            // to 16 MiB keeps the indexes they use most in memory instead of the default 2 MiB.
            // The same bound is what SQLite sorts in memory before it sorts on disk, so a larger
            // cache makes a long report's memory grow with its rows; at a million assignments
            // 64 MiB made the generation no faster than 16.
            raw("PRAGMA cache_size = -16384");
        } catch (const Error& e) {
            sqlite3_close(handle_);
            throw Error{"No se pudo abrir la base de datos " + path + ": " + e.driverMessage, {}};
        }
    }
    ~SqliteConnection() override { sqlite3_close_v2(handle_); }

    const Dialect& dialect() const override { return dialect_; }
    std::string description() const override { return std::filesystem::path{path_}.filename().string(); }
    std::string login() const override { return {}; }

  protected:
    std::unique_ptr<Cursor> doQuery(const Sql& statement) override {
        return std::make_unique<SqliteCursor>(handle_, prepare(statement), statement.render(dialect_));
    }

    std::int64_t doExecute(const Sql& statement) override {
        SqliteCursor cursor{handle_, prepare(statement), statement.render(dialect_)};
        Row row;
        while (cursor.next(row)) {
        }
        return sqlite3_changes64(handle_);
    }

    std::int64_t doInsertReturning(const Sql& statement, const std::string&) override {
        doExecute(statement);
        return sqlite3_last_insert_rowid(handle_);
    }

    // One statement prepared once and stepped for every row.
    void doLoad(std::string_view table, const std::vector<std::string>& columns,
                const std::vector<Row>& rows) override {
        std::string text = "INSERT INTO " + std::string{table} + " (";
        for (std::size_t i = 0; i < columns.size(); ++i) text += (i ? ", " : "") + columns[i];
        text += ") VALUES (";
        for (std::size_t i = 0; i < columns.size(); ++i) text += (i ? ", ?" : "?");
        text += ")";
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(handle_, text.c_str(), static_cast<int>(text.size()), &prepared, nullptr) !=
            SQLITE_OK)
            throw Error{sqlite3_errmsg(handle_), text};
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned{prepared, sqlite3_finalize};
        for (const Row& row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i)
                if (bind(prepared, static_cast<int>(i + 1), row[i]) != SQLITE_OK)
                    throw Error{sqlite3_errmsg(handle_), text};
            if (sqlite3_step(prepared) != SQLITE_DONE) throw Error{sqlite3_errmsg(handle_), text};
            sqlite3_reset(prepared);
        }
    }

    void doRaw(const char* command) override { raw(command); }
    const char* beginCommand() const override { return "BEGIN IMMEDIATE"; }

  private:
    void raw(const char* command) {
        char* message = nullptr;
        if (sqlite3_exec(handle_, command, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message ? message : sqlite3_errmsg(handle_);
            sqlite3_free(message);
            throw Error{text, command};
        }
    }

    sqlite3_stmt* prepare(const Sql& statement) {
        std::string text = statement.text(dialect_);
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(handle_, text.c_str(), static_cast<int>(text.size()), &prepared, nullptr) !=
            SQLITE_OK)
            throw Error{sqlite3_errmsg(handle_), statement.render(dialect_)};
        int index = 1;
        for (const Value& v : statement.parameters()) {
            if (bind(prepared, index, v) != SQLITE_OK) {
                sqlite3_finalize(prepared);
                throw Error{sqlite3_errmsg(handle_), statement.render(dialect_)};
            }
            ++index;
        }
        return prepared;
    }

    static int bind(sqlite3_stmt* prepared, int index, const Value& v) {
        if (auto i = std::get_if<std::int64_t>(&v)) return sqlite3_bind_int64(prepared, index, *i);
        if (auto d = std::get_if<double>(&v)) return sqlite3_bind_double(prepared, index, *d);
        if (auto s = std::get_if<std::string>(&v)) {
            std::string_view clipped = values::clip(*s);
            // An empty view may have no storage; bind a real empty text, never NULL.
            return sqlite3_bind_text(prepared, index, clipped.empty() ? "" : clipped.data(),
                                     static_cast<int>(clipped.size()), SQLITE_TRANSIENT);
        }
        if (auto date = std::get_if<values::Date>(&v)) {
            if (date->isNull()) return sqlite3_bind_null(prepared, index);
            std::string iso = date->iso();
            return sqlite3_bind_text(prepared, index, iso.c_str(), static_cast<int>(iso.size()),
                                     SQLITE_TRANSIENT);
        }
        if (auto t = std::get_if<values::Time>(&v)) return sqlite3_bind_int64(prepared, index, t->value());
        return sqlite3_bind_null(prepared, index);
    }

    std::string path_;
    sqlite3* handle_ = nullptr;
    SqliteDialect dialect_;
};

}  // namespace

std::unique_ptr<Connection> openSqlite(const std::string& path) {
    return std::make_unique<SqliteConnection>(path);
}

}  // namespace db
