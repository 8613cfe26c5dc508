#pragma once
// The module's own statements: what the user sees when one fails. A failed statement stops the
// run in the stop dialog, with the error in one of four forms; the user may end the program or go
// on, and going on means the work that failed was rolled back and is not reported as done.

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/context.hpp"
#include "runtime/db/connection.hpp"

namespace qvdt {

// The forms of the stop message.
enum class StopForm {
    Full,          // error text, table prefix, driver message, statement
    WithoutTable,  // error text, driver message, statement
    Labelled,      // error text, table prefix, driver message
    Short,         // error text, driver message
    Bare,          // error text alone, and the driver message when the connection was lost
};

// The runtime's text for a failed statement.
inline constexpr std::string_view kStatementFailed = "Error al ejecutar la instrucción SQL";

// A failed statement that carries its own stop message, which takes the place of the form of
// whatever unit of work or form it fails in: for the few writes whose message is their own.
struct StatementStop : db::Error {
    StatementStop(const db::Error& cause, std::string message)
        : db::Error{cause}, message{std::move(message)} {}
    std::string message;
};

// The stop message of a failed statement in one of the forms (or its own, for a StatementStop).
std::string stopMessage(const db::Error& error, StopForm form, std::string_view tablePrefix = {});

// Shows the stop dialog for a failed statement (after copying the statement to the clipboard
// when `copy` is set and the message is not the statement's own). Returns when the user goes on.
void stopForStatement(suite::Context& ctx, const db::Error& error, StopForm form,
                      std::string_view tablePrefix = {}, bool copy = true);

// The prefix of the table a failed statement names: the one it was sent for, or else the first
// table after its FROM, INTO or UPDATE ("DLE" for "SELECT … FROM DLE WHERE …").
std::string tableOf(const db::Error& error);

// Tells a failed statement that no Part foresees a form for, in the full form with the table it
// names: what windows and reports do with a failure their own handling does not take. True when
// `failure` is a failed statement and was told; anything else is not taken.
bool tellFailedStatement(suite::Context& ctx, const std::exception& failure);

// Sends a statement that only reads. When it fails, the stop dialog tells it in `form` (after
// copying the statement to the clipboard when `copy` is set) and, once the user goes on, the
// read gives back nothing: no rows, a single value of 0, an element not found.
template <typename Read>
auto readOrStop(suite::Context& ctx, StopForm form, std::string_view tablePrefix, bool copy, Read&& read)
    -> decltype(read()) {
    using Result = decltype(read());
    try {
        return read();
    } catch (const db::Error& error) {
        stopForStatement(ctx, error, form, tablePrefix, copy);
        if constexpr (!std::is_void_v<Result>) return Result{};
    }
}

// Runs `work` as one unit: inside a transaction that commits when it returns. When a statement
// fails, the transaction is rolled back, the stop dialog shows the error, and false comes back
// (the caller goes on as if the work had not happened). Other exceptions roll back and pass.
template <typename Work>
bool unitOfWork(Context& ctx, StopForm form, std::string_view tablePrefix, Work&& work) {
    try {
        db::Transaction tx{ctx.db()};
        work();
        tx.commit();
        return true;
    } catch (const db::Error& error) {
        stopForStatement(ctx, error, form, tablePrefix);
        return false;
    }
}

}  // namespace qvdt
