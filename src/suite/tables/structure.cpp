/*
 * Binds eight record types to their database tables by pairing each column name with a pointer to
 * the struct member that holds its value. Each table() builds its description on the first call
 * and returns a reference to that same object from then on. The tables are linked by repeated code
 * values alone: a kind in DTR.INDICE comes back in TRC, DTS and DTX, and a company in EPR.COMPANIA
 * comes back in TRC and DTX. No foreign key is declared, so the code that writes the rows has to
 * keep those values in step.
 */
#include "suite/tables/structure.hpp"

namespace suite {

const db::Table<Ciu>& Ciu::table() {
    // The static holds member pointers, not objects, so one description serves every Ciu record.
    // C++ initialises it once even when several threads make the first call together.
    static const db::Table<Ciu> t{"CIU",
                                  {
                                      db::text("CIUDAD", &Ciu::ciudad, 7),
                                      // Our width.
                                      db::text("NOMBRE", &Ciu::nombre, 61),
                                  },
                                  {db::unique("CIULLAVE", {"CIUDAD"})}};
    return t;
}

const db::Table<Epr>& Epr::table() {
    // CIUDAD has the width of the key of CIU, and COMPANIA that of the company columns in TRC and
    // DTX. Widen them together, or a code that fits one table may not fit the other.
    static const db::Table<Epr> t{"EPR",
                                  {
                                      db::text("COMPANIA", &Epr::compania, 21),
                                      // Widths of the name and tax number as the report headers take them.
                                      db::text("NOMBRE", &Epr::nombre, 101),
                                      db::text("NIT", &Epr::nit, 21),
                                      db::text("CIUDAD", &Epr::ciudad, 7),
                                  },
                                  {db::unique("EPRLLAVE", {"COMPANIA"})}};
    return t;
}

const db::Table<Dtr>& Dtr::table() {
    // INDICE is the whole key, so a kind is defined once and its INDPORCIA holds for every
    // company.
    static const db::Table<Dtr> t{"DTR",
                                  {
                                      db::text("INDICE", &Dtr::indice, 21),
                                      // Our width, as the description of TRC.
                                      db::text("DESCRIPCION", &Dtr::descripcion, 46),
                                      db::integer("INDPORCIA", &Dtr::indporcia),
                                      db::text("ETIQUETA", &Dtr::etiqueta, 40),
                                  },
                                  {db::unique("DTRLLAVE", {"INDICE"})}};
    return t;
}

const db::Table<Trc>& Trc::table() {
    // The key is the pair: "Oficio" can be listed for companies 01 and 02, but once for each.
    static const db::Table<Trc> t{"TRC",
                                  {
                                      db::text("COMPANIA", &Trc::compania, 21),
                                      db::text("INDICE", &Trc::indice, 21),
                                      db::text("DESCRIPCION", &Trc::descripcion, 46),
                                  },
                                  {db::unique("TRCLLAVE", {"COMPANIA", "INDICE"})}};
    return t;
}

const db::Table<Dts>& Dts::table() {
    // There is no company column. Code "001" can stand under "Oficio" and again under another
    // kind, so a lookup needs both key columns.
    static const db::Table<Dts> t{"DTS",
                                  {
                                      db::text("INDICE", &Dts::indice, 21),
                                      db::text("CODIGO", &Dts::codigo, 21),
                                      db::text("DESCRIPCION", &Dts::descripcion, 151),
                                      db::text("LOGO", &Dts::logo, 255),
                                      db::text("NIT", &Dts::nit, 21),
                                      // Our width: the report header shows 100 characters.
                                      db::text("EMPRESA", &Dts::empresa, 101),
                                      // Our width: the reports show 20 characters.
                                      db::text("CCO_EQV", &Dts::cco_eqv, 21),
                                  },
                                  {db::unique("DTSLLAVE", {"INDICE", "CODIGO"})}};
    return t;
}

const db::Table<Dtx>& Dtx::table() {
    // COMPANIA completes the key: kind "Zona" with code "N" may exist for 01 and for 02 with
    // different texts. A search by kind and code alone can therefore match several rows.
    static const db::Table<Dtx> t{"DTX",
                                  {
                                      db::text("INDICE", &Dtx::indice, 21),
                                      db::text("CODIGO", &Dtx::codigo, 21),
                                      db::text("COMPANIA", &Dtx::compania, 21),
                                      // Our width, as the description of DTS.
                                      db::text("DESCRIPCION", &Dtx::descripcion, 151),
                                      db::text("LOGO", &Dtx::logo, 255),
                                      db::text("NIT", &Dtx::nit, 21),
                                      db::text("EMPRESA", &Dtx::empresa, 101),
                                      db::text("CCO_EQV", &Dtx::cco_eqv, 21),
                                  },
                                  {db::unique("DTXLLAVE", {"INDICE", "CODIGO", "COMPANIA"})}};
    return t;
}

const db::Table<Ofi>& Ofi::table() {
    // Code and description are as wide as CODIGO and DESCRIPCION in DTS.
    static const db::Table<Ofi> t{"OFI",
                                  {
                                      db::text("OFICIO", &Ofi::oficio, 21),
                                      db::text("DESCRIPCION", &Ofi::descripcion, 151),
                                  },
                                  {db::unique("OFILLAVE", {"OFICIO"})}};
    return t;
}

const db::Table<Cco>& Cco::table() {
    // CCOSTO is as wide as CCO_EQV in DTS and DTX, but the description is narrower than their 151.
    static const db::Table<Cco> t{"CCO",
                                  {
                                      // Our width, as the cost centre of the employees.
                                      db::text("CCOSTO", &Cco::ccosto, 21),
                                      db::text("DESCRIPCION", &Cco::descripcion, 61),
                                  },
                                  {db::unique("CCOLLAVE", {"CCOSTO"})}};
    return t;
}

}  // namespace suite
