// No row of the menu tree leads nowhere: every row that starts a procedure of this module, in
// every mode and inventory set-up, finds it among the module's exported procedures or the
// sibling procedures that the suite installs.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/values/text.hpp"
#include "shell/menu_rows.hpp"
#include "shell/procedures.hpp"
#include "suite/siblings.hpp"

namespace {

using qvdt::shell::MenuSettings;

bool ofThisModule(const std::string& name) {
    return qvdt::shell::moduleOf(name) == "QVDT" || values::upper(name).starts_with("NOM");
}

TEST(MenuLinks, EveryRowOfThisModuleStartsAProcedureThatExists) {
    suite::installSiblings();
    std::set<std::string> missing;
    std::size_t checked = 0;
    for (char mode : {'A', 'P'})
        for (const char* inventory : {"N", "S", "W"}) {
            MenuSettings settings{.mode = mode, .inventory = inventory};
            for (const auto& row :
                 qvdt::shell::buildMenu(settings, [](const std::string&) { return true; })) {
                const std::string& name = row.procedimiento;
                if (name.empty() || name.starts_with("?") || !ofThisModule(name)) continue;
                ++checked;
                if (!qvdt::shell::findExported(name) && !qvdt::shell::findSibling(name))
                    missing.insert(name + " (" + row.texto + ")");
            }
        }
    EXPECT_GT(checked, 10u) << "the rows of the module were walked";
    EXPECT_TRUE(missing.empty()) << [&] {
        std::string all;
        for (const auto& m : missing) all += " " + m;
        return "rows leading nowhere:" + all;
    }();
}

// The dispatch lists name what a row may start; each name of this module is there too.
TEST(MenuLinks, EveryNameOfTheDispatchListsOfThisModuleExists) {
    suite::installSiblings();
    for (const auto* list : {&qvdt::shell::dotacionList(), &qvdt::shell::inventariosList()})
        for (const std::string& name : *list)
            if (ofThisModule(name)) {
                EXPECT_TRUE(qvdt::shell::findExported(name) || qvdt::shell::findSibling(name)) << name;
            }
}

}  // namespace
