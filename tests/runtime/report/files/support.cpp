/*
 * Gives the tests scratch folders, outside programs, failures made to order and a mail server to
 * talk to. Programs are spawned with their output tied to a pipe that the test reads. Failures are
 * staged in a forked child, so that dropped privileges and file limits end with that child, and
 * the exception's text returns through a pipe. In each of these exchanges the parent must close
 * its own copy of the write end before reading, or the end of the output would never be seen.
 */
#include "support.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Handed to the spawn calls, so a child sees the environment as it stands at that moment, earlier
// setenv calls included.
extern char** environ;

namespace output_test {

TempFolder::TempFolder() {
    // mkdtemp replaces the six X in place, so it needs a writable string, and afterwards the same
    // string holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "dotacion-output-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error{"mkdtemp"};
    path_ = pattern;
    // Others may pass through it, so a child without privileges reaches the folders inside.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all |
                                            std::filesystem::perms::group_exec |
                                            std::filesystem::perms::others_exec);
}

TempFolder::~TempFolder() {
    std::error_code error;
    // A folder without write permission would not let its entries be deleted. The iterator yields
    // a folder before going into it, so access is restored in time for its contents too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator{path_, error}) {
        if (entry.is_directory(error))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, error);
    }
    std::filesystem::remove_all(path_, error);
}

Ran run(const std::vector<std::string>& argv) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error{"pipe"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    // Standard error joins the same pipe, so a script's traceback appears in the output that a
    // failed comparison prints.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> args;
    args.reserve(argv.size());
    // The pointers refer to the caller's strings, which outlive the call; the spawn interface asks
    // for char* but does not change the text. The list must end with a null pointer.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    Ran ran;
    // No child exists here, so there is nothing to wait for, and status keeps its initial -1.
    if (spawned != 0) {
        close(pipeEnds[0]);
        ran.output = "cannot start " + argv[0];
        return ran;
    }
    char buffer[4096];
    // The pipe is emptied before waitpid. The other way round, a child with more output than the
    // pipe holds would block on writing while the parent waited for it to end.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        ran.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

Ran python(const std::string& script, const std::vector<std::string>& args) {
    std::vector<std::string> argv{OUTPUT_TEST_PYTHON, "-c", script};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv);
}

// A file that cannot be opened gives an empty string, not an exception.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in{file, std::ios::binary};
    return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out{file, std::ios::binary};
    out << bytes;
}

namespace {

// Runs `prepare` and then `attempt` in a child; the exception's text comes back through a pipe.
std::string inChild(const std::function<void()>& prepare, const std::function<void()>& attempt) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error{"pipe"};
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Stays as it is when nothing is thrown, so a test expecting an error message fails with a
        // readable difference.
        std::string said = "(sin error)";
        try {
            prepare();
            attempt();
        } catch (const std::exception& error) {
            said = error.what();
        }
        ssize_t ignored = write(pipeEnds[1], said.data(), said.size());
        static_cast<void>(ignored);
        // Leaves without running exit handlers or flushing buffers copied from the parent, which
        // would otherwise act a second time in the child.
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[1024];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return said;
}

}  // namespace

std::string failureInReadOnlyFolder(const std::filesystem::path& folder,
                                    const std::function<void()>& attempt) {
    namespace fs = std::filesystem;
    // Takes the write permission from everyone but keeps reading and passing through, so files
    // inside can still be opened while creating or renaming one fails.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // In the child the group is changed before the user, because after setuid the process would no
    // longer be allowed to change it. If either call fails, the text "setuid" comes back in place
    // of the expected message.
    std::string said = inChild(
        [] {
            // The superuser writes anywhere; as nobody the folder's permissions hold.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                throw std::runtime_error{"setuid"};
        },
        attempt);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    return said;
}

std::string failureWithFilesLimitedTo(long bytes, const std::function<void()>& attempt) {
    return inChild(
        [bytes] {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
            // The limit holds for each file separately, not for their sum, and it is set after the
            // fork, so the test process itself keeps writing freely.
            rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error{"setrlimit"};
        },
        attempt);
}

SmtpSink::SmtpSink(const std::filesystem::path& folder, const std::string& mode,
                   const std::filesystem::path& keys) {
    std::vector<std::string> argv{OUTPUT_TEST_PYTHON, OUTPUT_TEST_SMTP_SINK, folder.string(), mode};
    // Without keys the script gets just the folder and the mode.
    if (!keys.empty()) {
        argv.push_back((keys / "cert.pem").string());
        argv.push_back((keys / "key.pem").string());
    }
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error{"pipe"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    std::vector<char*> args;
    args.reserve(argv.size());
    for (auto& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    // Zero records that no server was started, which the destructor relies on.
    pid_ = spawned == 0 ? child : 0;
    // The first line is the port; anything else is the reason it did not start.
    std::string said;
    // Reading stops at the first line end, since the server keeps running and the pipe would not
    // reach its end. This also makes the constructor wait until the server has announced itself. A
    // line such as "Traceback" turns into 0 in atoi and is reported in the exception.
    char c = 0;
    while (read(ends[0], &c, 1) == 1 && c != '\n') said += c;
    close(ends[0]);
    port_ = std::atoi(said.c_str());
    if (port_ <= 0) throw std::runtime_error{"the test mail server did not start: " + said};
}

SmtpSink::~SmtpSink() {
    // The check matters because kill with process 0 would signal the whole process group, the test
    // program included. Waiting afterwards leaves no zombie behind.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace output_test
