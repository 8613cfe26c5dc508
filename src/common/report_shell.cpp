/*
 * Carries a report from its opening to its delivery. The constructor settles the destination and
 * the permission, start() builds the run and the progress window, next() and row() accompany the
 * rows, and finish() turns the run into a document and sends it out. Beside the printed pages,
 * rows can go to a text file and, in encoded form, to a store that the preview's export reads
 * back. The destructor puts back the procedure name that the constructor replaced.
 */
#include "common/report_shell.hpp"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/module.hpp"
#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "runtime/files/replacing_file.hpp"
#include "runtime/report/files.hpp"
#include "runtime/report/preview.hpp"
#include "runtime/report/printer.hpp"
#include "runtime/report/wmf_pages.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"

namespace qvdt {
namespace {

// Destinations compared as the reports compare them: "Disco" exactly, trailing blanks aside;
// the others without regard to case.
bool isDestination(std::string_view destino, std::string_view name) {
    if (name == "Disco") return values::clip(destino) == "Disco";
    return values::equalsNoCase(destino, name);
}

// The destination as the shell acts on it.
std::string canonical(std::string_view destino) {
    for (const char* name : {"Disco", "Impresora", "Archivo", "MetaFile", "Email"})
        if (isDestination(destino, name)) return name;
    // An unknown or blank destination matches no branch of finish() and so ends in the preview. So
    // does "disco" in small letters, since that name alone is compared exactly.
    return "";
}

// "ventas" becomes "ventas.pdf" and "ventas.v2" becomes "ventas.v2.pdf", while "ventas.PDF" stays
// as it is.
std::string pdfName(const std::string& base) {
    std::filesystem::path path{base};
    return values::equalsNoCase(path.extension().string(), ".pdf") ? base : base + ".pdf";
}

// "Se escribió 1 línea", "Se escribieron 3 líneas".
std::string counted(long count, const char* verbOne, const char* verbMany, const char* one,
                    const char* many) {
    return std::string{count == 1 ? verbOne : verbMany} + " " + std::to_string(count) + " " +
           (count == 1 ? one : many);
}

}  // namespace

void ReportShell::failedStatement(const db::Error& error) {
    stopForStatement(ctx_, error, StopForm::Full, tableOf(error), false);
}

// A count that fails gives 0 and opens no dialog, unlike failedStatement().
long ReportShell::countRows(const db::Sql& statement) {
    try {
        return db::asInteger(ctx_.db().single(statement));
    } catch (const db::Error&) {
        return 0;
    }
}

// Only an opening that passes every check reaches the last line and is granted; each early return
// leaves a shell that the report must test before it goes on.
ReportShell::ReportShell(Context& ctx, ReportProfile profile) : ctx_{ctx}, profile_{std::move(profile)} {
    ErrorHandler& errors = Module::instance().globalErrors();
    previousProcedure_ = errors.procedureName();
    errors.setProcedureName(profile_.key);
    ctx_.brf.proceso = profile_.key;
    started_ = values::Clock::now();

    brf55::o_getdev(ctx_);
    // Tested after o_getdev because proceso was filled with the key just before it: if it is blank
    // now, or the request is ChangeRecord, the report does not open.
    if (ctx_.globalRequest == suite::ChangeRecord || values::clip(ctx_.brf.proceso).empty()) return;
    ctx_.globalRequest = suite::NoRequest;
    ctx_.globalResponse = suite::NoResponse;
    ctx_.brf.proceso = profile_.key;
    if (!brf55::o_verifi(ctx_, ctx_.brf.usuario, ctx_.brf.aplicacion, profile_.key)) return;

    destination_ = canonical(ctx_.brf.destino);
    base_ = values::clip(ctx_.brf.tmpfile);
    // The text file is opened before any row is gathered, so a name that cannot be written ends
    // the report before its work starts.
    if (destination_ == "Archivo") {
        ctx_.glo.nombreasc = report::textFileName(base_);
        try {
            textFile_.emplace(ctx_.glo.nombreasc);
        } catch (const std::exception& e) {
            tell(e.what(), true);
            return;
        }
    }
    granted_ = true;
}

// Runs for a refused opening too, since a constructor that returns early still leaves a complete
// object.
ReportShell::~ReportShell() {
    Module::instance().globalErrors().setProcedureName(previousProcedure_);
}

// The user's settings go into the layout before it is moved into the run. A chosen font and the
// orientation replace what the layout says, while the profile's title only fills in an empty one.
report::Run& ReportShell::start(report::Layout layout, long rows) {
    if (auto font = brf55::chosenFont(ctx_.brf.fuente)) layout.fontOverride = font;
    layout.paper.landscape = ctx_.brf.landscape != 0;
    if (layout.title.empty()) layout.title = profile_.title;
    run_.emplace(std::move(layout));
    // Date and time are those taken in the constructor, so every page shows the moment the report
    // was opened. The names set here are the ones commonHeader() refers to.
    run_->set("GLO:EMPRESA", ctx_.glo.empresa)
        .set("GLO:USUARIO", ctx_.glo.usuario)
        .set("GLO:FECHA", started_.date)
        .set("GLO:HORA", started_.time)
        .set("BRF:LOGO", std::string{values::clip(ctx_.brf.logo)});
    progress_.emplace(ctx_.option(), profile_.progressTitle, rows);
    progress_->setText({});
    // The one control of a report that a rule can reach: the progress window's "Cancelar".
    switch (storedRuleEffect(ctx_, profile_.key, "?Progress:Cancel", suite::NoRequest)) {
        case RuleEffect::Hide:
            progress_->withholdCancel(true);
            break;
        case RuleEffect::Disable:
            progress_->withholdCancel(false);
            break;
        case RuleEffect::None:
            break;
    }
    return *run_;
}

// Guards the two optionals that the callers dereference next. finish() empties progress_, so a
// second finish() or a late next() throws here as well.
void ReportShell::requireStarted() const {
    if (!run_ || !progress_)
        throw std::logic_error{"ReportShell: start() comes before the rows and finish()"};
}

// False tells the report to leave its row loop. The cancellation is looked at before the step, so
// a row that is not taken does not move the progress.
bool ReportShell::next() {
    requireStarted();
    if (progress_->cancelled()) return false;
    progress_->step();
    return true;
}

// Does nothing without a text file, so a report may call it whatever the destination.
void ReportShell::textLine(const report::TextLine& line) {
    if (!textFile_) return;
    try {
        textFile_->line(line);
        ++textLines_;
    } catch (const files::FileError& error) {
        // The first write error is kept and the file dropped: later lines are skipped, the rows go
        // on, and finish() tells the error.
        textFailure_ = error.what();
        textFile_.reset();
    }
}

namespace {

// The tag written ahead of each cell; encodeRow and decodeRow must agree on it. The cells "A", 5
// and a blank are stored as the count 3, then 1 and "A", 2 and 5, and 0 with no value after it.
enum CellKind : std::uint8_t { kBlank, kText, kNumber, kDate };

void encodeRow(files::Encoder& e, const std::vector<report::ExportCell>& cells) {
    e.clear();
    e.count(cells.size());
    for (const auto& cell : cells) {
        if (const auto* text = std::get_if<std::string>(&cell)) {
            e.byte(kText);
            e.text(*text);
        } else if (const auto* number = std::get_if<double>(&cell)) {
            e.byte(kNumber);
            e.number(*number);
        } else if (const auto* date = std::get_if<values::Date>(&cell)) {
            e.byte(kDate);
            e.integer(date->day());
        } else {
            e.byte(kBlank);
        }
    }
}

std::vector<report::ExportCell> decodeRow(std::string_view bytes) {
    files::Decoder d{bytes};
    // Reads must follow the order of encodeRow exactly. A blank cell keeps the value it was
    // constructed with.
    std::vector<report::ExportCell> cells(d.count());
    for (auto& cell : cells) {
        switch (d.byte()) {
            case kText:
                cell = std::string{d.text()};
                break;
            case kNumber:
                cell = d.number();
                break;
            case kDate:
                cell = values::Date{static_cast<std::int32_t>(d.integer())};
                break;
            default:
                break;
        }
    }
    return cells;
}

}  // namespace

void ReportShell::exportRow(std::vector<report::ExportCell> cells) {
    // Without export columns finish() offers no export, so the rows are not stored.
    if (profile_.exportColumns.empty()) return;
    files::Encoder e;
    encodeRow(e, cells);
    exportRows_.append(e.bytes());
}

void ReportShell::row(std::vector<report::ExportCell> cells) {
    // The text line is made first because the next statement moves the cells away.
    if (textFile_) textLine(textLineOf(cells));
    exportRow(std::move(cells));
}

void ReportShell::tell(const std::string& text, bool failure) {
    ui::message(ctx_.option(),
                ui::Message{text, profile_.title, failure ? ui::Icon::Error : ui::Icon::Information});
}

void ReportShell::finish() {
    finish(nullptr);
}

// Files and mail go first, then `commit`, then the printer or the preview. False comes back for a
// cancelled run that the profile does not deliver, for a failed output when there is a `commit`,
// and for a `commit` that refuses. Without a `commit`, a failed output is told and the report
// still goes on to the printer or preview.
bool ReportShell::finish(const std::function<bool()>& commit) {
    requireStarted();
    // Read before the reset, which destroys the window that knows the answer.
    bool completed = !progress_->cancelled();
    progress_.reset();
    auto document = std::make_shared<report::Document>(run_->finish());
    document->title = profile_.title;
    int total = static_cast<int>(document->pages.size());
    // Numbered as each page is read back by the writers, the printer and the preview.
    document->pages.finishWith(
        [](report::Page& page, int number, int count) { brf55::conteopaginas(page, count, number); });
    if (!completed && !profile_.deliversCancelledRun) {
        textFile_.reset();  // never committed: no half file takes the place of a whole one
        return false;
    }

    try {
        // An error kept by textLine() is thrown here so that it is told in the same way as a
        // failure of the outputs below.
        if (!textFailure_.empty()) throw std::runtime_error{textFailure_};
        if (textFile_) {
            // Closed before the message, so that an exception from close() leaves no success told.
            textFile_->close();
            tell(counted(textLines_, "Se escribió", "Se escribieron", "línea", "líneas") + " en el archivo " +
                     textFile_->target().string() + ".",
                 false);
        }
        if (destination_ == "Disco") {
            std::string pdf = pdfName(base_);
            report::writePdf(*document, pdf);
            tell("El informe se guardó en el archivo " + pdf + ".", false);
        }
        if ((destination_ == "MetaFile" || destination_ == "Email") && total > 0) {
            report::PageSet set = report::writePageSet(document->pages, base_, profile_.geometry);
            if (set.index.empty()) {
                tell("El informe no tiene páginas con contenido: no se escribió ningún archivo.", false);
            } else if (destination_ == "Email") {
                brf55::o_enviarmail(ctx_, ctx_.brf.compania, set.index, ctx_.brf.proceso);
            } else {
                tell(counted(static_cast<long>(set.metafiles.size()), "Se guardó", "Se guardaron", "página",
                             "páginas") +
                         " con su índice " + set.index + ".",
                     false);
            }
        }
    } catch (const std::exception& e) {
        tell(e.what(), true);
        if (commit) return false;
    }
    // Work that must count only once the output is written goes in `commit`; if it refuses,
    // nothing is printed or previewed.
    if (commit && !commit()) return false;

    if (destination_ == "Impresora") {
        report::printOn(ctx_.option(), document, ctx_.brf.genprint, ctx_.brf.ncopias);
        return true;
    }
    // Every destination but "Impresora" ends here, those that wrote a file included.
    report::PreviewOptions options{
        .title = profile_.title, .settingsKey = profile_.key, .maximised = profile_.previewMaximised};
    // This function and the help below hold `this`, so the shell must live as long as the preview
    // can call them.
    if (!profile_.exportColumns.empty()) options.exportRows = [this] { offerExport(); };
    // Reports offer their help on Alt+F11, as windows do; they have no security definition.
    options.help = [this] {
        brf55::o_traertf(ctx_, helpKey(profile_.key), ctx_.brf.aplicacion, "QVDT", profile_.key);
    };
    report::preview(ctx_.option(), document, options);
    return true;
}

void ReportShell::offerExport() {
    std::vector<brf55::ExportColumnEntry> columns;
    std::string list;
    for (std::size_t i = 0; i < profile_.exportColumns.size(); ++i) {
        int number = static_cast<int>(i) + 1;
        columns.push_back(
            {number, profile_.exportColumns[i].heading, 100, profile_.exportColumns[i].picture});
        // Columns are numbered from 1 and each number is followed by a comma: three columns give
        // "1,2,3,".
        list += std::to_string(number) + ",";
    }
    // The entries go by position: the column list is the first and the number of columns the
    // seventh.
    std::vector<std::string> options{
        list,    ";", "Spanish", "", "1", "", std::to_string(columns.size()), "HTML|EXCEL|WORD|ASCII|XML|",
        "REPORT"};
    std::error_code error;
    // With the error code, current_path does not throw; on failure it gives an empty path and the
    // base is the help key alone.
    std::string base = (std::filesystem::current_path(error) / helpKey(profile_.key)).string();
    std::vector<std::vector<report::ExportCell>> rows;
    rows.reserve(exportRows_.size());
    std::string bytes;
    for (std::size_t i = 0; i < exportRows_.size(); ++i) {
        // One buffer serves all rows, which works because decodeRow copies the text out of it.
        exportRows_.read(i, bytes);
        rows.push_back(decodeRow(bytes));
    }
    brf55::winexpexcel(ctx_, columns, rows, options, profile_.exportTitle, base);
}

report::TextLine textLineOf(const std::vector<report::ExportCell>& cells) {
    static const values::Picture kDate{"@d6."};
    report::TextLine line;
    for (const auto& cell : cells) {
        if (const auto* text = std::get_if<std::string>(&cell)) {
            line.text(*text);
        } else if (const auto* number = std::get_if<double>(&cell)) {
            line.number(*number);
        } else if (const auto* date = std::get_if<values::Date>(&cell)) {
            line.date(*date, kDate);
        } else {
            // A blank cell still takes its place in the line, so the cells after it stay in their
            // columns.
            line.text({});
        }
    }
    return line;
}

report::Band commonHeader(const std::string& title, const std::string& reference, int height,
                          std::vector<report::Field> below, const HeaderPlaces& places) {
    using namespace report;
    const Font company{"Arial", 10, true};
    const Font heading{"Arial", 11, true};
    const Font small{"Arial", 7};
    // The right-hand column keeps to the right edge; the centred lines fill what lies before it.
    const int width = places.width, label = width - 1620, value = width - 1020;
    const int from = places.centredFrom;
    // A width given by the caller wins. Otherwise the centred lines stop 100 units before the
    // labels: from 0 with labels at 9380, they are 9280 wide.
    const int centred = places.centredWidth > 0 ? places.centredWidth : label - 100 - from;
    Field page = places.numbering == PageNumbering::OfTotal ? Field{PageOfTotal{label, 0}}
                                                            : Field{PageNumber{label, 0}};
    // A reference with a place of its own is put there as it is; without one it is centred like
    // the title.
    Field ref = places.reference ? Field{Text{reference, places.reference->x, places.reference->y}}
                                 : Field{Text{reference, from, 480}.withWidth(centred).center()};
    Band band{"",
              height,
              {Image{0, 0, 750, 600, "BRENAK.JPG"}.from("BRF:LOGO"),
               Value{"GLO:EMPRESA", from, 0, "@s100"}.withWidth(centred).center().withFont(company),
               page.withWidth(1620).right(),
               Text{title, from, places.titleY}.withWidth(centred).center().withFont(heading),
               Text{"Fecha :", label, 250}, Value{"GLO:FECHA", value, 250, "@d6."}.withWidth(1020).right(),
               ref.withFont(small), Text{"Hora :", label, 420},
               Value{"GLO:HORA", value, 420, "@t4."}.withWidth(1020).right(),
               Value{"GLO:USUARIO", value, 590, "@s12"}.withWidth(1020).right(),
               Text{"Sistema - Kestrova", places.system.x, places.system.y}.withFont(small)}};
    for (auto& field : below) band.fields.push_back(std::move(field));
    return band;
}

}  // namespace qvdt
