/*
 * Sets up a throwaway PostgreSQL cluster in its own temporary folder and on its own loopback port,
 * which can be stopped and started again while its data stays. The constructor picks the programs
 * and port, creates the cluster, starts it and adds the database that the URL names. Every server
 * command goes through one shell helper that throws on failure, and the destructor stops the
 * server before deleting the folder.
 */
#include "private_server.hpp"

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "support.hpp"

namespace testsupport {
namespace {

// The newest installed server's programs.
std::string serverPrograms() {
    std::vector<std::filesystem::path> found;
    // With the error code, a missing directory gives an empty loop instead of an exception, so the
    // message below is reached.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator{"/usr/lib/postgresql", error})
        if (std::filesystem::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
    if (found.empty())
        throw std::runtime_error{"no PostgreSQL server is installed under /usr/lib/postgresql"};
    // Compares version folders as numbers: as text, 9 would sort after 16.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::stoi(a.parent_path().filename().string()) <
               std::stoi(b.parent_path().filename().string());
    });
    return found.back().string();
}

int freePort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address still has port 0, so bind lets the system choose one and getsockname reads it
    // back.
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error{"no free loopback port"};
    ::close(s);
    return ntohs(address.sin_port);
}

// Runs a command of the server's tools, as the postgres account when this process is root, with
// its output added to `log`. The server that pg_ctl starts must not keep a pipe of this process
// open, so the output goes to the file, never back here; the file's text comes with a failure.
void runOrThrow(const std::vector<std::string>& command, const std::string& log, const std::string& what) {
    // initdb and pg_ctl refuse to run as root.
    std::string line = ::geteuid() == 0 ? "runuser -u postgres --" : "";
    // The quotes keep a word with spaces, such as the value of -o, as one argument.
    for (const auto& word : command) line += " '" + word + "'";
    line += " >>'" + log + "' 2>&1";
    if (std::system(line.c_str()) != 0)
        throw std::runtime_error{what + " failed: " + output_test::readBytes(log)};
}

}  // namespace

PrivateServer::PrivateServer() : bin_{serverPrograms()}, port_{freePort()} {
    std::string pattern = (std::filesystem::temp_directory_path() / "dotacion-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error{"mkdtemp"};
    folder_ = pattern;
    // mkdtemp makes the folder accessible to its owner alone, so postgres must own it to create
    // the cluster there.
    if (::geteuid() == 0) {
        const passwd* account = ::getpwnam("postgres");
        if (!account) throw std::runtime_error{"the postgres account does not exist"};
        if (::chown(folder_.c_str(), account->pw_uid, account->pw_gid) != 0)
            throw std::runtime_error{"cannot give " + folder_ + " to postgres"};
    }
    runOrThrow({bin_ + "/initdb", "-D", folder_ + "/data", "-U", "dotacion", "--auth=trust", "-E", "UTF8",
                "--locale=C.UTF-8"},
               log(), "initdb");
    // createdb connects to a running server, so the start comes first.
    start();
    runOrThrow({bin_ + "/createdb", "-h", "127.0.0.1", "-p", std::to_string(port_), "-U", "dotacion",
                "dotacion_test"},
               log(), "createdb");
    url_ = "postgresql://dotacion@127.0.0.1:" + std::to_string(port_) + "/dotacion_test";
}

PrivateServer::~PrivateServer() {
    // An exception leaving a destructor would end the process, so a failed stop is dropped and the
    // folder is still removed.
    try {
        if (running_) stop();
    } catch (...) {
    }
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

void PrivateServer::control(const std::string& what) {
    // With -w, pg_ctl returns once the server is up or down, so callers can connect straight after
    // a start.
    std::vector<std::string> command{bin_ + "/pg_ctl", "-D", folder_ + "/data", "-w"};
    if (what == "start") {
        command.insert(command.end(), {"-l", folder_ + "/server.log", "-o",
                                       "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) + " -k " +
                                           folder_ + " -c fsync=off"});
    } else {
        // An immediate stop skips the shutdown checkpoint, so the next start goes through crash
        // recovery.
        command.insert(command.end(), {"-m", "immediate"});
    }
    command.push_back(what);
    runOrThrow(command, log(), "pg_ctl " + what);
}

void PrivateServer::start() {
    control("start");
    // Set after control returns; if it throws, the flag keeps its old value.
    running_ = true;
}

void PrivateServer::stop() {
    control("stop");
    running_ = false;
}

}  // namespace testsupport
