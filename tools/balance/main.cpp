// thwackery_balance: every level played headless by the bot at a range of skills over many seeds, one process
// a play forked from a parent that has the content open, as many at once as asked; the plays gathered into
// balance.csv (one row per level and skill) and plays.csv (one row per play) for tools/balance/report.py.
// A play is set up as `thwackery --headless --scene Main_screen --param level=L --bot SKILL --seed S` sets
// it up, and gives the same figures.
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "config/LevelSettings.h"
#include "config/MolesSettings.h"
#include "platform/core/Context.h"
#include "platform/core/Storage.h"
#include "platform/services/App.h"
#include "tools/balance/Options.h"
#include "tools/balance/Play.h"
#include "tools/balance/Table.h"
#include "tools/explore/Children.h"

namespace {
namespace fs = std::filesystem;

// Seconds on a clock that is not moved by changes to the system time; only the difference between
// two calls means anything.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The first three words of the file. If it cannot be read the words stay empty and the report goes
// on.
std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// "[#########           ] 4500/9000 plays, 310 plays/s, 14 s left", redrawn in place on a terminal, and a
// line every tenth of the way elsewhere.
class Progress {
public:
    // The rate and the time left count from this moment, so the object is made just before the
    // plays start.
    Progress(std::size_t total, bool on) : total_(total), on_(on), tty_(isatty(STDERR_FILENO) != 0), start_(Now()) {}
    void Show(std::size_t done) {
        if (!on_) return;
        const double now = Now();
        const bool last = done == total_;
        // A terminal is redrawn at most every 0.1 s; elsewhere a line appears when the finished
        // tenth changes. Of 9000 plays, 899 is still in tenth 0 and stays silent, and 900 prints.
        // The last play prints in either case.
        if (tty_ ? (now - shown_ < 0.1 && !last) : (done * 10 / total_ == tenth_ && !last)) return;
        shown_ = now;
        tenth_ = done * 10 / total_;
        // The lower bound keeps the division from meeting an elapsed time of 0.
        const double rate = static_cast<double>(done) / std::max(now - start_, 1e-9);
        // Rounded down, so the bar is full only when all plays are done: 2250 of 9000 fills 7 of
        // 30.
        const int width = 30, filled = static_cast<int>(width * done / total_);
        std::fprintf(stderr, "%s[%s%s] %zu/%zu plays, %.0f plays/s, %.0f s left%s", tty_ ? "\r" : "",
                     std::string(filled, '#').c_str(), std::string(width - filled, ' ').c_str(), done, total_, rate,
                     rate > 0 ? static_cast<double>(total_ - done) / rate : 0.0, tty_ && !last ? "" : "\n");
        std::fflush(stderr);
    }

private:
    std::size_t total_;
    bool on_, tty_;
    double start_, shown_ = 0;
    // The tenth reached at the last line shown, starting at 0, so output that is not a terminal
    // gets no line for the first tenth's plays.
    std::size_t tenth_ = 0;
};

// At most the last 2000 bytes, where the reason for a failure is likeliest to be; a file that
// cannot be opened gives an empty text.
std::string Tail(const std::string& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// One play to run. Name labels its process, and so heads its entry in the list of failures.
struct Job {
    int level;
    std::string skill;
    uint64_t seed;
    std::string Name() const { return "level " + std::to_string(level) + ", skill " + skill + ", seed " + std::to_string(seed); }
};

}  // namespace

int main(int argc, char** argv) {
    platform::Context context;  // everything process-wide lives in it until the program ends
    auto parsed = balance::Options::Parse(argc, argv);
    if (!parsed) {
        if (!parsed.error().empty()) std::cerr << "thwackery_balance: " << parsed.error() << "\n";
        std::cerr << balance::Options::Usage();
        // Status 2 means the sweep could not be set up or its files not written, and is also what
        // --help returns; 1 means that some plays failed, 0 that none did.
        return 2;
    }
    balance::Options o = *parsed;
    if (o.jobs == 0) o.jobs = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));

    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "thwackery-balance-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so from here on folder holds the real name.
    if (!mkdtemp(folder.data())) {
        std::cerr << "thwackery_balance: cannot make a work folder like " << folder << ": " << std::strerror(errno) << "\n";
        return 2;
    }
    const fs::path root = folder;
    fs::create_directories(root / "parent", ec);
    // Removes the work folder on each return from main. A forked child holds a copy of this
    // object, and the check of the process id keeps that copy from deleting the folder under the
    // parent and the other plays. It is declared before the session, so it is destroyed after it.
    struct RemoveRoot {
        fs::path dir;
        pid_t owner = getpid();
        ~RemoveRoot() {
            std::error_code e;
            if (getpid() == owner) fs::remove_all(dir, e);
        }
    } removeRoot{root};

    // As the game's headless run starts, before the content opens.
    platform::Storage::SetDataDir(root / "parent");
    platform::App::SetPlatform(platform::RuntimePlatform::Headless);
    platform::App::SetAuthoring(false);
    thwackery::GameSession session(thwackery::FindContentDir(o.content, argv[0]));
    std::map<int, balance::LevelFacts> facts;
    try {
        // Done once, before the first fork, so that each child starts with the content already
        // open.
        session.Open();
        // Every clip a level plays, decoded once here instead of in every play (a level's load decodes them).
        session.content.DecodeAllDeferred();
        const auto* levels = session.content.Asset<thwackery::LevelSettings>("LevelSettings");
        const auto* moles = session.content.Asset<thwackery::MolesSettings>("MolesSettings");
        for (const thwackery::LevelDefinition& l : levels->levels)
            facts[l.level] = {l.countdownStart, l.GetInitialPunches(*moles), l.StarTargets()};
    } catch (const std::exception& e) {
        std::cerr << "thwackery_balance: the game does not start: " << e.what() << "\n";
        return 2;
    }
    // The map's keys are in order, so the default list is each level the game has, ascending.
    if (o.levels.empty())
        for (const auto& [level, f] : facts) o.levels.push_back(level);
    // Checked before a play is started, so a wrong level number costs no plays.
    for (int level : o.levels)
        if (!facts.count(level)) {
            std::cerr << "thwackery_balance: --levels: the game has no level " << level << "\n";
            return 2;
        }
    std::error_code outError;
    fs::create_directories(o.out, outError);
    // The folder itself is tested and not the result of the call above, which also returns false
    // when the folder was already there.
    if (!fs::is_directory(o.out)) {
        std::cerr << "thwackery_balance: cannot make the output folder " << o.out << "\n";
        return 2;
    }

    // Each level and skill gets the same run of seeds. Level 3 with skills 0.2 and 1, two seeds
    // from 7, gives 0.2 with 7 and 8, then 1 with 7 and 8.
    std::vector<Job> jobs;
    for (int level : o.levels)
        for (const std::string& skill : o.skills)
            for (int s = 0; s < o.seeds; ++s) jobs.push_back({level, skill, o.firstSeed + static_cast<uint64_t>(s)});

    const double started = Now();
    const std::string loadBefore = LoadAverage();
    balance::Table table(o.skills);
    std::vector<std::string> failures;
    Progress progress(jobs.size(), o.progress);
    std::size_t finished = 0;
    explore::Children children(o.jobs, 300, root.string());
    std::vector<explore::RunResult> done;
    // Empties done into the table or the list of failures. It runs after each start and once more
    // after the last wait.
    const auto take = [&] {
        for (explore::RunResult& r : done) {
            std::optional<balance::PlayResult> play;
            // The first line that parses is the result; other lines the play printed are passed
            // over.
            for (const std::string& line : r.lines)
                if (!play) play = balance::ParsePlay(line);
            // A play counts only if its process ended well and its line came through whole.
            // Otherwise it stays out of the table, and the averages rest on fewer plays.
            if (r.ok() && play) {
                table.Add(*play);
                fs::remove(r.stderrFile, ec);
            } else {
                failures.push_back(r.name + ": " + r.Outcome() + "\n" + Tail(r.stderrFile));
            }
            // Failed plays move the bar too, so it always reaches the total.
            progress.Show(++finished);
        }
        // Without this the next call would count the same results again.
        done.clear();
    };
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        // The branch is the child's: it plays one job and leaves through _exit, so it never goes
        // on with the loop. The parent gets false and moves on.
        if (children.Start(job.Name(), done)) {
            // The job's index gives each play a data folder of its own, so plays running at once
            // do not share saved state.
            const fs::path data = root / ("data-" + std::to_string(i));
            int code = 0;
            try {
                // The line on standard output is how the result reaches the parent. endl matters
                // here, because _exit does not flush the streams.
                std::cout << balance::Format(balance::Play(session, data.string(), job.level, job.skill, job.seed)) << std::endl;
            } catch (const std::exception& e) {
                // Ends up in the play's stderr file, whose tail the parent shows with the failure.
                std::cerr << "thwackery_balance: " << job.Name() << ": " << e.what() << std::endl;
                code = 1;
            }
            fs::remove_all(data, ec);
            _exit(code);  // the parent's session is the parent's to end
        }
        take();
    }
    // The loop ends when the last job has been started, so plays may still be running; their
    // results are taken here.
    children.WaitAll(done);
    take();
    const double seconds = Now() - started;

    // Held back until now so that they do not break into the progress line.
    for (const std::string& f : failures) std::cerr << "thwackery_balance: a play failed: " << f << "\n";
    const fs::path csv = fs::path(o.out) / "balance.csv", playsCsv = fs::path(o.out) / "plays.csv";
    std::ofstream out(csv), plays(playsCsv);
    std::map<std::string, std::pair<float, float>> bot;
    for (const std::string& skill : o.skills) {
        // Built only to read the two figures that go with the skill; it plays nothing.
        const thwackery::Bot b(std::stof(skill), 0);
        bot[skill] = {b.reaction(), b.missRate()};
    }
    table.WriteCsv(out, facts, bot);
    table.WritePlaysCsv(plays);
    // Closed before the test, because closing writes out what is still buffered and an error there
    // shows only in the stream's state.
    out.close();
    plays.close();
    if (!out || !plays) {
        std::cerr << "thwackery_balance: cannot write " << csv.string() << " or " << playsCsv.string() << "\n";
        return 2;
    }
    // The first number counts the plays in the table, so with failures it is less than the product
    // in the brackets.
    std::printf("%zu plays (%zu levels x %zu skills x %d seeds) in %.2f s with %d jobs: %.0f plays/s; load average %s before, "
                "%s after\n",
                table.plays(), o.levels.size(), o.skills.size(), o.seeds, seconds, o.jobs,
                static_cast<double>(table.plays()) / seconds, loadBefore.c_str(), LoadAverage().c_str());
    if (table.unfinished()) std::printf("%zu plays did not end within the frame limit\n", table.unfinished());
    std::printf("wrote %s and %s\n", csv.string().c_str(), playsCsv.string().c_str());
    // The files are written even when plays failed. A play cut off at the frame limit is reported
    // above but is not a failure.
    return failures.empty() ? 0 : 1;
}
