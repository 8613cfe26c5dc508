// The list over a table: what it reads, in which order, on both engines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "suite/browse.hpp"
#include "suite/service_context.hpp"
#include "suite/tables/structure.hpp"

namespace {

using db::Sql;
using suite::Browse;
using suite::Dts;

std::string code(int n) {
    // Leading zeros make text order equal number order up to 999: 7 becomes "007" and sorts before
    // "010".
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

class Browses : public testsupport::SuiteDatabase {
  protected:
    // 450 codes of one kind; descriptions in mixed case so that an UPPER order differs from the key's.
    void SetUp() override {
        SuiteDatabase::SetUp();
        // Descriptions run against the codes: code 000 gets "Alfa 449", 001 gets "zeta 448" and
        // 449 gets "zeta 000". Alfa therefore has the odd numbers and zeta the even ones.
        for (int n = 0; n < 450; ++n)
            add(Dts{"Oficio", code(n), (n % 2 ? "zeta " : "Alfa ") + code(449 - n)});
        // One row of another kind, first by INDICE and between Alfa and zeta by DESCRIPCION, so
        // that a missing range or a wrong order shows.
        add(Dts{"Ccosto", "001", "Planta"});
    }
    Browse<Dts> list() {
        return Browse<Dts>{*ctx, {{"Indice", 20, &Dts::indice}, {"Codigo", 20, &Dts::codigo}}};
    }
    // Every row that the list holds, as codes.
    static std::vector<std::string> held(Browse<Dts>& b) {
        std::vector<std::string> out;
        out.reserve(b.count());
        for (int i = 0; i < b.count(); ++i) out.push_back(b.at(i)->codigo);
        return out;
    }
};

TEST_P(Browses, HoldsAStretchAndReadsOnAtEitherEndWithoutLosingOrRepeatingARow) {
    auto codes = list();
    // The range drops the Ccosto row, which leaves exactly the 450 codes of Oficio.
    codes.setRange(Sql{"INDICE = "} << std::string{"Oficio"});
    codes.setOrder(Sql{"INDICE, CODIGO"});
    EXPECT_EQ(codes.count(), 100) << "opening reads the first rows only";
    codes.rows(0, 100);
    EXPECT_EQ(codes.count(), 200) << "showing them reads the next ones";

    // End reads the last rows; scrolling back up reads what lies before them, page by page.
    EXPECT_EQ(codes.at(codes.edge(true))->codigo, "449");
    // The limit of ten passes makes a list that stops growing fail the test instead of looping for
    // ever.
    int shifted = 0;
    while (codes.count() < 450 && shifted < 10) {
        codes.rows(0, 100);
        EXPECT_GT(codes.takeShift(), 0);
        ++shifted;
    }
    EXPECT_EQ(codes.highlighted()->codigo, "449") << "the highlight stays on its row as rows come before it";
    std::vector<std::string> all;
    all.reserve(450);
    for (int n = 0; n < 450; ++n) all.push_back(code(n));
    // Comparing with the whole sequence 000 to 449 catches a lost, repeated or misplaced row in
    // one check.
    EXPECT_EQ(held(codes), all);

    EXPECT_EQ(codes.edge(false), 0);
    EXPECT_EQ(codes.at(0)->codigo, "000");
}

TEST_P(Browses, LocatesInAnOrderTheDatabaseComputes) {
    auto codes = list();
    codes.setOrder(Sql{"UPPER(DESCRIPCION), CODIGO"});
    // "zeta 224" is the first description at or after "ZETA" in capitals, whatever its case.
    int row = codes.locate(Sql{"UPPER(DESCRIPCION)"}, std::string{"ZETA"});
    // "ZETA" sorts before "ZETA 000", the lowest zeta description, so the search lands there and
    // the row before it is the single Planta.
    EXPECT_EQ(codes.at(row)->descripcion, "zeta 000");
    EXPECT_EQ(codes.at(row - 1)->descripcion, "Planta");
    // Reading on from a located row follows the same order in both directions.
    codes.rows(0, 100);
    codes.takeShift();
    std::vector<std::string> seen;
    seen.reserve(codes.count());
    // Capitals repeat what the ORDER BY compares, so the check follows the database's own order.
    for (int i = 0; i < codes.count(); ++i) seen.push_back(values::upper(codes.at(i)->descripcion));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    row = codes.locate(Sql{"UPPER(DESCRIPCION)"}, std::string{"ZZZ"});
    EXPECT_EQ(codes.at(row)->descripcion, "zeta 448") << "past every row: the last one";
    row = codes.locate(Sql{"UPPER(DESCRIPCION)"}, std::string{"ALFA 448' OR '1'='1"});
    // The whole text sorts after "ALFA 447" and before "ALFA 449", the next odd number. Had the
    // quote ended the value, the OR would hold for the first row too.
    EXPECT_EQ(codes.at(row)->descripcion, "Alfa 449") << "a quote is a value";
}

TEST_P(Browses, AHeadingOrdersByItsColumnOnlyWhenTheColumnHasAnOrder) {
    Browse<Dts>::Column kind{"Indice", 20, &Dts::indice};
    // The column shows INDICE but orders by DESCRIPCION, which proves that the heading uses this
    // expression and not the member shown.
    kind.order = Sql{"DESCRIPCION"};
    Browse<Dts> codes{*ctx, {kind, {"Descripción", 40, [](const Dts& d) { return d.descripcion + "*"; }}}};
    codes.setOrder(Sql{"CODIGO"});
    // A position other than 0 tells an untouched list (still 5) from a reordered one (back to 0).
    codes.current = 5;
    EXPECT_FALSE(codes.orderByColumn(1)) << "a worked-out column leaves the order as it was";
    EXPECT_EQ(codes.order(), Sql{"CODIGO"});
    EXPECT_EQ(codes.current, 5);
    EXPECT_TRUE(codes.orderByColumn(0));
    EXPECT_EQ(codes.at(0)->descripcion, "Alfa 001");
    EXPECT_EQ(codes.current, 0);
    // There are two columns, so index 7 is out of range and must be refused, not read.
    EXPECT_FALSE(codes.orderByColumn(7));
}

TEST_P(Browses, ARowFilterHoldsEveryPassingRowAndLocatesAmongThem) {
    auto codes = list();
    codes.setOrder(Sql{"INDICE, CODIGO"});
    // The filter runs on rows already read, so no SQL condition can count for it. back() needs a
    // code that is not empty, as those of SetUp are.
    codes.setRowFilter([](const Dts& d) { return d.codigo.back() == '0'; });
    EXPECT_EQ(codes.count(), 45) << "every code of Oficio that ends in 0, and all of them held";
    EXPECT_EQ(codes.at(codes.locate(Sql{"INDICE"}, std::string{"Oficio"}))->codigo, "000");
}

TEST_P(Browses, RowsCarryTheirIconsAndColours) {
    Browse<Dts>::Column state{"Est", 3, [](const Dts&) { return std::string{}; }};
    state.icons = {"Checkon.ico", "checkoff.ico"};
    // The number returned is a position in icons: 0 for Ccosto, 1 for the other kind.
    state.icon = [](const Dts& d) { return d.indice == "Ccosto" ? 0 : 1; };
    Browse<Dts> codes{*ctx, {state, {"Codigo", 20, &Dts::codigo}}};
    codes.setOrder(Sql{"INDICE, CODIGO"});
    codes.setRowStyle(
        [](const Dts& d, ui::ListRow& row) { row.foreground = d.codigo == "001" ? 0xFF0000 : -1; });
    // By INDICE the Ccosto row comes first, then Oficio 000. Each row has one icon entry per
    // column, with -1 for the code column, which has no icon function.
    auto rows = codes.rows(0, 2);
    EXPECT_EQ(rows[0].icons, (std::vector<int>{0, -1}));
    EXPECT_EQ(rows[1].icons, (std::vector<int>{1, -1}));
    EXPECT_EQ(rows[0].foreground, 0xFF0000);
    EXPECT_EQ(codes.headings()[0].icons.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Engines, Browses, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
