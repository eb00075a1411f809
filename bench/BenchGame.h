// BenchGame: one play scene with the bot playing, as the benchmarks run it: the shipped level with the most
// holes, or a synthetic lawn of a given number of holes over that level's lawn.
#pragma once
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "config/LevelSettings.h"
#include "level/LevelManager.h"
#include "platform/Frame.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/core/Random.h"
#include "platform/core/Storage.h"
#include "progression/SceneManagerWithParameters.h"

namespace benchgame {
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
    explicit Game(int syntheticHoles, std::size_t (*counter)() = nullptr) : holes(syntheticHoles) {
        if (counter) allocationsSoFar = counter;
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
        session.world.scenes().LoadNow("Main_screen");
        for (int i = 0; i < 240; ++i) Frame();  // moles up and punches landing: a steady state
        auto* lm = session.world.FindObjectOfType<thwackery::LevelManager>();
        manager = lm ? lm->ref<thwackery::LevelManager>() : platform::Ref<thwackery::LevelManager>{};
    }
    platform::Ref<thwackery::LevelManager> manager;  // found once: the check runs inside the timed loop
    bool lastFrameTapped = false;
    std::size_t lastFrameAllocations = 0;
    platform::HeadlessBackend backend;  // the headless rules: fixed screen and step, silent audio
    platform::RawInput raw;
    // The count of heap allocations so far, when the program counts them (0 otherwise).
    std::size_t (*allocationsSoFar)() = [] { return std::size_t{0}; };
    // One frame as the app's loop runs it on the headless back end, with the bot's taps added; only the
    // game's own frame is counted (the bot drives the game, its allocations are not the game's).
    void Frame() {
        double dt = 0;
        backend.NextFrame(raw, dt);
        bot.AddTo(raw, session.world, dt);
        lastFrameTapped = !raw.pointers.empty();
        const std::size_t before = allocationsSoFar();
        GameFrame(dt);
        lastFrameAllocations = allocationsSoFar() - before;
    }
    // The game's own frame: the engine's frame and the audio it mixes.
    void GameFrame(double dt) {
        platform::RunFrame(session.world, raw, dt);
        backend.OutputAudio(session.mixer, dt);
    }
    bool Ended() {
        auto* lm = manager.get();
        return !lm || lm->LevelEnded();
    }
};

}  // namespace benchgame
