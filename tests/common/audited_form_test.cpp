// The shell of the audited update forms, through a small form over delivery controls on both
// engines: what the audit log receives, in the change's own transaction, the table's field rules
// and lock, and the field history.

#include <gtest/gtest.h>

#include "common/audited_form.hpp"
#include "common/security.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/ui/layout.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/system.hpp"
#include "support/module_fixture.hpp"

namespace {

using suite::Aud;
using suite::Dlc;
using suite::Dle;
using namespace ui;

// The table code DLC is met again as archivo in the log entries and as the first column of the
// rights and rule rows. The two Historia texts are what ?Status shows on an insert and on a
// change.
const qvdt::AuditedFormProfile kProfile{"DLC",
                                        {"CLASE_DOTA", "FINI", "NRO_ETG"},
                                        {"CLASE_DOTA", "VALOR", "NRO_ETG"},
                                        {"CLASE_DOTA"},
                                        qvdt::ActionPlace::StatusLine,
                                        "View Record",
                                        "Insertando Historia de Dotacion",
                                        "Cambiando Historia de Dotacion",
                                        {}};

// A form in the manner of the delivery-control form: it edits the DLC buffer its caller left.
void controlForm(qvdt::Context& ctx) {
    qvdt::SecuredWindow window{ctx, "Prueba:FrmDLC", "Registro de Prueba"};
    if (!window) return;
    // A reference, not a copy: the entries below, the form and the write callback all work on this
    // one buffer, so what is typed is what write stores.
    Dlc& record = ctx.buffer<Dlc>();
    qvdt::AuditedForm<Dlc> form{ctx, window, kProfile, record};
    // An insert drops whatever record the caller left. The key is fixed, so one database can take
    // one such insert; the tests save at most one and cancel the others.
    if (form.request() == suite::InsertRecord) {
        record = Dlc{};
        record.cnsdlc = "2026122900000001";
    }
    // This only builds the callback; form.complete decides when it runs, so that the row and its
    // log entries can share a transaction. A request outside the three cases writes nothing.
    auto write = [&] {
        switch (form.request()) {
            case suite::InsertRecord:
                db::insert(ctx.db(), record);
                break;
            case suite::ChangeRecord:
                db::update(ctx.db(), record);
                break;
            case suite::DeleteRecord:
                db::remove(ctx.db(), record);
                break;
        }
    };
    window.run(Column{Form{Entry{"?DLC:CLASE_DOTA", "Elemento:", record.clase_dota, "@s12"},
                           Entry{"?DLC:FINI", "Fecha Inicial :", record.fini, "@d6."},
                           Entry{"?DLC:NRO_ETG", "Nro :", record.nro_etg, "@s2"},
                           Entry{"?DLC:VALOR", "Costo Unitario:", record.valor, "@n10.2"}},
                      Label{"?Status", "", form.statusLine, "@s40"},
                      Buttons{Button{"?OK", "&Aceptar", [&] { form.complete(write); }},
                              Close{"&Cancelar", "?Cancel"}}},
               [&] { form.opened(); });
    form.closed();
}

// Each test runs once per engine with its own database. Members are built in declaration order and
// destroyed in reverse, so app goes before the database that its windows work on.
class AuditedForm : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        data.grant({"Prueba:FrmDLC"});
        // ENTREGAS comes back as etiqueta in the log entries. The three blanks are campos,
        // porgrupo and bloqueada, in the order setRights takes them: no field rules, no group
        // rules, no lock.
        suite::Sfl rights{"DLC", "ENTREGAS", "", "", ""};
        db::insert(data.db(), rights);
        db::insert(data.db(), stored);
    }
    void TearDown() override { app.closeEverything(); }

    // Opens the form with `request` on `record` and returns once it is on screen.
    void open(int request, const Dlc& record = {}) {
        // Request and record are captured by value because the procedure is still waiting in its
        // window when open() returns, and record may be a default argument that is gone by then.
        qvdt::startProcedure("Prueba:FrmDLC", [this, request, record](qvdt::Context& ctx) {
            ctx.buffer<Dlc>() = record;
            ctx.globalRequest = request;
            if (!group.empty()) ctx.brf.grupo = group;
            controlForm(ctx);
            // Set only after the form has closed, so tests call waitForAllOptions before reading
            // it.
            response = ctx.globalResponse;
        });
        app.settle();
    }
    // Sorted by CNSAUD so that index 0 is the entry before the change and index 1 the one after
    // it.
    std::vector<Aud> entries() { return db::select<Aud>(data.db(), db::Sql{" ORDER BY CNSAUD"}); }
    // Updates the row that SetUp inserted, so the key DLC has to match. The row is built afresh on
    // each call, so a flag from an earlier call does not linger.
    void setRights(std::string campos, std::string porgrupo, std::string bloqueada) {
        suite::Sfl rights{"DLC", "ENTREGAS", std::move(campos), std::move(porgrupo), std::move(bloqueada)};
        db::update(data.db(), rights);
    }

    // Filled by position, so it depends on the field order of Dlc. Its key differs from the fixed
    // one in controlForm, which lets an insert run beside this row.
    Dlc stored{"2026010100000001",
               "CAM01",
               "",
               "",
               values::Date::fromYmd(2026, 1, 31),
               values::Date::fromYmd(2026, 1, 1),
               values::Date::fromYmd(2026, 2, 28),
               "1",
               0,
               15000};
    testsupport::ModuleDatabase data{GetParam()};
    Driver app;
    int response = -1;
    std::string group;  // the user's group, when the test gives one
};

TEST_P(AuditedForm, AChangeLogsTheRecordBeforeAndAfterIt) {
    open(suite::ChangeRecord, stored);
    EXPECT_EQ(app.text("?Status"), "Cambiando Historia de Dotacion");
    app.type("Costo Unitario:", "17250.5").press("Aceptar");
    ui::waitForAllOptions();
    EXPECT_EQ(response, suite::RequestCompleted);

    // The expected record is the stored one with only valor altered, so a form that touched
    // another logged field would fail the image comparison.
    Dlc after = stored;
    after.valor = 17250.5;
    EXPECT_EQ(db::fetch<Dlc>(data.db(), {stored.cnsdlc})->valor, 17250.5);
    auto log = entries();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].accion, 9);
    // logImage pads to a fixed length while the column holds the text without trailing blanks, so
    // the expected image is clipped before comparing.
    EXPECT_EQ(log[0].imagen, values::clip(qvdt::logImage(qvdt::recordImage(stored))));
    EXPECT_EQ(log[1].accion, suite::ChangeRecord);
    EXPECT_EQ(log[1].imagen, values::clip(qvdt::logImage(qvdt::recordImage(after))));
    for (const Aud& entry : log) {
        EXPECT_EQ(entry.etiqueta, "ENTREGAS");
        EXPECT_EQ(entry.archivo, "DLC");
        EXPECT_EQ(entry.usuario, testsupport::ModuleDatabase::kUser);
    }
}

TEST_P(AuditedForm, WhatEachRequestWrites) {
    struct Case {
        const char* what;
        int request;
        bool typeSomething;
        bool accept;
        std::vector<int> actions;  // of the entries written
    };
    // The order matters: the unaltered and cancelled changes need the stored row, which the delete
    // then removes; the insert brings its own key and does not need it.
    for (const Case& c : {
             Case{"an unaltered change writes nothing", suite::ChangeRecord, false, true, {}},
             Case{"a cancelled change writes nothing", suite::ChangeRecord, true, false, {}},
             Case{"a delete logs the record twice", suite::DeleteRecord, false, true, {9, 3}},
             Case{"an insert logs a blank record first", suite::InsertRecord, true, true, {9, 1}},
         }) {
        SCOPED_TRACE(c.what);
        data.db().execute(db::Sql{"DELETE FROM AUD"});
        open(c.request, stored);
        if (c.request == suite::InsertRecord) app.type("Elemento:", "BOT01");
        if (c.typeSomething) app.type("Nro :", "7");
        app.press(c.accept ? "Aceptar" : "Cancelar");
        ui::waitForAllOptions();
        EXPECT_EQ(response, c.accept ? suite::RequestCompleted : suite::RequestCancelled);
        auto log = entries();
        std::vector<int> actions;
        actions.reserve(log.size());
        for (const Aud& entry : log) actions.push_back(entry.accion);
        EXPECT_EQ(actions, c.actions);
        if (c.request == suite::InsertRecord) {
            ASSERT_EQ(log.size(), 2u);
            EXPECT_EQ(log[0].imagen, "") << "a blank record, stored clipped";
        }
        if (c.request == suite::DeleteRecord) {
            ASSERT_EQ(log.size(), 2u);
            EXPECT_EQ(log[0].imagen, log[1].imagen);
            EXPECT_FALSE(db::fetch<Dlc>(data.db(), {stored.cnsdlc}));
        }
    }
}

TEST_P(AuditedForm, AFailedWriteLeavesNeitherTheChangeNorItsEntries) {
    // The change, the entry before it, the entry after it and the commit: each may fail.
    for (int failing : {1, 2, 3, 4}) {
        SCOPED_TRACE(failing);
        // Started by hand, not through open(), because the fault has to be set on the context's
        // own connection before the form runs.
        qvdt::startProcedure("Prueba:FrmDLC", [this, failing](qvdt::Context& ctx) {
            ctx.buffer<Dlc>() = stored;
            ctx.globalRequest = suite::ChangeRecord;
            // Counted from 1 and spent after one failure: the second Aceptar below succeeds
            // without resetting anything.
            ctx.db().faults().failWrite(failing);
            controlForm(ctx);
            response = ctx.globalResponse;
        });
        app.type("Costo Unitario:", "99").press("Aceptar");
        app.expectMessage("fallo de escritura provocado").answer("Continuar");
        EXPECT_EQ(db::fetch<Dlc>(data.db(), {stored.cnsdlc})->valor, stored.valor);
        EXPECT_TRUE(entries().empty());
        // The form is still open with what was typed, and the next try goes through.
        app.press("Aceptar");
        ui::waitForAllOptions();
        EXPECT_EQ(response, suite::RequestCompleted);
        EXPECT_EQ(db::fetch<Dlc>(data.db(), {stored.cnsdlc})->valor, 99);
        EXPECT_EQ(entries().size(), 2u);
        // Puts valor back to 15000. Left at 99, the next round would type the value already there,
        // and an unaltered change writes nothing, so its fault would not be reached.
        db::update(data.db(), stored);
        data.db().execute(db::Sql{"DELETE FROM AUD"});
    }
}

TEST_P(AuditedForm, TheTablesRightsRuleItsFields) {
    setRights("1", " ", "");
    // The group's own rules are not asked while the second flag is blank.
    for (suite::Sfc rule :
         {suite::Sfc{"DLC", "?DLC:CLASE_DOTA", "", "Producto", "1", "", "", "1", ""},
          suite::Sfc{"DLC", "?DLC:FINI", "", "Inicio del periodo de entrega", "", "", "", "", "1"},
          suite::Sfc{"DLC", "?DLC:NRO_ETG", "", "", "", "", "1", "", ""},
          suite::Sfc{"DLC", "?DLC:NRO_ETG", "JEFE", "", "1", "", "", "1", ""}})
        db::insert(data.db(), rule);
    // open() copies this into the context. Both NRO_ETG rules could then apply, the common one
    // with a blank group and the JEFE one, and the second flag decides between them.
    group = "JEFE";

    open(suite::ChangeRecord, stored);
    EXPECT_FALSE(app.visible("?DLC:CLASE_DOTA")) << "hidden: its disable rule is not applied as well";
    EXPECT_FALSE(app.enabled("Inicio del periodo d")) << "renamed to 20 characters, disabled on a change";
    EXPECT_TRUE(app.visible("?DLC:NRO_ETG")) << "the group's rule is not asked";
    app.type("?DLC:NRO_ETG", "").press("Aceptar");
    EXPECT_EQ(app.windowTitles().back(), "Registro de Prueba") << "a required entry left blank";
    app.press("Cancelar");
    ui::waitForAllOptions();

    // With the second flag set, the group's rule replaces the common one.
    setRights("1", "1", "");
    open(suite::InsertRecord);
    EXPECT_FALSE(app.visible("?DLC:NRO_ETG"));
    EXPECT_TRUE(app.enabled("Inicio del periodo d")) << "disabled only on a change";
    EXPECT_EQ(app.text("?Status"), "Insertando Historia de Dotacion");
    app.press("Cancelar");
    ui::waitForAllOptions();

    // A locked table closes the form before any input, without a word.
    setRights("", "", "1");
    open(suite::ChangeRecord, stored);
    ui::waitForAllOptions();
    EXPECT_EQ(response, suite::RequestCancelled);
    EXPECT_TRUE(app.messageText().empty());
}

TEST_P(AuditedForm, TheHistoryKeyBringsBackTheLastSavedValue) {
    // Two forms in one procedure: accepting the first lets the second open, and the value it saved
    // has to outlast it.
    qvdt::startProcedure("Prueba:FrmDLC", [](qvdt::Context& ctx) {
        ctx.globalRequest = suite::InsertRecord;
        controlForm(ctx);
        ctx.globalRequest = suite::InsertRecord;
        controlForm(ctx);
    });
    app.type("Elemento:", "BOT01").type("Costo Unitario:", "12.5").type("Nro :", "3").press("Aceptar");
    app.expectWindow("Registro de Prueba");
    app.type("Elemento:", "GUA01").type("Nro :", "");
    // The 1 typed here is replaced by the 12.5 saved from the first form, shown as 12.50 by the
    // picture @n10.2.
    app.type("Costo Unitario:", "1").key("Ctrl+'");
    EXPECT_EQ(app.text("Costo Unitario:"), "12.50");
    EXPECT_EQ(app.text("Elemento:"), "GUA01") << "only the field in which the key was pressed";
    app.press("Cancelar");
}

INSTANTIATE_TEST_SUITE_P(Engines, AuditedForm, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

TEST(RecordImage, IsTheRecordFieldByFieldAndTheLogTakesItsFirst1500Characters) {
    // Ó takes two bytes in UTF-8, so the 12-character field fills 13 bytes. Fixed byte offsets
    // hold only up to 30; past that the test cuts by characters or searches for the date.
    Dlc control{"20260101", "CAMISÓN", "", "", values::Date::fromYmd(2026, 1, 31), {}, {}, "1", 2.5};
    std::string image = qvdt::recordImage(control);
    // CNSDLC 30, CLASE_DOTA 12, INDICE 20, CODINDICE 20, then the three dates.
    EXPECT_EQ(image.substr(0, 30), "20260101" + std::string(22, ' '));
    EXPECT_EQ(values::cutToCharacters(image.substr(30), 12), "CAMISÓN     ");
    std::size_t dates = image.find("20260131");
    EXPECT_EQ(image.substr(dates, 24), "20260131" + std::string(16, ' ')) << "no period: blanks";
    // Offsets from the first date: three dates of 8 make 24, the next field takes 2, and 2.5 fills
    // the following 20, right-aligned with four decimals.
    EXPECT_EQ(image.substr(dates + 24, 2), "1 ");
    EXPECT_EQ(image.substr(dates + 26, 20), "              2.5000");

    // A line's remark reaches past the first 1500 characters: a change there alters the record
    // (and is audited) while both logged images are the same.
    Dle line{"20260101", "E001", "CAM01"};
    line.observacion = std::string(3000, 'a');
    Dle changed = line;
    changed.observacion[2999] = 'b';
    EXPECT_NE(qvdt::recordImage(line), qvdt::recordImage(changed));
    EXPECT_EQ(qvdt::logImage(qvdt::recordImage(line)), qvdt::logImage(qvdt::recordImage(changed)));
    EXPECT_EQ(values::characterCount(qvdt::logImage("corto")), qvdt::kLogImageCharacters);
}

}  // namespace
