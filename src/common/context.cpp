/*
 * Gives each option a private copy of the process's values and sends its changes back field by
 * field. A Context takes a snapshot when built, publishes at checkpoints and once more when
 * destroyed, and remembers what it last published in order to find the differences. runIn ties a
 * connection, a Context and a procedure together for both ways of starting one.
 */
#include "common/context.hpp"

#include <exception>
#include <stdexcept>
#include <string>

#include "common/pass_through.hpp"
#include "runtime/values/text.hpp"

namespace qvdt {
namespace {

template <typename Values>
void copyChanged(const Values& before, const Values& after, Values& into);

// With before 1 and after 2, the target becomes 2. With before and after both 1, a target that
// another option set to 5 stays 5.
#define QVDT_COPY_IF_CHANGED(name, type, initial, meaning) \
    if (!(before.name == after.name)) into.name = after.name;

template <>
void copyChanged(const suite::Brf& before, const suite::Brf& after, suite::Brf& into) {
    SUITE_BRF_FIELDS(QVDT_COPY_IF_CHANGED)
}

template <>
void copyChanged(const Glo& before, const Glo& after, Glo& into) {
    // Both field lists are needed, as Glo extends the suite's values. A field added to either list
    // is copied without further change here.
    SUITE_GLO_FIELDS(QVDT_COPY_IF_CHANGED)
    QVDT_GLO_FIELDS(QVDT_COPY_IF_CHANGED)
}

#undef QVDT_COPY_IF_CHANGED

}  // namespace

Process& Process::instance() {
    static Process process;
    return process;
}

void Process::snapshot(Glo& glo, suite::Brf& brf) const {
    std::lock_guard lock{mutex_};
    glo = glo_;
    brf = brf_;
}

void Process::publish(const Glo& before, const Glo& after, const suite::Brf& brfBefore,
                      const suite::Brf& brfAfter) {
    // One lock covers both groups of values, so a snapshot never sees half of a publication. If
    // two options change the same field, the later publication wins.
    std::lock_guard lock{mutex_};
    copyChanged(before, after, glo_);
    copyChanged(brfBefore, brfAfter, brf_);
}

void Process::set(const Glo& glo, const suite::Brf& brf) {
    std::lock_guard lock{mutex_};
    glo_ = glo;
    brf_ = brf;
}

Context::Context(ui::Option& option, db::Connection& connection) : suite::Context{option, connection} {
    Process::instance().snapshot(glo, brf);
    publishedGlo_ = glo;
    publishedBrf_ = brf;
    option.setCheckpoint([this] { publish(); });
}

Context::~Context() {
    // The checkpoint holds this, so it is removed before the object goes away.
    option().setCheckpoint({});
    // The option's last values go to the process; without memory for them the option still ends.
    try {
        publish();
    } catch (const std::exception&) {
    }
}

bool Context::tellFailedRead(const db::Error& error) {
    stopForStatement(*this, error, StopForm::Full, tableOf(error), false);
    return true;
}

void Context::publish() {
    if (glo == publishedGlo_ && brf == publishedBrf_) return;
    Process::instance().publish(publishedGlo_, glo, publishedBrf_, brf);
    // Moves the baseline forward. Otherwise the next call would send old changes again, over what
    // other options published since.
    publishedGlo_ = glo;
    publishedBrf_ = brf;
}

namespace {
void runIn(ui::Option& option, const Procedure& procedure) {
    // Declared before ctx and so destroyed after it: the connection outlives the context that
    // refers to it. A failure to open it lies outside the try below and passes on unchanged.
    auto connection = db::open(Process::instance().database());
    Context ctx{option, *connection};
    // What no procedure foresaw ends its option: the user is told, in words of the program, which
    // procedure it was, and whoever supports the user gets the driver's words and the statement.
    auto procedureName = [&] {
        std::string name{values::clip(ctx.brf.proceso)};
        return name.empty() ? option.name() : name;
    };
    try {
        procedure(ctx);
    } catch (const db::Error& e) {
        throw std::runtime_error{"El procedimiento " + procedureName() +
                                 " no pudo seguir porque falló una instrucción SQL.|" + e.driverMessage +
                                 (e.statement.empty() ? "" : "|" + e.statement)};
    } catch (const std::exception& e) {
        throw std::runtime_error{"El procedimiento " + procedureName() +
                                 " no pudo seguir por una falla interna del programa.|" + e.what()};
    }
}
}  // namespace

int startProcedure(const std::string& key, Procedure procedure) {
    // The closure owns the procedure, since it runs on another thread and may outlast this call.
    return ui::startOption(
        key, [procedure = std::move(procedure)](ui::Option& option) { runIn(option, procedure); });
}

void runProcedure(const std::string& key, const Procedure& procedure) {
    ui::runOption(key, [&](ui::Option& option) { runIn(option, procedure); });
}

}  // namespace qvdt
