/*
 * Generates one employee's deliveries for the period in the context, taking the assignments in
 * state 1 in the order of their elements. Each goes through rejection(), which receives the
 * costlier checks as callables filled in by assignment(). An element with an administrative
 * structure that passes is written by write(), in a transaction of its own; any other element is
 * only checked and counted. An element that cannot be written therefore leaves the earlier ones in
 * place. Notices are gathered in the result for the caller to show, and details go to the current
 * run log when there is one.
 */
#include "deliveries/by_employee/employee_generation.hpp"

#include <map>
#include <optional>
#include <utility>

#include "common/inventory_movements.hpp"
#include "common/pass_through.hpp"
#include "common/run_log.hpp"
#include "deliveries/by_employee/employee_rules.hpp"
#include "deliveries/by_employee/stock.hpp"
#include "deliveries/generation/control_numbers.hpp"
#include "deliveries/generation/salary_cap.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt::by_employee {

using db::Sql;
using suite::Cdt;
using suite::Dlc;
using suite::Dle;
using suite::Drs;
using suite::Dte;
using suite::Emp;

namespace {

std::string clipped(std::string_view text) {
    return std::string{values::clip(text)};
}

// Serves for one pass over one employee: run() moves the result out, so a second call on the same
// object would start from a moved-from result.
class Run {
  public:
    Run(Context& ctx, std::string& counter, double minimumSalary)
        : ctx_{ctx}, counter_{counter}, minimumSalary_{minimumSalary}, log_{RunLog::current()} {
        // Only a capital "S" turns the stock check on; with another answer the check is not even
        // handed to rejection().
        inventory_ = clipped(qvlq::leervsv(ctx, "Qvdt:MnjInv", 0, "Indica si maneja la tabla de articulos",
                                           "Alfanumerica", "N")) == "S";
    }

    // Only the code is taken from the record received. The employee is read again, so the checks
    // see the data as it is now, and a record deleted meanwhile reaches them as not found.
    EmployeeRun run(const Emp& selected) {
        const std::string code = selected.empleado;
        std::vector<Dte> assignments;
        std::optional<Emp> employee;
        try {
            // In the order of the elements, so that the clerk meets the same last inconsistency
            // every time.
            assignments = db::select<Dte>(ctx_.db(), Sql{" WHERE EMPLEADO = "}
                                                         << code << " AND ESTADO = " << std::int64_t{1}
                                                         << " ORDER BY CLASE_DOTA");
            employee = db::fetch<Emp>(ctx_.db(), {code});
        } catch (const db::Error& error) {
            stopForStatement(ctx_, error, StopForm::Full, "DTE");
            result_.stopped = true;
            // result_ is a member, which a plain return would copy, so the move is written out.
            return std::move(result_);
        }
        std::string lastReason;
        for (const Dte& dte : assignments) {
            lastReason = assignment(dte, employee ? &*employee : nullptr);
            // A database error in the checks ends the run without the closing notices. Lines
            // written for earlier elements stay, since each was committed on its own.
            if (result_.stopped) return std::move(result_);
        }
        result_.notices.push_back(
            {"Generados " + std::to_string(result_.counted) + " Elementos", "Proceso Finalizado"});
        if (!lastReason.empty())
            result_.notices.push_back({"última inconsistencia: | " + clipped(lastReason), "Inconsistencias"});
        return std::move(result_);
    }

  private:
    void log(const Dte& dte, const std::string& text) {
        if (log_)
            log_->line("Para el Empleado " + clipped(dte.empleado) + " La Dotacion " +
                       clipped(dte.clase_dota) + " " + clipped(text));
    }

    // An element that does not exist is kept as an empty value, so its code is not fetched twice.
    // The pointer stays good for the whole run, because a map does not move its entries and none
    // is removed.
    const Cdt* element(const std::string& code) {
        auto found = elements_.find(code);
        if (found == elements_.end())
            found = elements_.emplace(code, db::fetch<Cdt>(ctx_.db(), {code})).first;
        return found->second ? &*found->second : nullptr;
    }

    // The lines of this employee already made under a control of the rule's element, kind, code
    // and exactly the period.
    std::int64_t earlierLines(const Drs& rule, const std::string& employee) {
        // The period compared is the control's, not the line's delivery date. Errors are left to
        // the two callers, which treat them differently: structureRule() before the transaction,
        // write() inside it.
        const auto& glo = ctx_.glo;
        return db::asInteger(ctx_.db().single(
            Sql{"SELECT COUNT(1) FROM DLE WHERE CNSDLC IN (SELECT CNSDLC FROM DLC WHERE CLASE_DOTA = "}
            << rule.clase_dota << " AND INDICE = " << rule.indice << " AND CODINDICE = " << rule.codindice
            << " AND FINI = " << glo.fch_ini << " AND FFIN = " << glo.fch_fnl
            << ") AND DLE.EMPLEADO = " << employee));
    }

    // Returns the rejection text, blank when the assignment passed.
    std::string assignment(const Dte& dte, const Emp* employee) {
        const auto& glo = ctx_.glo;
        const Cdt* cdt = element(dte.clase_dota);
        const bool byStructure = cdt && values::clip(cdt->indestruadm) == "1";
        // Stays empty until structureRule() finds a rule. The minimum-days check and write() read
        // through it, so for an element with a structure that check has to have passed before
        // either of them runs.
        std::optional<Drs> rule;

        // The callables capture this method's variables by reference and use employee and cdt
        // without testing them. rejection() must therefore turn down a missing employee or element
        // before it calls them, and c must not outlive this call.
        AssignmentCase c;
        c.employeeFound = employee != nullptr;
        if (employee) {
            c.retirement = employee->f_retiro;
            c.employeeSex = employee->sexo;
        }
        c.periodStart = glo.fch_ini;
        c.elementFound = cdt != nullptr;
        c.elementCode = dte.clase_dota;
        if (cdt) c.elementSex = cdt->sexo;
        if (byStructure) c.structureRule = [&] { return structureRule(*cdt, dte, *employee, rule); };
        if (inventory_)
            c.stock = [&] {
                // The month of the delivery date is put in the context before the stock is asked
                // for.
                std::tie(ctx_.glo.ano, ctx_.glo.mes) = InventoryMovements::monthTexts(glo.fch_etg);
                std::string article = stockArticle(*cdt);
                // A quantity equal to the stock passes: with 3 on hand an assignment of 3 is
                // accepted and one of 4 is rejected.
                if (dte.cantidad <= employeeStock(ctx_, article, dte.talla, false)) return std::string{};
                return "No hay existencias del artículo " + article + " talla " + clipped(dte.talla);
            };
        c.salaryCap = [&] {
            // Makes this employee and this assignment current in the buffers before the call, in
            // place of those of the assignment before.
            ctx_.buffer<Emp>() = *employee;
            ctx_.buffer<Dte>() = dte;
            return generation::verificarslr(ctx_, cdt->indnrosalmin, cdt->top_slr, minimumSalary_, 0);
        };
        double days = 0;
        c.minimumDays = [&] {
            double minimum = byStructure ? rule->dia_min : cdt->dia_min;
            MinimumDays counted =
                minimumDays(glo.fch_ini, glo.fch_fnl, employee->f_antiguedad, employee->f_retiro, minimum);
            // Kept outside the callable because write() stores it in the line.
            days = counted.days;
            if (!counted.shortOfMinimum) return std::string{};
            auto lines = minimumDaysLines(counted, minimum, glo.fch_ini, glo.fch_fnl, employee->f_antiguedad,
                                          employee->f_retiro);
            // All the lines but the last are logged here; the last is returned as the reason and
            // logged with the other rejections. Of three lines, the first two are written here and
            // the third further down. The list must hold at least one line, since back() is read
            // from it.
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) log(dte, lines[i]);
            return lines.back();
        };

        std::string reason;
        try {
            reason = rejection(c);
        } catch (const db::Error& error) {
            // Errors of the checks arrive here, except one in the count of earlier lines, which
            // structureRule() turns into a rejection. When the error names no table, the message
            // speaks of DLE.
            stopForStatement(ctx_, error, StopForm::Full, error.table.empty() ? "DLE" : error.table);
            result_.stopped = true;
            return {};
        }
        // exchange() reads the flag and clears it in one step, so it silences one rejection only
        // and the next one is logged as usual.
        if (!reason.empty() && !std::exchange(reasonLogged_, false)) log(dte, reason);
        if (!byStructure) {
            if (!reason.empty())
                result_.notices.push_back(
                    {"Empleado con inconsistencias: | " + clipped(dte.empleado), "Inconsistencias"});
            // An element without a structure counts whether it passed or not; one with a structure
            // counts only once written. Two written, one with a structure rejected and three
            // without a structure give 5 counted and 2 written.
            ++result_.counted;
            return reason;
        }
        if (!reason.empty()) return reason;
        return write(*cdt, *rule, dte, *employee, days);
    }

    std::string structureRule(const Cdt& cdt, const Dte& dte, const Emp& employee,
                              std::optional<Drs>& found) {
        auto rules = db::select<Drs>(
            ctx_.db(), Sql{" WHERE CLASE_DOTA = "} << dte.clase_dota << " AND INDICE = " << cdt.indice);
        for (const Drs& r : rules) {
            // Each rule names in indice the employee datum it looks at. A rule for which no code
            // can be obtained is passed over, and the search ends at the first whose code equals
            // the employee's.
            auto code = employeeCode(generationColumns(), r.indice, employee);
            if (code && *code == values::clip(r.codindice)) {
                found = r;
                break;
            }
        }
        if (!found)
            return "No se encuentra estructura en DRS " + values::upper(values::clip(dte.clase_dota)) +
                   " - " + values::upper(values::clip(cdt.indice));
        std::int64_t earlier = 0;
        try {
            earlier = earlierLines(*found, employee.empleado);
        } catch (const db::Error& error) {
            // The check could not be made: the clerk is told, and the element does not pass. The
            // log has the line once, bare, as the reason of the rejection.
            if (log_) log_->line(" Verificacion Adelantos" + error.driverMessage);
            reasonLogged_ = true;
            stopForStatement(ctx_, error, StopForm::Short, "DLE");
            return " Verificacion Adelantos" + error.driverMessage;
        }
        if (earlier > 0) return "Elemento ya entregado: " + clipped(dte.clase_dota);
        return {};
    }

    // The control and its line, together. Returns blank when written, else the reason.
    std::string write(const Cdt& cdt, const Drs& rule, const Dte& dte, const Emp& e, double days) {
        const auto& glo = ctx_.glo;
        auto& conn = ctx_.db();
        const std::string counterBefore = counter_;
        try {
            db::Transaction tx{conn};
            // The lock is named after the element, so two users generating the same element take
            // turns while different elements do not wait for each other. It has to come before the
            // count below: otherwise both could count zero and both insert. A dialect without such
            // a lock gives empty text and the step is skipped.
            Sql lock = conn.dialect().exclusiveLock("DLE " + clipped(dte.clase_dota));
            if (!lock.empty()) conn.execute(lock);
            // Another user may have delivered it since the checks.
            if (earlierLines(rule, e.empleado) > 0) {
                std::string reason = "Elemento ya entregado: " + clipped(dte.clase_dota);
                log(dte, reason);
                // Leaves without a commit, and before the counter has advanced, so there is
                // nothing to put back.
                return reason;
            }
            counter_ = nextDeliveryCounter(counter_);
            Dlc control;
            control.clase_dota = cdt.clase_dota;
            control.indice = rule.indice;
            control.codindice = rule.codindice;
            control.nro_etg = counter_;
            control.fini = glo.fch_ini;
            control.ffin = glo.fch_fnl;
            control.fch_etg = glo.fch_etg;
            control.cnsdlc = generation::freeControlNumberByElement(conn, control.fch_etg);
            // The control goes in first because the line carries its number.
            db::insert(conn, control);

            Dle line;
            line.cnsdlc = control.cnsdlc;
            line.clase_dota = control.clase_dota;
            line.indice = rule.indice;
            line.codindice = rule.codindice;
            line.empleado = e.empleado;
            line.fch_etg = glo.fch_etg;
            copyEmployee(line, e);
            line.nro_etg = control.nro_etg;
            line.cnt_etg = dte.cantidad;
            line.tll_dte = dte.talla;
            line.dia_prd = days;
            // With a unit value of 25000 and a quantity of 2, the line is worth 50000.
            line.valor = cdt.vlr_unit * dte.cantidad;
            line.estado = " ";
            db::insert(conn, line);
            tx.commit();
        } catch (const db::Error& error) {
            // Neither the control nor the line stays, and the counter is as it was.
            counter_ = counterBefore;
            // Unlike an error in the checks, this one does not stop the run: the text goes back as
            // the reason and the next assignment is tried.
            std::string reason = stopMessage(error, StopForm::Short);
            log(dte, reason);
            return reason;
        }
        // Reached only after the commit, so an element that was rolled back is not counted.
        ++result_.counted;
        ++result_.written;
        return {};
    }

    Context& ctx_;
    // Belongs to the caller, who keeps it between runs.
    std::string& counter_;
    double minimumSalary_;
    // Null when no run log is open; log() then drops its text.
    RunLog* log_;
    bool reasonLogged_ = false;  // the rejection just given is in the log already
    bool inventory_ = false;
    EmployeeRun result_;
    std::map<std::string, std::optional<Cdt>> elements_;
};

}  // namespace

EmployeeRun generateForEmployee(Context& ctx, const suite::Emp& employee, std::string& counter,
                                double minimumSalary) {
    return Run{ctx, counter, minimumSalary}.run(employee);
}

MinimumSalary readMinimumSalary(Context& ctx) {
    MinimumSalary out;
    // A table of legal values that cannot be read is told, and reads as no minimum salary: the
    // window then says so and closes, as for a year without one.
    out.legal = readOrStop(ctx, StopForm::Full, "ESSO", false, [&] {
        return qvlq::leeresso_p(ctx, std::to_string(ctx.glo.fch_etg.year()), "SALARIOS");
    });
    // Without a legal salary nothing more is read and chosen keeps its default, so callers must
    // look at legal first.
    if (out.legal <= 0) return out;
    std::string kind = qvlq::leervsv(ctx, "Qvdt:TpsalMinimo", 0, "Tipo de Salario Minimo para Dotacion ",
                                     "Alfanumerica", "Empresa");
    // A blank company falls back to the user's own, so the record below is always looked up with
    // one of the two.
    std::string company = values::clip(ctx.glo.compania).empty() ? ctx.glo.ciausr : ctx.glo.compania;
    // A company record that is missing or cannot be read becomes a blank one, and the choice is
    // still made from the kind and the legal salary.
    suite::Vsy system = readOrStop(ctx, StopForm::Full, "VSY", false, [&] {
                            return db::fetch<suite::Vsy>(ctx.db(), {company});
                        }).value_or(suite::Vsy{});
    out.chosen = chosenMinimumSalary(kind, out.legal, system);
    return out;
}

}  // namespace qvdt::by_employee
