// FrameBench: the headless cost of one frame of the largest shipped level, with the bot playing, and the
// heap allocations of a steady-state frame.
#include <benchmark/benchmark.h>

// The counting operator new replaces the global one; GCC cannot see that the pair matches.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "config/LevelSettings.h"
#include "level/LevelManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Storage.h"
#include "progression/SceneManagerWithParameters.h"

namespace {
std::atomic<std::size_t> allocations{0};
}

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {
using thwackery::GameSession;

// The level with the most holes (the last one among equals).
int LargestLevel(GameSession& s) {
    const auto* levels = s.content.Asset<thwackery::LevelSettings>("LevelSettings");
    std::size_t most = 0;
    int number = 1;
    for (const auto& l : levels->levels)
        if (l.holes().size() >= most) {
            most = l.holes().size();
            number = l.level;
        }
    return number;
}

struct Game {
    GameSession session{THWACKERY_CONTENT_DIR};
    thwackery::Bot bot{0.9f, 7};
    int level = 1;
    Game() {
        platform::Storage::SetDataDir(std::filesystem::temp_directory_path() / "thwackery-bench");
        session.Open();
        level = LargestLevel(session);
        Restart();
    }
    void Restart() {
        thwackery::SceneManagerWithParameters::SetParam("rewardKey", "noReward");
        thwackery::SceneManagerWithParameters::SetParam("level", std::to_string(level));
        platform::Random::Seed(42);
        session.world.LoadSceneNow("Main_screen");
        for (int i = 0; i < 240; ++i) Frame();  // moles up and punches landing: a steady state
    }
    bool lastFrameTapped = false;
    void Frame() {
        platform::RawInput raw;
        raw.pointers = bot.Play(session.world, 1.0 / 60.0);
        lastFrameTapped = !raw.pointers.empty();
        raw.screenW = 1920;
        raw.screenH = 1080;
        session.world.Frame(raw, 1.0 / 60.0);
        session.MixSilently(1.0 / 60.0);
    }
    bool Ended() {
        auto* lm = session.world.FindObjectOfType<thwackery::LevelManager>();
        return !lm || lm->LevelEnded();
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void BM_LargestLevelFrame(benchmark::State& state) {
    Game& g = TheGame();
    std::size_t frames = 0, allocs = 0, quietFrames = 0, quietAllocs = 0;
    for (auto _ : state) {
        if (g.Ended()) {
            state.PauseTiming();
            g.Restart();
            state.ResumeTiming();
        }
        std::size_t before = allocations.load(std::memory_order_relaxed);
        g.Frame();
        std::size_t n = allocations.load(std::memory_order_relaxed) - before;
        allocs += n;
        ++frames;
        if (!g.lastFrameTapped) {  // frames without a touch going down or up
            quietAllocs += n;
            ++quietFrames;
        }
    }
    state.counters["level"] = g.level;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["allocs_per_quiet_frame"] = quietFrames ? static_cast<double>(quietAllocs) / static_cast<double>(quietFrames) : 0;
    state.counters["quads"] = static_cast<double>(g.session.world.drawList().quads.size());
}
BENCHMARK(BM_LargestLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
