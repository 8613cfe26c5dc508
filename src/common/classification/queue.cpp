/*
 * Builds the entries of GLO:QCL from the company's structure kinds, looks up codes for a level's
 * range, and expands the chosen level into structure codes. buildFromCompanyKinds drives the
 * build: each kind is matched to a column, preset if it is the company level, then inserted by
 * priority. Kind lookups overwrite glo.indice on the way, so its earlier value does not survive. A
 * failed statement is told to the user and leaves an empty list, not a partial one.
 */
#include "common/classification/queue.hpp"

#include "common/sibling_lookup.hpp"

#include "common/pass_through.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/structure.hpp"

namespace qvdt::classification {

using db::Sql;

namespace {

std::string cut(std::string_view text, std::size_t characters) {
    return std::string{values::cutToCharacters(values::clip(text), characters)};
}

}  // namespace

// Case does not matter: a level named "Empleado" becomes "EMPLEADO" and matches.
bool LevelCodes::employees() const {
    return values::upper(values::clip(level_.clasifica)) == "EMPLEADO";
}

// The employee test comes first, so a level of that name is read from the employees whatever its
// tipo. Only the DTX key includes the company.
bool LevelCodes::onFile(const std::string& code) {
    db::Connection& db = ctx_.db();
    if (employees()) return db::fetch<suite::Emp>(db, {code}).has_value();
    if (perCompany()) return db::fetch<suite::Dtx>(db, {level_.clasifica, code, ctx_.glo.ciausr}).has_value();
    return db::fetch<suite::Dts>(db, {level_.clasifica, code}).has_value();
}

// The record buffer carries the code both ways: its key is primed with the code before the lookup,
// and the chosen code is read from the same buffer afterwards, but only when a choice was made.
std::optional<std::string> LevelCodes::choose(const std::string& code, int request) {
    std::string lookup;
    if (employees()) {
        ctx_.buffer<suite::Emp>() = suite::Emp{};
        ctx_.buffer<suite::Emp>().empleado = code;
        lookup = "CO2:SLCEMP";
    } else {
        ctx_.glo.indice = level_.clasifica;
        if (perCompany()) {
            ctx_.buffer<suite::Dtx>() = suite::Dtx{level_.clasifica, code, ctx_.glo.ciausr};
            lookup = "HUNO0:SLCDTX";
        } else {
            ctx_.buffer<suite::Dts>() = suite::Dts{level_.clasifica, code};
            lookup = "HUNO0:SLCDTS";
        }
    }
    bool ran = false;
    // ran is read after openLookup has had its chance to run the callback; tested first it would
    // still be false. A lookup that could not be called therefore never counts as a choice.
    bool chosen = openLookup(ctx_, request, [&] { ran = suite::callSibling(ctx_, lookup); }) && ran;
    // Cleared on both outcomes, so the lookup's response is not left behind as that of the window
    // that opened it.
    ctx_.globalResponse = suite::NoResponse;
    if (!chosen) return std::nullopt;
    if (employees()) return ctx_.buffer<suite::Emp>().empleado;
    if (perCompany()) return ctx_.buffer<suite::Dtx>().codigo;
    return ctx_.buffer<suite::Dts>().codigo;
}

void makeCurrent(Context& ctx, int position) {
    auto& current = ctx.buffer<CurrentLevel>();
    const auto& queue = ctx.glo.qcl;
    // With three entries, positions 0 to 2 are accepted; -1 or 3 resets the buffer to position -1
    // and a blank entry.
    if (position < 0 || position >= static_cast<int>(queue.size())) {
        current = CurrentLevel{};
        return;
    }
    // The buffer holds a copy, so changes to it do not reach the queue until they are written
    // back.
    current = CurrentLevel{position, queue[static_cast<std::size_t>(position)]};
}

suite::QclEntry plainLevel(std::string name, std::string column, const std::string& prompt) {
    suite::QclEntry level;
    level.clasifica = std::move(name);
    level.campo = std::move(column);
    // Cut from level.clasifica because name has already been moved from. The full name stays in
    // clasifica; only nombre and prompt are shortened.
    level.nombre = cut(level.clasifica, 20);
    level.prompt = cut(prompt, 40);
    return level;
}

std::optional<suite::QclEntry> levelOfKind(Context& ctx, std::string_view kind, ColumnTable columns) {
    ctx.glo.indice = std::string{values::clip(kind)};
    qvlq::KindDefinition definition = qvlq::verdtr(ctx, ctx.glo.indice);
    std::string name{values::clip(definition.name)};
    if (name.empty()) return std::nullopt;
    auto column = columnOf(columns, name);
    if (!column) return std::nullopt;
    suite::QclEntry level = plainLevel(name, *column, definition.dtr.etiqueta);
    // Any nonzero indporcia becomes 1. LevelCodes later reads tipo to choose between DTX and DTS.
    level.tipo = definition.dtr.indporcia != 0 ? 1 : 0;
    return level;
}

void presetCompanyLevel(Context& ctx, suite::QclEntry& level, CompanyPreset preset) {
    std::string company = values::upper(values::clip(ctx.glo.trcindicecia));
    if (company.empty() || company != values::upper(values::clip(level.clasifica))) return;
    if (preset == CompanyPreset::BySetting) {
        std::string active = qvlq::leervsv(ctx, "Brf:ActivaEmprEstruct", 0,
                                           "Activar Empresa por Estructura Administrativa?", "Numerica", "1");
        // The setting is text read as a number: "1" goes on to the preset, while "0" or text
        // without a leading number gives 0 and leaves the level unchanged.
        if (std::atof(std::string{values::clip(active)}.c_str()) == 0) return;
        level.desde = "0";
        level.hasta = "z";
    } else {
        if (ctx.glo.activaemprestruc == 0) return;
        level.desde = ctx.glo.cia_trc_d;
        level.hasta = ctx.glo.cia_trc_h;
        level.indicecia = ctx.glo.trcindicecia;
    }
    level.cns = 1;
    level.orden_cns = 1;
}

std::vector<std::string> companyKinds(Context& ctx) {
    std::vector<std::string> kinds;
    try {
        for (const auto& trc : db::select<suite::Trc>(
                 ctx.db(), Sql{" WHERE COMPANIA = "} << ctx.glo.ciausr << " ORDER BY INDICE"))
            kinds.push_back(trc.indice);
    } catch (const db::Error& error) {
        stopForStatement(ctx, error, StopForm::Short, "TRC", false);
        // Drops the kinds read before the failure, so callers see none instead of some.
        kinds.clear();
    }
    return kinds;
}

void buildFromCompanyKinds(Context& ctx, ColumnTable columns, CompanyPreset preset,
                           std::string_view onlyKind) {
    auto& queue = ctx.glo.qcl;
    queue.clear();
    std::string only = values::upper(values::clip(onlyKind));
    // A kind whose definition cannot be read is told as the kinds are, and the queue has no levels.
    try {
        for (const auto& kind : companyKinds(ctx)) {
            if (!only.empty() && only != values::upper(values::clip(kind))) continue;
            auto level = levelOfKind(ctx, kind, columns);
            if (!level) continue;
            // The preset must precede addInOrder, which places the level by the priority set here.
            // The level is moved into the queue and must not be used afterwards.
            presetCompanyLevel(ctx, *level, preset);
            addInOrder(queue, std::move(*level));
        }
    } catch (const db::Error& error) {
        stopForStatement(ctx, error, StopForm::Short, "DTR", false);
        queue.clear();
    }
}

// Expects the queue to be built and sorted already. Codes of an earlier run are emptied first,
// even when this run is not by structure. For a range "10" to "20", the codes "05", "10", "15" and
// "30" yield "10" and "15".
void fillStructureCodes(Context& ctx) {
    auto& glo = ctx.glo;
    glo.qestru.clear();
    if (glo.claestru != "1") return;
    if (glo.qcl.empty()) {
        glo.claestru = "0";
        return;
    }
    const suite::QclEntry& level = glo.qcl.back();
    std::string kind{values::clip(level.clasifica)};
    std::string from{values::clip(level.desde)}, to{values::clip(level.hasta)};
    try {
        // Reading TRC first confirms that the level is a kind of this company. An employee level,
        // for instance, finds no row unless a kind has that name, and the loop adds nothing.
        auto kinds = db::select<suite::Trc>(
            ctx.db(), Sql{" WHERE COMPANIA = "} << glo.ciausr << " AND INDICE = " << kind);
        for (const auto& trc : kinds) {
            glo.indice = trc.indice;
            bool perCompany = qvlq::verdtr(ctx, glo.indice).dtr.indporcia != 0;
            if (perCompany) {
                for (const auto& code : db::select<suite::Dtx>(
                         ctx.db(), Sql{" WHERE COMPANIA = "}
                                       << glo.ciausr << " AND INDICE = " << kind << " AND CODIGO >= " << from
                                       << " AND CODIGO <= " << to << " ORDER BY CODIGO"))
                    glo.qestru.push_back({code.indice, code.codigo});
            } else {
                for (const auto& code : db::select<suite::Dts>(
                         ctx.db(), Sql{" WHERE INDICE = "} << kind << " AND CODIGO >= " << from
                                                           << " AND CODIGO <= " << to << " ORDER BY CODIGO"))
                    glo.qestru.push_back({code.indice, code.codigo});
            }
        }
    } catch (const db::Error& error) {
        stopForStatement(ctx, error, StopForm::WithoutTable);
        glo.qestru.clear();
    }
    // Also reached after a failed statement, so GLO:CLAESTRU stays "1" only when there is at least
    // one code to run.
    if (glo.qestru.empty()) glo.claestru = "0";
}

}  // namespace qvdt::classification
