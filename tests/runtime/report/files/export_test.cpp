/*
 * Exports one awkward sample table in five formats and checks what readers outside the exporter
 * make of the files. The table goes through writeExport into a scratch folder, and a Python script
 * then reduces the file to a plain line-by-line form that is compared with a literal. Since the
 * expected texts all derive from the same rows, a change to the sample table means changing the
 * expectation of every format. Two further groups of checks cover how pictures and format lists
 * are understood, and what remains on disk when writing fails.
 */
#include "runtime/report/export.hpp"

#include <gtest/gtest.h>

#include "support.hpp"

namespace {

using output_test::TempFolder;
using namespace report;

// Columns as the report shell describes them, and rows with what trips writers up: markup
// characters, texts that look like formulas, a negative number, empty and null cells, a date
// before the spreadsheet's calendar, characters outside Windows-1252 and a line break.
ExportTable sampleTable() {
    ExportTable table;
    // The colon is there for the spreadsheet, whose sheet names may not hold one: there it reads
    // back as a space, while the other formats keep it.
    table.title = "Report the CDT: Ñandú";
    // The pictures give two text columns, a number with two decimals, a date and a number with
    // none. The same value therefore prints differently by column: 1234.5 under CANTIDAD becomes
    // 1,234.50, while 30.0 under DIAS becomes 30.
    table.columns = {
        ExportColumn::fromPicture("CLASE DE DOTACIóN", "@s12"),
        ExportColumn::fromPicture("DESCRIPCION", "@s60"), ExportColumn::fromPicture("CANTIDAD", "@n10.2"),
        ExportColumn::fromPicture("F_ANTIGUEDAD", "@d6."), ExportColumn::fromPicture("DIAS", "@n5")};
    // The empty Date and the monostate must both come out as blank cells, whereas 0.0 must still
    // show as 0. The last row has two cells for five columns, so writers have to fill in the other
    // three. 1e6 needs two thousands separators and is also what makes its column wide in the
    // ASCII export.
    table.rows = {
        {"A001", "Camisa <azul> & \"fina\"", 1234.5, values::Date::fromYmd(2026, 3, 5), 30.0},
        {"=SUM(A1:A2)", "+57 300", -2.25, values::Date{}, 0.0},
        {"-1", "@usuario", std::monostate{}, values::Date::fromYmd(1850, 1, 1), 1e6},
        {"Ñandú ☃ 😀", "dos\nlíneas"},
    };
    return table;
}

// The name is "export" plus the extension the format reports. The file lives in the caller's
// folder, so that folder must still exist when the path is read.
std::filesystem::path written(const TempFolder& folder, ExportFormat format) {
    auto target = folder / ("export" + std::string{extensionOf(format)});
    writeExport(sampleTable(), format, target);
    return target;
}

TEST(Export, ColumnsTakeTheirKindFromThePictureAndFormatsFromTheList) {
    // Neither the sign in "@n-7.0" nor the capital in "@N12" changes the kind. The digits after
    // the point become the number of decimals, so "@n10.2" gives 2.
    EXPECT_EQ(ExportColumn::fromPicture("x", "@n-7.0").kind, ColumnKind::Number);
    EXPECT_EQ(ExportColumn::fromPicture("x", "@N12").kind, ColumnKind::Number);
    EXPECT_EQ(ExportColumn::fromPicture("x", "@n10.2").decimals, 2);
    EXPECT_EQ(ExportColumn::fromPicture("x", "@d6.").kind, ColumnKind::Date);
    EXPECT_EQ(ExportColumn::fromPicture("x", "@S40").kind, ColumnKind::Text);
    // A picture with an unknown letter falls back to text and is not an error.
    EXPECT_EQ(ExportColumn::fromPicture("x", "@zz").kind, ColumnKind::Text);
    // The list ends in a bar, and that must not add a sixth, empty entry.
    EXPECT_EQ(formatsListed("HTML|EXCEL|WORD|ASCII|XML|"),
              (std::vector{ExportFormat::Html, ExportFormat::Excel, ExportFormat::Word, ExportFormat::Ascii,
                           ExportFormat::Xml}));
    // Names match in either case, and a name without a format, here PDF, is dropped without
    // disturbing the others.
    EXPECT_EQ(formatsListed("excel|PDF|"), std::vector{ExportFormat::Excel});
}

TEST(Export, SpreadsheetHasTypedNumbersAndDatesAndNeverAFormula) {
    TempFolder folder;
    // Each cell prints as type:value:format, where openpyxl marks text as s, numbers as n, dates
    // as d and formulas as f. Printing the type is what tells the text =SUM(A1:A2) from a live
    // formula, since both would show the same value.
    auto read = output_test::python(
        "import sys, openpyxl\n"
        "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
        "print(sheet.title)\n"
        "for row in sheet.iter_rows():\n"
        "    print(' | '.join(f'{c.data_type}:{c.value!r}:{c.number_format}' for c in row))",
        {written(folder, ExportFormat::Excel).string()});
    // Blank cells read back as n:None:General, so the null number and the empty date look alike
    // here and differ from n:0, a real zero. The date in 1850 comes before the first day a
    // spreadsheet can number, so it is stored as the text 01/01/1850 instead of a d cell.
    EXPECT_EQ(
        read.output,
        "Report the CDT  Ñandú\n"  // a sheet's name holds no colon
        "s:'CLASE DE DOTACIóN':General | s:'DESCRIPCION':General | s:'CANTIDAD':General | "
        "s:'F_ANTIGUEDAD':General | s:'DIAS':General\n"
        "s:'A001':General | s:'Camisa <azul> & \"fina\"':General | n:1234.5:#,##0.00 | "
        "d:datetime.datetime(2026, 3, 5, 0, 0):dd/mm/yyyy | n:30:#,##0\n"
        "s:'=SUM(A1:A2)':General | s:'+57 300':General | n:-2.25:#,##0.00 | n:None:General | n:0:#,##0\n"
        "s:'-1':General | s:'@usuario':General | n:None:General | s:'01/01/1850':General | n:1000000:#,##0\n"
        "s:'Ñandú ☃ 😀':General | s:'dos\\nlíneas':General | n:None:General | n:None:General | "
        "n:None:General\n");
}

TEST(Export, HtmlIsEscapedAndReadsBackCellForCell) {
    TempFolder folder;
    // Each title, heading or data cell opens a new entry, each row adds # and each br adds a
    // slash. Text is appended to the entry because the parser may deliver one cell in several
    // pieces. The parser also decodes entities, so <azul> returns as text only if it was escaped;
    // otherwise it would be taken for a tag and vanish.
    auto read = output_test::python(
        "import sys, html.parser\n"
        "class Cells(html.parser.HTMLParser):\n"
        "    def __init__(self):\n"
        "        super().__init__(); self.cells = []; self.inside = False\n"
        "    def handle_starttag(self, tag, attrs):\n"
        "        if tag in ('td', 'th', 'title'): self.cells.append(''); self.inside = True\n"
        "        if tag == 'br': self.cells[-1] += '/'\n"
        "        if tag == 'tr': self.cells.append('#')\n"
        "    def handle_endtag(self, tag):\n"
        "        if tag in ('td', 'th', 'title'): self.inside = False\n"
        "    def handle_data(self, data):\n"
        "        if self.inside: self.cells[-1] += data\n"
        "p = Cells(); p.feed(open(sys.argv[1], encoding='utf-8').read()); print('|'.join(p.cells))",
        {written(folder, ExportFormat::Html).string()});
    EXPECT_EQ(read.output,
              "Report the CDT: Ñandú|#|CLASE DE DOTACIóN|DESCRIPCION|CANTIDAD|F_ANTIGUEDAD|DIAS"
              "|#|A001|Camisa <azul> & \"fina\"|1,234.50|05/03/2026|30"
              "|#|=SUM(A1:A2)|+57 300|-2.25||0"
              "|#|-1|@usuario||01/01/1850|1,000,000"
              "|#|Ñandú ☃ 😀|dos/líneas|||\n");
}

TEST(Export, RtfEscapesAndCarriesEveryCharacter) {
    // The script opens the file as ASCII, so one raw accented byte makes it fail. UTF-16 units are
    // gathered until ordinary output follows, because an emoji takes two: 😀 is 55357 and 56832,
    // which as signed 16-bit numbers are -10179 and -8704, and the mask with 0xFFFF restores them.
    // Decoding each unit alone would fail on such halves.
    TempFolder folder;
    // A small reader of RTF tables: control words, \uN with its one stand-in, \'hh, cells and rows.
    auto read = output_test::python(
        R"py(import sys, re
text = open(sys.argv[1], encoding='ascii').read()
assert text.count('{') - text.count('\\{') == text.count('}') - text.count('\\}'), 'unbalanced groups'
text = re.sub(r'\{\\fonttbl(\{[^}]*\})*\}', '', text)
out, skip, units = [], 0, []
for m in re.finditer(r"\\u(-?\d+) ?|\\'([0-9a-f]{2})|\\([a-z]+)(-?\d+)? ?|\\([\\{}])|([{}\r\n])|(.)", text):
    if m.group(1):
        units.append(int(m.group(1)) & 0xFFFF); skip = 1; continue
    if skip:
        skip = 0; continue
    if units:
        out.append(b''.join(u.to_bytes(2, 'little') for u in units).decode('utf-16-le')); units = []
    if m.group(2): out.append(bytes([int(m.group(2), 16)]).decode('cp1252'))
    word = m.group(3)
    if word == 'cell': out.append('|')
    elif word == 'row': out.append('#')
    elif word == 'line': out.append('/')
    elif word == 'par': out.append('~')
    elif m.group(5): out.append(m.group(5))
    elif m.group(7): out.append(m.group(7))
print(''.join(out)))py",
        {written(folder, ExportFormat::Word).string()});
    // Each row shows five bars, one per cell end, even the row that was given two cells. The ~
    // marks a paragraph end: one after the title and one after the table.
    EXPECT_EQ(read.output,
              "Report the CDT: Ñandú~CLASE DE DOTACIóN|DESCRIPCION|CANTIDAD|F_ANTIGUEDAD|DIAS|#"
              "A001|Camisa <azul> & \"fina\"|1,234.50|05/03/2026|30|#"
              "=SUM(A1:A2)|+57 300|-2.25||0|#"
              "-1|@usuario||01/01/1850|1,000,000|#"
              "Ñandú ☃ 😀|dos/líneas||||#~\n");
}

TEST(Export, AsciiHasFixedColumnsInWindows1252) {
    TempFolder folder;
    auto read = output_test::python(
        "import sys\n"
        "for line in open(sys.argv[1], encoding='cp1252', newline='').read().split('\\r\\n'): "
        "print(f'[{line}]')",
        {written(folder, ExportFormat::Ascii).string()});
    // Each column is as wide as its longest heading or cell: 22 for the description with "fina", 9
    // for DIAS because of 1,000,000. Two spaces separate columns, and numbers stand to the right
    // together with their headings. The snowman and the emoji count as one question mark each, and
    // the line break turns into a space so that the row stays on one line. The last [] is what
    // split leaves after the final line end.
    EXPECT_EQ(read.output,
              "[Report the CDT: Ñandú]\n"
              "[]\n"
              "[CLASE DE DOTACIóN  DESCRIPCION             CANTIDAD  F_ANTIGUEDAD       DIAS]\n"
              "[-----------------  ----------------------  --------  ------------  ---------]\n"
              "[A001               Camisa <azul> & \"fina\"  1,234.50  05/03/2026           30]\n"
              "[=SUM(A1:A2)        +57 300                    -2.25                        0]\n"
              "[-1                 @usuario                          01/01/1850    1,000,000]\n"
              "[Ñandú ? ?          dos líneas                                               ]\n"
              "[]\n");
}

TEST(Export, XmlIsWellFormedAndKeepsValuesForPrograms) {
    TempFolder folder;
    ExportTable table = sampleTable();
    // The first literal is split because \x01b would be read as a single hexadecimal escape. The
    // second cell holds the marks that end a CDATA section and delimit a comment, which must
    // arrive as plain text.
    table.rows.push_back(
        {"a\x01"
         "b\xFF",
         "]]> <!-- -->"});  // a control character and a broken byte
    auto target = folder / "export.xml";
    writeExport(table, ExportFormat::Xml, target);
    // xmllint only parses here and prints nothing when all is well, so its output is worth showing
    // on failure. It judges the form of the file apart from the Python parser below.
    auto lint = output_test::run({"xmllint", "--noout", target.string()});
    EXPECT_EQ(lint.status, 0) << lint.output;
    auto read = output_test::python(
        "import sys, xml.etree.ElementTree as E\n"
        "root = E.parse(sys.argv[1]).getroot()\n"
        "print(root.get('titulo'))\n"
        "print('|'.join(f\"{c.get('tipo')}{c.get('decimales') or ''}:{c.text}\" for c in "
        "root.iter('columna')))\n"
        "for fila in root.iter('fila'): print('|'.join(c.text or '' for c in fila))",
        {target.string()});
    // Values are written for programs, not for reading: 1234.50 has no thousands separator and
    // dates run year-month-day, even the one in 1850. Number columns carry their decimals, hence
    // numero2 and numero0. Of the added row, the control character is dropped, as XML 1.0 cannot
    // hold it, and the broken byte becomes U+FFFD.
    EXPECT_EQ(read.output,
              "Report the CDT: Ñandú\n"
              "texto:CLASE DE DOTACIóN|texto:DESCRIPCION|numero2:CANTIDAD|fecha:F_ANTIGUEDAD|numero0:DIAS\n"
              "A001|Camisa <azul> & \"fina\"|1234.50|2026-03-05|30\n"
              "=SUM(A1:A2)|+57 300|-2.25||0\n"
              "-1|@usuario||1850-01-01|1000000\n"
              "Ñandú ☃ 😀|dos\nlíneas|||\n"
              "ab\uFFFD|]]> <!-- -->|||\n");
}

TEST(Export, FailuresAreToldAndTheEarlierFileStays) {
    TempFolder folder;
    auto closed = folder / "cerrada";
    std::filesystem::create_directory(closed);
    // The earlier file is put in place before the folder is closed. The helper opens the folder
    // again on return, which lets the next format write its own earlier file.
    for (ExportFormat format : {ExportFormat::Html, ExportFormat::Excel, ExportFormat::Word,
                                ExportFormat::Ascii, ExportFormat::Xml}) {
        auto target = closed / ("informe" + std::string{extensionOf(format)});
        output_test::writeBytes(target, "anterior");
        std::string said =
            output_test::failureInReadOnlyFolder(closed, [&] { writeExport(sampleTable(), format, target); });
        EXPECT_EQ(said, "No se pudo crear el archivo " + target.string() + ": permiso denegado");
        EXPECT_EQ(output_test::readBytes(target), "anterior");
    }

    // The spreadsheet library's own writing fails when the disk fills up.
    ExportTable big = sampleTable();
    // Enough rows that the workbook passes the 4,096-byte limit even though xlsx is compressed.
    // These rows have three cells, so the last two columns stay blank.
    for (int i = 0; i < 2'000; ++i)
        big.rows.push_back({"fila " + std::to_string(i), std::string(50, 'x'), 1.0 * i});
    auto target = folder / "grande.xlsx";
    output_test::writeBytes(target, "anterior");
    std::string said =
        output_test::failureWithFilesLimitedTo(4'096, [&] { writeExport(big, ExportFormat::Excel, target); });
    EXPECT_EQ(said, "No se pudo escribir el archivo " + target.string() +
                        ": el archivo supera el tamaño permitido");
    EXPECT_EQ(output_test::readBytes(target), "anterior");
    // The two entries are the folder "cerrada" from the first half and "grande.xlsx"; a third
    // would be a leftover.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator{folder.path()}, {}), 2)
        << "no temporary file is left";
}

}  // namespace
