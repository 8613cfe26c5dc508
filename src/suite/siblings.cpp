/*
 * Keeps a process-wide table of procedures under their upper-cased names. Installing fills it;
 * calling looks the name up and runs the procedure on the caller's context, or tells the user
 * which module is missing.
 */
#include "suite/siblings.hpp"

#include <map>

#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"

namespace suite {
namespace {

// Created on first use, so installing works even during static initialization.
std::map<std::string, SiblingProcedure>& table() {
    static std::map<std::string, SiblingProcedure> procedures;
    return procedures;
}

std::string moduleOf(std::string_view name) {
    return values::upper(name.substr(0, name.find(':')));
}

}  // namespace

void installSibling(SiblingProcedure procedure) {
    // A blank module is taken from the name up to the colon, or from the whole name without one.
    if (procedure.module.empty()) procedure.module = moduleOf(procedure.name);
    std::string key = values::upper(procedure.name);
    table()[key] = std::move(procedure);
}

const SiblingProcedure* findSibling(std::string_view name) {
    auto found = table().find(values::upper(values::clip(name)));
    return found == table().end() ? nullptr : &found->second;
}

bool callSibling(Context& ctx, std::string_view name) {
    const SiblingProcedure* procedure = findSibling(name);
    if (!procedure) {
        ui::message(ctx.option(),
                    ui::Message{"El módulo " + moduleOf(name) + " no está instalado: no se puede abrir " +
                                    std::string{name} + ".",
                                "Atencion", ui::Icon::Information});
        ctx.globalResponse = RequestCancelled;
        return false;
    }
    procedure->run(ctx);
    return true;
}

bool callSibling(Context& ctx, std::string_view name, std::vector<std::string> arguments) {
    // The overload without arguments leaves this buffer alone, so earlier arguments stay there.
    SiblingCall& call = ctx.buffer<SiblingCall>();
    call.arguments = std::move(arguments);
    call.fileError.clear();
    return callSibling(ctx, name);
}

}  // namespace suite
