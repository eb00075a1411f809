// SceneManagerWithParameters: the process-wide parameter table and scene loads by name.
#include "progression/SceneManagerWithParameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace thwackery {
namespace {

// Exercises the shared parameter table and the loading of scenes by name in a small real world.
// The scene builder notes each scene it is asked to build and gives it one root object, so the
// tests can tell what was loaded and what is still there. Load only records a request, and the
// scene changes when Frame runs, so a test must call Frame before it looks at the result.
// Parameters, in contrast, can be read at once.
class SceneManagerWithParametersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table outlives each fixture, so without this reset the entries of an earlier test
        // would remain and the test for a null table would depend on test order.
        SceneManagerWithParameters::ResetForTests();
        world.MakeCurrent();
        world.SetSceneBuilder([this](platform::World& w, const std::string& name) {
            built.push_back(name);
            w.CreateObject(name + " root");
        });
    }
    // Advances the world by one frame of a sixtieth of a second without input, which is enough to
    // carry out a pending load.
    void Frame() { world.Frame(platform::RawInput{}, 1.0 / 60.0); }
    platform::World world;
    std::vector<std::string> built;
};

TEST_F(SceneManagerWithParametersTest, BeforeAnySetParamThereIsNoTableAndEveryKeyReadsEmpty) {
    EXPECT_EQ(SceneManagerWithParameters::GetSceneParameters(), nullptr);
    // Reading a key before the table exists gives an empty string, the same answer as for an
    // unknown key.
    EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), "");
}

TEST_F(SceneManagerWithParametersTest, SetParamInsertsOrOverwritesOneEntryPerKey) {
    SceneManagerWithParameters::SetParam("level", "3");
    SceneManagerWithParameters::SetParam("rewardKey", "noReward");
    SceneManagerWithParameters::SetParam("level", "4");
    const auto* table = SceneManagerWithParameters::GetSceneParameters();
    ASSERT_NE(table, nullptr);
    // Three calls but two entries: the second "level" replaced the first.
    EXPECT_EQ(table->size(), 2u);
    EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), "4");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("Level"), "") << "keys are case-sensitive";
    // The table is shared, not a copy.
    SceneManagerWithParameters::SetParam("punchesLeft", "0");
    // The pointer was fetched before this entry was added, and it still sees it.
    EXPECT_EQ(table->size(), 3u);
}

TEST_F(SceneManagerWithParametersTest, LoadsHappenAtTheEndOfTheFrameAndParametersOutliveThem) {
    SceneManagerWithParameters::Load("Start");
    EXPECT_TRUE(built.empty()) << "a load is a request carried out at the end of the frame";
    Frame();
    EXPECT_EQ(built, std::vector<std::string>{"Start"});
    // The name is set by the load itself, so it is checked after the frame.
    EXPECT_EQ(SceneManagerWithParameters::GetActiveSceneName(), "Start");

    SceneManagerWithParameters::Load("Main_screen", "level", "7");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), "7") << "the parameter is written before the load";
    Frame();
    SceneManagerWithParameters::Load("LevelEndsScene");
    Frame();
    SceneManagerWithParameters::Load("LevelSelectionScene", LoadSceneMode::Single);
    Frame();
    EXPECT_EQ(built, (std::vector<std::string>{"Start", "Main_screen", "LevelEndsScene", "LevelSelectionScene"}));
    // Two further loads without parameters have run since the value was set.
    EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), "7") << "entries live across any number of loads";
    // A single-mode load replaced the previous scene's objects.
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.roots().front()->name, "LevelSelectionScene root");
}

TEST_F(SceneManagerWithParametersTest, AnAdditiveLoadKeepsTheLoadedSceneAndItsName) {
    SceneManagerWithParameters::Load("Start");
    Frame();
    SceneManagerWithParameters::Load("Overlay", "testLevel", "2", LoadSceneMode::Additive);
    Frame();
    // One root from each scene: "Start root" stays when "Overlay root" is added.
    EXPECT_EQ(world.roots().size(), 2u);
    EXPECT_EQ(SceneManagerWithParameters::GetActiveSceneName(), "Start");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("testLevel"), "2");
}

}  // namespace
}  // namespace thwackery
