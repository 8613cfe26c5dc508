#pragma once
// The job program of the fault tests (fault_worker) as a child process: started on a database,
// waited for with a deadline, or killed outright. What it prints is gathered as it comes.

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace faulttest {

class WorkerProcess {
  public:
    // Starts the worker on `database` with the jobs in order ("generate", "vouchers", "close").
    WorkerProcess(const std::string& database, const std::vector<std::string>& jobs);
    ~WorkerProcess();  // kills it if it still runs
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // Waits until it ends or `deadline` passes; true when it ended.
    bool waitUntil(std::chrono::steady_clock::time_point deadline);
    bool wait(std::chrono::milliseconds patience) {
        return waitUntil(std::chrono::steady_clock::now() + patience);
    }
    // SIGKILL, then reaps it. Returns false when it had already ended by itself.
    bool kill();

    bool ended() const { return ended_; }
    // The exit code once it ended by itself; -signal when a signal ended it.
    int status() const { return status_; }
    bool succeeded() const { return ended_ && status_ == 0; }
    const std::string& output() const { return output_; }

    // Waits for all of `workers` together until `deadline`; true when every one ended.
    static bool waitAll(const std::vector<WorkerProcess*>& workers,
                        std::chrono::steady_clock::time_point deadline);

  private:
    void drain();  // reads what is waiting in the pipe
    bool reap(bool block);
    pid_t pid_ = -1;
    int pipe_ = -1;
    bool ended_ = false;
    int status_ = 0;
    std::string output_;
};

// Runs the worker to its end; the deadline passed is a failure that kills it and says so.
struct Finished {
    bool ended = false;
    int status = 0;
    std::string output;
    std::chrono::milliseconds took{0};
};
Finished runWorker(const std::string& database, const std::vector<std::string>& jobs,
                   std::chrono::seconds deadline = std::chrono::seconds{300});

}  // namespace faulttest
