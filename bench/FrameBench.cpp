// FrameBench: the headless cost of one frame with the bot playing: the shipped level with the most holes,
// and synthetic lawns of 50, 100 and 200 holes; and the heap allocations of the game's frame.
#include <benchmark/benchmark.h>

// The counting operator new replaces the global one; GCC cannot see that the pair matches.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "config/LevelSettings.h"
#include "level/LevelManager.h"
#include "platform/Frame.h"
#include "platform/headless/HeadlessBackend.h"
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
using thwackery::LevelDefinition;

// The level with the most holes (the last one among equals).
LevelDefinition& LargestLevel(GameSession& s) {
    // The bench may reshape the loaded asset: nothing else reads it before the play scene is built.
    auto* levels = const_cast<thwackery::LevelSettings*>(s.content.Asset<thwackery::LevelSettings>("LevelSettings"));
    std::size_t most = 0;
    LevelDefinition* largest = &levels->levels.front();
    for (auto& l : levels->levels)
        if (l.holes().size() >= most) {
            most = l.holes().size();
            largest = &l;
        }
    return *largest;
}

// Lays `holes` holes out in a grid over the level's own lawn, with time and target enough that the
// level runs on for the whole measurement.
void MakeSyntheticLawn(LevelDefinition& level, int holes) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& h : level.holes()) {
        x0 = std::min(x0, h.position.x), x1 = std::max(x1, h.position.x);
        y0 = std::min(y0, h.position.y), y1 = std::max(y1, h.position.y);
    }
    const int cols = static_cast<int>(std::ceil(std::sqrt(2.0 * holes)));
    const int rows = (holes + cols - 1) / cols;
    level.levelObjectPositions.clear();
    for (int k = 0; k < holes; ++k) {
        const float fx = cols > 1 ? static_cast<float>(k % cols) / static_cast<float>(cols - 1) : 0.5f;
        const float fy = rows > 1 ? static_cast<float>(k / cols) / static_cast<float>(rows - 1) : 0.5f;
        level.levelObjectPositions.push_back({{x0 + (x1 - x0) * fx, y0 + (y1 - y0) * fy}, thwackery::LevelObjectType::HoleAndMole});
    }
    level.countdownStart = 100000;
}

// One play scene with the bot playing. holes = 0: the largest shipped level as it is.
struct Game {
    GameSession session{THWACKERY_CONTENT_DIR};
    thwackery::Bot bot{0.9f, 7};
    int level = 1;
    int holes = 0;
    explicit Game(int syntheticHoles) : holes(syntheticHoles) {
        platform::Storage::SetDataDir(std::filesystem::temp_directory_path() / "thwackery-bench");
        session.Open();
        LevelDefinition& largest = LargestLevel(session);
        if (holes > 0) MakeSyntheticLawn(largest, holes);
        level = largest.level;
        holes = static_cast<int>(largest.holes().size());
        Restart();
    }
    void Restart() {
        thwackery::SceneManagerWithParameters::SetParam("rewardKey", "noReward");
        thwackery::SceneManagerWithParameters::SetParam("level", std::to_string(level));
        platform::Random::Seed(42);
        session.world.LoadSceneNow("Main_screen");
        for (int i = 0; i < 240; ++i) Frame();  // moles up and punches landing: a steady state
        auto* lm = session.world.FindObjectOfType<thwackery::LevelManager>();
        manager = lm ? lm->ref<thwackery::LevelManager>() : platform::Ref<thwackery::LevelManager>{};
    }
    platform::Ref<thwackery::LevelManager> manager;  // found once: the check runs inside the timed loop
    bool lastFrameTapped = false;
    std::size_t lastFrameAllocations = 0;
    platform::HeadlessBackend backend;  // the headless rules: fixed screen and step, silent audio
    platform::RawInput raw;
    // One frame as the app's loop runs it on the headless back end, with the bot's taps added; only the
    // game's own frame is counted (the bot drives the game, its allocations are not the game's).
    void Frame() {
        double dt = 0;
        backend.NextFrame(raw, dt);
        bot.AddTo(raw, session.world, dt);
        lastFrameTapped = !raw.pointers.empty();
        const std::size_t before = allocations.load(std::memory_order_relaxed);
        platform::RunFrame(session.world, raw, dt);
        backend.OutputAudio(session.mixer, dt);
        lastFrameAllocations = allocations.load(std::memory_order_relaxed) - before;
    }
    bool Ended() {
        auto* lm = manager.get();
        return !lm || lm->LevelEnded();
    }
};

// One game at a time: each session's context is the current one while it lives.
std::unique_ptr<Game> game;
void EndGame() { game.reset(); }

Game& TheGame(int holes) {
    static int made = -1;
    if (made != holes) {
        game.reset();  // the old session's context ends before the new one begins
        game = std::make_unique<Game>(holes);
        // Registered after the engine's routine frame pool came to be, so the game ends before it does.
        if (made == -1) std::atexit(EndGame);
        made = holes;
    }
    return *game;
}

void PlayFrames(benchmark::State& state, Game& g) {
    std::size_t frames = 0, allocs = 0, quietFrames = 0, quietAllocs = 0;
    for (auto _ : state) {
        if (g.Ended()) {
            state.PauseTiming();
            g.Restart();
            state.ResumeTiming();
        }
        g.Frame();
        allocs += g.lastFrameAllocations;
        ++frames;
        if (!g.lastFrameTapped) {  // frames without a touch going down or up
            quietAllocs += g.lastFrameAllocations;
            ++quietFrames;
        }
    }
    state.counters["level"] = g.level;
    state.counters["holes"] = g.holes;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["allocs_per_quiet_frame"] = quietFrames ? static_cast<double>(quietAllocs) / static_cast<double>(quietFrames) : 0;
    state.counters["quads"] = static_cast<double>(g.session.world.drawList().quads.size());
}

void BM_LargestLevelFrame(benchmark::State& state) { PlayFrames(state, TheGame(0)); }
BENCHMARK(BM_LargestLevelFrame)->Unit(benchmark::kMicrosecond);

// Argument: the number of holes on the lawn.
void BM_SyntheticLawnFrame(benchmark::State& state) { PlayFrames(state, TheGame(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_SyntheticLawnFrame)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
