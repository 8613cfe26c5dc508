#pragma once
// What exists for the whole life of the loaded module: its error handler and INI manager, and
// the two references through which every procedure reaches the error handler and the INI manager
// in force (the module's own, or the host's after QVDT:INIT).

#include <atomic>
#include <mutex>
#include <string>

namespace qvdt {

// Reports errors and knows which procedure each thread is running, for its messages.
class ErrorHandler {
  public:
    virtual ~ErrorHandler() = default;
    // SETPROCEDURENAME: the procedure now running on the calling thread ("" when it closes).
    virtual void setProcedureName(const std::string& name);
    virtual std::string procedureName() const;
};

// The INI file of window and print-preview placements ("QVDT.INI").
class IniManager {
  public:
    virtual ~IniManager() = default;
    explicit IniManager(std::string file = "QVDT.INI") : file_{std::move(file)} {}
    const std::string& file() const { return file_; }

  private:
    std::string file_;
};

class Module {
  public:
    static Module& instance();

    ErrorHandler& globalErrors() { return *globalErrorsRef_.load(); }  // GlobalErrorsRef
    IniManager& ini() { return *iniRef_.load(); }                      // INIMgrRef

    // QVDT:INIT: only the first call has effect; a null argument keeps the module's own object.
    // Returns false when the call came too late to change anything.
    bool init(ErrorHandler* errors, IniManager* ini);
    // QVDT:KILL: only the first call has effect.
    bool kill();

    ErrorHandler& ownErrors() { return ownErrors_; }

  private:
    Module();
    ErrorHandler ownErrors_;
    IniManager ownIni_;
    std::atomic<ErrorHandler*> globalErrorsRef_;
    std::atomic<IniManager*> iniRef_;
    std::atomic<bool> initDone_{false};
    std::atomic<bool> killDone_{false};
};

}  // namespace qvdt
