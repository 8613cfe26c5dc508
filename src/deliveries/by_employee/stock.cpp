/*
 * Answers the stock figure for one article from one of two sources, picked by a setting: the
 * inventory service, or a sum over the monthly balance rows.
 */
#include "deliveries/by_employee/stock.hpp"

#include "runtime/values/text.hpp"
#include "suite/services/article_stock.hpp"
#include "suite/services/qvlq.hpp"

namespace qvdt::by_employee {

using db::Sql;

double employeeStock(Context& ctx, std::string_view article, std::string_view size, bool bySize) {
    std::string balances = qvlq::leervsv(ctx, "INVENTARIO_SAI", 0,
                                         "Indica si maneja inventario por articulos", "Alfanumerica", "N");
    // This branch passes the size on regardless of bySize, which matters only for the sum below.
    if (values::clip(balances) == "N") return qvco9::verificaexistdte(ctx, article, size);
    const auto& glo = ctx.glo;
    // SUM without grouping returns a row even when no balance matches, its value then being NULL.
    Sql sum = Sql{"SELECT SUM(Q_INICIAL + EXIST) FROM SAI WHERE COMPANIA = "}
              << glo.ciausr << " AND BODEGA = " << glo.bodega << " AND ANO = " << glo.ano
              << " AND MES = " << glo.mes << " AND ARTICULO = " << std::string{article};
    if (bySize) sum << " AND TALLA = " << std::string{values::clip(size)};
    auto row = ctx.db().firstRow(sum);
    return row ? db::asReal((*row)[0]) : 0;
}

}  // namespace qvdt::by_employee
