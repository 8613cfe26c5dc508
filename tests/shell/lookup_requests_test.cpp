// The request with which a window opens the lookups beside its entries: select for a user with
// rights, view only for a user whose four rights add up to nothing (the lookup shows its rows and
// what it leaves is not taken), and no lookup at all from a window that was itself opened to view.
// Both engines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/classification/definitions_window.hpp"
#include "common/classification/level_form.hpp"
#include "common/classification/queue.hpp"
#include "deliveries/by_hand/control_form.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;

// InAViewOnlyWindow keeps its four rights on, since rights() clears them for WithoutRights alone.
// That a lookup stays shut there is therefore due to the window's own request and not to missing
// rights.
enum class User { WithRights, WithoutRights, InAViewOnlyWindow };

// One window with one lookup, described so that the same test body can open it, set the lookup off
// and read the entry afterwards.
struct LookupCase {
    const char* key;    // the window's procedure key
    const char* title;  // its title
    void (*window)(qvdt::Context&);
    const char* lookup;                     // the sibling browse it opens
    std::function<void(ui::Driver&)> open;  // what opens the lookup in the window
    const char* entry;                      // the entry that takes the choice
    // Runs in the procedure's own context just before the window function, so it can fill the
    // buffers and module-wide values that the window starts from.
    std::function<void(qvdt::Context&)> prime = {};
};

class LookupRequests : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        for (const char* file : {"DLC", "DLE"}) {
            suite::Sfl rights{file, "ENTREGAS", "", "", ""};
            db::insert(data.db(), rights);
        }
        // The kind, its definition and its code hang together by the name "Ccosto", which the
        // level primed for Qvdt:FrmDTEQCL names as well. The code on file is "001", so a "ZZ" in
        // an entry can only have come from a lookup.
        suite::Trc kind{"01", "Ccosto", "Ccosto"};
        suite::Dtr definition{"Ccosto", "Centro de costo", 0, "Centro de Costo"};
        suite::Dts code{"Ccosto", "001", "Planta"};
        db::insert(data.db(), kind);
        db::insert(data.db(), definition);
        db::insert(data.db(), code);
        // Each lookup notes the request it got and, whatever it was, leaves a choice behind.
        for (const char* name : {"QVCO9:BRWCDT", "HUNO0:SLCDTS"})
            suite::installSibling({name, "", [this, name](suite::Context& ctx) {
                                       // Name and request number go into one text, such as
                                       // "QVCO9:BRWCDT 4", so a single comparison checks both
                                       // which lookup ran and how it was asked.
                                       requests.push_back(std::string{name} + " " +
                                                          std::to_string(ctx.globalRequest));
                                       // Both buffers are filled whichever lookup was called, so
                                       // one body serves the windows that take a Cdt and the one
                                       // that takes a Dts.
                                       ctx.buffer<suite::Cdt>().clase_dota = "ZZ";
                                       ctx.buffer<suite::Dts>() = suite::Dts{"Ccosto", "ZZ", "Elegido"};
                                       // The lookup reports success even when opened to view. If
                                       // the window then leaves its entry alone, it does so
                                       // because of the request it sent, not because of the answer
                                       // it got.
                                       ctx.globalResponse = suite::RequestCompleted;
                                   }});
    }
    void TearDown() override { app.closeEverything(); }

    // Leaves exactly one PRM row, for this key and the test user, with all four rights 1 or all
    // four 0. Without the delete, rows of earlier runs would pile up, as one test calls this nine
    // times.
    void rights(const char* key, User user) {
        data.db().execute(Sql{"DELETE FROM PRM"});
        std::uint8_t on = user == User::WithoutRights ? 0 : 1;
        suite::Prm right{"QVDT", key, "U", testsupport::ModuleDatabase::kUser, on, on, on, on};
        db::insert(data.db(), right);
    }

    // Declared before the driver, so it is destroyed after it; TearDown has closed the windows
    // before either goes.
    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    std::vector<std::string> requests;
};

// The first two windows open their lookup with a button. The third does it by a typed code,
// "NOPE", which SetUp puts in no table, and it is primed with an insert request.
const std::vector<LookupCase>& cases() {
    static const std::vector<LookupCase> all{
        {"wndt:WinRptDleDrs", "Informe Definición - Entregas,  por Estructura Administrativa",
         qvdt::WinRptDleDrs, "QVCO9:BRWCDT", [](ui::Driver& app) { app.press("?CallLookup"); },
         "?glo:clase_dota_d", [](qvdt::Context& ctx) { ctx.glo.clase_dota_d = "A"; }},
        {"Qvdt:FrmDTEQCL", "Asignar Clasificación", qvdt::FrmDteQcl, "HUNO0:SLCDTS",
         [](ui::Driver& app) { app.press("?Button3"); }, "?QCL:DESDE",
         [](qvdt::Context& ctx) {
             suite::QclEntry level;
             level.clasifica = "Ccosto";
             level.campo = "EMP.CCOSTO";
             ctx.buffer<qvdt::classification::CurrentLevel>() = {0, level};
         }},
        {"Wvdt:FrmDLC", "Registro de Historia de Entregas", qvdt::FrmDlc, "QVCO9:BRWCDT",
         [](ui::Driver& app) { app.type("?DLC:CLASE_DOTA", "NOPE"); }, "?DLC:CLASE_DOTA",
         [](qvdt::Context& ctx) { ctx.globalRequest = suite::InsertRecord; }},
    };
    return all;
}

TEST_P(LookupRequests, ViewOnlyWithoutRightsAndNoneFromAViewOnlyWindow) {
    for (const LookupCase& c : cases()) {
        for (User user : {User::WithRights, User::WithoutRights, User::InAViewOnlyWindow}) {
            SCOPED_TRACE(std::string{c.key} + (user == User::WithRights      ? " with rights"
                                               : user == User::WithoutRights ? " without rights"
                                                                             : " in a view-only window"));
            // The right is stored before the procedure starts, so the window finds it from its
            // first moment.
            rights(c.key, user);
            requests.clear();
            // The closure takes copies of the case and the user, so it does not depend on the
            // loop's variables while the window is open.
            qvdt::startProcedure(c.key, [c, user](qvdt::Context& ctx) {
                if (c.prime) c.prime(ctx);
                // Must come after prime: for Wvdt:FrmDLC it replaces the insert request that prime
                // has just set.
                if (user == User::InAViewOnlyWindow) ctx.globalRequest = suite::ViewOnly;
                c.window(ctx);
            });
            try {
                app.expectWindow(c.title);
                const std::string before = app.text(c.entry);
                c.open(app);
                switch (user) {
                    case User::WithRights:
                        // Comparing the whole vector also demands that the lookup ran exactly once
                        // and that the other one did not run.
                        EXPECT_EQ(requests, std::vector<std::string>{std::string{c.lookup} + " 4"});
                        EXPECT_EQ(app.text(c.entry), "ZZ");
                        break;
                    case User::WithoutRights:
                        EXPECT_EQ(requests, std::vector<std::string>{std::string{c.lookup} + " 6"});
                        // Only "ZZ" is ruled out, because what the entry holds otherwise differs
                        // by case: a primed value in one, the typed "NOPE" in another.
                        EXPECT_NE(app.text(c.entry), "ZZ") << "a lookup opened to view chooses nothing";
                        break;
                    case User::InAViewOnlyWindow:
                        EXPECT_TRUE(requests.empty());
                        EXPECT_NE(app.text(c.entry), "ZZ");
                        break;
                }
            } catch (const std::exception& e) {
                // A driver step that throws becomes a failure under this run's trace, and the
                // remaining windows and users are still tried.
                ADD_FAILURE() << e.what();
            }
            // Reached after a caught exception too, so the next run does not meet this one's
            // windows.
            app.closeEverything();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LookupRequests, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
