// The inventory balances after issues and returns, the stock they give in a month (the months
// without a row carrying the balance before them) and the last price, on both engines.

#include <string>
#include <vector>

#include "runtime/db/records.hpp"
#include "suite/service_context.hpp"
#include "suite/services/article_stock.hpp"
#include "suite/tables/inventory.hpp"

namespace {

using db::Sql;

class ArticleStock : public testsupport::SuiteDatabase {
  protected:
    void SetUp() override {
        SuiteDatabase::SetUp();
        ctx->glo.bodega = "01";
        // Opening stock loaded by the inventory side for March 2026: 20 in M, 8 in L, 5 in a long
        // size, 10 in each of two sizes that share their first four characters, and 50 of M in
        // another warehouse and in another company.
        add(suite::Sai{"C1", "01", "2026", "03", "CAMISA", "M", 20, 0, 0, 0, 20});
        add(suite::Sai{"C1", "01", "2026", "03", "CAMISA", "L", 8, 0, 0, 0, 8});
        add(suite::Sai{"C1", "01", "2026", "03", "CAMISA", "44-46", 5, 0, 0, 0, 5});
        add(suite::Sai{"C1", "01", "2026", "03", "CAMISA", "34/36", 10, 0, 0, 0, 10});
        add(suite::Sai{"C1", "01", "2026", "03", "CAMISA", "34/38", 10, 0, 0, 0, 10});
        add(suite::Sai{"C1", "02", "2026", "03", "CAMISA", "M", 50, 0, 0, 0, 50});
        add(suite::Sai{"C2", "01", "2026", "03", "CAMISA", "M", 50, 0, 0, 0, 50});
    }

    // Writes a movement line as the module's writers do, then lets the balance routine run.
    void move(const std::string& company, const std::string& year, const std::string& month,
              const std::string& size, double quantity, const std::string& nature) {
        suite::Mvm line;
        line.compania = company;
        line.bodega = "01";
        line.ano = year;
        line.mes = month;
        line.trans = nature == "CR" ? "02" : "03";
        line.articulo = "CAMISA";
        line.q_mvmes = quantity;
        line.und = "UND";
        line.undcial = size.substr(0, 4);
        line.talla = size;
        line.db_cr = nature;
        db::insert(*conn, line);
        qvlqfi::Ptr ptr;
        ptr.trans = line.trans;
        ptr.articulo = "CAMISA";
        ptr.valor = quantity;
        ptr.tipo = nature;
        qvlqfi::saldoartab(*ctx, ptr, "01", year, month);
    }

    double stock(const std::string& company, const std::string& year, const std::string& month,
                 const std::string& size) {
        ctx->glo.ciausr = company;
        ctx->glo.ano = year;
        ctx->glo.mes = month;
        return qvco9::verificaexistdte(*ctx, "CAMISA", size);
    }

    suite::Sai row(const std::string& year, const std::string& month, const std::string& size) {
        auto found = db::fetch<suite::Sai>(
            *conn, {std::string{"C1"}, std::string{"01"}, year, month, std::string{"CAMISA"}, size});
        EXPECT_TRUE(found) << year << "-" << month << " " << size;
        return found.value_or(suite::Sai{});
    }
};

TEST_P(ArticleStock, IssuesAndReturnsKeepEachSizesBalanceAcrossMonths) {
    move("C1", "2026", "03", "M", 3, "CR");      // issued in March
    move("C1", "2026", "03", "M", 1, "DB");      // one returned in March
    move("C1", "2026", "4", "M", 2, "CR");       // April has no row yet; its month comes as one digit
    move("C1", "2026", "03", "44-46", 2, "CR");  // longer than the four characters of UNDCIAL
    move("C1", "2026", "03", "34/38", 3, "CR");  // shares "34/3" with 34/36

    struct Case {
        const char* company;
        const char* year;
        const char* month;
        const char* size;
        double stock;
    } cases[] = {
        {"C1", "2026", "03", "M", 18},     // 20 - 3 + 1
        {"C1", "2026", "04", "M", 16},     // April opens with March's 18
        {"C1", "2026", "07", "M", 16},     // a later month with no row carries April's closing
        {"C1", "2027", "01", "M", 16},     // across a change of year too
        {"C1", "2026", "02", "M", 0},      // before any balance
        {"C1", "", "", "M", 16},           // no month asked: the latest on record
        {"C1", "2026", "04", "L", 8},      // another size moved nothing
        {"C1", "2026", "03", "44-46", 3},  // the whole size kept its balance row
        {"C1", "2026", "03", "44-4", 0},   // and the cut one made no row of its own
        {"C1", "2026", "03", "34/38", 7},  // each of two sizes with the same four characters
        {"C1", "2026", "03", "34/36", 10}, {"C1", "2026", "03", "X", 0},  // a size without balance
        {"C2", "2026", "04", "M", 50},  // another company's stock is its own
        {"C1", "2026", "13", "M", 0},   // no such month
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(stock(c.company, c.year, c.month, c.size), c.stock)
            << c.company << " " << c.year << "-" << c.month << " " << c.size;

    suite::Sai march = row("2026", "03", "M");
    EXPECT_DOUBLE_EQ(march.q_inicial, 20);
    EXPECT_DOUBLE_EQ(march.q_entradas, 1);
    EXPECT_DOUBLE_EQ(march.q_salidas, 3);
    EXPECT_DOUBLE_EQ(march.exist, -2);
    suite::Sai april = row("2026", "04", "M");
    EXPECT_DOUBLE_EQ(april.q_inicial, 18);
    EXPECT_DOUBLE_EQ(april.exist, -2);
    EXPECT_DOUBLE_EQ(april.saldo, 16);
    // The other warehouse kept its own balance.
    auto other = db::fetch<suite::Sai>(*conn, {std::string{"C1"}, std::string{"02"}, std::string{"2026"},
                                               std::string{"03"}, std::string{"CAMISA"}, std::string{"M"}});
    ASSERT_TRUE(other);
    EXPECT_DOUBLE_EQ(other->saldo, 50);
}

TEST_P(ArticleStock, AMovementInAnEarlierMonthCarriesIntoTheLaterOnes) {
    move("C1", "2026", "04", "L", 2, "CR");  // April opens with 8 and closes with 6
    move("C1", "2026", "05", "L", 1, "CR");  // May opens with 6 and closes with 5
    move("C1", "2026", "03", "L", 4, "DB");  // a late return in March lifts April and May
    EXPECT_DOUBLE_EQ(row("2026", "03", "L").saldo, 12);
    EXPECT_DOUBLE_EQ(row("2026", "04", "L").q_inicial, 12);
    EXPECT_DOUBLE_EQ(row("2026", "04", "L").saldo, 10);
    EXPECT_DOUBLE_EQ(row("2026", "05", "L").q_inicial, 10);
    EXPECT_DOUBLE_EQ(stock("C1", "2026", "05", "L"), 9);
    EXPECT_DOUBLE_EQ(stock("C1", "2026", "06", "L"), 9);
}

TEST_P(ArticleStock, TheBalanceIsRecalculatedFromTheLinesSoRunningItAgainChangesNothing) {
    move("C1", "2026", "03", "M", 5, "CR");
    qvlqfi::Ptr again;
    again.articulo = "CAMISA";
    qvlqfi::saldoartab(*ctx, again, "01", "2026", "03");
    qvlqfi::saldoartab(*ctx, again, "01", "2026", "03");
    EXPECT_DOUBLE_EQ(stock("C1", "2026", "03", "M"), 15);
    EXPECT_EQ(db::asInteger(conn->single(Sql{"SELECT COUNT(*) FROM SAI WHERE ARTICULO = 'CAMISA'"})), 7);
}

TEST_P(ArticleStock, TheStockOfAllWarehousesWhenNoneIsChosen) {
    ctx->glo.bodega = "";
    EXPECT_DOUBLE_EQ(stock("C1", "2026", "03", "M"), 70);
}

TEST_P(ArticleStock, TheLastPriceIsTheArticlesOwn) {
    add(suite::Art{"CAMISA", "Camisa de dril", "UND", 35500.5, values::Date::fromYmd(2026, 2, 1)});
    EXPECT_DOUBLE_EQ(qvco9::ultimoprecio(*ctx, "CAMISA  ", "M", "01"), 35500.5);
    EXPECT_DOUBLE_EQ(qvco9::ultimoprecio(*ctx, "CAMISA", "L", "01"), 35500.5);
    EXPECT_DOUBLE_EQ(qvco9::ultimoprecio(*ctx, "BOTA", "40", "01"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArticleStock, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
