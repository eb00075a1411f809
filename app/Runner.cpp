#include "app/Runner.h"

#include <chrono>
#include <fstream>
#include <iostream>

#include "app/GameSession.h"
#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "config/LevelSettings.h"
#include "config/LevelSettingsCheck.h"
#include "config/MolesSettings.h"
#include "level/PlayAreaCheck.h"
#include "platform/core/Context.h"
#include "platform/services/Analytics.h"
#include "platform/services/App.h"
#include "platform/content/ContentError.h"
#include "platform/core/Debug.h"
#include "platform/services/Preferences.h"
#include "platform/core/Random.h"
#include "platform/core/Storage.h"
#include "progression/ProgressReport.h"
#include "progression/SceneManagerWithParameters.h"

namespace thwackery {
namespace {

// Every level's number, holes, countdown, targets and punch budget, from the level settings.
int CheckContent(GameSession& s) {
    const LevelSettings* levels = s.content.Asset<LevelSettings>("LevelSettings");
    const MolesSettings* moles = s.content.Asset<MolesSettings>("MolesSettings");
    if (!LevelSettingsCheck::Report(*levels, "settings/LevelSettings.json", std::cerr)) return 2;
    // An exception from this check leaves through the caller's guarded wrapper, so the run ends
    // with 2 and the closing "content ok" line is not printed.
    CheckPlayArea(s.content);
    for (const LevelDefinition& l : levels->levels) {
        std::cout << "level " << l.level << ": holes " << l.holes().size() << ", countdown " << l.countdownStart << ", targets "
                  << l.GetTargetScore() << "/" << l.GetTargetScore2() << "/" << l.GetTargetScore3() << ", punches "
                  << l.GetInitialPunches(*moles) << "\n";
    }
    std::cout << "content ok: " << s.content.Names("scenes").size() << " scenes, " << s.content.Names("templates").size()
              << " templates, " << s.content.Names("animators").size() << " animators, " << levels->levels.size() << " levels\n";
    return 0;
}

// The debug log's --log file: every line, one a line; a write that fails is reported once, and the run's
// exit code says so.
class LogFile {
public:
    [[nodiscard]] bool Open(const std::string& file) {
        file_ = file;
        out_.open(file, std::ios::binary);
        if (!out_) return false;
        sink_ = platform::Debug::AddSink([this](platform::LogLevel, const std::string& line) {
            out_ << line << '\n';
            Check();
        });
        return true;
    }
    // Flushes; false when any line was lost.
    bool Close() {
        if (sink_ < 0) return true;
        platform::Debug::RemoveSink(sink_);
        sink_ = -1;
        out_.close();
        Check();
        return !failed_;
    }
    ~LogFile() { Close(); }

private:
    void Check() {
        // The failed_ flag latches, which keeps the message to one however many later lines fail.
        if (out_ || failed_) return;
        failed_ = true;
        std::cerr << "thwackery: writing the log file " << file_ << " failed; log lines are lost\n";
    }
    std::string file_;
    std::ofstream out_;
    int sink_ = -1;
    bool failed_ = false;
};

int Run(const Options& o, const char* argv0, const WindowedRun& windowed) {
    // The log file outlives the session: the session's context holds the sink that writes to it, and
    // everything process-wide lives in that context, so the session comes first.
    LogFile logFile;
    GameSession session(FindContentDir(o.contentDir, argv0));
    if (!o.dataDir.empty()) platform::Storage::SetDataDir(o.dataDir);
    if (o.mode == Options::Mode::Progress) return PrintProgress(std::cout);

    // Two games on one data folder would save over each other's results: the second one stops here.
    if (o.mode == Options::Mode::Desktop || o.mode == Options::Mode::Headless) {
        if (const platform::Status locked = platform::Storage::LockDataDir(); !locked) {
            std::cerr << "thwackery: " << locked.error() << "\n";
            return 2;
        }
    }
    // Output files that would block their open (a FIFO) or cannot be written are refused before anything runs.
    for (const auto& [flag, file] : {std::pair{"--log", &o.logFile}, std::pair{"--dump", &o.dumpFile}}) {
        if (file->empty()) continue;
        if (const platform::Status kind = platform::Storage::IsWritableKind(*file); !kind) {
            std::cerr << "thwackery: " << flag << " " << kind.error() << "\n";
            return 2;
        }
    }
    // A dump that cannot be written fails now, not after the whole run.
    if (!o.dumpFile.empty())
        if (const platform::Status writable = platform::Storage::CanWrite(o.dumpFile); !writable) {
            std::cerr << "thwackery: cannot write the dump to " << o.dumpFile << ": " << writable.error() << "\n";
            return 2;
        }
    // The debug log: exactly its lines into --log; warnings (and in a window, everything) to stderr.
    if (!o.logFile.empty() && !logFile.Open(o.logFile)) {
        std::cerr << "thwackery: cannot write the log file " << o.logFile << "\n";
        return 2;
    }
    const bool headless = o.mode != Options::Mode::Desktop;
    int stderrSink = platform::Debug::AddSink([headless](platform::LogLevel level, const std::string& line) {
        if (!headless || level == platform::LogLevel::Warning) std::cerr << line << '\n';
    });
    struct RemoveSink {
        int token;
        ~RemoveSink() { platform::Debug::RemoveSink(token); }
    } removeStderrSink{stderrSink};

    platform::App::SetPlatform(headless ? platform::RuntimePlatform::Headless : platform::RuntimePlatform::Desktop);
    platform::App::SetAuthoring(o.authoring);
    uint64_t seed = o.seedGiven || headless
                        ? o.seed
                        : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    platform::Random::Seed(seed);
    for (const auto& [k, v] : o.params) SceneManagerWithParameters::SetParam(k, v);

    // Content errors print one line and give exit code 2.
    const auto guarded = [](const std::function<int()>& step) {
        try {
            return step();
        } catch (const platform::ContentError& e) {
            std::cerr << e.what() << "\n";
        } catch (const std::exception& e) {
            std::cerr << "thwackery: content check failed: " << e.what() << "\n";
        }
        return 2;
    };
    if (o.mode == Options::Mode::CheckContent) return guarded([&] {
        session.Open();
        session.content.CheckClips();
        return CheckContent(session);
    });
    const std::function<int()> openContent = [&] {
        return guarded([&] {
            session.Open();
            if (!o.scene.empty() && !session.HasScene(o.scene)) {
                std::cerr << "thwackery: --scene " << o.scene << ": the game has no such scene\n";
                return 2;
            }
            return 0;
        });
    };

    int code = 0;
    if (!headless)
        code = windowed(session, o, openContent);
    else if ((code = openContent()) == 0)
        code = RunHeadless(session, o);
    if (!logFile.Close() && code == 0) code = 2;
    return code;
}

}  // namespace

int RunApp(int argc, char** argv, const WindowedRun& windowed) {
    platform::Context context;  // everything process-wide lives in it until the program ends
    auto parsed = Options::Parse(argc, argv);
    if (!parsed) {
        std::cerr << "thwackery: " << parsed.error() << " (thwackery --help shows the command line)\n";
        return 2;
    }
    if (parsed->mode == Options::Mode::Help) {
        std::cout << Options::Usage();
        return 0;
    }
    try {
        return Run(*parsed, argv[0], windowed);
    } catch (const platform::ContentError& e) {
        std::cerr << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "thwackery: " << e.what() << "\n";
    }
    return 2;
}

}  // namespace thwackery
