#pragma once
// The report's output window ("Salida del Informe") answered as a clerk answers it.

#include <string>

#include "runtime/ui/driver.hpp"

namespace testsupport {

inline constexpr const char* kReportOutput = "Salida del Informe";

// Chooses `destination` in the output window and, unless `base` is blank, names the file (the
// report adds the extension); accepts, and leaves the driver looking at every window again.
inline void sendReportTo(ui::Driver& app, const std::string& destination, const std::string& base = {}) {
    app.within(kReportOutput).expectWindow(kReportOutput).press(destination);
    if (!base.empty()) app.type("?BRF:TMPFILE", base);
    app.press("Aceptar").within("");
}

}  // namespace testsupport
