// The summaries by size: the quantity by classification group, element and size, equal to the
// sums taken straight from the database, with retired employees only when asked for.

#include <gtest/gtest.h>

#include "common/classification/levels.hpp"
#include "reports/assignments/size_summaries.hpp"
#include "runtime/db/records.hpp"
#include "runtime/report/text_file.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"
#include "support.hpp"
#include "support/module_fixture.hpp"
#include "support/report_output.hpp"

namespace {

using output_test::TempFolder;

// Each test runs once per engine. run drives the report through its windows and sumOf gets the
// expected quantity from SQL, so the two results come by separate ways.
class SizeSummaries : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        data.grant({"Qv2dt:RptDteClaRes", "Qv2dt:RptDleEmpRes"});
        auto& db = data.db();
        auto add = [&db](auto row) { db::insert(db, row); };
        add(suite::Dtr{"Ccosto", "Centro de costo", 0, "Centro de Costo"});
        add(suite::Dts{"Ccosto", "001", "Administración"});
        add(suite::Cdt{"CAM01", "Camisa de dril"});
        auto employee = [&](const char* code, const char* costCentre, const char* state) {
            suite::Emp e;
            e.empleado = code;
            e.apellido = code;
            e.ccosto = costCentre;
            e.estado = state;
            e.compania = "01";
            db::insert(db, e);
        };
        employee("E1", "001", "");
        employee("E2", "001", "");
        employee("E3", "001", "R");
        // Cost centre 002 has no row in Dts, so its description comes out blank in the report.
        employee("E4", "002", "");
        auto assign = [&](const char* who, const char* size, double quantity) {
            suite::Dte a;
            a.empleado = who;
            a.clase_dota = "CAM01";
            a.talla = size;
            a.cantidad = quantity;
            db::insert(db, a);
        };
        // Size M in 001 adds up to 2 + 3 = 5, or 12 with the retired E3; 002 has its 1 in size L
        // either way.
        assign("E1", "M", 2);
        assign("E2", "M", 3);
        assign("E3", "M", 7);
        assign("E4", "L", 1);
        base = (folder / "tallas").string();
    }
    void TearDown() override { app.closeEverything(); }

    // Runs the assignments by size over the cost centres 001 to 002 to the text file.
    std::string run(bool retired) {
        // The flag is captured by value because the procedure runs on while this method goes on to
        // answer its windows.
        qvdt::startProcedure("Qv2dt:RptDteClaRes", [retired](qvdt::Context& ctx) {
            suite::QclEntry level{1, "Ccosto",          "001", "002", "EMP.CCOSTO", 1, "Ccosto",
                                  0, "Centro de Costo", ""};
            ctx.glo.qcl = {level};
            // The filter is worked out from the levels, so qcl has to be filled first.
            ctx.glo.filtrado = qvdt::classification::classify(ctx.glo.qcl).filtrado;
            ctx.glo.retirados = retired ? 1 : 0;
            suite::callSibling(ctx, "QV2DT:RPTDTECLARES", {"0"});
        });
        testsupport::sendReportTo(app, "Archivo de texto", base);
        // Two lines in both runs: E3's 7 joins the group of 001, CAM01 and M that E1 and E2
        // already make.
        app.expectMessage("Se escribieron 2 líneas").answer("Aceptar");
        app.expectWindow("Asignaciones Resumidas por Talla").press("Cerrar");
        // Lets the option end before the next run starts and writes to the same base name.
        ui::waitForAllOptions();
        return output_test::readBytes(base + ".syt");
    }
    std::string sumOf(const char* costCentre, bool retired) {
        db::Sql sum =
            db::Sql{
                "SELECT SUM(DTE.CANTIDAD) FROM DTE JOIN EMP ON EMP.EMPLEADO = DTE.EMPLEADO WHERE EMP.CCOSTO "
                "= "}
            << std::string{costCentre};
        if (!retired) sum << " AND EMP.ESTADO <> " << std::string{"R"};
        // Formatted through report::TextLine, the type a report's text lines are made with, so the
        // sum can be compared as text.
        return report::TextLine{}.number(db::asReal(data.db().single(sum))).str();
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    TempFolder folder;
    std::string base;
};

TEST_P(SizeSummaries, AssignmentsAreSummedByGroupElementAndSize) {
    qvdt::installSizeSummaries();
    for (bool retired : {false, true}) {
        SCOPED_TRACE(retired ? "with retired staff" : "without retired staff");
        // The file is in Windows-1252, where \xF3 is ó; the escape ends there because the n after
        // it is no hex digit.
        EXPECT_EQ(run(retired), "001,,Administraci\xF3n,CAM01,Camisa de dril,M," + sumOf("001", retired) +
                                    "\r\n002,,,CAM01,Camisa de dril,L," + sumOf("002", retired) + "\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SizeSummaries, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
