/*
 * Each table is read with one SELECT, every row is flattened to a line of text, and the lines are
 * sorted, so the order in which an engine returns rows does not count. Two outcomes are then
 * compared as sorted lists, in both directions. The sorting is what the comparison rests on, so
 * rows must reach it through rowsOf.
 */
#include "faults/job_outcome.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace faulttest {

using db::Sql;

namespace {

// Strings are quoted, so the text 'null' stays apart from a null and '5' from the integer 5.
// Doubles are rounded to four decimals: 12.5 gives 12.5000, and a difference of 0.00001 usually
// disappears.
std::string text(const db::Value& value) {
    struct Visitor {
        std::string operator()(db::Null) const { return "null"; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const {
            char out[64];
            std::snprintf(out, sizeof out, "%.4f", v);
            return out;
        }
        std::string operator()(const std::string& v) const { return "'" + v + "'"; }
        std::string operator()(values::Date v) const { return v.digits8(); }
        std::string operator()(values::Time v) const { return std::to_string(v.value()); }
    };
    return std::visit(Visitor{}, value);
}

std::vector<std::string> rowsOf(db::Connection& db, const Sql& statement) {
    std::vector<std::string> out;
    for (const auto& row : db.rows(statement)) {
        std::string line;
        for (const auto& value : row) line += (line.empty() ? "" : " ") + text(value);
        out.push_back(std::move(line));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Duplicates count: a row three times in `from` and once in `in` is reported twice. Both lists
// must be sorted, as set_difference requires.
void missing(const char* what, const std::vector<std::string>& from, const std::vector<std::string>& in,
             const char* verb, std::string& out) {
    std::vector<std::string> only;
    std::set_difference(from.begin(), from.end(), in.begin(), in.end(), std::back_inserter(only));
    if (only.empty()) return;
    out += std::to_string(only.size()) + " " + what + " " + verb + ":\n";
    // The heading carries the full count, but at most five rows are printed.
    for (std::size_t i = 0; i < only.size() && i < 5; ++i) out += "    " + only[i] + "\n";
}

}  // namespace

Outcome outcomeOf(db::Connection& db) {
    Outcome o;
    o.controls = rowsOf(db, Sql{"SELECT CLASE_DOTA, INDICE, CODINDICE, NRO_ETG, FINI, FFIN, FCH_ETG, ESTADO, "
                                "CNT_ETG, VALOR, TOTALEMP FROM DLC"});
    // A null MVI_SALIDA falls to the ELSE and reads 0, like a zero.
    o.lines = rowsOf(db, Sql{"SELECT CLASE_DOTA, EMPLEADO, TLL_DTE, CNT_ETG, VALOR, DIA_PRD, ESTADO, "
                             "CASE WHEN MVI_SALIDA <> 0 THEN 1 ELSE 0 END FROM DLE"});
    o.movements =
        rowsOf(db, Sql{"SELECT COMPANIA, BODEGA, ANO, MES, TRANS, ARTICULO, UNDCIAL, DB_CR, Q_MVMES "
                       "FROM MVM"});
    o.balances = rowsOf(db, Sql{"SELECT COMPANIA, BODEGA, ANO, MES, ARTICULO, TALLA, Q_INICIAL, Q_ENTRADAS, "
                                "Q_SALIDAS, EXIST, SALDO FROM SAI"});
    return o;
}

std::string differences(const Outcome& expected, const Outcome& actual) {
    std::string out;
    // A changed row shows up twice, its expected text as missing and its actual text as extra.
    // Equal outcomes give an empty string.
    auto both = [&](const char* what, const std::vector<std::string>& e, const std::vector<std::string>& a) {
        missing(what, e, a, "missing", out);
        missing(what, a, e, "more than an unbroken run", out);
    };
    both("controls", expected.controls, actual.controls);
    both("lines", expected.lines, actual.lines);
    both("movements", expected.movements, actual.movements);
    both("balances", expected.balances, actual.balances);
    return out;
}

}  // namespace faulttest
