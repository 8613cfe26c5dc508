/*
 * Binds six row structs to database tables by pairing each column name with a pointer to the
 * member that holds its value, then lists the keys of the table. Every table() builds its
 * description once and returns that same object on later calls. The rows are linked by value: an
 * element code runs from the catalogue through rules and assignments into controls and lines, and
 * a control number ties lines to their control. Columns carrying the same code have equal widths
 * across these tables, so a width must be changed in all of them together.
 */
#include "suite/tables/endowment.hpp"

namespace suite {

// The description is a function-local static: it is built on the first call, once even if several
// threads arrive together, and the returned reference stays valid until the program ends. The
// other table() methods work the same way.
const db::Table<Cdt>& Cdt::table() {
    // A text width is one more than the longest value: the one-character SEXO is declared with 2,
    // and CLASE_DOTA with 13 takes codes of up to 12 characters. Keys name their columns by
    // string, so the compiler does not notice when a column is renamed and its key is not.
    static const db::Table<Cdt> t{"CDT",
                                  {
                                      db::text("CLASE_DOTA", &Cdt::clase_dota, 13),
                                      db::text("DESCRIPCION", &Cdt::descripcion, 61),
                                      db::text("SEXO", &Cdt::sexo, 2),
                                      db::real("VLR_UNIT", &Cdt::vlr_unit),
                                      db::integer("IND_PER", &Cdt::ind_per),
                                      db::text("TP_ASIG", &Cdt::tp_asig, 11),
                                      db::text("INDESTRUADM", &Cdt::indestruadm, 2),
                                      db::text("INDICE", &Cdt::indice, 21),
                                      db::text("INDNROSALMIN", &Cdt::indnrosalmin, 2),
                                      db::real("DIA_MIN", &Cdt::dia_min),
                                      db::real("TOP_SLR", &Cdt::top_slr),
                                      db::real("CNT_EXIS", &Cdt::cnt_exis),
                                      db::text("ARTICULO", &Cdt::articulo, 17),
                                      db::text("TIPOELEMENTO", &Cdt::tipoelemento, 21),
                                      db::text("COLOR", &Cdt::color, 21),
                                      db::integer("PERIODICIDAD", &Cdt::periodicidad),
                                  },
                                  {db::unique("CDTLLAVE", {"CLASE_DOTA"})}};
    return t;
}

// An element can have many rules, but only one for a given kind and code. DIA_MIN, TOP_SLR,
// INDNROSALMIN and PERIODICIDAD are stored here separately from the catalogue columns of the same
// names, so a rule can differ from its element.
const db::Table<Drs>& Drs::table() {
    // Both keys hold the same three columns, because an ordered key narrows a search by its
    // leading columns: DRSLLAVE serves a known element, DRSLLAVE1 a known kind and code.
    static const db::Table<Drs> t{"DRS",
                                  {
                                      db::text("CLASE_DOTA", &Drs::clase_dota, 13),
                                      db::text("INDICE", &Drs::indice, 21),
                                      db::text("CODINDICE", &Drs::codindice, 21),
                                      db::real("DIA_MIN", &Drs::dia_min),
                                      db::real("TOP_SLR", &Drs::top_slr),
                                      db::date("ULT_ETG", &Drs::ult_etg),
                                      db::text("INDNROSALMIN", &Drs::indnrosalmin, 2),
                                      db::integer("PERIODICIDAD", &Drs::periodicidad),
                                  },
                                  {
                                      db::unique("DRSLLAVE", {"CLASE_DOTA", "INDICE", "CODINDICE"}),
                                      // The rules of one structure code, with a locator on the element.
                                      db::key("DRSLLAVE1", {"INDICE", "CODINDICE", "CLASE_DOTA"}),
                                  }};
    return t;
}

// The unique key allows one row per employee and element whatever the size, contract or state. A
// new size therefore changes the existing row, and an inactive assignment still occupies its pair.
const db::Table<Dte>& Dte::table() {
    // The column default of ESTADO repeats the initial value 1 of the member, so a row counts as
    // active whichever of the two supplies the state. Change both together.
    static const db::Table<Dte> t{
        "DTE",
        {
            db::text("EMPLEADO", &Dte::empleado, 21),
            db::text("CLASE_DOTA", &Dte::clase_dota, 13),
            db::text("TALLA", &Dte::talla, 13),
            db::real("CANTIDAD", &Dte::cantidad),
            db::date("ULT_ETG", &Dte::ult_etg),
            db::integer("ESTADO", &Dte::estado).defaultsTo(db::Value{std::int64_t{1}}),
            db::date("FECHA_ESTADO", &Dte::fecha_estado),
            db::text("OBSERVACION", &Dte::observacion, 255),
            db::text("CDGCIA", &Dte::cdgcia, 21),
            db::text("NROCONTRATO", &Dte::nrocontrato, 21),
        },
        {
            db::unique("DTELLAVE", {"EMPLEADO", "CLASE_DOTA"}),
            db::key("DTELLAVE1", {"CLASE_DOTA", "EMPLEADO"}),
        }};
    return t;
}

// CNT_ETG, VALOR and TOTALEMP repeat what the lines in DLE add up to, so code that changes lines
// must bring them up to date. Three lines of 2 units, each line worth 50, give 6, 150 and 3.
const db::Table<Dlc>& Dlc::table() {
    // NRO_ETG is text of at most two characters, so it compares as text: "10" sorts before "9".
    // Code that looks for the highest delivery number has to compare the values as numbers.
    static const db::Table<Dlc> t{"DLC",
                                  {
                                      db::text("CNSDLC", &Dlc::cnsdlc, 31),
                                      db::text("CLASE_DOTA", &Dlc::clase_dota, 13),
                                      db::text("INDICE", &Dlc::indice, 21),
                                      db::text("CODINDICE", &Dlc::codindice, 21),
                                      db::date("FCH_ETG", &Dlc::fch_etg),
                                      db::date("FINI", &Dlc::fini),
                                      db::date("FFIN", &Dlc::ffin),
                                      db::text("NRO_ETG", &Dlc::nro_etg, 3),
                                      db::real("CNT_ETG", &Dlc::cnt_etg),
                                      db::real("VALOR", &Dlc::valor),
                                      db::real("TOTALEMP", &Dlc::totalemp),
                                      db::text("ESTADO", &Dlc::estado, 2),
                                  },
                                  {
                                      db::unique("DLCLLAVE", {"CNSDLC"}),
                                      db::key("DLCLLAVE1", {"CLASE_DOTA", "CNSDLC"}),
                                      // The delivery reports select the controls of a period exactly.
                                      db::key("IDX_PERIODO", {"FINI", "FFIN"}),
                                      // The transfer file and some reports select by a range of dates.
                                      db::key("IDX_FCH_ETG", {"FCH_ETG"}),
                                  }};
    return t;
}

// One control covers one element, so CNSDLC and EMPLEADO are enough to identify a line, and an
// employee appears at most once in a control. The organisational columns are copies, so a later
// move of the employee to another cost centre leaves old lines under the former one.
const db::Table<Dle>& Dle::table() {
    // SUC_CIA has no member of its own: it is a second name for SUCURSAL, whose value sits in
    // Dle::sucursal. With no member pointer to deduce the row type from, twin needs Dle spelled
    // out.
    static const db::Table<Dle> t{
        "DLE",
        {
            db::text("CNSDLC", &Dle::cnsdlc, 31),
            db::text("EMPLEADO", &Dle::empleado, 21),
            db::text("CLASE_DOTA", &Dle::clase_dota, 13),
            db::text("INDICE", &Dle::indice, 21),
            db::text("CODINDICE", &Dle::codindice, 21),
            db::date("FCH_ETG", &Dle::fch_etg),
            db::text("APELLIDO", &Dle::apellido, 161),
            db::text("SEXO", &Dle::sexo, 2),
            db::text("CCOSTO", &Dle::ccosto, 21),
            db::text("OFICIO", &Dle::oficio, 21),
            db::text("NRO_ETG", &Dle::nro_etg, 3),
            db::real("CNT_ETG", &Dle::cnt_etg),
            db::text("TLL_DTE", &Dle::tll_dte, 13),
            db::date("FCH_RET", &Dle::fch_ret),
            db::real("DIA_PRD", &Dle::dia_prd),
            db::real("VALOR", &Dle::valor),
            db::text("COMPANIA", &Dle::compania, 21),
            db::text("TIPO_NOM", &Dle::tipo_nom, 5),
            db::text("CLASE_NOM", &Dle::clase_nom, 5),
            db::text("COD_NOM3", &Dle::cod_nom3, 5),
            db::text("COD_NOM4", &Dle::cod_nom4, 5),
            db::text("REL_LABORAL", &Dle::rel_laboral, 21),
            db::text("REL_SINDICAL", &Dle::rel_sindical, 21),
            db::text("AREA", &Dle::area, 21),
            db::text("DPTO", &Dle::dpto, 21),
            db::text("GRUPO", &Dle::grupo, 21),
            db::text("SUBGRUPO", &Dle::subgrupo, 21),
            db::text("UBICACION", &Dle::ubicacion, 21),
            db::text("NIVEL", &Dle::nivel, 21),
            db::text("SECCION", &Dle::seccion, 21),
            db::text("SUCURSAL", &Dle::sucursal, 21),
            db::text("CLASE_EMP", &Dle::clase_emp, 21),
            db::text("DIVISION", &Dle::division, 21),
            db::text("SUBDIVISION", &Dle::subdivision, 21),
            db::text("PROYECTO", &Dle::proyecto, 21),
            db::text("ESTADO", &Dle::estado, 2),
            db::text("OBSERVACION", &Dle::observacion, 12001),
            // Our column: a line's stock leaves the warehouse at most once, and comes back only
            // when it left.
            db::integer("MVI_SALIDA", &Dle::mvi_salida),
            // One classification window of the delivery reports names the branch by this name.
            db::twin<Dle>("SUC_CIA", "SUCURSAL"),
        },
        {
            db::unique("DLELLAVE", {"CNSDLC", "EMPLEADO"}),
            // The deliveries of one employee, and of one assignment (employee and element), by date.
            db::key("DLELLAVE1", {"EMPLEADO", "CLASE_DOTA", "FCH_ETG"}),
            // Stock and pending quantities are summed by element and size.
            db::key("IDX_CLASE_DOTA", {"CLASE_DOTA", "TLL_DTE"}),
            // The transfer file selects the lines of a range of delivery dates.
            db::key("IDX_FCH_ETG", {"FCH_ETG"}),
            // The delivery reports by cost centre select a range of cost centres.
            db::key("IDX_CCOSTO", {"CCOSTO"}),
        }};
    return t;
}

// The key compares starts only. Periods of 1 to 31 January and 15 January to 14 February both
// satisfy it, so code that needs periods without overlap must compare F_FIN as well.
const db::Table<Cpdt>& Cpdt::table() {
    static const db::Table<Cpdt> t{"CPDT",
                                   {
                                       db::date("F_INI", &Cpdt::f_ini),
                                       db::date("F_FIN", &Cpdt::f_fin),
                                       // Our width: a one-character state.
                                       db::text("ESTADO", &Cpdt::estado, 2),
                                   },
                                   // Our key: the calendar is read in the order of its starts,
                                   // and two periods never start on the same day.
                                   {db::unique("CPDTLLAVE", {"F_INI"})}};
    return t;
}

}  // namespace suite
