// Tests of the power-up manager on small hand-built worlds: registration, lookups by type and DisableAll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/Dynamite.h"
#include "level/GoldenGlove.h"
#include "level/PowerUpManager.h"
#include "platform/Frame.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"

namespace thwackery {
namespace {

// Builds a small tree of power-ups under a manager, lets it live through one frame, and compares
// what the manager registers, answers and switches off with raw pointers the fixture keeps. The
// constructor makes the world current before any object is created, and each test calls Build
// before touching the manager. A power-up that Build was told to leave out keeps its null pointer,
// so a test may use only the ones it asked for.
class PowerUpManagerTest : public ::testing::Test {
protected:
    PowerUpManagerTest() { world.MakeCurrent(); }
    // A manager whose children carry the given power-ups (in this order), built and woken as one tree,
    // as a scene builds it.
    PowerUpManager& Build(bool dynamiteFirst, bool withGlove = true, bool withDynamite = true) {
        // Building mode stays on until the children and the manager are all in place, so that Wake
        // meets the finished tree; the manager is added last, after the power-ups it has to find.
        world.SetBuilding(true);
        platform::GameObject* root = world.CreateObject("PowerUps");
        auto addGlove = [&] {
            if (withGlove) glove = world.CreateObject("GoldenGlove", root)->AddComponent<GoldenGlove>();
        };
        auto addDynamite = [&] {
            if (withDynamite) dynamite = world.CreateObject("Dynamite", root)->AddComponent<Dynamite>();
        };
        if (dynamiteFirst) {
            addDynamite();
            addGlove();
        } else {
            addGlove();
            addDynamite();
        }
        auto* manager = root->AddComponent<PowerUpManager>();
        world.SetBuilding(false);
        world.Wake(root);
        platform::RunFrame(world, platform::RawInput{}, 1.0 / 64);
        return *manager;
    }
    platform::World world;
    GoldenGlove* glove = nullptr;
    Dynamite* dynamite = nullptr;
};

TEST_F(PowerUpManagerTest, RegistersTheGoldenGloveThenTheDynamiteWhateverTheirOrderBelowIt) {
    // The dynamite is created first here, so the glove at index 0 cannot come from the order of
    // the children.
    PowerUpManager& manager = Build(true);
    ASSERT_EQ(manager.powerUps.size(), 2u);
    EXPECT_EQ(manager.powerUps[0].get(), glove);
    EXPECT_EQ(manager.powerUps[1].get(), dynamite);
    EXPECT_EQ(manager.GetPowerUp(PowerUpType::GoldenGlove), glove);
    EXPECT_EQ(manager.GetPowerUp<Dynamite>(PowerUpType::Dynamite), dynamite);
    // A registered type asked for as the wrong class gives null, whereas a type nobody registered
    // throws.
    EXPECT_EQ(manager.GetPowerUp<GoldenGlove>(PowerUpType::Dynamite), nullptr) << "a power-up of another kind";
}

TEST_F(PowerUpManagerTest, IsEnabledFollowsTheRegisteredPowerUp) {
    PowerUpManager& manager = Build(false);
    EXPECT_FALSE(manager.IsEnabled(PowerUpType::GoldenGlove));
    EXPECT_FALSE(manager.IsEnabled(PowerUpType::Dynamite));
    dynamite->EnablePowerUp();
    EXPECT_FALSE(manager.IsEnabled(PowerUpType::GoldenGlove));
    EXPECT_TRUE(manager.IsEnabled(PowerUpType::Dynamite));
}

TEST_F(PowerUpManagerTest, LookupsOfATypeNobodyRegisteredFail) {
    PowerUpManager& manager = Build(false, true, false);
    ASSERT_EQ(manager.powerUps.size(), 1u);
    EXPECT_THROW(manager.GetPowerUp(PowerUpType::Dynamite), platform::ConfigError);
    EXPECT_THROW(manager.IsEnabled(PowerUpType::Dynamite), platform::ConfigError);
    // None goes the same way as a missing type: it throws and does not answer false.
    EXPECT_THROW(manager.IsEnabled(PowerUpType::None), platform::ConfigError);
    EXPECT_NO_THROW(manager.IsEnabled(PowerUpType::GoldenGlove));
}

TEST_F(PowerUpManagerTest, DisableAllSwitchesEveryPowerUpOffAndRaisesEachDisableEventInOrder) {
    PowerUpManager& manager = Build(true);
    std::vector<std::string> raised;
    glove->disableAction.AddListener([&] { raised.push_back("glove"); });
    dynamite->disableAction.AddListener([&] { raised.push_back("dynamite"); });
    manager.DisableAll();  // both off already: the events are raised anyway
    EXPECT_EQ(raised, (std::vector<std::string>{"glove", "dynamite"}));
    glove->countdownStart = 20;
    glove->EnablePowerUp();
    dynamite->EnablePowerUp();
    // Without the clear, the two entries of the first DisableAll would still be in the list and
    // the comparison would see four.
    raised.clear();
    manager.DisableAll();
    EXPECT_EQ(raised, (std::vector<std::string>{"glove", "dynamite"}));
    EXPECT_FALSE(glove->IsEnabled);
    EXPECT_FALSE(dynamite->IsEnabled);
}

}  // namespace
}  // namespace thwackery
