/*
 * Turns a chosen menu row into a started procedure. The row's group selects the module name to set
 * and the list of keys it may start; a listed key is then looked up among the module's own exports
 * and after that among the siblings. Headings match no list and start nothing.
 */
#include "shell/dispatch.hpp"

#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "shell/procedures.hpp"

namespace qvdt::shell {
namespace {

// The help generator of the suite receives the whole tree; here it lists the options with
// their keys in a message, on the tree's own thread.
void generateHelp(Context& ctx, const std::vector<MenuRow>& rows) {
    std::string text = "Módulo de Dotación de Empleados||";
    // The level's sign only marks folding, so its absolute value sets the indent: level -3 gives
    // four blanks. A level of 0 must not occur, as the subtraction would wrap.
    for (const auto& row : rows)
        text += std::string(static_cast<std::size_t>(std::abs(row.level) - 1) * 2, ' ') +
                std::string{values::clip(row.texto)} + "|";
    ui::message(ctx.option(), ui::Message{text, "Generar Ayuda sobre...", ui::Icon::Information});
}

}  // namespace

int Dispatcher::startByName(const std::string& name, const std::string& caption) {
    const ExportedProcedure* procedure = findExported(name);
    if (!procedure) procedure = findSibling(name);
    if (!procedure) {
        std::string module = moduleOf(name);
        std::string text =
            module == "QVDT"
                ? "La opción \"" + caption + "\" (" + name + ") aún no está disponible."
                : "La opción \"" + caption + "\" pertenece al módulo " + module + ", que no está instalado.";
        ui::message(ctx_.option(), ui::Message{text, "Atencion", ui::Icon::Information});
        return 0;
    }
    // Copied so that the lambda, which runs on the new thread, does not hold on to the looked-up
    // entry.
    auto run = procedure->run;
    // The option starts with the values the tree has just set (GLO:MODULO among them).
    ctx_.publish();
    return startProcedure(procedure->key, [run](Context& ctx) { run(ctx, {}); });
}

int Dispatcher::dispatch(std::size_t index) {
    // An index outside the rows throws std::out_of_range.
    const MenuRow& row = rows_.at(index);
    std::string group = values::upper(values::clip(row.modulo));
    std::string key = values::upper(values::clip(row.procedimiento));
    std::string caption{values::clip(row.texto)};
    auto inList = [&](const std::vector<std::string>& list) {
        for (const auto& name : list)
            if (values::upper(name) == key) return true;
        return false;
    };
    if (group == "DOTACION") {
        // Set before the list is searched, so choosing a heading of this group changes it too.
        ctx_.glo.modulo = "WNDT";
        if (inList(dotacionList())) return startByName(key, caption);
    } else if (group == "INVENTARIOS") {
        ctx_.glo.modulo = "QVINV";
        if (inList(inventariosList())) return startByName(key, caption);
    } else if (group == "AYUDA") {
        if (key == "WHA:BRWTHY" || key == "WHA:TREEAYUDA") return startByName(key, caption);
        // Runs right here, so there is no thread number to return and the result is 0.
        if (key == "WHA:GENAYUDA") generateHelp(ctx_, rows_);
    }
    return 0;
}

}  // namespace qvdt::shell
