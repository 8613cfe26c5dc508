// Settings (LEERVSV) and the SQL literal of shown statements (FNSQLFMT).

#include <cstdlib>

#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/system.hpp"

namespace qvlq {

std::string leervsv(suite::Context& ctx, std::string_view key, std::uint8_t, std::string_view description,
                    std::string_view type, std::string_view defaultValue) {
    return leervsv(ctx.db(), key, description, type, defaultValue);
}

std::string leervsv(db::Connection& db, std::string_view key, std::string_view description,
                    std::string_view type, std::string_view defaultValue) {
    auto row = db::fetch<suite::Vsv>(db, {std::string{key}});
    if (row) return row->valor;
    // The first reading registers the setting, so that the user variables window lists it with
    // its description; the value stays the default until someone sets it.
    suite::Vsv setting{std::string{key}, std::string{description}, std::string{type},
                       std::string{defaultValue}};
    try {
        // In a transaction of its own, or a savepoint of the caller's: a failed registration must
        // not take the caller's transaction down with it (PostgreSQL refuses every statement of a
        // transaction after a failed one).
        db::Transaction tx{db};
        db::insert(db, setting);
        tx.commit();
    } catch (const db::Error&) {
        // Another user registered it at the same moment, or the database refuses writes:
        // the reading itself still answers.
    }
    return std::string{defaultValue};
}

void suiteSettings(db::Connection& db, suite::Glo& glo, suite::Brf& brf) {
    brf.ocultaarbol = values::clip(
        leervsv(db, "Brf:OcultaArbol", "Ocultar el Arbol al abrir una opcion (1 = Si)", "Alfanumerica", "0"));
    brf.cnfopcion = values::clip(leervsv(db, "Brf:CnfOpcion", "Version de la configuracion de opciones",
                                         "Alfanumerica", kSuiteVersion));
    glo.trcindicecia = values::clip(
        leervsv(db, "Glo:TrcIndiceCia", "Estructura que identifica la Compania", "Alfanumerica", ""));
    std::string active = leervsv(db, "Brf:ActivaEmprEstruct",
                                 "Activar Empresa por Estructura Administrativa?", "Numerica", "1");
    glo.activaemprestruc = std::atof(std::string{values::clip(active)}.c_str()) != 0 ? 1 : 0;
    glo.cia_trc_d = values::clip(
        leervsv(db, "Glo:CiaTrcD", "Primer codigo de Compania por Estructura", "Alfanumerica", "0"));
    glo.cia_trc_h = values::clip(
        leervsv(db, "Glo:CiaTrcH", "Ultimo codigo de Compania por Estructura", "Alfanumerica", "z"));
}

std::string fnsqlfmt(std::string_view value) {
    std::string out = "'";
    for (char c : values::clip(value)) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::string ochgcampo(std::string_view text, char from, char to) {
    std::string out{text};
    for (char& c : out)
        if (c == from) c = to;
    return out;
}

}  // namespace qvlq
