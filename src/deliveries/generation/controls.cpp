#include "deliveries/generation/controls.hpp"

#include "common/run_log.hpp"
#include "deliveries/generation/control_numbers.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt::generation {

using db::Sql;
using suite::Cdt;
using suite::Dlc;
using suite::Drs;

namespace {

std::string d6(values::Date date) {
    return values::format(values::Picture{"@d6."}, date);
}

void trace(const ControlRequest& request, const std::string& text) {
    if (!request.debug) return;
    if (RunLog* log = RunLog::current()) log->line(text);
}

// A failed statement names the table it was sent to.
template <typename Work>
auto onTable(std::string_view table, Work&& work) {
    try {
        return work();
    } catch (db::Error& error) {
        if (error.table.empty()) error.table = table;
        throw;
    }
}

// The delivery number of a new control: one more than the element's controls (of the same
// structure code) dated on or before the new delivery date. With the trace on, the controls are
// read, and each one counted is written to the run log.
int deliveryNumber(Context& ctx, const ControlRequest& request, const std::string& element, const Drs* rule) {
    auto& conn = ctx.db();
    const auto& glo = ctx.glo;
    Sql ofElement = Sql{" WHERE CLASE_DOTA = "} << element;
    if (rule) ofElement << " AND INDICE = " << rule->indice << " AND CODINDICE = " << rule->codindice;
    if (!request.debug) {
        Sql earlier = Sql{"SELECT COUNT(*) FROM DLC"} << ofElement << " AND FCH_ETG <= " << glo.fch_etg;
        return static_cast<int>(db::asInteger(conn.single(earlier))) + 1;
    }
    Sql statement = Sql{db::selectAll<Dlc>()} << ofElement << " ORDER BY FCH_ETG, CNSDLC";
    trace(request, " FILTRADO DLC =  " + statement.render(conn.dialect()));
    int number = 0;
    for (const Dlc& earlier : db::select<Dlc>(conn, Sql{ofElement} << " ORDER BY FCH_ETG, CNSDLC")) {
        if (earlier.fch_etg > glo.fch_etg) continue;
        trace(request, " PARA EL ELEMENTO " + earlier.clase_dota + " DEL INDICE " + earlier.indice +
                           " DEL CODIGO " + earlier.codindice + " DE LA FECHA " + d6(earlier.fch_etg) +
                           " FECHA REFERENCIA " + d6(glo.fch_etg) + " NROENTREGA " + std::to_string(number));
        ++number;
    }
    return number + 1;
}

// Makes the control of `element` (and of the rule's code, by structure) unless the period has
// one already; true when it made it.
bool makeControl(Context& ctx, const ControlRequest& request, const std::string& element, const Drs* rule) {
    auto& conn = ctx.db();
    db::Transaction tx{conn};
    trace(request, " ENTRO RUTINA DLCNROENTREGA");
    const auto& glo = ctx.glo;
    int number = onTable("DLC", [&] {
        Sql lock = conn.dialect().exclusiveLock("DLC");
        if (!lock.empty()) conn.execute(lock);
        Sql samePeriod = Sql{" WHERE CLASE_DOTA = "} << element << " AND FINI = " << glo.fch_ini
                                                     << " AND FFIN = " << glo.fch_fnl;
        if (rule)
            samePeriod << " AND (INDICE = " << std::string{} << " OR (INDICE = " << rule->indice
                       << " AND CODINDICE = " << rule->codindice << "))";
        if (conn.firstRow(Sql{"SELECT 1 FROM DLC"} << samePeriod)) return 0;
        return deliveryNumber(ctx, request, element, rule);
    });
    if (number == 0) return false;
    trace(request, " PARA EL ELEMENTO " + element + " DEL INDICE " + (rule ? rule->indice : "") +
                       " DEL CODIGO " + (rule ? rule->codindice : "") + " NROENTREGA A ASIGNAR " +
                       std::to_string(number));

    Dlc control;
    control.clase_dota = element;
    if (rule) {
        control.indice = rule->indice;
        control.codindice = rule->codindice;
    }
    control.fch_etg = glo.fch_etg;
    control.fini = glo.fch_ini;
    control.ffin = glo.fch_fnl;
    control.nro_etg = deliveryNumberText(number);

    // A number that is taken moves on to the next clock value.
    std::int32_t clock = values::Clock::now().time.value();
    for (int attempt = 0;; ++attempt, ++clock) {
        control.cnsdlc = rule ? controlNumberByStructure(clock, rule->indice, rule->codindice)
                              : controlNumberByElement(glo.fch_etg, clock);
        if (conn.firstRow(Sql{"SELECT 1 FROM DLC WHERE CNSDLC = "} << control.cnsdlc)) continue;
        try {
            db::Transaction attemptTx{conn};
            db::insert(conn, control);
            attemptTx.commit();
            break;
        } catch (const db::Error&) {
            // Another writer took the number between the look and the insert.
            if (attempt >= 1000 || !conn.firstRow(Sql{"SELECT 1 FROM DLC WHERE CNSDLC = "} << control.cnsdlc))
                throw;
        }
    }
    tx.commit();
    trace(request, " GRABA DLC PARA EL ELEMENTO " + control.clase_dota + " DEL INDICE " + control.indice +
                       " DEL CODIGO " + control.codindice + " FECHA ENTREGA " + d6(control.fch_etg) +
                       " NROENTREGA " + control.nro_etg);
    return true;
}

}  // namespace

void createControls(Context& ctx, const ControlRequest& request, int& made) {
    trace(request, " ENTRO A CREARDLC GLO:CLAESTRU " + ctx.glo.claestru.substr(0, 1));
    if (!request.byStructure) {
        auto elements = onTable("CDT", [&] {
            return db::select<Cdt>(ctx.db(), Sql{" WHERE CLASE_DOTA >= "}
                                                 << ctx.glo.dte_d << " AND CLASE_DOTA <= " << ctx.glo.dte_h
                                                 << " ORDER BY CLASE_DOTA");
        });
        for (const Cdt& element : elements) {
            ++ctx.glo.treg;
            if (makeControl(ctx, request, element.clase_dota, nullptr)) ++made;
        }
        return;
    }
    trace(request, " POR ESTRUCTURA ");
    std::string kind{values::cutToCharacters(request.kind, 20)};
    // Only the rules of elements delivered by structure: the generation reads an element that is
    // not as a control by element, all of its assignments, so a control per rule of such an
    // element would deliver each of them once per rule.
    Sql ofRange = Sql{" WHERE CLASE_DOTA >= "}
                  << ctx.glo.dte_d << " AND CLASE_DOTA <= " << ctx.glo.dte_h << " AND INDICE = " << kind
                  << " AND CODINDICE >= " << request.codeFrom << " AND CODINDICE <= " << request.codeTo
                  << " AND CLASE_DOTA IN (SELECT CLASE_DOTA FROM CDT WHERE INDESTRUADM = " << std::string{"1"}
                  << ") ORDER BY CODINDICE, CLASE_DOTA";
    trace(request, " FILTRADO DRS =  " + (Sql{db::selectAll<Drs>()} << ofRange).render(ctx.db().dialect()));
    auto rules = onTable("DRS", [&] { return db::select<Drs>(ctx.db(), ofRange); });
    for (const Drs& rule : rules) {
        ++ctx.glo.treg;
        if (makeControl(ctx, request, rule.clase_dota, &rule)) ++made;
    }
}

int createControls(Context& ctx, const ControlRequest& request) {
    int made = 0;
    createControls(ctx, request, made);
    return made;
}

}  // namespace qvdt::generation
