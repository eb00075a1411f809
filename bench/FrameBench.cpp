// FrameBench: the headless cost of one frame with the bot playing: the shipped level with the most holes,
// and synthetic lawns of 50, 100 and 200 holes; and the heap allocations of the game's frame.
#include <benchmark/benchmark.h>

// The counting operator new replaces the global one; GCC cannot see that the pair matches.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/BenchGame.h"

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
using benchgame::Game;
std::size_t CountedSoFar() { return allocations.load(std::memory_order_relaxed); }

// One game at a time: each session's context is the current one while it lives.
std::unique_ptr<Game> game;
void EndGame() { game.reset(); }

Game& TheGame(int holes) {
    static int made = -1;
    if (made != holes) {
        game.reset();  // the old session's context ends before the new one begins
        game = std::make_unique<Game>(holes, CountedSoFar);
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
