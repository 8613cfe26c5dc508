#pragma once
// The print preview: a window of the option that shows a report's pages, one at a time.
//
//     report::preview(option, std::make_shared<const report::Document>(run.finish()),
//                     {.settingsKey = "Qvdt:RptExisCDT", .exportRows = [&] { exportRows(); }});
//
// The clerk turns the pages (first, previous, next, last, or a page number typed in), zooms
// (fit the width, the whole page, or a percentage), prints through the system's print dialog,
// and, when the report offers it, exports its rows ("Exportacion"). The window keeps its place
// and its zoom in the INI file under the settings key. It is drawn only where it is on screen,
// so a report of thousands of pages opens at once. Returns when the window closes.

#include <functional>
#include <memory>
#include <string>

#include "runtime/report/page.hpp"

namespace ui {
class Option;
}

namespace report {

struct PreviewOptions {
    std::string title;                 // the window's title; the document's title when empty
    std::string settingsKey;           // where the window keeps its place and zoom in the INI file
    std::function<void()> exportRows;  // "Exportacion", shown when set; runs on the option's thread
    std::function<void()> help;        // Alt+F11, when set; runs on the option's thread
    bool maximised = false;            // the window opens maximised
};

void preview(ui::Option& option, std::shared_ptr<const Document> document,
             const PreviewOptions& options = {});

}  // namespace report
