// The report engine: pages, groups, sums, fitting, page numbers.

#include "runtime/report/run.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/report/metrics.hpp"

namespace {

using namespace report;

// Every text of a page in the order it was laid out, joined by "|".
std::string texts(const Page& page) {
    // Rules, boxes, images and checks are passed over. The bar is added only once there is text
    // before it, so an empty first text would leave no trace.
    std::string out;
    for (const Op& op : page.ops)
        if (const auto* text = std::get_if<TextOp>(&op)) out += (out.empty() ? "" : "|") + text->text;
    return out;
}

std::vector<std::string> pages(const Document& document) {
    std::vector<std::string> out;
    for (const Page& page : document.pages) out.push_back(texts(page));
    return out;
}

// Gives the first text that matches exactly, as a reference into the page, so the document must
// outlive it. A missing text throws, which fails the test and names the text.
const TextOp& textOp(const Page& page, const std::string& text) {
    for (const Op& op : page.ops)
        if (const auto* t = std::get_if<TextOp>(&op); t && t->text == text) return *t;
    throw std::runtime_error{"no text " + text};
}

// A small report: five bands of 100 fit the area of a page. Groups by "K", with the quantity "N"
// summed per group, per page and for the whole report.
Layout groupedLayout() {
    Layout layout;
    // The area runs from 1000 to 1500. The header ends at 800 and the footer starts at 1600, so
    // neither takes room from the five bands.
    layout.area = {500, 1000, 7500, 500};
    layout.pageHeader = Band{"", 300, {Text{"Cab", 0, 0}, PageNumber{6000, 0}}}.at(500, 500);
    layout.pageFooter = Band{"", 200, {Text{"Pie", 0, 0}, Sum{"N", 6000, 0, "@n6"}}}.at(500, 1600);
    layout.groups = {
        Group{"k", "K"}
            .withHeader(Band{"", 100, {Value{"K", 0, 0, "@s5"}}})
            .withFooter(Band{"", 100, {Text{"Total", 0, 0}, Sum{"N", 3000, 0, "@n6"}, Count{4000, 0}}})};
    layout.details = {Band{"d", 100, {Value{"E", 0, 0, "@s5"}, Value{"N", 3000, 0, "@n6"}}}};
    layout.reportEnd = Band{"", 100, {Text{"Fin", 0, 0}, Sum{"N", 3000, 0, "@n6"}}};
    return layout;
}

// The outer key has a default, so only the case with two groups needs to give it.
struct Row {
    const char* key;
    const char* employee;
    double quantity;
    const char* outer = "1";
};

Document feed(const Layout& layout, const std::vector<Row>& rows) {
    report::Run run{layout};
    for (const Row& row : rows) {
        // All values of a line are set before it is printed. At a group break the run therefore
        // already holds the new key when it closes the old group.
        run.set("O", row.outer).set("K", row.key).set("E", row.employee).set("N", row.quantity);
        run.print("d");
    }
    return run.finish();
}

TEST(Pagination, GroupsSumsAndPageBreaks) {
    struct Case {
        const char* name;
        void (*adjust)(Layout&);
        std::vector<Row> rows;
        std::vector<std::string> expected;
    };
    // In the first case group A fills 400 of 500: header, two lines and footer. The header of B
    // would fit in the last 100, but not together with its first line, so both go to page 2.
    const std::vector<Row> twoGroups = {{"A", "a1", 1}, {"A", "a2", 2}, {"B", "b1", 4}};
    // In the second case there are no groups, so five lines fill page 1 and the sixth goes to page
    // 2. The page footers show 1+2+3+4+5 = 15 and then 6, while the end of the report shows 21.
    const Case cases[] = {
        {"a group break closes the footer with the group's sum and count; a header goes with its first line",
         [](Layout&) {},
         twoGroups,
         {"Cab|Pagina 1|A|a1|1|a2|2|Total|3|2|Pie|3", "Cab|Pagina 2|B|b1|4|Total|4|1|Fin|7|Pie|4"}},
        {"a full page continues under a new header; the page footer sums its own page",
         [](Layout& l) { l.groups.clear(); },
         {{"A", "a1", 1}, {"A", "a2", 2}, {"A", "a3", 3}, {"A", "a4", 4}, {"A", "a5", 5}, {"A", "a6", 6}},
         {"Cab|Pagina 1|a1|1|a2|2|a3|3|a4|4|a5|5|Pie|15", "Cab|Pagina 2|a6|6|Fin|21|Pie|6"}},
        {"a break after each group footer, and no empty page after the last",
         [](Layout& l) {
             // With 2000 of room nothing overflows, so only the requested break can turn the page.
             // The footer moves to 3100 because the area now ends at 3000.
             l.area.height = 2000;
             l.pageFooter->y = 3100;
             l.groups[0].footer->breakAfter = true;
             // Without an end band nothing follows the last group footer, and its break must not
             // leave a blank page behind.
             l.reportEnd.reset();
         },
         twoGroups,
         {"Cab|Pagina 1|A|a1|1|a2|2|Total|3|2|Pie|3", "Cab|Pagina 2|B|b1|4|Total|4|1|Pie|4"}},
        {"a break before each group footer: the next group goes on under it",
         [](Layout& l) {
             l.area.height = 2000;
             l.pageFooter->y = 3100;
             // The page footer sums the lines on its own page, not the totals printed there. Page
             // 2 shows the total 3 of group A but sums only b1, giving 4, and page 3 has no lines
             // and gives 0.
             l.groups[0].footer->breakBefore = true;
         },
         twoGroups,
         {"Cab|Pagina 1|A|a1|1|a2|2|Pie|3", "Cab|Pagina 2|Total|3|2|B|b1|4|Pie|4",
          "Cab|Pagina 3|Total|4|1|Fin|7|Pie|0"}},
        {"an outer break closes and opens the inner group even when its key is the same",
         [](Layout& l) {
             l.area.height = 2000;
             l.pageFooter->y = 3100;
             // Groups are listed from the outside in, so the new one goes to the front. The third
             // row changes only the outer key, yet the inner group prints its total 3 of 2 lines
             // and its header again.
             l.groups.insert(l.groups.begin(),
                             Group{"o", "O"}.withHeader(Band{"", 100, {Text{"Otra", 0, 0}}}));
         },
         {{"A", "a1", 1, "1"}, {"A", "a2", 2, "1"}, {"A", "b1", 4, "2"}},
         {"Cab|Pagina 1|Otra|A|a1|1|a2|2|Total|3|2|Otra|A|b1|4|Total|4|1|Fin|7|Pie|7"}},
        {"a report without lines has no page", [](Layout&) {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Each case adjusts a fresh layout, so no change carries over to the next one.
        Layout layout = groupedLayout();
        c.adjust(layout);
        EXPECT_EQ(pages(feed(layout, c.rows)), c.expected) << c.name;
    }
}

TEST(Pagination, HeadersAndFootersShowTheValuesOfTheirOwnLines) {
    // The page header shows the company of the rows on its page; the group footer the key it closes.
    Layout layout = groupedLayout();
    // Added at the end of the header's fields, so the company comes after the page number in the
    // joined text.
    layout.pageHeader->fields.push_back(Value{"EMPRESA", 1000, 0, "@s20"});
    layout.groups[0].footer->fields.push_back(Value{"K", 1000, 0, "@s5"});
    layout.groups[0].footer->breakAfter = true;
    layout.reportEnd.reset();
    // Written with its namespace because inside a test body plain Run finds a member of
    // testing::Test first.
    report::Run run{layout};
    // E is never set and leaves no text, so the expected page goes from the key A straight to the
    // quantity 1.
    run.set("EMPRESA", "Uno").set("K", "A").set("N", 1).print("d");
    // These values replace the first ones before print finds the break. Page 1 must still close
    // with key A and company Uno, so the run has to keep the values of the lines already printed.
    run.set("EMPRESA", "Dos").set("K", "B").set("N", 2).print("d");
    Document document = run.finish();
    ASSERT_EQ(document.pages.size(), 2u);
    EXPECT_EQ(texts(document.pages[0]), "Cab|Pagina 1|Uno|A|1|Total|1|1|A|Pie|1");
    EXPECT_EQ(texts(document.pages[1]), "Cab|Pagina 2|Dos|B|2|Total|2|1|B|Pie|2");
}

TEST(Pagination, NarrowBandsPrintSideBySide) {
    Layout layout;
    layout.area = {200, 500, 7750, 10000};
    // The area is 7750 wide, exactly two bands of 3875. The first two lines share a row, the
    // second shifted right by 3875, and the third starts a new row 146 lower.
    layout.details = {Band{"linea", 146, {Value{"E", 135, 10, "@s12"}}}.withWidth(3875),
                      Band{"blanco", 188, {Text{"-", 0, 0}}}};
    report::Run run{layout};
    for (const char* e : {"uno", "dos", "tres"}) run.set("E", e).print("linea");
    run.print("blanco");
    Document document = run.finish();
    const Page& page = document.pages.at(0);
    EXPECT_EQ(textOp(page, "uno").x, 200 + 135);
    EXPECT_EQ(textOp(page, "uno").y, 510);
    EXPECT_EQ(textOp(page, "dos").x, 200 + 3875 + 135);
    EXPECT_EQ(textOp(page, "dos").y, 510);
    EXPECT_EQ(textOp(page, "tres").x, 200 + 135);
    EXPECT_EQ(textOp(page, "tres").y, 510 + 146);
    // The second row is only half filled, yet it counts at full height: 500 + 2 x 146 = 792.
    EXPECT_EQ(textOp(page, "-").y, 500 + 2 * 146) << "a full-width band starts below the row";
}

TEST(Pagination, AWrappedTextGrowsItsBandAndPushesWhatFollows) {
    Layout layout;
    layout.area = {0, 0, 8000, 10000};
    layout.details = {
        Band{"d",
             300,
             {Value{"MEMO", 0, 0}.withWidth(1500).wrap(), Text{"debajo", 0, 200}, Box{0, 0, 1600, 250}}}};
    report::Run run{layout};
    std::string memo = "una observación bastante larga que no cabe en una sola línea del campo";
    run.set("MEMO", memo).print("d");
    run.set("MEMO", "corta").print("d");
    Document document = run.finish();
    const Page& page = document.pages.at(0);
    // Has to be the font the layout uses when it names none, or the lines measured here would
    // break at other words than those on the page.
    Font font{"Arial", 8};
    auto lines = wrapText(font, memo, 1500);
    ASSERT_GE(lines.size(), 3u);
    // The band already has room for one line, so only the others add height: three lines grow it
    // by two line heights.
    int growth = static_cast<int>(lines.size()) * lineHeight(font) - lineHeight(font);
    // Operations follow the order of the fields: the wrapped text, the text under it, the box. A
    // wrapped text stays a single operation with line feeds between its lines.
    const auto& wrapped = std::get<TextOp>(page.ops[0]);
    EXPECT_EQ(std::count(wrapped.text.begin(), wrapped.text.end(), '\n') + 1,
              static_cast<long>(lines.size()));
    for (const std::string& line : lines) EXPECT_LE(textWidth(font, line), 1500) << line;
    EXPECT_EQ(std::get<TextOp>(page.ops[1]).y, 200 + growth);
    EXPECT_EQ(std::get<BoxOp>(page.ops[2]).height, 250 + growth) << "the box around it grows too";
    EXPECT_EQ(textOp(page, "corta").y, 300 + growth) << "the next band starts below the grown one";
}

TEST(Pagination, PageOfTotalIsFilledAfterTheRun) {
    Layout layout;
    // Three lines of 100 fit a page, so seven lines make pages of 3, 3 and 1. The total is known
    // only at the end, yet page 1 must show it too.
    layout.area = {0, 1000, 8000, 300};
    layout.pageHeader = Band{"", 300, {PageOfTotal{5000, 0}}}.at(0, 500);
    layout.details = {Band{"d", 100, {Value{"E", 0, 0}}}};
    report::Run run{layout};
    for (int i = 0; i < 7; ++i) run.set("E", "x" + std::to_string(i)).print("d");
    Document document = run.finish();
    ASSERT_EQ(document.pages.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p)
        EXPECT_EQ(std::get<TextOp>(document.pages[p].ops[0]).text,
                  "Pagina " + std::to_string(p + 1) + " de 3");
}

TEST(Fitting, ANumberTooWideForItsPictureIsShownWholeWithoutTouchingItsNeighbour) {
    Layout layout;
    layout.area = {0, 0, 8000, 10000};
    // The number's picture has six digits. To its left the first field ends at 1800, and to its
    // right the next one starts at 2500, so a number that is too wide has 700 at most.
    layout.details = {Band{
        "d",
        200,
        {Value{"A", 0, 0, "@s10"}.withWidth(1800), Value{"N", 2000, 0, "@n6"}, Value{"B", 2500, 0, "@s5"}}}};
    report::Run run{layout};
    run.set("A", "izquierda").set("N", 12345678.0).set("B", "der").print("d");  // room to its left
    // A and B keep their values from the line before, so both neighbours are there again. This
    // number does not fit between them at 8 points, so its font has to shrink.
    run.set("N", 12345678912345.0).print("d");                                  // not even that
    Document document = run.finish();
    const Page& page = document.pages.at(0);
    const TextOp& spread = textOp(page, "12,345,678");
    EXPECT_EQ(spread.x + spread.width, 2000 + textWidth(Font{"Arial", 8}, "000000"))
        << "keeps its right edge";
    EXPECT_GE(spread.x, 1800) << "stops short of the field on its left";
    const TextOp& shrunk = textOp(page, "12,345,678,912,345");
    EXPECT_GE(shrunk.x, 1800);
    EXPECT_LE(shrunk.x + shrunk.width, 2500);
    EXPECT_LT(shrunk.font.points, 8);
    EXPECT_LE(textWidth(shrunk.font, shrunk.text), shrunk.width);
}

TEST(Fitting, ATextIsCutWithAnEllipsisAtItsNeighbourAndHiddenFieldsAreLeftOut) {
    Layout layout;
    layout.area = {0, 0, 8000, 10000};
    // The picture allows 60 characters, but the size starts at 1000, and that is where the
    // description has to stop.
    layout.details = {
        Band{"d", 200, {Value{"DESC", 0, 0, "@s60"}, Value{"TALLA", 1000, 0, "@s12"}.named("talla")}}};
    report::Run run{layout};
    run.set("DESC", "DESCRIPCION MUY LARGA DE UN ELEMENTO").set("TALLA", "XL").print("d");
    // Only the field is hidden; its value is still XL, so the missing text comes from hiding and
    // not from an empty value.
    run.hide("talla").set("DESC", "corta").print("d");
    Document document = run.finish();
    const Page& page = document.pages.at(0);
    const auto& cut = std::get<TextOp>(page.ops[0]);
    EXPECT_TRUE(cut.text.ends_with("…")) << cut.text;
    // The ellipsis is one character but three bytes in UTF-8, so taking three bytes off leaves the
    // part that was kept, which must be an unchanged start of the description.
    EXPECT_TRUE(std::string{"DESCRIPCION MUY LARGA DE UN ELEMENTO"}.starts_with(
        cut.text.substr(0, cut.text.size() - 3)));
    EXPECT_LE(textWidth(cut.font, cut.text), 1000);
    EXPECT_EQ(texts(page), cut.text + "|XL|corta") << "the hidden size leaves no text";
}

// Names are set in any case, names no field uses are ignored, and names that look alike (same
// length, same middle and last letters) never take each other's slot.
TEST(Values, NamesIgnoreCaseAndLookAlikesKeepTheirOwnSlots) {
    Layout layout;
    layout.area = {0, 0, 8000, 10000};
    layout.details = {Band{
        "d",
        200,
        {Value{"LOC:AXB", 0, 0, "@s3"}, Value{"LOC:CXB", 2000, 0, "@s12"}, Value{"LOC:N", 4000, 0, "@n3"}}}};
    report::Run run{layout};
    // The picture @s3 cuts "uno largo" to "uno", and the blanks at the end of "dos" are dropped.
    // LOC:ZXB has no field, so "nadie" must not show up in any slot.
    run.set("loc:axb", "uno largo").set("LOC:CXB", "dos  ").set("LOC:ZXB", "nadie").set("loc:n", 7);
    run.print("d");
    run.set("LOC:AXB", "t").set("loc:cxb", "cuatro").set("Loc:N", 8);
    run.print("d");
    EXPECT_EQ(texts(run.finish().pages.at(0)), "uno|dos|7|t|cuatro|8");
}

TEST(Layouts, PicturesChecksImagesAndTheTurnedPaper) {
    Layout layout;
    layout.paper = Paper::letter();
    layout.paper.landscape = true;
    layout.area = {260, 1490, 7938, 8740};  // drawn for an upright sheet
    // On the turned sheet, 8500 high, a footer at 10240 would lie off the paper. It has to start
    // at 8281 or above to fit its 219.
    layout.pageFooter = Band{"", 219, {Text{"pie", 0, 0}}}.at(260, 10240);
    layout.details = {
        Band{"d", 188, {Check{"EQ", 0, 0}, Value{"F", 500, 0, "@d6."}, Image{0, 0, 100, 100, "nada.jpg"}}}};
    report::Run run{layout};
    // A check takes a number as well as a text: 1 ticks it and "0" on the next line does not.
    run.set("EQ", 1).set("F", values::Date::fromYmd(2026, 3, 5)).print("d");
    run.set("EQ", "0").print("d");
    Document document = run.finish();
    ASSERT_EQ(document.pages.size(), 1u);
    const Page& page = document.pages[0];
    // Sizes are in thousandths of an inch, so letter paper of 8.5 by 11 inches becomes 11000 by
    // 8500 when turned.
    EXPECT_EQ(page.width, 11000);
    EXPECT_EQ(page.height, 8500);
    EXPECT_TRUE(page.landscape);
    EXPECT_TRUE(std::get<CheckOp>(page.ops[0]).checked);
    // The picture leaves the day without a leading zero but pads the month to two digits.
    EXPECT_EQ(std::get<TextOp>(page.ops[1]).text, "5.03.2026");
    // The first line leaves a check and a date, so index 2 is the second line's check. Had the
    // image left an operation, std::get would throw here.
    EXPECT_FALSE(std::get<CheckOp>(page.ops[2]).checked) << "no image op for a file that is nowhere";
    const TextOp& footer = textOp(page, "pie");
    EXPECT_LE(footer.y + 219, 8500) << "the footer is pulled onto the turned sheet";

    Layout broken;
    broken.details = {Band{"d", 100, {Value{"X", 0, 0, "@n10.2x"}}}};
    // A malformed picture is refused when the run is built, before any line is printed. An unknown
    // band name can only be refused when it is printed.
    EXPECT_THROW(report::Run{broken}, std::invalid_argument);
    report::Run unknown{groupedLayout()};
    EXPECT_THROW(unknown.print("nada"), std::invalid_argument);
}

TEST(Layouts, TheLogoComesFromTheValueWhenItsFileExistsAndFromTheResourcesOtherwise) {
    std::string logo = ::testing::TempDir() + "logo_empresa.png";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // run looks for it. Its content is no real picture; the run needs only a path.
    std::ofstream{logo} << "png";
    std::string resources = resourceFolder();
    // The folder is shared by the whole program, so the old one is saved first and put back after
    // the run.
    setResourceFolder(::testing::TempDir());
    Layout layout;
    layout.details = {Band{"d", 100, {Image{0, 0, 800, 600, "logo_empresa.png"}.from("BRF:LOGO")}}};
    report::Run run{layout};
    run.set("BRF:LOGO", "/no/existe.jpg").print("d");
    run.set("BRF:LOGO", logo).print("d");
    Document document = run.finish();
    setResourceFolder(resources);  // the other tests draw the program's own logo
    EXPECT_EQ(std::get<ImageOp>(document.pages[0].ops[0]).path, logo)
        << "the layout's own, from the resources";
    EXPECT_EQ(std::get<ImageOp>(document.pages[0].ops[1]).path, logo);
}

// Reads the resident memory that Linux reports in kB. The number starts after the six characters
// of "VmRSS:", and std::stol skips the blanks before it and stops at the unit. Without such a line
// the result is 0.
long residentKilobytes() {
    std::ifstream status{"/proc/self/status"};
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return 0;
}

TEST(Volume, AHundredThousandLinesStayFarUnderThreeHundredMegabytes) {
    Layout layout = groupedLayout();
    layout.area.height = 8000;
    layout.pageFooter->y = 9100;
    layout.details[0].fields.push_back(Value{"DESC", 4000, 0, "@s60"});
    layout.details[0].fields.push_back(Check{"EQ", 7000, 0});
    // Taken after the layout is built, so the difference covers the run and its document, which
    // are both still alive at the second reading.
    long before = residentKilobytes();
    report::Run run{layout};
    for (int i = 0; i < 100000; ++i) {
        // A new key every 37 lines gives 2703 groups, so headers, footers and sums are part of the
        // load too.
        run.set("K", std::to_string(i / 37)).set("E", "E" + std::to_string(i)).set("N", i % 9);
        run.set("DESC", "ELEMENTO DE PROTECCION PERSONAL " + std::to_string(i % 100)).set("EQ", i % 2);
        run.print("d");
    }
    Document document = run.finish();
    long grown = residentKilobytes() - before;
    // The lines alone need 100000 x 100 / 8000 = 1250 pages, before any group header or footer.
    EXPECT_GT(document.pages.size(), 1000u);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    grown = 0;  // the sanitizers' own memory would count too
#endif
    EXPECT_LT(grown, 150 * 1024) << "grew by " << grown / 1024 << " MB";
}

}  // namespace
