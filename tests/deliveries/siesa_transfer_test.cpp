// The SIESA transfer file, read back by Python's Windows-1252 codec, position by position, and its
// window's refusals and failures, on both engines.

#include <gtest/gtest.h>

#include <sstream>

#include "deliveries/transfer/siesa_transfer.hpp"
#include "runtime/db/records.hpp"
#include "runtime/report/files/support.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/text.hpp"
#include "suite/tables/endowment.hpp"
#include "support/module_fixture.hpp"

namespace {

using suite::Cdt;
using suite::Dle;
using values::Date;

// The file's lines as Python reads them: strict Windows-1252, split at CR LF only.
std::vector<std::string> linesOf(const std::filesystem::path& file) {
    // A byte the codec cannot decode or a missing final CR LF makes Python exit with an error,
    // which the status check reports with its output. The last CR LF is cut off before the split,
    // or the list would end in an empty line.
    auto read = output_test::python(
        "import sys\n"
        "data = open(sys.argv[1], 'rb').read().decode('cp1252')\n"
        "assert data.endswith('\\r\\n'), 'the last line has no CR LF'\n"
        "for line in data[:-2].split('\\r\\n'): sys.stdout.write(line + '\\n')\n",
        {file.string()});
    EXPECT_EQ(read.status, 0) << read.output;
    std::vector<std::string> lines;
    std::istringstream in{read.output};
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Characters `position` (from 1) to `position + width - 1` of a UTF-8 line.
std::string field(const std::string& line, std::size_t position, std::size_t width) {
    // Positions count characters while `substr` counts bytes, so the text in front is measured
    // first and its byte size skipped. In "GENÑu", position 4 with width 2 skips 3 bytes and gives
    // "Ñu", which takes 3 bytes itself. `position` must be at least 1, as 0 would wrap around.
    std::string_view before = values::cutToCharacters(line, position - 1);
    return std::string{values::cutToCharacters(std::string_view{line}.substr(before.size()), width)};
}

class SiesaTransfer : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        data.grant({"Qvdt:ExpDleSiesa"});
        for (Cdt element : {Cdt{"CAMISA", "Camisa"}, Cdt{"BOTAS-SEG001", "Botas de seguridad"}}) {
            // Longer than its place in the record: the 20 characters "Azul añil con franja" are
            // expected there, followed by blanks.
            element.color = "Azul añil con franjas reflectivas";
            db::insert(data.db(), element);
        }
        // Out of order on purpose: the file lists them by employee, then date. Another company's
        // line and a closed one are transferred too; the element "AB" is not in the catalogue.
        Dle other = line("E002", "AB", Date::fromYmd(2026, 3, 31), "SALA", "02", "CC2", 1.5, "");
        other.compania = "02";
        other.estado = "1";
        // Inserted as E003, E001, E002 and E000. The last is dated 1 April, one day past the
        // range, so a transfer of March has three movements.
        for (Dle d : {line("E003", "BOTAS-SEG001", Date::fromYmd(2026, 3, 10), "HEL", "Ñuñoa",
                           "Peña Ángel centro norte", 1234, "XL\r\nGrande ☃"),
                      line("E001", "CAMISA", Date::fromYmd(2026, 3, 1), "sal ", "01", "CC1", 2, "M"), other,
                      line("E000", "CAMISA", Date::fromYmd(2026, 4, 1), "", "", "", 1, "")})
            db::insert(data.db(), d);
        parameters = {"001", "GEN", "ESA", "062", "602", "DOT", Date::fromYmd(2026, 3, 1)};
    }
    // Runs before the members are destroyed, so a window left open by a failed check is closed
    // while its database and folder still exist.
    void TearDown() override { app.closeEverything(); }

    // The lines share one control number, so the employee is what tells them apart. The company is
    // "01" unless the caller changes it afterwards.
    static Dle line(std::string employee, std::string element, Date date, std::string branch,
                    std::string location, std::string costCentre, double quantity, std::string size) {
        Dle d;
        d.cnsdlc = "2026030100000001";
        d.empleado = std::move(employee);
        d.clase_dota = std::move(element);
        d.fch_etg = date;
        d.sucursal = std::move(branch);
        d.ubicacion = std::move(location);
        d.ccosto = std::move(costCentre);
        d.cnt_etg = quantity;
        d.tll_dte = std::move(size);
        d.compania = "01";
        return d;
    }
    qvdt::siesa::Outcome transferMarch(const std::filesystem::path& file, bool keepEarlier = false) {
        return qvdt::siesa::writeTransfer(data.db(), parameters, Date::fromYmd(2026, 3, 1),
                                          Date::fromYmd(2026, 3, 31), file, keepEarlier);
    }

    testsupport::ModuleDatabase data{GetParam()};
    qvdt::siesa::Parameters parameters;
    output_test::TempFolder folder;
    ui::Driver app;
};

TEST_P(SiesaTransfer, EveryFieldStandsAtItsPosition) {
    auto file = folder / "SIESA.TXT";
    // The outcome counts the movements alone; the start, header and end records bring the file to
    // six.
    EXPECT_EQ(transferMarch(file).lines, 3);
    // Six records of 2682 characters plus CR LF make 16,104 bytes. A letter such as "ñ" written as
    // UTF-8 would take two bytes and break the sum.
    EXPECT_EQ(output_test::readBytes(file).size(), 6 * (2682 + 2)) << "a byte per character, CR LF";
    auto lines = linesOf(file);
    ASSERT_EQ(lines.size(), 6u);
    for (const std::string& l : lines) EXPECT_EQ(values::characterCount(l), 2682u) << l.substr(0, 20);

    struct Field {
        int line;  // 0 start, 1 header, 2 to 4 the movements (E001, E002, E003), 5 end
        std::size_t position, width;
        std::string expected;
    };
    // A zero amount as the records hold it: 15 digits, the point and 4 decimals, 20 characters in
    // all.
    const std::string zeros = "000000000000000.0000";
    // Each record opens with its own number in seven digits, from 0000001 at the start to 0000006
    // at the end, followed by four digits that differ by kind of record. Texts are cut by
    // characters and padded with blanks: "Ñuñoa" leaves "Ñu" at positions 136 and 137, and the
    // cost centre's first 15 characters, "Peña Ángel cent", follow from 138.
    for (const Field& f : std::initializer_list<Field>{
             {0, 1, 20, "000000100000001001  "},
             {1, 1, 33, "0000002045000020011GENESA00000001"},
             {1, 34, 8, "20260301"},
             {1, 42, 21, "000000000000001060211"},
             {1, 63, 255, std::string(255, ' ')},
             {1, 318, 8, "602DOT  "},
             {1, 326, 26, std::string(26, ' ')},
             {1, 352, 8, "00000000"},
             {1, 498, 75, std::string(15, '0').append(zeros).append(zeros).append(zeros)},
             {1, 573, 2110, std::string(2110, ' ')},
             {2, 1, 42, "000000304700003001GENESA000000010000000001"},
             {2, 43, 55, std::string(55, ' ')},
             {2, 98, 15, "DOT  40101     "},
             {2, 128, 10, "60213GEN01"},  // "sal " is a branch of motive 13
             {2, 138, 15, "CC1            "},
             {2, 168, 4, "    "},  // "CAMISA" has no seventh character
             {2, 172, 20, "              2.0000"},
             {2, 192, 40, zeros + zeros},
             {2, 2556, 7, "000CAMI"},
             {2, 2633, 40, "M                   Azul añil con franja"},
             {2, 2673, 10, std::string(10, ' ')},
             {3, 128, 10, "60214GEN02"},  // "SALA" is not "SAL"
             {3, 168, 4, "    "},         // not in the catalogue
             {3, 172, 20, "              2.0000"},
             {3, 2556, 7, "000AB  "},
             {3, 2633, 40, std::string(40, ' ')},
             {4, 128, 25, "60213GENÑuPeña Ángel cent"},
             {4, 168, 4, "SEG0"},
             {4, 172, 20, "          1,234.0000"},
             {4, 2556, 7, "000BOTA"},
             {4, 2633, 20, "XL  Grande ?        "},  // the line break is blanks, the snowman "?"
             {5, 1, 20, "000000699990001001  "},
         }) {
        SCOPED_TRACE("line " + std::to_string(f.line) + " position " + std::to_string(f.position));
        EXPECT_EQ(field(lines[f.line], f.position, f.width), f.expected);
    }
    // Past position 20 the start and end records are blank up to the full width: 20 + 2662 = 2682.
    EXPECT_EQ(field(lines[0], 21, 2662), std::string(2662, ' '));
    EXPECT_EQ(field(lines[5], 21, 2662), std::string(2662, ' '));
}

TEST_P(SiesaTransfer, KeepingTheEarlierFileAddsASecondDocument) {
    auto file = folder / "SIESA.TXT";
    transferMarch(file, true);  // no file yet: it is created
    ASSERT_EQ(linesOf(file).size(), 6u);
    transferMarch(file, true);
    auto lines = linesOf(file);
    ASSERT_EQ(lines.size(), 12u);
    // Index 6 is the first record after the six of the earlier document.
    EXPECT_EQ(field(lines[6], 1, 11), "00000010000") << "the second document counts from 1 again";
    EXPECT_EQ(field(lines[11], 1, 11), "00000069999");
    transferMarch(file, false);
    EXPECT_EQ(linesOf(file).size(), 6u) << "replaced";
}

TEST_P(SiesaTransfer, AFileThatCannotBeWrittenLeavesTheEarlierOne) {
    auto file = folder / "SIESA.TXT";
    output_test::writeBytes(file, "anterior\r\n");
    // A disk that fills up half way, on a connection of the child's own.
    std::string target = data.database().target();
    // The document needs 16,104 bytes, so the limit is met after writing has begun and not when
    // the file is opened.
    auto said = output_test::failureWithFilesLimitedTo(5000, [&] {
        auto connection = db::open(target);
        qvdt::siesa::writeTransfer(*connection, parameters, Date::fromYmd(2026, 3, 1),
                                   Date::fromYmd(2026, 3, 31), file, true);
    });
    EXPECT_EQ(said,
              "No se pudo escribir el archivo " + file.string() + ": el archivo supera el tamaño permitido");
    // The call asked to keep the earlier file, so a half-written addition would show here as extra
    // bytes after "anterior".
    EXPECT_EQ(output_test::readBytes(file), "anterior\r\n");
    // The one entry is SIESA.TXT itself; a partial file under another name in this folder would
    // make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator{folder.path()}, {}), 1)
        << "nothing left over";
}

TEST_P(SiesaTransfer, TheWindowRefusesMissingDataAndToldFailuresKeepItOpen) {
    data.setting("Qvdt:Ciasiesa", "");
    qvdt::startProcedure("Qvdt:ExpDleSiesa", qvdt::ExpDleSiesa);
    app.expectWindow("Transferencia de Dotacion a Inventarios Siesa");
    EXPECT_EQ(app.text("?glo:arhsiesa"), "A:\\SIESA.TXT") << "no file name set: the default";
    EXPECT_EQ(app.text("?loc:id_bodega_sal"), "DOT");
    // Pressed before the company and the two dates are typed, which the next step fills in.
    app.press("Aceptar").expectMessage("Diligencie Campos de la Pantalla").answer("Aceptar");
    app.type("?loc:F_CIA", "001").type("Del :", "01.03.2026").type("Al :", "31.03.2026");

    // A drive letter on a system without drives.
    app.press("Aceptar").expectMessage("No se pudo crear el archivo A:\\SIESA.TXT: la unidad A: no existe");
    app.answer("Aceptar");
    // Where there are no drives this is an ordinary file name, so simply opening it would have
    // created a file in the working folder.
    EXPECT_FALSE(std::filesystem::exists("A:\\SIESA.TXT"));
    // A folder that is not there.
    auto missing = (folder / "no-existe" / "SIESA.TXT").string();
    // The file name alone is typed again: the window stayed open after the failure with its other
    // values in place.
    app.type("?glo:arhsiesa", missing).press("Aceptar");
    app.expectMessage("No se pudo crear el archivo " + missing + ": la carpeta no existe").answer("Aceptar");

    auto file = folder / "SIESA.TXT";
    app.type("?glo:arhsiesa", file.string()).press("No").press("Aceptar");
    // The option runs on after the press, so the file is read once it has ended.
    ui::waitForAllOptions();
    EXPECT_EQ(linesOf(file).size(), 6u) << "written, and the window closed";
}

TEST_P(SiesaTransfer, ARangeWithoutLinesIsToldAndHasNoEndRecord) {
    auto file = folder / "SIESA.TXT";
    // The window takes its file name from this setting, so the test types no more than the dates.
    data.setting("Qvdt:ARCHIVOsiesa", file.string());
    qvdt::startProcedure("Qvdt:ExpDleSiesa", qvdt::ExpDleSiesa);
    app.type("Del :", "01.01.2025").type("Al :", "31.01.2025").press("Aceptar");
    app.expectMessage("Exportacion de Dotacion a Siesa no generado").answer("Aceptar");
    ui::waitForAllOptions();
    auto lines = linesOf(file);
    // The start and header records are written even when no movement follows; the header is known
    // by the "0450" after its seven-digit number.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(field(lines[1], 8, 4), "0450");
}

INSTANTIATE_TEST_SUITE_P(Engines, SiesaTransfer, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

TEST(SiesaRecords, QuantitiesMotivesAndValues) {
    using namespace qvdt::siesa;
    EXPECT_EQ(baseQuantity(1234), "          1,234.0000");
    EXPECT_EQ(baseQuantity(2), "              2.0000");
    // A half goes up: rounding to the nearest even number would give 2. The decimals are zeros
    // because the quantity is already whole.
    EXPECT_EQ(baseQuantity(2.5), "              3.0000") << "the nearest whole number";
    EXPECT_EQ(baseQuantity(1234567), "      1,234,567.0000");
    // Case and blanks at the end do not count, but a blank in front does, and the whole code must
    // match: "sal " gives 13, " SAL" and "SALA" give 14.
    for (auto [branch, expected] :
         {std::pair{"sal ", "13"}, {"HEL", "13"}, {"hel", "13"}, {"SALA", "14"}, {"", "14"}, {" SAL", "14"}})
        EXPECT_EQ(motive(branch), expected) << branch;
    // Line breaks, tabs and C1 controls are blanks; what Windows-1252 lacks is "?".
    EXPECT_EQ(fieldText("a\tb\r\nc\u0085d\u2028é€☃"), "a b  c d \xE9\x80?");
}

}  // namespace
