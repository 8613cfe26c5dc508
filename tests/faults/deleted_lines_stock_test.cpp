// Every way of deleting delivery lines, run over lines whose stock has already left the warehouse,
// on both engines: what left for a deleted line comes back in the same change, so that the stock
// issued stays what the remaining lines hold. A line's stock leaves at its generation (discharge
// "G") or when its original voucher is printed (discharge "R"); either way its control may still
// be open, and each delete below reaches it. The stock comes back to the company and warehouse
// it left from, whatever company and warehouse the deleting option runs under.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/inventory_movements.hpp"
#include "deliveries/by_element/manager.hpp"
#include "deliveries/by_element/selection.hpp"
#include "deliveries/by_employee/delivery_form.hpp"
#include "deliveries/by_hand/control_form.hpp"
#include "deliveries/by_hand/line_form.hpp"
#include "deliveries/queries/control_details.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "support/delivery_rows.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;
using suite::Dle;
using values::Date;

constexpr const char* kSelection = "Control de Entregas de Elementos de Dotacion";
constexpr const char* kDetails = "Consultar Detalles de Entregas por Período";
// Where the stock left from: neither the company nor the warehouse of the options that delete.
constexpr const char* kIssueCompany = "07";
constexpr const char* kIssueWarehouse = "09";

struct Line {
    const char* control;
    const char* employee;
    const char* size;
    double quantity;
    bool issued;
};

// "A" is open and "C" closed, both of March and of the shirt, whose stock moves as ART-CAM. Two
// of its sizes share their first four characters, and each keeps its own stock.
const std::vector<Line> kLines{
    {"A", "E001", "34/36", 2, true},   // issued at its generation
    {"A", "E002", "34/38", 1, true},   // issued at its original voucher
    {"A", "E003", "", 1, true},        // without a size, issued at its original voucher
    {"A", "E004", "34/36", 1, false},  // its stock is still in the warehouse
    {"C", "E001", "34/36", 3, true},
};

class DeletedLinesStock : public ::testing::TestWithParam<db::Engine> {
  protected:
    void TearDown() override {
        app.closeEverything();
        ui::waitForAllOptions();
        values::Clock::release();
    }

    // A fresh database with the controls and lines above, the issued ones with their stock out.
    void prepare() {
        data.reset();
        data.emplace(GetParam());
        data->grant({"Qvdt:SlcDLE", "Qvdt:SlcTagDLC", "Wvdt:FrmDLC", "Wvdt:FrmDLE", "Wndt:FrmDLEporEmp"});
        data->setting("Qvdt:MnjInv", "S");
        auto& c = data->db();
        suite::Cdt shirt{"CAM01", "Camisa de dril"};
        shirt.articulo = "ART-CAM";
        db::insert(c, shirt);
        suite::Dlc open = testsupport::marchControl("A", "CAM01");
        db::insert(c, open);
        suite::Dlc closed = testsupport::marchControl("C", "CAM01");
        closed.estado = "1";
        closed.cnt_etg = 3;
        closed.totalemp = 1;
        db::insert(c, closed);
        qvdt::runProcedure("Prueba", [](qvdt::Context& ctx) {
            db::Transaction tx{ctx.db()};
            ctx.glo.bodega = kIssueWarehouse;
            qvdt::InventoryMovements issues{ctx, qvdt::MovementKind::Issue, kIssueCompany,
                                            ctx.glo.traninvsalida};
            for (const Line& l : kLines) {
                Dle line = testsupport::deliveryLine(l.control, l.employee, "CAM01", l.quantity);
                line.tll_dte = l.size;
                line.fch_etg = Date::fromYmd(2026, 3, 31);
                if (l.issued) issues.move(line, "ART-CAM", line.fch_etg, line.cnsdlc);
                db::insert(ctx.db(), line);
            }
            issues.recalculate();
            tx.commit();
        });
        ASSERT_EQ(testsupport::invariantViolations(data->db()), std::vector<std::string>{});
        // The deletes happen in April: the stock comes back in a month after the one it left.
        values::Clock::fix({Date::fromYmd(2026, 4, 10), values::Time::fromHms(9, 0, 0)});
    }

    std::vector<std::string> linesLeft() {
        std::vector<std::string> out;
        for (const Dle& l : db::select<Dle>(data->db(), Sql{" ORDER BY CNSDLC, EMPLEADO"}))
            out.push_back(l.cnsdlc + ":" + l.empleado);
        return out;
    }
    // What came back to where it left from; nothing may come back anywhere else.
    double returned() {
        EXPECT_EQ(db::asInteger(data->db().single(Sql{"SELECT COUNT(*) FROM MVM WHERE DB_CR = "}
                                                  << std::string{"DB"} << " AND (COMPANIA <> "
                                                  << std::string{kIssueCompany} << " OR BODEGA <> "
                                                  << std::string{kIssueWarehouse} << ")")),
                  0)
            << "stock came back to another company or warehouse";
        return db::asReal(data->db().single(Sql{"SELECT COALESCE(SUM(Q_MVMES), 0) FROM MVM WHERE DB_CR = "}
                                            << std::string{"DB"}
                                            << " AND COMPANIA = " << std::string{kIssueCompany}));
    }
    // One of the update forms opened on control A (and on E002's line) to delete it; `press`
    // answers what it asks.
    void deleteInForm(const qvdt::Procedure& form, const char* title, const std::function<void()>& press) {
        qvdt::startProcedure("Prueba", [form](qvdt::Context& ctx) {
            ctx.buffer<suite::Dlc>() = *db::fetch<suite::Dlc>(ctx.db(), {std::string{"A"}});
            ctx.buffer<Dle>() = *db::fetch<Dle>(ctx.db(), {std::string{"A"}, std::string{"E002"}});
            ctx.buffer<suite::Emp>().empleado = "E002";
            ctx.globalRequest = suite::DeleteRecord;
            form(ctx);
        });
        app.expectWindow(title);
        press();
        ui::waitForAllOptions();
    }

    // The delivery manager's range and period: the shirt in March.
    static void managerValues(qvdt::Context& ctx) {
        ctx.glo.dte_d = ctx.glo.dte_h = "CAM01";
        ctx.glo.fch_ini = Date::fromYmd(2026, 3, 1);
        ctx.glo.fch_fnl = ctx.glo.fch_etg = Date::fromYmd(2026, 3, 31);
    }
    // The manager's buttons run their work in one transaction.
    static void inManager(const std::function<void(qvdt::Context&)>& work) {
        qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
            managerValues(ctx);
            db::Transaction tx{ctx.db()};
            work(ctx);
            tx.commit();
        });
    }
    void details(const std::function<void()>& press) {
        qvdt::startProcedure("Qvdt:SlcDLE", [](qvdt::Context& ctx) { qvdt::SlcDle(ctx, "A"); });
        app.expectWindow(kDetails);
        press();
        app.press("Salir");
        ui::waitForAllOptions();
    }
    // "Extraer" on control A, answering each question of giving the stock back with `answer`.
    void extractFromSelection(const char* answer) {
        qvdt::startProcedure("Qvdt:SlcTagDLC", [](qvdt::Context& ctx) {
            managerValues(ctx);
            qvdt::SlcTagDlc(ctx);
        });
        app.within(kSelection).expectWindow(kSelection);
        ASSERT_EQ(app.rows("?List").size(), 1u) << "only the open control";
        app.select("?List", 0).press("?Button7");
        app.expectMessage("Existe Control de Entregas - Borrar y Continuar ?").answer("Aceptar");
        for (int issued = 0; issued < 3; ++issued)
            app.expectMessage("Desea Devolver artículos a Bodega ?").answer(answer);
        app.within(kSelection).settle();
        EXPECT_EQ(app.messageText(), "") << "a question for each issued line, no more";
        app.press("Salir").expectMessage("Desea Limpiar las entregas no generadas ?").answer("No");
        ui::waitForAllOptions();
    }

    std::optional<testsupport::ModuleDatabase> data;
    ui::Driver app;
};

TEST_P(DeletedLinesStock, EachDeleteGivesBackWhatLeftForItsLines) {
    struct Case {
        const char* path;
        std::function<void()> run;
        std::vector<std::string> left;
        double returned;  // of the 7 issued: the 4 of A's issued lines, and 3 of C's
        bool stockKeptOut = false;
    };
    const std::vector<std::string> onlyClosed{"C:E001"};
    const std::vector<Case> cases{
        // The closed control is never reached; under either discharge the open one's lines may
        // have left, at their generation or at their voucher.
        {"manager's extraction",
         [] {
             inManager([](qvdt::Context& ctx) { qvdt::delivery_manager::extractOpenControls(ctx, false); });
         },
         onlyClosed, 4},
        // Only a line without a size: the generation issues none, but its original voucher does.
        {"manager's removal of lines without a size",
         [] {
             inManager([](qvdt::Context& ctx) { qvdt::delivery_manager::removeUnsizedLines(ctx, false); });
         },
         {"A:E001", "A:E002", "A:E004", "C:E001"},
         1},
        {"control details, the whole control",
         [&] {
             details([&] {
                 app.press("Borrar Control")
                     .expectMessage("Va a borrar el Contro de Entregas A")
                     .answer("Sí");
             });
         },
         onlyClosed, 4},
        {"control form",
         [&] {
             deleteInForm(qvdt::FrmDlc, "Registro de Historia de Entregas",
                          [&] { app.press("Aceptar").expectMessage("4 líneas de entrega").answer("Sí"); });
         },
         onlyClosed, 4},
        {"line form",
         [&] {
             deleteInForm(qvdt::FrmDle, "Registro de Movimiento de Elementos", [&] { app.press("Aceptar"); });
         },
         {"A:E001", "A:E003", "A:E004", "C:E001"},
         1},
        {"per-employee delivery form",
         [&] {
             deleteInForm(qvdt::FrmDlePorEmp, "Está seguro de Borrar ?", [&] {
                 app.press("Aceptar").expectMessage("Desea Devolver artículos a Bodega ?").answer("Sí");
             });
         },
         {"A:E001", "A:E003", "A:E004", "C:E001"},
         1},
        {"control details, one employee's line",
         [&] {
             details([&] {
                 auto employees = app.rows("?Browse:4");
                 auto row = std::find(employees.begin(), employees.end(), "E002") - employees.begin();
                 app.select("?Browse:4", static_cast<int>(row)).press("Borrarr Empleado");
             });
         },
         {"A:E001", "A:E003", "A:E004", "C:E001"},
         1},
        // With the default discharge at the voucher too: each line whose stock left is asked about.
        {"selection's extraction, giving the stock back", [&] { extractFromSelection("Sí"); }, onlyClosed, 4},
        // The clerk says the goods stay with the employees: the lines go and their stock stays out,
        // by the clerk's choice, which is the one way stock leaves for no line.
        {"selection's extraction, keeping the stock out", [&] { extractFromSelection("No"); }, onlyClosed, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        prepare();
        c.run();
        EXPECT_EQ(linesLeft(), c.left);
        EXPECT_DOUBLE_EQ(returned(), c.returned);
        auto violations = testsupport::invariantViolations(data->db());
        if (!c.stockKeptOut) {
            EXPECT_EQ(violations, std::vector<std::string>{});
        } else {
            // 34/36 is still held in part by the closed control; 34/38 and no size by no line at all.
            ASSERT_EQ(violations.size(), 3u) << "one for each size of the lines that went";
            for (const auto& v : violations) EXPECT_NE(v.find("left the warehouse"), std::string::npos) << v;
        }
        app.closeEverything();
        ui::waitForAllOptions();
        values::Clock::release();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DeletedLinesStock,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
