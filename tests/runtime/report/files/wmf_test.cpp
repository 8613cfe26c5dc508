#include "runtime/report/wmf.hpp"

#include <gtest/gtest.h>

#include <QImage>

#include "runtime/files/replacing_file.hpp"
#include "runtime/report/wmf_pages.hpp"
#include "support.hpp"

namespace {

using output_test::TempFolder;
using namespace report;

TextOp text(std::string content) {
    return TextOp{500, 500, 3000, 200, std::move(content), Font{}};
}

// Numbers every page by its place among all of them as it is read back, as the output device does.
void numberPages(Document& document) {
    document.pages.finishWith([](Page& page, int number, int total) { numberPage(page, number, total); });
}

// A page with one of every drawing: the header's page placeholder, a title in a font of its own
// over two lines, a thick line, a box, a ticked check box and a blue image.
Page samplePage(const std::filesystem::path& image) {
    Page page;
    page.ops.push_back(TextOp{6000, 300, 2000, 200, std::string{pagePlaceholder}, Font{}, Align::Right});
    page.ops.push_back(TextOp{500, 600, 7500, 600, "Dotación de Empleados – Ñandú\nsegunda línea",
                              Font{"Times New Roman", 14, true, true, true}, Align::Center});
    page.ops.push_back(LineOp{500, 1500, 8000, 1500, 40});
    page.ops.push_back(BoxOp{500, 2000, 2000, 1000, 10});
    page.ops.push_back(CheckOp{3000, 2000, 300, true});
    page.ops.push_back(ImageOp{5000, 2000, 2000, 1000, image.string()});
    page.ops.push_back(ImageOp{5000, 4000, 1000, 1000, (image.parent_path() / "no-existe.png").string()});
    return page;
}

std::filesystem::path blueImage(const TempFolder& folder) {
    QImage image{400, 200, QImage::Format_RGB32};
    image.fill(QColor{0, 0, 255});
    auto path = folder / "logo.png";
    image.save(QString::fromStdString(path.string()));
    return path;
}

// The texts of an SVG, as Python's XML parser reads them. The converter copies the metafile's
// bytes into its texts as they are, so they are read as Windows-1252; and it leaves the prefix of
// its image links undeclared, so the declaration is added.
std::string svgTexts(const std::filesystem::path& svg) {
    return output_test::python(
               "import sys, xml.etree.ElementTree as E\n"
               "svg = open(sys.argv[1], 'rb').read().decode('cp1252')\n"
               "svg = svg.replace('<svg ', '<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\" ', 1)\n"
               "root = E.fromstring(svg)\n"
               "print('|'.join(''.join(t.itertext()) for t in root.iter() if t.tag.endswith('text')))",
               {svg.string()})
        .output;
}

TEST(Metafile, AnotherPlayerReadsItsTextsAndDrawsItsShapes) {
    TempFolder folder;
    Page page = samplePage(blueImage(folder));
    EXPECT_TRUE(numberPage(page, 3, 12));
    auto wmf = folder / "pagina.wmf";
    writeMetafile(page, wmf);
    std::string bytes = output_test::readBytes(wmf);
    ASSERT_GE(bytes.size(), 40u);
    EXPECT_EQ(bytes.substr(0, 4), "\xD7\xCD\xC6\x9A") << "placeable header";

    auto svg = folder / "pagina.svg";
    auto converted = output_test::run({"wmf2svg", "-o", svg.string(), wmf.string()});
    ASSERT_EQ(converted.status, 0) << converted.output;
    EXPECT_EQ(svgTexts(svg), "Pagina 3 de 12|Dotación de Empleados – Ñandú|segunda línea\n");

    // Drawn to pixels, each shape stands where the page put it: the page is 8.5 inches wide.
    auto png = folder / "pagina.png";
    auto drawn = output_test::run({"wmf2gd", "-t", "png", "--maxwidth=850", "--maxheight=1100", "--maxpect",
                                   "-o", png.string(), wmf.string()});
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    QImage picture{QString::fromStdString(png.string())};
    ASSERT_FALSE(picture.isNull());
    ASSERT_EQ(picture.width(), 850);
    auto at = [&](int x, int y) { return picture.pixelColor(x * 850 / 8500, y * 850 / 8500); };
    EXPECT_EQ(at(500, 2500), QColor(0, 0, 0)) << "the box's outline";
    EXPECT_EQ(at(1500, 2500), QColor(255, 255, 255)) << "inside the box, the paper";
    EXPECT_EQ(at(6000, 2500), QColor(0, 0, 255)) << "inside the image";
    EXPECT_EQ(at(4000, 1500), QColor(0, 0, 0)) << "on the line";
    EXPECT_EQ(at(5500, 4500), QColor(255, 255, 255)) << "a missing image draws nothing";
    EXPECT_EQ(at(3150, 2150), QColor(0, 0, 0)) << "the check box's cross";
}

TEST(Metafile, ALandscapePageIsWiderThanTall) {
    TempFolder folder;
    Page page;
    page.landscape = true;  // given with the portrait measures
    page.ops.push_back(LineOp{10000, 100, 10000, 8000, 50});
    auto wmf = folder / "apaisada.wmf";
    writeMetafile(page, wmf);
    auto png = folder / "apaisada.png";
    auto drawn = output_test::run({"wmf2gd", "-t", "png", "--maxwidth=1100", "--maxheight=1100", "--maxpect",
                                   "-o", png.string(), wmf.string()});
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    QImage picture{QString::fromStdString(png.string())};
    EXPECT_EQ(picture.width(), 1100);
    EXPECT_EQ(picture.height(), 850);
    EXPECT_EQ(picture.pixelColor(1000, 400), QColor(0, 0, 0)) << "a line at ten inches is on the page";
}

TEST(PageSet, BlankPagesTakeNoNumberAndTheIndexListsTheRest) {
    TempFolder folder;
    std::string base = (folder / "INFORME").string();
    Document document;
    for (const char* word : {"uno", "", "tres", "cuatro"}) {
        Page page;
        if (*word) page.ops.push_back(text(std::string{word} + " " + std::string{pagePlaceholder}));
        document.pages.push_back(page);
    }
    numberPages(document);
    // An earlier, longer run left a fourth metafile: it stays, and the new index does not list it.
    output_test::writeBytes(metafileName(base, 4), "anterior");
    const std::string geometry = "#REPORT,AT(333,1542,7927,8833),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)";
    PageSet set = writePageSet(document.pages, base + "   ", geometry);

    ASSERT_EQ(set.metafiles.size(), 3u);
    EXPECT_EQ(set.metafiles[0], base + "001.wmf");
    EXPECT_EQ(set.metafiles[2], base + "003.wmf");
    EXPECT_EQ(set.index, base + ".wsy");
    EXPECT_EQ(output_test::readBytes(set.index),
              geometry + "\r\n" + base + "001.wmf\r\n" + base + "002.wmf\r\n" + base + "003.wmf\r\n");
    EXPECT_EQ(output_test::readBytes(metafileName(base, 4)), "anterior");
    auto svg = folder / "tres.svg";
    ASSERT_EQ(output_test::run({"wmf2svg", "-o", svg.string(), set.metafiles[1]}).status, 0);
    EXPECT_EQ(svgTexts(svg), "tres Pagina 3 de 4\n") << "numbered by its place among all pages";

    PageIndex index = readPageIndex(set.index);
    EXPECT_EQ(index.geometry, geometry);
    EXPECT_EQ(index.metafiles, set.metafiles);

    // With nothing drawn there is no index, and the earlier one is left alone.
    EXPECT_TRUE(writePageSet(std::vector<Page>(2), base, geometry).index.empty());
    EXPECT_TRUE(std::filesystem::exists(set.index));
}

TEST(PageSet, PastNineHundredAndNinetyNinePagesTheNumberGrowsADigit) {
    TempFolder folder;
    std::string base = (folder / "largo").string();
    Document document;
    Page placeholder;
    placeholder.ops.push_back(text(std::string{pagePlaceholder}));
    for (int i = 0; i < 1001; ++i) document.pages.push_back(placeholder);
    numberPages(document);
    PageSet set = writePageSet(document.pages, base, "#REPORT");
    ASSERT_EQ(set.metafiles.size(), 1001u);
    EXPECT_EQ(set.metafiles[998], base + "999.wmf");
    EXPECT_EQ(set.metafiles[999], base + "1000.wmf");
    EXPECT_EQ(set.metafiles[1000], base + "1001.wmf");
    EXPECT_EQ(readPageIndex(set.index).metafiles, set.metafiles);
    auto svg = folder / "ultima.svg";
    ASSERT_EQ(output_test::run({"wmf2svg", "-o", svg.string(), set.metafiles[1000]}).status, 0);
    EXPECT_EQ(svgTexts(svg), "Pagina 1001 de 1001\n");
}

TEST(PageSet, AnUnwritableFolderIsToldAndTheEarlierSetStays) {
    TempFolder folder;
    auto closed = folder / "cerrada";
    std::filesystem::create_directory(closed);
    std::string base = (closed / "informe").string();
    output_test::writeBytes(base + "001.wmf", "anterior");
    output_test::writeBytes(base + ".wsy", "anterior");
    Page page;
    page.ops.push_back(text("texto"));
    std::string said = output_test::failureInReadOnlyFolder(closed, [&] {
        writePageSet({&page, 1}, base, "#REPORT");
    });
    EXPECT_EQ(said, "No se pudo crear el archivo " + base + "001.wmf: permiso denegado");
    EXPECT_EQ(output_test::readBytes(base + "001.wmf"), "anterior");
    EXPECT_EQ(output_test::readBytes(base + ".wsy"), "anterior");
}

}  // namespace
