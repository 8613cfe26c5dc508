// Settings, the structure, the self-service check, the payroll helpers and the audit log, on
// both engines; the SQL literal without a database.

#include "runtime/db/records.hpp"
#include "runtime/values/clock.hpp"
#include "suite/service_context.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"

namespace {

using testsupport::SuiteDatabase;
using values::Date;

// Calls the qvlq and brf55 services on a newly created database and checks the values they return,
// the fields they leave in the context and the rows they write. Small fixtures add what their
// tests share: structure kinds and codes, employees of three companies, or one employee with a
// salary history. Many answers depend on settings, which are rows of VSV looked up by key, so a
// test stores or changes such a row before the call that should see it. The literal test needs no
// connection and stands outside the fixtures.
TEST(SqlLiterals, QuoteAndClipAsTheStatementsShowThem) {
    // Trailing blanks are dropped and each inner quote is doubled before the outer pair goes on.
    // The fourth value starts with a quote, so its literal starts with three: the opening one and
    // the doubled one.
    struct Case {
        const char* value;
        const char* literal;
    } cases[] = {{"", "''"},
                 {"A10  ", "'A10'"},
                 {"O'Neil", "'O''Neil'"},
                 {"'; DROP TABLE DLE; --", "'''; DROP TABLE DLE; --'"}};
    for (const auto& c : cases) EXPECT_EQ(qvlq::fnsqlfmt(c.value), c.literal) << c.value;
    EXPECT_EQ(qvlq::ochgcampo("EMP.CCOSTO", '.', ':'), "EMP:CCOSTO");
}

using Settings = SuiteDatabase;

TEST_P(Settings, ADefaultIsRegisteredOnceAndAStoredValueWins) {
    // The last argument is the default. On a key with no row it is returned and also stored with
    // the description and type given here, which the fetch below finds.
    EXPECT_EQ(qvlq::leervsv(*ctx, "Qvdt:MnjInv", 0, "Maneja inventario", "Alfanumerica", "N"), "N");
    auto registered = db::fetch<suite::Vsv>(*conn, {std::string{"Qvdt:MnjInv"}});
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->descripcion, "Maneja inventario");
    EXPECT_EQ(registered->tipo, "Alfanumerica");

    registered->valor = "S";
    db::update(*conn, *registered);
    // The default is still "N" and the description is now another, but the stored row decides. The
    // count of one shows that a second read registers nothing more.
    EXPECT_EQ(qvlq::leervsv(*ctx, "Qvdt:MnjInv", 0, "otra", "Alfanumerica", "N"), "S");
    EXPECT_EQ(count(db::Sql{"SELECT COUNT(*) FROM VSV"}), 1);

    const std::string hostile = "k' OR '1'='1";
    // Pasted into the statement as text, this key would match the row stored above and return "S";
    // the default "x" shows that it was compared as a value.
    EXPECT_EQ(qvlq::leervsv(*ctx, hostile, 0, "", "Alfanumerica", "x"), "x");
    EXPECT_TRUE(db::fetch<suite::Vsv>(*conn, {hostile})) << "the key is stored as it came";
}

// The suite-wide values that the host hands to the module come from system settings: their
// defaults on a new database (and then they are listed for the clerk), what the clerk set after.
TEST_P(Settings, TheSuiteWideValuesComeFromTheirSettings) {
    suite::Glo glo;
    suite::Brf brf;
    qvlq::suiteSettings(*conn, glo, brf);
    EXPECT_EQ(brf.ocultaarbol, "0");
    EXPECT_EQ(brf.cnfopcion, qvlq::kSuiteVersion);
    EXPECT_EQ(glo.trcindicecia, "");
    EXPECT_EQ(glo.activaemprestruc, 1);
    EXPECT_EQ(glo.cia_trc_d + "-" + glo.cia_trc_h, "0-z");
    // One row for each of the six settings changed below. The updates rely on this, since an
    // UPDATE of a key that was not registered would change nothing and raise no error.
    EXPECT_EQ(count(db::Sql{"SELECT COUNT(*) FROM VSV"}), 6);

    // Only the first entry names its type, and the other braces take theirs from it. Key and value
    // are wrapped in std::string because the bare literals in the chain are statement text, while
    // these two must go in as values.
    for (auto [key, value] : {std::pair{"Brf:OcultaArbol", "1"},
                              {"Brf:CnfOpcion", "2.3"},
                              {"Glo:TrcIndiceCia", "Sucursal"},
                              {"Brf:ActivaEmprEstruct", "0"},
                              {"Glo:CiaTrcD", "S01"},
                              {"Glo:CiaTrcH", "S09"}})
        conn->execute(db::Sql{"UPDATE VSV SET VALOR = "} << std::string{value}
                                                         << " WHERE IDVARIABLE = " << std::string{key});
    // The same two structures are passed again, so the call has to overwrite what the first one
    // put there.
    qvlq::suiteSettings(*conn, glo, brf);
    EXPECT_EQ(brf.ocultaarbol, "1");
    EXPECT_EQ(brf.cnfopcion, "2.3");
    EXPECT_EQ(glo.trcindicecia, "Sucursal");
    EXPECT_EQ(glo.activaemprestruc, 0);
    EXPECT_EQ(glo.cia_trc_d + "-" + glo.cia_trc_h, "S01-S09");
}

TEST_P(Settings, AFailedRegistrationLeavesTheCallersTransactionUsable) {
    // The server refuses to register this key, as it would a key registered at the same moment.
    if (GetParam() == db::Engine::Postgres)
        conn->execute(
            db::Sql{"ALTER TABLE VSV ADD CONSTRAINT vsv_refuses CHECK (IDVARIABLE <> 'Qvdt:Refusada')"});
    else
        conn->execute(
            db::Sql{"CREATE TRIGGER vsv_refuses BEFORE INSERT ON VSV WHEN NEW.IDVARIABLE = 'Qvdt:Refusada' "
                    "BEGIN SELECT RAISE(ABORT, 'refusada'); END"});
    // PostgreSQL refuses further statements in a transaction after one has failed, unless the
    // failure is rolled back to a savepoint. The row added after the refused key shows that the
    // transaction still works, and the final count of two shows that the row added before it was
    // not lost.
    db::Transaction tx{*conn};
    add(suite::Gru{"OPER", "Operarios"});
    // The caller gets its default even though the row could not be stored.
    EXPECT_EQ(qvlq::leervsv(*ctx, "Qvdt:Refusada", 0, "", "Alfanumerica", "D"), "D");
    add(suite::Gru{"ADM", "Administración"});
    tx.commit();
    EXPECT_EQ(count(db::Sql{"SELECT COUNT(*) FROM GRU"}), 2);
}

class Structure : public SuiteDatabase {
  protected:
    void SetUp() override {
        SuiteDatabase::SetUp();
        // The number in a kind's row tells where its codes are held: 0 for the codes shared in
        // Dts, 1 for those in Dtx, which has a row per company.
        add(suite::Dtr{"Oficio", "Oficios", 0, "Oficio del Empleado"});
        add(suite::Dtr{"Ccosto", "Centros de Costo", 1, "Centro de Costo"});
        add(suite::Dts{"Oficio", "SOLD", "Soldador", "", "", "", ""});
        // A10 exists in two companies under different descriptions, and B20 only in C2. As the
        // context acts for C1, a lookup that left the company out could answer "Planta Sur" or
        // "Bodega".
        add(suite::Dtx{"Ccosto", "A10", "C1", "Planta Norte", "logo1.png", "900", "Empresa Uno", "EQ10"});
        add(suite::Dtx{"Ccosto", "A10", "C2", "Planta Sur", "", "", "", ""});
        add(suite::Dtx{"Ccosto", "B20", "C2", "Bodega", "", "", "", ""});
    }
};

TEST_P(Structure, DescriptionsComeFromTheKindsOwnTable) {
    struct Case {
        const char* kind;
        const char* code;
        const char* description;
    } cases[] = {
        {"Oficio", "SOLD", "Soldador"},     // shared by all companies
        {"oficio", "SOLD", "Soldador"},     // the kind is found whatever its case
        {"Ccosto", "A10", "Planta Norte"},  // held per company: the user's company
        {"Ccosto", "B20", ""},              // only another company has it
        {"Oficio", "NADA", ""},             // no such code
        {"Depto", "SOLD", ""},              // an undefined kind looks in the shared codes
        {"Oficio", "SOLD' OR '1'='1", ""},  // a hostile code is a value
    };
    for (const auto& c : cases)
        EXPECT_EQ(qvlq::describedts(*ctx, c.kind, c.code), c.description) << c.kind << " " << c.code;

    auto kind = qvlq::verdtr(*ctx, "CCOSTO");
    EXPECT_TRUE(kind.found);
    // The name comes back as the definition spells it, not as the caller asked for it.
    EXPECT_EQ(kind.name, "Ccosto");
    EXPECT_EQ(kind.dtr.etiqueta, "Centro de Costo");
    EXPECT_EQ(qvlq::verdtr(*ctx, "Nada").name, "");

    qvlq::StructureCode record;
    // The return value does not say whether the code exists. It is false here for a kind held per
    // company and true below for a shared one, while the record is filled both times; record.found
    // answers the other question.
    EXPECT_FALSE(qvlq::o_traedst_dtx(*ctx, "DLE", "A10", "Ccosto", record));
    EXPECT_TRUE(record.found);
    EXPECT_EQ(record.cco_eqv, "EQ10");
    // The record is used again, so the description must replace that of the cost centre read
    // before.
    EXPECT_TRUE(qvlq::o_traedst_dtx(*ctx, "DLE", "SOLD", "Oficio", record));
    EXPECT_EQ(record.descripcion, "Soldador");
}

TEST_P(Structure, TheClassificationQueueHoldsTheCompanysLevelsWithAColumn) {
    add(suite::Trc{"C1", "Oficio", ""});
    add(suite::Trc{"C1", "Ccosto", ""});
    add(suite::Trc{"C1", "Vereda", ""});  // no definition
    add(suite::Trc{"C2", "Oficio", ""});  // another company
    add(suite::Dtr{"Empleado", "Empleados", 0, ""});
    add(suite::Trc{"C1", "Empleado", ""});  // a kind without an employee column
    // An entry left in the queue beforehand shows that the call rebuilds the queue: were it kept,
    // the size would be three, not two.
    ctx->glo.qcl.push_back(suite::QclEntry{});

    qvlq::o_crearqcl(*ctx, "EMP");
    // Four of the five rows belong to C1. Vereda has no definition and Empleado no column, which
    // leaves Ccosto and Oficio.
    ASSERT_EQ(ctx->glo.qcl.size(), 2u);
    // This refers into the queue itself, so it must not be used once the queue is built again for
    // DLE below.
    const auto& cost = ctx->glo.qcl[0];
    // The queue has its own spelling, "CCosto", while the rows added above say "Ccosto". The entry
    // also comes before Oficio, though its row was added later.
    EXPECT_EQ(cost.clasifica, "CCosto");
    EXPECT_EQ(cost.campo, "EMP.CCOSTO");
    EXPECT_EQ(cost.tipo, 1);
    EXPECT_EQ(cost.prompt, "Centro de Costo");
    EXPECT_EQ(cost.cns, 0);
    EXPECT_EQ(ctx->glo.qcl[1].clasifica, "Oficio");
    EXPECT_EQ(ctx->glo.qcl[1].tipo, 0);
    qvlq::o_crearqcl(*ctx, "DLE");
    // The prefix passed in becomes the table part of the column. Entries appended to the earlier
    // ones would leave EMP.OFICIO at this position.
    EXPECT_EQ(ctx->glo.qcl[1].campo, "DLE.OFICIO");
}

class SelfService : public SuiteDatabase {
  protected:
    void SetUp() override {
        SuiteDatabase::SetUp();
        for (auto [code, company] : {std::pair{"E1", "C1"}, {"E2", "C2"}, {"E3", "C3"}}) {
            suite::Emp emp;
            emp.empleado = code;
            emp.compania = company;
            add(emp);
        }
    }
    // The list in brf.selfsv is the input of the check, and the two numbers decide how it is read:
    // with 0 and 1 it holds an employee code, while with 9 and 9 the tests put a table prefix in
    // it and read a filter from glo.filtro_self.
    bool visible(const std::string& employee) {
        ctx->brf.selfsv = {employee};
        return qvlq::o_verselfsv(*ctx, 0, 1);
    }
};

TEST_P(SelfService, AUserWithoutRestrictionSeesEveryEmployee) {
    EXPECT_TRUE(visible("E2"));
    EXPECT_TRUE(visible("NADIE"));
    ctx->brf.selfsv = {"DLE"};
    // A filter left from before must be emptied for a user without restriction, or a list using it
    // would still be narrowed.
    ctx->glo.filtro_self = "viejo";
    EXPECT_TRUE(qvlq::o_verselfsv(*ctx, 9, 9));
    EXPECT_EQ(ctx->glo.filtro_self, "");
    EXPECT_FALSE(qvlq::selfServiceCondition(*ctx, "EMP"));
}

TEST_P(SelfService, ARestrictedUserSeesTheEmployeesOfItsCompanies) {
    // The key ends in the user's name. The value has stray blanks and a closing comma, and gives
    // just C1 and C3, with no empty company after the comma.
    add(suite::Vsv{"Brf:SelfSvCiaANA", "", "Alfanumerica", " C1, C3 ,"});
    EXPECT_TRUE(visible("E1"));
    // The count is taken after the first check because that one reads the employees. The three
    // that follow, including one for an unknown code, must send nothing.
    auto sent = conn->statementsSent();
    EXPECT_FALSE(visible("E2"));
    EXPECT_TRUE(visible("E3"));
    EXPECT_FALSE(visible("NADIE"));
    EXPECT_EQ(conn->statementsSent(), sent) << "the visible employees are read once per option";

    ctx->brf.selfsv = {"DLE"};
    qvlq::o_verselfsv(*ctx, 9, 9);
    EXPECT_EQ(ctx->glo.filtro_self, "DLE.COMPANIA IN ('C1', 'C3')");
    auto condition = qvlq::selfServiceCondition(*ctx, "EMP");
    ASSERT_TRUE(condition);
    // E1 and E3 are in the listed companies and E2 is not, hence two.
    EXPECT_EQ(count(db::Sql{"SELECT COUNT(*) FROM EMP WHERE "} << *condition), 2);
}

class Payroll : public SuiteDatabase {
  protected:
    void SetUp() override {
        SuiteDatabase::SetUp();
        suite::Emp emp;
        emp.empleado = "E1";
        emp.tipo_nom = "QUIN";
        emp.jornada = "C";
        add(emp);
        add(suite::Tnm{"QUIN", "Quincenal", 2, 1, 1});  // the history holds fortnightly amounts
        add(suite::Hsl{"E1", Date::fromYmd(2025, 1, 1), 500, "", "", ""});
        add(suite::Hsl{"E1", Date::fromYmd(2025, 7, 2), 1000, "", "", ""});
        add(suite::Hsl{"E1", Date::fromYmd(2026, 3, 1), 1500, "", "", ""});  // not yet in force
    }
};

TEST_P(Payroll, TheSalaryInForceAndItsAverage) {
    // The row in force is the latest one dated on or before the day asked: for 31.12.2025 that is
    // 2 July 2025, not 1 March 2026. A day before the first row gives no value at all.
    auto now = qvlq::o_cnshsl(*ctx, "E1", Date::fromYmd(2025, 12, 31));
    ASSERT_TRUE(now);
    EXPECT_DOUBLE_EQ(now->salario, 1000);
    EXPECT_EQ(now->fecha, Date::fromYmd(2025, 7, 2));
    EXPECT_FALSE(qvlq::o_cnshsl(*ctx, "E1", Date::fromYmd(2024, 12, 31)));
    EXPECT_FALSE(qvlq::o_cnshsl(*ctx, "E9"));

    // 182 days at 500 and 183 at 1000 in the year to 31.12.2025, each made monthly (x 2).
    EXPECT_NEAR(qvlq::o_relacionbsc(*ctx, "EMP", "SalproDte", "E1", Date::fromYmd(2025, 12, 31)),
                (182 * 1000.0 + 183 * 2000.0) / 365, 1e-9);
    // Days before the first row count for none.
    EXPECT_DOUBLE_EQ(qvlq::o_relacionbsc(*ctx, "EMP", "SalproDte", "E1", Date::fromYmd(2025, 6, 30)), 1000);
    // No row reaches this year, so the average is 0 and not a division by zero days. An unknown
    // relation and an unknown employee give 0 too.
    EXPECT_EQ(qvlq::o_relacionbsc(*ctx, "EMP", "SalproDte", "E1", Date::fromYmd(2024, 6, 30)), 0);
    EXPECT_EQ(qvlq::o_relacionbsc(*ctx, "EMP", "Otra", "E1", Date::fromYmd(2025, 12, 31)), 0);
    EXPECT_EQ(qvlq::o_relacionbsc(*ctx, "EMP", "SalproDte", "E9", Date::fromYmd(2025, 12, 31)), 0);

    // E1 has the jornada C, so this factor applies to its salaries from here on. The decimal comma
    // is read like a point.
    add(suite::Vsv{"Qvlq:FctJornadaC", "", "Numerica", "0,5"});
    EXPECT_DOUBLE_EQ(qvlq::o_factor(*ctx, "C"), 0.5);
    EXPECT_DOUBLE_EQ(
        qvlq::comparableSalary(*ctx, *now, *db::fetch<suite::Tnm>(*conn, {std::string{"QUIN"}}), "C"), 1000);
    // The row of 500 is doubled to a month and halved by the factor, 500 x 2 x 0.5 = 500, where
    // the same question gave 1000 before the factor was set.
    EXPECT_DOUBLE_EQ(qvlq::o_relacionbsc(*ctx, "EMP", "SalproDte", "E1", Date::fromYmd(2025, 6, 30)), 500);
}

TEST_P(Payroll, FactorsAreOneUnlessASettingGivesAPositiveNumber) {
    // The key of a factor is a fixed beginning followed by the code, so "INT" finds this row. Text
    // that is no number and a negative number count as no factor, which gives 1 and never wipes
    // out a salary.
    add(suite::Vsv{"Qvlq:FctSalarioINT", "", "Numerica", "0.7"});
    add(suite::Vsv{"Qvlq:FctSalarioMAL", "", "Numerica", "abc"});
    add(suite::Vsv{"Qvlq:FctJornadaM", "", "Numerica", "-2"});
    EXPECT_DOUBLE_EQ(qvlq::o_fcthsl(*ctx, "INT", "x", "y"), 0.7);
    EXPECT_DOUBLE_EQ(qvlq::o_fcthsl(*ctx, "MAL", "", ""), 1);
    EXPECT_DOUBLE_EQ(qvlq::o_fcthsl(*ctx, "", "", ""), 1);
    EXPECT_DOUBLE_EQ(qvlq::o_factor(*ctx, "M"), 1);
    EXPECT_DOUBLE_EQ(qvlq::o_factor(*ctx, "Z"), 1);

    add(suite::Esso{"2026", "SALARIOS", 1423500});
    EXPECT_DOUBLE_EQ(qvlq::leeresso_p(*ctx, "2026", "SALARIOS"), 1423500);
    // This must be asked before the company's system variables are added below, since afterwards
    // the same question gives 1300000.
    EXPECT_DOUBLE_EQ(qvlq::leeresso_p(*ctx, "2025", "SALARIOS"), 0);
    // A year without a legal value takes the legal minimum salary of the company's system
    // variables; only the minimum salary does.
    add(suite::Vsy{"C1", 1300000, 0, 0});
    EXPECT_DOUBLE_EQ(qvlq::leeresso_p(*ctx, "2025", "SALARIOS"), 1300000);
    EXPECT_DOUBLE_EQ(qvlq::leeresso_p(*ctx, "2026", "SALARIOS"), 1423500);
    EXPECT_DOUBLE_EQ(qvlq::leeresso_p(*ctx, "2025", "AUXILIO"), 0);
}

TEST_P(Payroll, EarlierEmploymentsCountInTheDeliveryCalendar) {
    // The commercial figures count 30 days for each month passed, plus the difference of the days,
    // plus one. From 1 January to 28 February that is 30 + 27 + 1 = 58 against 59 calendar days,
    // so the adjustment is -1. A reversed period or a blank start gives 0.
    struct Case {
        Date from, to;
        double commercial;  // the adjustment with the commercial calendar
    } cases[] = {
        {Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 1, 31), 0},    // 31 calendar days, 31 commercial
        {Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 2, 28), -1},   // 59 and 58
        {Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 12, 31), -4},  // 365 and 361
        {Date::fromYmd(2026, 2, 1), Date::fromYmd(2026, 3, 1), 2},     // 29 and 31
        {Date::fromYmd(2026, 3, 5), Date::fromYmd(2026, 3, 1), 0},     // reversed
        {Date{}, Date::fromYmd(2026, 3, 1), 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(qvlq::o_rstaus(*ctx, "E1", c.from, c.to), c.commercial)
            << c.from.iso() << " " << c.to.iso();
    // No test code adds this row: the calls above registered it with its default, which is why it
    // can be fetched and changed here.
    auto calendar = db::fetch<suite::Vsv>(*conn, {std::string{"Qvdt:TpCld"}});
    ASSERT_TRUE(calendar);
    calendar->valor = "j";
    db::update(*conn, *calendar);
    // With the calendar set to "j", in lower case here, the year that gave -4 needs no adjustment.
    EXPECT_EQ(qvlq::o_rstaus(*ctx, "E1", Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 12, 31)), 0);
}

using Audit = SuiteDatabase;

TEST_P(Audit, AnEntryCommitsOrRollsBackWithTheChangeItRecords) {
    const values::Time noon = values::Time::fromHms(12, 0, 0);
    {
        // Leaving the block destroys the transaction without a commit. The entry goes with it
        // because it was written on the same connection.
        db::Transaction tx{*conn};
        brf55::makelog(*ctx, "Entregas", "DLE", "antes", 9, "ANA", Date::fromYmd(2026, 3, 5), noon);
    }  // rolled back
    EXPECT_EQ(count(db::Sql{"SELECT COUNT(*) FROM AUD"}), 0);

    db::Transaction tx{*conn};
    // The length is given because a string built from the literal alone would end at the null
    // character: 6 letters, the null and 8 more characters make 15.
    brf55::makelog(*ctx, "Entregas", "DLE", std::string{"imagen\0con nulo", 15}, 2, "ANA",
                   Date::fromYmd(2026, 3, 5), noon);
    tx.commit();
    auto entries = db::select<suite::Aud>(*conn);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].accion, 2);
    // The null is stored as a blank; a PostgreSQL text cannot hold a null character.
    EXPECT_EQ(entries[0].imagen, "imagen con nulo");
    EXPECT_EQ(entries[0].fecha, Date::fromYmd(2026, 3, 5));
    EXPECT_EQ(entries[0].hora, noon);
}

// gtest registers parameterised tests under the suite name as written, so Settings and Audit each
// need their own instantiation although both are aliases of one fixture.
#define ON_BOTH_ENGINES(Suite)                                                                            \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres), \
                             testsupport::EngineName{})
ON_BOTH_ENGINES(Settings);
ON_BOTH_ENGINES(Structure);
ON_BOTH_ENGINES(SelfService);
ON_BOTH_ENGINES(Payroll);
ON_BOTH_ENGINES(Audit);

}  // namespace
