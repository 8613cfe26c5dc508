// The file opener: what the desktop's opener answered, told in the suite's words.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_opener.hpp"
#include "runtime/files/desktop.hpp"
#include "runtime/ui/driver.hpp"
#include "support/module_fixture.hpp"

namespace {

TEST(FileOpener, KnownResultsHaveTheirTextsAndTheRestNone) {
    EXPECT_EQ(qvdt::openerErrorText(31), "No program associated with this file");
    EXPECT_EQ(qvdt::openerErrorText(11), "Invalid program file.  Non Windows or corrupt .exe file");
    EXPECT_EQ(qvdt::openerErrorText(2), "File not found");
    // Codes without a text give an empty string, not a general message. The loop goes on after a
    // failed EXPECT, so the streamed code tells which one it was.
    for (int silent : {1, 4, 7, 9, 17, 18, 22, 30, 32, 42})
        EXPECT_EQ(qvdt::openerErrorText(silent), "") << silent;
}

// The folder decides the code: 2 when it exists and only the file is missing, 3 when the folder
// itself is not there. Code 2 is the one that openerErrorText turns into "File not found".
TEST(FileOpener, MissingFilesAndFoldersAreToldApart) {
    auto folder = std::filesystem::temp_directory_path();
    EXPECT_EQ(files::openWithDesktop((folder / "no-such-log.txt").string()), 2);
    EXPECT_EQ(files::openWithDesktop((folder / "no-such-folder" / "log.txt").string()), 3);
}

TEST(FileOpener, TellsTheUserWhyWithTheFileNameOnTheNextLine) {
    testsupport::ModuleDatabase data{db::Engine::Sqlite};
    ui::Driver app;
    // Kept outside the procedure because the expected message repeats the path after the line
    // break.
    std::string missing = (std::filesystem::temp_directory_path() / "dotacion-no-such-log.txt").string();
    qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) { qvdt::o_abrirarchivo(ctx, missing); });
    app.expectMessage("File not found\n" + missing).answer("Aceptar");
    app.closeEverything();
}

}  // namespace
