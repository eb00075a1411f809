/*
 * Starts the game and plays one of three runs on it: random steps, given steps, or one level by
 * the bot. StartGame has to come first, since a Player expects a loaded scene. Each run feeds its
 * Player until the steps are used up or Run returns false, and prints lines for the parent process
 * to collect. Finish normally closes it with a "fault" or "end" line and the matching exit code.
 */
#include "tools/explore/Walks.h"

#include <ostream>
#include <random>

#include "config/LevelSettings.h"
#include "level/LevelManager.h"
#include "platform/core/Constants.h"
#include "platform/core/Random.h"
#include "platform/core/Storage.h"
#include "platform/services/App.h"
#include "progression/Persistence.h"
#include "progression/SceneManagerWithParameters.h"
#include "tools/explore/Player.h"
#include "tools/explore/Screen.h"

namespace explore {
namespace {
constexpr float kScreenW = platform::kScreenWidth, kScreenH = platform::kScreenHeight;  // the headless back end's screen
constexpr long kLevelFrames = 60 * 240;           // longer than any level with its balloons and pauses

// A game that quit by itself is a good end and gives 0; only a fault gives 1, which makes
// RunResult::ok false.
int Finish(Player& player, std::ostream& out) {
    if (!player.fault().empty()) {
        out << "fault " << player.fault() << std::endl;
        return 1;
    }
    out << "end " << (player.quit() ? "the game quit" : "steps done") << " after " << player.frames() << " frames" << std::endl;
    return 0;
}

// A wait of any length, short ones most often: a frame, a few, a second, several, most of a level.
long WaitLength(std::mt19937_64& rng) {
    // The ranges are 1, 2 to 10, 30, 60 to 299, 300 to 899 and 900 to 3599 frames, each drawn
    // equally often.
    switch (rng() % 6) {
        case 0: return 1;
        case 1: return 2 + static_cast<long>(rng() % 9);
        case 2: return 30;
        case 3: return 60 + static_cast<long>(rng() % 240);
        case 4: return 300 + static_cast<long>(rng() % 600);
        default: return 900 + static_cast<long>(rng() % 2700);
    }
}

// Out of 100 rolls, 45 tap a shown button, 20 touch anywhere, 7 press back, 5 send the app away,
// 16 wait and 7 switch the bot. With no button shown, the first 45 become touches as well. The
// draws depend on the screen, so a seed repeats its walk only as long as the game shows the same
// buttons.
Step RandomStep(thwackery::GameSession& session, std::mt19937_64& rng, bool botOn) {
    const std::vector<std::string> buttons = ShownButtons(session.world);
    const int roll = static_cast<int>(rng() % 100);
    if (roll < 45 && !buttons.empty()) return Step::Tap(buttons[rng() % buttons.size()]);
    if (roll < 65) {
        std::uniform_real_distribution<float> x(0, kScreenW), y(0, kScreenH);
        return Step::Touch(x(rng), y(rng));
    }
    if (roll < 72) return Step::Just(Step::Kind::Back);
    // The remainder keeps the absence under 400 frames: a length of 900 becomes 100.
    if (roll < 77) return Step::Of(Step::Kind::Away, WaitLength(rng) % 400);
    if (roll < 93) return Step::Of(Step::Kind::Wait, WaitLength(rng));
    if (botOn) return Step::Just(Step::Kind::BotOff);
    return Step::Bot(static_cast<float>(rng() % 11) / 10.0f);
}
}  // namespace

void StartGame(thwackery::GameSession& session, const std::string& dataDir, uint64_t seed, Profile profile,
               const std::string& scene) {
    // Set before the veteran's progress is saved, so that it lands in this run's directory.
    platform::Storage::SetDataDir(dataDir);
    platform::App::SetPlatform(platform::RuntimePlatform::Headless);
    platform::Random::Seed(seed);
    if (profile == Profile::Veteran) {
        const int32_t last = session.content.Asset<thwackery::LevelSettings>("LevelSettings")->LastLevel();
        PlayerProgressionData data;
        data.levelScore.emplace();
        // All levels but the last get a score: with a last level of 30, levels 1 to 29 do.
        for (int32_t level = 1; level < last; ++level) data.levelScore->push_back({level, 1000000});
        // Saved before the first scene loads, so that the game starts with this progress.
        Persistence::Save(data);
    }
    session.LoadFirstScene(scene);
}

int RandomWalk(thwackery::GameSession& session, uint64_t seed, int steps, std::ostream& out) {
    Player player(session, seed, out);
    // A generator of its own, so that choosing steps takes no numbers from the game's.
    std::mt19937_64 rng(seed);
    // Each step is chosen only after the one before has run, from the buttons then on the screen.
    for (int i = 0; i < steps; ++i)
        if (!player.Run(RandomStep(session, rng, player.botPlaying()))) break;
    return Finish(player, out);
}

int GivenSteps(thwackery::GameSession& session, uint64_t seed, const std::vector<Step>& steps, std::ostream& out) {
    Player player(session, seed, out);
    for (const Step& step : steps)
        if (!player.Run(step)) return Finish(player, out);
    // A run that is over has no screen to offer actions from.
    if (player.quit() || !player.fault().empty()) return Finish(player, out);
    // What the screen reached offers: each button, the back key, the app sent away, and in a running level
    // the bot's play to its end and waiting for its end without a tap.
    out << "screen " << ScreenKey(session.world) << std::endl;
    // Each action is written as Format writes a step, so what follows the word "action" can be
    // used as the next step of a longer path.
    for (const std::string& b : ShownButtons(session.world)) out << "action " << Format(Step::Tap(b)) << std::endl;
    out << "action back" << std::endl << "action away 120" << std::endl;
    // Playing and idling are offered only inside a level, as both run until the scene changes.
    if (auto* level = session.world.FindObjectOfType<thwackery::LevelManager>(); level && level->InLevel()) {
        out << "action " << Format(Step::Of(Step::Kind::Play, kLevelFrames)) << std::endl;
        out << "action " << Format(Step::Of(Step::Kind::Idle, kLevelFrames)) << std::endl;
    }
    return Finish(player, out);
}

// The level number serves only the messages; which level is played follows from the scene and
// parameters the game was started with.
int PlayLevel(thwackery::GameSession& session, uint64_t seed, int level, std::ostream& out) {
    Player player(session, seed, out);
    // Play stops at the first scene change, so Settle gives the game time to move on to its
    // results. If either returns false, the run has quit or has a fault, and Finish reports it.
    const bool played = player.Run(Step::Of(Step::Kind::Play, kLevelFrames)) && player.Settle();
    if (played && session.world.scenes().activeName() != "LevelEndsScene")
        out << "fault level " << level << " did not reach its results in " << kLevelFrames << " frames (in "
            << session.world.scenes().activeName() << ")" << std::endl;
    // Returns here because Finish knows only the Player's own faults and would print "end" and
    // return 0.
    if (played && session.world.scenes().activeName() != "LevelEndsScene") return 1;
    out << "level " << level << " " << thwackery::SceneManagerWithParameters::GetParam("levelScore") << std::endl;
    return Finish(player, out);
}

}  // namespace explore
