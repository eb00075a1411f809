// thwackery_soak: the headless game played for a long run by the bot and the soak route (Route.h), to find
// what only shows over hours: memory that grows, warnings, a progress file that loses entries.
//
//   thwackery_soak [--frames N] [--content DIR] [--data-dir DIR] [--seed S] [--skill K] [--trace]
//
// --trace prints every scene change and every tap of the route.
//
// Fails (exit 1) when the peak resident memory or heap in use of the last tenth of the run exceeds that
// of the first tenth by more than 1 MB, when any warning appears (a healthy headless run gives none),
// when the progress file does not decode or loses an entry, or when the route is stuck on one screen.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "config/LevelSettings.h"
#include "platform/Frame.h"
#include "platform/core/Constants.h"
#include "platform/core/Context.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/services/Analytics.h"
#include "platform/services/App.h"
#include "platform/content/ContentError.h"
#include "platform/services/Preferences.h"
#include "platform/core/Random.h"
#include "platform/core/Storage.h"
#include "tools/soak/Route.h"
#include "tools/soak/Watch.h"

namespace {
namespace fs = std::filesystem;
constexpr long kMaxGrowthKb = 1024;
// This is game time, summed from each frame's dt: at 1/60 second a frame, 900 seconds are 54000
// frames.
constexpr double kStuckSeconds = 900;
// A run of 2000000 frames takes 6666 samples, so each tenth's peak rests on several hundred of
// them.
constexpr uint64_t kSampleEvery = 300;  // frames between memory samples

int Usage() {
    std::cerr << "usage: thwackery_soak [--frames N] [--content DIR] [--data-dir DIR] [--seed S] [--skill K] [--trace]\n";
    // Exit code 2 means the run never got going; 1 is kept for a run that failed.
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    platform::Context context;  // everything process-wide lives in it until the program ends
    uint64_t frames = 2000000, seed = 1;
    float skill = 0.9f;
    std::string contentDir, dataDir;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--trace") {
            trace = true;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        const char* v = argv[++i];
        char* end = nullptr;
        if (a == "--frames") frames = std::strtoull(v, &end, 10);
        else if (a == "--seed") seed = std::strtoull(v, &end, 10);
        else if (a == "--skill") skill = std::strtof(v, &end);
        else if (a == "--content") contentDir = v;
        else if (a == "--data-dir") dataDir = v;
        else return Usage();
        if (end && *end) return Usage();
    }
    if (frames < 10 || !(skill >= 0 && skill <= 1)) return Usage();
    if (dataDir.empty()) {
        char tmpl[] = "/tmp/thwackery-soak-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::perror("soak: mkdtemp");
            return 2;
        }
        dataDir = tmpl;
    }
    // The session first: what the run sets lives in its context.
    thwackery::GameSession session(thwackery::FindContentDir(contentDir, argv[0]));
    platform::Storage::SetDataDir(dataDir);
    platform::App::SetPlatform(platform::RuntimePlatform::Headless);
    platform::Random::Seed(seed);

    soak::WarningWatch warnings;
    soak::PeakWatch resident(frames, soak::ResidentKb), heap(frames, soak::HeapKb);
    soak::ProgressWatch progress;
    int32_t lastLevel = 0;
    try {
        session.Open();
        lastLevel = session.content.Asset<thwackery::LevelSettings>("LevelSettings")->LastLevel();
        session.LoadFirstScene("");
    } catch (const std::exception& e) {
        std::cerr << "soak: the game does not start: " << e.what() << "\n";
        return 2;
    }
    std::cout << "soak: " << frames << " frames, seed " << seed << ", bot skill " << skill << ", levels 1-" << lastLevel
              << ", data folder " << dataDir << std::endl;

    soak::Route route(lastLevel);
    thwackery::Bot bot(skill, seed);
    platform::HeadlessBackend backend(platform::kFrameStep);
    std::string failure;
    std::string scene;
    uint64_t frame = 0;
    for (frame = 1; frame <= frames && failure.empty(); ++frame) {
        warnings.SetFrame(frame);
        platform::RawInput raw;
        double dt = 0;
        backend.NextFrame(raw, dt);
        const long tapsBefore = route.taps();
        for (const auto& e : route.Next(session.world, dt)) raw.pointers.push_back(e);
        if (trace && route.taps() != tapsBefore) std::cout << "frame " << frame << ": tap " << route.lastTap() << "\n";
        bot.AddTo(raw, session.world, dt);
        try {
            platform::RunFrame(session.world, raw, dt);
        } catch (const std::exception& e) {
            failure = std::string("the frame threw: ") + e.what();
            break;
        }
        backend.OutputAudio(session.mixer, dt);
        if (session.world.quitRequested()) failure = "the game quit (last tap: " + route.lastTap() + ")";
        if (session.world.scenes().activeName() != scene) {
            scene = session.world.scenes().activeName();
            if (trace) std::cout << "frame " << frame << ": scene " << scene << "\n";
            if (scene == "LevelEndsScene")
                if (std::string p = progress.Check(); !p.empty()) failure = p;
        }
        if (route.secondsInScene() > kStuckSeconds)
            failure = "stuck in " + scene + " for " + std::to_string(static_cast<int>(kStuckSeconds)) +
                      " s (last tap: " + route.lastTap() + ")";
        if (frame % kSampleEvery == 0) {
            resident.Sample(frame);
            heap.Sample(frame);
        }
        if (frame % (frames / 10) == 0)
            std::cout << "soak: frame " << frame << ", " << route.levelsStarted() << " levels started, resident "
                      << soak::ResidentKb() << " kB, heap " << soak::HeapKb() << " kB" << std::endl;
    }
    if (failure.empty())
        if (std::string p = progress.Check(); !p.empty()) failure = p;
    platform::Analytics::Service().Flush();
    platform::Preferences::Save();

    std::cout << "\nsoak: " << (frame - 1) << " frames, " << route.levelsStarted() << " levels started, "
              << route.lapsCompleted() << " laps of every level, " << progress.checks() << " progress checks ("
              << progress.entries() << " levels stored)\n";
    for (const auto& [name, watch] : {std::pair<const char*, const soak::PeakWatch*>{"resident memory", &resident},
                                      {"heap in use", &heap}}) {
        std::cout << "soak: peak " << name << ", first tenth " << watch->firstTenthKb() << " kB, last tenth "
                  << watch->lastTenthKb() << " kB (growth " << watch->growthKb() << " kB, limit " << kMaxGrowthKb
                  << " kB); per tenth:";
        for (const auto& [tenth, kb] : watch->tenths()) std::cout << " " << kb;
        std::cout << "\n";
    }
    for (const auto& entry : fs::directory_iterator(dataDir))
        if (entry.is_regular_file())
            std::cout << "soak: data folder: " << entry.path().filename().string() << " " << entry.file_size() << " bytes\n";
    std::cout << "soak: " << warnings.warnings().size() << " distinct warnings\n";
    for (const auto& [line, seen] : warnings.warnings())
        std::cout << "  x" << seen.count << " (first at frame " << seen.firstFrame << "): " << line << "\n";
    if (failure.empty() && (resident.growthKb() > kMaxGrowthKb || heap.growthKb() > kMaxGrowthKb))
        failure = "memory grew by more than " + std::to_string(kMaxGrowthKb) + " kB";
    if (failure.empty() && !warnings.warnings().empty()) failure = "the log has warnings";
    std::cout << (failure.empty() ? "soak: PASSED" : "soak: FAILED: " + failure) << std::endl;
    return failure.empty() ? 0 : 1;
}
