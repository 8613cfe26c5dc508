#pragma once
// The suite's shared functions, as the endowment module calls them. Each takes the calling
// option's context (its connection and values) and is safe to call from any option's thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/context.hpp"
#include "suite/tables/structure.hpp"

namespace qvlq {

// LEERVSV: the setting stored under `key` in VSV, or `defaultValue` when there is none. The
// description and type are kept with the setting the first time it is read, so that the user
// variables window can show and edit it. Flag is passed 0 by every caller.
std::string leervsv(suite::Context& ctx, std::string_view key, std::uint8_t flag,
                    std::string_view description, std::string_view type, std::string_view defaultValue);

// FNSQLFMT: the value as an SQL text literal, for statements that are shown, logged or copied
// ("O'Neil" -> "'O''Neil'"). Statements that run bind their values instead.
std::string fnsqlfmt(std::string_view value);

// OCHGCAMPO: the text with every `from` character replaced by `to` ("EMP.CCOSTO" -> "EMP:CCOSTO").
std::string ochgcampo(std::string_view text, char from, char to);

// VERDTR: the display name of a structure kind (blank when the kind is not defined) and its
// definition, from which callers read the per-company flag and the caption.
struct KindDefinition {
    std::string name;
    suite::Dtr dtr;
    bool found = false;
};
KindDefinition verdtr(suite::Context& ctx, std::string_view kind, std::uint8_t option = 0);

// DESCRIBEDTS: the description of a structure code of a kind (DTX of the user's company for a
// kind held per company, DTS otherwise); blank when there is none.
std::string describedts(suite::Context& ctx, std::string_view kind, std::string_view code);

// O_VERSELFSV: whether the employee in ctx.brf.selfsv may be shown to the user (modes (0,0) or
// (0,1)); with the prefix "DLE" and modes (9,9) it leaves in ctx.suiteGlo().filtro_self an SQL
// condition on delivery-line columns, or nothing.
bool o_verselfsv(suite::Context& ctx, std::uint8_t mode1, std::uint8_t mode2);

// LEERESSO_P: the legal value of `kind` ("SALARIOS" = the minimum salary) for the year.
double leeresso_p(suite::Context& ctx, std::string_view year, std::string_view kind);

// O_CREARQCL: fills the (emptied) classification queue with one entry per structure level of the
// user's company, the cost-centre level under the name "CCosto". `prefix` is "EMP" or "DLE" and
// qualifies each entry's column.
void o_crearqcl(suite::Context& ctx, std::string_view prefix);

// O_TRAEDST_DTX: makes the record of a cost-centre code current: true when it is the DTS row,
// false when it is the company's DTX row (or none). The row's header fields come back in `out`.
struct StructureCode {
    std::string codigo, descripcion, empresa, nit, logo, cco_eqv;
    bool found = false;
};
bool o_traedst_dtx(suite::Context& ctx, std::string_view prefix, std::string_view code, std::string_view kind,
                   StructureCode& out);

// Salary and days helpers of the payroll, for the salary cap and the days worked.
// O_CNSHSL: the current salary-history row of the employee; nullopt when there is none.
struct SalaryRow {
    double salario = 0;
    std::string texto1, ind1, ind2;  // the three codes that O_FCTHSL reads
    values::Date fecha;
};
std::optional<SalaryRow> o_cnshsl(suite::Context& ctx, std::string_view employee);
double o_factor(suite::Context& ctx, std::string_view workingDay);  // O_FACTOR
double o_fcthsl(suite::Context& ctx, std::string_view code1, std::string_view code2, std::string_view code3);
// O_RELACIONBSC with "EMP", "SalproDte": the employee's average salary; 0 or less means none.
double o_relacionbsc(suite::Context& ctx, std::string_view file, std::string_view relation,
                     std::string_view employee);
// O_RSTAUS: adjustment in days for one employment interval (may be negative).
double o_rstaus(suite::Context& ctx, std::string_view employee, values::Date from, values::Date to);

}  // namespace qvlq
