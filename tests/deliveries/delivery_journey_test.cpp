// A period's deliveries by element on the demo company, pressed through the real windows on both
// engines: from the menu to the choice of delivery form, the manager with its period taken from
// the calendar, the controls, the selection, the result report with every kind of rejection, a
// second run that gives no second line, and the extraction that brings the stock back; and the
// same by structure code, where "Todos" generates and closes the selection.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/pass_through.hpp"
#include "common/run_log.hpp"
#include "deliveries/by_element/manager.hpp"
#include "deliveries/by_element/selection.hpp"
#include "deliveries/generation/generation_report.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/picture.hpp"
#include "shell/tree.hpp"
#include "suite/demo/demo.hpp"
#include "suite/services/article_stock.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

using db::Sql;
using values::Date;

constexpr const char* kManager = "Entrega de Elementos";
constexpr const char* kSelection = "Control de Entregas de Elementos de Dotacion";
constexpr const char* kDevice = "Salida del Informe";
constexpr const char* kReport = "Generacion de Entregas";

std::string readFile(const std::string& path) {
    std::ifstream in{path, std::ios::binary};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a program we did not write reads in a PDF.
std::string pdfText(const std::string& pdf) {
    std::string out;
    FILE* pipe = popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

class DeliveryJourney : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        suite::installSiblings();
        suite::fillDemo(data.db(), {});
        data.grant({"Qvdtm:TreeApp", "Wndt:WinSlcForEtg", "Wvdt:MnjDteRls", "Qvdt:SlcTagDLC",
                    "Qvdt:RptGenDLE", "QV2DT:SLCCPDT"});
        data.setting("Qvdt:Descarga", "G");  // the stock leaves at generation
        data.setting("Wvdt:GenDte", "0");
        qvdt::RunLog::setViewer(
            [this](qvdt::Context&, const std::string& path) { logs.push_back(readFile(path)); });
        base = (std::filesystem::temp_directory_path() / ("entregas-" + std::to_string(::getpid()))).string();
        Date today = values::Clock::today();
        unsigned first = (today.month() - 1) / 4 * 4 + 1;
        start = Date::fromYmd(today.year(), first, 1);
        end = values::endOfMonth(Date::fromYmd(today.year(), first + 3, 1));
        // The demo's calendar runs from last year's first period: three of last year, then this one.
        calendarRow = 3 + static_cast<int>(first - 1) / 4;
    }
    void TearDown() override {
        app.closeEverything();
        qvdt::RunLog::setViewer({});
        std::filesystem::remove(base + ".syt");
        std::filesystem::remove(base + ".pdf");
    }

    // In the manager: the range, and the period as the calendar of delivery periods gives it.
    void rangeAndPeriod(const char* from, const char* to) {
        app.within(kManager).expectWindow(kManager);
        EXPECT_FALSE(app.enabled("?Button9")) << "nothing runs before the period has an end";
        app.type("?glo:dte_d", from).type("?glo:dte_h", to);
        app.press("?Button13").within("Calendario de Entregas").expectWindow("Calendario de Entregas");
        app.select("?Browse", calendarRow).press("Seleccionar");
        app.within(kManager);
        EXPECT_EQ(app.text("?GLO:FCH_FNL"), values::format(values::Picture{"@d6."}, end));
        EXPECT_EQ(app.text("?GLO:FCH_ETG"), values::format(values::Picture{"@d6."}, end))
            << "the delivery date is the period's last day";
        EXPECT_TRUE(app.enabled("?Button9"));
    }

    // Runs the result report into the text file and closes its preview; returns the file's lines.
    std::string reportToFile() {
        testsupport::sendReportTo(app, "Archivo de texto", base);
        app.expectMessage("en el archivo").answer("Aceptar");
        app.expectWindow(kReport).within(kReport).press("Cerrar");
        app.within(kSelection);
        return readFile(base + ".syt");
    }

    std::int64_t linesOfPeriod(const std::string& element = {}) {
        Sql where = Sql{"SELECT COUNT(*) FROM DLE WHERE CNSDLC IN (SELECT CNSDLC FROM DLC WHERE FINI = "}
                    << start << ")";
        if (!element.empty()) where << " AND CLASE_DOTA = " << element;
        return db::asInteger(data.db().single(where));
    }

    double shirtStock(const std::string& size) {
        double stock = 0;
        qvdt::runProcedure("Existencias", [&](qvdt::Context& ctx) {
            ctx.glo.ciausr = "01";
            stock = qvco9::verificaexistdte(ctx, "CAMISA", size);
        });
        return stock;
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    std::vector<std::string> logs;
    std::string base;
    Date start, end;
    int calendarRow = 0;
};

TEST_P(DeliveryJourney, ByElementFromTheMenuToTheExtraction) {
    data.setting("Qvdt:MnjEstrucADM", "N");
    qvdt::startProcedure("Qvdtm:TreeApp", qvdt::shell::TreeApp);
    app.expectWindow("Dotación de Empleados").choose("Generación de Entregas");
    app.within("Seleccione la Forma de Entrega").expectWindow("Seleccione la Forma de Entrega");
    app.pick("?LOC:FORMAETG", "Por Elemento").press("Aceptar");
    rangeAndPeriod("BLUSA", "TAPABOCAS");

    app.press("?Button9").within(kSelection).expectWindow(kSelection);
    auto listed = app.rows("?List");
    EXPECT_GE(listed.size(), 10u) << "one open control per element of the range";

    app.press("?Button4").press("?Button5");  // mark every control, process the marked ones
    std::string first = reportToFile();
    for (const char* reason : {"Sexo No Corresponde", "No Cumple por Dias Minimos", "Excede Tope Salarial",
                               "No hay existencias del artículo", "Empleado Retirado", "Talla no Asignada"}) {
        std::string cp1252 = reason;
        if (auto at = cp1252.find("í"); at != std::string::npos) cp1252.replace(at, 2, "\xED");
        EXPECT_NE(first.find(cp1252), std::string::npos) << reason << "\n" << first.substr(0, 2000);
    }
    const std::int64_t written = linesOfPeriod();
    EXPECT_GT(written, 0);

    // Again: every assignment was delivered in this period already.
    app.press("?Button4").press("?Button5");
    std::string second = reportToFile();
    EXPECT_NE(second.find("Elemento Ya Entregado"), std::string::npos);
    EXPECT_EQ(linesOfPeriod(), written) << "no second line";

    // Extract the shirts: their lines go and their stock comes back to the warehouse.
    std::int64_t shirts = linesOfPeriod("CAMISA");
    ASSERT_GT(shirts, 0);
    auto shirtLines = db::select<suite::Dle>(
        data.db(), Sql{" WHERE CLASE_DOTA = "} << std::string{"CAMISA"} << " AND FCH_ETG = " << end);
    std::string size = shirtLines.front().tll_dte;
    double issued = 0;
    for (const auto& l : shirtLines)
        if (l.tll_dte == size) issued += l.cnt_etg;
    double before = shirtStock(size);
    // The list shows the open controls by element.
    int row = -1;
    auto open = db::select<suite::Dlc>(data.db(), Sql{" WHERE FINI = "} << start << " ORDER BY CNSDLC");
    for (int i = 0; i < static_cast<int>(open.size()); ++i)
        if (open[i].clase_dota == "CAMISA") row = i;
    ASSERT_GE(row, 0);
    app.select("?List", row).press("?Button7");
    app.expectMessage("Existe Control de Entregas - Borrar y Continuar ?").answer("Aceptar");
    for (std::int64_t i = 0; i < shirts; ++i) {
        if (app.messageText().find("Desea Devolver") == std::string::npos) break;
        app.answer("Sí");
    }
    app.within(kSelection).settle();
    EXPECT_EQ(linesOfPeriod("CAMISA"), 0);
    EXPECT_EQ(linesOfPeriod(), written - shirts);
    EXPECT_DOUBLE_EQ(shirtStock(size), before + issued);

    // Closing offers to clean the controls left without lines: only the shirts' goes.
    auto openControls = [&] {
        return db::asInteger(data.db().single(Sql{"SELECT COUNT(*) FROM DLC WHERE FINI = "} << start));
    };
    // Another clerk's control of another period, still without lines, is none of this window's.
    suite::Dlc others;
    others.cnsdlc = "2099010100000001";
    others.clase_dota = "CAMISA";
    others.fch_etg = others.fini = others.ffin = Date::fromYmd(2099, 1, 1);
    db::insert(data.db(), others);
    auto beforeCleaning = openControls();
    app.press("Salir").expectMessage("Desea Limpiar las entregas no generadas ?").answer("Sí");
    app.within(kManager).expectWindow(kManager);
    EXPECT_LT(openControls(), beforeCleaning);
    EXPECT_FALSE(db::first<suite::Dlc>(
        data.db(), Sql{" WHERE CLASE_DOTA = "} << std::string{"CAMISA"} << " AND FINI = " << start));
    EXPECT_TRUE(db::fetch<suite::Dlc>(data.db(), {others.cnsdlc})) << "another clerk's work stays";
    EXPECT_FALSE(app.enabled("?Button9")) << "controls of the period exist";
    EXPECT_TRUE(app.enabled("?Button11")) << "they may be extracted";
    app.press("Salir");
    app.within("").expectNoWindow(kManager);
    // The second run wrote no line: its log, with its closing lines, was shown once.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs.front().find(" Extraer y volver a Generar"), std::string::npos) << logs.front();
}

// By structure code, as the demo company works: the choice of delivery goes by structure without
// asking, the classification gives the trade level a range of its codes, and the manager makes
// the controls of those codes alone; "Todos" generates and closes the selection, and the partial
// extraction removes what it made.
TEST_P(DeliveryJourney, ByStructureCodeThroughTheClassification) {
    data.grant({"Qvdt:WinClaDLE", "Qvdt:FrmDTEQCL", "Qvdt:WinRPtDLE", "Wvdt:BrwDLC"});
    // Rules of the trade kind left on an element delivered by element make it no control.
    for (const char* code : {"ALM", "ELE", "MEC"}) {
        suite::Drs stale{"DRIL", "Oficio", code, 0, 0, {}, "0", 0};
        db::insert(data.db(), stale);
    }
    qvdt::startProcedure("Qvdtm:TreeApp", qvdt::shell::TreeApp);
    app.expectWindow("Dotación de Empleados").choose("Generación de Entregas");
    app.within("Seleccione la Forma de Entrega").expectWindow("Seleccione la Forma de Entrega");
    EXPECT_TRUE(app.checked("?GLO:CLAESTRU")) << "the company delivers by structure";
    app.press("Aceptar");

    constexpr const char* kClassification = "Clasificacion para Recibos de Dotacion";
    app.within(kClassification).expectWindow(kClassification);
    EXPECT_EQ(app.rows("?List", 1), std::vector<std::string>{"Oficio"}) << "only the company's own level";
    app.select("?List", 0).press("?IndicarClasificacion");
    app.within("Asignar Clasificación").expectWindow("Asignar Clasificación");
    app.type("?QCL:CNS", "1").type("?QCL:DESDE", "ALM").type("?QCL:HASTA", "MEC").press("?Button2");
    app.within(kClassification).press("?ContinuarInforme");

    app.within(kManager).expectWindow(kManager);
    EXPECT_EQ(app.text("?LOC:DESDE"), "ALM");
    EXPECT_EQ(app.text("?LOC:HASTA"), "MEC");
    rangeAndPeriod("CHALECO", "JEAN");
    EXPECT_EQ(app.text("?Button11"), "Extracción Parcial");
    app.press("?Button9").within(kSelection).expectWindow(kSelection);
    auto listed = app.rows("?List");
    ASSERT_FALSE(listed.empty());
    std::vector<std::string> numbers;
    for (const auto& c :
         db::select<suite::Dlc>(data.db(), Sql{" WHERE FINI = "} << start << " ORDER BY CNSDLC"))
        numbers.push_back(c.cnsdlc);
    EXPECT_EQ(app.rows("?List", 9), numbers) << "listed by control number, not by element";
    app.press("?Button6");  // "Todos": generates every control listed and closes the window
    app.within(kDevice).expectWindow(kDevice).press("Aceptar");
    app.within("").expectWindow(kReport).within(kReport).press("Cerrar");
    app.within(kManager).expectNoWindow(kSelection).expectWindow(kManager);

    // Every control is of a trade of the range, and every line of a control is of that trade.
    auto controls = db::select<suite::Dlc>(data.db(), Sql{" WHERE FINI = "} << start);
    EXPECT_EQ(controls.size(), listed.size());
    std::int64_t lines = 0;
    for (const auto& c : controls) {
        EXPECT_NE(c.clase_dota, "DRIL") << c.cnsdlc;
        EXPECT_EQ(c.indice, "Oficio") << c.cnsdlc;
        EXPECT_TRUE(c.codindice >= "ALM" && c.codindice <= "MEC") << c.codindice;
        EXPECT_NE(c.cnsdlc.find("#Oficio" + c.codindice), std::string::npos) << c.cnsdlc;
        for (const auto& l : db::select<suite::Dle>(data.db(), Sql{" WHERE CNSDLC = "} << c.cnsdlc)) {
            EXPECT_EQ(l.oficio, c.codindice) << l.empleado;
            ++lines;
        }
    }
    EXPECT_GT(lines, 0);

    // Another clerk's open control of the period for a trade outside the range.
    suite::Dlc outside;
    outside.cnsdlc = "00000001#OficioSUP";
    outside.clase_dota = "CHALECO";
    outside.indice = "Oficio";
    outside.codindice = "SUP";
    outside.fch_etg = outside.ffin = end;
    outside.fini = start;
    outside.nro_etg = "1";
    db::insert(data.db(), outside);
    // The delivery reports rebuild the classification queue and empty it when they close; the
    // manager still shows its own range, and hands it to the browse of the period's controls.
    app.press("Informes de Entregas").within("Informes de Entregas").expectWindow("Informes de Entregas");
    app.press("Salir").within(kManager).expectNoWindow("Informes de Entregas");
    EXPECT_EQ(app.text("?LOC:DESDE"), "ALM");
    EXPECT_EQ(app.text("?LOC:HASTA"), "MEC");
    constexpr const char* kBrowse = "Movimiento de Elementos de Dotacion";
    app.press("?Button4").within(kBrowse).expectWindow(kBrowse);
    auto codes = app.rows("?Browse:1", 7);
    EXPECT_EQ(codes.size(), controls.size()) << "the controls of the range, and no other";
    for (const auto& code : codes) EXPECT_TRUE(code >= "ALM" && code <= "MEC") << code;
    app.press("Salir").within(kManager).expectNoWindow(kBrowse);
    db::remove(data.db(), outside);

    // The partial extraction takes the controls of the chosen codes, with their lines.
    ASSERT_TRUE(app.enabled("?Button11"));
    app.press("?Button11")
        .expectMessage("Existe Control de Entregas - Borrar y Continuar ?")
        .answer("Aceptar");
    app.within(kManager).settle();
    EXPECT_EQ(linesOfPeriod(), 0);
    EXPECT_TRUE(db::select<suite::Dlc>(data.db(), Sql{" WHERE FINI = "} << start).empty());
    EXPECT_TRUE(app.enabled("?Button9")) << "the period may be generated again";
    app.press("Salir");
}

// A classification whose range holds no code of its level: the run goes by element, with no level
// nor range left behind, so the selection lists the controls by element (in control-number order,
// located by an element typed in lower case) and generates them. The closing's "Desmarcar" clears
// the marks on screen; once one element's control is closed, the rest of the period can still
// be extracted, and the closed control stays with its lines.
TEST_P(DeliveryJourney, ARangeWithoutCodesGoesByElementAndAClosedControlBlocksNoOther) {
    data.grant({"Qvdt:WinClaDLE", "Qvdt:FrmDTEQCL", "Qvdt:TagDLCc"});
    qvdt::startProcedure("Qvdtm:TreeApp", qvdt::shell::TreeApp);
    app.expectWindow("Dotación de Empleados").choose("Generación de Entregas");
    app.within("Seleccione la Forma de Entrega").expectWindow("Seleccione la Forma de Entrega");
    app.press("Aceptar");
    constexpr const char* kClassification = "Clasificacion para Recibos de Dotacion";
    app.within(kClassification).expectWindow(kClassification);
    app.select("?List", 0).press("?IndicarClasificacion");
    // "from" above "to": two trades on file, and none between them.
    app.within("Asignar Clasificación").expectWindow("Asignar Clasificación");
    app.type("?QCL:CNS", "1").type("?QCL:DESDE", "SUP").type("?QCL:HASTA", "ALM").press("?Button2");
    app.within(kClassification).press("?ContinuarInforme");

    app.within(kManager).expectWindow(kManager);
    EXPECT_EQ(app.text("?GLO:CLAESTRU"), "0");
    EXPECT_EQ(app.text("?LOC:CLASIFICA"), "") << "a delivery by element has no level";
    EXPECT_EQ(app.text("?LOC:DESDE"), "");
    EXPECT_EQ(app.text("?Button11"), "Extracción Total");
    rangeAndPeriod("BLUSA", "CAMISA");
    app.press("?Button9").within(kSelection).expectWindow(kSelection);
    auto made = db::select<suite::Dlc>(data.db(), Sql{" WHERE FINI = "} << start << " ORDER BY CNSDLC");
    ASSERT_EQ(made.size(), 3u) << "one control by element for BLUSA, BOTAS and CAMISA";
    std::vector<std::string> numbers;
    for (const auto& c : made) {
        EXPECT_EQ(c.indice, "") << c.cnsdlc;
        numbers.push_back(c.cnsdlc);
    }
    EXPECT_EQ(app.rows("?List", 9), numbers) << "every control listed, by control number";
    app.type("?DLC:CLASE_DOTA", "camisa");
    EXPECT_EQ(app.rows("?List", 3).at(static_cast<std::size_t>(app.current("?List"))), "CAMISA");
    app.press("?Button6");
    app.within(kDevice).expectWindow(kDevice).press("Aceptar");
    app.within("").expectWindow(kReport).within(kReport).press("Cerrar");
    app.within(kManager).expectNoWindow(kSelection).expectWindow(kManager);
    const std::int64_t shirts = linesOfPeriod("CAMISA");
    ASSERT_GT(shirts, 0);
    ASSERT_GT(linesOfPeriod(), shirts);

    // The shirts' control is closed in "Cierre de Entregas".
    constexpr const char* kClosing = "Cierre de Entregas";
    app.within("Dotación de Empleados").choose(kClosing);
    app.within(kClosing).expectWindow(kClosing);
    auto dates = app.rows("?List", 2), elements = app.rows("?List", 4);
    int shirtRow = -1;
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i] == "CAMISA" && dates[i] == values::format(values::Picture{"@d6."}, end))
            shirtRow = static_cast<int>(i);
    ASSERT_GE(shirtRow, 0);
    app.activate("?List", 0).activate("?List", shirtRow);
    auto marks = app.rows("?List", 1);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), "1"), 2);
    app.press("Desmarcar");
    for (const auto& mark : app.rows("?List", 1)) EXPECT_EQ(mark, "0") << "the marks are cleared on screen";
    app.activate("?List", shirtRow).press("Procesar Marcados");
    EXPECT_EQ(app.messageText(), "");
    app.press("Salir").within(kManager).expectNoWindow(kClosing);
    ASSERT_EQ(db::fetch<suite::Dlc>(data.db(), {made[2].cnsdlc})->estado, "1");

    app.press("?GLO:VRF_EMR");  // the buttons follow what exists now
    ASSERT_TRUE(app.enabled("?Button11")) << "the first control of the period is open";
    app.press("?Button11")
        .expectMessage("Existe Control de Entregas - Borrar y Continuar ?")
        .answer("Aceptar");
    app.within(kManager).settle();
    auto left = db::select<suite::Dlc>(data.db(), Sql{" WHERE FINI = "} << start);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].cnsdlc, made[2].cnsdlc) << "the closed control stays";
    EXPECT_EQ(linesOfPeriod(), shirts) << "with its lines, and only its lines";
    app.press("Salir");
}

// "Cancelar" while the generation waits on another clerk's work: the control in hand is
// finished, the rest is not generated, and the result report still comes, with that control's
// rows and every page noted as a cancelled run.
TEST_P(DeliveryJourney, ACancelledGenerationReportsTheControlsItFinished) {
    data.setting("Qvdt:MnjEstrucADM", "N");
    qvdt::startProcedure("Qvdtm:TreeApp", qvdt::shell::TreeApp);
    app.expectWindow("Dotación de Empleados").choose("Generación de Entregas");
    app.within("Seleccione la Forma de Entrega").expectWindow("Seleccione la Forma de Entrega");
    app.pick("?LOC:FORMAETG", "Por Elemento").press("Aceptar");
    rangeAndPeriod("BLUSA", "CAMISA");
    app.press("?Button9").within(kSelection).expectWindow(kSelection);
    ASSERT_EQ(app.rows("?List", 3), (std::vector<std::string>{"BLUSA", "BOTAS", "CAMISA"}));
    app.press("?Button4").press("?Button5");
    app.within(kDevice).expectWindow(kDevice).press("Disco (PDF)").type("?BRF:TMPFILE", base);
    // The settings of the run are on file, as after any earlier run, so that on either engine the
    // run shows its progress before it waits.
    qvdt::runProcedure("Prueba", [](qvdt::Context& ctx) { qvdt::generation::readGenerationSettings(ctx); });
    {
        // Another clerk holds the deliveries of the first element.
        db::Transaction other{data.db()};
        Sql lock = data.db().dialect().exclusiveLock("DLE BLUSA");
        if (!lock.empty()) data.db().execute(lock);
        app.pressAndLetWork("Aceptar");
        // The run shows its progress, then waits for the other clerk.
        for (int i = 0; i < 1000; ++i) {
            auto titles = app.windowTitles();
            if (std::find(titles.begin(), titles.end(), "Generando Reporte...") != titles.end()) break;
            app.settle();
            std::this_thread::sleep_for(std::chrono::milliseconds{10});
        }
        app.within("Generando Reporte...").press("Cancelar");
    }
    app.awaitWork().within("").expectMessage("El informe se guardó").answer("Aceptar");
    app.expectWindow(kReport).within(kReport).press("Cerrar");
    app.within(kSelection).expectWindow(kSelection);
    EXPECT_GT(linesOfPeriod("BLUSA"), 0) << "the control in hand was finished";
    EXPECT_EQ(linesOfPeriod("BOTAS") + linesOfPeriod("CAMISA"), 0) << "the others were not generated";

    std::string pages = pdfText(base + ".pdf");
    EXPECT_NE(pages.find("Generación cancelada"), std::string::npos) << pages.substr(0, 1500);
    EXPECT_NE(pages.find("BLUSA"), std::string::npos) << "the finished control's rows";
    EXPECT_EQ(pages.find("BOTAS"), std::string::npos);
    auto blouses = db::asInteger(data.db().single(Sql{"SELECT TOTALEMP FROM DLC WHERE CLASE_DOTA = "}
                                                  << std::string{"BLUSA"} << " AND FINI = " << start));
    EXPECT_EQ(blouses, linesOfPeriod("BLUSA")) << "its totals are written";
    app.press("Salir").expectMessage("Desea Limpiar las entregas no generadas ?").answer("No");
    app.within(kManager).press("Salir");
}

// While a generation waits on another clerk's work, the menu tree still answers: the clerk opens
// another option, and the waiting run finishes once the other work is done.
TEST_P(DeliveryJourney, TheTreeAnswersDuringALongGeneration) {
    data.setting("Qvdt:MnjEstrucADM", "N");
    qvdt::startProcedure("Qvdtm:TreeApp", qvdt::shell::TreeApp);
    app.expectWindow("Dotación de Empleados").choose("Generación de Entregas");
    app.within("Seleccione la Forma de Entrega").expectWindow("Seleccione la Forma de Entrega");
    app.pick("?LOC:FORMAETG", "Por Elemento").press("Aceptar");
    rangeAndPeriod("CAMISA", "CAMISA");
    app.press("?Button9").within(kSelection).expectWindow(kSelection);
    app.press("?Button6");
    app.within(kDevice).expectWindow(kDevice);
    {
        // Another clerk holds the deliveries of this element.
        db::Transaction other{data.db()};
        Sql lock = data.db().dialect().exclusiveLock("DLE CAMISA");
        if (!lock.empty()) data.db().execute(lock);
        app.pressAndLetWork("Aceptar");

        auto choices = [&] {
            auto titles = app.windowTitles();
            return std::count(titles.begin(), titles.end(), "Seleccione la Forma de Entrega");
        };
        const auto before = choices();
        app.within("Dotación de Empleados").choose("Generación de Entregas");
        EXPECT_EQ(choices(), before + 1) << "the tree opened another option";
        app.within("Seleccione la Forma de Entrega").press("Salir");
        EXPECT_EQ(choices(), before);
        EXPECT_EQ(linesOfPeriod("CAMISA"), 0) << "the generation is still waiting";
    }
    app.awaitWork().within("").expectWindow(kReport).within(kReport).press("Cerrar");
    EXPECT_GT(linesOfPeriod("CAMISA"), 0);
}

// A "to" element that is not on file opens the elements browse; cancelling it puts the cursor
// back on that entry.
TEST_P(DeliveryJourney, ACancelledLookupGoesBackToItsOwnEntry) {
    data.grant({"QVCO9:BRWCDT"});
    qvdt::startProcedure("Wvdt:MnjDteRls", [](qvdt::Context& ctx) {
        ctx.glo.claestru = "0";
        qvdt::MnjDteRls(ctx);
    });
    app.within(kManager).expectWindow(kManager).type("?glo:dte_d", "BLUSA").type("?glo:dte_h", "NOEXISTE");
    app.within("Elementos de Dotación y Protección").expectWindow("Elementos de Dotación y Protección");
    app.press("Cerrar").within(kManager).expectNoWindow("Elementos de Dotación y Protección");
    EXPECT_TRUE(app.focused("?glo:dte_h"));
    app.press("Salir");
}

// A control rule of the user's group keeps its button disabled or hidden whenever the manager
// offers the buttons again: "Generacion del Período" stays disabled with the range and period
// given, and "Borrado No Asignados" hidden once controls exist.
TEST_P(DeliveryJourney, ControlRulesHoldWhenTheManagerOffersItsButtons) {
    data.grant({"QVCO9:BRWCDT"});
    data.setting("Qvdt:BorraNoasig", "S");
    suite::Spr rulesOn{"QVDT", "Wvdt:MnjDteRls", "1"};
    suite::Scc disabled{"QVDT", "Wvdt:MnjDteRls", "?Button9", testsupport::ModuleDatabase::kGroup, "1", "D"};
    suite::Scc hidden{"QVDT", "Wvdt:MnjDteRls", "?Button12", testsupport::ModuleDatabase::kGroup, "1", ""};
    db::insert(data.db(), rulesOn);
    db::insert(data.db(), disabled);
    db::insert(data.db(), hidden);
    qvdt::startProcedure("Wvdt:MnjDteRls", [](qvdt::Context& ctx) {
        ctx.glo.claestru = "0";
        qvdt::MnjDteRls(ctx);
    });
    app.within(kManager).expectWindow(kManager).type("?glo:dte_d", "CAMISA").type("?glo:dte_h", "CAMISA");
    app.press("?Button13").within("Calendario de Entregas").expectWindow("Calendario de Entregas");
    app.select("?Browse", calendarRow).press("Seleccionar");
    app.within(kManager);
    EXPECT_FALSE(app.enabled("?Button9")) << "its rule disables it";

    // Once the period has controls the manager offers the cleaning, unless a rule hides it.
    suite::Dlc control;
    control.cnsdlc = "R1";
    control.clase_dota = "CAMISA";
    control.fini = start;
    control.ffin = control.fch_etg = end;
    db::insert(data.db(), control);
    app.type("?glo:dte_h", "CAMISA");
    EXPECT_TRUE(app.enabled("?Button4")) << "the controls are there";
    EXPECT_FALSE(app.visible("?Button12")) << "its rule hides it";
    app.press("Salir");
}

// The manager by structure code refuses what cannot be done, each time with its own message: a
// period already generated by element, a generation that makes no control, and an extraction the
// clerk declines. Its buttons follow what exists.
TEST_P(DeliveryJourney, TheManagerByStructureSaysWhatItCannotDo) {
    data.setting("Qvdt:EstrucADM", "Oficio");
    data.setting("Qvdt:BorraNoasig", "N");
    auto control = [&](const std::string& number, const std::string& kind, const std::string& code) {
        suite::Dlc c;
        c.cnsdlc = number;
        c.clase_dota = "CAMISA";
        c.indice = kind;
        c.codindice = code;
        c.fch_etg = end;
        c.fini = start;
        c.ffin = end;
        c.nro_etg = "1";
        db::insert(data.db(), c);
    };
    control(end.digits8() + "00000001", "", "");  // an earlier delivery of the period by element
    qvdt::startProcedure("Wvdt:MnjDteRls", [](qvdt::Context& ctx) {
        ctx.glo.claestru = "1";
        suite::QclEntry level;
        level.cns = 1;
        level.clasifica = "Oficio";
        level.desde = "ZZ1";  // a range of trades that no rule of the element has
        level.hasta = "ZZ2";
        ctx.glo.qcl = {level};
        ctx.glo.qestru = {{"Oficio", "ZZ1"}};
        ctx.glo.dte_d = ctx.glo.dte_h = "CAMISA";
        qvdt::MnjDteRls(ctx);
    });
    app.within(kManager).expectWindow(kManager);
    EXPECT_EQ(app.text("?Button11"), "Extracción Parcial");
    app.press("?Button13").within("Calendario de Entregas").expectWindow("Calendario de Entregas");
    app.select("?Browse", calendarRow).press("Seleccionar");
    app.within("").expectMessage("Ya se hizo una Generacion Normal").answer("Aceptar");
    app.within(kManager).settle();
    EXPECT_FALSE(app.enabled("?Button9")) << "no generation by structure over one by element";
    EXPECT_TRUE(app.enabled("?Button4"));
    EXPECT_TRUE(app.enabled("?Button10"));
    EXPECT_FALSE(app.visible("?Button12")) << "the cleaning is not allowed by the setting";

    // Without it, the period may be generated; the trades of the range have no rule.
    data.db().execute(Sql{"DELETE FROM DLC"});
    app.press("?GLO:VRF_EMR");
    EXPECT_TRUE(app.enabled("?Button9"));
    EXPECT_FALSE(app.enabled("?Button4"));
    app.press("?Button9").expectMessage("No se genero el Control de Entregas").answer("Aceptar");
    app.within(kManager).expectNoWindow(kSelection);
    EXPECT_TRUE(db::select<suite::Dlc>(data.db()).empty());

    // A control of the range's code: the extraction asks, and a "No" removes nothing.
    control("00000001#OficioZZ1", "Oficio", "ZZ1");
    app.press("?GLO:VRF_EMR");
    ASSERT_TRUE(app.enabled("?Button11"));
    app.press("?Button11").expectMessage("Existe Control de Entregas - Borrar y Continuar ?").answer("No");
    app.expectMessage("Proceso No Continuado").answer("Aceptar");
    app.within(kManager).settle();
    EXPECT_EQ(db::select<suite::Dlc>(data.db()).size(), 1u);
    app.press("?Button11")
        .expectMessage("Existe Control de Entregas - Borrar y Continuar ?")
        .answer("Aceptar");
    app.within(kManager).settle();
    EXPECT_TRUE(db::select<suite::Dlc>(data.db()).empty());
    EXPECT_TRUE(app.enabled("?Button9")) << "the period may be generated again";
    app.press("Salir");
}

// A statement of the manager's extraction or cleaning that fails is told with the table it was
// sent to: on the lines, that table and the driver's words; on the controls, the statement too.
// Every statement of the cleaning that fails is left on the clipboard. Nothing is removed.
TEST_P(DeliveryJourney, TheManagerTellsTheTableOfAFailedStatement) {
    for (const char* key : {"Qvdt:MnjDteRls", "Qvdt:ValideCPDT"}) data.setting(key, "0");
    data.setting("Qvdt:BorraNoasig", "S");
    suite::Dlc control;
    control.cnsdlc = end.digits8() + "00000001";
    control.clase_dota = "CAMISA";
    control.fch_etg = control.ffin = end;
    control.fini = start;
    control.nro_etg = "1";
    db::insert(data.db(), control);
    for (const char* size : {"M", ""}) {
        suite::Dle line;
        line.cnsdlc = control.cnsdlc;
        line.clase_dota = "CAMISA";
        line.empleado = std::string{"E00000"} + (*size ? "1" : "2");
        line.tll_dte = size;
        line.cnt_etg = 1;
        db::insert(data.db(), line);
    }
    std::atomic<db::FaultPlan*> faults{nullptr};
    qvdt::startProcedure("Wvdt:MnjDteRls", [&](qvdt::Context& ctx) {
        ctx.glo.claestru = "0";
        ctx.glo.dte_d = ctx.glo.dte_h = "CAMISA";
        faults = &ctx.db().faults();
        qvdt::MnjDteRls(ctx);
    });
    const values::Picture d6{"@d6."};
    app.within(kManager).expectWindow(kManager).type("?GLO:FCH_INI", values::format(d6, start));
    app.type("?GLO:FCH_FNL", values::format(d6, end));
    ASSERT_TRUE(app.enabled("?Button11"));
    const std::string failed = std::string{qvdt::kStatementFailed} + " ";
    const std::string provoked = "fallo de escritura provocado";
    auto clipboard = [] { return QGuiApplication::clipboard()->text().toStdString(); };
    QGuiApplication::clipboard()->clear();

    // The extraction's first write deletes the lines.
    faults.load()->failWrite(1);
    app.press("?Button11").expectMessage("Existe Control de Entregas").answer("Aceptar");
    EXPECT_EQ(app.messageText(), failed + "DLE " + provoked);
    EXPECT_EQ(clipboard(), "") << "a statement on the lines is not copied";
    app.answer("Continuar").within(kManager).settle();

    // The cleaning deletes the unsized assignments, then the lines, then the controls left empty.
    struct Case {
        int write;
        std::string table;
        bool withStatement;
    };
    for (const Case& c : {Case{2, "DLE", false}, Case{3, "DLC", true}}) {
        SCOPED_TRACE(c.table);
        faults.load()->failWrite(c.write);
        app.press("?Button12").expectMessage("Existe Control de Entregas").answer("Aceptar");
        std::string said = app.messageText();
        EXPECT_EQ(said.rfind(failed + c.table + " " + provoked, 0), 0u) << said;
        EXPECT_EQ(said.find("DELETE") != std::string::npos, c.withStatement) << said;
        EXPECT_EQ(clipboard().rfind("DELETE FROM " + c.table, 0), 0u) << clipboard();
        app.answer("Continuar").within(kManager).settle();
    }
    faults.load()->failWrite(0);
    EXPECT_EQ(db::select<suite::Dle>(data.db(), Sql{" WHERE CNSDLC = "} << control.cnsdlc).size(), 2u);
    app.press("Salir");
}

// With the period validation on (in any case), a period that no open period of the calendar holds
// is refused at once, with its dates, and nothing can run until the period fits.
TEST_P(DeliveryJourney, TheManagerRefusesAPeriodOutsideTheCalendar) {
    data.setting("Qvdt:ValideCPDT", "s");
    qvdt::startProcedure("Wvdt:MnjDteRls", [](qvdt::Context& ctx) {
        ctx.glo.claestru = "0";
        ctx.glo.dte_d = ctx.glo.dte_h = "CAMISA";
        qvdt::MnjDteRls(ctx);
    });
    const values::Picture d6{"@d6."};
    const Date after = end.plusDays(1);
    app.within(kManager).expectWindow(kManager).type("?GLO:FCH_INI", values::format(d6, start));
    app.type("?GLO:FCH_FNL", values::format(d6, after));
    app.within("").expectMessage("En esas Fechas del " + values::format(d6, start) + " Al " +
                                 values::format(d6, after));
    app.answer("Aceptar").within(kManager).settle();
    EXPECT_FALSE(app.enabled("?Button9"));
    app.type("?GLO:FCH_FNL", values::format(d6, end));
    EXPECT_EQ(app.messageText(), "");
    EXPECT_TRUE(app.enabled("?Button9")) << "a period inside one open period may be generated";
    app.press("Salir");
}

// A generation whose delivery year has no legal minimum salary, neither in the legal values nor
// in the company's system variables, and no setting in its place, warns twice once its output is
// chosen, and goes on; once the clerk fills the system variables as the warning says, it does not.
TEST_P(DeliveryJourney, AGenerationWithoutAMinimumSalaryWarnsTwice) {
    data.setting("Qvdt:Salminimo", "");
    data.db().execute(Sql{"DELETE FROM VSY"});
    qvdt::startProcedure("Qvdt:RptGenDLE", [](qvdt::Context& ctx) {
        ctx.glo.fch_ini = ctx.glo.fch_etg = Date::fromYmd(1990, 1, 1);
        ctx.glo.fch_fnl = Date::fromYmd(1990, 4, 30);
        qvdt::RptGenDle(ctx);
    });
    app.within(kDevice).expectWindow(kDevice).press("Aceptar");
    app.within("").expectMessage("Tabla ESSO SAL_MIN_LEGA = 0  ").answer("Aceptar");
    app.expectMessage(
           "Debe Indicar Salario Ninimo en VSY:SAL_MIN_LEGA o en la variable de Usuario "
           "Qvdt:Salminimo")
        .answer("Aceptar");
    app.expectWindow(kReport).within(kReport).press("Cerrar");
    ui::waitForAllOptions();

    suite::Vsy system{"01", 1300000, 0, 0};
    db::insert(data.db(), system);
    qvdt::startProcedure("Qvdt:RptGenDLE", [](qvdt::Context& ctx) {
        ctx.glo.fch_ini = ctx.glo.fch_etg = Date::fromYmd(1990, 1, 1);
        ctx.glo.fch_fnl = Date::fromYmd(1990, 4, 30);
        qvdt::RptGenDle(ctx);
    });
    app.within(kDevice).expectWindow(kDevice).press("Aceptar");
    app.within("").expectWindow(kReport);
    EXPECT_EQ(app.messageText(), "");
    app.within(kReport).press("Cerrar");
    ui::waitForAllOptions();
}

// With no open control listed, "Todos" and "Procesar Marcados" say so and generate nothing; once
// "Todos" was pressed, leaving the window asks no cleaning question.
TEST_P(DeliveryJourney, AnEmptySelectionSaysSoAndTodosTakesTheCleaningQuestionAway) {
    qvdt::startProcedure("Qvdt:SlcTagDLC", [this](qvdt::Context& ctx) {
        ctx.glo.dte_d = "A";
        ctx.glo.dte_h = "ZZZZZZZZZZZZ";
        ctx.glo.fch_ini = start;
        ctx.glo.fch_fnl = ctx.glo.fch_etg = end;
        qvdt::SlcTagDlc(ctx);
    });
    app.within(kSelection).expectWindow(kSelection);
    ASSERT_TRUE(app.rows("?List").empty()) << "the period has no control yet";
    app.press("?Button5").expectMessage("No efectuo Ninguna Seleccion").answer("Aceptar");
    app.within(kSelection).press("?Button6").expectMessage("No efectuo Ninguna Seleccion").answer("Aceptar");
    app.within(kSelection).expectWindow(kSelection).press("Salir");
    app.within("").expectNoWindow(kSelection);
    EXPECT_EQ(app.messageText(), "") << "no cleaning question after \"Todos\"";
    EXPECT_EQ(linesOfPeriod(), 0);
}

// An extraction in the selection leaves the marks of the other controls as the clerk set them, and
// "Procesar Marcados" then takes those controls.
TEST_P(DeliveryJourney, TheMarksOfTheSelectionOutlastAnExtraction) {
    data.setting("Qvdt:MnjEstrucADM", "N");
    qvdt::startProcedure("Wvdt:MnjDteRls", [](qvdt::Context& ctx) {
        ctx.glo.claestru = "0";
        qvdt::MnjDteRls(ctx);
    });
    rangeAndPeriod("BLUSA", "CAMISA");
    app.press("?Button9").within(kSelection).expectWindow(kSelection);
    ASSERT_EQ(app.rows("?List", 3), (std::vector<std::string>{"BLUSA", "BOTAS", "CAMISA"}));
    app.activate("?List", 0).activate("?List", 1).select("?List", 2).press("?Button7");
    app.expectMessage("Existe Control de Entregas - Borrar y Continuar ?").answer("Aceptar");
    app.within(kSelection).settle();
    EXPECT_EQ(app.rows("?List", 0), (std::vector<std::string>{"1", "1", "0"}));
    app.press("?Button5").within(kDevice).expectWindow(kDevice).press("Aceptar");
    app.within("").expectWindow(kReport).within(kReport).press("Cerrar");
    app.within(kSelection).expectWindow(kSelection);
    EXPECT_GT(linesOfPeriod("BLUSA"), 0);
    EXPECT_GT(linesOfPeriod("BOTAS"), 0);
    EXPECT_EQ(linesOfPeriod("CAMISA"), 0);
    app.press("Salir").expectMessage("Desea Limpiar las entregas no generadas ?").answer("No");
    app.within(kManager).press("Salir");
}

// A generation of controls whose second insert fails stops with the driver's words; the control
// made before it stays, and the selection lists it instead of a message that none was made.
TEST_P(DeliveryJourney, AGenerationStoppedMidwayListsTheControlsItMade) {
    data.setting("Qvdt:MnjEstrucADM", "N");
    std::atomic<db::FaultPlan*> faults{nullptr};
    qvdt::startProcedure("Wvdt:MnjDteRls", [&](qvdt::Context& ctx) {
        ctx.glo.claestru = "0";
        faults = &ctx.db().faults();
        qvdt::MnjDteRls(ctx);
    });
    rangeAndPeriod("BLUSA", "CAMISA");
    // The settings of the run, then each control's insert (after its lock, on PostgreSQL a
    // statement of its own): the second control's insert fails.
    faults.load()->failWrite(GetParam() == db::Engine::Postgres ? 5 : 3);
    app.press("?Button9");
    EXPECT_EQ(app.messageText(), std::string{qvdt::kStatementFailed} + " fallo de escritura provocado");
    app.answer("Continuar");
    app.within(kSelection).expectWindow(kSelection);
    EXPECT_EQ(app.rows("?List", 3), std::vector<std::string>{"BLUSA"});
    app.press("Salir").expectMessage("Desea Limpiar las entregas no generadas ?").answer("Sí");
    app.within(kManager).expectWindow(kManager);
    EXPECT_TRUE(db::select<suite::Dlc>(data.db(), Sql{" WHERE FINI = "} << start).empty());
    EXPECT_TRUE(app.enabled("?Button9")) << "the period may be generated again";
    app.press("Salir");
}

INSTANTIATE_TEST_SUITE_P(Engines, DeliveryJourney,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
