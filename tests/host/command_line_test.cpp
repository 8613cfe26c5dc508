// Starts the program with bad input and checks that it answers with one line and a non-zero
// exit, and changes nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string err;  // what the program wrote on its error stream
};

// Runs the program with `arguments` (already quoted for the shell), its error stream captured.
Outcome run(const std::string& arguments, const std::string& environment = {}) {
    fs::path err = fs::path{::testing::TempDir()} / ("dotacion_err_" + std::to_string(getpid()));
    std::string command = environment + " '" + DOTACION_PROGRAM + "' " + arguments + " >/dev/null 2>'" +
                          err.string() + "' </dev/null";
    Outcome result;
    int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in{err};
    std::stringstream text;
    text << in.rdbuf();
    result.err = text.str();
    fs::remove(err);
    return result;
}

int lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class CommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::path{::testing::TempDir()} / ("dotacion_cli_" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(CommandLine, RefusesBadInputWithOneLineAndChangesNothing) {
    fs::path notADatabase = folder / "notas.db";
    std::ofstream{notADatabase} << "hola";
    fs::path newFile = folder / "nueva.db";
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {"--bogus", 2, "opción desconocida: --bogus"},
        {"--db '" + notADatabase.string() + "'", 1, "No se pudo abrir la base de datos"},
        {"--db '" + newFile.string() + "' --company ZZ", 2, "la compañía ZZ no existe"},
        {"--db '" + (folder / "no/existe/x.db").string() + "'", 1, "No se pudo abrir la base de datos"},
        {"--db postgresql://nadie@127.0.0.1:1/x", 1, "No se pudo conectar"},
        // A name the system cannot even look up.
        {"--db '" + (folder / std::string(300, 'x')).string() + "'", 1, "No se pudo abrir la base de datos"},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.arguments << ": " << r.err;
        EXPECT_EQ(lines(r.err), 1) << c.arguments << ": " << r.err;
    }
    std::ifstream in{notADatabase};
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "hola") << "a file that is no database is left as it was";
    EXPECT_FALSE(fs::exists(newFile)) << "a refused start leaves no new database behind";
    EXPECT_FALSE(fs::exists(newFile.string() + "-wal"));
}

TEST_F(CommandLine, ListsTheExportedNamesWithoutADisplay) {
    Outcome r = run("--list", "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

}  // namespace
