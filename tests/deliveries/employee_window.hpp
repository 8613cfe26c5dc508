#pragma once
// The window of delivery by employee on a small company of its own: the clock on 10 February
// 2026, the minimum salary of 2026, the audited delivery table and the rights to the window and
// its form; the run log that the window's generation shows the clerk is read instead of opened.
// The test adds its employees and elements.

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_log.hpp"
#include "deliveries/by_employee/employee_deliveries.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/system.hpp"
#include "support/demo_generation.hpp"
#include "support/module_fixture.hpp"

namespace deliverytest {

// The delivery date the window opens with.
inline const values::Date kDelivery = values::Date::fromYmd(2026, 2, 1);

// The salaries of 2026 and the delivery table audited: what every delivery by employee reads.
inline void addSalariesAndAudit(db::Connection& c) {
    suite::Esso salaries{"2026", "SALARIOS", 1300000};
    suite::Sfl audited{"DLE", "ENTREGAS", "", "", ""};
    db::insert(c, salaries);
    db::insert(c, audited);
}

// An employee named Ana of the company "01", in trade "001" and cost centre "100", with
// seniority from 2020.
inline suite::Emp employeeOfTrade(const std::string& code, const std::string& surname,
                                  const std::string& sex) {
    suite::Emp e;
    e.empleado = code;
    e.apellido = surname;
    e.nombre = "Ana";
    e.sexo = sex;
    e.compania = "01";
    e.oficio = "001";
    e.ccosto = "100";
    e.f_antiguedad = values::Date::fromYmd(2020, 1, 1);
    return e;
}

// The shirt "CAM01" with its inventory article, delivered by trade: every 30 days for "001".
inline void addShirtByTrade(db::Connection& c) {
    suite::Cdt shirt{"CAM01", "Camisa de dril", "U", 20000};
    shirt.indestruadm = "1";
    shirt.indice = "Oficio";
    shirt.articulo = "ART-CAM";
    suite::Drs days{"CAM01", "Oficio", "001", 30};
    db::insert(c, shirt);
    db::insert(c, days);
}

class EmployeeWindow : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        values::Clock::fix({values::Date::fromYmd(2026, 2, 10), values::Time::fromHms(9, 30, 0)});
        data.grant({"Qvdt:SlcEntEMP", "Wndt:FrmDLEporEmp"});
        addSalariesAndAudit(data.db());
        qvdt::RunLog::setViewer([this](qvdt::Context&, const std::string& path) {
            std::ifstream in{path};
            std::stringstream text;
            text << in.rdbuf();
            std::lock_guard lock{logsMutex};
            logs.push_back(text.str());
        });
    }
    void TearDown() override {
        app.closeEverything();
        qvdt::RunLog::setViewer({});
        values::Clock::release();
    }

    // The window as the delivery manager opens it, on kDelivery in the warehouse "01";
    // `connection` is its option's.
    void open() {
        qvdt::startProcedure("Qvdt:SlcEntEMP", [this](qvdt::Context& ctx) {
            connection = &ctx.db();
            ctx.glo.fch_etg = kDelivery;
            testsupport::setDemoWarehouse(ctx);
            qvdt::SlcEntEmp(ctx);
        });
        app.expectWindow("Entrega de Elementos por Empleado");
    }

    // The run logs shown since the last call, in the order shown.
    std::vector<std::string> takeLogs() {
        std::lock_guard lock{logsMutex};
        return std::exchange(logs, {});
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
    db::Connection* connection = nullptr;

  private:
    std::mutex logsMutex;
    std::vector<std::string> logs;
};

}  // namespace deliverytest
