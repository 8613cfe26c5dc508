// The rules of who belongs to a structure code: the kind's employee column, and the condition
// that the definition of elements by structure lists and loads with.

#include <gtest/gtest.h>

#include "assignments/definitions/entitlements.hpp"
#include "common/structure_columns.hpp"
#include "suite/tables/employees.hpp"

namespace {

using db::Sql;

TEST(StructureColumns, MatchTheKindWithoutRegardToCaseOrTrailingBlanks) {
    struct Case {
        std::string kind, code;
        std::optional<Sql> expected;
    };
    for (const Case& c : {
             Case{"Ccosto", "A10", Sql{"CCOSTO = "} << std::string{"A10"}},
             Case{"ccosto", "A10", Sql{"CCOSTO = "} << std::string{"A10"}},
             Case{"CCOSTO  ", "A10   ", Sql{"CCOSTO = "} << std::string{"A10"}},  // the code is clipped
             Case{"Sucursal", "N1", Sql{"SUC_CIA = "} << std::string{"N1"}},
             Case{"ContratoTrabajo", "FIJO", Sql{"TP_CONTR = "} << std::string{"FIJO"}},
             Case{"Producto", "P'1%", Sql{"PRODUCTO = "} << std::string{"P'1%"}},  // a value, quotes and all
             Case{"Empleado", "A10", std::nullopt},
             Case{"", "A10", std::nullopt},
         })
        EXPECT_EQ(qvdt::entitlementCondition(c.kind, c.code), c.expected) << "kind '" << c.kind << "'";
}

TEST(StructureColumns, EveryRowOfTheEntitlementCopyIsAnEmployeeColumn) {
    EXPECT_EQ(qvdt::entitlementColumns().size(), 20u);
    for (const auto& row : qvdt::entitlementColumns())
        EXPECT_NE(suite::Emp::table().column(row.column), nullptr) << row.kind << " -> " << row.column;
}

TEST(StructureColumns, EachCopyKeepsItsOwnRowsAndTheFirstMatchWins) {
    // A copy of another procedure maps the branch elsewhere; the entitlement copy is untouched.
    constexpr qvdt::StructureColumn kGeneration[] = {
        {"SUCURSAL", "EMP.REL_SUCURSAL"}, {"Sucursal", "EMP.OTRA"}, {"Ccosto", "EMP.CCOSTO"}};
    EXPECT_EQ(qvdt::matchStructureColumn(kGeneration, "sucursal"), "EMP.REL_SUCURSAL");
    EXPECT_EQ(qvdt::matchStructureColumn(qvdt::entitlementColumns(), "sucursal"), "SUC_CIA");
    EXPECT_EQ(qvdt::matchStructureColumn(kGeneration, "Oficio"), std::nullopt);
}

TEST(EmployeeCondition, IsTheCodeOfTheKindAndTheSexOfTheElement) {
    struct Case {
        std::string kind, code, sex;
        Sql expected;
        bool byStructure;
    };
    const Sql cc = Sql{"CCOSTO = "} << std::string{"A10"};
    for (const Case& c : {
             Case{"Ccosto", "", "M", Sql{}, false},  // no code selected: no condition at all
             Case{"Ccosto", "A10", "U", cc, true},
             Case{"Ccosto", "A10", "", cc, true},
             Case{"Ccosto", "A10", "M", Sql{cc} << " AND " << (Sql{"UPPER(SEXO) = "} << std::string{"M"}),
                  true},
             Case{"Ccosto", "A10", "f ", Sql{cc} << " AND " << (Sql{"UPPER(SEXO) = "} << std::string{"F"}),
                  true},
             // A kind without a column, or none: the sex alone.
             Case{"Empleado", "A10", "F", Sql{"UPPER(SEXO) = "} << std::string{"F"}, false},
             Case{"", "A10", "U", Sql{}, false},
         }) {
        qvdt::EmployeeCondition got = qvdt::employeeCondition(c.kind, c.code, c.sex);
        EXPECT_EQ(got.sql, c.expected) << c.kind << "/" << c.code << "/" << c.sex;
        EXPECT_EQ(got.byStructure, c.byStructure) << c.kind << "/" << c.code << "/" << c.sex;
    }
}

}  // namespace
