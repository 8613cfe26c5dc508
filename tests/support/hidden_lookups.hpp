#pragma once
// A lookup button (the "..." beside an entry) under a control rule kept in its own name: the rule
// hides that button and only it, while the entry it fills and its neighbour stay.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/ui/driver.hpp"
#include "support/module_fixture.hpp"

namespace testsupport {

struct HiddenLookup {
    const char* key;                  // the procedure whose rule it is
    std::function<void()> open;       // puts the window on screen
    const char* button;               // the lookup button the rule names
    const char* entry;                // the entry it fills, which stays
    const char* neighbour = nullptr;  // another button that stays; none when null
};

// For each case: the button shows while no rule names it, and under its rule it hides alone.
inline void expectEachLookupHidesAlone(ModuleDatabase& data, ui::Driver& app,
                                       const std::vector<HiddenLookup>& cases) {
    for (const HiddenLookup& c : cases) {
        SCOPED_TRACE(std::string{c.key} + " " + c.button);
        data.hideByRule(c.key, "?Ninguno");
        c.open();
        EXPECT_TRUE(app.visible(c.button)) << "there to begin with, so that its rule has something to hide";
        app.closeEverything();
        data.hideByRule(c.key, c.button);
        c.open();
        EXPECT_FALSE(app.visible(c.button));
        EXPECT_TRUE(app.visible(c.entry));
        if (c.neighbour) {
            EXPECT_TRUE(app.visible(c.neighbour));
        }
        app.closeEverything();
    }
}

}  // namespace testsupport
