/*
 * Sends a document's pages to a printer, either straight to a named one or through the system's
 * print dialog. Both ways run their printer work inside ui::askOnScreen, which hands back the
 * number given to `done`; tellFailure() turns that number into a message and the caller gets true
 * only for a printed report. printPages() does the drawing for both, reading one page at a time
 * and giving each sheet its own layout.
 */
#include "runtime/report/printer.hpp"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRectF>

#include "runtime/report/draw.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/screen.hpp"

namespace report {
namespace {

// The answers that pass through `done`, which carries a plain int.
constexpr int kPrinted = 1, kCancelled = 0, kNoPrinter = -1, kFailed = -2;

// Tells the clerk why nothing was printed; `remedy` is the second line for a machine without
// a printer.
void tellFailure(ui::Option& option, int answer, const char* remedy) {
    // Printed and cancelled match neither test, so they show nothing.
    if (answer == kNoPrinter)
        ui::message(option,
                    ui::Message{std::string{"No hay ninguna impresora instalada en este equipo.|"} + remedy,
                                "Imprimir", ui::Icon::Exclamation});
    if (answer == kFailed)
        ui::message(option, ui::Message{"No se pudo imprimir el informe: la impresora no respondió.",
                                        "Imprimir", ui::Icon::Error});
}

}  // namespace

// Prints pages `from` to `to`, counted from 1 with both ends included. Zero or less in either one
// means the whole document.
bool printPages(QPrinter& printer, const Document& document, int from, int to) {
    int count = static_cast<int>(document.pages.size());
    // An empty document counts as printed, and no print job is started.
    if (count == 0) return true;
    if (from <= 0 || to <= 0) {
        from = 1;
        to = count;
    }
    from = std::max(1, from);
    // Pages 5 to 9 of a document of 7 become 5 to 7.
    to = std::min(count, to);
    // Positions are measured from the paper's corner, not from the printable area.
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(document.title));
    // The first sheet's layout must be in place before begin(), which opens that sheet.
    printer.setPageLayout(pageLayout(document.pages[static_cast<std::size_t>(from - 1)], false));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    for (int i = from; i <= to; ++i) {
        const Page page = document.pages[static_cast<std::size_t>(i - 1)];
        // begin() already gave the first sheet, so another newPage() there would leave it blank.
        // The layout is set before newPage() because it takes effect on the sheet that comes next.
        if (i > from) {
            printer.setPageLayout(pageLayout(page, false));
            printer.newPage();
        }
        // Each page starts from a plain transform, or the scale of the page before would be
        // multiplied in again.
        painter.resetTransform();
        scaleToPage(painter, printer.resolution());
        drawPage(painter, page, QRectF{});
    }
    return painter.end();
}

// The default printer comes first and is skipped in the loop, so it is not listed twice. With no
// default, the system's order stands.
std::vector<std::string> printerNames() {
    std::vector<std::string> names;
    QString preferred = QPrinterInfo::defaultPrinterName();
    if (!preferred.isEmpty()) names.push_back(preferred.toStdString());
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        if (name != preferred) names.push_back(name.toStdString());
    return names;
}

bool printOn(ui::Option& option, const std::shared_ptr<const Document>& document, const std::string& printer,
             int copies) {
    int answer =
        ui::askOnScreen(option, [document, printer, copies](QWidget*, const std::function<void(int)>& done) {
            if (QPrinterInfo::availablePrinterNames().isEmpty()) return done(kNoPrinter);
            QPrinterInfo chosen = QPrinterInfo::printerInfo(QString::fromStdString(printer));
            // An empty or unknown name falls back to the default printer.
            if (chosen.isNull()) chosen = QPrinterInfo::defaultPrinter();
            QPrinter device{chosen, QPrinter::HighResolution};
            // Zero or fewer copies print one.
            device.setCopyCount(std::max(1, copies));
            done(printPages(device, *document) ? kPrinted : kFailed);
        });
    tellFailure(option, answer, "Elija la vista previa u otro destino para el informe.");
    return answer == kPrinted;
}

bool printDocument(ui::Option& option, const std::shared_ptr<const Document>& document) {
    int answer = ui::askOnScreen(option, [document](QWidget* parent, const std::function<void(int)>& done) {
        if (QPrinterInfo::availablePrinterNames().isEmpty()) return done(kNoPrinter);
        // open() below returns at once, so the printer must outlive this lambda: the handler of
        // `finished` shares it until the dialog is gone.
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        // The dialog starts with the paper of the first page. An empty document has none, and
        // front() would throw.
        if (!document->pages.empty()) printer->setPageLayout(pageLayout(document->pages.front(), false));
        auto* dialog = new QPrintDialog{printer.get(), parent};
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setObjectName(QStringLiteral("imprimir"));
        dialog->setWindowTitle(QStringLiteral("Imprimir"));
        // Offers pages from 1, as printPages() counts them.
        dialog->setMinMax(1, static_cast<int>(document->pages.size()));
        dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
        QObject::connect(dialog, &QDialog::finished, dialog, [printer, document, done](int result) {
            if (result != QDialog::Accepted) return done(kCancelled);
            // Without a chosen range 0 and 0 are passed, which printPages() takes as the whole
            // document.
            bool range = printer->printRange() == QPrinter::PageRange;
            bool ok = printPages(*printer, *document, range ? printer->fromPage() : 0,
                                 range ? printer->toPage() : 0);
            done(ok ? kPrinted : kFailed);
        });
        // Does not wait for the clerk; the answer comes later, when the handler above calls
        // `done`.
        dialog->open();
    });
    tellFailure(option, answer, "Instale una impresora para imprimir el informe.");
    return answer == kPrinted;
}

}  // namespace report
