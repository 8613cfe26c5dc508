#pragma once
// What the sweeps over options on real widgets share: running an option while answering the stop
// dialogs of a planned fault, the closing window tried with its n-th write or start failing, and
// an original voucher whose marks and stock issue are written with one failing.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/pass_through.hpp"
#include "deliveries/closing/closing.hpp"
#include "faults/closing_fixture.hpp"
#include "faults/planned_faults.hpp"
#include "reports/deliveries/personal_voucher.hpp"
#include "reports/deliveries/voucher_data.hpp"
#include "reports/deliveries/voucher_effects.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/inventory.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace faulttest {

inline std::string tryName(Failing what, int n) {
    return (what == Failing::Writes ? "write " : "start ") + std::to_string(n) + " fails";
}

// Runs `body` as an option until it ends, answering each stop dialog that tells of the planned
// fault and handing its text to `heard`; returns how many were answered.
inline int runAnsweringStops(ui::Driver& app, Failing what, const std::function<void(qvdt::Context&)>& body,
                             const std::function<void(const std::string&)>& heard = {}) {
    std::atomic<bool> over{false};
    qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) {
        body(ctx);
        over = true;
    });
    int answered = 0;
    while (!over) {
        app.settle();
        if (std::string said = app.messageText(); said.find(failureText(what)) != std::string::npos) {
            ++answered;
            if (heard) heard(said);
            app.answer("Continuar");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{5});
    }
    ui::waitForAllOptions();
    return answered;
}

// Opens the closing window over addTwoControlsToClose's controls with the n-th write or start of
// its option failing, n = 1, 2, … until a closing goes through, and processes both. After each
// try the invariants hold and both controls are closed together or neither is; a failure is told
// by a stop dialog and by nothing more. Returns how many tries failed.
inline int sweepClosing(ui::Driver& app, db::Connection& c, Failing what) {
    bool closed = false;
    int failures = 0;
    for (int n = 1; n <= mostTries(what) && !closed; ++n) {
        SCOPED_TRACE(tryName(what, n));
        qvdt::startProcedure("Qvdt:TagDLCc", [n, what](qvdt::Context& ctx) {
            arm(ctx.db(), what, n);
            qvdt::TagDlcc(ctx);
            arm(ctx.db(), what, 0);
        });
        app.expectWindow("Cierre de Entregas");
        app.activate("?List", 0).activate("?List", 1).press("Procesar Marcados");
        if (app.messageText().find(failureText(what)) != std::string::npos) {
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
            db::asInteger(c.single(db::Sql{"SELECT COUNT(*) FROM DLC WHERE ESTADO = "} << std::string{"1"}));
        EXPECT_EQ(closedControls, closed ? 2 : 0) << "both controls close together or neither does";
    }
    EXPECT_TRUE(closed);
    return failures;
}

// The voucher company with its stock issued by the report, ten shirts "M" in March, and one
// employee with two lines of the period: what an original voucher's marks and issue are tried on.
inline void addOneEmployeeToVoucher(testsupport::ModuleDatabase& data) {
    using namespace vouchertest;
    fillCatalogue(data.db());
    data.setting("Qvdt:Descarga", "R");
    data.setting("Qvdt:MnjInv", "S");
    suite::Sai stock{"01", "01", "2026", "03", "ART-CAM01", "M", 10, 0, 0, 0, 10};
    db::insert(data.db(), stock);
    suite::Emp e = employee("1001", "Gómez", "Andrés", "M", "001");
    db::insert(data.db(), e);
    for (suite::Dle l : {line("C1", e, "CAM01", 2, "M"), line("C2", e, "PAN01", 1, "32")})
        db::insert(data.db(), l);
}

// The state of the employee's shirt line: "E" once an original has marked it delivered.
inline std::string shirtLineState(db::Connection& c) {
    return db::fetch<suite::Dle>(c, {std::string{"C1"}, std::string{"1001"}})->estado;
}

struct VoucherCommit {
    bool committed = false;  // what the original changes was written
    bool fired = false;      // the planned fault was reached
};

// Feeds the personal vouchers of the period as originals and then, as the report does once its
// pages are out, writes what they change in one unit with the n-th write or start failing (the
// commit that ends the unit is a write of its own).
inline VoucherCommit commitOriginalVoucher(qvdt::Context& ctx, Failing what, int n) {
    namespace v = qvdt::vouchers;
    vouchertest::setVoucherRun(ctx, "Original");
    v::VoucherEffects effects;
    v::Feed feed{[] { return true; }, [](const std::string&) {}, [](const report::TextLine&) {}};
    report::Run run{v::personalLayout()};
    v::feedPersonal(ctx, run, effects, v::readPersonalSettings(ctx), "", feed);
    run.finish();
    VoucherCommit out;
    int before = seen(ctx.db(), what);
    arm(ctx.db(), what, n);
    out.committed = qvdt::unitOfWork(ctx, qvdt::StopForm::Full, "DLE", [&] { effects.commit(ctx); });
    arm(ctx.db(), what, 0);
    out.fired = fired(ctx.db(), what, before, n);
    return out;
}

}  // namespace faulttest
