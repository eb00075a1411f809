// SceneParamsFuzz: libFuzzer target for `--param` values: the scene parameters the game's scenes read when
// they start (the level to play, the results to show). An input's first byte picks the scene; each line
// after it is one KEY=VALUE as the command line takes it (thwackery::Options::Parse), set as the run sets
// them, and the scene is loaded and run for a few frames in one game session kept for the whole run (on
// the built content, with a scratch data folder). Besides the sanitizers' findings, an exception escaping
// the scene load or a frame is a finding: the scenes answer a bad value with a warning.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "fuzz/ScratchDir.h"
#include "platform/Frame.h"
#include "platform/core/Storage.h"
#include "platform/services/App.h"
#include "progression/SceneManagerWithParameters.h"

namespace {
using thwackery::SceneManagerWithParameters;

struct Session {
    fuzzing::ScratchDir data{"thwackery-params-fuzz"};
    thwackery::GameSession game{THWACKERY_CONTENT_DIR};
    std::vector<std::string> keysSet;  // the keys the previous input set, emptied before the next one
    Session() {
        platform::Storage::SetDataDir(data.path());
        platform::App::SetPlatform(platform::RuntimePlatform::Headless);
        try {
            game.Open();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "params fuzz: the game does not start: %s\n", e.what());
            std::abort();
        }
    }
};

constexpr std::array<const char*, 4> kScenes{SceneManagerWithParameters::MainScreen, SceneManagerWithParameters::LevelEndsScene,
                                             SceneManagerWithParameters::LevelSelectionScene,
                                             SceneManagerWithParameters::EndOfLastLevelScene};
constexpr int kFrames = 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 2048) return 0;
    // Never destroyed: at exit the engine's own statics (the routine frame pool) may be gone before it.
    static Session& session = *new Session;
    // The command line: "--param LINE" for every line.
    std::vector<std::string> args{"thwackery", "--headless"};
    std::string line;
    for (size_t i = 1; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            args.insert(args.end(), {"--param", line});
            line.clear();
        } else {
            line += static_cast<char>(data[i]);
        }
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const auto options = thwackery::Options::Parse(static_cast<int>(argv.size()), argv.data());
    if (!options) return 0;
    for (const std::string& key : session.keysSet) SceneManagerWithParameters::SetParam(key, "");
    session.keysSet.clear();
    for (const auto& [key, value] : options->params) {
        SceneManagerWithParameters::SetParam(key, value);
        session.keysSet.push_back(key);
    }
    platform::World& world = session.game.world;
    try {
        world.scenes().LoadNow(kScenes[data[0] % kScenes.size()]);
        for (int f = 0; f < kFrames; ++f) platform::RunFrame(world, platform::RawInput{}, 1.0 / 30.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "params fuzz: %s\n", e.what());
        std::abort();
    }
    return 0;
}
