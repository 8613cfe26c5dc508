// The administrative structure as the module reads it: kinds (VERDTR), code descriptions
// (DESCRIBEDTS), the code records of report headers (O_TRAEDST_DTX) and the classification
// queue of the user's company (O_CREARQCL).

#include "suite/tables/structure.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/keys.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"

namespace qvlq {
namespace {

using suite::services::sameKey;

// Where the codes of a kind live: the kind's name as its definition writes it, and whether they
// are held per company.
struct KindHome {
    std::string indice;
    bool perCompany = false;
};

KindHome homeOf(suite::Context& ctx, std::string_view kind) {
    KindDefinition definition = verdtr(ctx, kind);
    if (!definition.found) return {std::string{values::clip(kind)}, false};
    return {definition.name, definition.dtr.indporcia != 0};
}

// The employee column that holds a kind's code, for the classification queue; blank for none.
std::string_view columnOf(std::string_view kind) {
    for (const auto& row : suite::employeeStructureColumns())
        if (values::equalsNoCase(row.kind, kind)) return row.column;
    return {};
}

}  // namespace

KindDefinition verdtr(suite::Context& ctx, std::string_view kind, std::uint8_t) {
    KindDefinition out;
    if (values::clip(kind).empty()) return out;
    db::Connection& db = ctx.db();
    auto row = db::fetch<suite::Dtr>(db, {std::string{kind}});
    if (!row) row = db::first<suite::Dtr>(db, db::Sql{" WHERE "} << sameKey(db, db::Sql{"INDICE"}, kind));
    if (!row) return out;
    out.name = std::string{values::clip(row->indice)};
    out.dtr = std::move(*row);
    out.found = true;
    return out;
}

std::string describedts(suite::Context& ctx, std::string_view kind, std::string_view code) {
    StructureCode record;
    o_traedst_dtx(ctx, {}, code, kind, record);
    return record.descripcion;
}

bool o_traedst_dtx(suite::Context& ctx, std::string_view, std::string_view code, std::string_view kind,
                   StructureCode& out) {
    out = StructureCode{};
    KindHome home = homeOf(ctx, kind);
    db::Connection& db = ctx.db();
    if (home.perCompany) {
        auto row = db::fetch<suite::Dtx>(db, {home.indice, std::string{code}, ctx.suiteGlo().ciausr});
        if (row) out = {row->codigo, row->descripcion, row->empresa, row->nit, row->logo, row->cco_eqv, true};
        return false;
    }
    auto row = db::fetch<suite::Dts>(db, {home.indice, std::string{code}});
    if (row) out = {row->codigo, row->descripcion, row->empresa, row->nit, row->logo, row->cco_eqv, true};
    return true;
}

void o_crearqcl(suite::Context& ctx, std::string_view prefix) {
    auto& queue = ctx.suiteGlo().qcl;
    queue.clear();
    std::string qualifier{values::clip(prefix)};
    db::Sql::identifier(qualifier);  // refuses a prefix that is not a plain table name
    auto kinds = db::select<suite::Trc>(
        ctx.db(), db::Sql{" WHERE COMPANIA = "} << ctx.suiteGlo().ciausr << " ORDER BY INDICE");
    for (const auto& trc : kinds) {
        KindDefinition kind = verdtr(ctx, trc.indice);
        if (!kind.found || kind.name.empty()) continue;
        std::string_view column = columnOf(kind.name);
        if (column.empty()) continue;
        suite::QclEntry entry;
        entry.clasifica = column == "CCOSTO" ? std::string{"CCosto"} : kind.name;
        entry.campo = qualifier + "." + std::string{column};
        entry.nombre = std::string{values::cutToCharacters(entry.clasifica, 20)};
        entry.tipo = kind.dtr.indporcia != 0 ? 1 : 0;
        entry.prompt = std::string{values::cutToCharacters(values::clip(kind.dtr.etiqueta), 40)};
        queue.push_back(std::move(entry));
    }
}

}  // namespace qvlq
