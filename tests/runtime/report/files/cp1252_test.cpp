#include "runtime/files/cp1252.hpp"

#include <gtest/gtest.h>

#include "support.hpp"

namespace {

using output_test::TempFolder;

TEST(Cp1252, EachCharacterIsOneByteAndWhatIsMissingIsAQuestionMark) {
    struct Case {
        std::string utf8, bytes;
    } cases[] = {
        {"Dotación Ñandú",
         "Dotaci\xF3n \xD1"
         "and\xFA"},
        {"€ “x” – …", "\x80 \x93x\x94 \x96 \x85"},
        {"Œuvre Ÿ ž", "\x8Cuvre \x9F \x9E"},
        {"☃ 日本 😀", "? ?? ?"},    // not in Windows-1252
        {"a\xC3(b\xFF", "a?(b?"},  // broken UTF-8: a question mark per byte
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(files::toCp1252(c.utf8), c.bytes) << c.utf8;
    // Every byte reads back as the character it stands for, the unassigned ones included.
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(files::toCp1252(files::fromCp1252(all)), all);
}

TEST(Cp1252, WriterEndsEachLineWithCrLfAndKeepsARecordOnOneLine) {
    TempFolder folder;
    auto target = folder / "salida.txt";
    files::Cp1252Writer writer{target};
    writer.line("Peña, José");
    writer.line("dos\r\nlíneas");
    writer.line("");
    EXPECT_FALSE(std::filesystem::exists(target)) << "nothing is in place before close()";
    writer.close();
    // A reader of our own would prove nothing: Python's codec reads it back.
    auto read = output_test::python(
        "import sys; print(repr(open(sys.argv[1], encoding='cp1252', newline='').read()))",
        {target.string()});
    EXPECT_EQ(read.output, "'Peña, José\\r\\ndos  líneas\\r\\n\\r\\n'\n");
    // No temporary file is left beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator{folder.path()}, {}), 1);
}

TEST(Cp1252, FailuresAreToldAndTheEarlierFileStays) {
    TempFolder folder;
    auto closed = folder / "cerrada";
    std::filesystem::create_directory(closed);
    output_test::writeBytes(closed / "siesa.txt", "anterior\r\n");
    std::string said = output_test::failureInReadOnlyFolder(closed, [&] {
        files::Cp1252Writer writer{closed / "siesa.txt"};
        writer.line("nuevo");
        writer.close();
    });
    EXPECT_EQ(said, "No se pudo crear el archivo " + (closed / "siesa.txt").string() + ": permiso denegado");
    EXPECT_EQ(output_test::readBytes(closed / "siesa.txt"), "anterior\r\n");

    // A disk that fills up half way: the write fails, the earlier file stays, nothing is left over.
    auto full = folder / "llena.txt";
    output_test::writeBytes(full, "anterior\r\n");
    said = output_test::failureWithFilesLimitedTo(100'000, [&] {
        files::Cp1252Writer writer{full};
        for (int i = 0; i < 10'000; ++i) writer.line(std::string(60, 'x'));
        writer.close();
    });
    EXPECT_EQ(said,
              "No se pudo escribir el archivo " + full.string() + ": el archivo supera el tamaño permitido");
    EXPECT_EQ(output_test::readBytes(full), "anterior\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator{folder.path()}, {}), 2);

    // A writer given up before close() leaves the target as it was.
    {
        files::Cp1252Writer abandoned{full};
        abandoned.line("a medias");
    }
    EXPECT_EQ(output_test::readBytes(full), "anterior\r\n");
}

}  // namespace
