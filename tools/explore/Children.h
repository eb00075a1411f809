// Children: runs of the explorer, each in a child process forked from a parent that has the content open,
// a few at a time. A child's standard output is a pipe of lines ("step ...", "scene ...", "fault ...") the
// parent keeps; its standard error (where a sanitizer reports) goes to a file of its own. A child that
// crashes, exits with another code than 0, or outlives its time is a failed run, and the parent has the
// steps that led there.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace explore {

struct RunResult {
    std::string name;                // what the run was, for messages ("random walk, seed 7")
    std::vector<std::string> lines;  // everything it printed
    std::string stderrFile;          // its standard error
    int exitCode = 0;                // when it exited
    int signal = 0;                  // when a signal ended it
    bool timedOut = false;           // killed for outliving its time
    bool ok() const { return !timedOut && signal == 0 && exitCode == 0; }
    std::string Outcome() const;     // "exit 0", "killed by signal 6 (Aborted)", "hung: killed after 120 s"
};

class Children {
public:
    // At most `jobs` children at once; each may run `seconds` before it counts as hung. Files go into `dir`.
    Children(int jobs, double seconds, std::string dir) : jobs_(jobs), seconds_(seconds), dir_(std::move(dir)) {}
    ~Children();

    // Forks a child that runs body (its return is the child's exit code, after the child's own clean-up in
    // the caller: body returns into the code that forked). When `jobs` children run already, waits for one
    // to end first (its result goes to done). Returns true in the child.
    bool Start(const std::string& name, std::vector<RunResult>& done);
    // Waits for every child still running.
    void WaitAll(std::vector<RunResult>& done);
    int running() const { return static_cast<int>(live_.size()); }

private:
    struct Live {
        pid_t pid;
        int out;  // read end of its standard output
        double started;
        RunResult result;
        std::string partial;
    };
    // Reads what the children printed and reaps those that ended, waiting at most `wait` seconds.
    void Poll(double wait, std::vector<RunResult>& done);

    int jobs_;
    double seconds_;
    std::string dir_;
    int serial_ = 0;
    std::vector<Live> live_;
};

}  // namespace explore
