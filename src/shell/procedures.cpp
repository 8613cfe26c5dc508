#include "shell/procedures.hpp"

#include <map>
#include <mutex>
#include "assignments/queries/assignments_by_element.hpp"
#include "assignments/queries/delivery_history.hpp"
#include "assignments/queries/elements_by_structure.hpp"

#include "runtime/values/text.hpp"
#include "shell/tree.hpp"
#include "suite/siblings.hpp"

namespace qvdt::shell {

namespace {

// A procedure that takes no parameters.
template <void (*Procedure)(Context&)>
ExportedProcedure plain(const char* name, const char* key) {
    return {name, key, [](Context& ctx, const std::vector<std::string>&) { Procedure(ctx); }};
}

}  // namespace

const std::vector<ExportedProcedure>& exportedProcedures() {
    static const std::vector<ExportedProcedure> table{
        plain<TreeApp>("QVDTM:TREEAPP", "Qvdtm:TreeApp"),
        plain<SlcDrsCdt>("QVDT:SLCDRSCDT", "Qvdt:SlcDrsCdt"),
        plain<SlcDte>("QVDT:SLCDTE", "Qvdt:SlcDTE"),
        plain<SlcEmpDte>("QVDT:SLCEMPDTE", "Qvdt:SlcEMPDTE"),
    };
    return table;
}

const ExportedProcedure* findExported(std::string_view name) {
    for (const auto& p : exportedProcedures())
        if (values::equalsNoCase(p.name, name)) return &p;
    return nullptr;
}

const ExportedProcedure* findSibling(std::string_view name) {
    // The sibling's procedure, under its own name as its key; kept for the life of the process.
    static std::mutex mutex;
    static std::map<std::string, ExportedProcedure> made;
    const suite::SiblingProcedure* sibling = suite::findSibling(name);
    if (!sibling) return nullptr;
    std::lock_guard lock{mutex};
    auto& entry = made[sibling->name];
    if (entry.name.empty()) {
        auto run = sibling->run;
        entry = ExportedProcedure{sibling->name, sibling->name,
                                  [run](Context& ctx, const std::vector<std::string>&) { run(ctx); }};
    }
    return &entry;
}

std::string moduleOf(std::string_view procedureName) {
    auto colon = procedureName.find(':');
    std::string prefix = values::upper(procedureName.substr(0, colon));
    // Procedures named after this module's prefixes but kept by a sibling.
    if (prefix == "QVDT" && (values::equalsNoCase(procedureName, "QVDT:BRWNVDT") ||
                             values::equalsNoCase(procedureName, "QVDT:LIQ_DOTACION")))
        return "QV2DT";
    if (prefix == "WNI") return "QNIA";
    if (prefix == "CO3") return "QVC03";
    if (prefix == "CO2") return "QVCO2";
    if (prefix == "WVDT" || prefix == "WNDT") return "QVDT";
    return prefix;
}

}  // namespace qvdt::shell
