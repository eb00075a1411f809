#include "app/Runner.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/DesktopRun.h"
#include "app/GameSession.h"
#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "config/LevelSettings.h"
#include "config/MolesSettings.h"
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
    for (const LevelDefinition& l : levels->levels) {
        std::cout << "level " << l.level << ": holes " << l.holes().size() << ", countdown " << l.countdownStart << ", targets "
                  << l.GetTargetScore() << "/" << l.GetTargetScore2() << "/" << l.GetTargetScore3() << ", punches "
                  << l.GetInitialPunches(*moles) << "\n";
    }
    std::cout << "content ok: " << s.content.Names("scenes").size() << " scenes, " << s.content.Names("templates").size()
              << " templates, " << s.content.Names("animators").size() << " animators, " << levels->levels.size() << " levels\n";
    return 0;
}

}  // namespace

int RunApp(int argc, char** argv) {
    std::string error;
    auto parsed = Options::Parse(argc, argv, &error);
    if (!parsed) {
        std::cerr << "thwackery: " << error << "\n" << Options::Usage();
        return 2;
    }
    const Options& o = *parsed;
    if (o.mode == Options::Mode::Help) {
        std::cout << Options::Usage();
        return 0;
    }
    if (!o.dataDir.empty()) platform::Storage::SetDataDir(o.dataDir);
    if (o.mode == Options::Mode::Progress) return PrintProgress(std::cout);

    // The debug log: exactly its lines into --log; warnings (and on the desktop, everything) to stderr.
    std::unique_ptr<std::ofstream> logFile;
    if (!o.logFile.empty()) {
        logFile = std::make_unique<std::ofstream>(o.logFile, std::ios::binary);
        if (!*logFile) {
            std::cerr << "thwackery: cannot write the log file " << o.logFile << "\n";
            return 2;
        }
        platform::Debug::AddSink([f = logFile.get()](platform::LogLevel, const std::string& line) { *f << line << '\n'; });
    }
    const bool headless = o.mode != Options::Mode::Desktop;
    platform::Debug::AddSink([headless](platform::LogLevel level, const std::string& line) {
        if (!headless || level == platform::LogLevel::Warning) std::cerr << line << '\n';
    });

    platform::App::SetPlatform(headless ? platform::RuntimePlatform::Headless : platform::RuntimePlatform::Desktop);
    platform::App::SetAuthoring(o.authoring);
    uint64_t seed = o.seedGiven || headless
                        ? o.seed
                        : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    platform::Random::Seed(seed);
    for (const auto& [k, v] : o.params) SceneManagerWithParameters::SetParam(k, v);

    GameSession session(FindContentDir(o.contentDir, argv[0]));
    try {
        session.Open();
        if (o.mode == Options::Mode::CheckContent) return CheckContent(session);
    } catch (const platform::ContentError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "thwackery: content check failed: " << e.what() << "\n";
        return 2;
    }

    int code = 0;
    try {
        code = headless ? RunHeadless(session, o) : RunDesktop(session, o);
    } catch (const platform::ContentError& e) {
        std::cerr << e.what() << "\n";
        code = 2;
    }
    platform::Analytics::Service().Flush();
    platform::Preferences::Save();
    return code;
}

}  // namespace thwackery
