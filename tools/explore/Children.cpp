/*
 * Runs children side by side and gathers what they print. Start forks one with its standard output
 * on a pipe, first polling until a place is free, and WaitAll polls until none is left. Poll does
 * the rest: it reads the pipes, ends children that ran too long, reaps the dead and moves their
 * results to the caller's vector in the order it finds them ended. An entry in live_ stands for a
 * child not yet waited for and a pipe end still open, and whoever removes the entry must settle
 * both.
 */
#include "tools/explore/Children.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace explore {
namespace {
// A steady clock, so that setting the system time neither kills a child early nor lets it run on.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

std::string RunResult::Outcome() const {
    // Tested first because Poll leaves signal and exitCode at 0 for a child it killed itself,
    // which would otherwise read as "exit 0".
    if (timedOut) return "hung: killed after its time ran out";
    if (signal) return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    return "exit " + std::to_string(exitCode);
}

Children::~Children() {
    for (Live& l : live_) {
        kill(l.pid, SIGKILL);
        waitpid(l.pid, nullptr, 0);
        close(l.out);
    }
}

bool Children::Start(const std::string& name, std::vector<RunResult>& done) {
    while (running() >= jobs_) Poll(1.0, done);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error(std::string("explore: pipe: ") + std::strerror(errno));
    const std::string err = dir_ + "/run-" + std::to_string(serial_++) + ".stderr";
    // Text still buffered at the fork would be copied into the child and come out a second time,
    // through its pipe.
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("explore: fork: ") + std::strerror(errno));
    if (pid == 0) {
        // The child drops its copies of its siblings' pipes and forgets their pids; otherwise its
        // own Children destructor would kill them.
        for (Live& l : live_) close(l.out);
        live_.clear();
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (e >= 0) {
            dup2(e, STDERR_FILENO);
            close(e);
        }
        return true;
    }
    // While the parent held a write end, reading the pipe would never report end of file.
    close(fds[1]);
    // Poll reads until nothing is left, so a blocking read would stall on one quiet child and hold
    // up the others.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    Live l{pid, fds[0], Now(), {}, ""};
    l.result.name = name;
    l.result.stderrFile = err;
    live_.push_back(std::move(l));
    return false;
}

void Children::WaitAll(std::vector<RunResult>& done) {
    while (!live_.empty()) Poll(1.0, done);
}

void Children::Poll(double wait, std::vector<RunResult>& done) {
    std::vector<pollfd> fds;
    for (const Live& l : live_) fds.push_back({l.out, POLLIN, 0});
    poll(fds.data(), fds.size(), static_cast<int>(wait * 1000));
    // i moves on only past a child that stays; erasing one brings the next to the same index.
    for (std::size_t i = 0; i < live_.size();) {
        Live& l = live_[i];
        char buffer[4096];
        ssize_t n;
        bool eof = false;
        while ((n = read(l.out, buffer, sizeof buffer)) > 0) l.partial.append(buffer, static_cast<std::size_t>(n));
        if (n == 0) eof = true;
        // Only whole lines are taken: "step wa" stays in partial until "it 5" and its newline
        // arrive, and then becomes one line.
        for (std::size_t nl; (nl = l.partial.find('\n')) != std::string::npos;) {
            l.result.lines.push_back(l.partial.substr(0, nl));
            l.partial.erase(0, nl + 1);
        }
        int status = 0;
        pid_t ended = eof ? waitpid(l.pid, &status, 0) : waitpid(l.pid, &status, WNOHANG);
        // waitpid gives 0 for a child that still runs. One killed here is waited for at once and
        // then finished below like those that ended by themselves.
        if (ended == 0 && Now() - l.started > seconds_) {
            kill(l.pid, SIGKILL);
            waitpid(l.pid, &status, 0);
            l.result.timedOut = true;
            ended = l.pid;
        }
        if (ended != l.pid) {
            ++i;
            continue;
        }
        // The child is gone: what it wrote last is still in the pipe.
        fcntl(l.out, F_SETFL, 0);
        while ((n = read(l.out, buffer, sizeof buffer)) > 0) l.partial.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = l.partial.find('\n')) != std::string::npos;) {
            l.result.lines.push_back(l.partial.substr(0, nl));
            l.partial.erase(0, nl + 1);
        }
        // A child that died in the middle of a line still has that piece kept.
        if (!l.partial.empty()) l.result.lines.push_back(l.partial);
        if (!l.result.timedOut) {
            if (WIFEXITED(status)) l.result.exitCode = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) l.result.signal = WTERMSIG(status);
        }
        close(l.out);
        done.push_back(std::move(l.result));
        live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace explore
