// Pages written to PDF and PNG files, read back by programs we did not write.

#include "runtime/report/files.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRectF>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/report/draw.hpp"
#include "runtime/report/printer.hpp"
#include "runtime/report/samples.hpp"

namespace {

// Runs the command through the shell and returns what it prints to standard output. The exit
// status is dropped and error output is not captured, so a tool that cannot run shows up as empty
// text in the caller's checks. Callers put paths in single quotes because the shell splits the
// command.
std::string output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The process id in the folder's name keeps test programs running side by side apart. Tests within
// one process share the name, each one creating the folder anew and removing it at its end.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::path{::testing::TempDir()} / ("report_files_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string file(const std::string& name) const { return (folder / name).string(); }
    std::filesystem::path folder;
};

// Lines of the text that contain each of `wanted`, in this order.
void expectInOrder(const std::string& text, const std::vector<std::string>& wanted) {
    // Each search starts just past the previous match, so a string listed twice must occur twice.
    // The ASSERT leaves this helper, not the test that called it, so the caller goes on after a
    // failure here.
    std::size_t at = 0;
    for (const std::string& w : wanted) {
        std::size_t found = text.find(w, at);
        ASSERT_NE(found, std::string::npos) << "\"" << w << "\" missing or out of order in:\n" << text;
        at = found + w.size();
    }
}

TEST_F(Files, APdfHoldsTheTextOfEveryPageInReadingOrder) {
    report::Document document = samples::classifiedDocument(90);
    ASSERT_EQ(document.pages.size(), 3u);
    std::string pdf = file("clasificado.pdf");
    report::writePdf(document, pdf);
    EXPECT_FALSE(std::filesystem::exists(pdf + ".tmp"));
    std::string info = output("pdfinfo '" + pdf + "'");
    // "Pages:" is six characters long; stoi then skips the blanks after it and stops at the end of
    // the number.
    auto pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pagesAt + 6)), 3) << info;
    // -layout keeps the columns of a row on one text line, which the row checks below depend on;
    // the final dash sends the text to standard output.
    std::string text = output("pdftotext -layout '" + pdf + "' -");
    // A short entry such as "M" matches the next place it occurs, even inside a word. The loop
    // further down is what ties the size to its employee's row.
    expectInOrder(text, {"Confecciones Andinas S.A.",
                         "Pagina 1 de 3",
                         "Elementos Correspondientes",
                         "Fecha :",
                         "5.03.2026",
                         "Hora :",
                         "9.05.07",
                         "Clasificado",
                         "Empleado",
                         "Talla",
                         "Cantidad",
                         "Centro de costo ADM",
                         "Elemento",
                         "BOTAS",
                         "Botas de seguridad punta de ac",
                         "1000",
                         "Pérez Gómez Ana María 0",
                         "42",
                         "1001",
                         "Pérez Gómez Ana María 1",
                         "M",
                         "2",
                         "Pagina 2 de 3",
                         "Pagina 3 de 3",
                         "Total",
                         "Centro de costo VENTAS"});
    // A detail line reads as one line, its columns in place.
    std::istringstream lines{text};
    std::string line;
    // Without this flag the test would pass when no line matched at all. The blank after "Ana
    // María 1" in the search keeps out the employees numbered 10 to 19.
    bool seen = false;
    while (std::getline(lines, line))
        if (line.find("1001") != std::string::npos && line.find("Ana María 1 ") != std::string::npos) {
            seen = true;
            EXPECT_NE(line.find(" M "), std::string::npos) << line;
            EXPECT_LT(line.find("Ana María"), line.find(" M ")) << line;
        }
    EXPECT_TRUE(seen) << text;
}

TEST_F(Files, TheVoucherPrintsItsLinesTwoToARow) {
    report::Document document = samples::voucherDocument(5);
    std::string pdf = file("recibo.pdf");
    report::writePdf(document, pdf);
    std::string text = output("pdftotext -layout '" + pdf + "' -");
    std::istringstream lines{text};
    std::string line;
    // Five items at two to a row put EL100 beside EL101 and leave EL104 alone on the last row. The
    // count confirms that EL100 was met, and on one line only.
    int pairs = 0;
    while (std::getline(lines, line)) {
        if (line.find("EL100") != std::string::npos) {
            EXPECT_NE(line.find("EL101"), std::string::npos) << line;
            ++pairs;
        }
        if (line.find("EL104") != std::string::npos) {
            EXPECT_EQ(line.find("EL105"), std::string::npos);
        }
    }
    EXPECT_EQ(pairs, 1) << text;
    expectInOrder(text, {"ENTREGA DE VESTIDO Y CALZADO DE LABOR", "EL100", "EL102", "EL104",
                         "Observaciones :", "Entrega semestral", "Recibí :"});
}

TEST_F(Files, ThePrinterGetsTheChosenPagesOnTheirPaper) {
    report::Document made = samples::classifiedDocument(90);
    report::Document document;
    // The pages are copied into a second document so that one can be turned. Their texts already
    // carry "de 3" from the first document, and the printed pages must still show it.
    for (std::size_t i = 0; i < made.pages.size(); ++i) {
        report::Page page = made.pages[i];
        // Index 2 is page 3, which lies inside the printed range. The flag and the measures change
        // together here.
        if (i == 2) {
            page.landscape = true;
            std::swap(page.width, page.height);
        }
        document.pages.push_back(page);
    }
    // PDF output sends the pages through the printer code but leaves a file that the text tools
    // can read.
    QPrinter printer{QPrinter::HighResolution};
    std::string pdf = file("impreso.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    // The range counts from 1 and includes both ends, so the output holds two sheets: page 2
    // upright, then page 3 turned. That is why pdfinfo is asked for sheets 1 to 2 below.
    ASSERT_TRUE(report::printPages(printer, document, 2, 3));
    std::string text = output("pdftotext -layout '" + pdf + "' -");
    EXPECT_EQ(text.find("Pagina 1 de 3"), std::string::npos);
    expectInOrder(text, {"Pagina 2 de 3", "Pagina 3 de 3", "Total"});
    std::string sizes = output("pdfinfo -f 1 -l 2 '" + pdf + "'");
    // PDF sizes are in points, 72 to the inch: 8.5 inches give 612 and 11 inches give 792.
    EXPECT_NE(sizes.find("612 x 792"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("792 x 612"), std::string::npos) << "the turned page prints turned\n" << sizes;
}

TEST_F(Files, APngShowsThePageAtTheAskedSize) {
    report::Document document = samples::classifiedDocument(30);
    std::string png = file("pagina.png");
    // At 100 dots per inch a page of 8.5 by 11 inches gives 850 by 1100 pixels.
    report::writePng(document.pages.at(0), png, 100);
    QImage picture{QString::fromStdString(png)};
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 850);
    EXPECT_EQ(picture.height(), 1100);
    int dark = 0;
    // Steps of two in both directions look at one pixel in four, 425 by 550 samples, of which more
    // than 500 must be dark.
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            if (qGray(picture.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 500) << "text and rules were drawn";
    // The folder does not exist and is not created by the call; the failure must reach the caller
    // as an exception.
    EXPECT_THROW(report::writePng(document.pages.at(0), file("no/existe/pagina.png")), std::runtime_error);

    // For looking at the pages: DOTACION_REPORT_PNG names a folder to keep them in.
    if (const char* keep = std::getenv("DOTACION_REPORT_PNG")) {
        std::filesystem::create_directories(keep);
        report::Document classified = samples::classifiedDocument(90);
        for (std::size_t i = 0; i < classified.pages.size(); ++i)
            report::writePng(classified.pages[i],
                             std::string{keep} + "/clasificado-" + std::to_string(i + 1) + ".png", 110);
        report::writePng(samples::voucherDocument(9).pages.at(0), std::string{keep} + "/recibo.png", 110);
    }
}

TEST(Drawing, OnlyWhatMeetsTheExposedPartIsDrawnAndATooWideTextIsNarrowedToItsBox) {
    // Page units are thousandths of an inch, so at 100 dots per inch ten units make one pixel: the
    // first text starts at row 50 and the second at row 800. The page is drawn twice on the same
    // picture, first in part and then whole.
    report::Page page;
    page.ops.emplace_back(report::TextOp{500, 500, 2000, 200, "ARRIBA", {"Arial", 20}});
    page.ops.emplace_back(report::TextOp{500, 8000, 600, 200, "ABAJO MUY ANCHO", {"Arial", 20}});
    QImage picture{850, 1100, QImage::Format_RGB32};
    picture.fill(Qt::white);
    // Counts the pixels darker than 160 in a rectangle whose top and left are included and whose
    // bottom and right are not.
    auto inked = [&](int top, int bottom, int left = 0, int right = 850) {
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (qGray(picture.pixel(x, y)) < 160) ++dark;
        return dark;
    };
    {
        // The painter lives in its own block because it must finish before the pixels are read and
        // before a second painter can open the same image.
        QPainter painter{&picture};
        report::scaleToPage(painter, 100);
        // The exposed part ends at 2000, so it takes in the first text, at 500 to 700, and misses
        // the one at 8000.
        report::drawPage(painter, page, QRectF{0, 0, 8500, 2000});
    }
    EXPECT_GT(inked(45, 75), 0);
    EXPECT_EQ(inked(790, 830), 0) << "the bottom text lies outside the exposed part";
    {
        QPainter painter{&picture};
        report::scaleToPage(painter, 100);
        // An empty rectangle means the whole page, so the bottom text now appears.
        report::drawPage(painter, page, QRectF{});
    }
    // The box runs from 500 to 1100 units, pixels 50 to 110. The next check starts at 112, leaving
    // two pixels for softened edges.
    EXPECT_GT(inked(795, 825, 50, 110), 0);
    EXPECT_EQ(inked(790, 830, 112, 850), 0) << "narrowed into its 600 wide box";
}

// Liberation Sans and Liberation Mono have the letter widths of Arial and Courier New, so text
// measured for those fonts fits when drawn with these.
TEST(Fonts, ArialAndTahomaAreDrawnWithAFontOfArialsWidths) {
    EXPECT_EQ(report::drawnFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(report::drawnFamily("Tahoma"), "Liberation Sans");
    EXPECT_EQ(report::drawnFamily("Courier New"), "Liberation Mono");
}

}  // namespace
