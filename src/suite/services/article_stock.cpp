#include "suite/services/article_stock.hpp"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "runtime/db/connection.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/tables/inventory.hpp"

namespace {

using db::Sql;

// A month as one comparable number, year × 100 + month; nullopt when the texts are not a month.
std::optional<int> monthNumber(std::string_view year, std::string_view month) {
    auto number = [](std::string_view text) -> std::optional<int> {
        text = values::clip(text);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
        return value;
    };
    auto y = number(year);
    auto m = number(month);
    if (!y || !m || *m < 1 || *m > 12) return std::nullopt;
    return *y * 100 + *m;
}

std::string twoDigits(int month) {
    return (month < 10 ? "0" : "") + std::to_string(month);
}

// The balance rows of one article and size, one per month, oldest first.
using Months = std::vector<suite::Sai>;

int monthOf(const suite::Sai& row) {
    return monthNumber(row.ano, row.mes).value_or(0);
}

// The closing balance of the latest month up to `asked` (every month when nullopt); 0 when none.
double balanceUpTo(const Months& months, std::optional<int> asked) {
    double balance = 0;
    for (const auto& row : months) {
        if (asked && monthOf(row) > *asked) break;
        balance = row.saldo;
    }
    return balance;
}

}  // namespace

namespace qvlqfi {

void saldoartab(suite::Context& ctx, const Ptr& movement, std::string_view warehouse, std::string_view year,
                std::string_view month, int /*option*/) {
    auto asked = monthNumber(year, month);
    if (!asked) return;  // a movement without a month has no balance to bring up to date
    const std::string article{values::clip(movement.articulo)};
    const std::string bodega{values::clip(warehouse)};
    const std::string ano = std::to_string(*asked / 100);
    const std::string mes = twoDigits(*asked % 100);
    auto& conn = ctx.db();
    db::Transaction tx{conn};

    // Every balance row of the article in the warehouse, by company and size.
    std::map<std::pair<std::string, std::string>, Months> balances;
    for (auto& row :
         db::select<suite::Sai>(conn, Sql{" WHERE BODEGA = "} << bodega << " AND ARTICULO = " << article))
        balances[{row.compania, row.talla}].push_back(std::move(row));
    for (auto& [key, months] : balances)
        std::sort(months.begin(), months.end(),
                  [](const suite::Sai& a, const suite::Sai& b) { return monthOf(a) < monthOf(b); });

    // What came in and went out in the month, by company and the whole size that the lines
    // carry. Lines carry the month in two digits; one written with a single digit counts for the
    // same month.
    struct Moved {
        double in = 0;
        double out = 0;
    };
    std::map<std::pair<std::string, std::string>, Moved> bySize;
    for (const auto& row :
         conn.rows(Sql{"SELECT COMPANIA, TALLA, DB_CR, SUM(Q_MVMES) FROM MVM WHERE BODEGA = "}
                   << bodega << " AND ANO = " << ano << " AND MES IN (" << mes << ", "
                   << std::to_string(*asked % 100) << ")"
                   << " AND ARTICULO = " << article << " GROUP BY COMPANIA, TALLA, DB_CR")) {
        std::string nature = values::upper(values::clip(db::asText(row[2])));
        Moved& m = bySize[{db::asText(row[0]), std::string{values::clip(db::asText(row[1]))}}];
        if (nature == "DB") m.in += db::asReal(row[3]);
        if (nature == "CR") m.out += db::asReal(row[3]);
    }
    std::set<std::pair<std::string, std::string>> keys;
    for (const auto& [key, months] : balances)
        for (const auto& row : months)
            if (monthOf(row) == *asked) keys.insert(key);
    for (const auto& [key, m] : bySize) keys.insert(key);

    for (const auto& key : keys) {
        Months& months = balances[key];
        auto at = std::find_if(months.begin(), months.end(),
                               [&](const auto& row) { return monthOf(row) >= *asked; });
        bool exists = at != months.end() && monthOf(*at) == *asked;
        if (!exists) {
            suite::Sai fresh;
            fresh.compania = key.first;
            fresh.bodega = bodega;
            fresh.ano = ano;
            fresh.mes = mes;
            fresh.articulo = article;
            fresh.talla = key.second;
            fresh.q_inicial = at == months.begin() ? 0 : std::prev(at)->saldo;
            at = months.insert(at, fresh);
        }
        const Moved m = bySize.count(key) ? bySize.at(key) : Moved{};
        at->q_entradas = m.in;
        at->q_salidas = m.out;
        at->exist = m.in - m.out;
        at->saldo = at->q_inicial + at->exist;
        if (exists)
            db::update(conn, *at);
        else
            db::insert(conn, *at);
        // The months after it open with the balance that this one closes with.
        for (auto later = std::next(at); later != months.end(); ++later) {
            double opening = std::prev(later)->saldo;
            if (later->q_inicial == opening && later->saldo == opening + later->exist) continue;
            later->q_inicial = opening;
            later->saldo = opening + later->exist;
            db::update(conn, *later);
        }
    }
    tx.commit();
}

}  // namespace qvlqfi

namespace qvco9 {

double verificaexistdte(suite::Context& ctx, std::string_view article, std::string_view size) {
    const suite::Glo& glo = ctx.suiteGlo();
    // Blank year and month ask for the latest month on record.
    std::optional<int> asked;
    if (!values::clip(glo.ano).empty() || !values::clip(glo.mes).empty()) {
        asked = monthNumber(glo.ano, glo.mes);
        if (!asked) return 0;
    }
    Sql condition = Sql{" WHERE COMPANIA = "} << std::string{values::clip(glo.ciausr)}
                                              << " AND ARTICULO = " << std::string{values::clip(article)}
                                              << " AND TALLA = " << std::string{values::clip(size)};
    if (!values::clip(glo.bodega).empty())
        condition << " AND BODEGA = " << std::string{values::clip(glo.bodega)};
    std::map<std::string, Months> byWarehouse;
    for (auto& row : db::select<suite::Sai>(ctx.db(), condition))
        byWarehouse[row.bodega].push_back(std::move(row));
    double stock = 0;
    for (auto& [warehouse, months] : byWarehouse) {
        std::sort(months.begin(), months.end(),
                  [](const suite::Sai& a, const suite::Sai& b) { return monthOf(a) < monthOf(b); });
        stock += balanceUpTo(months, asked);
    }
    return stock;
}

double ultimoprecio(suite::Context& ctx, std::string_view article, std::string_view, std::string_view) {
    auto found = db::fetch<suite::Art>(ctx.db(), {std::string{values::clip(article)}});
    return found ? found->ult_precio : 0;
}

}  // namespace qvco9
