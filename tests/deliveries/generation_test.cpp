// A period's deliveries by element on the demo company, on both engines: the controls, the lines
// with every kind of rejection, the stock that leaves and comes back, a second run that gives no
// second line, and a control whose writing fails leaving nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "deliveries/by_element/selection.hpp"
#include "deliveries/generation/controls.hpp"
#include "deliveries/generation/eligibility.hpp"
#include "deliveries/generation/lines.hpp"
#include "deliveries/generation/salary_cap.hpp"
#include "runtime/db/records.hpp"
#include "runtime/values/clock.hpp"
#include "suite/demo/demo.hpp"
#include "suite/services/article_stock.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "support/module_fixture.hpp"

namespace {

using namespace qvdt::generation;
using db::Sql;
using suite::Dlc;
using suite::Dle;
using values::Date;

class Generation : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        suite::fillDemo(data.db(), {});
        data.setting("Qvdt:Descarga", "G");  // the stock leaves at generation
        data.setting("Wvdt:GenDte", "0");
    }

    // The demo's current four-month period, as the option's values.
    static void period(qvdt::Context& ctx) {
        Date today = values::Clock::today();
        unsigned first = (today.month() - 1) / 4 * 4 + 1;
        ctx.glo.fch_ini = Date::fromYmd(today.year(), first, 1);
        ctx.glo.fch_fnl = values::endOfMonth(Date::fromYmd(today.year(), first + 3, 1));
        ctx.glo.fch_etg = ctx.glo.fch_fnl;
        ctx.glo.dte_d = "A";
        ctx.glo.dte_h = "ZZZZZZZZZZZZ";
        ctx.glo.claestru = "0";
        ctx.glo.compania = ctx.glo.ciausr = "01";
        ctx.glo.bodega = "01";
        ctx.glo.traninvsalida = "02";
        ctx.glo.traninvdevolu = "03";
        ctx.glo.usuario = "prueba";
    }

    static std::vector<std::string> controlsOf(qvdt::Context& ctx) {
        std::vector<std::string> out;
        for (const auto& c :
             db::select<Dlc>(ctx.db(), Sql{" WHERE FINI = "} << ctx.glo.fch_ini << " ORDER BY CNSDLC"))
            out.push_back(c.cnsdlc);
        return out;
    }

    static GenerationSettings settings(qvdt::Context& ctx) {
        GenerationSettings s = readGenerationSettings(ctx);
        s.minimumSalary = qvlq::leeresso_p(ctx, std::to_string(ctx.glo.fch_etg.year()), "SALARIOS");
        return s;
    }

    testsupport::ModuleDatabase data{GetParam()};
};

bool hasRow(const GenerationResult& r, const std::string& employee, const std::string& reason) {
    return std::any_of(r.rows.begin(), r.rows.end(), [&](const ResultRow& row) {
        return row.empleado == employee && row.observacion == reason;
    });
}

TEST_P(Generation, ByElementRejectsWithReasonsIssuesStockAndNeverDeliversTwice) {
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        period(ctx);
        int made = createControls(ctx, {});
        auto elements = db::select<suite::Cdt>(ctx.db());
        EXPECT_EQ(made, static_cast<int>(elements.size())) << "one control per element of the range";
        EXPECT_EQ(createControls(ctx, {}), 0) << "a period's controls are made once";
        auto controls = controlsOf(ctx);
        for (const auto& number : controls) EXPECT_EQ(number.size(), 16u) << number;

        // The demo's shirt in the size that most lines take, before anything leaves.
        ctx.glo.ano.clear();
        ctx.glo.mes.clear();
        auto shirt = db::fetch<suite::Cdt>(ctx.db(), {std::string{"CAMISA"}});
        ASSERT_TRUE(shirt);
        std::string article = shirt->articulo.empty() ? shirt->clase_dota : shirt->articulo;

        GenerationResult first = generateLines(ctx, controls, settings(ctx));
        EXPECT_GT(first.written, 0);
        EXPECT_TRUE(hasRow(first, "E000003", kWrongSex));
        EXPECT_TRUE(hasRow(first, "E000005", kShortOfMinimumDays));
        EXPECT_TRUE(hasRow(first, "E000013", kAboveCap));
        EXPECT_TRUE(hasRow(first, "E000015", kNoStock));
        EXPECT_TRUE(hasRow(first, "E000020", kRetired));
        EXPECT_TRUE(hasRow(first, "E000025", kNoSize));
        EXPECT_FALSE(hasRow(first, "E000023", kAboveCap)) << "exactly at the cap passes";
        for (const auto& row : first.rows)
            if (row.empleado == "E000030") {
                EXPECT_NE(row.clase_dota, "GUANTES") << "inactive assignments are left out";
            }

        Sql ofPeriod = Sql{" WHERE CNSDLC IN (SELECT CNSDLC FROM DLC WHERE FINI = "} << ctx.glo.fch_ini
                                                                                     << ")";
        auto lines = db::select<Dle>(ctx.db(), ofPeriod);
        EXPECT_EQ(static_cast<std::int64_t>(lines.size()), first.written);
        std::map<std::string, std::pair<double, double>> sums;
        for (const auto& l : lines) {
            sums[l.cnsdlc].first += l.valor;
            sums[l.cnsdlc].second += l.cnt_etg;
            double price =
                qvco9::ultimoprecio(ctx, l.clase_dota == "CAMISA" ? article : l.clase_dota, l.tll_dte, "01");
            if (l.clase_dota == "CAMISA") {
                EXPECT_DOUBLE_EQ(l.valor, price * l.cnt_etg) << "unit value times quantity";
            }
            EXPECT_EQ(l.mvi_salida != 0, !l.tll_dte.empty()) << "a line with a size issued its stock";
        }
        for (const auto& c : db::select<Dlc>(ctx.db(), Sql{" WHERE FINI = "} << ctx.glo.fch_ini)) {
            EXPECT_DOUBLE_EQ(c.valor, sums[c.cnsdlc].first) << c.cnsdlc;
            EXPECT_DOUBLE_EQ(c.cnt_etg, sums[c.cnsdlc].second) << c.cnsdlc;
        }
        auto issued = db::select<suite::Mvm>(ctx.db());
        EXPECT_EQ(issued.size(),
                  static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(),
                                                         [](const Dle& l) { return l.mvi_salida != 0; })));
        EXPECT_EQ(db::select<suite::Mvi>(ctx.db()).size(), 1u) << "one document for the run";

        GenerationResult second = generateLines(ctx, controls, settings(ctx));
        EXPECT_EQ(second.written, 0) << "no second line";
        EXPECT_TRUE(std::any_of(second.rows.begin(), second.rows.end(),
                                [](const ResultRow& r) { return r.observacion == kAlreadyDelivered; }));
        EXPECT_EQ(db::select<Dle>(ctx.db(), ofPeriod).size(), lines.size());

        // Extract the shirts: the lines go and their stock comes back.
        auto closed =
            db::first<Dlc>(ctx.db(), Sql{" WHERE CLASE_DOTA = "} << std::string{"CAMISA"} << " AND FINI < "
                                                                 << ctx.glo.fch_ini);
        ASSERT_TRUE(closed) << "the demo's closed delivery of the previous period";
        auto closedLines = db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << closed->cnsdlc);
        std::unique_ptr<qvdt::InventoryMovements> returns;
        EXPECT_EQ(qvdt::extractControl(ctx, closed->cnsdlc, closedLines, {}, returns),
                  qvdt::Extraction::NotOpen);
        EXPECT_EQ(db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << closed->cnsdlc).size(),
                  closedLines.size())
            << "a closed control is never extracted";

        auto shirtControl =
            db::first<Dlc>(ctx.db(), Sql{" WHERE CLASE_DOTA = "} << std::string{"CAMISA"}
                                                                 << " AND FINI = " << ctx.glo.fch_ini);
        ASSERT_TRUE(shirtControl);
        auto shirtLines = db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << shirtControl->cnsdlc);
        ASSERT_FALSE(shirtLines.empty());
        std::string size = shirtLines.front().tll_dte;
        double stockAfterIssue = qvco9::verificaexistdte(ctx, article, size);
        double sizeQuantity = 0;
        for (const auto& l : shirtLines)
            if (l.tll_dte == size) sizeQuantity += l.cnt_etg;
        std::vector<bool> giveBack(shirtLines.size(), true);
        EXPECT_EQ(qvdt::extractControl(ctx, shirtControl->cnsdlc, shirtLines, giveBack, returns),
                  qvdt::Extraction::Done);
        EXPECT_TRUE(db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << shirtControl->cnsdlc).empty());
        EXPECT_DOUBLE_EQ(qvco9::verificaexistdte(ctx, article, size), stockAfterIssue + sizeQuantity);

        // A control whose writing fails keeps nothing and counts nothing as written.
        ctx.db().faults().failWrite(3);
        GenerationResult failed = generateLines(ctx, {shirtControl->cnsdlc}, settings(ctx));
        EXPECT_EQ(failed.written, 0);
        EXPECT_FALSE(failed.rows.empty());
        for (const auto& row : failed.rows) EXPECT_FALSE(row.observacion.empty()) << row.empleado;
        EXPECT_TRUE(db::select<Dle>(ctx.db(), Sql{" WHERE CNSDLC = "} << shirtControl->cnsdlc).empty());
        EXPECT_DOUBLE_EQ(qvco9::verificaexistdte(ctx, article, size), stockAfterIssue + sizeQuantity)
            << "no stock left for the lines that were not stored";

        // Once the fault is gone the same control generates again, with a header of its own.
        GenerationResult again = generateLines(ctx, {shirtControl->cnsdlc}, settings(ctx));
        EXPECT_EQ(again.written, static_cast<std::int64_t>(shirtLines.size()));
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, Generation, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
