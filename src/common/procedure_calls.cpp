/*
 * Runs a procedure by name through one replaceable lookup function, shared by all threads under a
 * mutex.
 */
#include "common/procedure_calls.hpp"

#include <mutex>

#include "runtime/ui/dialogs.hpp"

namespace qvdt {

namespace {
std::mutex mutex;
ProcedureFinder& finder() {
    static ProcedureFinder f;
    return f;
}
}  // namespace

void setProcedureFinder(ProcedureFinder f) {
    std::lock_guard lock{mutex};
    finder() = std::move(f);
}

bool callProcedure(Context& ctx, std::string_view name) {
    Procedure procedure;
    {
        // The lock covers the lookup only: a procedure may itself call callProcedure, and a
        // std::mutex must not be locked twice by one thread.
        std::lock_guard lock{mutex};
        if (finder()) procedure = finder()(name);
    }
    if (!procedure) {
        ui::message(ctx.option(), "La opción " + std::string{name} + " todavía no está disponible.",
                    "Atencion", ui::Icon::Information);
        return false;
    }
    procedure(ctx);
    return true;
}

}  // namespace qvdt
