#include "common/module.hpp"

namespace qvdt {
namespace {
// Each thread's procedure, as the error handler knows it (the suite's per-thread error status).
thread_local std::string tProcedure;
}  // namespace

void ErrorHandler::setProcedureName(const std::string& name) {
    tProcedure = name;
}
std::string ErrorHandler::procedureName() const {
    return tProcedure;
}

Module::Module() : globalErrorsRef_{&ownErrors_}, iniRef_{&ownIni_} {}

Module& Module::instance() {
    static Module module;
    return module;
}

bool Module::init(ErrorHandler* errors, IniManager* ini) {
    bool expected = false;
    if (!initDone_.compare_exchange_strong(expected, true)) return false;
    if (errors) globalErrorsRef_ = errors;
    if (ini) iniRef_ = ini;
    return true;
}

bool Module::kill() {
    bool expected = false;
    return killDone_.compare_exchange_strong(expected, true);
}

}  // namespace qvdt
