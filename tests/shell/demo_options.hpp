#pragma once
// The demo company with the sibling windows installed, on which the tables of exported
// procedures are started one after another, and what is on screen when one of them misbehaves.

#include <gtest/gtest.h>

#include <string>

#include "runtime/ui/driver.hpp"
#include "suite/demo/demo.hpp"
#include "suite/siblings.hpp"
#include "support/module_fixture.hpp"

namespace shelltest {

class DemoOptions : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        suite::installSiblings();
        suite::fillDemo(data.db(), {});
    }
    void TearDown() override { app.closeEverything(); }

    // The open windows' titles and the message on screen, if any, for a failure's words.
    std::string seen() {
        std::string open;
        for (const auto& t : app.windowTitles()) open += " [" + t + "]";
        std::string shown = app.messageText();
        return "open:" + open + (shown.empty() ? "" : "; message: " + shown);
    }

    testsupport::ModuleDatabase data{GetParam()};
    ui::Driver app;
};

}  // namespace shelltest
