// The assignment reports on the demo company, pressed through the real windows on both engines:
// from the definition reports window, as the menu starts it, to the general report and to the
// classified report by element, each written to its text file, whose quantities must add up to
// what the database holds for the same assignments.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "common/classification/window.hpp"
#include "common/procedure_calls.hpp"
#include "reports/assignments/classified_assignments.hpp"
#include "reports/assignments/definition_windows.hpp"
#include "reports/assignments/general_definition.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/demo/demo.hpp"
#include "suite/siblings.hpp"
#include "support.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"
#include "support/report_text_file.hpp"

namespace {

using db::Sql;

constexpr const char* kEntry = "Informes de Definición (Asignación)";
constexpr const char* kByElement = "Informes de Definición de Asignación por Elemento";
constexpr const char* kClassified = "Informes de Asignación de Elementos Clasificado";

// The lines of a report text file, each split at its commas (every value is followed by one).
std::vector<std::vector<std::string>> fieldsOf(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : testsupport::textLines(text))
        lines.push_back(testsupport::commaFields(line));
    return lines;
}

class AssignmentReportsJourney : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        suite::installSiblings();
        suite::fillDemo(data.db(), {});
        data.grant({"Wvdt:WinInfDot", "Wndt:WinInfGen", "wndt:WinDteCla", "Wndt:RptDteG", "Wndt:RptDteCla"});
        // The windows open one another by name, as the module's table of procedures gives them.
        qvdt::setProcedureFinder([](std::string_view name) -> qvdt::Procedure {
            if (name == "WNDT:WININFGEN") return qvdt::WinInfGen;
            if (name == "WNDT:WINDTECLA") return qvdt::WinDteCla;
            if (name == "WNDT:RPTDTEG") return qvdt::RptDteG;
            if (name == "WNDT:RPTDTECLA") return qvdt::RptDteCla;
            return {};
        });
        first = db::asText(data.db().single(Sql{"SELECT MIN(CLASE_DOTA) FROM CDT"}));
        last = db::asText(data.db().single(Sql{"SELECT MAX(CLASE_DOTA) FROM CDT"}));
    }
    void TearDown() override {
        app.closeEverything();
        qvdt::setProcedureFinder({});
    }

    // Chooses the report text file in the device dialog and closes the preview that follows.
    std::vector<std::vector<std::string>> toTextFile(const std::string& name, const std::string& preview) {
        std::string base = (folder / name).string();
        testsupport::sendReportTo(app, "Archivo de texto", base);
        app.expectMessage("Se escribieron").answer("Aceptar");
        app.expectWindow(preview).press("Cerrar");
        return fieldsOf(output_test::readBytes(base + ".syt"));
    }

    // The quantities of the assignments of employees still working, straight from the database.
    long long quantityOf(const Sql& condition) {
        return db::asInteger(
            data.db().single(Sql{"SELECT SUM(DTE.CANTIDAD) FROM DTE JOIN EMP ON EMP.EMPLEADO = DTE.EMPLEADO"
                                 " WHERE COALESCE(EMP.ESTADO, '') = ''"}
                             << condition));
    }
    long long linesOf(const Sql& condition) {
        return db::asInteger(
            data.db().single(Sql{"SELECT COUNT(*) FROM DTE JOIN EMP ON EMP.EMPLEADO = DTE.EMPLEADO"
                                 " WHERE COALESCE(EMP.ESTADO, '') = ''"}
                             << condition));
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    output_test::TempFolder folder;
    std::string first, last;
};

// The quantity of every line, `fromEnd` places before the last value.
long long sumOf(const std::vector<std::vector<std::string>>& lines, std::size_t fromEnd) {
    long long sum = 0;
    for (const auto& fields : lines) {
        EXPECT_GT(fields.size(), fromEnd);
        if (fields.size() > fromEnd) sum += std::stoll(fields[fields.size() - 1 - fromEnd]);
    }
    return sum;
}

TEST_P(AssignmentReportsJourney, TheGeneralAndTheClassifiedReportsAddUpToTheAssignments) {
    qvdt::startProcedure("Wvdt:WinInfDot", [](qvdt::Context& ctx) {
        ctx.glo.clase_dota_d.clear();
        ctx.glo.clase_dota_h.clear();
        ctx.glo.salto = ctx.glo.retirados = 0;
        qvdt::WinInfDot(ctx);
    });
    app.expectWindow(kEntry).press("Informes Generales");
    app.within(kByElement).expectWindow(kByElement);
    app.type("?glo:clase_dota_d", first);
    EXPECT_EQ(app.text("?glo:clase_dota_h"), first) << "a blank \"Hasta\" takes \"Desde\"";
    app.type("?glo:clase_dota_h", last);
    app.press("General");
    // One line per assignment of an employee still working, with the quantity before the sex.
    auto general = toTextFile("general", "Elementos  -  Empleados con Definición (Asignación)");
    EXPECT_EQ(static_cast<long long>(general.size()), linesOf(Sql{}));
    EXPECT_EQ(sumOf(general, 1), quantityOf(Sql{}));
    app.within(kByElement).press("Salir");

    // Classified with no level: the notice, then every assignment by element, its receipt column
    // and equipment flag after the quantity.
    app.within(kEntry).press("Informes Clasificados");
    app.within(kClassified).expectWindow(kClassified).press("?ContinuarInforme");
    app.expectMessage("No Indico Clasificacion").answer("Aceptar");
    auto classified = toTextFile("clasificado", "Elementos Correspondientes");
    EXPECT_EQ(static_cast<long long>(classified.size()), linesOf(Sql{}));
    EXPECT_EQ(sumOf(classified, 2), quantityOf(Sql{}));
    // The element order of the rows is the report's: each element's lines stand together.
    std::set<std::string> closed;
    std::string current;
    for (const auto& fields : classified) {
        ASSERT_GT(fields.size(), 2u);
        if (fields[2] == current) continue;
        closed.insert(current);
        EXPECT_EQ(closed.count(fields[2]), 0u) << "element " << fields[2] << " split";
        current = fields[2];
    }
    app.within(kClassified).press("?Cancel");
    app.within(kEntry).press("Salir");
}

INSTANTIATE_TEST_SUITE_P(Engines, AssignmentReportsJourney,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
