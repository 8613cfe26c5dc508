// The pages a run keeps: read back op for op as they were laid out, whether they stayed in memory
// or went to the spill file, numbered once the count is known, and never leaving a file behind.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "runtime/files/replacing_file.hpp"
#include "runtime/files/spool.hpp"
#include "runtime/report/run.hpp"
#include "samples.hpp"

namespace {

using namespace report;
namespace fs = std::filesystem;

// Every field of every operation, one line each, so that two documents compare op for op.
std::string dump(const Page& page) {
    // The fixed lengths and fingerprints below are taken from this text, so a change to its format
    // changes them all. Brackets around a text make blanks and empty strings visible, and images
    // give only their file name, so the result does not depend on the folder they lie in.
    std::ostringstream out;
    out << "page " << page.width << " " << page.height << " " << page.landscape << "\n";
    for (const Op& op : page.ops) {
        // An operation that matches none of these branches adds no line and would go uncompared,
        // so a new kind needs a branch of its own.
        if (const auto* t = std::get_if<TextOp>(&op))
            out << "text " << t->x << " " << t->y << " " << t->width << " " << t->height << " "
                << static_cast<int>(t->align) << " " << t->font.family << " " << t->font.points << " "
                << t->font.bold << t->font.italic << t->font.underline << " [" << t->text << "]\n";
        else if (const auto* l = std::get_if<LineOp>(&op))
            out << "line " << l->x1 << " " << l->y1 << " " << l->x2 << " " << l->y2 << " " << l->thickness
                << "\n";
        else if (const auto* b = std::get_if<BoxOp>(&op))
            out << "box " << b->x << " " << b->y << " " << b->width << " " << b->height << " " << b->thickness
                << "\n";
        else if (const auto* m = std::get_if<ImageOp>(&op))
            out << "image " << m->x << " " << m->y << " " << m->width << " " << m->height << " "
                << std::filesystem::path{m->path}.filename().string() << "\n";
        else if (const auto* c = std::get_if<CheckOp>(&op))
            out << "check " << c->x << " " << c->y << " " << c->size << " " << c->checked << "\n";
    }
    return out.str();
}

std::string dump(const Document& document) {
    std::string out;
    // Going through the pages reads each one back from wherever it is kept, so the same call
    // serves documents in memory and spilled ones.
    for (const Page& page : document.pages) out += dump(page);
    return out;
}

std::uint64_t fingerprint(const std::string& text) {
    // This is 64-bit FNV-1a: each byte is mixed in by exclusive or, then multiplied, wrapping at
    // 64 bits. The bytes are taken as unsigned so that accented letters are not sign-extended and
    // give the same value on every platform.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::string hex(std::uint64_t value) {
    char text[20];
    // Leading zeros are kept, so the text has 16 digits like the expected values; with its end
    // mark it takes 17 of the 20 characters.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The spool folder and threshold of one test, put back afterwards.
class Spill : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("dotacion-paginas-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers under the same name must go first, since folderEmpty() counts whatever is in
        // the folder.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Folder and threshold are settings outside the fixture that outlive a test. The threshold
        // is remembered here, before the test body changes it.
        files::setSpoolFolder(folder_);
        threshold_ = files::spoolThreshold();
    }
    void TearDown() override {
        // The settings are put back before the folder is deleted, so that later tests do not spill
        // into a folder that is gone.
        files::setSpoolThreshold(threshold_);
        files::setSpoolFolder({});
        fs::remove_all(folder_);
    }
    bool folderEmpty() const { return fs::is_empty(folder_); }
    fs::path folder_;
    std::size_t threshold_ = 0;
};

// A report with a page number and "Pagina n de N" on every page, groups and sums.
Document numbered(int rows) {
    // The area is 1000 high and each band 100, so ten fit on a page. With 240 rows in groups of
    // seven there are 35 groups, hence 35 footers: 275 bands, which need 28 pages.
    Layout layout;
    layout.area = {500, 1000, 7500, 1000};
    layout.pageHeader =
        Band{"", 300, {PageNumber{500, 0}, PageOfTotal{5000, 0}, Text{"Cab", 3000, 0}.bold()}}.at(500, 500);
    layout.groups = {Group{"k", "K"}.withFooter(Band{"", 100, {Sum{"N", 3000, 0, "@n8.2"}}})};
    layout.details = {Band{"d", 100, {Value{"K", 0, 0, "@s5"}, Value{"N", 3000, 0, "@n8.2"}}}};
    report::Run run{layout};
    for (int i = 0; i < rows; ++i) {
        // Seven rows in a row share a key, so the group breaks at rows 7, 14 and so on. N starts
        // at -40, which puts negative values and fractions into the sums.
        run.set("K", "G" + std::to_string(i / 7)).set("N", i * 1.25 - 40);
        run.print("d");
    }
    return run.finish();
}

// The reports as the engine laid them out before it stored its pages: their operations' count
// and fingerprint were taken from the pages it used to hold whole in memory.
struct Made {
    const char* name;
    // A function rather than a finished document, because each report is made twice under
    // different thresholds.
    std::function<Document()> make;
    std::size_t pages;
    // The length of the dump of all pages, not of the stored form.
    std::size_t bytes;
    const char* fingerprint;
};

// These values pin the exact layout: moving one operation by one unit changes the fingerprint.
const Made kMade[] = {
    {"clasificado", [] { return samples::classifiedDocument(90); }, 3, 26516, "2b2d1c139398ae4c"},
    {"recibo", [] { return samples::voucherDocument(9); }, 1, 2565, "b4b8125b9f1776b3"},
    {"numerado", [] { return numbered(240); }, 28, 27434, "cdff3f28fbfbad22"},
};

TEST_F(Spill, PagesReadBackOpForOpAsTheyWereLaidOutInMemoryOrSpilled) {
    for (const Made& made : kMade) {
        // 64 MiB is far more than these reports need, so they stay in memory; zero makes even the
        // one-page report spill. The threshold has to be set before the report is made, since
        // pages are stored while it runs.
        files::setSpoolThreshold(std::size_t{64} << 20);
        Document kept = made.make();
        EXPECT_FALSE(kept.pages.spilled()) << made.name;
        files::setSpoolThreshold(0);
        Document spilled = made.make();
        EXPECT_TRUE(spilled.pages.spilled()) << made.name;
        std::string text = dump(kept);
        EXPECT_EQ(kept.pages.size(), made.pages) << made.name;
        EXPECT_EQ(text.size(), made.bytes) << made.name;
        // A failure prints the whole dump, because the fingerprint alone cannot tell which
        // operation differs.
        EXPECT_EQ(hex(fingerprint(text)), made.fingerprint) << made.name << "\n" << text;
        EXPECT_EQ(dump(spilled), text) << made.name;
    }
}

TEST_F(Spill, EveryKindOfOperationComesBackWhole) {
    Page page;
    page.width = 14000;
    page.height = 8500;
    page.landscape = true;
    // The values lie at the edges of what must survive storage: negative and very large
    // coordinates, zero sizes, empty strings, a line feed and letters of several bytes.
    page.ops = {TextOp{-20, 0, 70000, 3, "Añoño €\nsegunda línea", Font{"Courier New", 72, true, true, true},
                       Align::Center},
                TextOp{1, 2, 3, 4, "", Font{}, Align::Right},
                LineOp{-5, 2000000000, -2000000000, 7, 0},
                BoxOp{10, 20, 30, 40, 0},
                ImageOp{1, 2, 3, 4, "/carpeta/logo.jpg"},
                ImageOp{5, 6, 7, 8, ""},
                CheckOp{9, 10, 120, true},
                CheckOp{11, 12, 0, false}};
    for (std::size_t threshold : {std::size_t{64} << 20, std::size_t{0}}) {
        files::setSpoolThreshold(threshold);
        Pages pages;
        // A default page comes first and the full page is stored twice, so reading must find where
        // each page begins and ends and carry nothing over from the one before.
        pages.push_back(Page{});
        pages.push_back(page);
        pages.push_back(page);
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_EQ(dump(pages[0]), dump(Page{}));
        EXPECT_EQ(dump(pages[1]), dump(page));
        EXPECT_EQ(dump(pages.back()), dump(page));
        // Indexes count from 0, so 2 is the last page and 3, one past it, must throw.
        EXPECT_EQ(pages.sheet(2).width, 14000);
        EXPECT_TRUE(pages.sheet(2).landscape);
        EXPECT_THROW(pages.at(3), std::out_of_range);
    }
}

TEST_F(Spill, PagesAreNumberedWhenReadBackAfterTheRun) {
    files::setSpoolThreshold(0);
    Document document = numbered(240);
    ASSERT_EQ(document.pages.size(), 28u);
    // The engine's own count, and a pass that the holder of the pages adds.
    document.pages.finishWith([](Page& page, int number, int total) {
        // This pass adds to the engine's own numbering and does not replace it: both marks must
        // appear on each page read below. The number counts from 1.
        page.ops.push_back(TextOp{0, 0, 100, 100, std::to_string(number) + "/" + std::to_string(total)});
    });
    // First, middle and last page are read directly, without going through those between. Index 16
    // must say 17, and the brackets from dump() make the match exact, so "1" cannot pass for "17".
    for (std::size_t at : {std::size_t{0}, std::size_t{16}, std::size_t{27}}) {
        Page page = document.pages[at];
        std::string n = std::to_string(at + 1);
        EXPECT_NE(dump(page).find("[Pagina " + n + "]"), std::string::npos) << dump(page);
        EXPECT_NE(dump(page).find("[Pagina " + n + " de 28]"), std::string::npos) << dump(page);
        EXPECT_NE(dump(page).find("[" + n + "/28]"), std::string::npos) << dump(page);
    }
}

TEST_F(Spill, TheSpillFileIsNeverLeftBehind) {
    // Low enough for the reports below to pass it while they are still being laid out.
    files::setSpoolThreshold(4096);
    {
        Document document = samples::classifiedDocument(3000);
        ASSERT_TRUE(document.pages.spilled());
        // On POSIX systems an open file can be read without having a name, and its space is freed
        // when it is closed, even if the program ends early.
        EXPECT_TRUE(folderEmpty()) << "the file has no name in the folder while the pages are read";
        EXPECT_NE(dump(document.pages.back()).find("Total"), std::string::npos);
    }
    // A run that fails in the middle, and one given up before its end.
    try {
        report::Run run{samples::classified()};
        for (int i = 0; i < 5000; ++i) {
            run.set("LOC:RMPTO", "ADM").set("EMP:EMPLEADO", std::to_string(i)).set("GLO:APENMB", "Nombre");
            run.print("detalle");
        }
        // A band name the layout lacks throws after 5000 rows. The run is destroyed on the way to
        // the handler, and the folder check at the end shows whether it left a file.
        run.print("no existe");
    } catch (const std::invalid_argument&) {
    }
    {
        // This run is destroyed without finish(), so cleaning up cannot depend on that call.
        report::Run run{samples::classified()};
        for (int i = 0; i < 5000; ++i) run.set("EMP:EMPLEADO", std::to_string(i)).print("detalle");
    }
    EXPECT_TRUE(folderEmpty());
}

TEST(Encoding, EveryNumberComesBackAsItWent) {
    // 4503599627370496 is 2 to the 52nd, from where doubles hold whole numbers only; both sides of
    // that limit are tried. 9.3e18 is beyond a signed 64-bit integer, so it cannot pass through
    // one.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -7.0,
                             0.5,
                             -1234.25,
                             4503599627370495.0,
                             4503599627370496.0,
                             -4503599627370496.0,
                             1e300,
                             -1e300,
                             9.3e18,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::denorm_min()};
    files::Encoder e;
    for (double value : values) e.number(value);
    // NaN differs from itself, so it stays out of the list compared with EXPECT_EQ and is checked
    // by isnan after it.
    e.number(std::numeric_limits<double>::quiet_NaN());
    files::Decoder d{e.bytes()};
    for (double value : values) {
        double back = d.number();
        EXPECT_EQ(back, value);
        // -0.0 equals 0.0 in a comparison; only the sign bit shows that the minus was kept.
        EXPECT_EQ(std::signbit(back), std::signbit(value)) << value;
    }
    EXPECT_TRUE(std::isnan(d.number()));
    // Values are read in the order they were written, and nothing may be left over after the last.
    EXPECT_TRUE(d.done());
}

TEST_F(Spill, AFolderThatTakesNoFileIsTold) {
    // This folder is never created, so with a threshold of zero the spill fails while the voucher
    // is being made.
    files::setSpoolFolder(folder_ / "no-existe");
    files::setSpoolThreshold(0);
    try {
        samples::voucherDocument(3);
        FAIL() << "a spill that cannot be written goes unseen";
    } catch (const files::FileError& error) {
        // rfind with position 0 can match only at the start, so this is a prefix test; the rest of
        // the message, after the folder, is left open.
        EXPECT_EQ(std::string{error.what()}.rfind(
                      "No se pudo crear el archivo " + (folder_ / "no-existe").string(), 0),
                  0u)
            << error.what();
    }
}

}  // namespace
