// The preview and the progress window, pressed through the real widgets.

#include "runtime/report/preview.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <cstdlib>

#include "runtime/report/progress.hpp"
#include "runtime/report/samples.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/ui/option.hpp"

namespace {

using ui::Driver;

// Looks through every widget of the program and skips hidden ones, so a closed window that still
// exists as an object does not count. Null means "not on screen now", which lets callers wait for
// a window to come or to go.
QWidget* widgetNamed(const QString& name) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

class Preview : public ::testing::Test {
  protected:
    // A test has to close its own windows before it ends. The wait comes last because the body of
    // an option holds this fixture and may still touch the export count.
    void TearDown() override {
        EXPECT_TRUE(app.windowTitles().empty());
        ui::waitForAllOptions();
    }

    // The option's body keeps its own shared pointer, so the pages live as long as the body needs
    // them, whatever the caller does with its copy.
    void open(const std::shared_ptr<const report::Document>& document) {
        ui::startOption("Informe", [this, document](ui::Option& option) {
            report::preview(option, document,
                            {.title = "Elementos Correspondientes",
                             .settingsKey = "Prueba:Preview",
                             .exportRows = [this] { ++exports; }});
        });
        app.settle().expectWindow("Elementos Correspondientes");
    }

    Driver app;
    // Atomic because the option counts up while the test reads.
    std::atomic<int> exports{0};
};

TEST_F(Preview, TurnsPagesZoomsExportsAndKeepsItsZoom) {
    // 90 rows make three codes of 30 rows. Each code takes 250 for its header, 8 x 229 for element
    // headers, 30 x 188 for lines and 198 for its footer, 7920 in all. Three codes need 23760 and
    // a page holds 8740, hence three pages.
    auto document = std::make_shared<const report::Document>(samples::classifiedDocument(90));
    ASSERT_EQ(document->pages.size(), 3u);
    open(document);
    EXPECT_EQ(app.text("Página"), "1");
    EXPECT_FALSE(app.enabled("Anterior"));
    EXPECT_FALSE(app.enabled("Primera"));
    app.press("Siguiente");
    EXPECT_EQ(app.text("Página"), "2");
    EXPECT_TRUE(app.enabled("Anterior"));
    app.press("Última");
    EXPECT_EQ(app.text("Página"), "3");
    EXPECT_FALSE(app.enabled("Siguiente"));
    app.type("Página", "1");
    EXPECT_FALSE(app.enabled("Anterior"));

    QWidget* view = widgetNamed(QStringLiteral("?Paginas"));
    ASSERT_NE(view, nullptr);
    app.pick("Zoom", "100 %");
    EXPECT_NEAR(view->property("pixelsPerInch").toDouble(), view->logicalDpiX(), 0.5);
    app.pick("Zoom", "Página completa");
    QWidget* page = widgetNamed(QStringLiteral("pagina"));
    ASSERT_NE(page, nullptr);
    EXPECT_LE(page->height(), view->height()) << "the whole page is in sight";
    // The zoom box was used last, so the view takes the focus first: PgDown and Home are meant to
    // turn pages in it.
    view->setFocus();
    app.key("PgDown");
    EXPECT_EQ(app.text("Página"), "2") << "turned in the view, the page number follows";
    EXPECT_TRUE(app.enabled("Anterior"));
    app.key("Home");
    EXPECT_EQ(app.text("Página"), "1");

    app.press("Exportacion");
    EXPECT_EQ(exports, 1);
    // For looking at the window: DOTACION_REPORT_PNG names a folder to keep a picture of it in.
    if (const char* keep = std::getenv("DOTACION_REPORT_PNG")) {
        app.pick("Zoom", "Ajustar al ancho");
        view->window()->resize(1100, 760);
        app.settle();
        view->window()->grab().save(QString::fromUtf8(keep) + QStringLiteral("/vista-previa.png"));
        // Puts back the zoom that the check after reopening expects, so that keeping a picture
        // does not change the outcome.
        app.pick("Zoom", "Página completa");
    }

    // The message can only come up on a machine without printers, so elsewhere this step is
    // skipped.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        app.press("Imprimir").expectMessage("No hay ninguna impresora instalada").answer("Aceptar");

    app.press("Cerrar").expectNoWindow("Elementos Correspondientes");
    // A window that is gone does not yet mean an option that has ended, so the second preview
    // starts only after the first is over.
    ui::waitForAllOptions();

    open(document);
    EXPECT_EQ(app.text("Zoom"), "Página completa") << "the zoom comes back from the INI file";
    app.key("Esc").expectNoWindow("Elementos Correspondientes");
}

TEST_F(Preview, AReportWithoutPagesShowsAnEmptyViewAndPrintsNothing) {
    open(std::make_shared<const report::Document>());
    EXPECT_EQ(app.text("Página"), "0");
    EXPECT_FALSE(app.enabled("Siguiente"));
    EXPECT_FALSE(app.enabled("Imprimir"));
    app.press("Cerrar");
}

// Waits, handling the screen's events, until `done` holds; false after 20 seconds.
template <class Condition>
bool waitFor(Condition done) {
    // The condition is tested before the clock, so one that already holds returns at once. Events
    // must be handled between tests: a plain sleep would keep the widgets of this thread from
    // being shown, painted or closed.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(Progress, TheBarMovesAndCancelarStopsTheRun) {
    // Both are shared by reference with the option, which writes them while the test reads.
    std::atomic<long> rows{0};
    std::atomic<bool> stopped{false};
    ui::startOption("Largo", [&](ui::Option& option) {
        report::Progress progress{option, "Generando Reporte ...", 50'000'000};
        // Only Cancelar ends this loop; reaching the announced 50,000,000 steps does not.
        while (!progress.cancelled()) {
            progress.step();
            if (++rows % 100000 == 0) progress.setText("Empleado " + std::to_string(rows.load()));
        }
        stopped = true;
    });
    QWidget* window = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (window = widgetNamed(QStringLiteral("window:Generando Reporte ..."))); }));
    auto* bar = window->findChild<QWidget*>(QStringLiteral("?Progress:Thermometer"));
    ASSERT_NE(bar, nullptr);
    int first = 0;
    // The first reading must be above zero, and the second wait compares with it, so the bar has
    // to be seen at two different values.
    ASSERT_TRUE(waitFor([&] { return (first = bar->property("value").toInt()) > 0; }));
    ASSERT_TRUE(waitFor([&] { return bar->property("value").toInt() > first; })) << "the bar moves";
    EXPECT_FALSE(stopped);
    if (const char* keep = std::getenv("DOTACION_REPORT_PNG")) {
        QApplication::processEvents();
        window->grab().save(QString::fromUtf8(keep) + QStringLiteral("/progreso.png"));
    }
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("?Progress:Cancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("&Cancelar"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The flag is set while the progress object still exists, so the count of running options is
    // needed as well to know that the body has returned.
    ASSERT_TRUE(waitFor([&] { return stopped.load() && ui::runningOptions() == 0; }));
    EXPECT_TRUE(waitFor([&] { return !widgetNamed(QStringLiteral("window:Generando Reporte ...")); }))
        << "the window closes with the run";
    EXPECT_LT(rows.load(), 50'000'000);
}

}  // namespace
