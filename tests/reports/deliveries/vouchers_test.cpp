// The two delivery vouchers: which lines each prints, how the pages fall, and what an original
// marks, read back from the PDF that the pages make.

#include <gtest/gtest.h>

#include <filesystem>

#include "reports/deliveries/normal_voucher.hpp"
#include "reports/deliveries/personal_voucher.hpp"
#include "reports/deliveries/voucher_data.hpp"
#include "reports/deliveries/voucher_rules.hpp"
#include "runtime/db/records.hpp"
#include "runtime/report/files.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/structure.hpp"
#include "support/module_fixture.hpp"

namespace {

using namespace vouchertest;
namespace v = qvdt::vouchers;

// Checks the rules apart from database and pages. The kind of voucher is compared without regard
// to case or trailing blanks, so "original " is an original; a copy gets the mark passed in, and
// an original gets an empty one.
TEST(VoucherRules, DecideMarksRowsAndSignatures) {
    EXPECT_TRUE(v::isOriginal("original "));
    EXPECT_FALSE(v::isOriginal("Copia"));
    EXPECT_EQ(v::copyMark("Copia", "COPIA"), "COPIA");
    EXPECT_EQ(v::copyMark("Original", "COPIA"), "");
    EXPECT_EQ(v::salutationEnding("F"), "a");
    EXPECT_EQ(v::salutationEnding("M"), "");
    // The fixed words take 17 characters with their blanks. This name has 27, so the 44 fit within
    // 48; the one below has 33, and its 50 lose the final "e" and the blank.
    EXPECT_EQ(v::companyStatement("Confecciones Andinas S.A.S."),
              "Confecciones Andinas S.A.S. la dotacion que ");
    EXPECT_EQ(v::companyStatement("Sociedad Colombiana de Dotaciones"),
              "Sociedad Colombiana de Dotaciones la dotacion qu")
        << "a name of more than 31 characters cuts the words short at 48";
    // The expected values follow seven less half the lines, rounded up, and stop at zero: 3 lines
    // give 7 - 2 = 5, 13 give 7 - 7 = 0, and 30 stay at 0.
    struct Rows {
        int lines, blank;
    };
    for (Rows r :
         {Rows{0, 7}, Rows{1, 6}, Rows{2, 6}, Rows{3, 5}, Rows{12, 1}, Rows{13, 0}, Rows{14, 0}, Rows{30, 0}})
        EXPECT_EQ(v::blankRowsAfter(r.lines), r.blank) << r.lines << " lines";
    // Variant 2 is the fallback: an empty or unknown setting must still give a signature block.
    EXPECT_EQ(v::signatureVariant("1"), 1);
    for (const char* other : {"2", "", "x"}) EXPECT_EQ(v::signatureVariant(other), 2) << other;
}

TEST(VoucherRules, SayWhichLinesTheNormalVoucherLeavesOut) {
    using F = v::LineFate;
    struct Case {
        v::LineFacts facts;
        F fate;
    };
    // Facts not named in a case keep their defaults, and the first case shows that the defaults
    // print, so each fate comes from the facts written beside it. Including retired staff lets a
    // retired employee's line through, but not one that has a retirement date of its own. State
    // "E" stops an original and not a copy.
    const Case cases[] = {
        {{}, F::Print},
        {{.visible = false}, F::NotVisible},
        {{.employeeRetired = true}, F::Retired},
        {{.employeeRetired = true, .includeRetired = true}, F::Print},
        {{.includeRetired = true, .retirementDate = true}, F::RetiredAtMaking},
        {{.original = true, .state = "E"}, F::AlreadyDelivered},
        {{.original = false, .state = "E"}, F::Print},
        {{.original = true, .state = "1"}, F::Print},
    };
    for (const Case& c : cases) EXPECT_EQ(v::normalLineFate(c.facts), c.fate);
    // Printing and marking are separate decisions: an original prints a line in state "1", as the
    // table above shows, yet leaves that state alone.
    EXPECT_TRUE(v::marksDelivered(true, ""));
    EXPECT_FALSE(v::marksDelivered(true, "1")) << "a closed line keeps its state";
    EXPECT_FALSE(v::marksDelivered(false, ""));
}

enum class Format { Normal, Personal };

// Works without the voucher window: print() feeds a layout directly inside a bare option, which
// lets a test look at the effects of a run, or hold them back, before they reach the database. The
// driver is here for the messages that a run may show.
class Vouchers : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        fillCatalogue(data.db());
        folder = std::filesystem::path{::testing::TempDir()} / ("vouchers_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        app.closeEverything();
        std::filesystem::remove_all(folder);
    }

    // Both overloads insert a copy, so the caller's record stays as the test built it and can
    // serve for further lines.
    void add(const suite::Emp& e) {
        suite::Emp copy = e;
        db::insert(data.db(), copy);
    }
    void add(suite::Dle d) { db::insert(data.db(), d); }
    // A line is found by control and employee together. value() stops the test if there is none,
    // rather than letting a wrong key pass for a blank state.
    std::string state(const std::string& control, const std::string& emp) {
        return db::fetch<suite::Dle>(data.db(), {control, emp}).value().estado;
    }

    struct Printed {
        std::string text;
        std::size_t pages = 0;
        // Keeps its defaults when print() is told not to commit; the counts then come from a later
        // commit on `effects`.
        v::VoucherEffects::Outcome outcome;
        std::size_t discharges = 0;
        // Shared so that the effects outlive the option that gathered them and a test can commit
        // them later from another one.
        std::shared_ptr<v::VoucherEffects> effects;  // what the run would change, when not committed
        std::string companyAfter;                    // GLO:EMPRESA once the run is over
    };
    // Prints the vouchers of the period for every employee and element, with `prepare` setting
    // the option's values first, and commits what the run changes.
    Printed print(Format format, const std::string& kind,
                  const std::function<void(qvdt::Context&)>& prepare = {}, bool commit = true) {
        Printed out;
        std::string pdf = (folder / "recibos.pdf").string();
        // The option fills `out` through a reference, which holds because print() doesn't return
        // before the option has ended.
        qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) {
            setVoucherRun(ctx, kind);
            ctx.glo.empresa = "Confecciones Andinas S.A.S.";
            // Comes after the defaults, so that a test can override any of them, and before the
            // layout and the settings are chosen from the context.
            if (prepare) prepare(ctx);
            out.effects = std::make_shared<v::VoucherEffects>();
            v::VoucherEffects& effects = *out.effects;
            // No window listens here: the first callback answers true throughout, and the other
            // two drop the text and the text lines they are handed.
            v::Feed feed{[] { return true; }, [](const std::string&) {}, [](const report::TextLine&) {}};
            report::Document document;
            if (format == Format::Normal) {
                // The layout has to know beforehand whether a structure kind tells the companies
                // apart; the companies test sets one in `prepare`.
                report::Run run{v::normalLayout(!ctx.glo.trcindicecia.empty())};
                v::feedNormal(ctx, run, effects, "Medellín , catorce de marzo de dos mil veintiséis", feed);
                document = run.finish();
            } else {
                v::PersonalSettings settings = v::readPersonalSettings(ctx);
                report::Run run{v::personalLayout()};
                v::feedPersonal(ctx, run, effects, settings, "catorce de marzo de dos mil veintiséis", feed);
                document = run.finish();
            }
            out.pages = document.pages.size();
            // The file is written before the commit, so a failure to write it leaves the lines
            // unmarked.
            report::writePdf(document, pdf);
            // Taken before the commit, so this is what the run means to discharge. The commit
            // itself may discharge fewer, when another run got there first.
            out.discharges = effects.discharges();
            if (commit) out.outcome = effects.commit(ctx);
            out.companyAfter = ctx.glo.empresa;
        });
        // The PDF and the fields of `out` are complete only when the option has ended, so nothing
        // may be read above this wait.
        ui::waitForAllOptions();
        out.text = pdfText(pdf);
        return out;
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    std::filesystem::path folder;
};

TEST_P(Vouchers, NormalOriginalGivesEachEmployeeOneVoucherAndMarksWhatItPrints) {
    // María has the lower code but the higher cost centre, and her lines are inserted first.
    // Andrés coming out first can therefore be due only to the order by cost centre.
    suite::Emp maria = employee("1001", "Núñez Peñaloza", "María José", "F", "002");
    suite::Emp andres = employee("1002", "Gómez", "Andrés", "M", "001");
    suite::Emp retired = employee("1003", "Ruiz", "Pedro", "M", "001");
    retired.estado = "R";
    for (const auto& e : {maria, andres, retired}) add(e);
    // Lines of two controls, so that the database may return an employee's lines apart.
    add(line("C1", maria, "CAM01", 2, "M"));
    add(line("C1", andres, "CAM01", 3, "L"));
    add(line("C2", maria, "PAN01", 2, "10"));
    add(line("C2", andres, "PAN01", 1, "32"));
    add(line("C1", retired, "CAM01", 1, "S"));
    auto done = line("C3", andres, "BOT01", 1, "41");
    done.estado = "E";
    add(done);
    add(line("C9", maria, "CAM01", 9, "XL"));  // another period

    // Of the seven lines four qualify, C1 and C2 of both active employees. The retired employee's
    // line, the delivered C3 and the C9 of the earlier period each fall to a different rule.
    Printed first = print(Format::Normal, "Original");
    EXPECT_EQ(count(first.text, "Recibí :"), 2) << "one voucher per employee:\n" << first.text;
    EXPECT_EQ(count(first.text, "Camisa de dril manga larga"), 2);
    EXPECT_EQ(count(first.text, "Botas de seguridad"), 0) << "an original leaves out what was delivered";
    EXPECT_EQ(count(first.text, "Ruiz"), 0) << "retired staff is not included";
    // XL is the size of the C9 line and of no other, so finding it would mean that the line was
    // printed.
    EXPECT_EQ(count(first.text, "XL"), 0) << "a line of another period";
    EXPECT_EQ(count(first.text, "COPIA"), 0);
    EXPECT_NE(first.text.find("María José Núñez Peñaloza"), std::string::npos);
    EXPECT_LT(first.text.find("Andrés Gómez"), first.text.find("María José")) << "cost centre 001 first";
    EXPECT_NE(first.text.find("Medellín , catorce de marzo"), std::string::npos);
    EXPECT_EQ(first.outcome.marked, 4u);
    EXPECT_EQ(state("C1", "1001"), "E");
    EXPECT_EQ(state("C1", "1003"), "") << "a line not printed is not marked";
    EXPECT_EQ(state("C9", "1001"), "");

    // With its lines all delivered or left out, the normal format makes no page at all, whereas
    // the personalised one still prints the employee's copies without lines.
    Printed again = print(Format::Normal, "Original");
    EXPECT_EQ(again.pages, 0u) << again.text;
    EXPECT_EQ(again.outcome.marked, 0u);

    // Including retired staff adds Pedro's voucher to the other two. A copy passes over the
    // delivered state, so the boots of C3 appear, once, because this format prints one voucher per
    // employee.
    Printed copy = print(Format::Normal, "Copia", [](qvdt::Context& ctx) { ctx.glo.retirados = 1; });
    EXPECT_EQ(count(copy.text, "Recibí :"), 3);
    EXPECT_EQ(count(copy.text, "COPIA"), 3);
    EXPECT_EQ(count(copy.text, "Botas de seguridad"), 1) << "a copy prints the delivered lines";
    EXPECT_EQ(copy.outcome.marked, 0u);
    EXPECT_EQ(state("C1", "1003"), "");
}

TEST_P(Vouchers, NormalVoucherFollowsTheClassificationItIsGiven) {
    suite::Emp a = employee("1001", "Acosta", "Ana", "F", "001");
    suite::Emp b = employee("1002", "Bernal", "Beatriz", "F", "002");
    suite::Emp c = employee("1003", "Cano", "Carlos", "M", "003");
    for (const auto& e : {a, b, c}) add(e);
    for (const auto& e : {a, b, c}) {
        auto d = line("C1", e, "CAM01", 1, "M");
        d.ubicacion = e.empleado == "1001" ? "Z9" : "A1";
        add(d);
    }
    Printed out = print(Format::Normal, "Copia", [](qvdt::Context& ctx) {
        // The range from "002" to "zzz" takes cost centres 002 and 003, which leaves two of the
        // three employees.
        ctx.glo.filtrado = db::Sql{"DLE.CCOSTO >= "} << std::string{"002"}
                                                     << " AND DLE.CCOSTO <= " << std::string{"zzz"};
        ctx.glo.orden = db::Sql::identifier("DLE.UBICACION");
    });
    EXPECT_EQ(count(out.text, "Recibí :"), 2) << out.text;
    EXPECT_EQ(count(out.text, "Acosta"), 0) << "outside the classification's range";

    Printed fromWindow = print(Format::Normal, "Copia", [](qvdt::Context& ctx) {
        // This filter alone would leave one voucher, Beatriz's. Three come out because a run from
        // the per-employee window passes over the filter.
        ctx.glo.filtrado = db::Sql{"DLE.CCOSTO = "} << std::string{"002"};
        ctx.glo.desde_entrega = 1;
    });
    EXPECT_EQ(count(fromWindow.text, "Recibí :"), 3) << "the per-employee window is never classified";
}

// Companies told apart by a structure kind: each voucher names its employee's company and ends its
// page, and the report leaves the user's company on the header for the next one.
TEST_P(Vouchers, NormalVoucherNamesEachEmployeesCompanyAndPutsTheUsersBack) {
    // The kind and its two codes hold the company names; a line points to its company through its
    // branch code, N1 or S1.
    suite::Dtr kind{"Sucursal", "Sucursal", 1, "Sucursal"};
    db::insert(data.db(), kind);
    for (suite::Dtx code :
         {suite::Dtx{"Sucursal", "N1", "01", "Norte", "", "800111", "Textiles del Norte S.A."},
          suite::Dtx{"Sucursal", "S1", "01", "Sur", "", "800222", "Textiles del Sur S.A."}})
        db::insert(data.db(), code);
    suite::Emp a = employee("1001", "Acosta", "Ana", "F", "001");
    suite::Emp b = employee("1002", "Bernal", "Beatriz", "F", "001");
    for (const auto& e : {a, b}) add(e);
    auto north = line("C1", a, "CAM01", 1, "M");
    north.sucursal = "N1";
    auto south = line("C1", b, "CAM01", 1, "S");
    south.sucursal = "S1";
    add(north);
    add(south);
    Printed out = print(Format::Normal, "Copia", [](qvdt::Context& ctx) {
        // The company change takes both parts: this kind, and a classification level on
        // DLE.SUCURSAL that groups the lines by branch.
        ctx.glo.trcindicecia = "Sucursal";
        suite::QclEntry branch;
        branch.cns = branch.orden_cns = 1;
        branch.clasifica = "Sucursal";
        branch.campo = "DLE.SUCURSAL";
        branch.tipo = 1;
        ctx.glo.qcl = {branch};
    });
    EXPECT_EQ(out.pages, 2u) << "each employee's voucher ends its page";
    auto north_at = out.text.find("Textiles del Norte S.A.");
    auto south_at = out.text.find("Textiles del Sur S.A.");
    ASSERT_NE(north_at, std::string::npos) << out.text;
    ASSERT_NE(south_at, std::string::npos);
    // The positions must run North, Acosta, South, which proves that each company's name stands
    // above its own employee and not merely somewhere in the text.
    EXPECT_LT(north_at, out.text.find("Acosta"));
    EXPECT_LT(out.text.find("Acosta"), south_at);
    EXPECT_EQ(out.companyAfter, "Confecciones Andinas S.A.S.");
}

// Employees with 1, 14, 15 and 60 lines: a copy takes seven rows at least, two copies share a
// sheet unless the company's copy printed more than fourteen lines.
TEST_P(Vouchers, PersonalisedCopiesShareASheetUpToFourteenLines) {
    // A line is identified by control and employee, so sixty lines for one employee need sixty
    // controls. The zero after the K keeps the codes in number order when sorted as text: K02
    // before K10.
    for (int i = 1; i <= 60; ++i) {
        std::string code = "K" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        suite::Dlc control{code, "CAM01", "", "", kDelivered, kStart, kEnd};
        db::insert(data.db(), control);
    }
    struct Staff {
        const char* code;
        int lines;
    };
    for (Staff s : {Staff{"2001", 1}, Staff{"2014", 14}, Staff{"2015", 15}, Staff{"2060", 60}}) {
        suite::Emp e = employee(s.code, "Muñoz Ibáñez", "José Ángel", "M", "001");
        add(e);
        for (int i = 1; i <= s.lines; ++i) {
            std::string code = "K" + std::string(i < 10 ? "0" : "") + std::to_string(i);
            add(line(code, e, "CAM01", 1, "M"));
        }
    }
    Printed out = print(Format::Personal, "Original");
    EXPECT_EQ(out.pages, 6u) << "1 + 1 + 2 + 2 pages:\n" << out.text;
    std::vector<std::string> pages;
    // Cuts the text at the form feeds. One that closes the last page adds no empty page, since the
    // loop stops at the end of the text; text without a final form feed still counts as a page.
    for (std::size_t at = 0, next; at < out.text.size(); at = next + 1) {
        next = out.text.find('\f', at);
        if (next == std::string::npos) next = out.text.size();
        pages.push_back(out.text.substr(at, next - at));
    }
    ASSERT_GE(pages.size(), 6u);
    // The pages follow the employees' codes: 0 is 2001, 1 is 2014, 2 and 3 are 2015, 4 and 5 are
    // 2060.
    EXPECT_EQ(count(pages[0], "EMPRESA"), 1);
    EXPECT_EQ(count(pages[0], "EMPLEADO"), 1) << "the one-line copies share the sheet";
    EXPECT_EQ(count(pages[1], "EMPLEADO"), 1) << "fourteen lines too";
    EXPECT_EQ(count(pages[2], "EMPLEADO"), 0) << "fifteen lines send the employee's copy to a new page";
    EXPECT_EQ(count(pages[3], "EMPLEADO"), 1);
    EXPECT_EQ(count(pages[4], "Camisa de dril manga larga"), 60) << "sixty lines in one copy";
    // Four employees with two copies each: the legal text stands once per copy, even where the
    // copies take a sheet apiece.
    EXPECT_EQ(count(out.text, "Articulo 2. Decreto 896 de 1995"), 8);
    // 1 + 14 + 15 + 60 lines. Each is printed in two copies but must be marked once.
    EXPECT_EQ(out.outcome.marked, 90u);
    EXPECT_EQ(out.discharges, 0u) << "the inventory is not handled";
}

TEST_P(Vouchers, PersonalisedOriginalIssuesEachLineOnceAndMarksIt) {
    // Lower case here and upper case in the other tests: both must switch the discharge on.
    data.setting("Qvdt:Descarga", "r");
    data.setting("Qvdt:MnjInv", "s");
    suite::Sai balance{"01", "01", "2026", "03", "ART-CAM01", "M", 10, 0, 0, 0, 10};
    db::insert(data.db(), balance);
    suite::Emp e = employee("1001", "Núñez Peñaloza", "María José", "F", "001");
    add(e);
    add(line("C1", e, "CAM01", 2, "M"));
    auto april = line("C2", e, "PAN01", 1, "10");
    april.fch_etg = values::Date::fromYmd(2026, 4, 2);
    add(april);
    auto issuedAtGeneration = line("C3", e, "BOT01", 1, "41");
    // A line that already carries an issue number counts as taken from the stock. It is still
    // printed and marked, which is why three lines are marked below but two discharged.
    issuedAtGeneration.mvi_salida = 77;
    add(issuedAtGeneration);

    auto prepare = [](qvdt::Context& ctx) {
        ctx.glo.bodega = "01";
        ctx.glo.traninvsalida = "SD";
        ctx.glo.observacion = "Entrega del primer semestre";
    };
    // The copy goes first, while no line is marked or issued, so that its zero discharges come
    // from being a copy and not from lines already dealt with.
    Printed copy = print(Format::Personal, "Copia", prepare);
    EXPECT_EQ(count(copy.text, "COPIA"), 2) << "the letters of \"C O P I A\" read as one word";
    EXPECT_EQ(copy.discharges, 0u) << "a copy never discharges";

    Printed original = print(Format::Personal, "Original", prepare);
    EXPECT_EQ(count(original.text, "Entrega del primer semestre"), 2);
    EXPECT_EQ(count(original.text, "COPIA"), 0);
    EXPECT_EQ(original.outcome.discharged, 2u) << "the line issued at generation is not issued again";
    EXPECT_EQ(original.outcome.marked, 3u);
    auto headers = db::select<suite::Mvi>(data.db());
    ASSERT_EQ(headers.size(), 1u);
    // The run makes one header, which bears C1 even though the movement of the C2 line hangs from
    // it too.
    EXPECT_EQ(headers[0].docto, "C1");
    EXPECT_EQ(headers[0].trans, "SD");
    // Sorted so that the shirt comes first and the trousers second, as the indexes below expect.
    auto moves = db::select<suite::Mvm>(data.db(), db::Sql{" ORDER BY ARTICULO"});
    ASSERT_EQ(moves.size(), 2u);
    for (const auto& m : moves) {
        EXPECT_EQ(m.cnsmvi, headers[0].cnsmvi);
        EXPECT_EQ(m.db_cr, "CR");
    }
    EXPECT_EQ(moves[0].articulo, "ART-CAM01");
    EXPECT_EQ(moves[0].mes, "03");
    EXPECT_EQ(moves[1].mes, "04") << "each line in the month of its own delivery";
    auto left =
        db::first<suite::Sai>(data.db(), db::Sql{" WHERE ARTICULO = "} << std::string{"ART-CAM01"}
                                                                       << " AND MES = " << std::string{"03"});
    ASSERT_TRUE(left);
    // March opened with 10 and the C1 line took 2. The April movement must not touch this balance.
    EXPECT_DOUBLE_EQ(left->saldo, 8);
    // The line keeps the number of its header, in the same field that held 77 for C3, and so is
    // known as issued from then on.
    EXPECT_EQ(db::fetch<suite::Dle>(data.db(), {std::string{"C1"}, std::string{"1001"}})->mvi_salida,
              headers[0].cnsmvi);

    Printed again = print(Format::Personal, "Original", prepare);
    EXPECT_EQ(count(again.text, "Camisa"), 0) << "both copies, without lines";
    EXPECT_EQ(count(again.text, "EMPLEADO"), 1);
    EXPECT_EQ(db::select<suite::Mvm>(data.db()).size(), 2u);
}

// Two clerks print the same originals before either run commits: the stock leaves once.
TEST_P(Vouchers, TwoRunsOfTheSameOriginalsDischargeEachLineOnce) {
    data.setting("Qvdt:Descarga", "R");
    data.setting("Qvdt:MnjInv", "S");
    suite::Emp e = employee("1001", "Gómez", "Andrés", "M", "001");
    add(e);
    add(line("C1", e, "CAM01", 2, "M"));
    add(line("C2", e, "PAN01", 1, "32"));
    // Neither run commits, so both gather the same two lines while they are still undelivered.
    Printed first = print(Format::Personal, "Original", {}, false);
    Printed second = print(Format::Personal, "Original", {}, false);
    ASSERT_EQ(first.effects->discharges(), 2u);
    ASSERT_EQ(second.effects->discharges(), 2u);
    v::VoucherEffects::Outcome one, two;
    // The second commit must look at the lines as they are now and not rely on what it gathered:
    // the first has issued and marked them. With nothing left to move, it must not leave an empty
    // header either.
    qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) {
        one = first.effects->commit(ctx);
        two = second.effects->commit(ctx);
    });
    ui::waitForAllOptions();
    EXPECT_EQ(one.discharged, 2u);
    EXPECT_EQ(two.discharged, 0u);
    EXPECT_EQ(two.marked, 0u);
    EXPECT_EQ(db::select<suite::Mvi>(data.db()).size(), 1u) << "no header without movements";
    EXPECT_EQ(db::select<suite::Mvm>(data.db()).size(), 2u);
}

// From the per-employee delivery window an original tells of each line delivered before: once in
// the normal voucher, once in each copy of the personalised one.
TEST_P(Vouchers, FromThePerEmployeeWindowEachDeliveredLineIsTold) {
    suite::Emp e = employee("1001", "Ruiz", "Pedro", "M", "001");
    add(e);
    auto delivered = line("C1", e, "CAM01", 1, "M");
    delivered.estado = "E";
    add(delivered);
    add(line("C2", e, "PAN01", 1, "32"));
    struct Case {
        Format format;
        int messages;
    };
    // The personalised format goes through the lines once per copy, so it tells of the same
    // delivered line twice.
    for (Case c : {Case{Format::Normal, 1}, Case{Format::Personal, 2}}) {
        // A value that no run gives, so that a procedure that never got to the count fails the
        // test.
        std::size_t marks = 99;
        // Doesn't go through print(), which waits for the option to end: the option stops at its
        // message until the test answers it.
        qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) {
            ctx.glo.fch_ini = kStart;
            ctx.glo.fch_fnl = kEnd;
            ctx.glo.e_d = ctx.glo.e_h = "1001";
            ctx.glo.dte_d = "A";
            ctx.glo.dte_h = "Z";
            ctx.glo.tiporecibo = "Original";
            ctx.glo.desde_entrega = 1;
            // Never committed, so the second format starts from the same lines, one delivered and
            // one not.
            v::VoucherEffects effects;
            v::Feed feed{[] { return true; }, [](const std::string&) {}, [](const report::TextLine&) {}};
            if (c.format == Format::Normal) {
                report::Run run{v::normalLayout(false)};
                v::feedNormal(ctx, run, effects, "", feed);
            } else {
                report::Run run{v::personalLayout()};
                v::feedPersonal(ctx, run, effects, v::readPersonalSettings(ctx), "", feed);
            }
            marks = effects.marks();
        });
        for (int i = 0; i < c.messages; ++i)
            app.expectMessage("El original ya fue entregado").answer("Aceptar");
        ui::waitForAllOptions();
        // Shows that no message is left beyond the number expected.
        EXPECT_EQ(app.messageText(), "");
        EXPECT_EQ(marks, 1u) << "the line not yet delivered is printed and marked";
    }
}

// The marks, the movements and the balances commit together: failing each write in turn leaves
// the lines, the movements and the stock as they were, until a run that fails nothing does it all.
TEST_P(Vouchers, AFailedWriteOfTheEffectsLeavesEverythingAsItWas) {
    data.setting("Qvdt:Descarga", "R");
    data.setting("Qvdt:MnjInv", "S");
    suite::Sai stock{"01", "01", "2026", "03", "ART-CAM01", "M", 10, 0, 0, 0, 10};
    db::insert(data.db(), stock);
    suite::Emp e = employee("1001", "Gómez", "Andrés", "M", "001");
    add(e);
    add(line("C1", e, "CAM01", 2, "M"));
    add(line("C2", e, "PAN01", 1, "32"));
    // Gathered once and committed again in each round below, so a failed commit must leave the
    // effects themselves fit for another try.
    Printed run = print(Format::Personal, "Original", {}, false);
    int failures = 0;
    bool done = false;
    // Round n makes the nth write of the commit fail. If a commit makes k writes, rounds 1 to k
    // fail and round k + 1 goes through, so the loop finds the number by itself; the limit of 50
    // ends it should no round succeed.
    for (int n = 1; n < 50 && !done; ++n) {
        qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) {
            ctx.db().faults().failWrite(n);
            try {
                run.effects->commit(ctx);
                done = true;
            } catch (const db::Error&) {
                ++failures;
            }
            // Switched off on both paths, so that the fault can't strike a later write made
            // through this connection.
            ctx.db().faults().failWrite(0);
        });
        ui::waitForAllOptions();
        // The checks below describe a failed round; after a success the rows have rightly changed.
        if (done) break;
        SCOPED_TRACE("write " + std::to_string(n) + " failed");
        EXPECT_TRUE(db::select<suite::Mvi>(data.db()).empty());
        EXPECT_TRUE(db::select<suite::Mvm>(data.db()).empty());
        EXPECT_EQ(state("C1", "1001"), "");
        // Zero again, or the line would point to a header that was undone and be taken for issued
        // in the next round.
        EXPECT_EQ(db::fetch<suite::Dle>(data.db(), {std::string{"C1"}, std::string{"1001"}})->mvi_salida, 0);
        auto left =
            db::first<suite::Sai>(data.db(), db::Sql{" WHERE ARTICULO = "} << std::string{"ART-CAM01"});
        EXPECT_DOUBLE_EQ(left->saldo, 10);
    }
    EXPECT_TRUE(done);
    // A low count would mean that some of these writes were skipped or were made where the
    // injected fault doesn't reach them.
    EXPECT_GE(failures, 4) << "header, lines, balances and marks are each a write";
    EXPECT_EQ(state("C1", "1001"), "E");
    EXPECT_EQ(db::select<suite::Mvm>(data.db()).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Engines, Vouchers, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
