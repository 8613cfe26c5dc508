#include "runtime/files/desktop.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

extern char** environ;

namespace files {

int openWithDesktop(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path file{path};
    if (!file.has_parent_path() || fs::is_directory(file.parent_path(), error)) {
        if (!fs::exists(file, error)) return 2;
    } else {
        return 3;
    }
    if (access(path.c_str(), R_OK) != 0) return 5;
    // The desktop's opener is a program of its own; it gets the name as one argument, so no
    // character of the name can become a command.
    const char* opener = "xdg-open";
    char* argv[] = {const_cast<char*>(opener), const_cast<char*>(path.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) return 31;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) return 31;
    switch (WEXITSTATUS(status)) {
        case 0:
            return 42;
        case 2:
            return 2;
        default:
            return 31;  // no tool or no association for the file's type
    }
}

}  // namespace files
