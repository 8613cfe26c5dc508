// The report output shell around a small report of its own: what it tells when a destination
// cannot be written, the orientation chosen, the printer that is not there, "Cancelar" on the
// progress window and the control rule that takes it away, and the help on Alt+F11, pressed
// through the real windows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "common/report_shell.hpp"
#include "runtime/db/records.hpp"
#include "runtime/files/spool.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/system.hpp"
#include "support.hpp"
#include "support/module_fixture.hpp"

namespace {

// One key serves the grant in SetUp, the procedure started and the report profile, so the three
// stay in step.
constexpr const char* kKey = "Qvdt:RptPrueba";
constexpr const char* kDevice = "Salida del Informe";

qvdt::ReportProfile profile() {
    return {.key = kKey, .title = "Informe de Prueba", .geometry = "#REPORT,AT(0,0,8000,9000)"};
}

// The tests reach this layout by name only: they set "LOC:TEXTO" and print "linea", so a change to
// either name here must be made in each of them too.
report::Layout layout() {
    report::Layout l;
    l.details = {report::Band{"linea", 200, {report::Value{"LOC:TEXTO", 0, 0, "@s40"}}}};
    return l;
}

// The texts of a page, joined by new lines.
std::string textsOf(const report::Page& page) {
    // Operations other than text are skipped. The line break after each text lets a search pin the
    // end of one: "Pagina 2\n" is not found in a page that says "Pagina 2 de 2".
    std::string out;
    for (const auto& op : page.ops)
        if (const auto* text = std::get_if<report::TextOp>(&op)) out += text->text + "\n";
    return out;
}

TEST(CommonHeader, NumbersThePagesEitherWayAndShowsTheUserWithoutACaption) {
    for (auto numbering : {qvdt::PageNumbering::OfTotal, qvdt::PageNumbering::Running}) {
        report::Layout l = layout();
        l.pageHeader =
            qvdt::commonHeader("Título", "Ref - Qvdt:RptPrueba", 800, {}, {.numbering = numbering});
        report::Run run{l};
        run.set("GLO:USUARIO", "clara");
        // Sixty lines fill the first page and run on to a second, which the ASSERT confirms before
        // pages[1] is read.
        for (int i = 0; i < 60; ++i) run.set("LOC:TEXTO", "Línea " + std::to_string(i)).print("linea");
        report::Document document = run.finish();
        ASSERT_EQ(document.pages.size(), 2u);
        std::string second = textsOf(document.pages[1]);
        EXPECT_NE(second.find(numbering == qvdt::PageNumbering::OfTotal ? "Pagina 2 de 2\n" : "Pagina 2\n"),
                  std::string::npos)
            << second;
        EXPECT_NE(second.find("Sistema - Kestrova"), std::string::npos);
        EXPECT_NE(second.find("Ref - Qvdt:RptPrueba"), std::string::npos);
        EXPECT_NE(second.find("clara\n"), std::string::npos) << second;
        EXPECT_EQ(second.find("Usuario"), std::string::npos) << second;
    }
}

class ReportShell : public ::testing::TestWithParam<db::Engine> {
  protected:
    // Comes before any start(), because a shell that is refused ends the procedure without showing
    // a window.
    void SetUp() override { data.grant({kKey}); }
    void TearDown() override { app.closeEverything(); }

    // A report of three lines, or one that goes on until it is cancelled (for 30 seconds at most).
    void start(bool endless = false) {
        qvdt::startProcedure(kKey, [this, endless](qvdt::Context& ctx) {
            qvdt::ReportShell shell{ctx, profile()};
            if (!shell) return;
            report::Run& run = shell.start(layout());
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds{30};
            long lines = 0;
            // The limit is tested before next(), so next() is not called again once the run has
            // had its lines or its time. A false from next() ends either kind of run, which is how
            // a cancel reaches the endless one.
            while ((endless ? std::chrono::steady_clock::now() < until : lines < 3) && shell.next()) {
                // Only one pass in 100000 prints, so an endless run stays busy without piling up
                // pages. In a short run the passes are 0, 1 and 2, and only pass 0 prints: the
                // report holds a single line, numbered 1.
                if (lines++ % 100000 == 0) {
                    run.set("LOC:TEXTO", "Línea " + std::to_string(lines));
                    shell.print("linea");
                    shell.row({std::string{"Línea"}, static_cast<double>(lines)});
                }
            }
            // Tells the two ways out of an endless run apart: true when the clock ended it, false
            // when next() did so earlier.
            ranOut = std::chrono::steady_clock::now() >= until;
            shell.finish();
        });
    }
    // Works on the destination window only and does not accept it, so a test can still change
    // other choices there. The file entry is typed only when a base is given; the tests that
    // preview or print pass an empty one.
    void choose(const std::string& destination, const std::string& base) {
        app.within(kDevice).expectWindow(kDevice).press(destination);
        if (!base.empty()) app.type("?BRF:TMPFILE", base);
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    output_test::TempFolder folder;
    // Atomic because the report's procedure writes it and the test reads it.
    std::atomic<bool> ranOut{false};
};

// The button of a top window, by the window's and the button's object names; null while absent.
QPushButton* buttonOf(const QString& window, const QString& button) {
    // Hidden windows are passed over, but the button itself may be hidden, since findChild does
    // not look at visibility. The first visible window with the name settles the search, and gives
    // null if it has no such button.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == window) return w->findChild<QPushButton*>(button);
    return nullptr;
}

TEST_P(ReportShell, AFileThatCannotBeWrittenIsTold) {
    // A folder that exists but takes no file, whoever asks.
    for (const char* destination : {"Archivo de texto", "Disco (PDF)", "MetaFile"}) {
        start();
        // On Linux, /proc refuses new files even to root, whereas a folder that merely lacks write
        // permission would let root through.
        choose(destination, "/proc/informe");
        app.press("Aceptar").within("").expectMessage("No se pudo").answer("Aceptar");
        // For the PDF and the metafile the report still opens its preview after the message, and
        // the option would not end until that is closed. The text file opens none.
        if (std::string{destination} != "Archivo de texto")
            app.expectWindow("Informe de Prueba").press("Cerrar");
        ui::waitForAllOptions();
        app.expectNoWindow("Informe de Prueba");
    }
}

TEST_P(ReportShell, LandscapeTurnsThePaper) {
    std::string base = (folder / "horizontal").string();
    start();
    choose("Disco (PDF)", base);
    app.press("Horizontal").press("Aceptar").within("").answer("Aceptar");
    app.expectWindow("Informe de Prueba").press("Cerrar");
    auto info = output_test::run({"pdfinfo", base + ".pdf"});
    // Letter paper is 612 x 792 points upright, so the turned page measures 792 x 612.
    EXPECT_NE(info.output.find("792 x 612 pts"), std::string::npos) << info.output;
}

TEST_P(ReportShell, TheNextReportOffersTheChoiceOfTheLast) {
    std::string base = (folder / "otra").string();
    start();
    choose("Archivo de texto", base);
    app.press("Aceptar").within("").answer("Aceptar");
    app.expectWindow("Informe de Prueba").press("Cerrar");
    // The first report must have ended before the second opens, because the second is expected to
    // start from the choice the first one left.
    ui::waitForAllOptions();
    // The file is in a single-byte encoding: the accented letter is the one byte ED, where UTF-8
    // would write two. Each value is followed by a comma, the number 1 is padded with zeros to 15
    // characters with two decimals, and the line ends in CR LF.
    EXPECT_EQ(output_test::readBytes(base + ".syt"), "L\xEDnea,000000000001.00,\r\n");
    start();
    app.within(kDevice).expectWindow(kDevice);
    EXPECT_TRUE(app.checked("Archivo de texto"));
    EXPECT_EQ(app.text("?BRF:TMPFILE"), base);
    app.press("Cancelar");
}

// Holds only on a machine without an installed printer. The refusal leaves the destination window
// open with its choices, so the same run can go on to the preview.
TEST_P(ReportShell, APrinterThatIsNotThereIsRefusedAndThePreviewIsOffered) {
    start();
    choose("Impresora", "");
    app.press("Aceptar").within("").expectMessage("No hay ninguna impresora instalada").answer("Aceptar");
    app.within(kDevice).press("Vista previa").press("Aceptar");
    app.within("").expectWindow("Informe de Prueba").press("Cerrar");
}

TEST_P(ReportShell, CancelarStopsTheRunAndLeavesNoFile) {
    std::string base = (folder / "cancelado").string();
    start(true);
    choose("Archivo de texto", base);
    // The run will be busy, so from here the windows are pressed without waiting for it to rest.
    QPushButton* accept = buttonOf(QStringLiteral("window:Salida del Informe"), QStringLiteral("?Aceptar"));
    ASSERT_NE(accept, nullptr);
    accept->click();
    QPushButton* cancel = nullptr;
    QElapsedTimer timer;
    timer.start();
    // The button appears some time after the click, so events are handled in short slices until it
    // is found. Giving up after 20 seconds stays under the run's own limit of 30, so the run
    // cannot end by the clock while the search still goes on.
    while (!(cancel = buttonOf(QStringLiteral("window:Generando Reporte ..."),
                               QStringLiteral("?Progress:Cancel"))) &&
           timer.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(cancel, nullptr) << "the progress window shows";
    cancel->click();
    ui::waitForAllOptions();
    EXPECT_FALSE(ranOut) << "the run saw the cancel";
    app.within("").expectNoWindow("Informe de Prueba");
    EXPECT_FALSE(std::filesystem::exists(base + ".syt")) << "no half file takes the place of a whole one";
}

TEST_P(ReportShell, AltF11InThePreviewShowsTheReportsHelp) {
    // The help row's key has an underscore where the report's key has a colon, so it is found only
    // if the lookup turns Qvdt:RptPrueba into Qvdt_RptPrueba.
    suite::Ayd help{"QVDT", "QVDT", "Qvdt_RptPrueba", "Informe de pruebas", "Cómo se lee."};
    db::insert(data.db(), help);
    start();
    choose("Vista previa", "");
    app.press("Aceptar").within("").expectWindow("Informe de Prueba");
    app.key("Alt+F11").expectWindow("Ayuda - Informe de pruebas");
}

TEST_P(ReportShell, AControlRuleTakesCancelarAwayFromTheProgressWindow) {
    for (const char* see : {"", "D"}) {
        SCOPED_TRACE(std::string{"rule \""} + see + "\"");
        // Both tables are emptied so that the second pass does not meet the rule of the first.
        data.db().execute(db::Sql{"DELETE FROM SCC"});
        data.db().execute(db::Sql{"DELETE FROM SPR"});
        suite::Spr flag{"QVDT", kKey, "1"};
        db::insert(data.db(), flag);
        suite::Scc rule{"QVDT", kKey, "?Progress:Cancel", testsupport::ModuleDatabase::kGroup, "1", see};
        db::insert(data.db(), rule);
        // A run that goes on until the test lets it end; a cancel would end it too.
        std::atomic<bool> release{false};
        std::atomic<bool> sawCancel{false};
        qvdt::startProcedure(kKey, [&](qvdt::Context& ctx) {
            qvdt::ReportShell shell{ctx, profile()};
            if (!shell) return;
            shell.start(layout());
            // The run has no limit of its own, and the short sleep keeps it from spinning.
            // sawCancel is set only if next() refuses while the test has not yet released the run,
            // so it cannot be confused with the normal end.
            while (!release) {
                if (!shell.next()) {
                    sawCancel = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds{5});
            }
            shell.finish();
        });
        choose("Vista previa", "");
        QPushButton* accept =
            buttonOf(QStringLiteral("window:Salida del Informe"), QStringLiteral("?Aceptar"));
        ASSERT_NE(accept, nullptr);
        accept->click();
        QPushButton* cancel = nullptr;
        QElapsedTimer timer;
        timer.start();
        // The rule reaches the window a moment after it shows.
        while (timer.elapsed() < 20000 && (!(cancel = buttonOf(QStringLiteral("window:Generando Reporte ..."),
                                                               QStringLiteral("?Progress:Cancel"))) ||
                                           cancel->isEnabled()))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Holds for the hiding rule as well: buttonOf asks for a visible window, not a visible
        // button, so a hidden one is still found.
        ASSERT_NE(cancel, nullptr) << "the progress window shows";
        EXPECT_FALSE(cancel->isEnabled());
        EXPECT_EQ(cancel->isVisible(), std::string{see} == "D") << "a rule \"1\" hides, \"1D\" disables";
        cancel->click();  // a disabled button takes no click; Esc is withheld as well
        QTest::keyClick(cancel->window(), Qt::Key_Escape);
        // Gives a cancel that did get through time to reach the run while release is still false.
        // Releasing at once could end the run first and hide it.
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        release = true;
        app.within("").expectWindow("Informe de Prueba").press("Cerrar");
        ui::waitForAllOptions();
        EXPECT_FALSE(sawCancel) << "the run went to its end";
    }
}

// The spill files open in this process: they have no name in their folder once made, so their
// links read as the folder's "dotacion-…" followed by " (deleted)".
int openSpills(const std::filesystem::path& folder) {
    int open = 0;
    // The folder is part of the prefix, so files of other folders are not counted, nor is the
    // descriptor that the directory walk itself holds.
    std::string prefix = (folder / "dotacion-").string();
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // The error_code form is used because a descriptor can be closed between being listed and
        // being read. Such an entry is skipped instead of throwing.
        auto target = std::filesystem::read_symlink(fd.path(), error);
        if (!error && target.string().rfind(prefix, 0) == 0) ++open;
    }
    return open;
}

// The spool's folder and threshold for one test, put back afterwards.
struct SpillSettings {
    // These settings hold for the whole process, so two of these objects must not overlap: the
    // inner one's end would clear the folder under the outer one. The old threshold is read in the
    // initializer, before the body replaces it.
    explicit SpillSettings(const std::filesystem::path& folder, std::size_t threshold)
        : kept{files::spoolThreshold()} {
        std::filesystem::create_directories(folder);
        files::setSpoolFolder(folder);
        files::setSpoolThreshold(threshold);
    }
    ~SpillSettings() {
        files::setSpoolThreshold(kept);
        // Only the threshold is remembered; the folder is set to an empty path whatever it was
        // before.
        files::setSpoolFolder({});
    }
    std::size_t kept;
};

TEST_P(ReportShell, SpilledPagesPreviewAsKeptOnesNumberedAndLeaveNoFileOpen) {
    std::filesystem::path spills = folder / "spill";
    // A report of several pages under the common header, "Pagina n de N" on each.
    auto start = [this](int lines, bool empty) {
        qvdt::startProcedure(kKey, [lines, empty](qvdt::Context& ctx) {
            qvdt::ReportShell shell{ctx, profile()};
            if (!shell) return;
            report::Layout l = layout();
            l.pageHeader = qvdt::commonHeader("Título", "Ref - Qvdt:RptPrueba", 800, {});
            report::Run& run = shell.start(l);
            // The empty case is tested first, so such a run goes straight to finish() without
            // asking next() or printing a line.
            for (int i = 0; !empty && i < lines && shell.next(); ++i) {
                run.set("LOC:TEXTO", "Línea " + std::to_string(i));
                shell.print("linea");
                shell.row({std::string{"Línea"}, static_cast<double>(i)});
            }
            shell.finish();
        });
    };
    // The view at the first, the last and the first page again.
    auto pictures = [this, &spills, &start](std::size_t threshold) {
        // Lives until this lambda returns, which is after the preview has closed, so the folder
        // and the threshold hold for the whole life of the report.
        SpillSettings spill{spills, threshold};
        start(200, false);
        choose("Vista previa", "");
        app.press("Aceptar").within("").expectWindow("Informe de Prueba");
        app.pick("Zoom", "Página completa");
        std::vector<QImage> seen;
        auto grab = [&] {
            // Lets pending painting finish first; a picture taken too early could differ between
            // the two runs though the pages are the same.
            app.settle();
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QStringLiteral("?Paginas") && w->isVisible()) {
                    seen.push_back(w->grab().toImage());
                    return;
                }
            // Without a view no picture is added, so the size checks below stop the test before
            // the pictures are compared by position.
            ADD_FAILURE() << "no page view";
        };
        grab();
        app.press("Última");
        grab();
        app.press("Primera");
        grab();
        // Both sides are true for threshold 0 and both false for the large one, so this also
        // proves that the pages of the other run stayed in memory. It must be read before the
        // preview closes.
        EXPECT_EQ(openSpills(spills) > 0, threshold == 0) << "spilled while shown";
        app.press("Cerrar");
        ui::waitForAllOptions();
        app.settle();
        EXPECT_EQ(openSpills(spills), 0) << "the spill goes when the preview closes";
        return seen;
    };
    // 64 << 20 is 67108864, far more than these 200 lines take, so nothing spills. With 0 the same
    // report spills, and the two sets of pictures must match one for one.
    std::vector<QImage> kept = pictures(std::size_t{64} << 20);
    std::vector<QImage> spilled = pictures(0);
    ASSERT_EQ(kept.size(), 3u);
    ASSERT_EQ(spilled.size(), 3u);
    EXPECT_NE(kept[0], kept[1]) << "the last page is another";
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(kept[i], spilled[i]) << "view " << i;
    // Coming back from the last page must give the first one again, unchanged.
    EXPECT_EQ(kept[0], kept[2]);

    // Every page numbered "Pagina n de N" once spilled, as the engine gives them.
    {
        SpillSettings spill{spills, 0};
        report::Layout l = layout();
        l.pageHeader = qvdt::commonHeader("Título", "Ref", 800, {});
        report::Run run{l};
        for (int i = 0; i < 200; ++i) run.set("LOC:TEXTO", "Línea " + std::to_string(i)).print("linea");
        report::Document document = run.finish();
        // Without this the checks below could pass on pages that were never read back from a file.
        ASSERT_TRUE(document.pages.spilled());
        std::size_t total = document.pages.size();
        ASSERT_GT(total, 3u);
        // Last, first, middle and last again: pages are fetched out of order and one of them
        // twice, so a reader that only moves forward would fail. Positions count from 0 and
        // printed numbers from 1, so the last of N pages says "Pagina N de N".
        for (std::size_t at : {total - 1, std::size_t{0}, total / 2, total - 1}) {
            std::string texts = textsOf(document.pages[at]);
            EXPECT_NE(texts.find("Pagina " + std::to_string(at + 1) + " de " + std::to_string(total) + "\n"),
                      std::string::npos)
                << texts;
        }
    }

    // An empty report, and a right refused: nothing left open either.
    {
        SpillSettings spill{spills, 0};
        start(0, true);
        choose("Vista previa", "");
        app.press("Aceptar").within("");
        app.settle();
        // Accepts either outcome of an empty report: if a preview opens it is closed, and any
        // window still there afterwards counts as a failure.
        for (const std::string& title : app.windowTitles())
            if (title == "Informe de Prueba")
                app.within("").expectWindow("Informe de Prueba").press("Cerrar");
        for (const std::string& title : app.windowTitles()) ADD_FAILURE() << "left open: " << title;
        ui::waitForAllOptions();
        EXPECT_EQ(openSpills(spills), 0) << "after an empty report";
    }
}

TEST_P(ReportShell, ACancelledSpilledRunLeavesNoFileOpen) {
    std::filesystem::path spills = folder / "spill";
    SpillSettings spill{spills, 0};
    // Set by the procedure and polled by the test, hence atomic.
    std::atomic<bool> spilledSeen{false};
    qvdt::startProcedure(kKey, [&](qvdt::Context& ctx) {
        qvdt::ReportShell shell{ctx, profile()};
        if (!shell) return;
        report::Run& run = shell.start(layout());
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds{30};
        for (long i = 0; std::chrono::steady_clock::now() < until && shell.next(); ++i) {
            run.set("LOC:TEXTO", "Línea " + std::to_string(i));
            shell.print("linea");
            shell.row({std::string{"Línea"}, static_cast<double>(i)});
            // The row count is tested first, so the first 501 rows do not pay for a walk through
            // /proc/self/fd.
            if (i > 500 && openSpills(spills) > 0) spilledSeen = true;
        }
        shell.finish();
    });
    choose("Vista previa", "");
    QPushButton* accept = buttonOf(QStringLiteral("window:Salida del Informe"), QStringLiteral("?Aceptar"));
    ASSERT_NE(accept, nullptr);
    accept->click();
    QPushButton* cancel = nullptr;
    QElapsedTimer timer;
    timer.start();
    // Waits for the button and for the first spill. A cancel before anything had spilled would
    // leave nothing to clean up and prove nothing.
    while ((!(cancel = buttonOf(QStringLiteral("window:Generando Reporte ..."),
                                QStringLiteral("?Progress:Cancel"))) ||
            !spilledSeen) &&
           timer.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(spilledSeen);
    cancel->click();
    ui::waitForAllOptions();
    app.settle();
    EXPECT_EQ(openSpills(spills), 0) << "the spill goes with a cancelled run";
}

// A run whose read fails after it spilled its pages: the stop dialog, the pages made so far in
// the preview, and no file left open once it closes.
TEST_P(ReportShell, AFailedSpilledRunLeavesNoFileOpen) {
    std::filesystem::path spills = folder / "spill";
    SpillSettings spill{spills, 0};
    qvdt::startProcedure(kKey, [](qvdt::Context& ctx) {
        qvdt::ReportShell shell{ctx, profile()};
        if (!shell) return;
        report::Run& run = shell.start(layout());
        // Does not ask next(): all 200 rows go in first, so there are spilled pages by the time
        // the read below fails.
        for (int i = 0; i < 200; ++i) {
            run.set("LOC:TEXTO", "Línea " + std::to_string(i));
            shell.print("linea");
            shell.row({std::string{"Línea"}, static_cast<double>(i)});
        }
        // The condition names a column that AYD does not have, so the database refuses the
        // statement and the row handler has nothing to do. finish() still runs after it, which
        // lets the pages made so far be shown.
        shell.forEach<suite::Ayd>(db::Sql{" WHERE NOEXISTE = 1"}, [](const suite::Ayd&) {});
        shell.finish();
    });
    choose("Vista previa", "");
    app.press("Aceptar").within("");
    app.expectMessage("NOEXISTE");
    // Answers dialogs until the preview is among the open windows, or none is left, and three
    // times at most, so a dialog that keeps coming back cannot hang the test.
    for (int told = 0; told < 3 && !app.windowTitles().empty(); ++told) {
        bool preview = false;
        for (const std::string& title : app.windowTitles()) preview = preview || title == "Informe de Prueba";
        if (preview) break;
        app.answer("Continuar");
    }
    // Checked while the preview is open, because closing it is what removes the spill.
    EXPECT_GT(openSpills(spills), 0) << "the pages made so far are spilled";
    app.expectWindow("Informe de Prueba").press("Última").press("Cerrar");
    ui::waitForAllOptions();
    app.settle();
    EXPECT_EQ(openSpills(spills), 0) << "the spill goes with a failed run";
}

// A spill folder that takes no file: the run stops with the reason told, and the option ends.
TEST_P(ReportShell, ASpillThatCannotBeWrittenIsTold) {
    SpillSettings spill{folder / "spill", 0};
    // SpillSettings has just created its own folder, so the spool is pointed at one that was not
    // created. The threshold of 0 makes the run need a file there.
    files::setSpoolFolder(folder / "no-existe");
    qvdt::startProcedure(kKey, [](qvdt::Context& ctx) {
        qvdt::ReportShell shell{ctx, profile()};
        if (!shell) return;
        report::Run& run = shell.start(layout());
        for (int i = 0; i < 200 && shell.next(); ++i) {
            run.set("LOC:TEXTO", "Línea " + std::to_string(i));
            shell.print("linea");
        }
        shell.finish();
    });
    choose("Vista previa", "");
    app.press("Aceptar").within("").expectMessage("No se pudo crear el archivo").answer("Aceptar");
    ui::waitForAllOptions();
    app.settle();
    // Unlike after a failed read, no preview is expected here: any window still open is a failure.
    for (const std::string& title : app.windowTitles()) ADD_FAILURE() << "left open: " << title;
}

// Two reports previewed at once, each in its own option with its own spill: each read of rows
// sets its rest aside (another statement runs in the middle of it), and each preview pages its
// own report to the last page and back while the other stays open.
TEST_P(ReportShell, TwoSpilledReportsPreviewedAtOnceKeepTheirOwnPages) {
    constexpr const char* kOther = "Qvdt:RptOtra";
    // SetUp grants only kKey, so the second report needs a right of its own.
    data.grant({kOther});
    std::vector<suite::Ayd> helps;
    for (int i = 0; i < 300; ++i) {
        char code[8];
        // Four digits with leading zeros make the order of the text that of the numbers, Clave0009
        // before Clave0010, which ORDER BY CLAVE relies on. Digits and terminator take 5 of the 8
        // characters.
        std::snprintf(code, sizeof code, "%04d", i);
        helps.push_back({"QVDT", "QVDT", std::string{"Clave"} + code, "Ayuda", "Texto"});
    }
    db::load(data.db(), helps);
    std::filesystem::path spills = folder / "spill";
    SpillSettings spill{spills, 0};
    // The procedure's body keeps copies of these pointers, so each must point to text that
    // outlives the option; the calls below pass string literals.
    auto start = [](const char* key, const char* title, const char* mark) {
        qvdt::startProcedure(key, [key, title, mark](qvdt::Context& ctx) {
            qvdt::ReportShell shell{ctx,
                                    {.key = key, .title = title, .geometry = "#REPORT,AT(0,0,8000,9000)"}};
            if (!shell) return;
            report::Layout l = layout();
            l.pageHeader = qvdt::commonHeader(title, "Ref", 800, {});
            report::Run& run = shell.start(l);
            shell.forEach<suite::Ayd>(db::Sql{" ORDER BY CLAVE"}, [&](const suite::Ayd& help) {
                // A statement in the middle of the read sets the read's rest aside.
                auto count = db::asInteger(ctx.db().single(db::Sql{"SELECT COUNT(*) FROM AYD"}));
                // The mark, "U-" or "D-", makes every line of one report differ from the other's,
                // so the two never hold the same pages.
                run.set("LOC:TEXTO", std::string{mark} + help.clave + " " + std::to_string(count));
                shell.print("linea");
            });
            shell.finish();
        });
    };
    start(kKey, "Informe Uno", "U-");
    app.within("Salida del Informe")
        .expectWindow("Salida del Informe")
        .press("Vista previa")
        .press("Aceptar");
    app.within("").expectWindow("Informe Uno");
    // Started only after the first preview is up: both destination windows have the same title,
    // and two at once could not be told apart by it.
    start(kOther, "Informe Dos", "D-");
    app.within("Salida del Informe")
        .expectWindow("Salida del Informe")
        .press("Vista previa")
        .press("Aceptar");
    app.within("").expectWindow("Informe Dos");
    // A lower bound, since openSpills counts open descriptors and not reports.
    EXPECT_GE(openSpills(spills), 2) << "each report has its spill";
    // The first report is paged again after the second, to show that moving through one leaves the
    // other's position and pages usable.
    for (const char* title : {"Informe Uno", "Informe Dos", "Informe Uno"}) {
        app.within(title).expectWindow(title);
        app.press("Última");
        EXPECT_NE(app.text("Página"), "1");
        app.press("Primera");
        EXPECT_EQ(app.text("Página"), "1");
    }
    app.within("Informe Uno").press("Cerrar");
    // The second report is paged once more after the first has closed, so closing one must not
    // take away the other's spill.
    app.within("Informe Dos").expectWindow("Informe Dos").press("Última").press("Cerrar");
    ui::waitForAllOptions();
    app.settle();
    EXPECT_EQ(openSpills(spills), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportShell, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
