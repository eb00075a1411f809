// The whole game headless, as a player goes through it: intro, title, level grid, a won level and its
// results, the next level lost and replayed after a rewarded advert, the pause menu's restart and exit,
// the last level won, and a second run on the same data folder that shows the stored stars and unlocks.
#include <gtest/gtest.h>

#include "app/Bot.h"
#include "progression/LevelBlock.h"
#include "tests/level/PlayFixture.h"
#include "tests/ResultText.h"

namespace thwackery::testing {
namespace {
using testsupport::Succeeded;

class FullGameTest : public PlayFixture {
protected:
    // A touch at the centre of an active UI object, as the input script's tap makes it.
    void Tap(const std::string& path) {
        ASSERT_TRUE(Succeeded(backend->Tap(*world, path))) << " in " << world->scenes().activeName();
        Step(2);
    }
    bool ReachScene(const std::string& name, double maxSeconds) {
        return StepUntil([&] { return world->scenes().activeName() == name; }, maxSeconds);
    }
    // The bot plays until the scene changes (the level's end hands over to the results).
    void PlayWithBot(double maxSeconds) {
        Bot bot(1.0f, 3);
        const std::string scene = world->scenes().activeName();
        for (int i = 0; i < static_cast<int>(maxSeconds * kFramesPerSecond) && world->scenes().activeName() == scene; ++i) {
            for (const auto& e : bot.Play(*world, kDt)) {
                if (e.kind == platform::PointerEvent::Kind::Down) Down(e.id, e.x, e.y);
                else Up(e.id, e.x, e.y);
            }
            Step();
        }
    }
    LevelManager* Level() { return world->FindObjectOfType<LevelManager>(); }
    std::vector<LevelBlock*> Blocks() { return world->FindObjectsOfType<LevelBlock>(); }
};

TEST_F(FullGameTest, FromTheIntroToTheLastLevelAndBackWithTheProgressKept) {
    world->scenes().LoadNow("Intro");
    Step();
    Tap("Canvas/SafeArea/SkipButton");
    ASSERT_TRUE(ReachScene("Start", 5));

    Tap("Canvas/SafeArea/PlayButton");
    ASSERT_TRUE(ReachScene("LevelSelectionScene", 5));
    Step(2);  // the grid is built before the scene's first frame
    auto blocks = Blocks();
    ASSERT_GE(blocks.size(), 30u);
    EXPECT_TRUE(blocks[0]->IsUnlocked());
    EXPECT_FALSE(blocks[1]->IsUnlocked()) << "a fresh player has only level 1";

    // Level 1, won by the bot after its tutorial balloon.
    Tap("Canvas/LevelsPanel/LevelsContainer/LevelBlock");
    ASSERT_TRUE(ReachScene("Main_screen", 5));
    EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), "1");
    Tap("Canvas/TutorialPanel/PlayButton");
    PlayWithBot(60);
    ASSERT_EQ(world->scenes().activeName(), "LevelEndsScene");
    EXPECT_TRUE(log.contains("LevelComplete: Ok"));
    StepSeconds(3.5);  // the stars have landed
    ASSERT_TRUE(world->Find("Canvas/WonPanel")->activeInHierarchy());

    // Next level: level 2, lost by not playing; the time offer's rewarded advert buys three seconds.
    Tap("Canvas/WonPanel/NextButton");
    ASSERT_TRUE(ReachScene("Main_screen", 5));
    EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), "2");
    Step();  // the level starts before the scene's first frame
    const int32_t countdown2 = Level()->CurrentCountdown();
    ASSERT_TRUE(ReachScene("LevelEndsScene", countdown2 + 5));
    EXPECT_TRUE(log.contains("LevelFail: Ok"));
    StepSeconds(1);
    ASSERT_TRUE(world->Find("Canvas/FailedPanel")->activeInHierarchy());
    Tap("Canvas/FailedPanel/Offers/WatchAdTime");
    ASSERT_TRUE(ReachScene("Main_screen", 30));
    EXPECT_TRUE(log.contains("Player finished watching the video ad and is being rewarded with extra time or punches."));
    EXPECT_EQ(SceneManagerWithParameters::GetParam("rewardKey"), "rewardTime");
    Step();
    EXPECT_EQ(Level()->CurrentCountdown(), countdown2 + 3);

    // The pause menu: restart (confirmed) starts the level again without the bonus; exit leaves to the grid.
    Step(2);
    Tap("Canvas/PauseButton");
    ASSERT_TRUE(Level()->IsPaused());
    Tap("Canvas/PauseMenu/Panel/RestartButton");
    Tap("Canvas/AreYouSure/Panel/YesButton");
    ASSERT_TRUE(StepUntil([&] { return Level() && Level()->CurrentCountdown() == countdown2 && !Level()->IsPaused(); }, 5));
    EXPECT_EQ(SceneManagerWithParameters::GetParam("rewardKey"), "noReward");
    Step(2);
    Tap("Canvas/PauseButton");
    Tap("Canvas/PauseMenu/Panel/ExitButton");
    Tap("Canvas/AreYouSure/Panel/YesButton");
    ASSERT_TRUE(ReachScene("LevelSelectionScene", 5));
    EXPECT_TRUE(log.contains("LevelQuit: Ok"));

    // The last level, won, leads to the closing scene.
    const int last = content->Asset<LevelSettings>("LevelSettings")->LastLevel();
    SceneManagerWithParameters::SetParam("rewardKey", "noReward");
    SceneManagerWithParameters::SetParam("level", std::to_string(last));
    world->scenes().LoadNow("Main_screen");
    Step();
    if (world->Find("Canvas/TutorialPanel")->activeInHierarchy()) Tap("Canvas/TutorialPanel/PlayButton");
    PlayWithBot(120);
    ASSERT_EQ(world->scenes().activeName(), "LevelEndsScene");
    StepSeconds(3.5);
    ASSERT_TRUE(world->Find("Canvas/WonPanel")->activeInHierarchy()) << "the bot wins the last level";
    Tap("Canvas/WonPanel/NextButton");
    ASSERT_TRUE(ReachScene("EndOfLastLevelScene", 5));

    // A second run on the same data folder: the grid shows level 1's stars and level 2 unlocked.
    StartNewRun();
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    world->services().SetAtlas(&content->atlas());
    world->services().SetFont(&content->font());
    world->services().SetMixer(&mixer);
    world->scenes().SetBuilder([this](platform::World& w, const std::string& name) { content->BuildScene(w, name); });
    world->scenes().LoadNow("LevelSelectionScene");
    Step(2);
    blocks = Blocks();
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_TRUE(blocks[1]->IsUnlocked()) << "level 1 was won";
    platform::GameObject* star1 = world->Find("Canvas/LevelsPanel/LevelsContainer/LevelBlock/Star1");
    ASSERT_NE(star1, nullptr);
    auto* image = star1->GetComponent<platform::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->id, "ui/star_filled");
}

}  // namespace
}  // namespace thwackery::testing
