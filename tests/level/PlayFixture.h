// PlayFixture: the shipped content loaded once, and a fresh headless world per test that loads a scene,
// steps frames and touches the screen through the headless back end. Tests that need a level, mix or
// switch the shipped content does not have point the level controller at catalogues of their own
// between loading the play scene and its first frame.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/GameSettings.h"
#include "config/LevelSettings.h"
#include "config/MolesSettings.h"
#include "config/TutorialsObject.h"
#include "app/GameTypes.h"
#include "level/HoleAndMoleBehavior.h"
#include "level/LevelManager.h"
#include "platform/Frame.h"
#include "platform/services/Analytics.h"
#include "platform/services/App.h"
#include "platform/render/Camera.h"
#include "platform/content/Content.h"
#include "platform/core/Context.h"
#include "platform/core/Debug.h"
#include "platform/audio/Mixer.h"
#include "platform/physics/Physics.h"
#include "platform/core/Random.h"
#include "platform/core/Storage.h"
#include "platform/ui/Ui.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "progression/SceneManagerWithParameters.h"
#include "tests/TempFolder.h"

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
    // The sends of one kind ("level_start", "custom"...), oldest first.
    std::vector<Sent> OfKind(const std::string& kind) const {
        std::vector<Sent> out;
        for (const auto& s : sent)
            if (s.kind == kind) out.push_back(s);
        return out;
    }
};

// A lawn entry at (x, y).
inline LevelObjectPosition At(float x, float y, LevelObjectType type = LevelObjectType::HoleAndMole) {
    LevelObjectPosition p;
    p.position = {x, y};
    p.type = type;
    return p;
}

// n holes in two rows across the visible lawn, far enough apart that their moles never overlap on screen.
inline std::vector<LevelObjectPosition> HoleRows(int n) {
    std::vector<LevelObjectPosition> out;
    for (int i = 0; i < n; ++i) {
        int row = i / 5, col = i % 5;
        out.push_back(At(-2.4f + 1.2f * static_cast<float>(col), row == 0 ? -1.1f : 0.45f));
    }
    return out;
}

class PlayFixture : public ::testing::Test {
public:
    // A binary fraction of a second: game time adds up exactly, so waits end on predictable frames.
    static constexpr double kDt = 1.0 / 64.0;
    static constexpr int kFramesPerSecond = 64;

    // Loaded once for the test binary; every test's context registers the types and makes it current.
    static platform::Content& SharedContent() {
        RegisterGameTypes();
        static std::unique_ptr<platform::Content> content = [] {
            auto c = std::make_unique<platform::Content>(THWACKERY_CONTENT_DIR);
            c->Open();
            return c;
        }();
        content->MakeCurrent();
        return *content;
    }

protected:
    void SetUp() override {
        caseContext_ = std::make_unique<platform::Context>();  // a fresh one for every case of a table too
        log.memory = std::make_unique<platform::MemoryLog>();
        missingScene.clear();
        requestedScene.clear();
        paramsAtRequest.clear();
        dataDir_.emplace("thwackery-play");
        platform::Storage::SetDataDir(dataDir_->path());
        platform::App::SetPlatform(platform::RuntimePlatform::Headless);
        auto recorder = std::make_unique<RecordingAnalytics>();
        analytics = recorder.get();
        platform::Analytics::SetService(std::move(recorder));
        platform::Random::Seed(1234);
        content = &SharedContent();
        backend = std::make_unique<platform::HeadlessBackend>(kDt);
        world = std::make_unique<platform::World>();
        world->MakeCurrent();
        world->services().SetAtlas(&content->atlas());
        world->services().SetFont(&content->font());
        world->services().SetMixer(&mixer);
        // Every request is recorded with the scene parameters of that moment; a scene the content lacks is
        // recorded in missingScene and leaves the world empty.
        world->scenes().SetBuilder([this](platform::World& w, const std::string& name) {
            requestedScene = name;
            if (auto* params = SceneManagerWithParameters::GetSceneParameters()) paramsAtRequest = *params;
            if (keepScene_) return;
            if (!std::filesystem::exists(content->dir() / "scenes" / (name + ".json"))) {
                missingScene = name;
                return;
            }
            content->BuildScene(w, name);
            HandOwnCatalogues(w);
        });
        keepScene_ = false;
        ownCatalogues_ = false;
        // Copies of the shipped catalogues a test may change and hand to the level controller.
        levels = *content->Asset<LevelSettings>("LevelSettings");
        moles = *content->Asset<MolesSettings>("MolesSettings");
        settings = *content->Asset<GameSettings>("GameSettings");
        difficulty = *content->Asset<DifficultyObject>("DifficultyEasy");
    }

    // A second run of the app on the same data folder: the world goes, and fresh process state comes with a new
    // context; the caller makes the next world.
    void StartNewRun() {
        world.reset();
        log.memory.reset();
        caseContext_ = std::make_unique<platform::Context>();
        log.memory = std::make_unique<platform::MemoryLog>();
        platform::Storage::SetDataDir(dataDir_->path());
        platform::App::SetPlatform(platform::RuntimePlatform::Headless);
        content = &SharedContent();
    }

    // A fresh world and fresh catalogue copies, for the next case of a table.
    void Reset() {
        TearDown();
        SetUp();
    }

    void TearDown() override {
        world.reset();
        log.memory.reset();
        caseContext_.reset();
        dataDir_.reset();
    }

    // Loads the play scene with the scene parameters set as given (an empty value leaves the key out);
    // its components are awake and its first frame has not run yet.
    LevelManager& LoadPlayScene(const std::string& level, const std::string& reward = "noReward",
                                const std::string& testLevel = "") {
        if (!reward.empty()) SceneManagerWithParameters::SetParam("rewardKey", reward);
        if (!level.empty()) SceneManagerWithParameters::SetParam("level", level);
        if (!testLevel.empty()) SceneManagerWithParameters::SetParam("testLevel", testLevel);
        world->scenes().LoadNow("Main_screen");
        requestedScene.clear();
        paramsAtRequest.clear();
        LevelManager* lm = world->FindObjectOfType<LevelManager>();
        if (!lm) throw std::runtime_error("the play scene has no LevelManager");
        return *lm;
    }

    // Loads the play scene for a shipped level and runs its first frame (the start sequence).
    LevelManager& StartLevel(int level, const std::string& reward = "noReward",
                             const std::function<void(LevelManager&)>& configure = {}) {
        LevelManager& lm = LoadPlayScene(std::to_string(level), reward);
        if (configure) configure(lm);
        Step();
        return lm;
    }

    // Plays one level of the test's own: `level` replaces the catalogue, with the fixture's copy of the
    // easy difficulty unless it names another; the level controller uses the fixture's game settings,
    // mole catalogue and no tutorials. `configure` may change the controller further before its first frame.
    LevelManager& StartCustomLevel(LevelDefinition level, const std::function<void(LevelManager&)>& configure = {},
                                   const std::string& reward = "noReward") {
        if (!level.difficulty) level.difficulty = &difficulty;
        levels.levels = {level};
        LevelManager& lm = LoadPlayScene(std::to_string(level.level), reward);
        ownCatalogues_ = true;
        HandOwnCatalogues(*world);
        if (configure) configure(lm);
        Step();
        return lm;
    }

    // A plain level of the test's own: 20 seconds, three holes of the plainest mole, no balloon.
    LevelManager& StartPlainLevel(int number = 2) {
        return StartCustomLevel(Level(number, 20, 2, Only(MoleType::Dumb), HoleRows(3)));
    }

    // Tutorial balloons of the test's own for the given level numbers, each with the shipped first balloon's
    // picture; a test keeps them and hands them to its controller (`lm.tutorials = &balloons`).
    TutorialsObject BalloonsFor(std::initializer_list<int32_t> numbers) const {
        const platform::Sprite picture = content->Asset<TutorialsObject>("TutorialsObject")->tutorials.at(0).balloon;
        TutorialsObject balloons;
        for (int32_t n : numbers) balloons.tutorials.push_back({n, picture});
        return balloons;
    }

    // After StartCustomLevel, the level controller of every play scene built later (a restart) gets the test's
    // catalogues too.
    void HandOwnCatalogues(platform::World& w) {
        if (!ownCatalogues_) return;
        LevelManager* lm = w.FindObjectOfType<LevelManager>();
        if (!lm) return;
        lm->levelSettings = &levels;
        lm->molesSettings = &moles;
        lm->gameSettings = &settings;
        lm->tutorials = &noTutorials;
    }

    // From now on a scene load leaves the loaded objects in place (the request is still recorded in
    // requestedScene), so a test can watch the lawn after the end-of-level transition.
    void KeepSceneOnLoad() {
        keepScene_ = true;
        world->afterRender.AddListener([w = world.get()] {
            if (!w->scenes().hasPending()) return;
            for (platform::GameObject* root : w->roots()) w->DontDestroyOnLoad(root);
        });
    }

    // A level of the test's own: countdown, stay time, mix and layout.
    static LevelDefinition Level(int number, int countdown, float stay, std::vector<MoleTypeDefinition> mix,
                                 std::vector<LevelObjectPosition> layout) {
        LevelDefinition l;
        l.level = number;
        l.countdownStart = countdown;
        l.stayOutsideTime = stay;
        l.molesDefinitions = std::move(mix);
        l.levelObjectPositions = std::move(layout);
        return l;
    }
    static std::vector<MoleTypeDefinition> Only(MoleType kind) { return {{kind, 100.0f}}; }

    // Frames of the headless back end: its fixed screen and step, its touches lifting on the next frame,
    // its silent mixing.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            platform::RawInput raw;
            double dt = 0;
            backend->NextFrame(raw, dt);
            platform::RunFrame(*world, raw, dt);
            backend->OutputAudio(mixer, dt);
        }
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * kFramesPerSecond + 0.5)); }

    // A touch that begins on the next frame (which this runs) and ends on the one after.
    void Touch(float x, float y) {
        backend->Touch(x, y);
        Step();
    }
    void Touch(platform::Vec2 p) { Touch(p.x, p.y); }
    // Queues raw events for the next frame.
    void Down(long finger, float x, float y) { backend->Pointer(platform::PointerEvent::Kind::Down, finger, x, y); }
    void Move(long finger, float x, float y) { backend->Pointer(platform::PointerEvent::Kind::Move, finger, x, y); }
    void Up(long finger, float x, float y) { backend->Pointer(platform::PointerEvent::Kind::Up, finger, x, y); }
    void Back() { backend->Back(); }

    // The screen point over a hole's mole hit area.
    platform::Vec2 ScreenPointOf(const HoleAndMoleBehavior& hole) const {
        auto* box = hole.mole->gameObject().GetComponent<platform::BoxCollider>();
        platform::Vec3 c, s;
        box->WorldBox(c, s);
        platform::Vec3 p = platform::Camera::main()->WorldToScreenPoint(c);
        return {p.x, p.y};
    }
    // The screen point of a world point.
    static platform::Vec2 ScreenPointOf(platform::Vec3 world) {
        platform::Vec3 p = platform::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // The screen point at the centre of a UI object.
    static platform::Vec2 ScreenPointOf(const platform::GameObject& ui) {
        platform::Rect r = platform::Ui::ScreenRect(ui);
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    // Steps until the hole's mole is fully up (at most the given seconds); false when it never rose.
    bool WaitUntilUp(const HoleAndMoleBehavior& hole, double maxSeconds = 10) {
        for (int i = 0; i < static_cast<int>(maxSeconds * kFramesPerSecond); ++i) {
            if (hole.isOutside && !hole.hitted) return true;
            Step();
        }
        return hole.isOutside && !hole.hitted;
    }
    // Steps until every hole of the level has a mole fully up; false when that does not happen in time.
    bool WaitUntilAllUp(const LevelManager& lm, double maxSeconds = 10) {
        for (int i = 0; i < static_cast<int>(maxSeconds * kFramesPerSecond); ++i) {
            bool all = true;
            for (auto* h : lm.HoleAndMoles()) all = all && h->isOutside && !h->hitted;
            if (all) return true;
            Step();
        }
        return false;
    }
    // Steps until the condition holds, at most the given seconds; false when it never did.
    bool StepUntil(const std::function<bool()>& condition, double maxSeconds = 10) {
        for (int i = 0; i < static_cast<int>(maxSeconds * kFramesPerSecond); ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }

    // Steps until some hole's mole has been fully up for a quarter of a second (its rise is over) and
    // returns that hole; null when none is within the given seconds.
    HoleAndMoleBehavior* WaitForRisenMole(const LevelManager& lm, double maxSeconds = 10) {
        std::vector<int> upFrames(lm.HoleAndMoles().size(), 0);
        for (int i = 0; i <= static_cast<int>(maxSeconds * kFramesPerSecond); ++i) {
            for (std::size_t k = 0; k < upFrames.size(); ++k) {
                HoleAndMoleBehavior* h = lm.HoleAndMoles()[k];
                upFrames[k] = h->isOutside && !h->hitted ? upFrames[k] + 1 : 0;
                if (upFrames[k] > kRiseFrames) return h;
            }
            Step();
        }
        return nullptr;
    }
    // Punches risen moles, one touch a frame, until the score reaches `target`; false when time runs out.
    bool PunchUntilScore(LevelManager& lm, int target, double maxSeconds = 60) {
        std::vector<int> upFrames(lm.HoleAndMoles().size(), 0);
        for (int i = 0; i < static_cast<int>(maxSeconds * kFramesPerSecond) && lm.Score() < target && !lm.LevelEnded(); ++i) {
            HoleAndMoleBehavior* pick = nullptr;
            for (std::size_t k = 0; k < upFrames.size(); ++k) {
                HoleAndMoleBehavior* h = lm.HoleAndMoles()[k];
                upFrames[k] = h->isOutside && !h->hitted ? upFrames[k] + 1 : 0;
                if (!pick && upFrames[k] > kRiseFrames) pick = h;
            }
            if (pick) Touch(ScreenPointOf(*pick));
            else Step();
        }
        return lm.Score() >= target;
    }
    static constexpr int kRiseFrames = 16;  // a mole's rise animation is over after this many frames

    // A scene object by path ("Canvas/PauseButton"); a test failure when there is none.
    platform::GameObject& Obj(std::string_view path) const {
        platform::GameObject* o = world->Find(path);
        if (!o) throw std::runtime_error("the scene has no object " + std::string(path));
        return *o;
    }
    template <class T>
    T& Get(std::string_view path) const {
        T* c = Obj(path).GetComponent<T>();
        if (!c) throw std::runtime_error(std::string(path) + " lacks the component asked for");
        return *c;
    }
    static std::string SpriteId(platform::Sprite s) { return s ? s->id : ""; }
    // A point of the sky in the top-left corner, where no hit area ever is.
    static constexpr platform::Vec2 kSky{15, 1065};

    // The names of the clips played since the last call.
    std::vector<std::string> PlayedClips() {
        std::vector<std::string> out;
        for (auto& r : mixer.TakePlayLog()) out.push_back(r.clip);
        return out;
    }
    std::vector<platform::Mixer::PlayRecord> PlayLog() { return mixer.TakePlayLog(); }

    platform::Content* content = nullptr;
    std::unique_ptr<platform::HeadlessBackend> backend;
    std::unique_ptr<platform::World> world;
    platform::Mixer mixer{44100};
    RecordingAnalytics* analytics = nullptr;
    // The debug log of the current case, listening in the case's own context.
    struct CaseLog {
        std::unique_ptr<platform::MemoryLog> memory;
        bool contains(std::string_view line) const { return memory->contains(line); }
        const std::vector<std::string>& lines() const { return memory->lines(); }
        void clear() { memory->clear(); }
    } log;
    std::string missingScene;                            // a requested scene the content lacks
    std::string requestedScene;                          // the last scene requested since the play scene loaded
    std::map<std::string, std::string> paramsAtRequest;  // the scene parameters when it was requested

    // The test's own catalogues (copies of the shipped ones until a test changes them).
    LevelSettings levels;
    MolesSettings moles;
    GameSettings settings;
    DifficultyObject difficulty;
    TutorialsObject noTutorials;

private:
    std::unique_ptr<platform::Context> caseContext_;
    std::optional<testsupport::TempFolder> dataDir_;
    bool keepScene_ = false;
    bool ownCatalogues_ = false;  // StartCustomLevel's catalogues go to every play scene built after it
};

}  // namespace thwackery::testing
