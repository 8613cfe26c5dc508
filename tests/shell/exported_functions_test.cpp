// The two functions that other modules call by name for a value answer through the table of
// exported procedures, their parameters given as texts in the order of their signatures: the
// salary-cap check of the employee whose record is current, and the validation of a delivery
// period given as two day numbers. Both engines.

#include <gtest/gtest.h>

#include <string>

#include "runtime/db/records.hpp"
#include "runtime/values/date.hpp"
#include "shell/procedures.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/payroll.hpp"
#include "support/module_fixture.hpp"

namespace {

using values::Date;

std::string dayNumber(int year, unsigned month, unsigned day) {
    return std::to_string(Date::fromYmd(year, month, day).day());
}

class ExportedFunctions : public ::testing::TestWithParam<db::Engine> {
  protected:
    testsupport::ModuleDatabase data{GetParam()};
};

TEST_P(ExportedFunctions, AnswerWithTheValueOfTheirCheck) {
    const auto* cap = qvdt::shell::findExported("VERIFICARSLR");
    const auto* period = qvdt::shell::findExported("o_validecptd");
    ASSERT_TRUE(cap && cap->answer);
    ASSERT_TRUE(period && period->answer);

    suite::Tnm payrollType{"QUI", "Quincenal", 1, 1, 1};
    suite::Hsl salary{"E1", Date::fromYmd(2020, 1, 1), 3000000};
    suite::Cpdt open{Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 4, 30), ""};
    db::insert(data.db(), payrollType);
    db::insert(data.db(), salary);
    db::insert(data.db(), open);
    data.setting("Qvdt:ValideCPDT", "S");
    qvdt::runProcedure("Funciones", [&](qvdt::Context& ctx) {
        suite::Emp employee;
        employee.empleado = "E1";
        employee.tipo_nom = "QUI";
        ctx.buffer<suite::Emp>() = employee;
        struct Case {
            std::vector<std::string> arguments;  // cap flag, cap in minimum salaries, minimum, debug
            std::string answer;
            double salaryFound;
        };
        for (const Case& c : {Case{{"0", "2", "1300000", "0"}, "", 0},
                              Case{{"1", "2", "1300000", "0"}, "Excede Tope Salarial", 3000000},
                              Case{{"1", "3", "1300000", "0"}, "", 3000000}}) {
            SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
            ctx.glo.ultsalario = -1;
            EXPECT_EQ(cap->answer(ctx, c.arguments), c.answer);
            EXPECT_EQ(ctx.glo.ultsalario, c.salaryFound);
        }
        employee.tipo_nom = "MEN";
        ctx.buffer<suite::Emp>() = employee;
        EXPECT_EQ(cap->answer(ctx, {"1", "2", "1300000", "0"}), "Tipo de Nomina No encontrada");

        EXPECT_EQ(period->answer(ctx, {dayNumber(2026, 2, 1), dayNumber(2026, 4, 30)}), "0");
        data.setting("Qvdt:ValideCPDT", "N");
        EXPECT_EQ(period->answer(ctx, {dayNumber(2026, 4, 1), dayNumber(2026, 5, 31)}), "0")
            << "with the validation off every period passes";
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, ExportedFunctions,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
