#pragma once
// Printing report pages on paper.

#include <memory>

#include "runtime/report/page.hpp"

class QPrinter;

namespace ui {
class Option;
}

namespace report {

// Prints through the system's print dialog, modal to the option's window: the user chooses the
// printer, the pages and the copies. False when the user cancelled, when printing failed, or when
// the machine has no printer; in the last two cases the user is told why.
bool printDocument(ui::Option& option, std::shared_ptr<const Document> document);

// Draws pages `from` to `to` (counted from 1; 0 and 0 for all) on a printer that is set up, each
// on its paper and in its orientation. False when the printer refused to start. GUI thread.
bool printPages(QPrinter& printer, const Document& document, int from = 0, int to = 0);

}  // namespace report
