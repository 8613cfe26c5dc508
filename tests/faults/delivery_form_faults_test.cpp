// Each write of the delivery by employee fails in turn, the first, then the second and so on until
// a run goes through, on both engines and on real widgets: the window's generation for the
// employee, and its form recording a line with its stock issue, changing that line's quantity
// (its stock follows) and deleting it with its stock given back. Every time the clerk is told (by
// a message, or in the run log that the generation shows when it rejected something), what the
// action would have written is absent, and the deliveries and the stock stay whole.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "deliveries/by_employee/employee_deliveries.hpp"
#include "deliveries/employee_window.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/system.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;
using suite::Dle;

constexpr const char* kFailure = "fallo de escritura provocado";
constexpr int kMostWrites = 100;  // an action that needs more has changed beyond these sweeps

// What the action leaves in the tables it writes, compared before and after a failed try.
struct Snapshot {
    std::vector<std::string> rows;
    bool operator==(const Snapshot&) const = default;
};

class DeliveryFormFaults : public deliverytest::EmployeeWindow {
  protected:
    void SetUp() override {
        EmployeeWindow::SetUp();
        auto& c = data.db();
        auto put = [&](auto record) { db::insert(c, record); };
        put(deliverytest::employeeOfTrade("E000001", "Gómez Pérez", "F"));
        // A shirt delivered by trade (the generation writes it) and gloves with their article.
        deliverytest::addShirtByTrade(c);
        put(suite::Dte{"E000001", "CAM01", "M", 2});
        suite::Cdt gloves{"GUA01", "Guantes", "U", 5000};
        gloves.articulo = "ART-GUA";
        put(gloves);
        put(suite::Dte{"E000001", "GUA01", "8", 1});
        for (auto [article, size] : {std::pair{"ART-GUA", "8"}, {"ART-CAM", "M"}}) {
            suite::Sai balance{"01", "01", "2026", "02", article, size, 10};
            balance.saldo = 10;
            put(balance);
        }
        put(suite::Cai{"01", "01", "2026", "2", ""});
        // Stored beforehand: a setting registered on first reading is a write of its own.
        for (auto [key, value] : {std::pair{"Qvdt:MnjInv", "S"},
                                  {"Qvdt:Descarga", "G"},
                                  {"INVENTARIO_SAI", "S"},
                                  {"EmpXCia", "0"},
                                  {"EmpRet", ""},
                                  {"Qvdt:TpsalMinimo", "LEGAL"},
                                  {"Wvdt:GenDte", "N"}})
            data.setting(key, value);
    }

    // The window on the employee, for the period February to May.
    void openForPeriod() {
        open();
        app.type("?GLO:FCH_INI", "01.02.2026").type("?GLO:FCH_FNL", "31.05.2026");
    }

    Snapshot snapshot() {
        Snapshot s;
        auto& c = data.db();
        for (const auto& l : db::select<Dle>(c, Sql{" ORDER BY CNSDLC, EMPLEADO"}))
            s.rows.push_back("DLE " + l.cnsdlc + " " + l.clase_dota + " " + std::to_string(l.cnt_etg) + " " +
                             std::to_string(l.mvi_salida));
        for (const char* table : {"DLC", "MVI", "MVM", "AUD", "DTE"})
            s.rows.push_back(std::string{table} + " " +
                             db::asText(c.single(Sql{"SELECT COUNT(*) FROM "} << Sql::identifier(table))));
        for (const auto& b : db::select<suite::Sai>(c, Sql{" ORDER BY ARTICULO, TALLA, ANO, MES"}))
            s.rows.push_back("SAI " + b.articulo + " " + b.talla + " " + std::to_string(b.saldo));
        return s;
    }

    // Answers every message of the action: the questions as `answers` says (a question not
    // named is answered "No"), the rest with their one button; returns their texts.
    std::vector<std::string> answerAll(const std::vector<std::pair<std::string, std::string>>& answers) {
        std::vector<std::string> seen;
        for (std::string text = app.messageText(); !text.empty(); text = app.messageText()) {
            seen.push_back(text);
            std::string button;
            for (const auto& [question, answer] : answers)
                if (text.find(question) != std::string::npos) button = answer;
            if (button.empty() && text.find("Desea") != std::string::npos) button = "No";
            if (!button.empty()) {
                app.answer(button);
                continue;
            }
            try {
                app.answer("Continuar");  // the stop dialog of a failed write
            } catch (const std::runtime_error&) {
                app.answer("Aceptar");
            }
        }
        return seen;
    }

    // Fails the action's first write, then its second and so on until it goes through. `act`
    // presses the action on the window and `after` leaves the window as before for the next try.
    // Returns how many tries failed.
    int sweep(const std::function<void()>& act,
              const std::vector<std::pair<std::string, std::string>>& answers,
              const std::function<void()>& after = {}) {
        int failures = 0;
        for (int n = 1; n <= kMostWrites; ++n) {
            SCOPED_TRACE("write " + std::to_string(n) + " fails");
            const Snapshot before = snapshot();
            app.settle();
            int seenBefore = connection->faults().writesSeen();
            connection->faults().failWrite(n);
            act();
            auto messages = answerAll(answers);
            connection->faults().failWrite(0);
            {
                // What the run logs shown meanwhile told, as the clerk reads it after the messages.
                auto logs = takeLogs();
                messages.insert(messages.end(), logs.begin(), logs.end());
            }
            bool fired = connection->faults().writesSeen() - seenBefore >= n;
            bool told = false;
            for (const auto& m : messages) told = told || m.find(kFailure) != std::string::npos;
            EXPECT_EQ(told, fired) << "a failed write is told, and only then: "
                                   << ::testing::PrintToString(messages);
            EXPECT_EQ(testsupport::invariantViolations(data.db()), std::vector<std::string>{});
            if (!fired) return failures;
            ++failures;
            EXPECT_EQ(snapshot(), before) << "nothing of the failed try is kept";
            if (after) after();
        }
        ADD_FAILURE() << "the action never went through";
        return failures;
    }

    std::vector<Dle> lines(const char* element) {
        return db::select<Dle>(data.db(), Sql{" WHERE CLASE_DOTA = "} << std::string{element});
    }
};

TEST_P(DeliveryFormFaults, EachFailedWriteOfTheEmployeesGenerationIsToldAndLosesNothing) {
    openForPeriod();
    int failures = sweep([&] { app.press("Generar Entregas"); }, {});
    EXPECT_GE(failures, 2) << "the control and the line are each a write";
    ASSERT_EQ(lines("CAM01").size(), 1u);
    EXPECT_EQ(db::select<suite::Dlc>(data.db()).size(), 1u) << "one control, for the line that stayed";
}

TEST_P(DeliveryFormFaults, EachFailedWriteOfTheFormIsToldAndLosesNothing) {
    openForPeriod();
    const std::vector<std::pair<std::string, std::string>> issue{{"Dar salida", "Sí"}};
    const std::vector<std::pair<std::string, std::string>> giveBack{{"Devolver", "Sí"}};
    // A failed try leaves the form open with what was typed; it is cancelled for the next one.
    auto cancel = [&] {
        EXPECT_EQ(app.windowTitles().size(), 2u) << "the form is still open";
        app.press("Cancelar");
        app.expectWindow("Entrega de Elementos por Empleado");
    };
    auto row = [&]() -> int {
        auto elements = app.rows("?LIST");
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (elements[i] == "GUA01") return static_cast<int>(i);
        return -1;
    };

    // Recorded, with its stock out: the control, the header, the movement, the balance, the
    // line and its audit entries.
    int failures = sweep(
        [&] {
            app.press("Insertar").type("?DLE:CLASE_DOTA", "GUA01").type("?DLE:CNT_ETG", "2").press("Aceptar");
        },
        issue, cancel);
    EXPECT_GE(failures, 5);
    auto recorded = lines("GUA01");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_NE(recorded[0].mvi_salida, 0);

    // Three where two left: the one more leaves with the change.
    failures =
        sweep([&] { app.select("?LIST", row()).press("Cambiar").type("?DLE:CNT_ETG", "3").press("Aceptar"); },
              {}, cancel);
    EXPECT_GE(failures, 3);
    ASSERT_EQ(lines("GUA01").size(), 1u);
    EXPECT_EQ(lines("GUA01")[0].cnt_etg, 3);
    EXPECT_EQ(
        db::asReal(data.db().single(Sql{"SELECT SUM(Q_MVMES) FROM MVM WHERE DB_CR = "} << std::string{"CR"})),
        3);

    // Deleted, with its stock back.
    failures = sweep([&] { app.select("?LIST", row()).press("Borrar").press("Aceptar"); }, giveBack, cancel);
    EXPECT_GE(failures, 3);
    EXPECT_TRUE(lines("GUA01").empty());
    auto balance =
        db::fetch<suite::Sai>(data.db(), {std::string{"01"}, std::string{"01"}, std::string{"2026"},
                                          std::string{"02"}, std::string{"ART-GUA"}, std::string{"8"}});
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->saldo, 10) << "all of it came back";
}

INSTANTIATE_TEST_SUITE_P(Engines, DeliveryFormFaults,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
