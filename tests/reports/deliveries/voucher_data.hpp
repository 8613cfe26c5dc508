#pragma once
// A small company with delivery lines for the voucher tests: a period of two controls, a line of
// another period, employees in two cost centres, and the reading of a written PDF.

#include <string>
#include <vector>

#include "common/context.hpp"
#include "runtime/db/connection.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace vouchertest {

inline const values::Date kStart = values::Date::fromYmd(2026, 1, 1);
inline const values::Date kEnd = values::Date::fromYmd(2026, 6, 30);
inline const values::Date kDelivered = values::Date::fromYmd(2026, 3, 14);

// The option's values of a voucher run of `kind` ("Original", "Copia"…) over the period, for
// every employee and element.
inline void setVoucherRun(qvdt::Context& ctx, const std::string& kind) {
    ctx.glo.fch_ini = kStart;
    ctx.glo.fch_fnl = kEnd;
    ctx.glo.e_d = "0";
    ctx.glo.e_h = "9999";
    ctx.glo.dte_d = "A";
    ctx.glo.dte_h = "ZZZ";
    ctx.glo.tiporecibo = kind;
}

suite::Emp employee(std::string code, std::string surnames, std::string names, std::string sex,
                    std::string costCentre);
suite::Dle line(std::string control, const suite::Emp& emp, std::string element, double quantity,
                std::string size);

// The company "01" in Medellín, three elements with their inventory articles, the controls
// "C1" (CAM01), "C2" (PAN01) and "C3" (BOT01) of the period and "C9" (CAM01) of the one before.
void fillCatalogue(db::Connection& db);

// pdftotext of the file, page breaks as form feeds.
std::string pdfText(const std::string& pdf);
// Occurrences of `what` in `text`.
int count(const std::string& text, const std::string& what);

}  // namespace vouchertest
