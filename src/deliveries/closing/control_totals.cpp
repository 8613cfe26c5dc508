#include "deliveries/closing/control_totals.hpp"

#include "runtime/db/sql.hpp"

namespace qvdt {

using db::Sql;

namespace {

const std::string kClosed = "1";

// The totals of the control from its lines, as assignments of an UPDATE of DLC.
Sql quantityAndCount() {
    return Sql{
        "CNT_ETG = (SELECT COALESCE(SUM(DLE.CNT_ETG), 0) FROM DLE WHERE DLE.CNSDLC = DLC.CNSDLC), "
        "TOTALEMP = (SELECT COUNT(*) FROM DLE WHERE DLE.CNSDLC = DLC.CNSDLC)"};
}
Sql allTotals() {
    return Sql{quantityAndCount()}
           << ", VALOR = (SELECT COALESCE(SUM(DLE.VALOR), 0) FROM DLE WHERE DLE.CNSDLC = DLC.CNSDLC)";
}

// Waits for and then holds, to the end of the caller's transaction, the control's row: a
// generation that is writing the control's lines commits them first, and the statements after
// this one see them. False when the control is not there.
bool lockControl(db::Connection& connection, const std::string& cnsdlc) {
    return connection
        .firstRow(Sql{"SELECT CNSDLC FROM DLC WHERE CNSDLC = "} << cnsdlc << connection.dialect().lockRows())
        .has_value();
}

}  // namespace

bool recountQuantities(db::Connection& connection, const std::string& cnsdlc) {
    return connection.execute(Sql{"UPDATE DLC SET "} << quantityAndCount() << " WHERE CNSDLC = " << cnsdlc) >
           0;
}

bool closeControl(db::Connection& connection, const std::string& cnsdlc) {
    if (!lockControl(connection, cnsdlc)) return false;
    connection.execute(Sql{"UPDATE DLE SET ESTADO = "} << kClosed << " WHERE CNSDLC = " << cnsdlc);
    return connection.execute(Sql{"UPDATE DLC SET "} << allTotals() << ", ESTADO = " << kClosed
                                                     << " WHERE CNSDLC = " << cnsdlc) > 0;
}

bool reopenControl(db::Connection& connection, const std::string& cnsdlc) {
    if (!lockControl(connection, cnsdlc)) return false;
    connection.execute(Sql{"UPDATE DLE SET ESTADO = "} << std::string{} << " WHERE CNSDLC = " << cnsdlc
                                                       << " AND ESTADO = " << kClosed);
    return connection.execute(Sql{"UPDATE DLC SET "} << allTotals() << ", ESTADO = " << std::string{}
                                                     << " WHERE CNSDLC = " << cnsdlc
                                                     << " AND ESTADO = " << kClosed) > 0;
}

}  // namespace qvdt
