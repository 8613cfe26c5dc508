#pragma once
// A PostgreSQL server of one test's own, in a temporary folder, on a free loopback port, that the
// test may stop and start again as an office's server goes away and comes back. The shared test
// server is never touched. As root the server runs as the postgres account, as it must.
//
// Each step throws std::runtime_error with the tool's output when it fails; a test that needs the
// server fails then, it never skips.

#include <string>

namespace testsupport {

class PrivateServer {
  public:
    PrivateServer();   // creates the cluster and starts it
    ~PrivateServer();  // stops it at once and removes the folder
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Stops the server at once, as a crash or a pulled plug would: every session ends in the
    // middle of whatever it was doing.
    void stop();
    void start();

    // The URL of the test database on this server.
    const std::string& url() const { return url_; }

  private:
    void control(const std::string& what);  // pg_ctl start or stop
    std::string log() const { return folder_ + "/tools.log"; }

    std::string bin_;     // the server's programs
    std::string folder_;  // data and log
    int port_ = 0;
    std::string url_;
    bool running_ = false;
};

}  // namespace testsupport
