/*
 * Plays one level in a session that is already open and gathers its figures in one PlayResult from
 * four sources: the analytics end event, the debug log, the power-ups' events, and a look at the
 * loot groups after each frame. The service, the sink, the seed and the level parameter are set
 * before the scene loads; the listeners and the bot come after it, when there are objects to find.
 * The end event sets r.ended, which the backend's feed reads to stop the frames.
 */
#include "tools/balance/Play.h"

#include <memory>

#include "app/Bot.h"
#include "app/FrameLoop.h"
#include "config/LootType.h"
#include "level/LevelManager.h"
#include "level/LootGroup.h"
#include "level/PowerUpManager.h"
#include "platform/core/Constants.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Storage.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/services/Analytics.h"
#include "platform/services/App.h"
#include "progression/SceneManagerWithParameters.h"

namespace balance {
namespace {
using platform::AnalyticsParams;
using platform::AnalyticsResult;

// A matching key whose value is not an int32 is passed over, and a key that is not found gives 0,
// so a detail left out of the event reads as 0 in the result.
int IntParam(const AnalyticsParams& params, const std::string& key) {
    for (const auto& [k, v] : params)
        if (k == key) {
            if (const int32_t* i = std::get_if<int32_t>(&v)) return *i;
        }
    return 0;
}

// Takes the level's end event in place of the file the game would write.
class EndEvent : public platform::AnalyticsService {
public:
    // Keeps a reference and writes straight into Play's result, which is how the feed lambda sees
    // the end of the level.
    explicit EndEvent(PlayResult& r) : r_(r) {}
    AnalyticsResult Standard(platform::StandardEvent kind, const std::string&, const AnalyticsParams& params) override {
        // Other standard events are answered with Ok and change nothing, so they cannot end the
        // play.
        if (kind != platform::StandardEvent::LevelComplete && kind != platform::StandardEvent::LevelFail) return AnalyticsResult::Ok;
        r_.ended = true;
        r_.won = kind == platform::StandardEvent::LevelComplete;
        r_.score = IntParam(params, "score");
        r_.stars = IntParam(params, "stars");
        r_.punchesLeft = IntParam(params, "punchesLeft");
        r_.secondsLeft = IntParam(params, "timeLeft");
        return AnalyticsResult::Ok;
    }
    AnalyticsResult Custom(const std::string&, const AnalyticsParams&) override { return AnalyticsResult::Ok; }

private:
    PlayResult& r_;
};

// Asked only about a type other than None, so whatever is not extra time or extra punches counts
// as a bad pickup.
bool IsGood(thwackery::LootType t) { return t == thwackery::LootType::ExtraTime || t == thwackery::LootType::ExtraPunches; }

}  // namespace

PlayResult Play(thwackery::GameSession& session, const std::string& dataDir, int level, const std::string& skill,
                uint64_t seed, long maxFrames) {
    PlayResult r;
    r.level = level;
    r.skill = skill;
    r.seed = seed;

    platform::Storage::SetDataDir(dataDir);
    platform::App::SetPlatform(platform::RuntimePlatform::Headless);
    platform::App::SetAuthoring(false);
    platform::Analytics::SetService(std::make_unique<EndEvent>(r));
    // The same seed goes to the game's random numbers here and to the bot below, so the seed in a
    // result names both.
    platform::Random::Seed(seed);
    thwackery::SceneManagerWithParameters::SetParam("level", std::to_string(level));
    const std::string comboPrefix = "Combo hits: ";
    const int sink = platform::Debug::AddSink([&](platform::LogLevel, const std::string& line) {
        // rfind from position 0 can match only at the start of the line. "Combo hits: 7" adds one
        // to comboHits, and atoi reads the 7 from offset 12 for bestCombo.
        if (line.rfind(comboPrefix, 0) != 0) return;
        ++r.comboHits;
        r.bestCombo = std::max(r.bestCombo, std::atoi(line.c_str() + comboPrefix.size()));
    });

    platform::HeadlessBackend backend(platform::kFrameStep);
    thwackery::FrameLoop loop(session.world, backend);
    session.LoadFirstScene("Main_screen");
    // Without a manager no listener is added and the power-up counts stay 0.
    if (auto* manager = session.world.FindObjectOfType<thwackery::PowerUpManager>()) {
        for (const platform::Ref<thwackery::PowerUps>& p : manager->powerUps) {
            if (p->Type == thwackery::PowerUpType::GoldenGlove) p->enableAction.AddListener([&r] { ++r.goldenGloves; });
            // A dynamite has two counts because switching it on and setting it off are separate
            // events.
            if (p->Type == thwackery::PowerUpType::Dynamite) {
                p->enableAction.AddListener([&r] { ++r.dynamites; });
                p->onPowerUpAction.AddListener([&r] { ++r.dynamitesSetOff; });
            }
        }
    }
    thwackery::Bot bot(std::stof(skill), seed);
    backend.SetFeed([&](uint64_t frame) { return !r.ended && static_cast<long>(frame) <= maxFrames; });
    loop.addInput = [&](platform::RawInput& raw, double dt) { bot.AddTo(raw, session.world, dt); };

    // The lawn's pickups, looked up until play begins (the lawn is built by then) and then watched frame by frame.
    std::vector<std::pair<platform::Ref<thwackery::LootGroup>, thwackery::LootType>> shown;
    std::vector<thwackery::LootGroup*> groups;
    // If there is no level manager, lawnKnown never turns true and no pickup is counted.
    const auto* manager = session.world.FindObjectOfType<thwackery::LevelManager>();
    bool lawnKnown = false;
    while (loop.Frame()) {
        ++r.frames;
        if (!lawnKnown) {
            // Until play begins the list is built anew each frame, so the remembered type equals
            // the current one and nothing is counted below. The last build, on the frame InLevel
            // turns true, is the starting point for the changes that follow.
            session.world.FindObjectsOfType(groups);
            shown.clear();
            for (thwackery::LootGroup* g : groups) shown.push_back({{g, g->lifeWatch()}, g->lootDefinition.lootType});
            lawnKnown = manager && manager->InLevel();
        }
        for (auto& [group, before] : shown) {
            const thwackery::LootGroup* g = group.get();
            // A group that no longer exists is skipped and its entry stays in the list.
            if (!g) continue;
            const thwackery::LootType now = g->lootDefinition.lootType;
            // Only the step from None to a type counts, so a pickup that stays for many frames
            // counts once: None, ExtraTime, ExtraTime, None, ExtraTime adds 2 to goodPickups.
            if (before == thwackery::LootType::None && now != thwackery::LootType::None) ++(IsGood(now) ? r.goodPickups : r.badPickups);
            before = now;
        }
    }
    // The sink's lambda refers to r and comboPrefix, which are locals here, so it has to go before
    // they do.
    platform::Debug::RemoveSink(sink);
    return r;
}

}  // namespace balance
