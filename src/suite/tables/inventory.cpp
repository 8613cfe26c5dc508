/*
 * Describes the stock tables by binding columns to struct members, with one shared, lazily built
 * description per struct. Company, warehouse, year and month recur as the leading columns that
 * place calendar rows, balances and movements in the same month. A movement is a header in MVI
 * with lines in MVM that carry the header's identity, and the lines of a month are the source from
 * which the balances in SAI are recalculated. Code columns shared between these tables have equal
 * widths, so they must be widened together.
 */
#include "suite/tables/inventory.hpp"

namespace suite {

// ULT_PRECIO is a single value per article, not a price history: a new price replaces the old one,
// and F_ULT_PRECIO has to be written with it to stay true.
const db::Table<Art>& Art::table() {
    static const db::Table<Art> t{"ART",
                                  {
                                      db::text("ARTICULO", &Art::articulo, 17),
                                      db::text("DESCRIPCION", &Art::descripcion, 61),
                                      db::text("UND", &Art::und, 5),
                                      db::real("ULT_PRECIO", &Art::ult_precio),
                                      db::date("F_ULT_PRECIO", &Art::f_ult_precio),
                                  },
                                  {db::unique("ARTLLAVE", {"ARTICULO"})}};
    return t;
}

// A warehouse code is unique only within its company: "01" may exist in two companies as two
// different warehouses, so a search needs both columns.
const db::Table<Bdg>& Bdg::table() {
    static const db::Table<Bdg> t{"BDG",
                                  {
                                      db::text("COMPANIA", &Bdg::compania, 21),
                                      db::text("BODEGA", &Bdg::bodega, 3),
                                      db::text("NOMBRE", &Bdg::nombre, 41),
                                  },
                                  {db::unique("BDGLLAVE", {"COMPANIA", "BODEGA"})}};
    return t;
}

// DB_CR is seen from the warehouse: a return of endowment is "DB" because stock comes in, and an
// issue is "CR" because it goes out.
const db::Table<Tra>& Tra::table() {
    static const db::Table<Tra> t{"TRA",
                                  {
                                      db::text("TRANS", &Tra::trans, 3),
                                      db::text("DESCRIPCION", &Tra::descripcion, 41),
                                      db::text("DB_CR", &Tra::db_cr, 3),
                                  },
                                  {db::unique("TRALLAVE", {"TRANS"})}};
    return t;
}

// Months are written without a leading zero here but with two digits in SAI, MVI and MVM. March is
// "3" in this table and "03" in those, so the text must be converted before a month is looked up
// across them.
const db::Table<Cai>& Cai::table() {
    static const db::Table<Cai> t{"CAI",
                                  {
                                      db::text("COMPANIA", &Cai::compania, 21),
                                      db::text("BODEGA", &Cai::bodega, 3),
                                      // Year and month as in the movements, as texts of digits.
                                      db::text("ANO", &Cai::ano, 5),
                                      db::text("MES", &Cai::mes, 3),
                                      db::text("ESTADO", &Cai::estado, 2),
                                  },
                                  {db::unique("CAILLAVE", {"COMPANIA", "BODEGA", "ANO", "MES"})}};
    return t;
}

// With an opening stock of 10, entries of 5 and issues of 3, EXIST is 2 and SALDO is 12. Adding
// Q_INICIAL to SALDO would count the opening stock twice. A blank TALLA is still part of the key,
// so an article without sizes has one row per month.
const db::Table<Sai>& Sai::table() {
    static const db::Table<Sai> t{
        "SAI",
        {
            db::text("COMPANIA", &Sai::compania, 21),
            db::text("BODEGA", &Sai::bodega, 3),
            db::text("ANO", &Sai::ano, 5),
            db::text("MES", &Sai::mes, 3),
            db::text("ARTICULO", &Sai::articulo, 17),
            // As the sizes of assignments and delivery lines.
            db::text("TALLA", &Sai::talla, 13),
            db::real("Q_INICIAL", &Sai::q_inicial),
            db::real("Q_ENTRADAS", &Sai::q_entradas),
            db::real("Q_SALIDAS", &Sai::q_salidas),
            // The stock check adds Q_INICIAL and EXIST, so EXIST holds the month's movement only.
            db::real("EXIST", &Sai::exist),
            db::real("SALDO", &Sai::saldo),
        },
        // The stock check sums one month of a warehouse by article; the balance is kept per size.
        {db::unique("SAILLAVE", {"COMPANIA", "BODEGA", "ANO", "MES", "ARTICULO", "TALLA"})}};
    return t;
}

// The database assigns CNSMVI, so the header must be inserted before its lines, which store that
// number. DOCTO keeps only 16 characters of a control number that can have 30, so the identity,
// not DOCTO, is the exact link.
const db::Table<Mvi>& Mvi::table() {
    static const db::Table<Mvi> t{"MVI",
                                  {
                                      db::identity("CNSMVI", &Mvi::cnsmvi),
                                      db::text("COMPANIA", &Mvi::compania, 21),
                                      db::text("BODEGA", &Mvi::bodega, 3),
                                      db::text("ANO", &Mvi::ano, 5),
                                      db::text("MES", &Mvi::mes, 3),
                                      db::text("TRANS", &Mvi::trans, 3),
                                      db::date("F_TRANS", &Mvi::f_trans),
                                      db::text("DOCTO", &Mvi::docto, 17),
                                      db::text("USUARIO", &Mvi::usuario, 31),
                                      db::text("GRUPO", &Mvi::grupo, 5),
                                  },
                                  {}};
    return t;
}

// CNSMVM is the line's own identity, while CNSMVI is a plain integer copied from the header. GRUPO
// here is the group charged and is wider than the user's group of the same name in MVI.
const db::Table<Mvm>& Mvm::table() {
    // UNDCIAL holds at most 4 characters, so a size "MEDIANA" is "MEDI" there and whole in TALLA;
    // match balances by TALLA. IDX_SALDO leaves the size out and is not unique, so one search
    // returns the article's movements in all sizes.
    static const db::Table<Mvm> t{
        "MVM",
        {
            db::identity("CNSMVM", &Mvm::cnsmvm),
            db::text("COMPANIA", &Mvm::compania, 21),
            db::text("BODEGA", &Mvm::bodega, 3),
            db::text("ANO", &Mvm::ano, 5),
            db::text("MES", &Mvm::mes, 3),
            db::integer("CNSMVI", &Mvm::cnsmvi),
            db::text("TRANS", &Mvm::trans, 3),
            db::date("F_TRANS", &Mvm::f_trans),
            db::text("ARTICULO", &Mvm::articulo, 17),
            db::text("DOCTO", &Mvm::docto, 17),
            db::text("CRONOLOGIA", &Mvm::cronologia, 9),
            db::real("Q_MVMES", &Mvm::q_mvmes),
            db::text("UND", &Mvm::und, 5),
            db::text("UNDCIAL", &Mvm::undcial, 5),
            // Ours: the whole size, as the sizes of delivery lines and balances.
            db::text("TALLA", &Mvm::talla, 13),
            db::text("DB_CR", &Mvm::db_cr, 3),
            db::text("UBICACION", &Mvm::ubicacion, 21),
            db::text("AREA", &Mvm::area, 21),
            db::text("DPTO", &Mvm::dpto, 21),
            db::text("GRUPO", &Mvm::grupo, 21),
            db::text("SUBGRUPO", &Mvm::subgrupo, 21),
            db::text("PROYECTO", &Mvm::proyecto, 21),
            db::text("SECCION", &Mvm::seccion, 21),
            db::text("SUCURSAL", &Mvm::sucursal, 21),
            db::text("CCOSTO", &Mvm::ccosto, 21),
            db::text("USUARIO", &Mvm::usuario, 31),
            db::date("FECHA", &Mvm::fecha),
            db::time("HORA", &Mvm::hora),
        },
        {
            // The balance of an article is recalculated from its movements of a warehouse and month.
            db::key("IDX_SALDO", {"COMPANIA", "BODEGA", "ANO", "MES", "ARTICULO"}),
        }};
    return t;
}

}  // namespace suite
