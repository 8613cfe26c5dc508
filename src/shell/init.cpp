#include "shell/init.hpp"

#include <mutex>

#include "reports/assignments/size_summaries.hpp"
#include "suite/siblings.hpp"

namespace qvdt::shell {
namespace {
std::mutex gMutex;
std::vector<std::string> gCalls;

void tell(const std::string& call, const std::string& module, bool withErrors, bool withIni) {
    std::lock_guard lock{gMutex};
    std::string what = call + " " + module;
    if (call == "INIT") what += std::string{withErrors ? " errores" : " nulo"} + (withIni ? " ini" : " nulo");
    gCalls.push_back(what);
}
}  // namespace

const std::vector<std::string>& siblingModules() {
    static const std::vector<std::string> modules{
        "QVCOMUN", "QVLQ", "QVNOM", "QNIA",  "HUNO0", "QVCO9", "WHA",   "QVCSG", "QVCO5", "QV2DT",
        "QVCO2",   "QF55", "QVC03", "HUNO1", "KORM1", "KORM2", "KORM3", "PESK2", "PESK3", "QVLQFI"};
    return modules;
}

std::vector<std::string> siblingCalls() {
    std::lock_guard lock{gMutex};
    return gCalls;
}

void Init(ErrorHandler* errors, IniManager* ini) {
    if (!Module::instance().init(errors, ini)) return;
    suite::installSiblings();
    installSizeSummaries();
    // The siblings get the two arguments exactly as received: a null stays null. The suite's
    // stand-in keeps no state per module, so being told is all that happens to each.
    for (const auto& module : siblingModules()) tell("INIT", module, errors != nullptr, ini != nullptr);
}

void Kill() {
    if (!Module::instance().kill()) return;
    for (const auto& module : siblingModules()) tell("KILL", module, false, false);
}

}  // namespace qvdt::shell
