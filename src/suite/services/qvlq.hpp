#pragma once
// The suite's shared functions, as the endowment module calls them. Each takes the calling
// option's context (its connection and values) and is safe to call from any option's thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/db/sql.hpp"
#include "suite/context.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/structure.hpp"

namespace qvlq {

// LEERVSV: the setting stored under `key` in VSV, or `defaultValue` when there is none. The
// description and type are kept with the setting the first time it is read, so that the user
// variables window can show and edit it. Flag is passed 0 by every caller.
std::string leervsv(suite::Context& ctx, std::string_view key, std::uint8_t flag,
                    std::string_view description, std::string_view type, std::string_view defaultValue);
// The same over a connection, for the suite's own start before any option runs.
std::string leervsv(db::Connection& db, std::string_view key, std::string_view description,
                    std::string_view type, std::string_view defaultValue);

// The version of the suite's configuration that the security definition's caption shows, by
// default.
inline constexpr const char* kSuiteVersion = "1.0";

// The suite-wide values that the suite sets from its system settings and hands to the module when
// it starts (docs/settings.md): whether the tree hides after starting an option, the version text,
// the structure kind that identifies the company, whether the company level is active and its
// range of company codes. Each is registered with its default the first time it is read.
void suiteSettings(db::Connection& db, suite::Glo& glo, suite::Brf& brf);

// FNSQLFMT: the value as an SQL text literal, for statements that are shown, logged or copied
// ("O'Neil" -> "'O''Neil'"). Statements that run bind their values instead.
std::string fnsqlfmt(std::string_view value);

// OCHGCAMPO: the text with every `from` character replaced by `to` ("EMP.CCOSTO" -> "EMP:CCOSTO").
std::string ochgcampo(std::string_view text, char from, char to);

// VERDTR: the kind's name as its definition in DTR writes it (the name under which its codes are
// stored in DTS and DTX; the kind is found without regard to case), blank when the kind is not
// defined, and the definition, from which callers read the per-company flag and the caption.
struct KindDefinition {
    std::string name;
    suite::Dtr dtr;
    bool found = false;
};
KindDefinition verdtr(suite::Context& ctx, std::string_view kind, std::uint8_t option = 0);

// DESCRIBEDTS: the description of a structure code of a kind (DTX of the user's company,
// GLO:CIAUSR, for a kind held per company; DTS otherwise); blank when there is none.
std::string describedts(suite::Context& ctx, std::string_view kind, std::string_view code);

// The self-service restriction of a user: the per-user setting "Brf:SelfSvCia" followed by the
// user's code holds the companies whose employees the user may see, separated by commas. A user
// without the setting, or with it blank, sees every employee.
struct SelfServiceScope {
    bool restricted = false;
    std::vector<std::string> companies;
    bool loaded = false;               // `visible` has been read
    std::vector<std::string> visible;  // codes of the employees of those companies, sorted
};

// O_VERSELFSV: whether the employee in ctx.brf.selfsv may be shown to the user (modes (0,0) or
// (0,1), which answer alike): always for a user without restriction, otherwise when the employee
// belongs to one of the user's companies. With a table prefix in ctx.brf.selfsv and the modes
// (9,9) it leaves in ctx.suiteGlo().filtro_self the condition "<prefix>.COMPANIA IN (…)" as text
// (FNSQLFMT literals), or nothing for a user without restriction, and answers true.
// The restriction is read once per option and kept in ctx.selfServiceScope.
bool o_verselfsv(suite::Context& ctx, std::uint8_t mode1, std::uint8_t mode2);

// The same restriction as a statement part with bound values, for statements that run: the
// condition on `table`.COMPANIA, or nullopt when the user sees every employee.
std::optional<db::Sql> selfServiceCondition(suite::Context& ctx, std::string_view table);

// LEERESSO_P: the legal value of `kind` ("SALARIOS" = the minimum salary) for the year, from
// ESSO; for the minimum salary of a year that ESSO holds none above 0 for, the legal minimum
// salary of the company's system variables (VSY); 0 when neither has one.
double leeresso_p(suite::Context& ctx, std::string_view year, std::string_view kind);

// O_CREARQCL: fills the (emptied) classification queue with one entry per structure kind of the
// user's company (TRC of GLO:CIAUSR, in the order of the kind's name) that is defined in DTR and
// has an employee column, the cost-centre level under the name "CCosto". `prefix` is "EMP" or
// "DLE" and qualifies each entry's column ("EMP.CCOSTO"). Entries start unused: priority 0, no range.
void o_crearqcl(suite::Context& ctx, std::string_view prefix);

// O_TRAEDST_DTX: the record of a structure code of `kind` (a cost centre, as the reports call it):
// true when it is the DTS row (a kind shared by all companies), false when it is the DTX row of
// the user's company (a kind held per company). A code in neither table gives blank fields with
// `found` false. The row's header fields come back in `out`. `prefix` names the caller's table.
struct StructureCode {
    std::string codigo, descripcion, empresa, nit, logo, cco_eqv;
    bool found = false;
};
bool o_traedst_dtx(suite::Context& ctx, std::string_view prefix, std::string_view code, std::string_view kind,
                   StructureCode& out);

// Salary and day helpers of the payroll, for the salary cap and the days worked. A null `asOf`
// stands for today.
//
// O_CNSHSL: the employee's salary-history row in force on `asOf` (the latest HSL row dated on or
// before it); nullopt when there is none.
struct SalaryRow {
    double salario = 0;
    std::string texto1, ind1, ind2;  // the three codes that O_FCTHSL reads
    values::Date fecha;
};
std::optional<SalaryRow> o_cnshsl(suite::Context& ctx, std::string_view employee, values::Date asOf = {});

// O_FACTOR: the factor of a working-day code (EMP:JORNADA): the number stored in the setting
// "Qvlq:FctJornada" followed by the code, when it is a positive number; 1 otherwise.
double o_factor(suite::Context& ctx, std::string_view workingDay);

// O_FCTHSL: the factor of a salary-history row by its codes (TEXTO1, IND2, IND1 in that order):
// the number stored in the setting "Qvlq:FctSalario" followed by the first code, when it is a
// positive number; 1 otherwise. The other two codes do not change the factor.
double o_fcthsl(suite::Context& ctx, std::string_view code1, std::string_view code2, std::string_view code3);

// The salary of a history row as the salary cap compares it: the amount / (FACTOR3 x FACTOR2) x
// FACTOR1 of the payroll type x O_FACTOR(working day) x O_FCTHSL(the row's codes).
double comparableSalary(suite::Context& ctx, const SalaryRow& row, const suite::Tnm& payrollType,
                        std::string_view workingDay);

// O_RELACIONBSC with "EMP", "SalproDte": the employee's average salary over the 365 days up to
// `asOf`, each history row weighted by the days it was in force within them (days before the
// first row count for none), every row turned into the figure the cap compares by
// comparableSalary with the employee's payroll type and working day. 0 when the employee, the
// payroll type or any salary in force is missing, when the payroll type's divisor is 0, or for
// another file or relation.
double o_relacionbsc(suite::Context& ctx, std::string_view file, std::string_view relation,
                     std::string_view employee, values::Date asOf = {});

// O_RSTAUS: the days to add to the calendar-day count (to − from + 1) of an earlier employment
// so that it counts as the delivery calendar does: 0 with calendar days (setting "Qvdt:TpCld"
// "J"), and with the commercial calendar of 30-day months (any other value, "C" by default) the
// commercial count less the calendar count, which is negative across 31-day months. 0 when a
// date is missing or `to` is before `from`.
double o_rstaus(suite::Context& ctx, std::string_view employee, values::Date from, values::Date to);

}  // namespace qvlq
