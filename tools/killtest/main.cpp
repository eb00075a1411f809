// thwackery_killtest: a child process saves progress results and preferences in a loop and is killed with
// SIGKILL at a random moment, again and again. After each kill the progress file and the preferences file
// must decode and hold every result the child reported saved (it writes the number of each completed save
// to a pipe); the one save in flight may or may not be there.
//
//   thwackery_killtest [--kills N] [--dir FOLDER] [--seed S] [--max-delay-us U]
//
// Save n stores level (n % kLevels) + 1 with score n, so every save improves its level and the record a
// run must hold is known from n alone; the preferences hold "saves" = n and "level<L>" = the last n of L.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "platform/core/Context.h"
#include "platform/services/Preferences.h"
#include "platform/core/Storage.h"
#include "progression/Persistence.h"

namespace {
namespace fs = std::filesystem;
constexpr int32_t kLevels = 40;

int32_t LevelOf(int64_t save) { return static_cast<int32_t>(save % kLevels) + 1; }

// The child: saves first+1, first+2, ... until killed, reporting each completed pair of saves.
[[noreturn]] void SaveForever(int64_t first, int reportFd) {
    platform::Preferences::Reload();
    for (int64_t n = first + 1;; ++n) {
        Persistence::Save(LevelScore{LevelOf(n), static_cast<int32_t>(n)});
        platform::Preferences::SetInt("saves", static_cast<int>(n));
        platform::Preferences::SetInt("level" + std::to_string(LevelOf(n)), static_cast<int>(n));
        if (!platform::Preferences::Save()) _exit(3);
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
    }
}

// Every completed save up to `done` must be on disk; save done+1 (in flight at the kill) may be.
std::string Check(int64_t done) {
    const auto outcome = Persistence::LoadWithOutcome();
    if (done == 0 && outcome.status == Persistence::LoadOutcome::Status::NoFile) return {};
    if (outcome.status != Persistence::LoadOutcome::Status::Loaded)
        return "progress file does not decode: " + outcome.problem;
    std::map<int32_t, int32_t> stored;
    for (const LevelScore& s : outcome.data.levelScore.value_or(std::vector<LevelScore>{})) {
        if (stored.count(s.level)) return "level " + std::to_string(s.level) + " stored twice";
        stored[s.level] = s.score;
    }
    for (int64_t n = std::max<int64_t>(1, done - kLevels + 1); n <= done; ++n) {
        auto it = stored.find(LevelOf(n));
        if (it == stored.end()) return "save " + std::to_string(n) + " lost: level " + std::to_string(LevelOf(n)) + " missing";
        if (it->second < n) return "save " + std::to_string(n) + " lost: level " + std::to_string(LevelOf(n)) +
                                   " holds score " + std::to_string(it->second);
    }
    for (const auto& [level, score] : stored)
        if (score > done + 1 || LevelOf(score) != level)
            return "level " + std::to_string(level) + " holds score " + std::to_string(score) + " that was never saved";

    platform::Preferences::Reload();
    const int64_t saves = platform::Preferences::GetInt("saves", 0);
    if (saves < done || saves > done + 1)
        return "preferences hold saves=" + std::to_string(saves) + " after " + std::to_string(done) + " completed saves";
    for (int64_t n = std::max<int64_t>(1, done - kLevels + 1); n <= done; ++n) {
        const int64_t v = platform::Preferences::GetInt("level" + std::to_string(LevelOf(n)), 0);
        if (v < n || v > done + 1) return "preferences lost save " + std::to_string(n) + ": level" +
                                          std::to_string(LevelOf(n)) + "=" + std::to_string(v);
    }
    return {};
}

int Usage() {
    std::fprintf(stderr, "usage: thwackery_killtest [--kills N] [--dir FOLDER] [--seed S] [--max-delay-us U]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    platform::Context context;  // everything process-wide lives in it until the program ends
    long kills = 500, maxDelayUs = 50000;
    uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        char* end = nullptr;
        if (a == "--kills") kills = std::strtol(argv[++i], &end, 10);
        else if (a == "--max-delay-us") maxDelayUs = std::strtol(argv[++i], &end, 10);
        else if (a == "--seed") seed = std::strtoull(argv[++i], &end, 10);
        else if (a == "--dir") dir = argv[++i];
        else return Usage();
        if (end && *end) return Usage();
    }
    if (kills < 1 || maxDelayUs < 1) return Usage();
    const bool scratch = dir.empty();
    if (scratch) {
        char tmpl[] = "/tmp/thwackery-killtest-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::perror("killtest: mkdtemp");
            return 2;
        }
        dir = tmpl;
    }
    platform::Storage::SetDataDir(dir);
    std::printf("killtest: data folder %s, seed %llu, %ld kills, a kill within %ld us of the start\n", dir.c_str(),
                static_cast<unsigned long long>(seed), kills, maxDelayUs);
    std::fflush(stdout);

    std::mt19937_64 random(seed);
    std::uniform_int_distribution<long> delay(0, maxDelayUs);
    int64_t done = 0;
    long afterASave = 0;  // kills that came after at least one save of that child completed
    for (long k = 1; k <= kills; ++k) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("killtest: pipe");
            return 2;
        }
        const pid_t child = fork();
        if (child < 0) {
            std::perror("killtest: fork");
            return 2;
        }
        if (child == 0) {
            close(fds[0]);
            SaveForever(done, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const int64_t before = done;
        int64_t n = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n) done = n;
        close(fds[0]);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            std::fprintf(stderr, "killtest: kill %ld: the child ended by itself (status %d) before the kill\n", k, status);
            return 1;
        }
        afterASave += done > before;
        if (std::string problem = Check(done); !problem.empty()) {
            std::fprintf(stderr, "killtest: FAILED after kill %ld (%lld saves completed): %s\n", k,
                         static_cast<long long>(done), problem.c_str());
            return 1;
        }
    }
    std::string leftovers;  // temporary files a kill left behind
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename() != Persistence::kFileName && entry.path().filename() != "preferences.txt")
            leftovers += " " + entry.path().filename().string();
    std::printf("killtest: %ld kills, %lld saves completed, %ld kills after a child's first save; every file "
                "decoded and held every completed save; other files in the data folder:%s\n",
                kills, static_cast<long long>(done), afterASave, leftovers.empty() ? " none" : leftovers.c_str());
    if (scratch) fs::remove_all(dir);
    return 0;
}
