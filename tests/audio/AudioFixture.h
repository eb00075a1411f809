// AudioFixture: a headless world with a mixer, a fresh data folder and preferences store, recorded
// analytics and the debug log kept in memory, plus a sound asset and channel of the test's own.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/CommunicationChannel.h"
#include "audio/SoundManager.h"
#include "platform/Frame.h"
#include "platform/services/Analytics.h"
#include "platform/services/App.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"
#include "platform/audio/Mixer.h"
#include "platform/services/Preferences.h"
#include "platform/core/Storage.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/TempFolder.h"

namespace thwackery::audiotest {

// Keeps every analytics send instead of writing it.
class Recorder : public platform::AnalyticsService {
public:
    // For a custom event kind is "custom" and name is the event's own; for a standard event kind
    // is the event's name and name holds its argument.
    struct Sent {
        std::string kind, name;
        platform::AnalyticsParams params;
    };
    std::vector<Sent> sent;
    // The answer given to later sends. A test may change it to imitate a failing service; the send
    // is recorded either way.
    platform::AnalyticsResult result = platform::AnalyticsResult::Ok;
    platform::AnalyticsResult Standard(platform::StandardEvent kind, const std::string& argument,
                                       const platform::AnalyticsParams& params) override {
        sent.push_back({platform::StandardEventName(kind), argument, params});
        return result;
    }
    platform::AnalyticsResult Custom(const std::string& name, const platform::AnalyticsParams& params) override {
        sent.push_back({"custom", name, params});
        return result;
    }
};

class AudioFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 64.0;

    void SetUp() override {
        platform::Storage::SetDataDir(dir_);
        auto recorder = std::make_unique<Recorder>();
        analytics = recorder.get();
        platform::Analytics::SetService(std::move(recorder));
        world = std::make_unique<platform::World>();
        world->MakeCurrent();
        world->services().SetMixer(&mixer);
        for (auto* c : {&menu, &easy, &normal, &hard, &punch}) c->samples.assign(4410, 0.25f);
        menu.name = "music/menu";
        easy.name = "music/easy";
        normal.name = "music/normal";
        hard.name = "music/hard";
        punch.name = "punch/punch01";
        sound.backgroundClip = &menu;
        sound.difficultyEasy = &easy;
        sound.difficultyNormal = &normal;
        sound.difficultyHard = &hard;
        sound.punchAudioClips = {&punch};
        sound.communicationChannel = &channel;
    }

    void TearDown() override {
        world.reset();
    }

    // Frames of the headless back end, mixed silently.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            platform::RawInput raw;
            double dt = 0;
            backend.NextFrame(raw, dt);
            platform::RunFrame(*world, raw, dt);
            backend.OutputAudio(mixer, dt);
        }
    }

    // Builds an object asleep, lets the test fill it, then wakes it as a scene load would.
    template <class F>
    platform::GameObject* Build(const std::string& name, F&& fill) {
        // While building is on, components can be added and their fields set without waking. Wake
        // must come after the fill, or listeners would start with no channel or sound manager.
        world->SetBuilding(true);
        platform::GameObject* o = world->CreateObject(name);
        fill(*o);
        world->SetBuilding(false);
        world->Wake(o);
        return o;
    }

    platform::AudioClipData menu, easy, normal, hard, punch;
    CommunicationChannel channel;
    SoundManager sound;
    platform::Mixer mixer;
    platform::HeadlessBackend backend{kDt};
    // Declared after the clips, channel and mixer, so that it is also destroyed before them should
    // TearDown not have run.
    std::unique_ptr<platform::World> world;
    Recorder* analytics = nullptr;
    platform::MemoryLog log;

private:
    testsupport::TempFolder folder_{"thwackery-audio"};
    const std::filesystem::path dir_ = folder_.path();
};

}  // namespace thwackery::audiotest
