/*
 * Decides, control by control and employee by employee, which deliveries are due, writes them as
 * DLE lines and keeps result rows that tell what was given or why not. Generation reads a
 * control's assignments in slices, puts each case to judge and writes the accepted ones.
 * Transactions nest as group, control and writing part; when one fails, undo brings the rows, the
 * count and the remembered stock back in step with the database. ResultRows spills sorted runs to
 * a file and merges them on reading, so store must come before begin.
 */
#include "deliveries/generation/lines.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "common/inventory_movements.hpp"
#include "common/pass_through.hpp"
#include "common/run_log.hpp"
#include "deliveries/generation/eligibility.hpp"
#include "deliveries/generation/salary_cap.hpp"
#include "deliveries/generation/structure_columns.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/article_stock.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/delivery_line.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/structure.hpp"

namespace qvdt::generation {

using db::Sql;
using suite::Cdt;
using suite::Dlc;
using suite::Dle;
using suite::Drs;
using suite::Dte;
using suite::Emp;

namespace {

// Settings and structure codes are compared through this, so letter case and the padding that clip
// removes do not matter.
std::string up(std::string_view text) {
    return values::upper(values::clip(text));
}

std::string plain(double value) {
    static const values::Picture picture{""};
    return values::format(picture, value);
}

std::string n6(double value) {
    static const values::Picture picture{"@n6"};
    return values::format(picture, value);
}

// The answer comes back in upper case, so callers compare it with capitals such as "S" or "G".
std::string setting(Context& ctx, std::string_view key, std::string_view description, std::string_view type,
                    std::string_view fallback) {
    return up(qvlq::leervsv(ctx, key, 0, description, type, fallback));
}

// The rule values of the control in hand: the element's, or its structure code's.
struct Rules {
    // Passed to daysWorked as the least number of days an employee must have worked.
    double minimumDays = 0;
    // The salary history is read when this is "1"; checkSalaryCap receives the flag too.
    std::string capFlag;
    double cap = 0;
    // In days, compared with the length of the period. Zero means that the periodicity excludes
    // nobody.
    std::int32_t periodicity = 0;
};

// Writes a control's lines in bulk loads of a few thousand, inside the control's transaction.
class LineWriter {
  public:
    explicit LineWriter(db::Connection& connection) : connection_{connection} {}
    // A full batch is loaded at once and the rest waits: with 12,000 lines, two loads of 5,000
    // happen here and 2,000 lines stay pending until the caller calls flush.
    void add(const Dle& line) {
        pending_.push_back(line);
        if (pending_.size() == kPerLoad) flush();
    }
    // Must be called once more after the last line, since the destructor writes nothing. If the
    // load throws, the pending lines are dropped with the writer, as the control they belong to is
    // undone.
    void flush() {
        db::load(connection_, pending_);
        pending_.clear();
    }

  private:
    static constexpr std::size_t kPerLoad = 5000;
    db::Connection& connection_;
    std::vector<Dle> pending_;
};

// One run over the chosen controls. It keeps references to the settings, the result and the step,
// which must outlive it, and remembers prices, stock and salary factors from one control to the
// next so that each is looked up once.
class Generation {
  public:
    Generation(Context& ctx, const GenerationSettings& settings, GenerationResult& result,
               const GenerationStep& step)
        : ctx_{ctx}, s_{settings}, result_{result}, step_{step}, log_{RunLog::current()} {
        // Stock moves in this run only when inventory is kept and discharged at generation.
        // Otherwise issues_ stays null, and the code that moves or restores stock tests for that.
        if (s_.inventory && s_.dischargeAtGeneration)
            issues_ = std::make_unique<InventoryMovements>(ctx, MovementKind::Issue, ctx.glo.compania,
                                                           ctx.glo.traninvsalida);
        // The average salary is asked for when the setting is "S" and a concept is also named;
        // with the concept blank, averageAsked_ stays false and no average is looked up.
        std::string average = setting(ctx, "Qvdt:MnjSalpro", "Indica si maneja Salario Promedio para tope",
                                      "Alfanumerica", "N");
        if (average == "S")
            averageAsked_ =
                !values::clip(qvlq::leervsv(ctx, "Qvdt:CptSalPro", 0,
                                            "Concepto parametrizable para Salario Promedio de Dotacion",
                                            "Alfanumerica", ""))
                     .empty();
    }

    void run(const std::vector<std::string>& controls) {
        trace("Records(glo:qtx) " + std::to_string(controls.size()));
        // The cancel flag is looked at between controls, so a control in hand when the clerk
        // cancels is still finished and committed.
        for (std::size_t i = 0; i < controls.size() && !result_.cancelled; ++i) {
            trace("i# " + std::to_string(i + 1));
            try {
                // A group that cannot start stops the run as a failed statement does.
                beginGroup();
                // Nested in the group's transaction. If control throws, this one ends without a
                // commit and the control leaves nothing behind, while the earlier controls of the
                // group stay pending.
                db::Transaction ofControl{ctx_.db()};
                control(std::string{values::clip(controls[i])});
                ofControl.commit();
            } catch (const db::Error& error) {
                // A statement that reads what a control needs, or a transaction that cannot
                // start, stops the run; what the controls before it wrote stays.
                commitGroup();
                // The finished controls are committed first, so they are kept before the stop is
                // reported. An error that names no table is reported under "DTE".
                stopForStatement(ctx_, error, StopForm::Full, error.table.empty() ? "DTE" : error.table);
                result_.cancelled = true;
                return;
            }
            // Either limit is enough, and both are checked after a whole control. A single control
            // of 80,000 lines therefore goes beyond 50,000 and is still committed in one piece.
            if (linesInGroup() >= kLinesPerCommit ||
                std::chrono::steady_clock::now() - groupStarted_ >= kTimePerCommit)
                commitGroup();
        }
        // Commits the last group, which is usually below both limits, also when the loop ended by
        // a cancel.
        commitGroup();
    }

  private:
    // Controls commit in groups: each control is whole or absent (a savepoint of its own), and a
    // group commits once it holds many lines or has kept other writers waiting long enough.
    static constexpr std::int64_t kLinesPerCommit = 50000;
    static constexpr auto kTimePerCommit = std::chrono::seconds{3};

    // What the run holds in memory about its writes at one moment. A database rollback does not
    // touch these values, so undo puts them back from here.
    struct Undo {
        std::size_t firstRow = 0;
        std::int64_t written = 0;
        // Whether a stock issue header already existed at that moment.
        bool header = false;
        // A full copy, because stock_ is lowered line by line as deliveries are made.
        std::map<std::pair<std::string, std::string>, double> stock;
    };

    Undo undoPoint() const {
        return {result_.rows.size(), result_.written, issues_ && issues_->header() != 0, stock_};
    }

    // What was written since `point` is gone: the rows tell why, and none counts as written.
    // When no row since then could take the reason (the failure came before the first line, or
    // every row was a rejection), `shownAlone` is added with it, so that no failure goes untold.
    void undo(Undo point, const db::Error& error, ResultRow shownAlone = {}) {
        // Movements not yet written are dropped. A header created since the point was rolled back
        // with the rest, so it is forgotten; one created before the point stays in use.
        if (issues_) {
            issues_->discardPending();
            if (!point.header) issues_->forgetHeader();
        }
        // Without this, later employees would be judged against stock taken by deliveries that no
        // longer exist.
        stock_ = std::move(point.stock);
        result_.written = point.written;
        result_.writeFailed = true;
        // Cut to 40 characters, the width of the report's reason column.
        std::string reason{values::cutToCharacters(error.driverMessage, 40)};
        // The rows from the point on that have no reason yet take this one. Rejections keep the
        // reason they were given.
        bool told = result_.rows.amend(point.firstRow, reason);
        if (!told) {
            shownAlone.observacion = reason;
            shownAlone.cnt_etg = 0;
            result_.rows.add(std::move(shownAlone));
        }
        // The result's column keeps the first 40 characters; the whole message goes to the run
        // log whenever they are not all of it.
        if (tracing() || reason.size() < error.driverMessage.size())
            always("ERROR DLE " + error.driverMessage + " TABLA DLE");
    }

    // Does nothing while a group is open, so run can call it before each control.
    void beginGroup() {
        if (group_) return;
        group_.emplace(ctx_.db());
        // Taken at the start of the group, so that a failed commit can take back every control in
        // it and not just the last one.
        groupUndo_ = undoPoint();
        groupStarted_ = std::chrono::steady_clock::now();
    }
    // The written count runs over the whole run; the difference gives this group's share. With
    // 70,000 written and 60,000 at the group's start, the group holds 10,000.
    std::int64_t linesInGroup() const { return result_.written - groupUndo_.written; }
    // Once committed or rolled back, the group's rows are final and leave memory.
    void commitGroup() {
        if (!group_) return;
        try {
            group_->commit();
        } catch (const db::Error& error) {
            // A failed commit loses the whole group. No control is named here, so if no row can
            // take the reason, an otherwise blank row carries it.
            undo(std::move(groupUndo_), error);
        }
        group_.reset();
        // Later failures have undo points beyond these rows, so their blank reasons need no more
        // tracking.
        result_.rows.settle();
    }

    // At least 1: with 0 the LIMIT would give no rows, and the slice loop, which goes on while a
    // slice is full, would not end.
    std::size_t sliceSize() const { return std::max<std::size_t>(s_.slice, 1); }
    // The detailed log needs both the debug setting and an open run log.
    bool tracing() const { return s_.debug && log_; }
    void trace(const std::string& text) {
        if (tracing()) log_->line(text);
    }
    // Written whenever a run log is open, whatever the debug setting says.
    void always(const std::string& text) {
        if (log_) log_->line(text);
    }

    // The employees of the control's assignments. Those of the control before that this one has
    // too are kept, so controls of the same employees read none again; the others are dropped,
    // so that what is held is one control's, however many controls the run has.
    void loadEmployees(const std::vector<Dte>& dtes, const Sql& ofControl) {
        // The views point into the strings of dtes, which the caller keeps alive for the whole
        // call.
        std::unordered_set<std::string_view> ofThis;
        ofThis.reserve(dtes.size());
        for (const Dte& d : dtes) ofThis.insert(d.empleado);
        std::erase_if(employees_, [&](const auto& kept) { return !ofThis.count(kept.first); });
        std::erase_if(absent_, [&](const std::string& code) { return !ofThis.count(code); });
        std::vector<std::string> missing;
        for (const Dte& d : dtes)
            if (!employees_.count(d.empleado) && !absent_.count(d.empleado)) missing.push_back(d.empleado);
        if (missing.empty()) return;
        // The code is copied before the record is moved into the map, as the key is part of that
        // record.
        auto keep = [&](Emp e) {
            std::string code = e.empleado;
            employees_.emplace(std::move(code), std::move(e));
        };
        // Many missing codes are read with one statement over the slice's filter, skipping
        // employees already held. Up to 2,000 are asked for by code.
        if (missing.size() > 2000) {
            db::forEach<Emp>(ctx_.db(), ofControl, [&](Emp e) {
                if (!employees_.count(e.empleado)) keep(std::move(e));
            });
        } else {
            // Lists of at most 500 codes keep each statement short: 1,200 missing codes make three
            // statements, of 500, 500 and 200.
            for (std::size_t from = 0; from < missing.size(); from += 500) {
                Sql in{" WHERE EMPLEADO IN ("};
                for (std::size_t i = from; i < std::min(missing.size(), from + 500); ++i)
                    in << (i == from ? Sql{} : Sql{", "}) << missing[i];
                db::forEach<Emp>(ctx_.db(), in << ")", keep);
            }
        }
        // A code without an employee record is remembered as absent, so it is not searched again
        // while the following slices or controls contain it.
        for (const auto& code : missing)
            if (!employees_.count(code)) absent_.insert(code);
    }

    // Handles one control from its header to its totals. The early exits for a missing or closed
    // control leave it untouched; the others still refresh its totals from the lines it has.
    void control(const std::string& number) {
        auto& conn = ctx_.db();
        // Read under lock, in the transaction of the control's group: a closing of this control by
        // another user waits until its lines are committed, or has closed it already, and then
        // this run leaves it as it is.
        auto dlc = db::first<Dlc>(conn, Sql{" WHERE CNSDLC = "} << number << conn.dialect().lockRows());
        if (!dlc) return trace("DLC NO ENCONTRADO PARA " + number);
        // A non-blank state means that the control is closed. This is told even without the
        // detailed log, as the clerk chose the control and gets nothing for it.
        if (!values::clip(dlc->estado).empty())
            return always(" El control " + number + " ya esta cerrado: no se generan sus entregas");
        auto element = db::fetch<Cdt>(conn, {dlc->clase_dota});
        if (!element) {
            trace("clase de dotacion NO ENCONTRADO PARA " + std::string{values::clip(dlc->clase_dota)});
            return totalsAlone(number);
        }
        const Cdt& cdt = *element;
        trace("CDT:TP_ASIG " + std::string{values::clip(cdt.tp_asig)} + " CDT:IND_PER " +
              std::to_string(cdt.ind_per) + " CDT:INDESTRUADM " + cdt.indestruadm);
        // Manual elements and those with ind_per 1 get no generated lines; their controls only
        // have the totals brought up to date.
        if (cdt.tp_asig == "Manual" || cdt.ind_per == 1) return totalsAlone(number);

        // The element's own values, valid unless the control belongs to a structure code, whose
        // rule replaces all four below.
        Rules rules{cdt.dia_min, cdt.indnrosalmin, cdt.top_slr, cdt.periodicidad};
        std::string estructura, descripest;
        // This filter text grows below and is then reused by the slice query and, nested, by the
        // reads of employee tables.
        Sql assignments = Sql{" WHERE CLASE_DOTA = "} << dlc->clase_dota;
        std::optional<StructureColumn> column;
        std::string code;
        // A control made for a structure code holds only that code's employees, also when its
        // element has stopped being delivered by structure since it was made: read by element,
        // each control of a code would deliver all of the element's assignees once more.
        if (up(cdt.indestruadm) == "1" || !values::clip(dlc->codindice).empty()) {
            // The rule must exist for exactly this element, kind of structure and code. Without it
            // the control gets no lines, rather than falling back on the element's values.
            auto rule = db::fetch<Drs>(conn, {dlc->clase_dota, dlc->indice, dlc->codindice});
            if (!rule) {
                trace("En drs Clase de dotacion NO ENCONTRADO PARA " + dlc->clase_dota + " DLC:INDICE " +
                      dlc->indice + " DLC:CODINDICE " + dlc->codindice);
                return totalsAlone(number);
            }
            // All four values are replaced, zeros included: a structure rule with periodicity 0
            // switches off the element's periodicity.
            rules = {rule->dia_min, rule->indnrosalmin, rule->top_slr, rule->periodicidad};
            estructura =
                std::string{values::clip(rule->indice)} + " " + std::string{values::clip(rule->codindice)};
            // The description is only for the report; when it is not found it stays empty and the
            // run goes on.
            if (auto dts = db::fetch<suite::Dts>(conn, {rule->indice, rule->codindice}))
                descripest = dts->descripcion;
            trace("ESTRUCTURA " + estructura + " LOC:DESCRIPEST " + descripest);
            column = structureColumn(rule->indice);
            if (!column) {
                // A kind that no employee column holds selects nobody, rather than everybody.
                always(" La estructura " + std::string{values::clip(rule->indice)} +
                       " no corresponde a ningun campo del empleado: no se generan entregas del control " +
                       number);
                return totalsAlone(number);
            }
            code = rule->codindice;
            // The column name enters as an identifier and the code as a value, so the code is
            // compared and not read as part of the statement.
            assignments << " AND EMPLEADO IN (SELECT EMPLEADO FROM EMP WHERE "
                        << Sql::identifier(column->selectColumn) << " = " << code << ")";
        }
        // Selects by the employees of the assignments, so the same text serves the employee,
        // earlier employment and salary tables, which have an EMPLEADO column.
        Sql ofControl = Sql{" WHERE EMPLEADO IN (SELECT EMPLEADO FROM DTE"} << assignments << ")";
        trace("FILTRO \r" + (Sql{db::selectAll<Dte>()} << assignments).render(conn.dialect()));

        const auto& glo = ctx_.glo;
        // Both ends count: from June 1 to June 30 there are 29 days between the dates, plus 1
        // makes 30.
        const double periodLength = glo.fch_ini.daysUntil(glo.fch_fnl) + 1;
        // Asked whenever the period is long enough; with a periodicity of 0 it decides nothing,
        // and only the detailed log shows it.
        const bool periodic = (rules.periodicity > 0 || tracing()) && periodLength >= rules.periodicity;

        // What a slice of the control's assignments needs, in a few statements: the assignments
        // of the next employees in code order, and those employees' last deliveries of the
        // element, earlier employments and salaries. A slice is dropped before the next is read,
        // so a control of any size is decided in the memory of one slice.
        struct Slice {
            std::vector<Dte> dtes;
            // The latest period end among the employee's deliveries of this element, under
            // whichever control they were written.
            std::unordered_map<std::string, values::Date> lastEnd;
            std::unordered_map<std::string, std::vector<EarlierEmployment>> earlier;
            std::unordered_map<std::string, suite::Hsl> salaries;
        };
        // Reads the employees that follow `after`; without it, the first slice. Continuing from
        // the last code instead of an offset lets each query start where the previous one ended.
        auto readSlice = [&](const std::optional<std::string>& after) {
            Slice slice;
            Sql next{assignments};
            if (after) next << " AND EMPLEADO > " << *after;
            // The order is what makes front and back the lowest and highest codes of the slice,
            // and back the right place to continue from. The element is fixed by the filter, so
            // the employee code decides.
            slice.dtes = db::select<Dte>(
                conn, next << " ORDER BY CLASE_DOTA, EMPLEADO LIMIT " << Sql::integer(sliceSize()));
            // The range below needs a first and a last row, so an empty slice returns here.
            if (slice.dtes.empty()) return slice;
            // Limits the companion reads to the codes between the slice's first and last, keeping
            // the other slices' employees out of memory.
            Sql range = Sql{" AND EMPLEADO BETWEEN "} << slice.dtes.front().empleado << " AND "
                                                      << slice.dtes.back().empleado;
            Sql ofSlice = Sql{ofControl} << range;
            loadEmployees(slice.dtes, ofSlice);
            if (periodic) {
                // Neither the period nor the structure code limits this query: a delivery of the
                // element under another structure code counts for the periodicity too.
                for (const auto& row : conn.rows(
                         Sql{"SELECT DLE.EMPLEADO, MAX(DLC.FFIN) FROM DLE JOIN DLC ON DLC.CNSDLC = DLE.CNSDLC"
                             " WHERE DLE.CLASE_DOTA = "}
                         << dlc->clase_dota << " AND DLE.EMPLEADO BETWEEN " << slice.dtes.front().empleado
                         << " AND " << slice.dtes.back().empleado << " GROUP BY DLE.EMPLEADO"))
                    slice.lastEnd[db::asText(row[0])] = db::asDate(row[1]);
            }
            // Read only when earlier employments are to be checked. The order by date means that
            // each employee's list reaches daysWorked from the oldest to the newest.
            if (glo.vrf_emr)
                db::forEach<suite::Emr>(conn, Sql{ofSlice} << " ORDER BY EMPLEADO, F_ANTIGUEDAD",
                                        [&](const auto& e) {
                                            slice.earlier[e.empleado].push_back({e.f_retiro, e.f_antiguedad});
                                        });
            // Rows come oldest first and each replaces the one before, so the last salary dated
            // today or earlier remains. With rows of 2021 and 2023, the one of 2023 is kept.
            if (values::clip(rules.capFlag) == "1")
                db::forEach<suite::Hsl>(
                    conn,
                    Sql{ofSlice} << " AND FECHA <= " << values::Clock::today() << " ORDER BY EMPLEADO, FECHA",
                    [&](suite::Hsl h) { slice.salaries[h.empleado] = std::move(h); });
            return slice;
        };

        // Taken before anything of this control is written, so undo returns to the state the
        // previous control left.
        Undo point = undoPoint();
        bool reading = false;  // a failed read stops the run, as a control that cannot start does
        try {
            db::Transaction tx{conn};
            // Taken per element, and before the existing deliveries are read, so that two runs of
            // the same element do not both find an employee without one. A dialect that gives an
            // empty statement gets no lock here.
            Sql lock = conn.dialect().exclusiveLock("DLE " + std::string{values::clip(dlc->clase_dota)});
            if (!lock.empty()) conn.execute(lock);
            // Lines of this element, structure code and period, by any user, up to this moment.
            std::set<std::string> delivered;
            for (const auto& row :
                 conn.rows(Sql{"SELECT DISTINCT EMPLEADO FROM DLE WHERE CNSDLC IN (SELECT CNSDLC FROM DLC"
                               " WHERE CLASE_DOTA = "}
                           << dlc->clase_dota << " AND INDICE = " << dlc->indice
                           << " AND CODINDICE = " << dlc->codindice << " AND FINI = " << glo.fch_ini
                           << " AND FFIN = " << glo.fch_fnl << ")"))
                delivered.insert(db::asText(row[0]));

            LineWriter lines{conn};
            std::optional<std::string> after;
            // A full slice may have more behind it, a shorter one is the last. With slices of
            // 1,000, 2,000 assignments cost a third, empty read; 2,300 end with the slice of 300.
            for (bool more = true; more;) {
                // Raised around the read alone, so the handler below can tell a failed read from a
                // failed write.
                reading = true;
                Slice slice = readSlice(after);
                reading = false;
                more = slice.dtes.size() == sliceSize();
                if (!slice.dtes.empty()) after = slice.dtes.back().empleado;
                const auto& lastEnd = slice.lastEnd;
                for (const Dte& dte : slice.dtes) {
                    // A cancel does not leave the loop: the rest of this control is still decided,
                    // which keeps the control whole, and run then starts no other.
                    if (step_ && !step_(dte.empleado)) result_.cancelled = true;
                    std::optional<double> since;
                    // Days from the end of the last delivery's period to the start of this one: an
                    // end on June 30 and a start on July 1 give 1. It stays empty when there is no
                    // earlier delivery or its end is null.
                    if (auto found = lastEnd.find(dte.empleado);
                        found != lastEnd.end() && !found->second.isNull())
                        since = found->second.daysUntil(glo.fch_ini);
                    if (tracing()) {
                        trace("PERIODICIDAD " + std::to_string(rules.periodicity));
                        trace(" dias prd " + n6(periodLength));
                        if (periodLength < rules.periodicity)
                            trace(" sale por dias periodicidad " + std::to_string(rules.periodicity) +
                                  " VS dias prd " + n6(periodLength));
                        else
                            trace(" Dias desde ultima entrega " + (since ? plain(*since) : std::string{}));
                    }
                    // Left out before being counted as examined, and without a result row; only
                    // the detailed log shows it.
                    if (failsPeriodicity(periodLength, rules.periodicity, since)) {
                        trace(" DTE:EMPLEADO " + dte.empleado + " SALE POR PERIODICIDAD 1");
                        continue;
                    }
                    ++result_.examined;
                    // An assignment whose state is not 1 is counted as examined but gets no result
                    // row.
                    if (dte.estado != 1) {
                        trace(" DTE:EMPLEADO " + dte.empleado + " SALE POR DTE:ESTADO " +
                              std::to_string(dte.estado));
                        continue;
                    }
                    assignment(cdt, *dlc, dte, rules, estructura, descripest, employees_, slice.earlier,
                               slice.salaries, delivered, column, code, lines);
                }
            }
            // The pending lines must be in the table before the totals are summed from it, and the
            // stock recalculation belongs to the same transaction, so a failure in either takes
            // back the lines too.
            lines.flush();
            if (issues_) issues_->recalculate();
            writeTotals(number);
            tx.commit();
        } catch (const db::Error& error) {
            // A row naming just the element and structure, used when the failure finds no
            // employee's row to explain.
            ResultRow ofControl;
            ofControl.clase_dota = cdt.clase_dota;
            ofControl.descripcion = cdt.descripcion;
            ofControl.estructura = estructura;
            ofControl.descripest = descripest;
            // A read that fails before this control gave anything stops the run as it stands.
            if (reading && result_.rows.size() == point.firstRow) throw;
            // By now the inner transaction has been rolled back. After a failed write the run goes
            // on with the next control; a failed read is thrown on to run, which stops there.
            undo(std::move(point), error, std::move(ofControl));
            if (reading) throw;
        }
    }

    // Decides one assignment and records the outcome. Costlier checks are passed to judge as
    // functions, to be run when it asks for them; they refer to locals of this call, so the case
    // must not be kept beyond it.
    void assignment(const Cdt& cdt, const Dlc& dlc, const Dte& dte, const Rules& rules,
                    const std::string& estructura, const std::string& descripest,
                    const std::unordered_map<std::string, Emp>& employees,
                    const std::unordered_map<std::string, std::vector<EarlierEmployment>>& earlier,
                    const std::unordered_map<std::string, suite::Hsl>& salaries,
                    const std::set<std::string>& delivered, const std::optional<StructureColumn>& column,
                    const std::string& code, LineWriter& lines) {
        const auto& glo = ctx_.glo;
        auto found = employees.find(dte.empleado);
        const Emp* emp = found == employees.end() ? nullptr : &found->second;
        // A blank record stands in for an employee who is not found, so the fields below can be
        // read; employeeFound tells judge the difference.
        static const Emp none{};
        const Emp& e = emp ? *emp : none;
        std::string name =
            emp ? std::string{values::clip(e.apellido)} + " " + std::string{values::clip(e.nombre)}
                : std::string{};
        ctx_.glo.nmbemp = name;
        if (emp && tracing()) {
            trace(std::string(52, '*') + " ");
            trace("EMPLEADO " + name);
        }
        // Filled by the salary check below. A row whose case was settled without that check shows
        // salary 0.
        double salary = 0;
        // Likewise filled by the check of days, and read afterwards by both the row and the line.
        DaysWorked days;
        const std::string article = stockArticle(cdt);
        bool stockChecked = s_.inventory && s_.dischargeAtGeneration;

        AssignmentCase c;
        c.employeeFound = emp != nullptr;
        c.elementSex = cdt.sexo;
        c.employeeSex = e.sexo;
        c.earlierInPeriod = [&] {
            int count = delivered.count(dte.empleado) ? 1 : 0;
            trace(" CONTEODLE# Adelantos" + std::to_string(count));
            return count;
        };
        // Without a structure column everybody belongs. With one, the employee's value in that
        // column must equal the control's code, ignoring case and padding.
        c.member = !column || up(db::asText(Emp::table().get(e, column->memberField))) == up(code);
        c.stockChecked = stockChecked;
        c.stock = [&] {
            // The year and month of the delivery date are put in the suite's globals before the
            // stock is asked for.
            std::tie(ctx_.suiteGlo().ano, ctx_.suiteGlo().mes) = InventoryMovements::monthTexts(glo.fch_etg);
            double stock = stockOf(article, dte.talla);
            if (tracing()) {
                trace("VSV Qvdt:Descarga G");
                trace("VSV Qvdt:MnjInv S");
                trace(" Articulo" + article);
                trace("Cantidad Existencia " + plain(stock));
            }
            return stock;
        };
        c.quantity = dte.cantidad;
        c.salaryCap = [&] {
            SalaryCheck check = checkSalaryCap(rules.capFlag, rules.cap, s_.minimumSalary,
                                               salaryFacts(e, salaries), s_.debug, dte.empleado);
            salary = check.salary;
            // These lines bypass the tracing test; checkSalaryCap receives the debug setting and
            // returns what is to be logged.
            for (const auto& line : check.log) always(line);
            return check.reason;
        };
        c.shortOfDays = [&] {
            auto rows = earlier.find(dte.empleado);
            // Stays an empty list for an employee without earlier employments.
            std::span<const EarlierEmployment> list;
            if (rows != earlier.end()) list = rows->second;
            days = daysWorked({glo.fch_ini, glo.fch_fnl}, e.f_antiguedad, e.f_retiro, list,
                              {s_.calendar, glo.vrf_emr != 0, s_.addEarlier, rules.minimumDays, s_.debug});
            if (tracing()) {
                for (const auto& line : days.trace) trace(line);
                trace(" Despues de TomarDiaTrb " + plain(days.days) + " Tope " + plain(rules.minimumDays));
            }
            return days.shortOfMinimum;
        };
        c.retirement = e.f_retiro;
        c.periodStart = glo.fch_ini;
        c.size = dte.talla;
        c.sizesHandled = s_.sizesHandled;
        Verdict verdict = judge(c);
        // A silent outcome leaves neither row nor line, though the assignment was counted as
        // examined.
        if (verdict.outcome == Outcome::Silent) return;

        // Filled by position, so the order must follow the fields of ResultRow. The quantity
        // starts at 0, which is what a rejected row shows, and the cast keeps whole days only.
        ResultRow row{cdt.clase_dota, cdt.descripcion,
                      estructura,     descripest,
                      dte.empleado,   std::string{values::cutToCharacters(name, 40)},
                      e.f_antiguedad, static_cast<std::int32_t>(days.days),
                      dte.talla,      0,
                      verdict.reason, salary};
        if (verdict.outcome == Outcome::Rejected) {
            // The log text of three reasons is extended with the employee and element; the row
            // keeps the short reason.
            std::string reason = verdict.reason;
            if (reason == kRetired || reason == kNoSize || reason == kNoQuantity)
                reason += " Para DTE:EMPLEADO " + dte.empleado +
                          " DTE.CLASE_DOTA = " + std::string{values::clip(dte.clase_dota)};
            if (s_.debug) always(reason);
            trace("SALIDA  1");
            result_.rows.add(std::move(row));
            return;
        }

        Dle line;
        line.cnsdlc = dlc.cnsdlc;
        line.empleado = dte.empleado;
        line.clase_dota = dlc.clase_dota;
        line.indice = dlc.indice;
        line.codindice = dlc.codindice;
        line.fch_etg = glo.fch_etg;
        // The name is set after copyEmployee, so the surname field ends up with surname and first
        // name together.
        suite::copyEmployee(line, e);
        line.apellido = name;
        line.nro_etg = dlc.nro_etg;
        line.cnt_etg = dte.cantidad;
        line.tll_dte = dte.talla;
        line.dia_prd = days.days;
        // With inventory the unit price is the article's last price for that size; without it, the
        // element's own unit value. Three units at 20,000 give a line value of 60,000.
        double unit = s_.inventory ? priceOf(article, dte.talla) : cdt.vlr_unit;
        line.valor = unit * line.cnt_etg;
        // The row goes in before the writes: when the stock issue or the line's insert fails,
        // the undo finds it and gives it the failure as its reason.
        row.cnt_etg = line.cnt_etg;
        result_.rows.add(std::move(row));
        // A line without a size moves no stock. The remembered figure is lowered at once, so with
        // 5 in stock and 2 delivered, the next employee asking for the same article and size is
        // judged against 3.
        if (issues_ && !values::clip(line.tll_dte).empty()) {
            issues_->move(line, article, glo.fch_etg, dlc.cnsdlc);
            stock_[{article, std::string{values::clip(line.tll_dte)}}] -= line.cnt_etg;
        }
        lines.add(line);
        // Counted once the line is accepted by the writer, even if it is still pending; undo
        // resets the count when the control fails.
        ++result_.written;
        if (tracing()) {
            trace("DLE:Cnt_Etg " + plain(line.cnt_etg));
            trace("DLE:Dia_Prd " + plain(line.dia_prd));
            trace("CDT:VLR_UNIT " + plain(unit));
            trace("DLE:VALOR " + plain(line.valor));
            trace("SALIDA  0");
        }
    }

    SalaryFacts salaryFacts(const Emp& e, const std::unordered_map<std::string, suite::Hsl>& salaries) {
        SalaryFacts f;
        // Codes without a payroll type are remembered as well, as an empty value, so they are not
        // fetched again.
        auto type = payrollTypes_.find(e.tipo_nom);
        if (type == payrollTypes_.end())
            type = payrollTypes_.emplace(e.tipo_nom, db::fetch<suite::Tnm>(ctx_.db(), {e.tipo_nom})).first;
        // Without a payroll type the salary and its factors are not looked up.
        if (type->second) {
            f.payrollTypeFound = true;
            f.factor1 = type->second->factor1;
            f.factor2 = type->second->factor2;
            f.factor3 = type->second->factor3;
            if (auto h = salaries.find(e.empleado); h != salaries.end()) {
                f.salaryFound = true;
                f.amount = h->second.valor;
                auto wd = workingDays_.find(e.jornada);
                if (wd == workingDays_.end())
                    wd = workingDays_.emplace(e.jornada, qvlq::o_factor(ctx_, e.jornada)).first;
                f.workingDayFactor = wd->second;
                // The three values in the key are those passed to the service, in the same order,
                // so equal keys mean equal questions.
                auto key = std::make_tuple(h->second.texto1, h->second.ind2, h->second.ind1);
                auto sf = salaryCodes_.find(key);
                if (sf == salaryCodes_.end())
                    sf = salaryCodes_
                             .emplace(key,
                                      qvlq::o_fcthsl(ctx_, h->second.texto1, h->second.ind2, h->second.ind1))
                             .first;
                f.salaryFactor = sf->second;
            }
        }
        // Independent of the payroll type, and asked anew for each employee, as the average
        // belongs to one person.
        if (averageAsked_) {
            f.averageAsked = true;
            f.average = qvlq::o_relacionbsc(ctx_, "EMP", "SalproDte", e.empleado);
        }
        return f;
    }

    // The first request reads the stock; later ones return the remembered figure less what this
    // run has issued. Reading again would miss deliveries whose movements are not yet written.
    double stockOf(const std::string& article, const std::string& size) {
        auto key = std::make_pair(article, std::string{values::clip(size)});
        auto found = stock_.find(key);
        if (found == stock_.end())
            found = stock_.emplace(key, qvco9::verificaexistdte(ctx_, article, size)).first;
        return found->second;
    }

    // A price is kept per article and size without the month, which holds because the delivery
    // date is the same for the whole run.
    double priceOf(const std::string& article, const std::string& size) {
        std::tie(ctx_.suiteGlo().ano, ctx_.suiteGlo().mes) = InventoryMovements::monthTexts(ctx_.glo.fch_etg);
        auto key = std::make_pair(article, std::string{values::clip(size)});
        auto found = prices_.find(key);
        if (found == prices_.end())
            found = prices_.emplace(key, qvco9::ultimoprecio(ctx_, article, size, "01")).first;
        return found->second;
    }

    void writeTotals(const std::string& number) {
        auto& conn = ctx_.db();
        // Sums all lines the control has, including those of earlier runs. An aggregate without
        // GROUP BY gives one row even when there are no lines, so the result can be dereferenced.
        auto sums = conn.firstRow(Sql{"SELECT SUM(VALOR), SUM(CNT_ETG), COUNT(*) FROM DLE WHERE CNSDLC = "}
                                  << number);
        conn.execute(Sql{"UPDATE DLC SET VALOR = "}
                     << db::asReal((*sums)[0]) << ", CNT_ETG = " << db::asReal((*sums)[1])
                     << ", TOTALEMP = " << db::asReal((*sums)[2]) << " WHERE CNSDLC = " << number);
    }

    // The totals of a control that got no lines in this run still follow its lines.
    void totalsAlone(const std::string& number) { writeTotals(number); }

    Context& ctx_;
    const GenerationSettings& s_;
    GenerationResult& result_;
    const GenerationStep& step_;
    // Null when no run log is open; trace and always then write nothing.
    RunLog* log_;
    bool averageAsked_ = false;
    std::unique_ptr<InventoryMovements> issues_;
    // Changes as lines are made, so Undo carries a copy. The other remembered values do not depend
    // on what is written and need none.
    std::map<std::pair<std::string, std::string>, double> stock_;
    std::map<std::pair<std::string, std::string>, double> prices_;
    std::map<std::string, std::optional<suite::Tnm>> payrollTypes_;
    std::map<std::string, double> workingDays_;
    std::map<std::tuple<std::string, std::string, std::string>, double> salaryCodes_;
    std::unordered_map<std::string, Emp> employees_;
    std::set<std::string> absent_;
    // Empty between groups; beginGroup fills it and commitGroup resets it.
    std::optional<db::Transaction> group_;
    Undo groupUndo_;
    std::chrono::steady_clock::time_point groupStarted_;
};

}  // namespace

// Text that cannot be read as a number counts as 0.
double settingNumber(std::string_view text) {
    return values::parseNumber(values::Picture{"@n-20.4"}, values::clip(text)).value_or(0);
}

// Reads the clerk's settings, each with its default. The minimum salary is not among them: the
// caller sets it before generating.
GenerationSettings readGenerationSettings(Context& ctx) {
    GenerationSettings s;
    s.debug = settingNumber(setting(ctx, "Wvdt:GenDte", "Visualizar generacion de Entregas Qvdt:RptGenDLE",
                                    "Numerica", "0")) != 0;
    s.addEarlier =
        setting(ctx, "qvdt:sumaemr", "Sumar retiros para evaluar dotacion", "Alfanumerica", "S") == "S";
    s.inventory =
        setting(ctx, "Qvdt:MnjInv", "Indica si maneja la tabla de articulos", "Alfanumerica", "N") == "S";
    s.dischargeAtGeneration =
        setting(ctx, "Qvdt:Descarga", "Indica donde descarga inventario (R o G)", "Alfanumerica", "R") == "G";
    // The reverse test of the inventory setting: whatever is not "N" turns sizes on, while
    // inventory needs exactly "S".
    s.sizesHandled = setting(ctx, "Qvdt:Mnjtalla", "Indica si maneja talla", "Alfanumerica", "N") != "N";
    s.orderByElement = setting(ctx, "Qvdt:OrdenRptGenDle",
                               "Orden del informe de dotacion 1 cdt,emp - emp,cdt", "Numerica", "0") == "1";
    // Only "J" selects calendar days; other values mean the commercial calendar.
    s.calendar = setting(ctx, "Qvdt:TpCld", "Tipo de calendario para la Generacion C comercial",
                         "Alfanumerica", "C") == "J"
                     ? Calendar::CalendarDays
                     : Calendar::Commercial;
    return s;
}

GenerationResult generateLines(Context& ctx, const std::vector<std::string>& controls,
                               const GenerationSettings& settings, const GenerationStep& step) {
    // The order is fixed when the rows are created, since they are sorted in batches while the run
    // goes on.
    GenerationResult result{ResultRows{settings.orderByElement}};
    Generation{ctx, settings, result, step}.run(controls);
    // The last rows are still in memory at this point; reading the result requires them to be
    // stored.
    result.rows.store();
    return result;
}

// The structure leads in both orders, as the report groups by it. By element, employees follow by
// name, and the code separates two people of the same name.
bool comesBefore(const ResultRow& a, const ResultRow& b, bool byElement) {
    if (byElement)
        return std::tie(a.estructura, a.clase_dota, a.nombre, a.empleado) <
               std::tie(b.estructura, b.clase_dota, b.nombre, b.empleado);
    return std::tie(a.estructura, a.empleado, a.clase_dota) <
           std::tie(b.estructura, b.empleado, b.clase_dota);
}

void sortResult(std::vector<ResultRow>& rows, bool byElement) {
    // The positions are sorted, then each row moves once to its place: a row is a dozen texts,
    // and a merge sort of the rows themselves would move each of them many times.
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so rows that compare equal keep the order in which they were added.
    std::stable_sort(order.begin(), order.end(), [&rows, byElement](std::size_t i, std::size_t j) {
        return comesBefore(rows[i], rows[j], byElement);
    });
    // Row order[k] belongs at k: follow each cycle of the permutation with one row in hand.
    for (std::size_t start = 0; start < order.size(); ++start) {
        // Also skips places filled by an earlier cycle, because each one is marked by order[at] =
        // at.
        if (order[start] == start) continue;
        // With order {2, 0, 1}: row 0 is held, row 2 moves to place 0, row 1 moves to place 2, and
        // the held row ends in place 1. Holding the first row frees the place that the cycle
        // starts from.
        ResultRow held = std::move(rows[start]);
        std::size_t at = start;
        while (order[at] != start) {
            std::size_t from = order[at];
            rows[at] = std::move(rows[from]);
            order[at] = at;
            at = from;
        }
        rows[at] = std::move(held);
        order[at] = at;
    }
}

}  // namespace qvdt::generation

namespace qvdt::generation {

namespace {

// Stored rows go in blocks of about this many bytes: one read of the spill file gives many rows.
constexpr std::size_t kBlockBytes = 64 * 1024;
// The rows kept in memory before they are stored in order.
constexpr std::size_t kOpenRows = 20000;

// The fields are written without names, so decode must read them in exactly this order. The row's
// number goes first because amendments are matched by it.
void encode(files::Encoder& e, std::size_t number, const ResultRow& row) {
    e.count(number);
    for (const std::string* text : {&row.clase_dota, &row.descripcion, &row.estructura, &row.descripest,
                                    &row.empleado, &row.nombre, &row.talla, &row.observacion})
        e.text(*text);
    e.integer(row.f_antiguedad.day());
    e.integer(row.diasprd);
    e.number(row.cnt_etg);
    e.number(row.salario);
}

// Overwrites every field that encode wrote, so one row object can be reused for the whole run.
// Returns the row's number.
std::size_t decode(files::Decoder& d, ResultRow& row) {
    auto number = static_cast<std::size_t>(d.count());
    for (std::string* text : {&row.clase_dota, &row.descripcion, &row.estructura, &row.descripest,
                              &row.empleado, &row.nombre, &row.talla, &row.observacion})
        text->assign(d.text());
    // The date travels as its day number and is rebuilt from it.
    row.f_antiguedad = values::Date{static_cast<std::int32_t>(d.integer())};
    row.diasprd = static_cast<std::int32_t>(d.integer());
    row.cnt_etg = d.number();
    row.salario = d.number();
    return number;
}

}  // namespace

// The ordered runs read side by side: the next row is the least of their heads, the earlier run's
// first among equals, so the whole is in the order one stable sort of all the rows would give.
struct ResultRows::Merge {
    struct Cursor {
        std::size_t next = 0, end = 0;  // the run's blocks still to read
        // The place of the run in time, used to settle ties between equal rows.
        std::size_t run = 0;
        std::string block;
        // Starts with nothing left to read, so the first load fetches a block.
        files::Decoder rest{{}};
        ResultRow row;
    };
    // The spool and the amendments belong to the ResultRows being read, which must therefore
    // outlive the merge and stay unchanged while it is used.
    const files::Spool& spool;
    bool byElement;
    const std::vector<Amendment>& amendments;
    std::vector<Cursor> cursors;
    std::vector<std::size_t> heap;  // cursors that still have a row, the least on top

    struct Later {
        const Merge* merge;
        // The standard heap keeps its greatest element on top, so the comparison is turned round:
        // it tells whether i comes later than j, which puts the least row on top.
        bool operator()(std::size_t i, std::size_t j) const {
            const Cursor& a = merge->cursors[i];
            const Cursor& b = merge->cursors[j];
            if (comesBefore(b.row, a.row, merge->byElement)) return true;
            if (comesBefore(a.row, b.row, merge->byElement)) return false;
            return a.run > b.run;
        }
    };
    Later later() const { return Later{this}; }

    Merge(const files::Spool& s, bool element, const std::vector<std::size_t>& runs,
          const std::vector<Amendment>& amended)
        : spool{s}, byElement{element}, amendments{amended} {
        cursors.resize(runs.size());
        for (std::size_t r = 0; r < runs.size(); ++r) {
            Cursor& c = cursors[r];
            c.next = runs[r];
            // A run ends where the next one begins, and the last at the end of the spool. Runs
            // starting at 0 and 3 in a spool of 5 blocks cover blocks 0 to 2 and 3 to 4.
            c.end = r + 1 < runs.size() ? runs[r + 1] : spool.size();
            c.run = r;
            if (load(c)) heap.push_back(r);
        }
        std::make_heap(heap.begin(), heap.end(), later());
    }
    // Brings the cursor's next row into place, reading another block when the current one is used
    // up. False means that the run has no more rows.
    bool load(Cursor& c) {
        if (c.rest.done()) {
            if (c.next == c.end) return false;
            spool.read(c.next++, c.block);
            c.rest = files::Decoder{c.block};
        }
        std::size_t number = decode(c.rest, c.row);
        // Stored rows are not rewritten, so a failure's reason is applied as they are read. A row
        // that already has a reason keeps it, which also means that the first matching amendment
        // wins.
        for (const Amendment& a : amendments)
            if (number >= a.first && number < a.end && c.row.observacion.empty()) {
                c.row.observacion = a.reason;
                c.row.cnt_etg = 0;
            }
        return true;
    }
    bool done() const { return heap.empty(); }
    const ResultRow& top() const { return cursors[heap.front()].row; }
    void advance() {
        // The heap is rearranged before load replaces the row, because the comparison reads the
        // cursors' current rows. A cursor whose run is finished is not put back.
        std::pop_heap(heap.begin(), heap.end(), later());
        std::size_t at = heap.back();
        heap.pop_back();
        if (load(cursors[at])) {
            heap.push_back(at);
            std::push_heap(heap.begin(), heap.end(), later());
        }
    }
};

ResultRows::ResultRows(bool byElement) : byElement_{byElement} {}
ResultRows::~ResultRows() = default;
ResultRows::ResultRows(ResultRows&&) noexcept = default;
ResultRows& ResultRows::operator=(ResultRows&&) noexcept = default;

void ResultRows::add(ResultRow row) {
    // Takes the number the row is about to get, so it must come before the row is added.
    if (row.observacion.empty()) blanks_.push_back(size());
    open_.push_back(std::move(row));
    // Keeps memory bounded: every 20,000 rows, a sorted run goes to the file.
    if (open_.size() >= kOpenRows) store();
}

bool ResultRows::amend(std::size_t first, const std::string& reason) {
    // The numbers are added in rising order, which allows the binary search.
    auto blank = std::lower_bound(blanks_.begin(), blanks_.end(), first);
    bool any = blank != blanks_.end();
    // These rows now have a reason, so a later failure must not count them as blank.
    blanks_.erase(blank, blanks_.end());
    // Covers the part already stored. With 20,000 stored and first at 19,990, the amendment spans
    // 19,990 to 19,999, and the loop below starts at the first open row.
    if (first < stored_) amendments_.push_back({first, stored_, reason});
    // Numbers become positions in open_ by taking off stored_: with 20,000 stored, a first of
    // 20,010 starts at position 10.
    for (std::size_t i = first > stored_ ? first - stored_ : 0; i < open_.size(); ++i)
        if (open_[i].observacion.empty()) {
            open_[i].observacion = reason;
            open_[i].cnt_etg = 0;
        }
    return any;
}

// Forgets which rows were blank, not the rows themselves or the reasons given to them.
void ResultRows::settle() {
    blanks_.clear();
}

void ResultRows::store() {
    // Avoids recording a run without blocks; this also makes a second call harmless.
    if (open_.empty()) return;
    // Each row keeps its number in the run, which a later failure's reason goes by.
    std::vector<std::size_t> order(open_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](std::size_t i, std::size_t j) {
        return comesBefore(open_[i], open_[j], byElement_);
    });
    // The block at which this run starts, noted before its first block is appended.
    runs_.push_back(spool_.size());
    files::Encoder e;
    for (std::size_t i : order) {
        // The number comes from the order of adding, not the sorted place, so stored_ may only
        // grow after this loop.
        encode(e, stored_ + i, open_[i]);
        // Checked after a whole row, so no row is split between blocks; a block may pass the limit
        // by part of its last row.
        if (e.bytes().size() >= kBlockBytes) {
            spool_.append(e.bytes());
            e.clear();
        }
    }
    if (!e.bytes().empty()) spool_.append(e.bytes());
    stored_ += open_.size();
    open_.clear();
    // Gives the memory back, which clear alone does not do.
    open_.shrink_to_fit();
}

ResultRows::const_iterator ResultRows::begin() const {
    // Rows still in memory would be missing from the merge, so reading too early is reported
    // instead of giving an incomplete result.
    if (!open_.empty()) throw std::logic_error{"the result rows are read before they are stored"};
    // Each call starts a merge of its own, so the rows can be read more than once.
    return const_iterator{std::make_shared<Merge>(spool_, byElement_, runs_, amendments_)};
}

ResultRows::const_iterator ResultRows::end() const {
    return const_iterator{};
}

ResultRows::const_iterator::const_iterator(std::shared_ptr<Merge> merge) : merge_{std::move(merge)} {}

// The reference points to the cursor's row, which the next increment may overwrite; copy the row
// to keep it longer.
const ResultRow& ResultRows::const_iterator::operator*() const {
    return merge_->top();
}

ResultRows::const_iterator& ResultRows::const_iterator::operator++() {
    // Copies of an iterator share one merge, so advancing one advances them all: this serves a
    // single pass.
    merge_->advance();
    return *this;
}

bool ResultRows::const_iterator::operator==(const const_iterator& other) const {
    // An iterator without a merge and one whose merge has run out both count as the end, which is
    // how a loop over the rows stops.
    bool atEnd = !merge_ || merge_->done();
    bool otherAtEnd = !other.merge_ || other.merge_->done();
    if (atEnd || otherAtEnd) return atEnd == otherAtEnd;
    return merge_ == other.merge_;
}

}  // namespace qvdt::generation
