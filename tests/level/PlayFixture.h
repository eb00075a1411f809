// PlayFixture: the shipped content loaded once, and a fresh headless world per test that loads a scene,
// steps frames and touches the screen as the headless back end does.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level/GameTypes.h"
#include "level/HoleAndMoleBehavior.h"
#include "level/LevelManager.h"
#include "platform/Analytics.h"
#include "platform/App.h"
#include "platform/Camera.h"
#include "platform/Content.h"
#include "platform/Debug.h"
#include "platform/Mixer.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Storage.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "progression/SceneManagerWithParameters.h"

namespace thwackery::testing {

// Collects analytics sends instead of writing them.
class RecordingAnalytics : public platform::AnalyticsService {
public:
    struct Sent {
        std::string kind, name;
        platform::AnalyticsParams params;
    };
    std::vector<Sent> sent;
    platform::AnalyticsResult Standard(platform::StandardEvent kind, const std::string& argument,
                                       const platform::AnalyticsParams& params) override {
        sent.push_back({platform::StandardEventName(kind), argument, params});
        return platform::AnalyticsResult::Ok;
    }
    platform::AnalyticsResult Custom(const std::string& name, const platform::AnalyticsParams& params) override {
        sent.push_back({"custom", name, params});
        return platform::AnalyticsResult::Ok;
    }
};

class PlayFixture : public ::testing::Test {
public:
    static constexpr double kDt = 1.0 / 60.0;

    static platform::Content& SharedContent() {
        static std::unique_ptr<platform::Content> content = [] {
            RegisterGameTypes();
            auto c = std::make_unique<platform::Content>(THWACKERY_CONTENT_DIR);
            c->Open();
            return c;
        }();
        content->MakeCurrent();
        return *content;
    }

protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("thwackery-play-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        platform::Storage::SetDataDir(dataDir_);
        platform::App::ResetForTests();
        platform::App::SetPlatform(platform::RuntimePlatform::Headless);
        SceneManagerWithParameters::ResetForTests();
        auto recorder = std::make_unique<RecordingAnalytics>();
        analytics = recorder.get();
        platform::Analytics::SetService(std::move(recorder));
        platform::Random::Seed(1234);
        content = &SharedContent();
        world = std::make_unique<platform::World>();
        world->MakeCurrent();
        world->atlas = &content->atlas();
        world->font = &content->font();
        world->mixer = &mixer;
        world->SetSceneBuilder([this](platform::World& w, const std::string& name) {
            if (!std::filesystem::exists(content->dir() / "scenes" / (name + ".json"))) {
                missingScene = name;
                return;
            }
            content->BuildScene(w, name);
        });
    }

    void TearDown() override {
        world.reset();
        platform::Analytics::SetService(nullptr);
        platform::Storage::ResetDataDir();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // Loads the play scene for a level and runs its first frame (the start sequence).
    LevelManager& StartLevel(int level, const std::string& reward = "noReward") {
        SceneManagerWithParameters::SetParam("rewardKey", reward);
        SceneManagerWithParameters::SetParam("level", std::to_string(level));
        world->LoadSceneNow("Main_screen");
        Step();
        LevelManager* lm = world->FindObjectOfType<LevelManager>();
        EXPECT_NE(lm, nullptr);
        return *lm;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            platform::RawInput raw;
            raw.pointers = std::move(next_);
            next_.clear();
            raw.screenW = 1920;
            raw.screenH = 1080;
            raw.backPressed = back_;
            back_ = false;
            world->Frame(raw, kDt);
        }
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kDt + 0.5)); }

    // A touch that begins on the next frame and ends on the one after.
    void Touch(float x, float y) {
        long id = nextFinger_++;
        next_.push_back({platform::PointerEvent::Kind::Down, id, x, y});
        Step();
        next_.push_back({platform::PointerEvent::Kind::Up, id, x, y});
    }
    void Down(long finger, float x, float y) { next_.push_back({platform::PointerEvent::Kind::Down, finger, x, y}); }
    void Back() { back_ = true; }

    // The screen point over a hole's mole hit area.
    platform::Vec2 ScreenPointOf(const HoleAndMoleBehavior& hole) const {
        auto* box = hole.mole->gameObject().GetComponent<platform::BoxCollider>();
        platform::Vec3 c, s;
        box->WorldBox(c, s);
        platform::Vec3 p = platform::Camera::main()->WorldToScreenPoint(c);
        return {p.x, p.y};
    }
    // Steps until the hole's mole is fully up (at most the given seconds); false when it never rose.
    bool WaitUntilUp(const HoleAndMoleBehavior& hole, double maxSeconds = 10) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
            if (hole.isOutside && !hole.hitted) return true;
            Step();
        }
        return false;
    }

    platform::Content* content = nullptr;
    std::unique_ptr<platform::World> world;
    platform::Mixer mixer{44100};
    RecordingAnalytics* analytics = nullptr;
    platform::MemoryLog log;
    std::string missingScene;

private:
    std::filesystem::path dataDir_;
    std::vector<platform::PointerEvent> next_;
    bool back_ = false;
    long nextFinger_ = 500;
};

}  // namespace thwackery::testing
