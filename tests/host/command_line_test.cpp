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
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the program through the shell as a user would, with its streams sent to temporary files,
// and compares exit status and text with what is expected. Each test hands its arguments to run,
// which returns an Outcome with both streams read back and their files removed. The fixture
// supplies a scratch folder for the databases named in the arguments, so what a refused start
// leaves on disk can be checked afterwards.
struct Outcome {
    int status = -1;
    std::string out;  // what the program wrote on its output stream
    std::string err;  // and on its error stream
};

// Reads the whole file and deletes it, so the next run can use the same name. A file that is not
// there gives an empty string.
std::string takeFile(const fs::path& path) {
    std::ifstream in{path};
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    fs::remove(path);
    return text.str();
}

// Runs the program with `arguments` (already quoted for the shell), its streams captured.
Outcome run(const std::string& arguments, const std::string& environment = {}) {
    // The process id keeps test processes that run side by side apart. Process 123 writes
    // dotacion_123_out and dotacion_123_err; runs within one process follow each other and share
    // these names.
    fs::path base = fs::path{::testing::TempDir()} / ("dotacion_" + std::to_string(getpid()));
    fs::path out = base.string() + "_out", err = base.string() + "_err";
    // `environment` stands before the program, so it can be an `env` command or variable
    // assignments. The paths are put in single quotes and so must not contain one themselves.
    // Input comes from /dev/null: a program that tried to read would meet the end of input instead
    // of waiting at the terminal.
    std::string command = environment + " '" + DOTACION_PROGRAM + "' " + arguments + " >'" + out.string() +
                          "' 2>'" + err.string() + "' </dev/null";
    Outcome result;
    int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked. A program
    // the shell cannot find shows up here as 127; -1 means there was no normal exit.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = takeFile(out);
    result.err = takeFile(err);
    return result;
}

// Counts newline characters, so a last line without one is not counted: "a\n" gives 1, "a" gives
// 0. Expecting 1 therefore also requires the message to end its line.
int lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class CommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        // The "cli" in the name keeps the folder apart from the stream files of run, which lie in
        // the same temporary directory.
        folder = fs::path{::testing::TempDir()} / ("dotacion_cli_" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(CommandLine, RefusesBadInputWithOneLineAndChangesNothing) {
    fs::path notADatabase = folder / "notas.db";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program starts.
    std::ofstream{notADatabase} << "hola";
    // Just a path: nothing creates this file here, which is what lets the checks at the end tell
    // whether the program did.
    fs::path newFile = folder / "nueva.db";
    // Status 2 is expected where an argument itself is refused, an unknown option or company, and
    // 1 where the database cannot be opened or reached.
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
        // The text may stand anywhere in the error output, so a prefix or a detail around it is
        // accepted, as long as it all stays on one line.
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.arguments << ": " << r.err;
        EXPECT_EQ(lines(r.err), 1) << c.arguments << ": " << r.err;
    }
    // Checked after all the cases have run. The file was written without a newline, so bytes added
    // straight after the text would show in the line read here.
    std::ifstream in{notADatabase};
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "hola") << "a file that is no database is left as it was";
    EXPECT_FALSE(fs::exists(newFile)) << "a refused start leaves no new database behind";
    // SQLite keeps its write-ahead log beside the database under this suffix, so it could remain
    // even where the database file is gone.
    EXPECT_FALSE(fs::exists(newFile.string() + "-wal"));
}

// Every procedure the module exports: the host's two, the menu tree and the 64 that the tree
// and the other modules of the suite start or call.
TEST_F(CommandLine, ListsTheExportedNamesWithoutADisplay) {
    // `env -u` takes the display variables and the Qt platform choice out of the program's
    // environment, so the listing has to work on a machine with no screen, whatever the tests
    // themselves run under.
    Outcome r = run("--list", "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> listed;
    std::istringstream in{r.out};
    // One name per line; an empty line or any extra text on the output would become an entry of
    // its own and fail the comparison.
    for (std::string line; std::getline(in, line);) listed.push_back(line);
    std::sort(listed.begin(), listed.end());
    // An exported procedure that is added, renamed or dropped has to be changed here too. Names
    // are compared exactly, in upper case.
    std::vector<std::string> expected{"NOM02863",
                                      "NOM02863RD",
                                      "NOM02863RS",
                                      "NOM02864",
                                      "NOM02864R",
                                      "NOM02865",
                                      "NOM02865R",
                                      "NOM02866",
                                      "NOM02866R",
                                      "NOM02866R2",
                                      "O_VALIDECPTD",
                                      "QVDT:BRWDEFPORESTRU",
                                      "QVDT:DISRMPTODLE",
                                      "QVDT:DISRMPTODTE",
                                      "QVDT:EXPDLESIESA",
                                      "QVDT:FRMDTEQCL",
                                      "QVDT:INIT",
                                      "QVDT:KILL",
                                      "QVDT:RPTDLCCLADET",
                                      "QVDT:RPTDLCCLARET",
                                      "QVDT:RPTDLEEMP",
                                      "QVDT:RPTENTREGAEMP",
                                      "QVDT:RPTEXISCDT",
                                      "QVDT:RPTEXISCDT_ANTES",
                                      "QVDT:RPTFICHACDT",
                                      "QVDT:RPTGENDLE",
                                      "QVDT:SLCDLE",
                                      "QVDT:SLCDRSCDT",
                                      "QVDT:SLCDTE",
                                      "QVDT:SLCEMPDTE",
                                      "QVDT:SLCENTEMP",
                                      "QVDT:SLCEXISCDT",
                                      "QVDT:SLCFORDEF",
                                      "QVDT:SLCTAGDLC",
                                      "QVDT:TAGCDT",
                                      "QVDT:TAGDLCC",
                                      "QVDT:WINASIDRS",
                                      "QVDT:WINCLADLE",
                                      "QVDT:WINCLADLECOMP",
                                      "QVDT:WINRPTDLCCLA",
                                      "QVDT:WINRPTDLE",
                                      "QVDT:WINRPTENTREGAEMP",
                                      "QVDT:WINRPTEXISCDT",
                                      "QVDT:WNDFICHACDT",
                                      "QVDTM:TREEAPP",
                                      "VERIFICARSLR",
                                      "WNDT:FRMDLEPOREMP",
                                      "WNDT:RPTCDT",
                                      "WNDT:RPTDLEDRS",
                                      "WNDT:RPTDRSCDT",
                                      "WNDT:RPTDTECLA",
                                      "WNDT:RPTDTEEMPCLA",
                                      "WNDT:RPTDTEEMPCLACTL",
                                      "WNDT:RPTDTEG",
                                      "WNDT:RPTDTERESUMIDO",
                                      "WNDT:WINDTECLA",
                                      "WNDT:WININFGEN",
                                      "WNDT:WINRPTCDT",
                                      "WNDT:WINRPTDLEDRS",
                                      "WNDT:WINSLCFORETG",
                                      "WVDT:BRWDLC",
                                      "WVDT:BRWDTE",
                                      "WVDT:FRMDLC",
                                      "WVDT:FRMDLE",
                                      "WVDT:MNJDTERLS",
                                      "WVDT:SLCDLC",
                                      "WVDT:WININFDOT"};
    // Both lists are sorted the same way, so neither the order of the output nor that of the
    // literal matters. Duplicates do: a name listed twice makes the lists differ.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

}  // namespace
