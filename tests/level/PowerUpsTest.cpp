// Tests of the power-up base: switching on and off, the one-second announcement and the order of the
// hooks and events, on a small hand-built world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/PowerUps.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace thwackery {
namespace {

// A power-up whose hooks write what they see to a journal.
class JournalPowerUp : public PowerUps {
public:
    // Must be set before the first Note, which writes through it without a null check. The vector
    // belongs to the fixture.
    std::vector<std::string>* journal = nullptr;

protected:
    void EnablePowerUpMethod() override { Note("EnableHook"); }
    void DisablePowerUpMethod() override { Note("DisableHook"); }
    void OnPowerUpMethod() override { Note("UseHook"); }

public:
    // Appends the flag as it stands at the moment of the call, so an entry such as "EnableHook
    // off" records both the order of the calls and whether IsEnabled had changed yet.
    void Note(const std::string& what) { journal->push_back(what + (IsEnabled ? " on" : " off")); }
};

// Ties one JournalPowerUp to an announcement that starts hidden. Listeners on its three events
// write to the same journal as the hooks, so hooks and events can be compared in one sequence.
class PowerUpsTest : public ::testing::Test {
protected:
    // 1/64 is exact in binary, so 64 frames add up to exactly one second and the tests can name
    // the frame on which the announcement goes away.
    static constexpr double kDt = 1.0 / 64.0;
    PowerUpsTest() {
        world.MakeCurrent();
        announcement = world.CreateObject("Announcement");
        announcement->SetActive(false);
        powerUp = world.CreateObject("PowerUp")->AddComponent<JournalPowerUp>();
        powerUp->journal = &journal;
        powerUp->powerUpContainer = announcement->ref();
        powerUp->enableAction.AddListener([this] { powerUp->Note("enableAction"); });
        powerUp->disableAction.AddListener([this] { powerUp->Note("disableAction"); });
        powerUp->onPowerUpAction.AddListener([this] { powerUp->Note("onPowerUpAction"); });
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(platform::RawInput{}, kDt);
    }
    platform::World world;
    platform::GameObject* announcement = nullptr;
    JournalPowerUp* powerUp = nullptr;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(PowerUpsTest, EnableRunsTheHookThenSwitchesOnThenRaisesItsEvent) {
    powerUp->EnablePowerUp();
    // The hook still sees the flag off and the listener already sees it on, so the flag changes
    // between the two.
    EXPECT_EQ(journal, (Journal{"EnableHook off", "enableAction on"}));
    EXPECT_TRUE(powerUp->IsEnabled);
}

TEST_F(PowerUpsTest, DisableAndUseRunTheirHookThenTheirEventAndTheBaseLeavesTheFlagAlone) {
    powerUp->EnablePowerUp();
    journal.clear();
    powerUp->DisablePowerUp();
    EXPECT_EQ(journal, (Journal{"DisableHook on", "disableAction on"}));
    EXPECT_TRUE(powerUp->IsEnabled) << "only the derived hooks clear the flag";
    journal.clear();
    powerUp->OnPowerUp();
    EXPECT_EQ(journal, (Journal{"UseHook on", "onPowerUpAction on"}));
}

TEST_F(PowerUpsTest, TheAnnouncementShowsForOneSecondOnlyWhenThePowerUpWasOff) {
    powerUp->EnablePowerUp();
    EXPECT_TRUE(announcement->activeSelf());
    Step(32);
    // This comes at frame 32. Had it restarted the second, the announcement would still be showing
    // at frame 64.
    powerUp->EnablePowerUp();  // already on: no second announcement
    // 32 + 31 = 63 frames, one short of the full second.
    Step(31);
    EXPECT_TRUE(announcement->activeSelf());
    Step();  // one second after the first switch-on
    EXPECT_FALSE(announcement->activeSelf());
    Step(64);
    EXPECT_FALSE(announcement->activeSelf());
    EXPECT_EQ(journal.size(), 4u) << "both switch-ons still ran the hook and raised the event";
}

TEST_F(PowerUpsTest, TheAnnouncementStandsStillWhileTimeIsStopped) {
    powerUp->EnablePowerUp();
    // 10 frames before the stop and 54 after it make 64. The 200 in between would be more than
    // three seconds if they counted.
    Step(10);
    platform::Time::SetTimeScale(0);
    Step(200);
    EXPECT_TRUE(announcement->activeSelf());
    platform::Time::SetTimeScale(1);
    Step(54);
    EXPECT_FALSE(announcement->activeSelf());
}

}  // namespace
}  // namespace thwackery
