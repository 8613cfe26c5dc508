/*
 * Spawns the worker with its output and error streams joined in one pipe, and gathers that output
 * while it waits. The constructor leaves a running child and a non-blocking read end. From then on
 * waitAll, which waitUntil also uses, alternates draining the pipe with asking whether the child
 * has ended. The pid is reaped once; from that point ended_ and status_ stay fixed, and both kill
 * and the destructor rely on this.
 */
#include "faults/worker_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace faulttest {

WorkerProcess::WorkerProcess(const std::string& database, const std::vector<std::string>& jobs) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error{"no pipe for the worker"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<std::string> args{FAULT_WORKER, database};
    args.insert(args.end(), jobs.begin(), jobs.end());
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int error = posix_spawn(&pid_, FAULT_WORKER, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, the worker's copies are the ones that keep the pipe
    // open, so reading can reach its end.
    close(fds[1]);
    if (error != 0) {
        close(fds[0]);
        throw std::runtime_error{std::string{"the worker did not start: "} + FAULT_WORKER};
    }
    pipe_ = fds[0];
    // Without this, drain would block in read while the worker is silent, and no deadline could be
    // kept.
    fcntl(pipe_, F_SETFL, O_NONBLOCK);
}

WorkerProcess::~WorkerProcess() {
    if (!ended_) kill();
    if (pipe_ >= 0) close(pipe_);
}

void WorkerProcess::drain() {
    char buffer[4096];
    for (;;) {
        ssize_t n = read(pipe_, buffer, sizeof buffer);
        if (n > 0) {
            output_.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return;  // nothing more now, or the pipe is closed
    }
}

// Collects the exit status, waiting for it if `block` is set; false while the worker still runs.
// Exit code 3 is kept as 3, an end by SIGKILL as -9.
bool WorkerProcess::reap(bool block) {
    if (ended_) return true;
    int raw = 0;
    pid_t got;
    do {
        got = waitpid(pid_, &raw, block ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got != pid_) return false;
    ended_ = true;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    // What was written between the last drain and the exit still lies in the pipe.
    drain();
    return true;
}

bool WorkerProcess::waitUntil(std::chrono::steady_clock::time_point deadline) {
    return waitAll({this}, deadline);
}

bool WorkerProcess::waitAll(const std::vector<WorkerProcess*>& workers,
                            std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        bool all = true;
        std::vector<pollfd> fds;
        for (WorkerProcess* w : workers) {
            // Draining in each round keeps a talkative worker from stalling on a full pipe while
            // another is waited for.
            w->drain();
            if (!w->reap(false)) {
                all = false;
                fds.push_back({w->pipe_, POLLIN, 0});
            }
        }
        if (all) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Woken by output, else every few milliseconds to see who has ended.
        poll(fds.data(), fds.size(), static_cast<int>(std::min<long>(left.count(), 5)));
    }
}

bool WorkerProcess::kill() {
    // A worker that has already ended keeps its own status and gets no signal.
    if (reap(false)) return false;
    ::kill(pid_, SIGKILL);
    reap(true);
    return true;
}

Finished runWorker(const std::string& database, const std::vector<std::string>& jobs,
                   std::chrono::seconds deadline) {
    auto started = std::chrono::steady_clock::now();
    WorkerProcess worker{database, jobs};
    Finished f;
    f.ended = worker.waitUntil(started + deadline);
    f.took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    if (!f.ended) worker.kill();
    f.status = worker.status();
    f.output = worker.output();
    if (!f.ended) f.output += "[still running after " + std::to_string(deadline.count()) + " s: killed]";
    return f;
}

}  // namespace faulttest
