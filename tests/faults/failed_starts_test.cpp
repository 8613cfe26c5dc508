// A transaction that cannot start, the first, then the second and so on until a run goes
// through, in the flows that open one to write deliveries and stock: the generation by element,
// the closing window and an original voucher's marks and stock issue. On both engines and on
// real widgets: every time the clerk is told, nothing of the run is kept, and the deliveries and
// the stock stay whole.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/pass_through.hpp"
#include "deliveries/closing/closing.hpp"
#include "deliveries/generation/controls.hpp"
#include "deliveries/generation/lines.hpp"
#include "faults/closing_fixture.hpp"
#include "reports/deliveries/personal_voucher.hpp"
#include "reports/deliveries/voucher_data.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "suite/demo/demo.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "support/demo_generation.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;
using suite::Dlc;
using suite::Dle;
using values::Date;

constexpr const char* kFailure = "fallo provocado al iniciar la transacción";
constexpr int kMostStarts = 50;  // a flow that starts more has changed beyond these sweeps

class FailedStarts : public ::testing::TestWithParam<db::Engine> {
  protected:
    void TearDown() override { app.closeEverything(); }

    // Runs `body` as an option and answers the stop dialog of a failed start; true when the
    // clerk was shown one.
    bool runTold(const std::function<void(qvdt::Context&)>& body) {
        std::atomic<bool> over{false};
        qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) {
            body(ctx);
            over = true;
        });
        bool told = false;
        while (!over) {
            app.settle();
            if (app.messageText().find(kFailure) != std::string::npos) {
                told = true;
                app.answer("Continuar");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds{5});
        }
        ui::waitForAllOptions();
        return told;
    }

    std::int64_t count(const char* table) {
        return db::asInteger(data.db().single(Sql{"SELECT COUNT(*) FROM "} << Sql::identifier(table)));
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(FailedStarts, AGenerationThatCannotStartIsToldAndWritesNothing) {
    suite::fillDemo(data.db(), {});
    data.setting("Qvdt:Descarga", "G");
    data.setting("Wvdt:GenDte", "0");
    data.setting("Qvdt:MnjSalpro", "N");
    std::vector<std::string> numbers;
    EXPECT_FALSE(runTold([&](qvdt::Context& ctx) {
        testsupport::setDemoGeneration(ctx);
        qvdt::generation::createControls(ctx, {});
        for (const auto& c :
             db::select<Dlc>(ctx.db(), Sql{" WHERE FINI = "} << ctx.glo.fch_ini << " ORDER BY CNSDLC"))
            numbers.push_back(c.cnsdlc);
    }));
    ASSERT_FALSE(numbers.empty());
    if (numbers.size() > 2) numbers.resize(2);
    auto generated = [&] {
        return db::asInteger(data.db().single(Sql{"SELECT COUNT(*) FROM DLE WHERE CNSDLC IN ("}
                                              << numbers.front() << ", " << numbers.back() << ")"));
    };
    const auto movements = count("MVM");
    // What each balance row closes with, as the generation finds it.
    auto closing = [&] {
        std::vector<double> out;
        for (const auto& row : db::select<suite::Sai>(data.db(), Sql{" ORDER BY ARTICULO, TALLA, ANO, MES"}))
            out.push_back(row.saldo);
        return out;
    };
    const auto stock = closing();

    bool done = false;
    int failures = 0;
    for (int n = 1; n <= kMostStarts && !done; ++n) {
        SCOPED_TRACE("start " + std::to_string(n) + " fails");
        qvdt::generation::GenerationResult result;
        bool fired = false;
        bool told = runTold([&](qvdt::Context& ctx) {
            testsupport::setDemoGeneration(ctx);
            auto settings = qvdt::generation::readGenerationSettings(ctx);
            settings.minimumSalary =
                qvlq::leeresso_p(ctx, std::to_string(ctx.glo.fch_etg.year()), "SALARIOS");
            int before = ctx.db().faults().beginsSeen();
            ctx.db().faults().failBegin(n);
            result = qvdt::generation::generateLines(ctx, numbers, settings);
            ctx.db().faults().failBegin(0);
            fired = ctx.db().faults().beginsSeen() - before >= n;
        });
        EXPECT_EQ(told, fired) << "a start that failed is told, and only then";
        auto scope = testsupport::InvariantScope{{numbers.begin(), numbers.end()}};
        EXPECT_EQ(testsupport::invariantViolations(data.db(), scope), std::vector<std::string>{});
        if (!fired) {
            EXPECT_GT(result.written, 0);
            EXPECT_EQ(generated(), result.written);
            done = true;
            break;
        }
        ++failures;
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(result.written, 0);
        EXPECT_EQ(generated(), 0);
        EXPECT_EQ(count("MVM"), movements);
        EXPECT_EQ(closing(), stock) << "no balance moved";
    }
    EXPECT_TRUE(done);
    EXPECT_GE(failures, 1);
}

TEST_P(FailedStarts, AClosingThatCannotStartIsToldAndClosesNothing) {
    data.grant({"Qvdt:TagDLCc"});
    auto& c = data.db();
    faulttest::addTwoControlsToClose(c);
    bool closed = false;
    int failures = 0;
    for (int n = 1; n <= kMostStarts && !closed; ++n) {
        SCOPED_TRACE("start " + std::to_string(n) + " fails");
        qvdt::startProcedure("Qvdt:TagDLCc", [n](qvdt::Context& ctx) {
            ctx.db().faults().failBegin(n);
            qvdt::TagDlcc(ctx);
            ctx.db().faults().failBegin(0);
        });
        app.expectWindow("Cierre de Entregas");
        app.activate("?List", 0).activate("?List", 1).press("Procesar Marcados");
        if (app.messageText().find(kFailure) != std::string::npos) {
            ++failures;
            app.answer("Continuar");
            EXPECT_EQ(app.messageText(), "") << "no further message after the stop dialog";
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
    EXPECT_GE(failures, 1);
}

TEST_P(FailedStarts, AnOriginalVoucherWhoseMarksCannotStartIsToldAndMovesNothing) {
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
    int failures = 0;
    for (int n = 1; n <= kMostStarts && !done; ++n) {
        SCOPED_TRACE("start " + std::to_string(n) + " fails");
        bool fired = false, committed = false;
        bool told = runTold([&](qvdt::Context& ctx) {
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
            // As the report writes what an original changes once its pages are out.
            int before = ctx.db().faults().beginsSeen();
            ctx.db().faults().failBegin(n);
            committed = qvdt::unitOfWork(ctx, qvdt::StopForm::Full, "DLE", [&] { effects.commit(ctx); });
            ctx.db().faults().failBegin(0);
            fired = ctx.db().faults().beginsSeen() - before >= n;
        });
        EXPECT_EQ(told, fired) << "a start that failed is told, and only then";
        EXPECT_EQ(testsupport::invariantViolations(data.db()), std::vector<std::string>{});
        done = committed;
        if (!committed) {
            ++failures;
            EXPECT_EQ(count("MVM"), 0);
            EXPECT_EQ(count("MVI"), 0);
            EXPECT_EQ(db::fetch<Dle>(data.db(), {std::string{"C1"}, std::string{"1001"}})->estado, "");
        }
    }
    EXPECT_TRUE(done);
    EXPECT_GE(failures, 1);
    EXPECT_EQ(db::fetch<Dle>(data.db(), {std::string{"C1"}, std::string{"1001"}})->estado, "E");
}

INSTANTIATE_TEST_SUITE_P(Engines, FailedStarts, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
