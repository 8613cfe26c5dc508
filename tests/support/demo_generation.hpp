#pragma once
// The option's values of a generation by element over the demo company's current period: every
// element, company and warehouse "01", the demo's issue and return transactions, the test user;
// and what a test reads back to generate: the period's controls and the run's settings.

#include <string>
#include <vector>

#include "common/context.hpp"
#include "deliveries/generation/lines.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/clock.hpp"
#include "suite/demo/demo.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/endowment.hpp"
#include "support/module_fixture.hpp"

namespace testsupport {

// The demo company's warehouse "01" with its issue and return transactions, for the test user.
inline void setDemoWarehouse(qvdt::Context& ctx) {
    ctx.glo.compania = ctx.glo.ciausr = "01";
    ctx.glo.bodega = "01";
    ctx.glo.traninvsalida = "02";
    ctx.glo.traninvdevolu = "03";
    ctx.glo.usuario = "prueba";
}

inline void setDemoGeneration(qvdt::Context& ctx) {
    auto period = suite::demoPeriodOf(values::Clock::today());
    ctx.glo.fch_ini = period.start;
    ctx.glo.fch_fnl = period.end;
    ctx.glo.fch_etg = period.end;
    ctx.glo.dte_d = "A";
    ctx.glo.dte_h = "ZZZZZZZZZZZZ";
    ctx.glo.claestru = "0";
    setDemoWarehouse(ctx);
}

// The demo company with its stock leaving at generation; the minimum-salary setting stored
// beforehand, since a setting registered on first reading is a write of its own.
inline void fillDemoForGeneration(ModuleDatabase& data) {
    suite::fillDemo(data.db(), {});
    data.setting("Qvdt:Descarga", "G");
    data.setting("Wvdt:GenDte", "0");
    data.setting("Qvdt:MnjSalpro", "N");
}

// The numbers of the controls of the option's period, in order.
inline std::vector<std::string> periodControls(qvdt::Context& ctx) {
    std::vector<std::string> out;
    for (const auto& c :
         db::select<suite::Dlc>(ctx.db(), db::Sql{" WHERE FINI = "} << ctx.glo.fch_ini << " ORDER BY CNSDLC"))
        out.push_back(c.cnsdlc);
    return out;
}

// The generation's settings as a run reads them, with the minimum salary of the delivery's year
// from the salary table.
inline qvdt::generation::GenerationSettings generationSettings(qvdt::Context& ctx) {
    auto s = qvdt::generation::readGenerationSettings(ctx);
    s.minimumSalary = qvlq::leeresso_p(ctx, std::to_string(ctx.glo.fch_etg.year()), "SALARIOS");
    return s;
}

}  // namespace testsupport
