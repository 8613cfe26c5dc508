// The group break of a classified row: its key, description and field list from the used levels,
// and the company header of the row's company level, put back when the report ends.

#include <gtest/gtest.h>

#include <map>

#include "common/group_break.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/tables/structure.hpp"
#include "support/module_fixture.hpp"

namespace {

using qvdt::CompanyHeader;
using qvdt::GroupBreak;
using qvdt::StructureEntry;
using suite::QclEntry;

// Builds one queue entry. The priority goes into both cns and orden_cns, and 0 there makes the
// level unused. The column is given with a dot, as in DLE.CCOSTO, while the row's fields are
// looked up and listed with a colon, as in DLE:CCOSTO.
QclEntry level(std::string name, std::string column, int priority, std::uint8_t perCompany = 0) {
    QclEntry e;
    e.clasifica = std::move(name);
    e.campo = std::move(column);
    e.cns = e.orden_cns = priority;
    e.tipo = perCompany;
    return e;
}

// A row's fields and the structure tables, in memory.
struct World {
    std::map<std::string, std::string> fields;
    std::map<std::string, StructureEntry> shared;      // "kind/code" of DTS
    std::map<std::string, StructureEntry> perCompany;  // "kind/code" of DTX
    std::map<std::string, bool> kinds;                 // DTR: kind -> per-company flag

    // The three lookups capture this, so the World must outlive the sources made from it. A field
    // or code that is not found gives an empty value, but an unknown kind gives nullopt, which
    // differs from false: false is a kind that is defined and shared between companies.
    qvdt::GroupBreakSources sources() const {
        return {[this](std::string_view f) {
                    auto it = fields.find(std::string{f});
                    return it == fields.end() ? std::string{} : it->second;
                },
                [this](std::string_view kind, bool company, std::string_view code) {
                    // The flag alone picks the table, so "Sucursal/B2" is found only when the
                    // level asks per company; asked as a shared code it would come back empty.
                    const auto& table = company ? perCompany : shared;
                    auto it = table.find(std::string{kind} + "/" + std::string{code});
                    return it == table.end() ? StructureEntry{} : it->second;
                },
                [this](std::string_view kind) -> std::optional<bool> {
                    auto it = kinds.find(std::string{kind});
                    if (it == kinds.end()) return std::nullopt;
                    return it->second;
                }};
    }
};

// The gaps matter as much as the entries: E77 and A1 are field values without a structure entry,
// and their kinds are not in kinds. The cases for a missing description and for an undefined
// company kind rest on that.
World example() {
    World w;
    w.fields = {{"DLE:CCOSTO", "001"}, {"DLE:SUCURSAL", "B2"}, {"DLE:EMPLEADO", "E77"}, {"DLE:OFICIO", "A1"}};
    w.shared["Ccosto/001"] = {"001", "Administracion"};
    w.perCompany["Sucursal/B2"] = {"B2", "Norte", "Confecciones del Norte S.A.", "900123456", "norte.png"};
    w.kinds = {{"Ccosto", false}, {"Sucursal", true}};
    return w;
}

TEST(GroupBreak, FollowsTheUsedLevelsInQueueOrder) {
    const World w = example();
    struct Case {
        const char* what;
        std::vector<QclEntry> queue;
        std::string companyKind;
        // rpmto runs the level values together, descpmto puts a comma before each description,
        // camrpmto joins the field names with commas, and string99 is camrpmto cut at 20
        // characters: "DLE:CCOSTO,DLE:SUCURSAL" becomes "DLE:CCOSTO,DLE:SUCUR".
        std::string rpmto, descpmto, camrpmto, string99;
        // nullopt means that the row asks for no change of company, which is not the same as a
        // header with empty texts.
        std::optional<CompanyHeader> company;
    };
    // The queue's order sets the order of every text. With Sucursal at priority 5 ahead of Ccosto
    // at 1, the key is "B2" + "001" = "B2001"; sorted by priority it would have been "001B2", as
    // in the case before.
    const Case cases[] = {
        {"no used level", {level("Ccosto", "DLE.CCOSTO", 0)}, "Sucursal", "", "", "", "", std::nullopt},
        {"a cost centre and the company's branch",
         {level("Ccosto", "DLE.CCOSTO", 1), level("Sucursal", "DLE.SUCURSAL", 2, 1)},
         "Sucursal",
         "001B2",
         ",Administracion,Norte",
         "DLE:CCOSTO,DLE:SUCURSAL",
         "DLE:CCOSTO,DLE:SUCUR",
         CompanyHeader{"Confecciones del Norte S.A.", "900123456", "norte.png"}},
        {"queue order, not priority, and a level at 0 left out though it has a range",
         {level("Sucursal", "DLE.SUCURSAL", 5, 1),
          [] {
              auto e = level("Oficio", "DLE.OFICIO", 0);
              e.desde = "A";
              e.hasta = "Z";
              return e;
          }(),
          level("Ccosto", "DLE.CCOSTO", 1)},
         "",
         "B2001",
         ",Norte,Administracion",
         "DLE:SUCURSAL,DLE:CCOSTO",
         "DLE:SUCURSAL,DLE:CCO",
         std::nullopt},
        {"the employee gives a value but no description",
         {level("Ccosto", "DLE.CCOSTO", 1), level("Empleado", "DLE.EMPLEADO", 2)},
         "",
         "001E77",
         ",Administracion",
         "DLE:CCOSTO,DLE:EMPLEADO",
         "DLE:CCOSTO,DLE:EMPLE",
         std::nullopt},
        {"a code not on file gives a lone comma",
         {level("Oficio", "DLE.OFICIO", 1)},
         "",
         "A1",
         ",",
         "DLE:OFICIO",
         "DLE:OFICIO",
         std::nullopt},
        {"a company kind that is not defined changes no company",
         {level("Oficio", "DLE.OFICIO", 1)},
         "oficio",
         "A1",
         ",",
         "DLE:OFICIO",
         "DLE:OFICIO",
         std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds the case's name to each failure, since the EXPECTs below don't say which case they
        // belong to.
        SCOPED_TRACE(c.what);
        GroupBreak got = qvdt::computeGroupBreak(c.queue, c.companyKind, w.sources());
        EXPECT_EQ(got.rpmto, c.rpmto);
        EXPECT_EQ(got.descpmto, c.descpmto);
        EXPECT_EQ(got.camrpmto, c.camrpmto);
        EXPECT_EQ(got.string99, c.string99);
        EXPECT_EQ(got.company, c.company);
    }
}

// "00" + "1A1" and "001" + "A1" both print as "001A1". Code that decides whether a new group
// starts must compare groupKey, because rpmto would merge these two rows.
TEST(GroupBreak, KeepsLevelsApartWhereThePrintedKeyRunsThemTogether) {
    std::vector<QclEntry> queue{level("Ccosto", "DLE.CCOSTO", 1), level("Oficio", "DLE.OFICIO", 2)};
    World a, b;
    a.fields = {{"DLE:CCOSTO", "00"}, {"DLE:OFICIO", "1A1"}};
    b.fields = {{"DLE:CCOSTO", "001"}, {"DLE:OFICIO", "A1"}};
    GroupBreak first = qvdt::computeGroupBreak(queue, "", a.sources());
    GroupBreak second = qvdt::computeGroupBreak(queue, "", b.sources());
    EXPECT_EQ(first.rpmto, second.rpmto) << "the printed key stays as it always was";
    EXPECT_NE(first.groupKey, second.groupKey) << "but the two rows are two groups";
    EXPECT_EQ(first.levelValues, (std::vector<std::string>{"00", "1A1"}));
}

// Thirty levels overrun each limit: 30 x 12 = 360 characters of values, 30 x 13 = 390 of
// descriptions with their commas, and 589 of field names joined by commas.
TEST(GroupBreak, CutsItsTextsAt255Characters) {
    std::vector<QclEntry> queue;
    World w;
    for (int i = 0; i < 30; ++i) {
        std::string field = "DLE:CAMPO_NUMERO_" + std::to_string(i);
        queue.push_back(level("Nivel" + std::to_string(i), "DLE.CAMPO_NUMERO_" + std::to_string(i), 1));
        w.fields[field] = std::string(12, 'x');
        w.shared["Nivel" + std::to_string(i) + "/" + std::string(12, 'x')] = {"x", std::string(12, 'd')};
    }
    GroupBreak got = qvdt::computeGroupBreak(queue, "", w.sources());
    EXPECT_EQ(got.rpmto.size(), 255u);
    EXPECT_EQ(got.descpmto.size(), 255u);
    EXPECT_EQ(got.camrpmto.size(), 255u);
}

class GroupBreaksOfAReport : public ::testing::TestWithParam<db::Engine> {
  protected:
    void TearDown() override { app.closeEverything(); }
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

// Two branches of the company: the first has a logo, the second none. The report's rows switch
// the header; the report's end puts back the user's own company.
TEST_P(GroupBreaksOfAReport, SwitchesTheCompanyPerRowAndPutsItBackAtTheEnd) {
    for (suite::Dtr kind : {suite::Dtr{"Sucursal", "Sucursal", 1, "Sucursal"}}) db::insert(data.db(), kind);
    for (suite::Dtx code :
         {suite::Dtx{"Sucursal", "B1", "01", "Sur", "sur.png", "800111", "Textiles del Sur"},
          suite::Dtx{"Sucursal", "B2", "01", "Norte", "", "800222", "Textiles del Norte"}})
        db::insert(data.db(), code);

    std::vector<CompanyHeader> seen;
    CompanyHeader after;
    std::int64_t statements = 0;
    qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) {
        ctx.glo.empresa = "Casa Matriz";
        ctx.glo.nit = "800000";
        ctx.brf.logo = "matriz.png";
        // Written in capitals although the kind is "Sucursal": the headers expected below come out
        // only if the two are matched without regard to case.
        ctx.glo.trcindicecia = "SUCURSAL";
        ctx.glo.qcl = {level("Sucursal", "DLE.SUCURSAL", 1, 1)};
        {
            // The inner block ends the life of breaks while ctx is still usable. Its destruction
            // puts the user's company back, which is why after is read just past the closing
            // brace.
            qvdt::GroupBreaks breaks{ctx};
            suite::Dle line;
            // Counting starts once breaks exists, so only the reads made for the four rows are
            // measured. Two codes and one kind allow three statements; rows three and four must
            // add none.
            auto before = ctx.db().statementsSent();
            for (std::string branch : {"B1", "B2", "B1", "B2"}) {
                line.sucursal = branch;
                breaks.forLine(line);
                // A copy per row, because the next call changes these same fields in place.
                seen.push_back({ctx.glo.empresa, ctx.glo.nit, ctx.brf.logo});
            }
            statements = ctx.db().statementsSent() - before;
        }
        after = {ctx.glo.empresa, ctx.glo.nit, ctx.brf.logo};
    });
    // The procedure writes to seen, after and statements by reference, so it must have ended
    // before they are checked.
    ui::waitForAllOptions();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (CompanyHeader{"Textiles del Sur", "800111", "sur.png"}));
    // Row two takes its name and number from B2, but B2's logo is empty, so sur.png from row one
    // stays in the header.
    EXPECT_EQ(seen[1], (CompanyHeader{"Textiles del Norte", "800222", "sur.png"}))
        << "a branch without a logo keeps the one before";
    EXPECT_EQ(seen[3], seen[1]);
    EXPECT_LE(statements, 3) << "codes and kinds are read once per run";
    EXPECT_EQ(after, (CompanyHeader{"Casa Matriz", "800000", "matriz.png"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, GroupBreaksOfAReport,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
