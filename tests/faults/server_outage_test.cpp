// The database server goes away while the module works with it, and comes back: the clerk is told
// in Spanish, nothing hangs or crashes, nothing half done is kept, and work goes on once the server
// is back. Each case runs on a server of its own, which it stops at once (as a crash would) and
// starts again.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "deliveries/closing/closing.hpp"
#include "faults/closing_fixture.hpp"
#include "private_server.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/ui/option.hpp"
#include "suite/tables/endowment.hpp"
#include "support/delivery_rows.hpp"
#include "support/invariants.hpp"
#include "support/module_fixture.hpp"

namespace {

using db::Sql;
using suite::Dlc;

constexpr const char* kLost = "Conexión perdida con el servidor";

// Points the test databases at the private server for as long as it lives.
class ServerForTests {
  public:
    explicit ServerForTests(const std::string& url) {
        if (const char* shared = std::getenv("DOTACION_TEST_PG")) previous_ = shared;
        ::setenv("DOTACION_TEST_PG", url.c_str(), 1);
    }
    ~ServerForTests() {
        if (previous_)
            ::setenv("DOTACION_TEST_PG", previous_->c_str(), 1);
        else
            ::unsetenv("DOTACION_TEST_PG");
    }

  private:
    std::optional<std::string> previous_;
};

// Whether every option has ended within `limit`, the windows kept alive meanwhile: an option
// that still runs then hangs.
bool optionsEndWithin(std::chrono::seconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (ui::runningOptions() > 0 && std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ui::runningOptions() == 0;
}

class ServerOutage : public ::testing::Test {
  protected:
    void TearDown() override { app.closeEverything(); }

    std::int64_t count(db::Connection& c, const char* table) {
        return db::asInteger(c.single(Sql{"SELECT COUNT(*) FROM "} << Sql::identifier(table)));
    }

    testsupport::PrivateServer server;
    ServerForTests pointed{server.url()};
    testsupport::ModuleDatabase data{db::Engine::Postgres};
    ui::Driver app;
};

// Inserts an open control of March with that number.
void addControl(db::Connection& c, const char* number) {
    Dlc control = testsupport::marchControl(number, "CAM01");
    db::insert(c, control);
}

TEST_F(ServerOutage, ATransactionCutOffByTheServerNeverCommitsAndTheConnectionComesBackAfterIt) {
    auto c = data.database().connect();
    c->begin();
    addControl(*c, "A");
    server.stop();
    server.start();

    // The server is back, but the transaction went with the old session: each of its later
    // statements fails, rather than run and commit on its own in a new session.
    for (const char* number : {"B", "C"}) {
        try {
            addControl(*c, number);
            ADD_FAILURE() << "control " << number << " was written outside its transaction";
        } catch (const db::Error& error) {
            EXPECT_TRUE(error.connectionLost);
            EXPECT_EQ(std::string{error.what()}.rfind(kLost, 0), 0u) << error.what();
        }
    }
    EXPECT_THROW(c->commit(), db::Error) << "a lost transaction is never reported as committed";
    c->rollback();
    EXPECT_EQ(c->transactionDepth(), 0);

    // Between transactions the connection is made anew, with the session as it started.
    EXPECT_EQ(count(*c, "DLC"), 0);
    EXPECT_EQ(db::asText(c->single(Sql{"SHOW client_encoding"})), "UTF8");
    db::Transaction again{*c};
    addControl(*c, "D");
    again.commit();
    EXPECT_EQ(count(*data.database().connect(), "DLC"), 1);
}

TEST_F(ServerOutage, TheClerkIsToldAndAnOptionOpenedAfterTheServerReturnsWorks) {
    data.grant({"Qvdt:TagDLCc"});
    faulttest::addTwoControlsToClose(data.db());
    auto openClosing = [&] {
        qvdt::startProcedure("Qvdt:TagDLCc", qvdt::TagDlcc);
        app.expectWindow("Cierre de Entregas");
    };

    // Both controls are marked when the server goes away; the closing meets it gone.
    openClosing();
    app.activate("?List", 0).activate("?List", 1);
    server.stop();
    app.press("Procesar Marcados");
    std::string told = app.messageText();
    EXPECT_NE(told.find(kLost), std::string::npos)
        << "told in Spanish first, not in the driver's words alone: " << told;
    app.answer("Continuar").press("Salir");
    ASSERT_TRUE(optionsEndWithin(std::chrono::seconds{30})) << "an option hangs on the lost server";

    // An option opened while the server is away is told so at once and ends.
    qvdt::startProcedure("Qvdt:TagDLCc", qvdt::TagDlcc);
    app.expectMessage("No se pudo conectar con el servidor de base de datos").answer("Aceptar");
    ASSERT_TRUE(optionsEndWithin(std::chrono::seconds{30}));

    server.start();
    auto c = data.database().connect();
    EXPECT_EQ(testsupport::invariantViolations(*c), std::vector<std::string>{});
    EXPECT_EQ(db::asInteger(c->single(Sql{"SELECT COUNT(*) FROM DLC WHERE ESTADO = "} << std::string{"1"})),
              0)
        << "nothing of the failed closing is kept";

    // A new option connects anew and does the work.
    openClosing();
    app.activate("?List", 0).activate("?List", 1).press("Procesar Marcados");
    EXPECT_EQ(app.messageText().find(kLost), std::string::npos) << app.messageText();
    app.press("Salir");
    ASSERT_TRUE(optionsEndWithin(std::chrono::seconds{30}));
    EXPECT_EQ(db::asInteger(c->single(Sql{"SELECT COUNT(*) FROM DLC WHERE ESTADO = "} << std::string{"1"})),
              2);
    EXPECT_EQ(testsupport::invariantViolations(*c), std::vector<std::string>{});
}

}  // namespace
