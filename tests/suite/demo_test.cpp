// The demo company loads into a fresh schema in one transaction, names only codes that exist,
// gives each check of the delivery generation employees who fail it, holds a consistent past
// delivery, and is the same for the same seed.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/demo/demo.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"
#include "support/test_database.hpp"

namespace {

using db::Sql;
using values::Date;

std::int64_t count(db::Connection& conn, const Sql& statement) {
    return db::asInteger(conn.single(statement));
}

// The table name goes in as an identifier, since a name cannot be passed as a value.
std::int64_t rowsOf(db::Connection& conn, const std::string& table) {
    return count(conn, Sql{"SELECT COUNT(*) FROM "} << Sql::identifier(table));
}

// The employee column that holds an employee's code for a structure kind.
std::string employeeColumn(std::string_view kind) {
    // Keys are in capitals because the lookup below raises the kind to capitals first: "Sucursal"
    // finds SUCURSAL and gives SUC_CIA.
    static const std::map<std::string, std::string> columns{
        {"AREA", "AREA"},
        {"DEPTO", "DPTO"},
        {"OFICIO", "OFICIO"},
        {"CCOSTO", "CCOSTO"},
        {"RELACIONSINDICAL", "REL_SINDICAL"},
        {"RELACIONLABORAL", "REL_LABORAL"},
        {"GRUPO", "GRUPO"},
        {"SUBGRUPO", "SUBGRUPO"},
        {"UBICACION", "UBICACION"},
        {"NIVEL", "NIVEL"},
        {"SUCURSAL", "SUC_CIA"},
        {"SECCION", "SECCION"},
        {"PROYECTO", "PROYECTO"},
        {"TIPONOMINA", "TIPO_NOM"},
        {"CLASENOMINA", "CLASE_NOM"},
        {"CLASEEMPLEADO", "CLASE_EMP"},
        {"CONTRATOTRABAJO", "TP_CONTR"},
        {"DIVISION", "DIVISION"},
        {"SUBDIVISION", "SUBDIVISION"},
    };
    auto found = columns.find(values::upper(values::clip(kind)));
    // An unknown kind gives an empty name. A caller must check it before building SQL from it.
    return found == columns.end() ? std::string{} : found->second;
}

class Demo : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        // The demo's dates follow the clock, so it is fixed before a test loads anything;
        // otherwise results would change with the day of the run.
        values::Clock::fix({Date::fromYmd(2025, 6, 14), values::Time::fromHms(10, 0, 0)});
    }
    // The clock is shared by the whole process, so it is released for the tests that follow.
    void TearDown() override { values::Clock::release(); }

    // A fresh database of this test's engine, holding the demo.
    struct Loaded {
        // The order of these members matters: they are destroyed in reverse, so the connection
        // closes before the database it belongs to goes away.
        std::unique_ptr<testsupport::TestDatabase> database;
        std::unique_ptr<db::Connection> conn;
    };
    // The default size is the full demo. The caller must keep the result alive for as long as it
    // uses the connection.
    Loaded load(const suite::DemoSize& size = {}) {
        Loaded out{std::make_unique<testsupport::TestDatabase>(GetParam()), nullptr};
        out.conn = out.database->connect();
        db::createTables(*out.conn, suite::allTables());
        suite::fillDemo(*out.conn, size);
        return out;
    }
};

TEST_P(Demo, LoadsInOneTransactionOfMultiRowStatementsAndOnlyIntoAnEmptyDatabase) {
    testsupport::TestDatabase database{GetParam()};
    auto conn = database.connect();
    db::createTables(*conn, suite::allTables());
    // Both counters are read after the tables are made and again after the load, so their
    // differences cover the load alone.
    const int writesBefore = conn->faults().writesSeen();
    const std::int64_t statementsBefore = conn->statementsSent();
    suite::fillDemo(*conn, {});
    const int writes = conn->faults().writesSeen() - writesBefore;
    const std::int64_t statements = conn->statementsSent() - statementsBefore;

    // Counts the rows of the whole schema. The check below wants more than 20 rows per statement
    // on average: 100 statements must carry over 2000 rows.
    std::int64_t rows = 0;
    for (const db::TableInfo* table : suite::allTables()) rows += rowsOf(*conn, table->name());
    // 200 employees and 12 elements are the defaults of DemoSize, as an empty one is passed.
    EXPECT_EQ(rowsOf(*conn, "EMP"), 200);
    EXPECT_EQ(rowsOf(*conn, "CDT"), 12);
    EXPECT_GT(rowsOf(*conn, "DTE"), 600);
    // Rows travel in batches: a statement per row would be as many statements as rows.
    EXPECT_LT(statements * 20, rows) << statements << " statements for " << rows << " rows";

    // A second load is refused before anything is written.
    EXPECT_THROW(suite::fillDemo(*conn, {}), std::runtime_error);
    // The count is unchanged, so the refused load added no employee.
    EXPECT_EQ(rowsOf(*conn, "EMP"), 200);

    // A write that fails half-way, or the commit itself, leaves an empty database behind.
    for (int failing : {writes / 2, writes}) {
        SCOPED_TRACE(failing);
        // Each failure gets its own database, so the second case does not start from what the
        // first left behind.
        testsupport::TestDatabase other{GetParam()};
        auto fresh = other.connect();
        db::createTables(*fresh, suite::allTables());
        // Set after the tables are made, so that the number counts writes of the load. It comes
        // from the complete load above: had that seen 30 writes, numbers 15 and 30 would fail, the
        // last being the commit.
        fresh->faults().failWrite(failing);
        EXPECT_THROW(suite::fillDemo(*fresh, {}), db::Error);
        // Turns the fault off again before the tables are counted.
        fresh->faults().failWrite(0);
        for (const char* table : {"EPR", "EMP", "CDT", "DTE", "VSV", "SAI"})
            EXPECT_EQ(rowsOf(*fresh, table), 0) << table;
    }
}

TEST_P(Demo, EveryCodeItNamesExistsWhateverTheSize) {
    // Rows that point at nothing: each statement counts them.
    const std::vector<std::pair<const char*, Sql>> orphans{
        {"assignment of no employee",
         Sql{"SELECT COUNT(*) FROM DTE WHERE EMPLEADO NOT IN (SELECT EMPLEADO FROM EMP)"}},
        {"assignment of no element",
         Sql{"SELECT COUNT(*) FROM DTE WHERE CLASE_DOTA NOT IN (SELECT CLASE_DOTA FROM CDT)"}},
        {"rule of no element",
         Sql{"SELECT COUNT(*) FROM DRS WHERE CLASE_DOTA NOT IN (SELECT CLASE_DOTA FROM CDT)"}},
        {"rule of no structure code",
         Sql{"SELECT COUNT(*) FROM DRS WHERE NOT EXISTS (SELECT 1 FROM DTS WHERE DTS.INDICE = DRS.INDICE AND "
             "DTS.CODIGO = DRS.CODINDICE)"}},
        {"element of no article",
         Sql{"SELECT COUNT(*) FROM CDT WHERE ARTICULO NOT IN (SELECT ARTICULO FROM ART)"}},
        {"element by structure without its kind",
         Sql{"SELECT COUNT(*) FROM CDT WHERE INDESTRUADM = '1' AND INDICE NOT IN (SELECT INDICE FROM DTR)"}},
        {"line of no control", Sql{"SELECT COUNT(*) FROM DLE WHERE CNSDLC NOT IN (SELECT CNSDLC FROM DLC)"}},
        {"line of no employee",
         Sql{"SELECT COUNT(*) FROM DLE WHERE EMPLEADO NOT IN (SELECT EMPLEADO FROM EMP)"}},
        {"control of no element",
         Sql{"SELECT COUNT(*) FROM DLC WHERE CLASE_DOTA NOT IN (SELECT CLASE_DOTA FROM CDT)"}},
        {"employee of no company",
         Sql{"SELECT COUNT(*) FROM EMP WHERE COMPANIA NOT IN (SELECT COMPANIA FROM EPR)"}},
        {"employee of no office",
         Sql{"SELECT COUNT(*) FROM EMP WHERE OFICIO NOT IN (SELECT OFICIO FROM OFI)"}},
        {"employee of no cost centre",
         Sql{"SELECT COUNT(*) FROM EMP WHERE CCOSTO NOT IN (SELECT CCOSTO FROM CCO)"}},
        {"employee of no payroll type",
         Sql{"SELECT COUNT(*) FROM EMP WHERE TIPO_NOM NOT IN (SELECT TIPO_NOM FROM TNM)"}},
        {"employee without salary",
         Sql{"SELECT COUNT(*) FROM EMP WHERE EMPLEADO NOT IN (SELECT EMPLEADO FROM HSL)"}},
        {"salary of no employee",
         Sql{"SELECT COUNT(*) FROM HSL WHERE EMPLEADO NOT IN (SELECT EMPLEADO FROM EMP)"}},
        {"earlier employment of no employee",
         Sql{"SELECT COUNT(*) FROM EMR WHERE EMPLEADO NOT IN (SELECT EMPLEADO FROM EMP)"}},
        {"company of no city", Sql{"SELECT COUNT(*) FROM EPR WHERE CIUDAD NOT IN (SELECT CIUDAD FROM CIU)"}},
        {"company without minimum salaries",
         Sql{"SELECT COUNT(*) FROM EPR WHERE COMPANIA NOT IN (SELECT COMPANIA FROM VSY)"}},
        {"company without warehouse",
         Sql{"SELECT COUNT(*) FROM EPR WHERE COMPANIA NOT IN (SELECT COMPANIA FROM BDG)"}},
        {"kind of a company not defined",
         Sql{"SELECT COUNT(*) FROM TRC WHERE INDICE NOT IN (SELECT INDICE FROM DTR)"}},
        {"balance of no article",
         Sql{"SELECT COUNT(*) FROM SAI WHERE ARTICULO NOT IN (SELECT ARTICULO FROM ART)"}},
        {"balance of no warehouse", Sql{"SELECT COUNT(*) FROM SAI WHERE NOT EXISTS (SELECT 1 FROM BDG WHERE "
                                        "BDG.COMPANIA = SAI.COMPANIA AND "
                                        "BDG.BODEGA = SAI.BODEGA)"}},
        {"inventory month of no warehouse", Sql{"SELECT COUNT(*) FROM CAI WHERE NOT EXISTS (SELECT 1 FROM "
                                                "BDG WHERE BDG.COMPANIA = CAI.COMPANIA AND "
                                                "BDG.BODEGA = CAI.BODEGA)"}},
        {"answer of no question", Sql{"SELECT COUNT(*) FROM CDTX WHERE NOT EXISTS (SELECT 1 FROM PLX WHERE "
                                      "PLX.POLITICA = CDTX.POLITICA AND "
                                      "PLX.PREGUNTA = CDTX.PREGUNTA)"}},
        {"answer of no policy of the element",
         Sql{"SELECT COUNT(*) FROM CDTX WHERE NOT EXISTS (SELECT 1 FROM CDTP WHERE CDTP.CLASE_DOTA = "
             "CDTX.CLASE_DOTA AND CDTP.POLITICA = CDTX.POLITICA)"}},
        {"user of no group", Sql{"SELECT COUNT(*) FROM USU WHERE GRUPO NOT IN (SELECT GRUPO FROM GRU)"}},
        {"right of no group",
         Sql{"SELECT COUNT(*) FROM PRM WHERE TIPO = 'G' AND CODIGO NOT IN (SELECT GRUPO FROM GRU)"}},
    };

    // Three shapes: the default, a small one without a past delivery, and a middle one with more
    // elements than the default. Fields not named keep their defaults, so the third has a past
    // delivery like the first.
    for (const suite::DemoSize& size :
         {suite::DemoSize{},
          suite::DemoSize{.employees = 37, .elements = 5, .pastDelivery = false, .seed = 9},
          suite::DemoSize{.employees = 130, .elements = 15, .seed = 3}}) {
        SCOPED_TRACE(testing::Message() << size.employees << " employees, " << size.elements << " elements");
        auto demo = load(size);
        // A reference into the loaded demo, valid until the end of this pass.
        db::Connection& conn = *demo.conn;
        EXPECT_EQ(rowsOf(conn, "EMP"), size.employees);
        EXPECT_EQ(rowsOf(conn, "CDT"), size.elements);
        // One control exists when a past delivery is asked for and none otherwise. In the latter
        // case the statements on lines and controls find no rows and pass trivially.
        EXPECT_EQ(rowsOf(conn, "DLC"), size.pastDelivery ? 1 : 0);
        for (const auto& [what, statement] : orphans) EXPECT_EQ(count(conn, statement), 0) << what;

        // Every employee has a code of every kind his company uses, in the table of that kind.
        for (const auto& trc : db::select<suite::Trc>(conn)) {
            SCOPED_TRACE(trc.compania + " " + trc.indice);
            std::string column = employeeColumn(trc.indice);
            // Stops here because the name is about to become part of a statement, where an empty
            // column would give a SQL error instead of this message.
            ASSERT_FALSE(column.empty()) << "a kind that no employee column holds";
            auto dtr = db::fetch<suite::Dtr>(conn, {trc.indice});
            ASSERT_TRUE(dtr);
            // A nonzero indporcia means that each company has its own codes, in DTX, so the
            // company must match too. Otherwise the codes are common to all companies, in DTS.
            Sql codes = dtr->indporcia != 0
                            ? Sql{"SELECT 1 FROM DTX WHERE DTX.COMPANIA = EMP.COMPANIA AND DTX.INDICE = "}
                            : Sql{"SELECT 1 FROM DTS WHERE DTS.INDICE = "};
            // The kind is a value and the column an identifier. For Sucursal kept by company this
            // gives DTX.INDICE = 'Sucursal' AND CODIGO = EMP.SUC_CIA, tied to the employee row of
            // the outer statement, which then counts the employees without a matching code.
            codes << trc.indice << " AND CODIGO = EMP." << Sql::identifier(column);
            EXPECT_EQ(count(conn, Sql{"SELECT COUNT(*) FROM EMP WHERE COMPANIA = "}
                                      << trc.compania << " AND NOT EXISTS (" << codes << ")"),
                      0);
        }
    }
}

// Days from `from` to `to`, both counted, in the calendar the setting names ("J" calendar days,
// otherwise months of 30 days).
double dayCount(Date from, Date to, bool calendarDays) {
    // Both ends count, hence the 1: from 15 January to 14 March 2025 are 58 days of distance and
    // 59 days counted.
    if (calendarDays) return from.daysUntil(to) + 1;
    // The same dates with months of 30 days give 2 * 30 + 14 - 15 + 1 = 60. The casts to int keep
    // a difference signed when the end has the smaller month or day.
    return (to.year() - from.year()) * 360.0 +
           (static_cast<int>(to.month()) - static_cast<int>(from.month())) * 30.0 +
           static_cast<int>(to.dayOfMonth()) - static_cast<int>(from.dayOfMonth()) + 1;
}

// Who fails which check of the generation of today's period, read from the data alone.
struct Failures {
    // Sets of employee codes: an employee appears once in a group however many of his assignments
    // fail that check, and may appear in several groups. The two counters below count assignments,
    // not employees.
    std::set<std::string> sex, recent, days, cap, stock, retired, size;
    int examined = 0;  // active assignments of elements the generation delivers
    int passing = 0;   // those that fail no check
};

// Works out the checks again from the tables, without calling the generation, so the demo is
// measured against a second reading of the rules. Today comes from the clock, which must be the
// one the demo was loaded with.
Failures failuresOfTodaysPeriod(db::Connection& conn) {
    const Date today = values::Clock::today();
    Failures out;
    suite::Cpdt period;
    for (const auto& p : db::select<suite::Cpdt>(conn))
        if (p.f_ini <= today && today <= p.f_fin) period = p;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void. A period never found shows by its null start date.
    EXPECT_FALSE(period.f_ini.isNull()) << "no delivery period holds today";
    EXPECT_NE(values::clip(period.estado), "1") << "today's period is closed";
    // A setting that is missing reads as empty text, so by default days are counted in months of
    // 30 and sizes are handled.
    auto setting = [&](const char* key) {
        auto row = db::fetch<suite::Vsv>(conn, {std::string{key}});
        return row ? values::upper(values::clip(row->valor)) : std::string{};
    };
    const bool calendarDays = setting("Qvdt:TpCld") == "J";
    const bool sizesHandled = setting("Qvdt:Mnjtalla") != "N";
    auto legal = db::fetch<suite::Esso>(conn, {std::to_string(today.year()), std::string{"SALARIOS"}});
    EXPECT_TRUE(legal && legal->valor > 0) << "no minimum salary for this year";
    // Falls back to 0 when the row is missing, so the failure above is reported without reading
    // through an empty result.
    const double minimum = legal ? legal->valor : 0;

    std::map<std::string, suite::Emp> employees;
    for (auto& e : db::select<suite::Emp>(conn)) employees[e.empleado] = e;
    std::map<std::string, suite::Cdt> elements;
    for (auto& c : db::select<suite::Cdt>(conn)) elements[c.clase_dota] = c;
    std::map<std::string, suite::Tnm> payrolls;
    for (auto& t : db::select<suite::Tnm>(conn)) payrolls[t.tipo_nom] = t;
    std::map<std::string, suite::Hsl> salary;  // the latest row of each employee
    // Rows come by ascending date and each overwrites the one before, so the last one kept for an
    // employee is his newest salary.
    for (auto& h : db::select<suite::Hsl>(conn, Sql{" ORDER BY EMPLEADO, FECHA"})) salary[h.empleado] = h;
    std::map<std::tuple<std::string, std::string, std::string>, suite::Drs> rules;
    for (auto& r : db::select<suite::Drs>(conn))
        rules[{r.clase_dota, values::upper(r.indice), r.codindice}] = r;
    // The end of the latest period in which each employee received each element. A pair that was
    // never delivered has no entry.
    std::map<std::pair<std::string, std::string>, Date> lastPeriodEnd;
    for (const auto& row :
         conn.rows(Sql{"SELECT DLE.EMPLEADO, DLE.CLASE_DOTA, MAX(DLC.FFIN) FROM DLE, DLC WHERE "
                       "DLC.CNSDLC = DLE.CNSDLC GROUP BY DLE.EMPLEADO, DLE.CLASE_DOTA"}))
        lastPeriodEnd[{db::asText(row[0]), db::asText(row[1])}] = db::asDate(row[2]);
    // Keyed by company, article and size, and summed from the opening quantity plus the movement
    // of the current month in warehouse 01. The month is two characters, so June is read as "06".
    std::map<std::tuple<std::string, std::string, std::string>, double> stock;
    for (auto& s : db::select<suite::Sai>(
             conn, Sql{" WHERE BODEGA = '01' AND ANO = "}
                       << std::to_string(today.year())
                       << " AND MES = " << (today.month() < 10 ? "0" : "") + std::to_string(today.month())))
        stock[{s.compania, s.articulo, s.talla}] += s.q_inicial + s.exist;

    // The first and last day both count, so a period from 1 to 30 June has a length of 30.
    const double length = period.f_ini.daysUntil(period.f_fin) + 1;
    for (const auto& a : db::select<suite::Dte>(conn)) {
        // Inactive assignments are left out before anything is counted.
        if (a.estado != 1) continue;
        // at() throws for a code that does not exist, so a broken reference fails the test instead
        // of being checked against an empty element.
        const suite::Cdt& c = elements.at(a.clase_dota);
        // Elements assigned by hand or marked with ind_per are not delivered by the generation, so
        // their assignments are not examined.
        if (values::clip(c.tp_asig) == "Manual" || c.ind_per == 1) continue;
        const suite::Emp& e = employees.at(a.empleado);
        // The criteria: the element's, or those of the rule of the employee's structure code.
        double minimumDays = c.dia_min, cap = c.top_slr;
        std::string capped = c.indnrosalmin;
        int periodicity = c.periodicidad;
        // When the element goes by structure, the rule replaces all four criteria at once. The
        // employee's own code is found through the column of the element's kind, then looked up
        // with the kind in capitals, as the map was filled.
        if (c.indestruadm == "1") {
            auto rule = rules.find({c.clase_dota, values::upper(c.indice),
                                    db::asText(suite::Emp::table().get(e, employeeColumn(c.indice)))});
            if (rule == rules.end()) continue;  // not entitled: the generation never reads it
            minimumDays = rule->second.dia_min;
            cap = rule->second.top_slr;
            capped = rule->second.indnrosalmin;
            periodicity = rule->second.periodicidad;
        }
        EXPECT_LE(periodicity, length) << c.clase_dota << ": a periodicity that rejects everyone";
        // Counted only after every way of being skipped, so the share of passing assignments
        // refers to those the generation would look at.
        ++out.examined;
        bool fails = false;
        // An assignment may fail several checks and enter several groups, but the flag makes it
        // count as one that does not pass.
        auto mark = [&](std::set<std::string>& group) {
            group.insert(e.empleado);
            fails = true;
        };

        if (auto last = lastPeriodEnd.find({e.empleado, c.clase_dota}); last != lastPeriodEnd.end()) {
            // Days from the end of the last delivered period to the start of this one. After an
            // end on 31 May and a start on 1 June it is 1, too recent for a periodicity of 30.
            // Zero or less means a delivery in the current period or later, which is not this
            // check's concern.
            int since = last->second.daysUntil(period.f_ini);
            if (since > 0 && since < periodicity) mark(out.recent);
        }
        // An element marked U suits everyone; for the others the sexes are compared without regard
        // to case.
        if (values::clip(c.sexo) != "U" &&
            values::upper(values::clip(e.sexo)) != values::upper(values::clip(c.sexo)))
            mark(out.sex);
        // A size without a balance reads as 0, since operator[] adds the missing entry, so any
        // quantity above 0 fails. An empty size is left to the size check further down.
        if (!a.talla.empty() && a.cantidad > stock[{e.compania, c.articulo, a.talla}]) mark(out.stock);
        if (values::clip(capped) == "1") {
            // at() is used again: an employee without a salary or payroll type throws instead of
            // passing as one who earns nothing.
            const suite::Hsl& h = salary.at(e.empleado);
            const suite::Tnm& t = payrolls.at(e.tipo_nom);
            // Evaluated from left to right, the salary is divided by factor3 * factor2 and then
            // multiplied by factor1. With 2400 and factors of 30, 8 and 240 it stays 2400, which
            // is above a cap of 2 minimum salaries of 1000. A salary equal to the cap passes.
            if (h.valor / (t.factor3 * t.factor2) * t.factor1 > cap * minimum) mark(out.cap);
        }
        // A null date means still employed. Retiring on the very first day of the period already
        // counts as retired.
        const bool retired = e.f_retiro && e.f_retiro <= period.f_ini;
        // Someone retired is not also tested for days worked, or he would land in both groups. The
        // days check is skipped as well when the minimum is longer than the whole period, which
        // nobody could reach.
        if (retired) {
            mark(out.retired);
        } else if (minimumDays <= dayCount(period.f_ini, period.f_fin, calendarDays)) {
            // Days worked run from the later start to the earlier end. In a period from 1 to 30
            // June, someone who began on 21 June has 10 days and fails a minimum of 15.
            Date from = std::max(period.f_ini, e.f_antiguedad);
            Date to = e.f_retiro ? std::min(e.f_retiro, period.f_fin) : period.f_fin;
            // An employee who begins after the period ends would give a negative count; he has
            // worked 0 days.
            double worked = to >= from ? dayCount(from, to, calendarDays) : 0;
            if (worked < minimumDays) mark(out.days);
        }
        // A missing size is a failure only while the setting has sizes handled.
        if (a.talla.empty() && sizesHandled) mark(out.size);
        if (!fails) ++out.passing;
    }
    return out;
}

TEST_P(Demo, EachCheckOfTheGenerationHasEmployeesWhoFailIt) {
    // The data follows today: first and last days of periods, and a leap February among them.
    for (Date today : {Date::fromYmd(2025, 6, 14), Date::fromYmd(2025, 1, 1), Date::fromYmd(2024, 4, 30),
                       Date::fromYmd(2024, 2, 29), Date::fromYmd(2026, 12, 31)}) {
        SCOPED_TRACE(today.iso());
        // Replaces the date set by SetUp. It must come before the load, since both the demo and
        // the checks read today from the clock.
        values::Clock::fix({today, values::Time::fromHms(8, 0, 0)});
        auto demo = load();
        // Each group must have at least one employee, and more than three quarters of the
        // assignments must still pass: of 120 examined, 90 are too few and 91 enough. Multiplying
        // both sides avoids the rounding of an integer division.
        Failures f = failuresOfTodaysPeriod(*demo.conn);
        EXPECT_FALSE(f.sex.empty()) << "wrong sex";
        EXPECT_FALSE(f.recent.empty()) << "delivered too recently";
        EXPECT_FALSE(f.days.empty()) << "too few days worked";
        EXPECT_FALSE(f.cap.empty()) << "salary above the cap";
        EXPECT_FALSE(f.stock.empty()) << "no stock for the size";
        EXPECT_FALSE(f.retired.empty()) << "retired before the period";
        EXPECT_FALSE(f.size.empty()) << "no size";
        // A demo in which most assignments fail shows little of the deliveries.
        EXPECT_GT(f.passing * 4, f.examined * 3) << f.passing << " of " << f.examined << " pass";
    }
}

TEST_P(Demo, PastDeliveryIsClosedInThePreviousPeriodWithTotalsOfItsLines) {
    auto demo = load();
    db::Connection& conn = *demo.conn;
    auto controls = db::select<suite::Dlc>(conn);
    // Asserted because front() on an empty vector is undefined. The reference taken from it lives
    // as long as controls.
    ASSERT_EQ(controls.size(), 1u);
    const suite::Dlc& dlc = controls.front();

    auto closed = db::select<suite::Cpdt>(conn, Sql{" WHERE ESTADO = '1'"});
    // Exactly one period is closed, and the delivery must carry its two dates.
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(dlc.fini, closed.front().f_ini);
    EXPECT_EQ(dlc.ffin, closed.front().f_fin);
    // The first period that starts after the delivered one. It must begin on the very next day,
    // without a gap, and hold today, which makes the closed period the previous one.
    auto following = db::first<suite::Cpdt>(conn, Sql{" WHERE F_INI > "} << dlc.ffin << " ORDER BY F_INI");
    ASSERT_TRUE(following);
    EXPECT_EQ(following->f_ini, dlc.ffin.plusDays(1));
    EXPECT_LE(following->f_ini, values::Clock::today()) << "the closed period is not the one before today's";
    EXPECT_LE(values::Clock::today(), following->f_fin) << "the closed period is not the one before today's";
    // The delivery date lies within its period, and both the first and the last day are allowed.
    EXPECT_LE(dlc.fini, dlc.fch_etg);
    EXPECT_LE(dlc.fch_etg, dlc.ffin);
    EXPECT_EQ(dlc.estado, "1");
    EXPECT_EQ(dlc.cnsdlc.size(), 16u);
    // The 16 characters of the control's number begin with the eight digits of its delivery date.
    EXPECT_EQ(dlc.cnsdlc.substr(0, 8), dlc.fch_etg.digits8());

    auto element = db::fetch<suite::Cdt>(conn, {dlc.clase_dota});
    ASSERT_TRUE(element);
    auto lines = db::select<suite::Dle>(conn, Sql{" WHERE CNSDLC = "} << dlc.cnsdlc);
    // Without lines the loop would check nothing, so an empty delivery is stopped here.
    ASSERT_FALSE(lines.empty());
    double quantity = 0, value = 0;
    for (const auto& line : lines) {
        SCOPED_TRACE(line.empleado);
        quantity += line.cnt_etg;
        value += line.valor;
        // Each line is worth the element's unit value times the quantity delivered.
        // EXPECT_DOUBLE_EQ allows for the last bits of floating-point arithmetic.
        EXPECT_DOUBLE_EQ(line.valor, element->vlr_unit * line.cnt_etg);
        EXPECT_EQ(line.estado, "1");
        EXPECT_EQ(line.clase_dota, dlc.clase_dota);
        EXPECT_EQ(line.fch_etg, dlc.fch_etg);
        auto held = db::fetch<suite::Dte>(conn, {line.empleado, line.clase_dota});
        // Asserted before held is read. The line must also repeat the size of the assignment it
        // was delivered for.
        ASSERT_TRUE(held) << "delivered without an assignment";
        EXPECT_EQ(held->talla, line.tll_dte);
        auto e = db::fetch<suite::Emp>(conn, {line.empleado});
        ASSERT_TRUE(e);
        // The line keeps the full name in apellido, surname first, and a copy of the employee's
        // cost centre.
        EXPECT_EQ(line.apellido, e->apellido + " " + e->nombre);
        EXPECT_EQ(line.ccosto, e->ccosto);
    }
    // The control stores totals of its own, which must equal what the lines add up to; totalemp is
    // the number of lines.
    EXPECT_DOUBLE_EQ(dlc.cnt_etg, quantity);
    EXPECT_DOUBLE_EQ(dlc.valor, value);
    EXPECT_DOUBLE_EQ(dlc.totalemp, static_cast<double>(lines.size()));
}

// Every row of every table, in a fixed order.
std::vector<std::vector<db::Row>> everything(db::Connection& conn) {
    std::vector<std::vector<db::Row>> out;
    for (const db::TableInfo* table : suite::allTables()) {
        // Identity columns are left out, as the database hands out their numbers and they are not
        // part of the data the seed decides.
        std::vector<Sql> columns;
        for (const auto& c : table->columns())
            if (c.kind != db::ColumnKind::Identity) columns.push_back(Sql::identifier(c.name));
        // Ordering by every selected column fixes the order whatever way the engine stores the
        // rows. Rows that still tie are equal in all that is compared, so their order does not
        // matter.
        out.push_back(conn.rows(Sql{"SELECT "} << Sql::join(columns, ", ") << " FROM "
                                               << Sql::identifier(table->name()) << " ORDER BY "
                                               << Sql::join(columns, ", ")));
    }
    return out;
}

// The demo's branches carry their company's name, tax number and logo, and its settings turn the
// company level on for them, so that the program started on it hands that kind to every option.
TEST_P(Demo, TheCompanyLevelIsOnForTheBranches) {
    Loaded demo = load();
    suite::Glo glo;
    suite::Brf brf;
    // Fills glo and brf from the settings of the loaded database, the same values an option would
    // be handed.
    qvlq::suiteSettings(*demo.conn, glo, brf);
    EXPECT_EQ(glo.trcindicecia, "Sucursal");
    EXPECT_EQ(glo.activaemprestruc, 1);
    // Uses the kind just read from the settings, so the test fails if the setting names a kind
    // that has no codes by company.
    auto branches = db::select<suite::Dtx>(*demo.conn, db::Sql{" WHERE INDICE = "} << glo.trcindicecia);
    // An empty list would let the loop below pass without checking a branch.
    ASSERT_FALSE(branches.empty());
    for (const suite::Dtx& branch : branches) {
        EXPECT_FALSE(values::clip(branch.empresa).empty()) << branch.codigo;
        EXPECT_FALSE(values::clip(branch.logo).empty()) << branch.codigo;
    }
}

TEST_P(Demo, SameSeedGivesTheSameDataAndAnotherSeedOtherData) {
    const suite::DemoSize size{.employees = 120};
    // Three separate databases are loaded under the same fixed clock, so the seed is the only
    // thing that differs between the first and the third.
    auto first = load(size);
    auto second = load(size);
    auto third = load(suite::DemoSize{.employees = 120, .seed = 2});
    auto rows = everything(*first.conn);
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing every row of every
    // table. The unequal third demo shows that the comparison can tell two data sets apart.
    EXPECT_TRUE(rows == everything(*second.conn));
    EXPECT_FALSE(rows == everything(*third.conn));
}

// Runs each test above once per engine; EngineName supplies the suffix in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, Demo, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
