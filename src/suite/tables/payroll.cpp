#include "suite/tables/payroll.hpp"

namespace suite {

const db::Table<Tnm>& Tnm::table() {
    static const db::Table<Tnm> t{"TNM",
                                  {
                                      db::text("TIPO_NOM", &Tnm::tipo_nom, 5),
                                      db::text("DESCRIPCION", &Tnm::descripcion, 41),
                                      db::real("FACTOR1", &Tnm::factor1),
                                      db::real("FACTOR2", &Tnm::factor2),
                                      db::real("FACTOR3", &Tnm::factor3),
                                  },
                                  {db::unique("TNMLLAVE", {"TIPO_NOM"})}};
    return t;
}

const db::Table<Hsl>& Hsl::table() {
    static const db::Table<Hsl> t{"HSL",
                                  {
                                      db::text("EMPLEADO", &Hsl::empleado, 21),
                                      db::date("FECHA", &Hsl::fecha),
                                      db::real("VALOR", &Hsl::valor),
                                      // Our widths for the three codes.
                                      db::text("TEXTO1", &Hsl::texto1, 5),
                                      db::text("IND1", &Hsl::ind1, 2),
                                      db::text("IND2", &Hsl::ind2, 2),
                                  },
                                  // The current row of an employee is the one with the latest date.
                                  {db::unique("HSLLLAVE", {"EMPLEADO", "FECHA"})}};
    return t;
}

const db::Table<Esso>& Esso::table() {
    static const db::Table<Esso> t{"ESSO",
                                   {
                                       db::text("ANO", &Esso::ano, 5),
                                       db::text("CONCEPTO", &Esso::concepto, 21),
                                       db::real("VALOR", &Esso::valor),
                                   },
                                   {db::unique("ESSOLLAVE", {"ANO", "CONCEPTO"})}};
    return t;
}

const db::Table<Vsy>& Vsy::table() {
    // Only the legal minimum salary is named; the two reals that follow it are read by position
    // (the company's, then the agreement's), and are named here for what they hold.
    static const db::Table<Vsy> t{"VSY",
                                  {
                                      db::text("COMPANIA", &Vsy::compania, 21),
                                      db::real("SAL_MIN_LEGA", &Vsy::sal_min_lega),
                                      db::real("SAL_MIN_EMPR", &Vsy::sal_min_empr),
                                      db::real("SAL_MIN_CONV", &Vsy::sal_min_conv),
                                  },
                                  {db::unique("VSYLLAVE", {"COMPANIA"})}};
    return t;
}

}  // namespace suite
