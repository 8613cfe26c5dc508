/*
 * Describes the suite's own tables so that their rows can be handled as plain structs; each
 * table() builds its description on first use and then returns the same object. Rights and rules
 * hang together through repeated codes: USU.GRUPO names a group of GRU, which SCC and SFC use to
 * pick a rule and PRM to grant a right. SFL and SFC share the file code in ARCHIVO, which AUD also
 * records with each image. Declared widths are one more than the characters they have to hold,
 * such as 42 for a code of 41, and a code needs the same width in every table that repeats it.
 */
#include "suite/tables/system.hpp"

namespace suite {

// Codes of applications, procedures, controls and files are texts of 41 characters and groups of 4,
// as the suite's rights calls hand them over.

const db::Table<Esq>& Esq::table() {
    // VERSION alone is the key, so each schema version is recorded once and the rows together form
    // the history of the database.
    static const db::Table<Esq> t{"ESQ",
                                  {
                                      db::integer("VERSION", &Esq::version),
                                      db::date("FECHA", &Esq::fecha),
                                      db::text("DESCRIPCION", &Esq::descripcion, 101),
                                  },
                                  {db::unique("ESQLLAVE", {"VERSION"})}};
    return t;
}

const db::Table<Vsv>& Vsv::table() {
    // Setting and user share one text key. For example, "Brf:SelfSvCia" has 13 characters and a
    // user code up to 30, so the joined key needs at most 43 of the 60 available. VALOR is text
    // for numeric settings too; TIPO tells the two apart, and its longest value, "Alfanumerica",
    // takes exactly 12 characters.
    static const db::Table<Vsv> t{"VSV",
                                  {
                                      // Room for a module key followed by a user code.
                                      db::text("IDVARIABLE", &Vsv::idvariable, 61),
                                      db::text("DESCRIPCION", &Vsv::descripcion, 101),
                                      db::text("TIPO", &Vsv::tipo, 13),
                                      // Room for a file path.
                                      db::text("VALOR", &Vsv::valor, 256),
                                  },
                                  {db::unique("VSVLLAVE", {"IDVARIABLE"})}};
    return t;
}

const db::Table<Gru>& Gru::table() {
    // GRUPO is 5 wide here and in USU, SCC and SFC; a longer group code means changing all four.
    static const db::Table<Gru> t{"GRU",
                                  {
                                      db::text("GRUPO", &Gru::grupo, 5),
                                      db::text("DESCRIPCION", &Gru::descripcion, 41),
                                  },
                                  {db::unique("GRULLAVE", {"GRUPO"})}};
    return t;
}

const db::Table<Usu>& Usu::table() {
    // GRUPO lies outside the key, so a user belongs to one group at a time. USUARIO has the width
    // of PRM.CODIGO and AUD.USUARIO, which hold the same code.
    static const db::Table<Usu> t{"USU",
                                  {
                                      db::text("USUARIO", &Usu::usuario, 31),
                                      db::text("NOMBRE", &Usu::nombre, 61),
                                      db::text("GRUPO", &Usu::grupo, 5),
                                      db::text("COMPANIA", &Usu::compania, 21),
                                  },
                                  {db::unique("USULLAVE", {"USUARIO"})}};
    return t;
}

const db::Table<Prm>& Prm::table() {
    // CODIGO holds a user or a group code, so it takes the wider of the two. TIPO has to be in the
    // key: a user and a group that are both called "ADM" can then hold separate rights to the same
    // CLAVE. The four A_ columns are numbers, unlike the one-character text flags of the rule
    // tables.
    static const db::Table<Prm> t{"PRM",
                                  {
                                      db::text("APLICACION", &Prm::aplicacion, 42),
                                      db::text("CLAVE", &Prm::clave, 42),
                                      db::text("TIPO", &Prm::tipo, 2),
                                      db::text("CODIGO", &Prm::codigo, 31),
                                      db::integer("A_ADI", &Prm::a_adi),
                                      db::integer("A_MOD", &Prm::a_mod),
                                      db::integer("A_BOR", &Prm::a_bor),
                                      db::integer("A_VERONLY", &Prm::a_veronly),
                                  },
                                  {db::unique("PRMLLAVE", {"APLICACION", "CLAVE", "TIPO", "CODIGO"})}};
    return t;
}

const db::Table<Spr>& Spr::table() {
    // REGLAS is a one-character text, so it is compared with "1" and not with a number.
    static const db::Table<Spr> t{"SPR",
                                  {
                                      db::text("APLICACION", &Spr::aplicacion, 42),
                                      db::text("PROCESO", &Spr::proceso, 42),
                                      db::text("REGLAS", &Spr::reglas, 2),
                                  },
                                  {db::unique("SPRLLAVE", {"APLICACION", "PROCESO"})}};
    return t;
}

const db::Table<Scc>& Scc::table() {
    // GRUPO is part of the key even when blank: one control can have the blank row for groups in
    // general and, beside it, one row for each group with a rule of its own.
    static const db::Table<Scc> t{"SCC",
                                  {
                                      db::text("APLICACION", &Scc::aplicacion, 42),
                                      db::text("PROCESO", &Scc::proceso, 42),
                                      db::text("CONTROL", &Scc::control, 42),
                                      db::text("GRUPO", &Scc::grupo, 5),
                                      db::text("NOEJEC", &Scc::noejec, 2),
                                      db::text("VER", &Scc::ver, 2),
                                  },
                                  {db::unique("SCCLLAVE", {"APLICACION", "PROCESO", "CONTROL", "GRUPO"})}};
    return t;
}

const db::Table<Sfl>& Sfl::table() {
    // One row per file holds the switches for the whole table; the rules for single fields are in
    // SFC under the same ARCHIVO. ETIQUETA is as wide as in AUD, so a label that fits here fits an
    // audit entry.
    static const db::Table<Sfl> t{"SFL",
                                  {
                                      db::text("ARCHIVO", &Sfl::archivo, 42),
                                      db::text("ETIQUETA", &Sfl::etiqueta, 19),
                                      db::text("CAMPOS", &Sfl::campos, 2),
                                      db::text("PORGRUPO", &Sfl::porgrupo, 2),
                                      db::text("BLOQUEADA", &Sfl::bloqueada, 2),
                                  },
                                  {db::unique("SFLLLAVE", {"ARCHIVO"})}};
    return t;
}

const db::Table<Sfc>& Sfc::table() {
    // The blank GRUPO is a key value like the others, so the common rule of a field and the rules
    // of single groups stand side by side. Which of them counts depends on PORGRUPO in the SFL row
    // of the file.
    static const db::Table<Sfc> t{"SFC",
                                  {
                                      db::text("ARCHIVO", &Sfc::archivo, 42),
                                      db::text("CONTROL", &Sfc::control, 42),
                                      db::text("GRUPO", &Sfc::grupo, 5),
                                      db::text("PROMPT", &Sfc::prompt, 21),
                                      db::text("DESHABILITA", &Sfc::deshabilita, 2),
                                      db::text("NOREQUERIDO", &Sfc::norequerido, 2),
                                      db::text("REQUERIDO", &Sfc::requerido, 2),
                                      db::text("OCULTA", &Sfc::oculta, 2),
                                      db::text("DESHABCAMBIO", &Sfc::deshabcambio, 2),
                                  },
                                  {db::unique("SFCLLAVE", {"ARCHIVO", "CONTROL", "GRUPO"})}};
    return t;
}

const db::Table<Ayd>& Ayd::table() {
    // CLAVE is stored with "_" for ":", so the help of "Qvdt:SlcDTE" is found under "Qvdt_SlcDTE".
    // A search with the colon finds nothing.
    static const db::Table<Ayd> t{"AYD",
                                  {
                                      db::text("APLICACION", &Ayd::aplicacion, 42),
                                      db::text("MODULO", &Ayd::modulo, 9),
                                      db::text("CLAVE", &Ayd::clave, 42),
                                      db::text("TITULO", &Ayd::titulo, 101),
                                      db::text("TEXTO", &Ayd::texto, 16001),
                                  },
                                  {db::unique("AYDLLAVE", {"APLICACION", "MODULO", "CLAVE"})}};
    return t;
}

const db::Table<Aud>& Aud::table() {
    // CNSAUD is numbered by the database, so the writer leaves it at 0. AUDLLAVE1 is a plain key,
    // not a unique one: a single change can write an image before and another after, with the same
    // file, date and time, and a unique key would refuse the second. CNSAUD tells such entries
    // apart.
    static const db::Table<Aud> t{"AUD",
                                  {
                                      db::identity("CNSAUD", &Aud::cnsaud),
                                      db::text("ETIQUETA", &Aud::etiqueta, 19),
                                      db::text("ARCHIVO", &Aud::archivo, 42),
                                      db::integer("ACCION", &Aud::accion),
                                      db::text("USUARIO", &Aud::usuario, 31),
                                      db::date("FECHA", &Aud::fecha),
                                      db::time("HORA", &Aud::hora),
                                      // The image as the forms hand it over: 1500 characters.
                                      db::text("IMAGEN", &Aud::imagen, 1501),
                                  },
                                  // The entries of one table in the order they were written.
                                  {db::key("AUDLLAVE1", {"ARCHIVO", "FECHA", "HORA"})}};
    return t;
}

}  // namespace suite
