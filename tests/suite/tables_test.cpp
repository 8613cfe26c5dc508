// The table declarations hang together: every table can be built, identifies its rows, has no
// clashing names, and binds each column to a member of its own.

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "suite/tables/all.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/sheet.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"

namespace {

std::string upper(std::string_view name) {
    std::string out{name};
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

TEST(SuiteTables, EveryTableIsBuiltAndIdentifiesItsRows) {
    // Building a declaration checks that every key and twin names a column of the table.
    std::vector<const db::TableInfo*> tables;
    ASSERT_NO_THROW(tables = suite::allTables());

    std::set<std::string> tableNames;
    for (const db::TableInfo* table : tables) {
        SCOPED_TRACE(table->name());
        EXPECT_TRUE(tableNames.insert(upper(table->name())).second) << "table declared twice";
        EXPECT_TRUE(table->primaryKey() || table->identity()) << "no unique key and no identity";

        std::set<std::string> columns;
        for (const auto& column : table->columns())
            EXPECT_TRUE(columns.insert(upper(column.name)).second) << "column " << column.name << " twice";

        // Indexes are created as <table>_<key>, so two keys of one table may not share a name.
        std::set<std::string> keys;
        for (const auto& key : table->keys())
            EXPECT_TRUE(keys.insert(upper(key.name)).second) << "key " << key.name << " twice";
    }
}

// A value of the column's kind that no other column of the record gets.
db::Value sample(const db::ColumnInfo& column, int index) {
    switch (column.kind) {
        case db::ColumnKind::Text:
            return std::string{"v"} + std::to_string(index);
        case db::ColumnKind::Real:
            return index + 0.25;
        case db::ColumnKind::Integer:
        case db::ColumnKind::Identity:
            return std::int64_t{index + 1};
        case db::ColumnKind::Date:
            return values::Date{50000 + index};
        case db::ColumnKind::Time:
            return values::Time{1000 + index};
        case db::ColumnKind::Twin:
            break;
    }
    return db::Null{};
}

// Writes every column of a fresh record by name, then reads them all back: a column bound to the
// wrong member, or to a member that another column also writes, reads back another column's value.
// A fresh record also has to hold what the database puts in a column that an insert leaves out.
template <db::Declared Record>
void checkRecord(std::set<std::string>& checked) {
    const auto& table = Record::table();
    SCOPED_TRACE(table.name());
    checked.insert(table.name());

    const Record fresh{};
    for (const auto& column : table.boundColumns()) {
        if (column.info.defaultValue && column.get) {
            EXPECT_EQ(table.get(fresh, column.info.name), *column.info.defaultValue) << column.info.name;
        }
    }

    Record record{};
    int index = 0;
    for (const auto& column : table.boundColumns()) {
        const bool bound = column.get && column.set;
        EXPECT_EQ(table.set(record, column.info.name, sample(column.info, index++)), bound)
            << column.info.name;
    }
    index = 0;
    for (const auto& column : table.boundColumns()) {
        const db::Value expected = column.get ? sample(column.info, index) : db::Value{db::Null{}};
        EXPECT_EQ(table.get(record, column.info.name), expected) << column.info.name;
        ++index;
    }
}

template <db::Declared... Records>
std::set<std::string> checkRecords() {
    std::set<std::string> checked;
    (checkRecord<Records>(checked), ...);
    return checked;
}

TEST(SuiteTables, EveryColumnRoundTripsByName) {
    using namespace suite;
    const std::set<std::string> checked =
        checkRecords<Esq, Ciu, Epr, Vsv, Gru, Usu, Prm, Spr, Scc, Sfl, Sfc, Ayd, Aud, Dtr, Trc, Dts, Dtx, Ofi,
                     Cco, Tnm, Esso, Vsy, Emp, Emr, Hsl, Art, Bdg, Tra, Cai, Cdt, Plx, Cdtp, Cdtx, Drs, Dte,
                     Cpdt, Dlc, Dle, Sai, Mvi, Mvm>();

    std::set<std::string> declared;
    for (const db::TableInfo* table : suite::allTables()) declared.insert(table->name());
    EXPECT_EQ(checked, declared) << "a table of allTables() is missing from this test, or the reverse";
}

TEST(SuiteTables, FieldsAreFoundByNameInAnyCaseAndTwinsCarryNoValue) {
    const auto& table = suite::Dle::table();
    suite::Dle line;
    line.sucursal = "B2";

    ASSERT_TRUE(table.set(line, "cnt_etg", db::Value{3.0}));
    EXPECT_EQ(line.cnt_etg, 3.0);
    ASSERT_TRUE(table.set(line, "Fch_Etg", db::Value{values::Date{80000}}));
    EXPECT_EQ(table.get(line, "FCH_ETG"), db::Value{values::Date{80000}});

    // SUC_CIA is the database's copy of SUCURSAL: the record neither reads nor writes it.
    EXPECT_FALSE(table.set(line, "SUC_CIA", db::Value{std::string{"X"}}));
    EXPECT_EQ(table.get(line, "SUC_CIA"), db::Value{db::Null{}});
    EXPECT_EQ(line.sucursal, "B2");

    EXPECT_FALSE(table.set(line, "NO_EXISTE", db::Value{1.0}));
    EXPECT_EQ(table.get(line, "NO_EXISTE"), db::Value{db::Null{}});
}

}  // namespace
