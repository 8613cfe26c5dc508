// The server engine: PostgreSQL through libpq, for an office of several users.
//
// Rows stream one at a time. When a statement is sent while a cursor is still open on the same
// connection, the cursor first takes the rest of its rows into memory, so that callers may write
// while they read, as they can on the embedded engine.

#include <libpq-fe.h>

#include <cstdlib>
#include <deque>
#include <exception>

#include "runtime/db/engines.hpp"
#include "runtime/files/spool.hpp"
#include "runtime/values/text.hpp"

namespace db {
namespace {

// Type numbers of the server's built-in types that the program binds and reads.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700, kDate = 1082;

class PostgresDialect final : public Dialect {
  public:
    Engine engine() const override { return Engine::Postgres; }
    std::string placeholder(int index) const override { return "$" + std::to_string(index + 1); }
    Sql folded(const Sql& expression) const override { return Sql{"qv_fold("} << expression << ")"; }
    // values::readingKey letter by letter, written out so that it needs nothing of the server but
    // translate(): a database made before it orders as well.
    Sql readingOrder(const Sql& expression) const override {
        return Sql{"translate("} << expression
                                 << ", "
                                    "'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÀÁÂÃÄÅàáâãäåÈÉÊËèéê"
                                    "ëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÑñÇçÝýÿ', "
                                    "'abcdefghijklmnpqrstuvwxyz{abcdefghijklmnpqrstuvwxyz{"
                                    "aaaaaaaaaaaaeeeeeeeeiiiiiiiippppppppppvvvvvvvvoocczzz') COLLATE \"C\"";
    }
    Sql lockRows() const override { return Sql{" FOR UPDATE"}; }
    // Advisory locks are counted per database of the server; the schema in use is part of the
    // name, so that databases kept as schemas of one server database do not wait on each other.
    Sql exclusiveLock(std::string_view name) const override {
        return Sql{"SELECT pg_advisory_xact_lock(hashtext(COALESCE(CAST(current_schema() AS TEXT), '') || "
                   "':' || CAST("}
               << std::string{name} << " AS TEXT)))";
    }
};

// The driver's message on one line: it breaks its messages into indented lines.
std::string clean(const char* message) {
    std::string text;
    for (const char* c = message ? message : ""; *c; ++c) {
        bool blank = *c == '\n' || *c == '\t' || *c == '\r' || *c == ' ';
        if (blank) {
            if (!text.empty() && text.back() != ' ') text += ' ';
        } else {
            text += *c;
        }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

Value readValue(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column)) return Null{};
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
        case kInt2:
        case kInt4:
        case kInt8:
            return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return std::strtod(text, nullptr);
        case kBool:
            return static_cast<std::int64_t>(text[0] == 't' ? 1 : 0);
        case kDate:
            return values::Date::fromIso(text).value_or(values::Date{}).isNull()
                       ? Value{Null{}}
                       : Value{*values::Date::fromIso(text)};
        default:
            return std::string{text, static_cast<std::size_t>(PQgetlength(result, row, column))};
    }
}

class PostgresConnection;

class PostgresCursor final : public Cursor {
  public:
    PostgresCursor(PostgresConnection& owner, PGconn* handle, std::string rendered);
    ~PostgresCursor() override;
    bool next(Row& row) override;
    // Takes every remaining row and frees the connection for other statements. The rows are kept
    // compactly and spill to a temporary file past the spool's threshold (files::Spool), so a
    // long statement read around other statements does not come to be held whole in memory.
    void bufferRest();

  private:
    bool fetch(Row* row);  // one row from the server; false at the end
    PostgresConnection& owner_;
    PGconn* handle_;
    std::string rendered_;
    files::Spool buffered_;
    std::size_t nextBuffered_ = 0;
    std::string bytes_;
    bool streaming_ = true;
};

// What the clerk reads first when the server went away in mid-run; the driver's own words follow,
// for whoever supports the office. Short enough that a result row's forty characters keep it.
constexpr const char* kLost = "Conexión perdida con el servidor";

class PostgresConnection final : public Connection {
  public:
    explicit PostgresConnection(const std::string& url) {
        // A server that cannot be reached is told within seconds rather than when the system
        // gives up; a connect_timeout in the URL comes later in the list and wins.
        const char* keywords[] = {"connect_timeout", "dbname", nullptr};
        const char* values[] = {"10", url.c_str(), nullptr};
        handle_ = PQconnectdbParams(keywords, values, 1);
        if (PQstatus(handle_) != CONNECTION_OK) {
            std::string message = clean(PQerrorMessage(handle_));
            PQfinish(handle_);
            throw Error{"No se pudo conectar con el servidor de base de datos: " + message, {}};
        }
        startSession();
        description_ = std::string{PQhost(handle_) ? PQhost(handle_) : ""} + "/" + PQdb(handle_);
        login_ = PQuser(handle_);
    }
    ~PostgresConnection() override {
        // A cursor still open keeps the rows it has not read yet; a server already gone leaves it
        // with those it had, and the connection closes all the same.
        try {
            if (active_) active_->bufferRest();
        } catch (const std::exception&) {
        }
        PQfinish(handle_);
    }

    const Dialect& dialect() const override { return dialect_; }
    std::string description() const override { return description_; }
    std::string login() const override { return login_; }

    void release(PostgresCursor* cursor) {
        if (active_ == cursor) active_ = nullptr;
    }

    [[noreturn]] void fail(const std::string& rendered) {
        bool lost = PQstatus(handle_) != CONNECTION_OK;
        std::string said = clean(PQerrorMessage(handle_));
        Error error{lost ? std::string{kLost} +
                               ". Lo que estaba en curso no se guardó; inténtelo de nuevo cuando el servidor "
                               "vuelva a estar disponible (" +
                               said + ")"
                         : said,
                    rendered};
        error.connectionLost = lost;
        throw error;
    }

  protected:
    std::unique_ptr<Cursor> doQuery(const Sql& statement) override {
        idle();
        send(statement);
        if (!PQsetSingleRowMode(handle_)) fail(statement.render(dialect_));
        auto cursor = std::make_unique<PostgresCursor>(*this, handle_, statement.render(dialect_));
        active_ = cursor.get();
        return cursor;
    }

    std::int64_t doExecute(const Sql& statement) override {
        idle();
        PGresult* result = run(statement);
        std::int64_t changed = std::strtoll(PQcmdTuples(result), nullptr, 10);
        PQclear(result);
        return changed;
    }

    std::int64_t doInsertReturning(const Sql& statement, const std::string& identityColumn) override {
        idle();
        PGresult* result = run(Sql{statement} << " RETURNING " << Sql::identifier(identityColumn));
        std::int64_t id = PQntuples(result) > 0 ? std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10) : 0;
        PQclear(result);
        return id;
    }

    void doRaw(const char* command) override {
        idle();
        raw(command);
    }

    // COPY in the text format: a tab between values, a newline after each row, \N for NULL, and
    // the characters that would end a value escaped.
    void doLoad(std::string_view table, const std::vector<std::string>& columns,
                const std::vector<Row>& rows) override {
        idle();
        std::string command = "COPY " + std::string{table} + " (";
        for (std::size_t i = 0; i < columns.size(); ++i) command += (i ? ", " : "") + columns[i];
        command += ") FROM STDIN";
        PGresult* started = PQexec(handle_, command.c_str());
        auto status = PQresultStatus(started);
        PQclear(started);
        if (status != PGRES_COPY_IN) fail(command);
        std::string buffer;
        bool sent = true;
        auto flush = [&] {
            if (sent && !buffer.empty())
                sent = PQputCopyData(handle_, buffer.data(), static_cast<int>(buffer.size())) == 1;
            buffer.clear();
        };
        for (const Row& row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i) buffer += '\t';
                appendCopyValue(buffer, row[i]);
            }
            buffer += '\n';
            if (buffer.size() > (1 << 18)) flush();
        }
        flush();
        if (PQputCopyEnd(handle_, sent ? nullptr : "envío interrumpido") != 1) fail(command);
        bool ok = sent;
        while (PGresult* result = PQgetResult(handle_)) {
            if (PQresultStatus(result) != PGRES_COMMAND_OK) ok = false;
            PQclear(result);
        }
        if (!ok) fail(command);
    }

    static void appendCopyValue(std::string& out, const Value& v) {
        if (std::holds_alternative<Null>(v)) {
            out += "\\N";
            return;
        }
        if (auto d = std::get_if<values::Date>(&v)) {
            if (d->isNull()) {
                out += "\\N";
                return;
            }
            out += d->iso();
            return;
        }
        if (!std::holds_alternative<std::string>(v)) {
            out += asText(v);
            return;
        }
        for (char c : values::clip(std::get<std::string>(v))) {
            switch (c) {
                case '\\':
                    out += "\\\\";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                default:
                    out += c;
            }
        }
    }

  private:
    // Before each statement: the cursor still open gives up the connection, and a connection the
    // server dropped is made anew, but only between transactions. A transaction open when it was
    // lost is gone with it, so each of its later statements fails, its commit included, until it
    // is rolled back; otherwise its remaining statements would run, and commit, one by one.
    void idle() {
        if (active_) active_->bufferRest();
        if (PQstatus(handle_) == CONNECTION_OK) return;
        if (transactionDepth() == 0) {
            PQreset(handle_);
            if (PQstatus(handle_) == CONNECTION_OK) {
                startSession();
                return;
            }
        }
        fail({});
    }

    // What every session of this program starts with, the first one and each one made anew.
    void startSession() {
        PQsetClientEncoding(handle_, "UTF8");
        raw("SET client_min_messages = warning");
        raw("SET DateStyle = 'ISO, YMD'");
    }

    void raw(const char* command) {
        PGresult* result = PQexec(handle_, command);
        auto status = PQresultStatus(result);
        PQclear(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(command);
    }

    struct Bound {
        std::vector<std::string> texts;
        std::vector<const char*> values;
        std::vector<Oid> types;
    };

    static Bound bind(const Sql& statement) {
        Bound b;
        const auto& params = statement.parameters();
        b.texts.resize(params.size());
        b.values.resize(params.size(), nullptr);
        b.types.resize(params.size(), 0);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const Value& v = params[i];
            if (std::holds_alternative<Null>(v)) continue;
            if (auto s = std::get_if<std::string>(&v)) {
                b.texts[i] = std::string{values::clip(*s)};
                b.types[i] = kText;
            } else if (auto d = std::get_if<values::Date>(&v)) {
                b.texts[i] = d->iso();
                b.types[i] = kDate;
            } else if (std::holds_alternative<double>(v)) {
                b.texts[i] = asText(v);
                b.types[i] = kFloat8;
            } else {
                b.texts[i] = asText(v);
                b.types[i] = kInt8;
            }
            b.values[i] = b.texts[i].c_str();
        }
        return b;
    }

    void send(const Sql& statement) {
        Bound b = bind(statement);
        std::string text = statement.text(dialect_);
        if (!PQsendQueryParams(handle_, text.c_str(), static_cast<int>(b.values.size()), b.types.data(),
                               b.values.data(), nullptr, nullptr, 0))
            fail(statement.render(dialect_));
    }

    PGresult* run(const Sql& statement) {
        Bound b = bind(statement);
        std::string text = statement.text(dialect_);
        PGresult* result = PQexecParams(handle_, text.c_str(), static_cast<int>(b.values.size()),
                                        b.types.data(), b.values.data(), nullptr, nullptr, 0);
        auto status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            PQclear(result);
            fail(statement.render(dialect_));
        }
        return result;
    }

    PGconn* handle_ = nullptr;
    PostgresDialect dialect_;
    PostgresCursor* active_ = nullptr;
    std::string description_;
    std::string login_;
};

PostgresCursor::PostgresCursor(PostgresConnection& owner, PGconn* handle, std::string rendered)
    : owner_{owner}, handle_{handle}, rendered_{std::move(rendered)} {}

PostgresCursor::~PostgresCursor() {
    if (streaming_) {
        // Drain what the server still sends, so that the connection is free for the next statement.
        while (PGresult* result = PQgetResult(handle_)) PQclear(result);
        streaming_ = false;
    }
    owner_.release(this);
}

bool PostgresCursor::fetch(Row* row) {
    while (streaming_) {
        PGresult* result = PQgetResult(handle_);
        if (!result) {
            streaming_ = false;
            owner_.release(this);
            return false;
        }
        auto status = PQresultStatus(result);
        if (status == PGRES_SINGLE_TUPLE) {
            int n = PQnfields(result);
            row->assign(static_cast<std::size_t>(n), Null{});
            for (int i = 0; i < n; ++i) (*row)[static_cast<std::size_t>(i)] = readValue(result, 0, i);
            PQclear(result);
            return true;
        }
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
            PQclear(result);
            continue;
        }
        PQclear(result);
        while (PGresult* rest = PQgetResult(handle_)) PQclear(rest);
        streaming_ = false;
        owner_.release(this);
        owner_.fail(rendered_);
    }
    return false;
}

namespace {

enum ValueKind : std::uint8_t { kNull, kInteger, kReal, kText, kDate, kTime };

void encodeRow(files::Encoder& e, const Row& row) {
    e.clear();
    e.count(row.size());
    for (const Value& value : row) {
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            e.byte(kInteger);
            e.integer(*i);
        } else if (const auto* d = std::get_if<double>(&value)) {
            e.byte(kReal);
            e.number(*d);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            e.byte(kText);
            e.text(*s);
        } else if (const auto* date = std::get_if<values::Date>(&value)) {
            e.byte(kDate);
            e.integer(date->day());
        } else if (const auto* time = std::get_if<values::Time>(&value)) {
            e.byte(kTime);
            e.integer(time->value());
        } else {
            e.byte(kNull);
        }
    }
}

void decodeRow(std::string_view bytes, Row& row) {
    files::Decoder d{bytes};
    row.resize(static_cast<std::size_t>(d.count()));
    for (Value& value : row) {
        switch (d.byte()) {
            case kInteger:
                value = d.integer();
                break;
            case kReal:
                value = d.number();
                break;
            case kText:
                value = std::string{d.text()};
                break;
            case kDate:
                value = values::Date{static_cast<std::int32_t>(d.integer())};
                break;
            case kTime:
                value = values::Time{static_cast<std::int32_t>(d.integer())};
                break;
            default:
                value = Null{};
                break;
        }
    }
}

}  // namespace

bool PostgresCursor::next(Row& row) {
    if (nextBuffered_ < buffered_.size()) {
        buffered_.read(nextBuffered_++, bytes_);
        decodeRow(bytes_, row);
        return true;
    }
    return fetch(&row);
}

void PostgresCursor::bufferRest() {
    Row row;
    files::Encoder e;
    while (fetch(&row)) {
        encodeRow(e, row);
        buffered_.append(e.bytes());
    }
}

}  // namespace

std::unique_ptr<Connection> openPostgres(const std::string& url) {
    return std::make_unique<PostgresConnection>(url);
}

std::unique_ptr<Connection> open(const std::string& target) {
    if (target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0)
        return openPostgres(target);
    return openSqlite(target);
}

}  // namespace db
