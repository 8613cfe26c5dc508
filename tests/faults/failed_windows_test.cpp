// Each write of the closing and of an original voucher's marks and stock issue fails in turn, the
// first, then the second and so on until a run goes through, on both engines and on real widgets:
// every time the clerk is told and the deliveries and the stock stay whole.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/pass_through.hpp"
#include "deliveries/by_element/selection.hpp"
#include "deliveries/closing/closing.hpp"
#include "deliveries/generation/controls.hpp"
#include "deliveries/generation/lines.hpp"
#include "faults/closing_fixture.hpp"
#include "reports/deliveries/personal_voucher.hpp"
#include "reports/deliveries/voucher_data.hpp"
#include "reports/deliveries/voucher_effects.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "suite/demo/demo.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;
using suite::Dlc;
using suite::Dle;
using values::Date;

constexpr const char* kFailure = "fallo de escritura provocado";
constexpr int kMostWrites = 200;  // a flow that needs more has changed beyond these sweeps

// Whether the n-th write from `before` was reached, that is whether the planned fault fired.
bool faultFired(qvdt::Context& ctx, int before, int n) {
    return ctx.db().faults().writesSeen() - before >= n;
}

// The closing window over two controls with their lines, and the original voucher's marks and
// stock issue, pressed on real widgets.
class WindowFaults : public ::testing::TestWithParam<db::Engine> {
  protected:
    void TearDown() override { app.closeEverything(); }
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(WindowFaults, EachFailedWriteOfAClosingIsToldAndLosesNothing) {
    data.grant({"Qvdt:TagDLCc"});
    auto& c = data.db();
    faulttest::addTwoControlsToClose(c);
    bool closed = false;
    int failures = 0;
    for (int n = 1; n <= kMostWrites && !closed; ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " fails");
        qvdt::startProcedure("Qvdt:TagDLCc", [n](qvdt::Context& ctx) {
            ctx.db().faults().failWrite(n);
            qvdt::TagDlcc(ctx);
            ctx.db().faults().failWrite(0);
        });
        app.expectWindow("Cierre de Entregas");
        app.activate("?List", 0).activate("?List", 1).press("Procesar Marcados");
        if (app.messageText().find(kFailure) != std::string::npos) {
            ++failures;
            app.answer("Continuar");
        } else {
            closed = true;
        }
        app.press("Salir");
        ui::waitForAllOptions();
        EXPECT_EQ(testsupport::invariantViolations(c), std::vector<std::string>{});
        auto closedControls =
            db::asInteger(c.single(Sql{"SELECT COUNT(*) FROM DLC WHERE ESTADO = "} << std::string{"1"}));
        EXPECT_EQ(closedControls, closed ? 2 : 0) << "both controls close together or neither does";
    }
    EXPECT_TRUE(closed);
    EXPECT_GE(failures, 3);
}

TEST_P(WindowFaults, EachFailedWriteOfAnOriginalVoucherIsToldAndLosesNothing) {
    using namespace vouchertest;
    namespace v = qvdt::vouchers;
    fillCatalogue(data.db());
    data.setting("Qvdt:Descarga", "R");
    data.setting("Qvdt:MnjInv", "S");
    suite::Sai stock{"01", "01", "2026", "03", "ART-CAM01", "M", 10, 0, 0, 0, 10};
    db::insert(data.db(), stock);
    suite::Emp e = employee("1001", "Gómez", "Andrés", "M", "001");
    db::insert(data.db(), e);
    for (suite::Dle l : {line("C1", e, "CAM01", 2, "M"), line("C2", e, "PAN01", 1, "32")})
        db::insert(data.db(), l);

    bool done = false;
    int failures = 0, toldAsMovementLine = 0;
    for (int n = 1; n <= kMostWrites && !done; ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " fails");
        // Set once the option is over; `fired` says whether the planned write was reached.
        std::atomic<bool> over{false}, fired{false};
        bool committed = false;
        qvdt::startProcedure("Prueba", [&, n](qvdt::Context& ctx) {
            ctx.glo.fch_ini = kStart;
            ctx.glo.fch_fnl = kEnd;
            ctx.glo.e_d = "0";
            ctx.glo.e_h = "9999";
            ctx.glo.dte_d = "A";
            ctx.glo.dte_h = "ZZZ";
            ctx.glo.tiporecibo = "Original";
            v::VoucherEffects effects;
            v::Feed feed{[] { return true; }, [](const std::string&) {}, [](const report::TextLine&) {}};
            report::Run run{v::personalLayout()};
            v::feedPersonal(ctx, run, effects, v::readPersonalSettings(ctx), "", feed);
            run.finish();
            // As the report writes what an original changes once its pages are out; the commit
            // that ends the unit is a write of its own.
            int before = ctx.db().faults().writesSeen();
            ctx.db().faults().failWrite(n);
            committed = qvdt::unitOfWork(ctx, qvdt::StopForm::Full, "DLE", [&] { effects.commit(ctx); });
            ctx.db().faults().failWrite(0);
            fired = faultFired(ctx, before, n);
            over = true;
        });
        // The option either ends or waits on the stop dialog.
        bool told = false;
        while (!over) {
            app.settle();
            if (std::string said = app.messageText(); said.find(kFailure) != std::string::npos) {
                told = true;
                // The issue movement lines have their own words; every other write the
                // runtime's.
                if (said.rfind(v::kMovementLineFailed, 0) == 0)
                    ++toldAsMovementLine;
                else
                    EXPECT_EQ(said.rfind(qvdt::kStatementFailed, 0), 0u) << said;
                app.answer("Continuar");
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds{5});
        }
        ui::waitForAllOptions();
        EXPECT_EQ(testsupport::invariantViolations(data.db()), std::vector<std::string>{});
        EXPECT_EQ(told, fired.load()) << "a failed write is told, and only then";
        if (fired) ++failures;
        done = committed;
        if (!committed) {
            EXPECT_TRUE(db::select<suite::Mvm>(data.db()).empty());
            EXPECT_EQ(db::fetch<Dle>(data.db(), {std::string{"C1"}, std::string{"1001"}})->estado, "");
        }
    }
    EXPECT_TRUE(done);
    EXPECT_GE(failures, 4) << "header, movements, balances and marks are each a write";
    EXPECT_EQ(toldAsMovementLine, 1) << "the two lines' movements are one write";
    EXPECT_EQ(db::fetch<Dle>(data.db(), {std::string{"C1"}, std::string{"1001"}})->estado, "E");
}

INSTANTIATE_TEST_SUITE_P(Engines, WindowFaults, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
