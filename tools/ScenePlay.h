// ScenePlay: plays every scene headless at 1920 x 1080, the bot on the lawn and random taps elsewhere, for the
// tools that measure what the screens draw (sprite sizes, resident texture bytes).
#pragma once
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "platform/Frame.h"
#include "platform/core/Constants.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessBackend.h"
#include "progression/SceneManagerWithParameters.h"

namespace tools {

// Where a walk starts: a scene and the parameters it is loaded with.
struct SceneStart {
    std::string scene;
    std::vector<std::pair<std::string, std::string>> params;
};

// The title, the intro, the grid, the end of the last level, and each level with its results.
inline std::vector<SceneStart> EverySceneStart() {
    std::vector<SceneStart> starts = {{"Intro", {}}, {"Start", {}}, {"LevelSelectionScene", {}}, {"EndOfLastLevelScene", {}}};
    for (int level = 1; level <= 36; ++level) {
        starts.push_back({"Main_screen", {{"level", std::to_string(level)}}});
        starts.push_back({"LevelEndsScene",
                          {{"currentLevel", std::to_string(level)}, {"levelScore", std::to_string(level * 450)},
                           {"punchesLeft", std::to_string(level % 9)}, {"currentCountdown", std::to_string(level % 7)}}});
    }
    return starts;
}

// Plays `frames` frames from each start (fewer where the game quits or a scene cannot be built), calling
// `onStart` as each start begins and `onFrame` after each frame with the world's fresh draw list. `tool` names
// the caller in what it prints about a scene that failed to load.
inline void PlayEveryScene(thwackery::GameSession& session, int frames, const char* tool,
                           const std::function<void(const SceneStart&)>& onStart,
                           const std::function<void()>& onFrame) {
    uint32_t rng = 12345;
    auto next = [&] { return rng = rng * 1664525u + 1013904223u; };
    for (const SceneStart& start : EverySceneStart()) {
        platform::Random::Seed(7);
        for (const auto& [key, value] : start.params) thwackery::SceneManagerWithParameters::SetParam(key, value);
        try {
            session.world.scenes().LoadNow(start.scene);
        } catch (const std::exception& e) {
            std::cerr << tool << ": " << start.scene << ": " << e.what() << "\n";
            continue;
        }
        if (onStart) onStart(start);
        thwackery::Bot bot(0.9f, 11);
        platform::HeadlessBackend backend(platform::kFrameStep);
        for (int f = 0; f < frames; ++f) {
            // Now and then a tap somewhere, to open menus, dialogs and pages.
            if (next() % 40 == 0)
                backend.Touch(static_cast<float>(next() % platform::kScreenWidth),
                              static_cast<float>(next() % platform::kScreenHeight));
            platform::RawInput raw;
            double dt = 0;
            backend.NextFrame(raw, dt);
            bot.AddTo(raw, session.world, dt);
            try {
                platform::RunFrame(session.world, raw, dt);
            } catch (const thwackery::SceneNotBuilt&) {
                break;
            }
            backend.OutputAudio(session.mixer, dt);
            onFrame();
            if (session.world.quitRequested()) break;
        }
    }
}

}  // namespace tools
