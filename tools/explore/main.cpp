// thwackery_explore: the real game driven headless the way curious players drive it, to find the crashes,
// hangs and sanitizer reports that only show on some path through the screens (docs/reliability.md).
//
//   thwackery_explore [--seconds S] [--depth D] [--levels] [--steps N] [--seed S] [--jobs J]
//                     [--run-seconds S] [--content DIR]
//   thwackery_explore --replay FILE [--content DIR]
//
// In order: the systematic search (every button each screen shows pressed, and the back key, the app sent
// away and a level played or waited out, from every screen reached, D actions deep, from a fresh player's
// intro and from a veteran's last level); then, with --levels, every level played by the bot; then random
// walks of N steps with seeds from S on, until S seconds have passed. Each run is a child process of its
// own. Any crash, sanitizer report, hang, exit code other than 0, warning in the log or progress file that
// no longer decodes fails the whole run (exit 1): the run's name, seed and steps are printed and a replay
// file is kept for --replay, which does the same steps in this process.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "config/LevelSettings.h"
#include "platform/content/ContentError.h"
#include "tools/explore/Children.h"
#include "tools/explore/Plan.h"
#include "platform/core/Context.h"

namespace {
namespace fs = std::filesystem;
using explore::Plan;
using explore::RunResult;
using explore::Step;

struct Options {
    double seconds = 60;
    int depth = 3;
    bool levels = false;
    int steps = 80;
    uint64_t seed = 1;
    int jobs = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    double runSeconds = 300;
    std::string content, replay;
};

int Usage() {
    std::cerr << "usage: thwackery_explore [--seconds S] [--depth D] [--levels] [--steps N] [--seed S] [--jobs J] "
                 "[--run-seconds S] [--content DIR]\n       thwackery_explore --replay FILE [--content DIR]\n";
    return 2;
}

bool ReadOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--levels") {
            o.levels = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        if (a == "--content" || a == "--replay") {
            (a == "--content" ? o.content : o.replay) = v;
            continue;
        }
        std::istringstream in(v);
        bool ok = true;
        if (a == "--seconds") ok = static_cast<bool>(in >> o.seconds) && o.seconds >= 0;
        else if (a == "--depth") ok = static_cast<bool>(in >> o.depth) && o.depth >= 0 && o.depth <= 20;
        else if (a == "--steps") ok = static_cast<bool>(in >> o.steps) && o.steps > 0 && o.steps <= 100000;
        else if (a == "--seed") ok = static_cast<bool>(in >> o.seed);
        else if (a == "--jobs") ok = static_cast<bool>(in >> o.jobs) && o.jobs > 0 && o.jobs <= 256;
        else if (a == "--run-seconds") ok = static_cast<bool>(in >> o.runSeconds) && o.runSeconds > 0;
        else return false;
        if (!ok || !in.eof()) return false;
    }
    return true;
}

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// What the runs found and reached, over the whole exploration.
struct Tally {
    long runs = 0, steps = 0, frames = 0;
    std::set<std::string> scenes;
    std::set<std::string> screens;  // the search's, by ScreenKey
    std::map<int, std::string> levels;  // level -> its score, or "" when not reached
    std::map<std::string, std::pair<long, std::string>> warnings;  // line -> runs that logged it, the first
    std::vector<std::pair<Plan, RunResult>> failures;

    void Count(const Plan& plan, const RunResult& r) {
        ++runs;
        for (const std::string& line : r.lines) {
            if (line.rfind("step ", 0) == 0) ++steps;
            else if (line.rfind("warning ", 0) == 0) {
                auto& w = warnings[line.substr(8)];
                if (w.first++ == 0) w.second = r.name;
            }
            else if (line.rfind("scene ", 0) == 0) scenes.insert(line.substr(6));
            else if (line.rfind("end ", 0) == 0) {
                const std::size_t after = line.rfind(" after ");
                if (after != std::string::npos) frames += std::atol(line.c_str() + after + 7);
            }
            if (plan.kind == Plan::Kind::Level && line.rfind("level ", 0) == 0) {
                std::istringstream in(line.substr(6));
                int level = 0;
                std::string score;
                in >> level >> score;
                levels[level] = score;
            }
        }
        if (!r.ok() || std::any_of(r.lines.begin(), r.lines.end(), [](const std::string& l) { return l.rfind("fault ", 0) == 0; }))
            failures.emplace_back(plan, r);
    }
};

// The last lines of a file: a sanitizer's report, or the game's last words.
std::string Tail(const std::string& file, std::size_t lines) {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string l; std::getline(in, l);) all.push_back(l);
    std::string out;
    for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += "    " + all[i] + "\n";
    return out;
}

void Report(const Plan& plan, const RunResult& r, const std::string& root, int index, const char* argv0) {
    const std::string replay = root + "/failure-" + std::to_string(index) + ".replay";
    std::ofstream(replay) << explore::ReplayText(plan, r.lines);
    std::cout << "\nFAILED: " << plan.Name() << ": " << r.Outcome() << "\n";
    for (const std::string& line : r.lines)
        if (line.rfind("fault ", 0) == 0) std::cout << "  " << line << "\n";
    std::cout << "  the steps that led there (seed " << plan.seed << "):\n";
    std::size_t shown = 0;
    for (const std::string& line : r.lines)
        if (line.rfind("step ", 0) == 0 || line.rfind("scene ", 0) == 0) {
            std::cout << "    " << line << "\n";
            if (++shown == 400) {
                std::cout << "    ... (all of them in the replay file)\n";
                break;
            }
        }
    std::cout << "  its standard error, last lines:\n" << Tail(r.stderrFile, 60);
    std::cout << "  replay: " << argv0 << " --replay " << replay << "\n";
}

// Every plan of the list run as children; their results in the order of the list.
std::vector<RunResult> RunAll(const std::vector<Plan>& plans, explore::Children& children, thwackery::GameSession& session,
                              const std::string& root, long& serial, bool& inChild, int& childCode) {
    std::vector<RunResult> done;
    std::map<std::string, std::size_t> place;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const std::string name = plans[i].Name() + " #" + std::to_string(serial);
        place[name] = i;
        if (children.Start(name, done)) {
            inChild = true;
            childCode = plans[i].Run(session, root + "/data-" + std::to_string(serial), std::cout);
            return {};
        }
        ++serial;
    }
    children.WaitAll(done);
    std::vector<RunResult> ordered(plans.size());
    for (RunResult& r : done) ordered[place.at(r.name)] = std::move(r);
    return ordered;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Context context;  // everything process-wide lives in it until the program ends
    Options o;
    if (!ReadOptions(argc, argv, o)) return Usage();
    thwackery::GameSession session(thwackery::FindContentDir(o.content, argv[0]));
    int32_t lastLevel = 0;
    try {
        session.Open();
        lastLevel = session.content.Asset<thwackery::LevelSettings>("LevelSettings")->LastLevel();
    } catch (const std::exception& e) {
        std::cerr << "explore: the game does not start: " << e.what() << "\n";
        return 2;
    }
    char rootTemplate[] = "/tmp/thwackery-explore-XXXXXX";
    if (!mkdtemp(rootTemplate)) {
        std::perror("explore: mkdtemp");
        return 2;
    }
    const std::string root = rootTemplate;

    if (!o.replay.empty()) {
        std::ifstream in(o.replay);
        if (!in) {
            std::cerr << "explore: " << o.replay << ": cannot open it\n";
            return 2;
        }
        const platform::Result<Plan> plan = explore::ReadReplay(in);
        if (!plan) {
            std::cerr << "explore: " << o.replay << ": " << plan.error() << "\n";
            return 2;
        }
        const int code = plan->Run(session, root + "/data", std::cout);
        fs::remove_all(root);
        return code;
    }

    const double started = Now();
    explore::Children children(o.jobs, o.runSeconds, root);
    Tally tally;
    long serial = 0;
    bool inChild = false;
    int childCode = 0;

    // The systematic search, breadth first: a screen already reached by an earlier path is not expanded again.
    if (o.depth > 0) {
        Plan fresh;
        fresh.steps = {Step::Just(Step::Kind::Settle)};
        Plan veteran;
        veteran.profile = explore::Profile::Veteran;
        veteran.scene = "Main_screen";
        veteran.params = {{"level", std::to_string(lastLevel)}};
        veteran.steps = {Step::Just(Step::Kind::Settle)};
        std::vector<Plan> frontier = {fresh, veteran};
        for (int depth = 0; depth <= o.depth && !frontier.empty(); ++depth) {
            std::vector<RunResult> results = RunAll(frontier, children, session, root, serial, inChild, childCode);
            if (inChild) return childCode;
            std::vector<Plan> next;
            for (std::size_t i = 0; i < results.size(); ++i) {
                tally.Count(frontier[i], results[i]);
                std::string key;
                std::vector<Step> actions;
                for (const std::string& line : results[i].lines) {
                    if (line.rfind("screen ", 0) == 0) key = line.substr(7);
                    if (line.rfind("action ", 0) != 0) continue;
                    // A line the child announced as an action and that is not one is left out of the next depth.
                    if (platform::Result<Step> step = explore::Parse(line.substr(7)); step) actions.push_back(*step);
                }
                if (key.empty() || !tally.screens.insert(key).second || depth == o.depth) continue;
                for (const Step& action : actions) {
                    Plan p = frontier[i];
                    p.steps.push_back(action);
                    p.steps.push_back(Step::Just(Step::Kind::Settle));
                    next.push_back(std::move(p));
                }
            }
            std::cout << "explore: search depth " << depth << ": " << frontier.size() << " paths, " << tally.screens.size()
                      << " screens so far (" << static_cast<int>(Now() - started) << " s)" << std::endl;
            frontier = std::move(next);
        }
    }

    if (o.levels) {
        std::vector<Plan> plans;
        for (int level = 1; level <= lastLevel; ++level) {
            Plan p;
            p.kind = Plan::Kind::Level;
            p.level = level;
            p.seed = o.seed + static_cast<uint64_t>(level);
            p.scene = "Main_screen";
            p.params = {{"level", std::to_string(level)}};
            plans.push_back(p);
        }
        std::vector<RunResult> results = RunAll(plans, children, session, root, serial, inChild, childCode);
        if (inChild) return childCode;
        for (std::size_t i = 0; i < results.size(); ++i) tally.Count(plans[i], results[i]);
        std::cout << "explore: " << tally.levels.size() << " of " << lastLevel << " levels played to their results ("
                  << static_cast<int>(Now() - started) << " s)" << std::endl;
    }

    // Random walks until the time is up, a new one started as soon as one ends.
    uint64_t seed = o.seed;
    long walks = 0;
    std::map<std::string, Plan> walking;
    std::vector<RunResult> done;
    auto countDone = [&] {
        for (RunResult& r : done) tally.Count(walking.at(r.name), r), walking.erase(r.name);
        done.clear();
    };
    while (Now() - started < o.seconds) {
        Plan p;
        p.kind = Plan::Kind::Random;
        p.seed = seed++;
        p.walkSteps = o.steps;
        if (p.seed % 4 == 3) p.profile = explore::Profile::Veteran;  // one walk in four with every level open
        const std::string name = p.Name();
        walking[name] = p;
        if (children.Start(name, done)) return p.Run(session, root + "/data-" + std::to_string(serial), std::cout);
        ++serial;
        ++walks;
        countDone();
    }
    children.WaitAll(done);
    countDone();

    std::cout << "explore: " << tally.runs << " runs (" << walks << " random walks, seeds " << o.seed << "-"
              << (walks ? seed - 1 : o.seed) << "), " << tally.steps << " steps, " << tally.frames << " frames, "
              << tally.scenes.size() << " scenes (";
    for (const std::string& s : tally.scenes) std::cout << (s == *tally.scenes.begin() ? "" : ", ") << s;
    std::cout << "), " << tally.screens.size() << " screens searched, " << tally.failures.size() << " failed, in "
              << static_cast<int>(Now() - started) << " s" << std::endl;
    for (const std::string& screen : tally.screens) std::cout << "explore: screen " << screen << "\n";
    for (const auto& [line, seen] : tally.warnings)
        std::cout << "explore: warning in " << seen.first << " runs (first: " << seen.second << "): " << line << "\n";
    // The first failures in full; the rest one line each (every one keeps its replay file).
    constexpr int kInFull = 5;
    int index = 0;
    for (const auto& [plan, result] : tally.failures) {
        if (index < kInFull) {
            Report(plan, result, root, index++, argv[0]);
            continue;
        }
        const std::string replay = root + "/failure-" + std::to_string(index++) + ".replay";
        std::ofstream(replay) << explore::ReplayText(plan, result.lines);
        if (index == kInFull + 1) std::cout << "\nThe other failures:\n";
        std::cout << "  " << plan.Name() << ": " << result.Outcome() << "; replay " << replay << "\n";
    }
    if (!tally.failures.empty()) {
        std::cout << "\nexplore: the replay files and each run's standard error are kept in " << root << "\n";
        return 1;
    }
    fs::remove_all(root);
    return 0;
}
