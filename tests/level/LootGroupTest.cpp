// Tests of the loot group of a hole on the shipped play scene, in a level of the test's own: what each pickup
// does to the budgets, when Collect does nothing, and the reset.
#include <string>

#include "level/LootGroup.h"
#include "platform/animation/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

// Attaches pickups to the first hole of a running level and compares the clock and the punches
// before and after Collect. StartOwnLevel has to come first, and again after a Reset, because it
// notes the starting punches and finds the group that Attach and Anim use. Attach then puts a
// pickup of the wanted type on the group and activates it, without waiting for a mole to bring
// one.
class LootGroupTest : public PlayFixture {
protected:
    static constexpr int kSeconds = 20;
    // A level of the test's own: kSeconds, three holes (a punch budget above the five a penalty takes), no
    // tutorial; its punch budget is kept as it starts.
    LevelManager& StartOwnLevel() {
        LevelManager& lm = StartCustomLevel(Level(2, kSeconds, 2, Only(MoleType::Dumb), HoleRows(3)));
        punchesAtStart = lm.PunchesLeft();
        // The hole exposes its loot picture and not the group, so the group is found by searching
        // upwards from that picture.
        group = lm.HoleAndMoles()[0]->loot->gameObject().GetComponentInParent<LootGroup>();
        return lm;
    }
    void Attach(LootType type) {
        // Starts from an empty definition so that nothing of an earlier pickup remains. No picture
        // is set, so tests about pictures assign them themselves.
        group->lootDefinition = LootDefinition{};
        group->lootDefinition.lootType = type;
        group->Activate();
    }
    platform::Animator& Anim() { return *group->gameObject().GetComponent<platform::Animator>(); }
    LootGroup* group = nullptr;
    int punchesAtStart = 0;
};

TEST_F(LootGroupTest, EachPickupChangesTheBudgetsAndGivesAPunchBack) {
    struct Case {
        LootType type;
        int seconds, punches;
    };
    // The punch given back is included in the numbers: ExtraPunches is 5 + 1 = 6 and PunchesDown
    // is -5 + 1 = -4. None gives no punch back, even though the group is activated.
    const Case cases[] = {{LootType::ExtraTime, 5, 1},
                          {LootType::ExtraPunches, 0, 6},
                          {LootType::TimeDown, -5, 1},
                          {LootType::PunchesDown, 0, -4},
                          {LootType::None, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::EnumName(c.type));
        Reset();
        LevelManager& lm = StartOwnLevel();
        EXPECT_FALSE(Anim().enabled()) << "the pickup animation is off until a pickup is attached";
        Attach(c.type);
        EXPECT_TRUE(group->activated);
        EXPECT_TRUE(Anim().enabled());
        group->Collect();
        EXPECT_EQ(lm.CurrentCountdown(), kSeconds + c.seconds);
        EXPECT_EQ(lm.PunchesLeft(), punchesAtStart + c.punches);
        EXPECT_TRUE(group->activated) << "Collect leaves the group activated";
    }
}

TEST_F(LootGroupTest, APenaltyThatEmptiesABudgetEndsTheLevelAndDropsThePunchGivenBack) {
    struct Case {
        LootType type;
        int secondsBefore, punchesBefore;
    };
    // PunchesDown with 3 punches left; TimeDown with 4 and with 3 seconds left.
    const Case cases[] = {{LootType::PunchesDown, 20, 3}, {LootType::TimeDown, 4, 16}, {LootType::TimeDown, 3, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform::EnumName(c.type)) + " at " + std::to_string(c.secondsBefore) + " s, " +
                     std::to_string(c.punchesBefore) + " punches");
        Reset();
        LevelManager& lm = StartOwnLevel();
        lm.ExtraTime(c.secondsBefore - kSeconds);                 // and one punch back
        // Both calls give a punch back, hence the + 2. From 15 punches the first call leads to 16;
        // for a goal of 3 this one adds 3 - 17 = -14, giving 2, and its own punch makes 3.
        lm.ExtraPuches(c.punchesBefore - (punchesAtStart + 2));  // and one punch back
        ASSERT_EQ(lm.CurrentCountdown(), c.secondsBefore);
        ASSERT_EQ(lm.PunchesLeft(), c.punchesBefore);
        Attach(c.type);
        group->Collect();
        EXPECT_TRUE(lm.LevelEnded());
        if (c.type == LootType::PunchesDown) {
            EXPECT_EQ(lm.PunchesLeft(), 0);
            // The other budget must stay as it was: a punch penalty takes no time.
            EXPECT_EQ(lm.CurrentCountdown(), c.secondsBefore);
        } else {
            EXPECT_EQ(lm.CurrentCountdown(), 0);
            EXPECT_EQ(lm.PunchesLeft(), c.punchesBefore) << "the punch given back is dropped";
        }
        EXPECT_EQ(analytics->OfKind("level_fail").size(), 1u);
    }
}

TEST_F(LootGroupTest, CollectDoesNothingUnlessAPickupIsActivated) {
    enum class Way { NeverActivated, Deactivated, ClearedByPause, ClearedByLevelEnd };
    for (Way way : {Way::NeverActivated, Way::Deactivated, Way::ClearedByPause, Way::ClearedByLevelEnd}) {
        SCOPED_TRACE(static_cast<int>(way));
        Reset();
        LevelManager& lm = StartOwnLevel();
        if (way == Way::NeverActivated) {
            // The type is set without Activate, so a pickup is present and the missing activation
            // alone must stop Collect.
            group->lootDefinition.lootType = LootType::ExtraPunches;
        } else {
            Attach(LootType::ExtraPunches);
        }
        if (way == Way::Deactivated) group->Deactivate();
        if (way == Way::ClearedByPause) {
            lm.OnPause();
            // A frame runs during the pause, before it is lifted, so the group can be cleared
            // while the game is paused.
            Step();
            lm.OnResume();
        }
        if (way == Way::ClearedByLevelEnd) {
            lm.ExtraTime(-100);
            ASSERT_TRUE(lm.LevelEnded());
            Step();
        }
        // Checked apart from the punches, because an ended level drops budget changes anyway and
        // an unchanged count would prove little there.
        EXPECT_FALSE(group->activated);
        const int punches = lm.PunchesLeft();
        group->Collect();
        EXPECT_EQ(lm.PunchesLeft(), punches);
    }
}

TEST_F(LootGroupTest, ResetLootClearsThePicturesTheAnimationAndTheType) {
    LevelManager& lm = StartOwnLevel();
    HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
    Attach(LootType::ExtraTime);
    hole.loot->sprite = content->atlas().Find("loot/extra_time");
    hole.lootSign->sprite = content->atlas().Find("loot/sign_plus");
    // Makes sure the picture was really found; otherwise the null check after the reset would pass
    // without testing anything.
    ASSERT_NE(hole.loot->sprite, nullptr);
    group->ResetLoot();
    // The type is what makes the later Collect harmless: with None it changes neither budget, as
    // in the None case of the first test.
    EXPECT_EQ(group->lootDefinition.lootType, LootType::None);
    EXPECT_EQ(group->lootDefinition.sprite, nullptr);
    EXPECT_EQ(hole.loot->sprite, nullptr);
    EXPECT_EQ(hole.lootSign->sprite, nullptr);
    EXPECT_FALSE(Anim().enabled());
    const int seconds = lm.CurrentCountdown(), punches = lm.PunchesLeft();
    group->Collect();  // still activated, but the pickup is gone
    EXPECT_EQ(lm.CurrentCountdown(), seconds);
    EXPECT_EQ(lm.PunchesLeft(), punches);
}

TEST_F(LootGroupTest, HideResetsThePickupTwoSecondsLater) {
    LevelManager& lm = StartOwnLevel();
    HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
    Attach(LootType::ExtraTime);
    hole.loot->sprite = content->atlas().Find("loot/extra_time");
    group->Hide();
    // Two seconds are 128 frames. After 127 the pickup must still be whole, and the next Step must
    // clear picture and type together.
    Step(2 * kFramesPerSecond - 1);
    EXPECT_NE(hole.loot->sprite, nullptr);
    EXPECT_EQ(group->lootDefinition.lootType, LootType::ExtraTime);
    Step();
    EXPECT_EQ(hole.loot->sprite, nullptr);
    EXPECT_EQ(group->lootDefinition.lootType, LootType::None);
}

}  // namespace
}  // namespace thwackery::testing
