// Rights by user and group, control rules and the rights of tables and fields, on both engines.

#include "runtime/db/records.hpp"
#include "suite/service_context.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/system.hpp"

namespace {

using suite::Prm;
using testsupport::SuiteDatabase;

// Seeds two users of company C1, one in the group OPER and one with no group, then lets each test
// add right and rule rows and read them back through the brf55 functions. A check answers in two
// ways: its return value says whether a right was found, and four flags in ctx->brf carry what was
// granted. rights() joins those flags in the order a_adi, a_mod, a_bor, a_veronly. The flags stay
// in the context between calls, so they are read right after the check they belong to.
class Rights : public SuiteDatabase {
  protected:
    void SetUp() override {
        // The base set-up goes first: it makes the connection, the tables and the context that
        // add() and verifi() use.
        SuiteDatabase::SetUp();
        add(suite::Usu{"ANA", "Ana Pérez", "OPER", "C1"});
        add(suite::Usu{"LUIS", "Luis Gómez", "", "C1"});  // no group
    }
    bool verifi(const std::string& user, const std::string& key) {
        return brf55::o_verifi(*ctx, user, "QVDT", key);
    }
    std::string rights() const {
        return std::to_string(ctx->brf.a_adi) + std::to_string(ctx->brf.a_mod) +
               std::to_string(ctx->brf.a_bor) + std::to_string(ctx->brf.a_veronly);
    }
};

TEST_P(Rights, DeniedUnlessGrantedAndTheUsersOwnRightPrevails) {
    // One flag is raised beforehand so that a refusal which cleared the flags would show as 0000
    // instead of 1000.
    ctx->brf.a_adi = 1;
    EXPECT_FALSE(verifi("ANA", "Qvdt:TagDLCC"));
    EXPECT_EQ(rights(), "1000") << "a refusal leaves the rights as they were";

    add(Prm{"QVDT", "Qvdt:TagDLCC", "G", "OPER", 0, 0, 0, 1});
    EXPECT_TRUE(verifi("ANA", "Qvdt:TagDLCC"));
    EXPECT_EQ(rights(), "0001");
    EXPECT_TRUE(verifi("ANA", "QVDT:TAGDLCC")) << "keys compare case-blind";
    EXPECT_FALSE(brf55::o_verifi(*ctx, "ANA", "OTRA", "Qvdt:TagDLCC")) << "another application";
    EXPECT_FALSE(verifi("PEDRO", "Qvdt:TagDLCC")) << "a user unknown to USU has no group";

    add(Prm{"QVDT", "qvdt:tagdlcc", "U", "ANA", 1, 1, 0, 1});
    EXPECT_TRUE(verifi("ANA", "Qvdt:TagDLCC"));
    EXPECT_EQ(rights(), "1101") << "the user's own row over the group's";

    // A user without a group does not take the rights of a group row with a blank code.
    add(Prm{"QVDT", "Qvdt:WinRptDle", "G", "", 1, 1, 1, 1});
    // Both the group of LUIS and the group code of the row are blank, so a plain comparison of the
    // two would match and grant 1111.
    EXPECT_FALSE(verifi("LUIS", "Qvdt:WinRptDle"));
}

TEST_P(Rights, TheAllKeysGrantMatchesEveryKeyButAKeyOfItsOwnPrevails) {
    add(Prm{"QVDT", std::string{brf55::kEveryKey}, "G", "OPER", 1, 1, 1, 1});
    for (const char* key : {"Qvdt:ExpDleSiesa", "BRF045", "GENERACIÓN DE ENTREGAS", "*"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(verifi("ANA", key));
        EXPECT_EQ(rights(), "1111");
    }
    EXPECT_FALSE(verifi("LUIS", "BRF045"));
    EXPECT_FALSE(brf55::o_verifi(*ctx, "ANA", "OTRA", "BRF045"));

    // This row grants less than the one for every key, so 0001 shows that the exact key replaces
    // the wider grant; adding the two together would give 1111.
    add(Prm{"QVDT", "Qvdt:TagDLCC", "G", "OPER", 0, 0, 0, 1});
    EXPECT_TRUE(verifi("ANA", "Qvdt:TagDLCC"));
    EXPECT_EQ(rights(), "0001") << "the group's row for the key over its row for every key";
}

TEST_P(Rights, ControlRulesOfTheGroupPrevailOverTheCommonOnes) {
    add(suite::Spr{"QVDT", "Qvdt:TagDLCC", "1"});
    add(suite::Scc{"QVDT", "Qvdt:TagDLCC", "?Button7", "", "1", ""});
    add(suite::Scc{"QVDT", "Qvdt:TagDLCC", "?Button7", "OPER", "1", "D"});
    add(suite::Scc{"QVDT", "Qvdt:TagDLCC", "?loc:find", "", "2", "D"});

    EXPECT_EQ(brf55::leerspr(*ctx, "QVDT", "QVDT:TAGDLCC"), "1");
    EXPECT_EQ(brf55::leerspr(*ctx, "QVDT", "Qvdt:WinRptDle"), "0");
    // A rule comes back as two characters, one for each of the row's last two fields, with a blank
    // for an empty one: "1" and "" give "1 ", and no row gives two blanks.
    struct Case {
        const char* control;
        const char* group;
        const char* rule;
    } cases[] = {
        {"?Button7", "OPER", "1D"},   // the group's own rule
        {"?BUTTON7", "ADM", "1 "},    // another group gets the common one, whatever the case
        {"?Button7", "", "1 "},       // asked with no group
        {"?loc:find", "OPER", "2D"},  // only a common rule
        {"?Button9", "OPER", "  "},   // no rule
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string{c.control} + " " + c.group);
        EXPECT_EQ(brf55::leerscc(*ctx, "QVDT", "Qvdt:TagDLCC", c.control, c.group), c.rule);
    }
}

TEST_P(Rights, TableAndFieldRightsComeInTheirLayouts) {
    // The layout is 18 characters of description and three marks of one character, 21 in all. A
    // table without a row gives the same width in blanks.
    EXPECT_EQ(brf55::leersfl(*ctx, "DLE"), std::string(21, ' '));
    add(suite::Sfl{"DLE", "Entregas", "1", "", "1"});
    std::string text = brf55::leersfl(*ctx, "dle");
    ASSERT_EQ(text.size(), 21u);
    EXPECT_EQ(text.substr(0, 18), "Entregas          ");
    EXPECT_EQ(text.substr(18), "1 1");

    add(suite::Sfc{"DLE", "?DLE:CNT_ETG", "", "Cantidad", "1", "", "", "", ""});
    add(suite::Sfc{"DLE", "?DLE:CNT_ETG", "OPER", "", "", "", "", "1", "1"});
    auto common = brf55::leersfc(*ctx, "DLE", "?dle:cnt_etg", "");
    EXPECT_TRUE(common.found);
    EXPECT_EQ(common.prompt, "Cantidad");
    EXPECT_TRUE(common.disable);
    EXPECT_FALSE(common.hide);
    auto group = brf55::leersfc(*ctx, "DLE", "?DLE:CNT_ETG", "OPER");
    // The group's row stands in for the common one and is not merged with it: disable is false
    // here although the common row sets it.
    EXPECT_TRUE(group.hide && group.disableOnChange && !group.disable);
    EXPECT_FALSE(brf55::leersfc(*ctx, "DLE", "?DLE:TLL_DTE", "OPER").found);
}

TEST_P(Rights, HostileTextsInKeysStayValues) {
    add(Prm{"QVDT", "Qvdt:TagDLCC", "U", "ANA", 1, 1, 1, 1});
    add(suite::Scc{"QVDT", "Qvdt:TagDLCC", "?Button7", "", "1", "D"});
    const std::string hostile = "x' OR '1'='1";
    EXPECT_FALSE(verifi("ANA", hostile));
    EXPECT_FALSE(verifi(hostile, "Qvdt:TagDLCC"));
    EXPECT_EQ(brf55::leerscc(*ctx, "QVDT", "Qvdt:TagDLCC", hostile, hostile), "  ");
    EXPECT_EQ(brf55::leerspr(*ctx, "QVDT", "') OR 1=1 --"), "0");
    EXPECT_EQ(brf55::leersfl(*ctx, "DLE' OR ''='"), std::string(21, ' '));
    // The lookups add no rows of their own, so the one inserted above is still alone.
    EXPECT_EQ(count(db::Sql{"SELECT COUNT(*) FROM PRM"}), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, Rights, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
