/*
 * Reads the delivery and stock tables whole and describes in words each place where they
 * contradict one another. The entry point at the end runs four checks that share only the
 * connection and the list of messages, so none depends on what another found. Two compare delivery
 * lines with their controls, one follows balances month by month against the movements, and one
 * weighs issued stock against the lines that hold it. Each gathers rows into maps under a common
 * key first and compares afterwards, so a gap on either side shows up. An empty list means that
 * nothing contradicted.
 */
#include "support/invariants.hpp"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <tuple>

#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"

namespace testsupport {

namespace {

using db::Sql;

// Sums of doubles pick up rounding, so 0.1 + 0.2 has to equal 0.3 here. The margin is absolute,
// whatever the size of the amounts.
bool same(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

// For messages only: the stream's default format gives six significant digits and drops trailing
// zeros, so 3.0 reads "3". Comparisons use the doubles themselves.
std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A month as year × 100 + month; nullopt for texts that are not one. Movements may carry the
// month in one digit or two.
std::optional<int> monthOf(const std::string& year, const std::string& month) {
    auto read = [](std::string_view text) -> std::optional<int> {
        text = values::clip(text);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        // from_chars skips no blanks, which is why the leading ones go first. It also stops
        // quietly at the first character that is not a digit, so the end pointer must reach the
        // end of the text: "3x" is refused, not read as 3.
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
        return value;
    };
    auto y = read(year), m = read(month);
    if (!y || !m || *m < 1 || *m > 12) return std::nullopt;
    // "2026" with "3", " 3" or "03" gives 202603 each time. As integers these sort by date across
    // years: 202512 comes before 202601.
    return *y * 100 + *m;
}

void linesHaveTheirControls(db::Connection& db, std::vector<std::string>& out) {
    for (const auto& row : db.rows(Sql{"SELECT CNSDLC, EMPLEADO FROM DLE WHERE NOT EXISTS "
                                       "(SELECT 1 FROM DLC WHERE DLC.CNSDLC = DLE.CNSDLC)"}))
        out.push_back("line of employee " + db::asText(row[1]) + " has no control " + db::asText(row[0]));
    // An employee has at most one line in a control, whatever its element.
    for (const auto& row : db.rows(Sql{"SELECT CNSDLC, EMPLEADO, COUNT(*) FROM DLE GROUP BY CNSDLC, EMPLEADO "
                                       "HAVING COUNT(*) > 1"}))
        out.push_back("employee " + db::asText(row[1]) + " has " + db::asText(row[2]) + " lines in control " +
                      db::asText(row[0]));
}

void controlTotalsMatchLines(db::Connection& db, const InvariantScope& scope, std::vector<std::string>& out) {
    struct Sums {
        // The line count is a double so that it goes through same() like the two amounts.
        double quantity = 0, value = 0, lines = 0;
    };
    std::map<std::string, Sums> sums;
    for (const auto& row :
         db.rows(Sql{"SELECT CNSDLC, SUM(CNT_ETG), SUM(VALOR), COUNT(*) FROM DLE GROUP BY CNSDLC"}))
        sums[db::asText(row[0])] = {db::asReal(row[1]), db::asReal(row[2]), db::asReal(row[3])};
    for (const auto& control : db::select<suite::Dlc>(db)) {
        bool closed = values::clip(control.estado) == "1";
        // Other controls may carry totals that differ from their lines; they are held to them once
        // closed, or when the caller lists them as generated.
        if (!closed && !scope.generated.count(control.cnsdlc)) continue;
        // A control without lines gets zeros from operator[], so its totals must be zero too. With
        // lines of 3 and 2 worth 10 and 5, the control must say 5/15/2.
        const Sums& s = sums[control.cnsdlc];
        if (!same(control.cnt_etg, s.quantity) || !same(control.valor, s.value) ||
            !same(control.totalemp, s.lines))
            out.push_back("control " + control.cnsdlc + (closed ? " (closed)" : " (generated)") + " totals " +
                          number(control.cnt_etg) + "/" + number(control.valor) + "/" +
                          number(control.totalemp) + " but its lines " + number(s.quantity) + "/" +
                          number(s.value) + "/" + number(s.lines));
    }
}

void balancesFollowMovements(db::Connection& db, std::vector<std::string>& out) {
    // Balance rows by company, warehouse, article and size, then month.
    using Item = std::tuple<std::string, std::string, std::string, std::string>;
    std::map<Item, std::map<int, suite::Sai>> balances;
    for (auto& row : db::select<suite::Sai>(db)) {
        auto month = monthOf(row.ano, row.mes);
        Item item{row.compania, row.bodega, row.articulo, row.talla};
        if (!month) {
            out.push_back("balance of " + row.articulo + " has no month: '" + row.ano + "' '" + row.mes +
                          "'");
            continue;
        }
        // Months are compared as numbers, so rows for "3" and "03" of one item count as two
        // balances of the same month. The later row replaces the earlier one in the checks below.
        if (balances[item].count(*month))
            out.push_back("article " + row.articulo + " size '" + row.talla + "' has two balances in " +
                          std::to_string(*month));
        balances[item][*month] = std::move(row);
    }

    // What moved, counted for the whole size that the movement carries.
    struct Moved {
        double in = 0, out = 0;
    };
    std::map<Item, std::map<int, Moved>> moved;
    for (const auto& row :
         db.rows(Sql{"SELECT COMPANIA, BODEGA, ARTICULO, TALLA, ANO, MES, DB_CR, SUM(Q_MVMES) FROM MVM "
                     "GROUP BY COMPANIA, BODEGA, ARTICULO, TALLA, ANO, MES, DB_CR"})) {
        std::string company = db::asText(row[0]), warehouse = db::asText(row[1]),
                    article = db::asText(row[2]);
        std::string size{values::clip(db::asText(row[3]))};
        auto month = monthOf(db::asText(row[4]), db::asText(row[5]));
        if (!month) {
            out.push_back("movement of " + article + " has no month");
            continue;
        }
        // The entry is made before the nature is looked at, so a movement of any nature calls for
        // a balance in its month.
        Moved& m = moved[{company, warehouse, article, size}][*month];
        std::string nature = values::upper(values::clip(db::asText(row[6])));
        // Adds rather than assigns: the query groups by the month's text, so "3" and "03" arrive
        // as separate rows of one month.
        if (nature == "DB") m.in += db::asReal(row[7]);
        if (nature == "CR") m.out += db::asReal(row[7]);
    }

    for (const auto& [item, months] : moved)
        for (const auto& [month, m] : months)
            if (!balances.count(item) || !balances[item].count(month))
                out.push_back("article " + std::get<2>(item) + " size '" + std::get<3>(item) + "' moved in " +
                              std::to_string(month) + " but has no balance there");

    for (const auto& [item, months] : balances) {
        const std::string what = "balance of " + std::get<2>(item) + " size '" + std::get<3>(item) + "' in ";
        // Starts again for each item, so the opening of an item's first balance is not compared
        // with anything.
        const suite::Sai* before = nullptr;
        for (const auto& [month, row] : months) {
            const std::string where = what + std::to_string(month);
            // Stays at zero when nothing moved, and the balance must then count no entries and no
            // issues.
            Moved m;
            if (moved.count(item) && moved[item].count(month)) m = moved[item][month];
            if (!same(row.q_entradas, m.in) || !same(row.q_salidas, m.out))
                out.push_back(where + " counts " + number(row.q_entradas) + " in and " +
                              number(row.q_salidas) + " out, its movements " + number(m.in) + " and " +
                              number(m.out));
            // EXIST is the month's net movement and SALDO its close: opening with 10, 5 in and 8
            // out give -3 and 7, and the next balance must open with 7.
            if (!same(row.exist, row.q_entradas - row.q_salidas))
                out.push_back(where + " moved " + number(row.exist) + ", not its entries less its issues");
            if (!same(row.saldo, row.q_inicial + row.exist))
                out.push_back(where + " closes with " + number(row.saldo) + ", not its opening " +
                              number(row.q_inicial) + " plus " + number(row.exist));
            // The map runs in month order, so this is the item's previous balance row, which may
            // lie several months back. The pointer stays valid because the loop adds nothing to
            // the map.
            if (before && !same(row.q_inicial, before->saldo))
                out.push_back(where + " opens with " + number(row.q_inicial) +
                              ", the month before closed with " + number(before->saldo));
            before = &row;
        }
    }
}

void noStockIssuedTwice(db::Connection& db, std::vector<std::string>& out) {
    for (const auto& row :
         db.rows(Sql{"SELECT CNSDLC, EMPLEADO, MVI_SALIDA FROM DLE WHERE MVI_SALIDA <> "}
                 << 0 << " AND NOT EXISTS (SELECT 1 FROM MVI WHERE MVI.CNSMVI = DLE.MVI_SALIDA)"))
        out.push_back("line of employee " + db::asText(row[1]) + " in control " + db::asText(row[0]) +
                      " was issued by document " + db::asText(row[2]) + ", which does not exist");

    // Quantities issued less returned, by company, warehouse, article and size, against the
    // quantities of the lines that hold their stock, counted where their issue took it from: a
    // line issued twice, a line gone without its stock, a line whose quantity or size changed
    // without its stock, or stock that came back to another company or warehouse than the one
    // it left, each leave a difference.
    using Key = std::tuple<std::string, std::string, std::string, std::string>;
    auto describe = [](const Key& key) {
        return "article " + std::get<2>(key) + " size '" + std::get<3>(key) + "' of company " +
               std::get<0>(key) + " warehouse " + std::get<1>(key);
    };
    std::map<Key, double> net;
    for (const auto& row :
         db.rows(Sql{"SELECT COMPANIA, BODEGA, ARTICULO, TALLA, DB_CR, SUM(Q_MVMES) FROM MVM GROUP BY "
                     "COMPANIA, BODEGA, ARTICULO, TALLA, DB_CR"})) {
        std::string nature = values::upper(values::clip(db::asText(row[4])));
        Key key{db::asText(row[0]), db::asText(row[1]), db::asText(row[2]),
                std::string{values::clip(db::asText(row[3]))}};
        // Signs run from the warehouse's side: an issue of 3 and a return of 1 leave 2 outside,
        // which the lines must hold. All of MVM takes part, so a receipt of 5 tied to no line
        // leaves -5 and is reported.
        if (nature == "CR") net[key] += db::asReal(row[5]);
        if (nature == "DB") net[key] -= db::asReal(row[5]);
    }
    std::map<std::string, std::string> articleOf;  // element → the article its stock moves as
    for (const auto& element : db::select<suite::Cdt>(db)) {
        std::string_view article = values::clip(element.articulo);
        // An element without an article of its own moves under its own code.
        articleOf[element.clase_dota] =
            std::string{article.empty() ? values::clip(element.clase_dota) : article};
    }
    std::map<Key, double> held;
    // The join takes company and warehouse from the issue document, and drops lines whose
    // MVI_SALIDA matches none.
    for (const auto& row : db.rows(
             Sql{"SELECT MVI.COMPANIA, MVI.BODEGA, DLE.CLASE_DOTA, DLE.TLL_DTE, SUM(DLE.CNT_ETG) FROM DLE "
                 "JOIN MVI ON MVI.CNSMVI = DLE.MVI_SALIDA GROUP BY MVI.COMPANIA, MVI.BODEGA, DLE.CLASE_DOTA, "
                 "DLE.TLL_DTE"})) {
        std::string element = db::asText(row[2]);
        std::string article = articleOf.count(element) ? articleOf[element] : element;
        Key key{db::asText(row[0]), db::asText(row[1]), article,
                std::string{values::clip(db::asText(row[3]))}};
        // Several elements may share one article, so their lines add up under one key.
        held[key] += db::asReal(row[4]);
    }
    // A key with no movements reads as zero here, so lines holding stock that never left are
    // reported.
    for (const auto& [key, quantity] : held)
        if (!same(net[key], quantity))
            out.push_back("lines of " + describe(key) + " hold " + number(quantity) +
                          " of issued stock, but " + number(net[key]) + " left the warehouse");
    // The opposite direction: stock outside that no line accounts for. Keys whose issues were
    // fully returned come to zero and pass.
    for (const auto& [key, quantity] : net)
        if (!same(quantity, 0) && !held.count(key))
            out.push_back(number(quantity) + " of " + describe(key) + " left the warehouse for no line");
}

}  // namespace

// Runs every check even after one has found something, so a single cause can yield several
// messages, in the order of the calls.
std::vector<std::string> invariantViolations(db::Connection& db, const InvariantScope& scope) {
    std::vector<std::string> out;
    linesHaveTheirControls(db, out);
    controlTotalsMatchLines(db, scope, out);
    balancesFollowMovements(db, out);
    noStockIssuedTwice(db, out);
    return out;
}

}  // namespace testsupport
