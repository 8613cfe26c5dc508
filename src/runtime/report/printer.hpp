#pragma once
// Printing report pages on paper.

#include <memory>
#include <string>
#include <vector>

#include "runtime/report/page.hpp"

class QPrinter;

namespace ui {
class Option;
}

namespace report {

// Prints through the system's print dialog, modal to the option's window: the user chooses the
// printer, the pages and the copies. False when the user cancelled, when printing failed, or when
// the machine has no printer; in the last two cases the user is told why.
bool printDocument(ui::Option& option, const std::shared_ptr<const Document>& document);

// Names of the printers installed on this machine, the default one first; empty when there is none.
std::vector<std::string> printerNames();

// Prints every page at once on the printer named `printer` (the default one when it is blank or no
// longer installed), `copies` times, without asking. False when the machine has no printer or
// printing failed; the user is told why.
bool printOn(ui::Option& option, const std::shared_ptr<const Document>& document, const std::string& printer,
             int copies);

// Draws pages `from` to `to` (counted from 1; 0 and 0 for all) on a printer that is set up, each
// on its paper and in its orientation. False when the printer refused to start. GUI thread.
bool printPages(QPrinter& printer, const Document& document, int from = 0, int to = 0);

}  // namespace report
