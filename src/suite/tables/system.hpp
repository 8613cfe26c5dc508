#pragma once
// The suite's own tables: the settings store, users and groups, rights, control and field rules,
// help texts, the audit log and the version of the schema.

#include <cstdint>
#include <string>

#include "runtime/db/table.hpp"
#include "runtime/values/date.hpp"

namespace suite {

// ESQ: versions of the schema applied to this database.
struct Esq {
    std::int32_t version = 0;  // schema version
    values::Date fecha;        // date it was applied
    std::string descripcion;   // what it changed

    static const db::Table<Esq>& table();
};

// VSV: user and system variables, the settings store; per-user keys end with the user's code.
struct Vsv {
    std::string idvariable;   // key of the setting, such as "Qvdt:MnjInv"
    std::string descripcion;  // description given when the setting was first read
    std::string tipo;         // "Alfanumerica" or "Numerica"
    std::string valor;        // stored value

    static const db::Table<Vsv>& table();
};

// GRU: user groups, to which control and field rules are given.
struct Gru {
    std::string grupo;        // group code
    std::string descripcion;  // description

    static const db::Table<Gru>& table();
};

// USU: users of the suite.
struct Usu {
    std::string usuario;   // user code
    std::string nombre;    // name
    std::string grupo;     // the user's group (GRU)
    std::string compania;  // the user's company

    static const db::Table<Usu>& table();
};

// PRM: the right of a user or a group to a key (a procedure, a menu row or the security definition),
// with what the holder may do in it.
struct Prm {
    std::string aplicacion;      // application code
    std::string clave;           // key of the right
    std::string tipo;            // "U" the right of a user, "G" of a group
    std::string codigo;          // the user or group code
    std::uint8_t a_adi = 0;      // 1 = may add
    std::uint8_t a_mod = 0;      // 1 = may change
    std::uint8_t a_bor = 0;      // 1 = may delete
    std::uint8_t a_veronly = 0;  // 1 = may view

    static const db::Table<Prm>& table();
};

// SPR: procedures that have control rules.
struct Spr {
    std::string aplicacion;  // application code
    std::string proceso;     // procedure key
    std::string reglas;      // "1" = the procedure has control rules (or the menu filters its rows)

    static const db::Table<Spr>& table();
};

// SCC: the rule of one control of a procedure for a user group.
struct Scc {
    std::string aplicacion;  // application code
    std::string proceso;     // procedure key
    std::string control;     // control name, such as "?Button7"
    std::string grupo;       // user group; blank = every group without a rule of its own
    std::string noejec;      // "1" always, "2" only while a record is being changed
    std::string ver;         // "D" = disable; anything else = hide

    static const db::Table<Scc>& table();
};

// SFL: rights of a table maintained by audited forms.
struct Sfl {
    std::string archivo;    // file code, such as "DLE"
    std::string etiqueta;   // audit label; blank = the table is not audited
    std::string campos;     // "1" = apply the field rules
    std::string porgrupo;   // non-zero digit = field rules per user group; "0" or blank = common
    std::string bloqueada;  // "1" = the table may not be maintained with its forms

    static const db::Table<Sfl>& table();
};

// SFC: the rule of one field of a table's forms for a user group.
struct Sfc {
    std::string archivo;       // file code
    std::string control;       // control name of the field's entry, such as "?DLE:CNT_ETG"
    std::string grupo;         // user group; blank = the common rule
    std::string prompt;        // prompt shown instead of the field's own; blank = its own
    std::string deshabilita;   // "1" = the entry is disabled
    std::string norequerido;   // "1" = the entry is not required
    std::string requerido;     // "1" = the entry is required
    std::string oculta;        // "1" = the entry is hidden
    std::string deshabcambio;  // "1" = the entry is disabled when a record is changed

    static const db::Table<Sfc>& table();
};

// AYD: help texts of the procedures.
struct Ayd {
    std::string aplicacion;  // application code
    std::string modulo;      // module code, such as "QVDT"
    std::string clave;       // help key: the procedure key with "_" for ":"
    std::string titulo;      // title of the help
    std::string texto;       // help text

    static const db::Table<Ayd>& table();
};

// AUD: audit log, one entry per record image written before or after a change made in a form.
struct Aud {
    std::int64_t cnsaud = 0;  // identity given by the database
    std::string etiqueta;     // audit label of the table
    std::string archivo;      // file code of the table
    std::uint8_t accion = 0;  // 9 = image before the change; 1, 2, 3 = after an insert, change, delete
    std::string usuario;      // user who made the change
    values::Date fecha;       // date of the change
    values::Time hora;        // time of the change
    std::string imagen;       // record image as text

    static const db::Table<Aud>& table();
};

}  // namespace suite
