// The host's hand-shake: QVDT:INIT and QVDT:KILL take effect once, and pass their arguments on.
// One process, so the cases run in order in one test.

#include <gtest/gtest.h>

#include "common/context.hpp"
#include "common/module.hpp"
#include "shell/init.hpp"

namespace {

TEST(HandShake, InitAndKillTakeEffectOnceAndReachEverySibling) {
    auto& module = qvdt::Module::instance();
    EXPECT_EQ(&module.globalErrors(), &module.ownErrors());

    // Values at load: every module-wide value blank, empty or 0, but these two.
    qvdt::Glo fresh;
    EXPECT_EQ(fresh.clasif_tpasig, "Todos");
    EXPECT_EQ(fresh.claestru, " ");
    EXPECT_TRUE(fresh.fch_ini.isNull());
    EXPECT_TRUE(fresh.qestru.empty());

    qvdt::shell::Kill();  // KILL works whether or not INIT ran
    qvdt::ErrorHandler hostErrors;
    qvdt::shell::Init(nullptr, nullptr);
    EXPECT_EQ(&module.globalErrors(), &module.ownErrors()) << "a null keeps the module's own handler";
    qvdt::shell::Init(&hostErrors, nullptr);
    EXPECT_EQ(&module.globalErrors(), &module.ownErrors()) << "a second INIT changes nothing";
    qvdt::shell::Kill();

    auto calls = qvdt::shell::siblingCalls();
    const auto& siblings = qvdt::shell::siblingModules();
    ASSERT_EQ(calls.size(), 2 * siblings.size()) << "each sibling is killed once and initialised once";
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        EXPECT_EQ(calls[i], "KILL " + siblings[i]);
        EXPECT_EQ(calls[siblings.size() + i], "INIT " + siblings[i] + " nulo nulo");
    }
    EXPECT_EQ(siblings.front(), "QVCOMUN");
    EXPECT_EQ(siblings.back(), "QVLQFI");
}

}  // namespace
