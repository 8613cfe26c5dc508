// A program that runs one job of the module on a database, without windows, and ends: the
// process that the kill and concurrency tests start, kill and start again.
//
//     fault_worker DATABASE JOB...      JOB: generate, vouchers or close
//
// DATABASE is what db::open takes (a file, or a postgresql:// URL). The job works on the demo
// company "01" and today's delivery period (the four-month period that holds today), over every
// element and employee:
//   generate  the period's controls, then the lines of every open control of the period, as the
//             delivery manager and "Todos" of its selection do (the stock leaves now when the
//             settings say so);
//   vouchers  the original personalised vouchers of the period: the lines printed are marked
//             delivered and, when the settings say so, their stock leaves the warehouse;
//   close     every open control of the period is closed with its lines.
// The jobs run one after another. Each prints one line with what it did; the program exits 0
// when all went through, or prints what went wrong (every message the module would have shown)
// and exits 1 at the first that did not. Questions are answered as a clerk who goes on would
// answer them; a job whose writes failed is a failure.

#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/context.hpp"
#include "common/pass_through.hpp"
#include "deliveries/by_element/manager.hpp"
#include "deliveries/closing/control_totals.hpp"
#include "deliveries/generation/controls.hpp"
#include "deliveries/generation/generation_report.hpp"
#include "deliveries/generation/lines.hpp"
#include "deliveries/generation/period_validation.hpp"
#include "reports/deliveries/personal_voucher.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/option.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/endowment.hpp"

namespace {

using db::Sql;
using values::Date;

// What the module told the clerk during the job, in order.
std::vector<std::string> gTold;

void setUp(qvdt::Context& ctx) {
    auto& glo = ctx.glo;
    Date today = values::Clock::today();
    unsigned first = (today.month() - 1) / 4 * 4 + 1;
    glo.fch_ini = Date::fromYmd(today.year(), first, 1);
    glo.fch_fnl = values::endOfMonth(Date::fromYmd(today.year(), first + 3, 1));
    glo.fch_etg = glo.fch_fnl;
    glo.dte_d = "A";
    glo.dte_h = "ZZZZZZZZZZZZ";
    glo.e_d = "0";
    glo.e_h = "ZZZZZZZZZZZZZZZZZZZZ";
    glo.claestru = "0";
    // The inventory values that the menu tree loads when the module opens.
    glo.bodega = qvlq::leervsv(ctx, "Qvdt:BodegaInv", 0, "Bodega de Inventarios", "Alfanumerica", "01");
    glo.traninvsalida = qvlq::leervsv(ctx, "Qvdt:TranInvSalida", 0, "Transaccion de salida de Inventarios",
                                      "Alfanumerica", "02");
    glo.traninvdevolu = qvlq::leervsv(ctx, "Qvdt:TranInvDevolu", 0,
                                      "Transaccion de Devolucion de Inventarios", "Alfanumerica", "03");
}

// The open controls of the period, in the order of the selection's list.
std::vector<std::string> openControls(qvdt::Context& ctx) {
    std::vector<std::string> numbers;
    for (const Sql& where : qvdt::delivery_manager::controlsOfPeriod(ctx, false, true))
        for (const auto& row :
             ctx.db().rows(Sql{"SELECT CNSDLC FROM DLC"} << where << " AND FCH_ETG = " << ctx.glo.fch_etg
                                                         << " ORDER BY CLASE_DOTA, CNSDLC"))
            numbers.push_back(db::asText(row[0]));
    return numbers;
}

bool generate(qvdt::Context& ctx, std::string& result) {
    if (qvdt::generation::o_validecptd(ctx, ctx.glo.fch_ini, ctx.glo.fch_fnl) != 0) return false;
    int made = 0;
    try {
        made = qvdt::generation::createControls(ctx, {});
    } catch (const db::Error& error) {
        qvdt::stopForStatement(ctx, error, qvdt::StopForm::Short, "DLC");
        return false;
    }
    std::vector<std::string> controls = openControls(ctx);
    auto settings = qvdt::generation::readGenerationSettings(ctx);
    settings.minimumSalary = qvdt::generation::runMinimumSalary(ctx);
    auto outcome = qvdt::generation::generateLines(ctx, controls, settings);
    result = "generated " + std::to_string(made) + " new controls, " + std::to_string(outcome.written) +
             " lines in " + std::to_string(controls.size()) + " open controls";
    if (outcome.writeFailed) {
        // The rows of a control that failed carry the driver's words among the rules' reasons.
        std::set<std::string> reasons;
        for (const auto& row : outcome.rows)
            if (!row.observacion.empty()) reasons.insert(row.observacion);
        std::string seen;
        for (const auto& reason : reasons) seen += (seen.empty() ? "" : "; ") + reason;
        gTold.push_back("a control's writing failed and was rolled back; the reasons shown: " + seen);
    }
    return !outcome.cancelled && !outcome.writeFailed;
}

bool vouchers(qvdt::Context& ctx, std::string& result) {
    namespace v = qvdt::vouchers;
    ctx.glo.tiporecibo = "Original";
    v::VoucherEffects effects;
    v::Feed feed{[] { return true; }, [](const std::string&) {}, [](const report::TextLine&) {}};
    report::Run run{v::personalLayout()};
    try {
        v::feedPersonal(ctx, run, effects, v::readPersonalSettings(ctx), "", feed);
    } catch (const db::Error& error) {
        qvdt::stopForStatement(ctx, error, qvdt::StopForm::WithoutTable);
        return false;
    }
    run.finish();
    v::VoucherEffects::Outcome outcome;
    bool done = effects.empty() ||
                qvdt::unitOfWork(ctx, qvdt::StopForm::Full, "DLE", [&] { outcome = effects.commit(ctx); });
    // Another clerk's run may have marked or issued some of the lines printed here meanwhile.
    result = std::to_string(effects.marks()) + " lines printed while not yet delivered, " +
             std::to_string(outcome.marked) + " marked delivered now, " + std::to_string(outcome.discharged) +
             " issued from the warehouse now";
    return done;
}

bool closeAll(qvdt::Context& ctx, std::string& result) {
    int closed = 0;
    bool done = qvdt::unitOfWork(ctx, qvdt::StopForm::Full, "DLE", [&] {
        for (const std::string& number : openControls(ctx))
            if (qvdt::closeControl(ctx.db(), number)) ++closed;
    });
    result = "closed " + std::to_string(closed) + " controls";
    return done;
}

}  // namespace

int main(int argc, char** argv) {
    using Job = bool (*)(qvdt::Context&, std::string&);
    if (argc < 3) {
        std::cerr << "usage: fault_worker DATABASE generate|vouchers|close...\n";
        return 2;
    }
    const std::string target = argv[1];
    std::vector<std::pair<std::string, Job>> jobs;
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        Job job = name == "generate"   ? generate
                  : name == "vouchers" ? vouchers
                  : name == "close"    ? closeAll
                                       : nullptr;
        if (!job) {
            std::cerr << "fault_worker: unknown job " << name << "\n";
            return 2;
        }
        jobs.emplace_back(name, job);
    }

    // The clerk reads each message and goes on; the stop dialog's "Continuar" means the work that
    // failed was rolled back.
    ui::answerWithoutScreen([](const ui::Message& m) {
        gTold.push_back(values::clip(m.caption).empty() ? m.text : m.caption + ": " + m.text);
        return m.stopDialog ? ui::Answer::Ignore : m.defaultButton;
    });
    ui::onOptionFailure([](const ui::OptionFailure& f) { gTold.push_back("the job ended: " + f.what); });

    qvdt::Glo glo;
    suite::Brf brf;
    glo.usuario = brf.usuario = "prueba";
    glo.ciausr = glo.compania = brf.compania = "01";
    glo.motor = target.rfind("postgres", 0) == 0 ? "POSTGRESQL" : "SQLITE";
    qvdt::Process::instance().setDatabase(target);
    qvdt::Process::instance().set(glo, brf);

    // Each job is an option of its own, as each is a menu option for the clerk.
    for (const auto& entry : jobs) {
        const std::string& name = entry.first;
        const auto& job = entry.second;
        bool ok = false;
        std::string result;
        qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
            setUp(ctx);
            ok = job(ctx, result);
        });
        if (!ok || !gTold.empty()) {
            std::cout << name << " failed" << (result.empty() ? "" : " (" + result + ")") << ":";
            for (const auto& line : gTold) std::cout << " | " << line;
            std::cout << std::endl;
            return 1;
        }
        std::cout << name << ": " << result << std::endl;
    }
    return 0;
}
