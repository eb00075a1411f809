// SceneManagerWithParameters: the process-wide parameter table and scene loads by name.
#include "progression/SceneManagerWithParameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Frame.h"
#include "platform/core/World.h"

namespace thwackery {
namespace {

// Supplies a world whose scene builder notes each scene name in `built` and creates one root
// object per scene. Tests can then see which scenes were built, in what order, and which objects
// survived a load.
class SceneManagerWithParametersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The functions under test are static and take no world, so the one they act on has to be
        // made current first.
        world.MakeCurrent();
        world.scenes().SetBuilder([this](platform::World& w, const std::string& name) {
            built.push_back(name);
            w.CreateObject(name + " root");
        });
    }
    // Runs one whole frame of a sixtieth of a second with empty input. Requested scene loads are
    // carried out only when a frame ends, so tests call this after each load.
    void Frame() { platform::RunFrame(world, platform::RawInput{}, 1.0 / 60.0); }
    platform::World world;
    std::vector<std::string> built;
};

// GetParam gives an empty string when there is no table, which looks the same as a key stored with
// empty text. Only the null table pointer tells the two apart.
TEST_F(SceneManagerWithParametersTest, BeforeAnySetParamThereIsNoTableAndEveryKeyReadsEmpty) {
    EXPECT_EQ(SceneManagerWithParameters::GetSceneParameters(), nullptr);
    EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), "");
}

TEST_F(SceneManagerWithParametersTest, SetParamInsertsOrOverwritesOneEntryPerKey) {
    SceneManagerWithParameters::SetParam("level", "3");
    SceneManagerWithParameters::SetParam("rewardKey", "noReward");
    SceneManagerWithParameters::SetParam("level", "4");
    const auto* table = SceneManagerWithParameters::GetSceneParameters();
    ASSERT_NE(table, nullptr);
    // Three calls but two keys, since the second "level" replaced the first.
    EXPECT_EQ(table->size(), 2u);
    EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), "4");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("Level"), "") << "keys are case-sensitive";
    // The table is shared, not a copy.
    SceneManagerWithParameters::SetParam("punchesLeft", "0");
    // The pointer was taken before this insertion and sees it, so a caller holding the table
    // follows later changes.
    EXPECT_EQ(table->size(), 3u);
}

// The entire text must be a number; nothing is trimmed and no valid leading part is used, so "12a"
// gives no value rather than 12. Leading zeros do not mean octal: "007" is 7. One step past either
// 32-bit limit also gives no value instead of wrapping round.
TEST_F(SceneManagerWithParametersTest, GetIntParamReadsOnlyAWholeDecimal32BitNumber) {
    EXPECT_EQ(SceneManagerWithParameters::GetIntParam("level"), std::nullopt) << "no table yet";
    SceneManagerWithParameters::SetParam("rewardKey", "noReward");
    EXPECT_EQ(SceneManagerWithParameters::GetIntParam("level"), std::nullopt) << "no such key";
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"12", 12}, {"0", 0}, {"-3", -3}, {"-0", 0}, {"007", 7},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
        // empty or malformed
        {"", std::nullopt}, {"abc", std::nullopt}, {"12a", std::nullopt}, {"1x", std::nullopt},
        {" 12", std::nullopt}, {"12 ", std::nullopt}, {"+5", std::nullopt}, {"-", std::nullopt},
        {"1.5", std::nullopt}, {"1e3", std::nullopt}, {"0x10", std::nullopt},
        // out of the 32-bit range
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        // Every row overwrites the same key, so no value from an earlier row can stay behind.
        SceneManagerWithParameters::SetParam("level", c.text);
        EXPECT_EQ(SceneManagerWithParameters::GetIntParam("level"), c.value) << '"' << c.text << '"';
        EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), c.text) << "reading leaves the text as it is";
    }
}

// Goes through all the single-mode forms of Load: name only, name with a parameter, and name with
// an explicit mode. The parameter set with the second load is read again two scenes later.
TEST_F(SceneManagerWithParametersTest, LoadsHappenAtTheEndOfTheFrameAndParametersOutliveThem) {
    SceneManagerWithParameters::Load("Start");
    EXPECT_TRUE(built.empty()) << "a load is a request carried out at the end of the frame";
    Frame();
    EXPECT_EQ(built, std::vector<std::string>{"Start"});
    EXPECT_EQ(SceneManagerWithParameters::GetActiveSceneName(), "Start");

    // The value is readable straight after the call, while the scene itself is built only in the
    // next frame. Code that builds the scene can therefore already rely on it.
    SceneManagerWithParameters::Load("Main_screen", "level", "7");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), "7") << "the parameter is written before the load";
    Frame();
    SceneManagerWithParameters::Load("LevelEndsScene");
    Frame();
    SceneManagerWithParameters::Load("LevelSelectionScene", LoadSceneMode::Single);
    Frame();
    EXPECT_EQ(built, (std::vector<std::string>{"Start", "Main_screen", "LevelEndsScene", "LevelSelectionScene"}));
    EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), "7") << "entries live across any number of loads";
    // A single-mode load replaced the previous scene's objects.
    EXPECT_EQ(world.roots().size(), 1u);
    // The one root left belongs to the last scene, so the earlier roots went away with their
    // scenes.
    EXPECT_EQ(world.roots().front()->name, "LevelSelectionScene root");
}

// An additive load adds its root beside the existing one, giving two, and does not change which
// scene is active. Its parameter goes into the same table as for a single-mode load.
TEST_F(SceneManagerWithParametersTest, AnAdditiveLoadKeepsTheLoadedSceneAndItsName) {
    SceneManagerWithParameters::Load("Start");
    Frame();
    SceneManagerWithParameters::Load("Overlay", "testLevel", "2", LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(world.roots().size(), 2u);
    EXPECT_EQ(SceneManagerWithParameters::GetActiveSceneName(), "Start");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("testLevel"), "2");
}

}  // namespace
}  // namespace thwackery
