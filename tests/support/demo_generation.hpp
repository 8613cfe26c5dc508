#pragma once
// The option's values of a generation by element over the demo company's current period: every
// element, company and warehouse "01", the demo's issue and return transactions, the test user.

#include "common/context.hpp"
#include "runtime/values/clock.hpp"
#include "suite/demo/demo.hpp"

namespace testsupport {

inline void setDemoGeneration(qvdt::Context& ctx) {
    auto period = suite::demoPeriodOf(values::Clock::today());
    ctx.glo.fch_ini = period.start;
    ctx.glo.fch_fnl = period.end;
    ctx.glo.fch_etg = period.end;
    ctx.glo.dte_d = "A";
    ctx.glo.dte_h = "ZZZZZZZZZZZZ";
    ctx.glo.claestru = "0";
    ctx.glo.compania = ctx.glo.ciausr = "01";
    ctx.glo.bodega = "01";
    ctx.glo.traninvsalida = "02";
    ctx.glo.traninvdevolu = "03";
    ctx.glo.usuario = "prueba";
}

}  // namespace testsupport
