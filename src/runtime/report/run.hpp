#pragma once
// One run of a report: the report's procedure feeds rows, the engine lays out the pages.
//
//     report::Run run{layout};
//     run.set("GLO:EMPRESA", company);
//     for (const Row& row : rows) {
//         run.set("LOC:RMPTO", row.key).set("DTE:CANTIDAD", row.quantity);
//         run.show("talla", !row.equipment);
//         run.print("detalle");
//     }
//     report::Document document = run.finish();
//
// Values. The feeder sets named values (texts, numbers, dates, times); a field shows the value
// as it stands when its band prints. A name that no field of the layout uses is ignored, so one
// feeder serves every variant of a report family. A value never set shows blank.
//
// Bands. print(name) prints a detail band. Before it, the engine compares each group's key with
// the one of the line printed before: where a key changed, the footers of that group and of the
// groups inside it print (innermost first, with the values of the line printed before), then
// the headers from that group inwards (with the new values). The first line opens every header;
// finish() closes every footer, then prints the report-end band.
//
// Pages. Bands flow down the layout's area. A band that does not fit below the last one goes to
// a new page: the page footer closes the page (with the values of the last line printed), and
// the page header opens the next one (with the values of the band that opened it). Group
// headers that would stand at the foot of a page without their first line go to the next one. A band with
// a page break before it starts a new page unless the page holds no band yet; one with a break
// after it makes the next band start a new page, so no empty page is ever made. A band
// narrower than the area prints beside the narrow bands printed just before it while they fit
// across, two or three to a row; a full-width band starts below the row. A band taller than a
// whole page prints alone on a page and runs past its bottom. A report that printed no band has
// no page. Landscape turns the paper; the area and the page footer are pulled up onto it.
//
// Sums. Sum adds a named value and Count counts, at every print of a detail band, over their
// scope: a group restarts when its header prints, a page when it starts, the report never.
//
// Fitting. A field never draws over its neighbour. A field's room reaches from its position to
// the next field that stands to its right on the same line (or the band's edge) unless it has a
// width of its own; a number without a width takes its picture's width and stands right-aligned
// in it. Texts that do not fit their room are cut and end in "…". Numbers, dates and page numbers
// are never cut: a number too wide for its picture is shown whole, spreading into the free space
// towards its neighbour, then in a smaller font; the drawers narrow whatever still exceeds its
// box (page.hpp). A wrapped field breaks its text into lines within its width and the band grows
// by the lines added, pushing down the fields below it.
//
// Page numbers. PageNumber prints the engine's page number through its picture ("Pagina 3":
// the blanks of the picture's leading zeros are dropped). PageOfTotal shows the page's number and
// the number of pages ("Pagina 3 de 12"), filled in as each page is read back from the document
// (page.hpp), once the count is known.
//
// Images. An Image shows the file named by its value when that file exists, else its own file;
// a relative name is looked for in the current folder, then in the resources folder. A file that
// is in neither draws nothing.
//
// A Run belongs to one thread. It holds the page being laid out; each page it closes goes to the
// document's pages in their compact form, which a long report spills to a temporary file, so a
// report of any length is laid out in the memory of a page. A spill file that cannot be written
// throws files::FileError from print() or finish().

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/report/layout.hpp"
#include "runtime/report/page.hpp"
#include "runtime/values/date.hpp"

namespace report {

// Where relative image names are looked for (the program's resources folder by default).
void setResourceFolder(std::string folder);
std::string resourceFolder();

class Run {
  public:
    // Throws std::invalid_argument when the layout is inconsistent: a malformed picture, two
    // detail bands of one name, a group sum in a band outside every group.
    explicit Run(Layout layout);
    ~Run();
    Run(Run&&) noexcept;
    Run& operator=(Run&&) noexcept;

    Run& set(std::string_view name, std::string_view text);
    Run& set(std::string_view name, const char* text) { return set(name, std::string_view{text}); }
    Run& set(std::string_view name, const std::string& text) { return set(name, std::string_view{text}); }
    Run& set(std::string_view name, double number);
    template <std::integral Number>
    Run& set(std::string_view name, Number number) {
        return set(name, static_cast<double>(number));
    }
    Run& set(std::string_view name, values::Date date);
    Run& set(std::string_view name, values::Time time);

    // Shows or hides a field (by its id, or its value's name) from the next band printed on,
    // until changed again. Unknown ids are ignored.
    Run& show(std::string_view field, bool on = true);
    Run& hide(std::string_view field) { return show(field, false); }

    // Prints the detail band `band`; throws std::invalid_argument for a band the layout lacks.
    void print(std::string_view band);
    // The next band starts on a new page.
    void newPage();

    // Closes the groups, prints the report-end band, closes the last page and numbers the pages.
    // The run is spent afterwards.
    Document finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace report
