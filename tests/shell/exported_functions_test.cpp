// The two functions without a window that other modules call by name, with their parameters as
// texts: the answer is the function's, read from those texts. Both engines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "shell/procedures.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "support/module_fixture.hpp"

namespace {

using values::Date;

class ExportedFunctions : public ::testing::TestWithParam<db::Engine> {
  protected:
    void TearDown() override { app.closeEverything(); }

    // The function's answer to `arguments`, called on an option as another module would.
    std::string call(const char* name, std::vector<std::string> arguments) {
        const qvdt::shell::ExportedProcedure* function = qvdt::shell::findExported(name);
        EXPECT_TRUE(function && function->answer) << name;
        if (!function || !function->answer) return "?";
        std::string answer;
        qvdt::startProcedure(function->key, [&](qvdt::Context& ctx) {
            suite::Emp employee;
            employee.empleado = "E1";
            employee.tipo_nom = "XX";  // a payroll type that is not on file
            ctx.buffer<suite::Emp>() = employee;
            answer = function->answer(ctx, arguments);
        });
        app.settle();
        return answer;
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

TEST_P(ExportedFunctions, TheirParametersAreReadFromTexts) {
    // No cap for the flag "0"; with "1" the check runs and finds no payroll type.
    EXPECT_EQ(call("VERIFICARSLR", {"0", "2", "1300000", "0"}), "");
    EXPECT_EQ(call("VERIFICARSLR", {"1", "2", "1300000", "0"}), "Tipo de Nomina No encontrada");
    ui::waitForAllOptions();

    // The period check, off and then on over one open calendar period of January.
    const std::string first = std::to_string(Date::fromYmd(2026, 1, 5).day());
    const std::string last = std::to_string(Date::fromYmd(2026, 1, 20).day());
    const std::string later = std::to_string(Date::fromYmd(2026, 2, 3).day());
    EXPECT_EQ(call("O_VALIDECPTD", {first, later}), "0") << "the check is off";
    ui::waitForAllOptions();
    data.setting("Qvdt:ValideCPDT", "S");
    suite::Cpdt january{Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 1, 31), ""};
    db::insert(data.db(), january);
    EXPECT_EQ(call("O_VALIDECPTD", {first, last}), "0");
    ui::waitForAllOptions();
    std::string answer = "?";
    const auto* function = qvdt::shell::findExported("O_VALIDECPTD");
    qvdt::startProcedure(function->key, [&](qvdt::Context& ctx) {
        answer = function->answer(ctx, {first, later});
    });
    app.expectMessage("En esas Fechas del").answer("Aceptar");
    ui::waitForAllOptions();
    EXPECT_EQ(answer, "1") << "a period that runs into February";
}

INSTANTIATE_TEST_SUITE_P(Engines, ExportedFunctions,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
