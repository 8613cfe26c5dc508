/*
 * Report lines are turned into comma-ended text and written as a Windows-1252 file that takes an
 * earlier file's place. The format is checked on a line's string alone, with no file. The file
 * tests go through the writer in its required order: open, add lines, then close, which is when
 * the new content appears under the final name. The result is read back as raw bytes or by Python,
 * so the encoding is judged by another program.
 */
#include "runtime/report/text_file.hpp"

#include <gtest/gtest.h>

#include "support.hpp"

namespace {

using output_test::TempFolder;
using report::TextFileWriter;
using report::TextLine;

// The lines of a text file as Python reads Windows-1252, with each line's ending shown.
std::string readBack(const std::filesystem::path& file) {
    // newline='' stops Python from translating line endings, so a lone \n would show as an extra
    // line. The final \r\n leaves an empty last piece, which prints as one more blank line.
    return output_test::python(
               "import sys\n"
               "for line in open(sys.argv[1], encoding='cp1252', newline='').read().split('\\r\\n'):\n"
               "    print(line)",
               {file.string()})
        .output;
}

TEST(TextFile, ValuesAreFollowedByACommaAndNumbersKeepTheirPicture) {
    // A minus sign takes the place of a leading zero, so -12.5 is as wide as 12.5. Blank values
    // keep their picture's width, while texts lose their trailing blanks and are not quoted around
    // a comma.
    struct Case {
        TextLine line;
        std::string written;
    } cases[] = {
        {TextLine{}.text("A001   ").text("Camisa, manga larga  ").number(12.5),
         "A001,Camisa, manga larga,000000000012.50,"},
        {TextLine{}.number(-12.5).number(0), "-00000000012.50,000000000000.00,"},
        {TextLine{}.number(-3, values::Picture{"@n015"}).number(1234567, values::Picture{"@n015"}),
         "-00000000000003,000000001234567,"},
        {TextLine{}.number(7, values::Picture{"@n-4.0"}).number(0, values::Picture{"@n3b"}), "   7,   ,"},
        {TextLine{}
             .date(values::Date::fromYmd(2026, 3, 5), values::Picture{"@d6."})
             .date(values::Date{}, values::Picture{"@d6."}),
         " 5.03.2026,          ,"},
        {TextLine{}.text("").text("   "), ",,"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.line.str(), c.written);
}

TEST(TextFile, EachRunReplacesTheLastAndIsReadAsWindows1252) {
    TempFolder folder;
    // A long name is never cut.
    std::string base = (folder / std::string(180, 'r')).string();
    EXPECT_EQ(report::textFileName(base + "  "), base + ".syt");
    std::filesystem::path file = report::textFileName(base);
    output_test::writeBytes(file, "de otra corrida\r\n");

    TextFileWriter writer{file};
    EXPECT_EQ(output_test::readBytes(file), "de otra corrida\r\n")
        << "the earlier run's file stays until this one is whole";
    // The euro sign exists in Windows-1252, the snowman does not and becomes a question mark.
    writer.line(TextLine{}.text("Peña Núñez").text("Botas € 20").text("☃ nieve"));
    // A line feed inside a value becomes a blank, so one record stays one line.
    writer.line(TextLine{}.text("dos\nlíneas").number(-1));
    writer.close();
    EXPECT_EQ(readBack(file), "Peña Núñez,Botas € 20,? nieve,\ndos líneas,-00000000001.00,\n\n");

    // A run that prints nothing leaves an empty file.
    TextFileWriter{file}.close();
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST(TextFile, AnUnwritableFolderIsToldAndTheEarlierFileStays) {
    TempFolder folder;
    auto closed = folder / "cerrada";
    std::filesystem::create_directory(closed);
    auto file = closed / "informe.syt";
    output_test::writeBytes(file, "anterior,\r\n");
    std::string said = output_test::failureInReadOnlyFolder(closed, [&] { TextFileWriter{file}.close(); });
    EXPECT_EQ(said, "No se pudo crear el archivo " + file.string() + ": permiso denegado");
    EXPECT_EQ(output_test::readBytes(file), "anterior,\r\n");
}

}  // namespace
