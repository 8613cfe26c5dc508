#pragma once
// The inventory side's answers about one article: its balance after a movement, its stock in a
// size and its last price.
//
// The balances (SAI) are kept per company, warehouse, year, month, article and size. A month of a
// balance row holds the opening stock (Q_INICIAL), what came in and went out during the month, the
// movement of the month (EXIST, entries less issues) and the closing balance (SALDO, opening plus
// movement). A month that has no row for an article and size still has a stock: the closing
// balance of the latest earlier month that has one.
//
// All three run on the calling thread, on its connection, inside the caller's transaction when it
// has one. They show nothing to the user; a failed statement throws db::Error.

#include <string>
#include <string_view>

#include "suite/context.hpp"

namespace qvlqfi {

// PTR: the movement just written, as the balance routine is told of it.
struct Ptr {
    std::string trans;           // PTR:TRANS transaction code of the movement
    std::string articulo;        // PTR:ARTICULO article moved
    std::string ubicacion;       // PTR:UBICACION location charged (blank here)
    std::string idtercero;       // PTR:IDTERCERO third party (blank here)
    std::string ccosto;          // PTR:CCOSTO cost centre charged (blank here)
    std::string area;            // PTR:AREA area charged (blank here)
    std::string dpto;            // PTR:DPTO department charged (blank here)
    std::string grupo;           // PTR:GRUPO group charged (blank here)
    std::string subgrupo;        // PTR:SUBGRUPO subgroup charged (blank here)
    std::string seccion;         // PTR:SECCION section charged (blank here)
    std::string sucursal;        // PTR:SUCURSAL branch charged (blank here)
    std::string proyecto;        // PTR:PROYECTO project charged (blank here)
    std::string lotenrointerno;  // PTR:LOTENROINTERNO internal lot number (blank here)
    double valor = 0;            // PTR:VALOR quantity moved
    std::string tipo;            // PTR:TIPO "CR" issue, "DB" return
};

// SALDOARTAB: brings the balances of `movement.articulo` in `warehouse` up to date for the month
// `year` (digits) and `month` (one or two digits), after a movement line (MVM) of that month was
// written. The month is recalculated from its movement lines, for every company and size that has
// a balance row or a movement there: the lines marked "DB" come in, those marked "CR" go out, and
// each line counts for its whole size (MVM:TALLA), so that two sizes that share their first four
// characters keep balances of their own. A month without a row opens with the previous month's closing
// balance; a month that has one keeps its opening stock. The later months of the same article and size then
// open with the closing balance before them. The routine keeps nothing between calls, so a writer
// needs no work records of its own for it. `option` is the writer's option byte (the recording
// form hands its debug flag); what it asks for is the inventory side's, and this routine shows
// nothing for it.
void saldoartab(suite::Context& ctx, const Ptr& movement, std::string_view warehouse, std::string_view year,
                std::string_view month, int option = 0);

}  // namespace qvlqfi

namespace qvco9 {

// QVCO9:VERIFICAEXISTDTE: the stock of `article` in `size` (sizes compare without trailing blanks;
// blank is the size of an article without sizes) for the user's company GLO:CIAUSR and warehouse
// GLO:BODEGA (every warehouse of the company, each with its own balance, when it is blank) in the
// month that GLO:ANO and GLO:MES name, which the caller sets first; when they are blank, in the
// latest month on record. 0 when the article has no balance in that size up to that month.
double verificaexistdte(suite::Context& ctx, std::string_view article, std::string_view size);

// QVCO9:ULTIMOPRECIO: the last price of `article` (ART:ULT_PRECIO), the unit value of deliveries
// with inventory handling; 0 for an article not in ART. Prices are kept per article, so `size`
// does not change it; `priceKind` is the kind of price asked for, "01" the last purchase price,
// the only kind this inventory keeps, so every kind is answered with it.
double ultimoprecio(suite::Context& ctx, std::string_view article, std::string_view size,
                    std::string_view priceKind);

}  // namespace qvco9
