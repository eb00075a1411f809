// The screens walked as a player walks them, through the real scenes: every scene change destroys the new
// scene's duplicates of the objects kept across loads on its first frame, and the paths below used to
// leave the hierarchy numbered for the scene before (a heap overflow in the ray cast's layouts). After every
// frame the numbering must agree with a fresh walk of the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/level/PlayFixture.h"
#include "tests/platform/HierarchyCheck.h"
#include "tests/ResultText.h"

namespace thwackery::testing {
namespace {
using testsupport::Succeeded;

struct PathStep {
    enum class Kind { Tap, Back } kind;
    std::string path;     // Tap: the UI object
    double seconds = 1;   // how long the screen is left alone after it
};
PathStep Tap(std::string path, double seconds = 1) { return {PathStep::Kind::Tap, std::move(path), seconds}; }
PathStep BackKey(double seconds = 1) { return {PathStep::Kind::Back, "", seconds}; }

struct PlayerPath {
    const char* name;
    std::vector<PathStep> steps;
    const char* endScene;
    const char* shown;   // active at the end ("" for none)
    const char* hidden;  // inactive at the end ("" for none)
};

class PlayerPathsTest : public PlayFixture {
protected:
    // Runs frames for the seconds given; false with the first frame the numbering went wrong.
    bool Frames(double seconds, std::string& problem) {
        for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond); ++i) {
            Step();
            problem = enginetest::HierarchyNumberingProblem(*world);
            if (!problem.empty()) {
                problem = "in " + world->scenes().activeName() + " at frame " + std::to_string(world->time().frameCount) +
                          ": " + problem;
                return false;
            }
        }
        return true;
    }
    // Walks one path from the intro; an assertion ends only this path.
    void Walk(const PlayerPath& path) {
        world->scenes().LoadNow("Intro");
        std::string problem;
        ASSERT_TRUE(Frames(0.1, problem)) << problem;
        for (const PathStep& step : path.steps) {
            if (step.kind == PathStep::Kind::Tap) {
                ASSERT_TRUE(Succeeded(backend->Tap(*world, step.path))) << " in " << world->scenes().activeName();
            } else {
                Back();
            }
            ASSERT_TRUE(Frames(step.seconds, problem)) << problem << " (after " << (step.path.empty() ? "back" : step.path) << ")";
        }
        EXPECT_EQ(world->scenes().activeName(), path.endScene);
        if (*path.shown) {
            EXPECT_TRUE(Active(path.shown)) << path.shown;
        }
        if (*path.hidden) {
            EXPECT_FALSE(Active(path.hidden)) << path.hidden;
        }
    }
    bool Active(const char* path) const {
        platform::GameObject* o = world->Find(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(PlayerPathsTest, EveryScreenChangeKeepsTheSceneNumberedAsItIs) {
    const std::vector<PlayerPath> paths = {
        {"intro, title, the quit dialog's No",
         {Tap("Canvas/NextArea", 0.1), Tap("Canvas/SafeArea/SkipButton"), BackKey(), Tap("Canvas/QuitDialog/Panel/NoButton")},
         "Start", "Canvas/SafeArea/PlayButton", "Canvas/QuitDialog"},
        {"intro skipped, the grid, level 1",
         {Tap("Canvas/SafeArea/SkipButton"), Tap("Canvas/SafeArea/PlayButton"),
          Tap("Canvas/LevelsPanel/LevelsContainer/LevelBlock", 2)},
         "Main_screen", "Canvas/TutorialPanel", ""},
        {"the grid's settings closed with their button",
         {Tap("Canvas/SafeArea/SkipButton"), Tap("Canvas/SafeArea/PlayButton"), Tap("Canvas/ShowSettingsButton"),
          Tap("Canvas/SettingsPanel/Panel/ResumeButton")},
         "LevelSelectionScene", "Canvas/ShowSettingsButton", "Canvas/SettingsPanel/Panel"},
        {"the grid, home to the title and the title's settings",
         {Tap("Canvas/SafeArea/SkipButton"), Tap("Canvas/SafeArea/PlayButton"), Tap("Canvas/HomeButton"),
          Tap("Canvas/SafeArea/SettingsButton"), Tap("Canvas/Settings/Panel/ResumeButton")},
         "Start", "Canvas/SafeArea/PlayButton", "Canvas/Settings/Panel"},
    };
    for (const PlayerPath& path : paths) {
        SCOPED_TRACE(path.name);
        Walk(path);
    }
}

}  // namespace
}  // namespace thwackery::testing
