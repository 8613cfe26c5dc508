// The seven delivery reports on the demo company after a period's deliveries, reached as a clerk
// reaches them: from the delivery manager through "Informes de Entregas" and each options window,
// on both engines. Each detailed report writes one text line per delivery line that it should
// take, and each matrix adds up, element by element, to the sums taken straight from the database.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "deliveries/by_element/manager.hpp"
#include "deliveries/generation/controls.hpp"
#include "deliveries/generation/lines.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/picture.hpp"
#include "shell/procedures.hpp"
#include "suite/demo/demo.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"
#include "support/report_text_file.hpp"

namespace {

using db::Sql;
using values::Date;

constexpr const char* kMenu = "Informes de Entregas";

// The count decides between the singular and the plural message. 1 gives "Se escribió 1 línea";
// every other count, 0 included, gives the plural, so an empty report is told as "Se escribieron 0
// líneas".
std::string written(std::int64_t lines) {
    return lines == 1 ? "Se escribió 1 línea" : "Se escribieron " + std::to_string(lines) + " líneas";
}

class DeliveryReportsJourney : public ::testing::TestWithParam<db::Engine> {
  protected:
    // The order matters: the demo data must be there before the generation runs, and the
    // generation needs the period worked out from today's date. No delivery line is written by
    // hand; the manager's own procedures make them, so the tests compare the reports with sums
    // that they take from the database afterwards.
    void SetUp() override {
        ASSERT_NE(qvdt::shell::findExported("QVDT:WINRPTDLE"),
                  nullptr);  // the windows open one another by name
        suite::installSiblings();
        suite::fillDemo(data.db(), {});
        data.grant({"Wvdt:MnjDteRls", "Qvdt:WinRPtDLE", "nom02863", "nom02864", "nom02865",
                    "Qvdt:WinRptEntregaEmp", "Qvdt:WinRptDLCCla", "Qvdt:WinClaDLEComp", "nom02863rd",
                    "nom02864r", "nom02865r", "Qvdt:RptEntregaEmp", "Qvdt:RptDLCClaDet", "nom02863rs",
                    "Qvdt:RptDLCClaRet"});
        Date today = values::Clock::today();
        // Integer division puts today in a four-month period that begins in month 1, 5 or 9. June
        // gives (6 - 1) / 4 * 4 + 1 = 5, so the period runs from 1 May to 31 August. The last
        // month, first + 3, is at most 12, so the end never runs into the next year.
        unsigned first = (today.month() - 1) / 4 * 4 + 1;
        start = Date::fromYmd(today.year(), first, 1);
        end = values::endOfMonth(Date::fromYmd(today.year(), first + 3, 1));
        // The process number in the name keeps two test processes that run at the same time from
        // writing over each other's file. The name has no extension; ".syt" is added where the
        // file is read and removed.
        base = (std::filesystem::temp_directory_path() / ("informes-" + std::to_string(::getpid()))).string();

        // The period's deliveries of every element, as the manager's generation makes them.
        qvdt::runProcedure("Generacion", [this](qvdt::Context& ctx) {
            ctx.glo.dte_d = "BLUSA";
            ctx.glo.dte_h = "TAPABOCAS";
            ctx.glo.fch_ini = start;
            ctx.glo.fch_fnl = end;
            // The delivery date is the last day of the period. The reports on retired staff and by
            // employee select by this date and not by the period, so their expected counts compare
            // FCH_ETG with `end`.
            ctx.glo.fch_etg = end;
            ctx.glo.claestru = "0";
            // The controls must exist before the lines, because the next step looks them up by
            // their start date and hands their numbers to the line generation.
            qvdt::generation::createControls(ctx, {});
            std::vector<std::string> controls;
            for (const auto& c : db::select<suite::Dlc>(ctx.db(), Sql{" WHERE FINI = "} << start))
                controls.push_back(c.cnsdlc);
            qvdt::generation::generateLines(ctx, controls, qvdt::generation::readGenerationSettings(ctx));
        });
    }
    void TearDown() override {
        // The windows close before the text file is removed. Removing a file that was never
        // written is no error, so this also serves a test that stopped before its first report.
        app.closeEverything();
        std::filesystem::remove(base + ".syt");
    }

    // The LEFT JOIN keeps delivery lines whose employee is not on file. A condition on an EMP
    // column drops them again, since its value is NULL there; the count for retired staff relies
    // on that, and the count by period keeps them.
    std::int64_t count(const Sql& where) {
        return db::asInteger(data.db().single(Sql{"SELECT COUNT(*) FROM DLE LEFT JOIN EMP ON EMP.EMPLEADO = "
                                                  "DLE.EMPLEADO WHERE "}
                                              << where));
    }
    // Both dates must match exactly: a control that shares one end of the period but not the other
    // is not taken. The fragment names DLE by its table name, so it fits only a statement that has
    // DLE under that name.
    Sql ofPeriod() const {
        return Sql{"DLE.CNSDLC IN (SELECT CNSDLC FROM DLC WHERE FINI = "} << start << " AND FFIN = " << end
                                                                          << ")";
    }

    // "Informe" of the options window on screen, to the text file; returns its lines.
    std::vector<std::string> toTextFile(const char* window, const char* preview, std::int64_t lines,
                                        bool classify = false) {
        app.within(window).press("Informe");
        // The classified report opens the classification window between "Informe" and the device
        // dialog. It has to be closed first, or the dialog would not be reached.
        if (classify) app.within("Clasificacion para Recibos de Dotacion").press("Cancelar");
        testsupport::sendReportTo(app, "Archivo de texto", base);
        // The exact count of lines is checked here, in the message, so callers may ignore the
        // lines returned.
        app.expectMessage(written(lines)).answer("Aceptar");
        app.expectWindow(preview).press("Cerrar");
        // The driver goes back to the options window, so the caller's next press, such as
        // "Cancelar", lands there and not in the closed preview.
        app.within(window);
        return testsupport::textFileLines(base + ".syt");
    }

    // Each matrix line holds every quantity twice: under its size and in "TOT".
    void expectMatrixAddsUp(const std::vector<std::string>& lines) {
        // Fields 0 and 1 are the element and its description; the 22 cells after them are sizes
        // and the total. All cells are added up, total included: a line with 1, 2 and the total 3
        // gives 6, which is why the stored sum is doubled below. An element's lines in several
        // cost centres or parts gather under one key.
        std::map<std::string, std::int64_t> printed, stored;
        for (const auto& line : lines) {
            auto fields = testsupport::commaFields(line);
            // A failed ASSERT returns from this helper only, so the comparison below is skipped
            // while the calling test goes on.
            ASSERT_EQ(fields.size(), 24u) << line;
            // Blank cells are passed over because std::stoll throws on a field without digits.
            for (std::size_t i = 2; i < fields.size(); ++i)
                if (fields[i].find_first_not_of(' ') != std::string::npos)
                    printed[fields[0]] += std::stoll(fields[i]);
        }
        // Here the inner JOIN leaves out employees not on file, and the test for NULL keeps those
        // without a state, for whom ESTADO <> 'R' alone would not be true. "R" is passed as a
        // std::string so that it enters the statement as a value; the plain literals are SQL text.
        auto cursor = data.db().query(
            Sql{"SELECT DLE.CLASE_DOTA, SUM(DLE.CNT_ETG) FROM DLE JOIN EMP ON EMP.EMPLEADO = DLE.EMPLEADO "
                "WHERE (EMP.ESTADO IS NULL OR EMP.ESTADO <> "}
            << std::string{"R"} << ") AND " << ofPeriod() << " GROUP BY DLE.CLASE_DOTA");
        db::Row row;
        while (cursor->next(row)) stored[db::asText(row[0])] = 2 * std::llround(db::asReal(row[1]));
        // Two empty maps would compare equal, so a period without deliveries has to fail here.
        EXPECT_FALSE(stored.empty());
        EXPECT_EQ(printed, stored);
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    std::string base;
    Date start, end;
};

TEST_P(DeliveryReportsJourney, EveryReportFromTheDeliveryManagerTakesItsLinesAndEachMatrixAddsUp) {
    const std::string d6s = values::format(values::Picture{"@d6."}, start);
    const std::string d6e = values::format(values::Picture{"@d6."}, end);
    // These wide bounds for cost centre, office and employee are set once, and no later step types
    // others. The elements and dates are typed into the manager's window below.
    qvdt::startProcedure("Wvdt:MnjDteRls", [](qvdt::Context& ctx) {
        ctx.glo.claestru = "0";
        ctx.glo.vrf_emr = 0;
        ctx.glo.cco_ini = ctx.glo.ofi_ini = ctx.glo.e_d = "0";
        ctx.glo.cco_fnl = ctx.glo.ofi_fnl = ctx.glo.e_h = "ZZZZ";
        qvdt::MnjDteRls(ctx);
    });
    app.within("Entrega de Elementos").expectWindow("Entrega de Elementos");
    app.type("?glo:dte_d", "BLUSA").type("?glo:dte_h", "TAPABOCAS");
    app.type("?GLO:FCH_INI", d6s).type("?GLO:FCH_FNL", d6e).type("?GLO:FCH_ETG", d6e);
    ASSERT_TRUE(app.enabled("?Button10")) << "the period's controls exist";
    app.press("Informes de Entregas").within(kMenu).expectWindow(kMenu);

    // This count serves three reports: by cost centre, by office and the classified one. It takes
    // in lines of employees who are retired or not on file, as long as the line itself has no
    // retirement date.
    const std::int64_t withoutRetirement = count(ofPeriod() << " AND DLE.FCH_RET IS NULL");
    ASSERT_GT(withoutRetirement, 0);

    app.press("Por Centro de Costo");
    const char* byCentre = "Informes por Centro de Costo";
    toTextFile(byCentre, "Entregas por Centro de Costo", withoutRetirement);
    app.pick("?GLO:TIP_INF", "Resumido");
    // One line is expected at least for each pair of cost centre and element. Employees retired or
    // not on file are left out here, unlike in the count for the detailed report above.
    const std::int64_t matrixLines = db::asInteger(data.db().single(
        Sql{"SELECT COUNT(*) FROM (SELECT DISTINCT DLE.CCOSTO, DLE.CLASE_DOTA FROM DLE JOIN EMP ON "
            "EMP.EMPLEADO = DLE.EMPLEADO WHERE (EMP.ESTADO IS NULL OR EMP.ESTADO <> "}
        << std::string{"R"} << ") AND " << ofPeriod() << ") lines"));
    // A cost centre with more than 21 sizes goes on in a further part, so there may be more lines.
    auto matrix = [&] {
        // The lambda is called on the spot, so `matrix` holds the text of the message. The number
        // of lines is not known beforehand, so only "en el archivo" is looked for, and the full
        // text is kept to explain a failure of the size check.
        app.within(byCentre).press("Informe");
        testsupport::sendReportTo(app, "Archivo de texto", base);
        std::string told = app.within("").expectMessage("en el archivo").messageText();
        app.answer("Aceptar");
        app.expectWindow("Dotacion por Centro de Costo").press("Cerrar");
        app.within(byCentre);
        return told;
    }();
    // Every report of this test writes to the same base name, so the file has to be read before
    // the next report runs.
    auto summary = testsupport::textFileLines(base + ".syt");
    EXPECT_GE(static_cast<std::int64_t>(summary.size()), matrixLines) << matrix;
    expectMatrixAddsUp(summary);
    app.press("Cancelar").within(kMenu);

    app.press("Por Oficio");
    toTextFile("Informes por Oficio Centro de Costo", "Elemento por Oficio Centro de Costo",
               withoutRetirement);
    app.press("Cancelar").within(kMenu);

    app.press("De Personal Retirado");
    // Retired staff are selected by delivery date and by a retirement date within the period, both
    // ends included, and not by the control's period. The count may be 0; the message is then
    // expected with "0 líneas".
    const std::int64_t retired =
        count(Sql{"DLE.FCH_ETG = "} << end << " AND EMP.ESTADO = " << std::string{"R"}
                                    << " AND EMP.F_RETIRO >= " << start << " AND EMP.F_RETIRO <= " << end);
    toTextFile("Informes Personal Retirado", "Entregas Personal Retirado", retired);
    app.press("Cancelar").within(kMenu);

    app.press("Por Empleado");
    const std::int64_t ofTheDate = count(Sql{"DLE.FCH_ETG = "} << end);
    ASSERT_GT(ofTheDate, 0);
    toTextFile("Informes por Empleado", "Entregas Por Empleado", ofTheDate);
    app.press("Cancelar").within(kMenu);

    // After "Cancelar" in the classification the reports run unclassified.
    app.press("Clasificado");
    const char* classified = "Informes por Clasificado";
    toTextFile(classified, "Entregas por Clasificado", withoutRetirement, true);
    // These steps are written out because `toTextFile` wants an exact number of lines, which is
    // not known for a matrix.
    app.pick("?GLO:TIP_INF", "Resumido").press("Informe");
    app.within("Clasificacion para Recibos de Dotacion").press("Cancelar");
    testsupport::sendReportTo(app, "Archivo de texto", base);
    app.expectMessage("en el archivo").answer("Aceptar");
    app.expectWindow("Dotacion Clasificado").press("Cerrar");
    expectMatrixAddsUp(testsupport::textFileLines(base + ".syt"));
    app.within(classified).press("Cancelar");
    // The windows are closed from the innermost outwards, each with its own button, and the wait
    // at the end lets the procedures behind them finish before the test's members are destroyed.
    app.within(kMenu).press("Salir");
    app.within("Entrega de Elementos").press("Salir");
    ui::waitForAllOptions();
}

INSTANTIATE_TEST_SUITE_P(Engines, DeliveryReportsJourney,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
