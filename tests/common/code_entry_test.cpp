// Entries that take a code, ranges of them, and update buttons by right, through real windows.

#include <gtest/gtest.h>

#include "common/browse.hpp"
#include "common/code_entry.hpp"
#include "common/security.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"

namespace {

using suite::Cdt;

// The element browse of the sibling module, as a lookup that answers as the test says.
struct FakeElementBrowse {
    std::string answer;  // the code the user chooses; blank = leaves without choosing
    int calls = 0;
    int request = 0;
    std::string primed;
    // The handler captures this object, so the object must outlive the registration; the fixture's
    // TearDown replaces the entry before its members are destroyed. Each call first records what
    // the caller handed over and then answers, so a test can check both directions of the
    // exchange.
    void install() {
        suite::installSibling({"QVCO9:BRWCDT", "QVCO9", [this](suite::Context& ctx) {
                                   ++calls;
                                   request = ctx.globalRequest;
                                   // Read before the answer is written below, because the same Cdt
                                   // buffer carries the typed code in and the chosen record out. A
                                   // cancelled lookup leaves the buffer as it came.
                                   primed = ctx.buffer<Cdt>().clase_dota;
                                   ctx.globalResponse =
                                       answer.empty() ? suite::RequestCancelled : suite::RequestCompleted;
                                   if (!answer.empty()) ctx.buffer<Cdt>() = Cdt{answer, "Elegido"};
                               }});
    }
};

class CodeEntries : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        Cdt shirt{"CAM01", "Camisa"};
        db::insert(data.db(), shirt);
        browse.install();
    }
    // The windows go first, since their callbacks write to members of this fixture. Then the
    // handler that points at browse is replaced by an empty one, before browse itself is
    // destroyed.
    void TearDown() override {
        app.closeEverything();
        suite::installSibling({"QVCO9:BRWCDT", "QVCO9", {}});
        suite::installSiblings();
    }
    // A window with the element range and a button; `rights` are the user's four rights.
    void open(std::uint8_t rights) {
        qvdt::startProcedure("Rango", [this, rights](qvdt::Context& ctx) {
            // One value fills all four flags: open(1) sets each of them and lookups are opened
            // with SelectRecord, open(0) clears them all and lookups are opened with ViewOnly.
            ctx.brf.a_adi = ctx.brf.a_mod = ctx.brf.a_bor = ctx.brf.a_veronly = rights;
            ui::Window window{ctx.option(), "Rango de elementos"};
            window.run(ui::Column{
                qvdt::elementRange(ctx, from, to, {}, [this] { ++changed; }),
                ui::Buttons{ui::Button{"?Contar", "&Contar", [this] { ++pressed; }}, ui::Close{"&Salir"}}});
        });
        app.expectWindow("Rango de elementos");
    }

    // Declared before app, so it is built first and destroyed last: the database outlives the
    // driver and its windows.
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    FakeElementBrowse browse;
    std::string from, to;
    // Both are written from the window's callbacks: changed goes up when the range reports a
    // change, pressed when a click really reaches the button. GoogleTest builds a new fixture for
    // each test, so they start at 0.
    int changed = 0, pressed = 0;
};

TEST_P(CodeEntries, ATypedCodeThatIsNotThereOpensTheLookup) {
    open(1);
    app.type("?GLO:CLASE_DOTA_D", "CAM01");
    EXPECT_EQ(browse.calls, 0) << "a code in the table is taken as typed";
    EXPECT_EQ(changed, 1);

    browse.answer = "BOT01";
    // The quote and the SQL wildcards % and _ would break or widen a query that pasted the code
    // into its text. The lookup must still receive exactly these characters.
    app.type("?GLO:CLASE_DOTA_D", "NO'EXISTE%_");
    EXPECT_EQ(browse.calls, 1);
    EXPECT_EQ(browse.request, suite::SelectRecord);
    EXPECT_EQ(browse.primed, "NO'EXISTE%_") << "the lookup opens on the typed code";
    EXPECT_EQ(app.text("?GLO:CLASE_DOTA_D"), "BOT01");
    EXPECT_EQ(changed, 2);

    // Left without a choice: the typed code stays, nothing else of the accept happens, and the
    // click that left the entry is dropped.
    browse.answer.clear();
    app.typeAndPress("?GLO:CLASE_DOTA_D", "NADA", "Contar");
    EXPECT_EQ(browse.calls, 2);
    EXPECT_EQ(app.text("?GLO:CLASE_DOTA_D"), "NADA");
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(pressed, 0);

    app.type("?GLO:CLASE_DOTA_H", "");
    EXPECT_EQ(browse.calls, 2) << "a blank entry that is not required is not looked up";
    app.press("Salir");
}

// The first lookup finds both entries blank, so GUA01 goes into both. The second changes only the
// first entry, which leaves the range at BOT01 to GUA01: the filled end is not overwritten, even
// though the start now differs from it.
TEST_P(CodeEntries, TheFromLookupFillsABlankToAndKeepsAFilledOne) {
    open(1);
    browse.answer = "GUA01";
    app.press("?GLO:CLASE_DOTA_D:buscar");
    EXPECT_EQ(app.text("?GLO:CLASE_DOTA_D"), "GUA01");
    EXPECT_EQ(app.text("?GLO:CLASE_DOTA_H"), "GUA01");
    browse.answer = "BOT01";
    app.press("?GLO:CLASE_DOTA_D:buscar");
    EXPECT_EQ(app.text("?GLO:CLASE_DOTA_D"), "BOT01");
    EXPECT_EQ(app.text("?GLO:CLASE_DOTA_H"), "GUA01");
    browse.answer.clear();
    app.press("?GLO:CLASE_DOTA_H:buscar");
    EXPECT_EQ(app.text("?GLO:CLASE_DOTA_H"), "GUA01") << "a lookup left without a choice keeps the code";
    app.press("Salir");
}

// The fake browse answers BOT01 as completed here too, so the entry staying blank shows that the
// caller drops the answer of a view-only lookup, not that the browse gave none.
TEST_P(CodeEntries, WithoutAnyRightTheLookupIsViewOnlyAndChoosesNothing) {
    open(0);
    browse.answer = "BOT01";
    app.press("?GLO:CLASE_DOTA_D:buscar");
    EXPECT_EQ(browse.request, suite::ViewOnly);
    EXPECT_EQ(app.text("?GLO:CLASE_DOTA_D"), "");
    app.press("Salir");
}

// Which of Insert, Change and Delete a user sees, by their four rights.
struct UpdateRights {
    std::uint8_t adi, mod, bor, veronly;
    bool insert, change, remove;
    int request;  // what a Change hands to the form it opens
};

TEST_P(CodeEntries, UpdateButtonsFollowTheUsersRights) {
    const std::vector<UpdateRights> cases{
        {1, 0, 0, 0, true, false, false, suite::ChangeRecord},
        {0, 1, 1, 1, false, true, true, suite::ChangeRecord},
        {0, 0, 0, 0, true, true, true,
         suite::ViewOnly},  // none at all: the buttons stay, forms are view only
    };
    for (const UpdateRights& c : cases) {
        // Without a WHERE this empties the table, so each case is judged by the single row
        // inserted next and not by what the previous case left.
        data.db().execute(db::Sql{"DELETE FROM PRM"});
        suite::Prm right{"QVDT", "Qvdt:Botones", "U",   testsupport::ModuleDatabase::kUser,
                         c.adi,  c.mod,          c.bor, c.veronly};
        db::insert(data.db(), right);
        int request = -1;
        // The body refers to locals of this loop pass, such as request. That holds because
        // waitForAllOptions() at the end of the pass lets the procedure finish before they go out
        // of scope.
        qvdt::startProcedure("Qvdt:Botones", [&](qvdt::Context& ctx) {
            qvdt::SecuredWindow window{ctx, "Qvdt:Botones", "Botones"};
            if (!window) return;
            window.run(
                ui::Column{ui::Buttons{ui::Button{"?Insert", "&Insertar", [] {}},
                                       ui::Button{"?Change", "&Cambiar",
                                                  [&] { request = window.requestFor(suite::ChangeRecord); }},
                                       ui::Button{"?Delete", "&Borrar", [] {}}, ui::Close{"&Salir"}}},
                [&] { qvdt::showUpdateButtons(window, ctx.brf, "?Insert", "?Change", "?Delete"); });
        });
        app.expectWindow("Botones");
        EXPECT_EQ(app.visible("?Insert"), c.insert) << int{c.adi} << int{c.mod} << int{c.bor};
        EXPECT_EQ(app.visible("?Change"), c.change) << int{c.adi} << int{c.mod} << int{c.bor};
        EXPECT_EQ(app.visible("?Delete"), c.remove) << int{c.adi} << int{c.mod} << int{c.bor};
        // The request can only be tested where the button shows: the first case, with adi alone,
        // has no Change to press.
        if (c.change) {
            app.press("?Change");
            EXPECT_EQ(request, c.request);
        }
        app.press("Salir");
        ui::waitForAllOptions();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CodeEntries, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
