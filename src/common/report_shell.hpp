#pragma once
// The frame that every report of the module runs in: the clerk chooses the output device, the
// right to the report is checked, the rows are fed with a progress window on screen, and at the
// end the pages are numbered and go where the clerk chose.
//
//     ReportShell shell{ctx, kCatalogueReport};
//     if (!shell) return;                     // choice cancelled, right refused: nothing shown
//     report::Run& run = shell.start(catalogueLayout(ctx));
//     shell.forEach<Cdt>(condition, [&](const Cdt& element) {
//         run.set("CDT:CLASE_DOTA", element.clase_dota) ...;
//         shell.print("detalle");
//         shell.row({element.clase_dota, element.descripcion, element.vlr_unit});
//     });
//     shell.finish();
//
// Destinations (BRF:DESTINO, left by the device dialog): "Disco" exactly as written, a PDF with
// selectable text; "Archivo" in any case, the report text file (".syt"), one line per printed
// row; "MetaFile" in any case, one metafile per page and their index (".wsy"); "Email" in any
// case, those files by mail; "Impresora" in any case, the printer at once. Every destination but
// the printer ends in the preview, whose "Exportacion" offers the printed rows for export when
// the report has export columns. Files are named from BRF:TMPFILE, in full however long.
//
// A cancelled run (the progress window's "Cancelar") leaves no file and sends nothing: the text
// file is dropped and no page is written; unless the report keeps what a cancelled run did (its
// profile says so), and then the pages made so far are numbered and go where the clerk chose,
// as those of a whole run. A file that cannot be created or written, and a mail that cannot be
// sent, are told to the clerk.
//
// A control rule stored for the report's "?Progress:Cancel" hides or disables the progress
// window's "Cancelar", and the run then goes to its end.
//
// A shell belongs to the option's thread and to one run.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.hpp"
#include "common/pass_through.hpp"
#include "runtime/db/records.hpp"
#include "runtime/files/spool.hpp"
#include "runtime/report/export.hpp"
#include "runtime/report/layout.hpp"
#include "runtime/report/progress.hpp"
#include "runtime/report/run.hpp"
#include "runtime/report/text_file.hpp"
#include "runtime/values/clock.hpp"

namespace qvdt {

// A column of a report's export: its heading and the picture of its values ("@s12", "@n10.2").
struct ExportColumnProfile {
    std::string heading;
    std::string picture;
};

// What a report tells the shell about itself.
struct ReportProfile {
    std::string key;       // procedure key ("Qvdt:RptExisCDT"): the right, BRF:PROCESO, file names
    std::string title;     // the preview's title and the PDF's
    std::string geometry;  // the first line of the page index
    std::string progressTitle = "Generando Reporte ...";
    std::string exportTitle;                         // the title handed to the export window
    std::vector<ExportColumnProfile> exportColumns;  // none: the preview has no "Exportacion"
    bool previewMaximised = false;                   // the preview opens maximised
    // A cancelled run still gives its pages: for a report whose run changes data that stays
    // changed, so that the clerk has the record of what was done.
    bool deliversCancelledRun = false;
};

// How a report's walk (ReportShell::forEach, countRows) tells a failure of its own statement: in
// `form`, with `table` (the table the statement names when empty), copying the statement first
// when `copy` is set.
struct WalkFailure {
    StopForm form = StopForm::Full;
    std::string table;
    bool copy = false;
};

class ReportShell {
  public:
    // Chooses the device, then checks the right to the report; when the choice was cancelled or the
    // right refused the shell is false and nothing more is shown. With "Archivo" the run's text file
    // is started beside the target, which keeps the earlier run's file until finish() puts the
    // whole new one in its place; when the folder takes no file the clerk is told and the shell is
    // false.
    ReportShell(Context& ctx, ReportProfile profile);
    ~ReportShell();
    ReportShell(const ReportShell&) = delete;
    ReportShell& operator=(const ReportShell&) = delete;

    explicit operator bool() const { return granted_; }
    // BRF:DESTINO as chosen, for reports that print differently per destination.
    const std::string& destination() const { return destination_; }

    // Makes the run of `layout` with the clerk's font and orientation, sets the values of the
    // common header (GLO:EMPRESA, GLO:USUARIO, GLO:FECHA, GLO:HORA, BRF:LOGO) and shows the
    // progress window; `rows` is the count of rows when it is known (0 otherwise).
    report::Run& start(report::Layout layout, long rows = 0);
    report::Run& run() { return *run_; }
    report::Progress& progress() { return *progress_; }

    // Counts one more row; false once the clerk has cancelled.
    bool next();
    // The rows of a table that `tail` chooses (" WHERE … ORDER BY …"), one at a time, counted,
    // until they end or the clerk cancels. A statement that fails, the walk's own (as `told`
    // says) or one that a row's work sends (failedStatement), is told in the stop dialog, and
    // the walk ends there: the run goes on to its end with the rows printed so far.
    template <db::Declared R, typename Each>
    void forEach(const db::Sql& tail, Each&& each, const WalkFailure& told = {}) {
        bool inRow = false;
        try {
            auto cursor = ctx_.db().query(db::Sql{db::selectAll<R>()} << tail);
            db::Row row;
            while (cursor->next(row)) {
                if (!next()) break;
                inRow = true;
                each(db::fromRow<R>(row));
                inRow = false;
            }
        } catch (const db::Error& error) {
            if (inRow)
                failedStatement(error);
            else
                stopForStatement(ctx_, error, told.form, told.table.empty() ? tableOf(error) : told.table,
                                 told.copy);
        }
    }
    // Tells a failed statement of the run that its report has no form of its own for: in the
    // full form with the table it names.
    void failedStatement(const db::Error& error);
    // The count of the rows a walk will take, for the progress window. A count that fails reads
    // as 0 and is not told: the walk that follows meets the same failure and tells it, with the
    // report's own statement.
    long countRows(const db::Sql& statement);

    void print(std::string_view band) {
        requireStarted();
        run_->print(band);
    }
    // The report text file's line of the row printed last; ignored unless the output is "Archivo".
    // A line that cannot be written (a full disk) gives up the file, and the run goes on: finish()
    // tells why, as for any file of the run that could not be written.
    void textLine(const report::TextLine& line);
    // The export row of the row printed last, in the order of the export columns.
    void exportRow(std::vector<report::ExportCell> cells);
    // Both of them from the same values, for a report whose text line holds its export columns.
    void row(std::vector<report::ExportCell> cells);

    // Ends the run: numbers the pages, writes the files or sends the mail of the destination, then
    // prints or shows the preview, which returns when the clerk closes it. A cancelled run ends here
    // with nothing written, unless the profile delivers it.
    void finish();
    // Ends the run as finish() does, with `commit` in between: it runs once the pages are made and
    // the destination's files are written, before the printer or the preview gets the pages. When
    // the run was cancelled, a file could not be written, or `commit` returns false, the pages go
    // nowhere and false comes back, so that a report that changes data on printing changes nothing
    // for pages that were never given out.
    bool finish(const std::function<bool()>& commit);

  private:
    // start() must come first; a report that forgets it ends with a message, not a crash.
    void requireStarted() const;
    void tell(const std::string& text, bool failure);
    void offerExport();

    Context& ctx_;
    ReportProfile profile_;
    std::string previousProcedure_;
    values::Moment started_;
    bool granted_ = false;
    std::string destination_;  // the canonical name: "", "Impresora", "Disco", "Archivo", "MetaFile", "Email"
    std::string base_;         // BRF:TMPFILE without trailing blanks
    std::optional<report::TextFileWriter> textFile_;
    long textLines_ = 0;
    std::string textFailure_;  // why the text file was given up, for finish() to tell
    std::optional<report::Run> run_;
    std::optional<report::Progress> progress_;
    // The export rows, stored compactly (and spilled past the spool's threshold) until the clerk
    // asks for the export, so that a long report's rows are not held all along.
    files::Spool exportRows_;
};

// The text line of a row's values: texts clipped, numbers with two decimals in fifteen zero-filled
// characters, dates as day, month and year.
report::TextLine textLineOf(const std::vector<report::ExportCell>& cells);

// How a page header numbers its page: "Pagina 3 de 12", filled in once the run is over, or
// "Pagina 3", the engine's running number.
enum class PageNumbering { OfTotal, Running };

// A place in a band, in thousandths of an inch from its corner.
struct Spot {
    int x = 0, y = 0;
};

// What a report's own page header changes of the common one: how it numbers its pages, how wide
// it is, and where it puts the title, "Sistema - Kestrova" and the reference line.
inline constexpr int kPortraitHeaderWidth = 7920;
struct HeaderPlaces {
    PageNumbering numbering = PageNumbering::OfTotal;
    // The report's area: a wider (landscape) page keeps the right-hand column at its right edge.
    int width = kPortraitHeaderWidth;
    // The company and the title are centred from `centredFrom`, over `centredWidth` (0: up to the
    // right-hand column); the title's line is `titleY`.
    int centredFrom = 900;
    int centredWidth = 0;
    int titleY = 250;
    Spot system{0, 640};
    // The reference line from the left at its own place; centred under the title when none.
    std::optional<Spot> reference;
};

// The page header that the module's reports share: the logo, the company, the page number,
// "Sistema - Kestrova", the title, the date, the reference to the procedure, the time and the
// user, in the band's first 760 thousandths. The report adds below them its heading and its
// column captions in `below`, and gives the band's whole height.
report::Band commonHeader(const std::string& title, const std::string& reference, int height,
                          std::vector<report::Field> below, const HeaderPlaces& places = {});

}  // namespace qvdt
