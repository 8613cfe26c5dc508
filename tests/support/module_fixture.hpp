#pragma once
// A database with every table of the suite and a user who may open the procedures a test names,
// made the process's database so that options started by the test connect to it.

#include <initializer_list>
#include <memory>
#include <string>

#include "common/context.hpp"
#include "support/test_database.hpp"

namespace testsupport {

class ModuleDatabase {
  public:
    explicit ModuleDatabase(db::Engine engine);
    ~ModuleDatabase();

    db::Connection& db() { return *connection_; }
    const TestDatabase& database() const { return database_; }

    // Gives the test user the right to each key, with all four rights.
    void grant(std::initializer_list<std::string> keys);
    // A setting, as the user variables window would store it.
    void setting(const std::string& key, const std::string& value);
    // The one control rule of the procedure `key` for the user's group: it hides `control` when
    // the window opens (the procedure's rules are switched on); it replaces any earlier rule.
    void hideByRule(const std::string& key, const std::string& control);

    static constexpr const char* kUser = "prueba";
    static constexpr const char* kGroup = "PRUE";  // the user's group; a group code holds four characters
    static constexpr const char* kCompany = "01";

  private:
    TestDatabase database_;
    std::unique_ptr<db::Connection> connection_;
};

}  // namespace testsupport
