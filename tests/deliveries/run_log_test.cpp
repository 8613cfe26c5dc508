// The run log: shown once when a run (or a run inside it) wrote a line, dropped otherwise.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/run_log.hpp"
#include "support/module_fixture.hpp"

namespace {

// Copies the file through its stream buffer, so blanks and line breaks reach the comparison as
// written; a file that cannot be opened gives an empty string.
std::string contents(const std::string& path) {
    std::ifstream in{path};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RunLog, ShowsOnceWhatNestedRunsWroteAndDropsAnEmptyLog) {
    testsupport::ModuleDatabase data{db::Engine::Sqlite};
    std::vector<std::string> shown;
    // The viewer outlasts this call and holds `shown` by reference, so it has to be replaced
    // before the test returns.
    qvdt::RunLog::setViewer(
        [&](qvdt::Context&, const std::string& path) { shown.push_back(contents(path)); });
    qvdt::runProcedure("Prueba", [&](qvdt::Context& ctx) {
        ctx.glo.usuario = "prueba";
        ctx.glo.empresa = "Demo S.A.  ";
        std::string emptyPath;
        {
            // Two nested runs that write nothing beyond their headings: the inner one ends first,
            // and once the outer one has ended its file is gone.
            qvdt::RunLog quiet{ctx, "    Para la generacion Wvdt:MnjDteRls "};
            emptyPath = quiet.path();
            qvdt::RunLog inner{ctx, "Para El proceso qvdt:rptGenDLE 01.01.2026"};
            EXPECT_TRUE(inner.nested());
            inner.end();
            quiet.end();
        }
        EXPECT_TRUE(shown.empty()) << "headings alone are not shown";
        EXPECT_FALSE(std::filesystem::exists(emptyPath));

        qvdt::RunLog outer{ctx, "    Para la generacion Wvdt:MnjDteRls "};
        {
            qvdt::RunLog inner{ctx, "Para El proceso qvdt:rptGenDLE 01.01.2026"};
            // One file serves both runs, which is why the expected text has the two headings in
            // order of opening, ahead of the inner run's line.
            EXPECT_EQ(inner.path(), outer.path());
            EXPECT_EQ(qvdt::RunLog::current(), &inner);
            inner.line("Empleado Retirado Para DTE:EMPLEADO E000020");
            inner.end();
            EXPECT_TRUE(shown.empty()) << "the inner run leaves the showing to the outer one";
        }
        EXPECT_EQ(qvdt::RunLog::current(), &outer);
        outer.end();
    });
    qvdt::RunLog::setViewer({});
    ASSERT_EQ(shown.size(), 1u);
    // Blanks at the end of the title and of the company name are gone, while those in front of the
    // title stay.
    EXPECT_EQ(shown[0],
              "    Para la generacion Wvdt:MnjDteRls\n"
              "        El Usuario prueba De la Empresa Demo S.A.\n"
              "Para El proceso qvdt:rptGenDLE 01.01.2026\n"
              "        El Usuario prueba De la Empresa Demo S.A.\n"
              "Empleado Retirado Para DTE:EMPLEADO E000020\n");
}

TEST(RunLog, OptionsSideBySideWriteTheirOwnFiles) {
    testsupport::ModuleDatabase data{db::Engine::Sqlite};
    std::string first, second;
    qvdt::RunLog::setViewer([](qvdt::Context&, const std::string&) {});
    qvdt::runProcedure("Uno", [&](qvdt::Context& a) {
        qvdt::RunLog one{a, "uno"};
        first = one.path();
        // `one` is still open while the thread opens `two`, so nesting must not follow from a log
        // open in another option. Joining here also fills `second` before the paths are compared.
        std::thread other{[&] {
            qvdt::runProcedure("Dos", [&](qvdt::Context& b) {
                qvdt::RunLog two{b, "dos"};
                EXPECT_FALSE(two.nested());
                second = two.path();
            });
        }};
        other.join();
    });
    qvdt::RunLog::setViewer({});
    EXPECT_NE(first, second);
}

}  // namespace
