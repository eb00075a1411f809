// Tests of the dynamite on the shipped play scene: its button, one press and what it burns, the camera
// shake it starts, and the level end.
#include <algorithm>
#include <cmath>
#include <string>

#include "level/Dynamite.h"
#include "level/PowerUpManager.h"
#include "platform/animation/Animator.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

using platform::Vec3;

class DynamiteTest : public PlayFixture {
protected:
    // Combo goals of 1000 keep play from earning a power-up by itself, so the dynamite appears
    // only when a test enables it. Only the Rocker may feint, which makes a mole's type decide
    // whether it feints.
    void SetUp() override {
        PlayFixture::SetUp();
        settings.goldenGloveCombo = 1000;
        settings.dynamiteCombo = 1000;
        for (MoleTypeSprites& m : moles.moleSprites) m.canFeint = m.moleType == MoleType::Rocker;
        difficulty.feintProbability = 99;  // every Rocker feints, every Dumb comes up fully
    }
    // Starts a level that mixes both mole types and fetches the dynamite from its manager. The
    // dynamite pointer is null until this has run, so each test calls it first.
    LevelManager& StartLawn() {
        LevelManager& lm = StartCustomLevel(Level(3, 60, 4, {{MoleType::Dumb, 60}, {MoleType::Rocker, 40}}, HoleRows(8)));
        dynamite = lm.powerUpManager->GetPowerUp<Dynamite>(PowerUpType::Dynamite);
        return lm;
    }
    // A feinting mole is told by its animator flag, because isOutside stays false for it.
    static bool Feinting(const HoleAndMoleBehavior& h) {
        return h.mole->gameObject().GetComponent<platform::Animator>()->GetBool("goesLittleUp");
    }
    static Vec3 CameraAt() { return platform::Camera::main()->gameObject().localPosition(); }
    Dynamite* dynamite = nullptr;
};

TEST_F(DynamiteTest, OnePressExplodesOnceShakesTheCameraBurnsTheMolesThatAreUpAndHidesTheButton) {
    LevelManager& lm = StartLawn();
    // Wait for a lawn with at least three moles up and one feinting; knock one of those up down.
    ASSERT_TRUE(StepUntil([&] {
        int up = 0, feint = 0;
        for (auto* h : lm.HoleAndMoles()) {
            up += h->isOutside && !h->hitted;
            feint += Feinting(*h);
        }
        // Three are needed because one is knocked down before the press, which leaves at least two
        // to burn.
        return up >= 3 && feint >= 1;
    }, 60));
    HoleAndMoleBehavior* knocked = nullptr;
    for (auto* h : lm.HoleAndMoles())
        if (h->isOutside && !knocked) knocked = h;
    // The knocked mole is already hit, so it goes into neither list below: the dynamite must not
    // score it again, and it would fail the check that spared moles are not hit.
    ASSERT_EQ(knocked->Hit(false), 1);
    std::vector<HoleAndMoleBehavior*> up, spared;
    for (auto* h : lm.HoleAndMoles()) {
        if (h->isOutside && !h->hitted) up.push_back(h);
        else if (h != knocked) spared.push_back(h);
    }
    dynamite->EnablePowerUp();
    Step();
    platform::GameObject& button = Obj("Canvas/DynamiteButton");
    ASSERT_TRUE(button.activeInHierarchy());
    int disabled = 0, used = 0;
    dynamite->disableAction.AddListener([&] { ++disabled; });
    dynamite->onPowerUpAction.AddListener([&] { ++used; });
    const Vec3 rest = CameraAt();
    // Taken after the knock, so its point and its punch are already counted and any later change
    // comes from the press.
    const int score = lm.Score(), punches = lm.PunchesLeft(), combo = lm.ComboCounter();
    const platform::ParticleSystem* explosion = dynamite->explosion.get();
    ASSERT_NE(explosion, nullptr);
    const int explosions = explosion->plays();
    // Drops the sounds of the knock, so the list read after the press holds the explosion alone.
    PlayedClips();

    dynamite->OnPowerUp();  // what the button's click calls
    EXPECT_EQ(used, 1);
    EXPECT_EQ(disabled, 0) << "a press hides the button without the disable event";
    EXPECT_FALSE(dynamite->IsEnabled);
    EXPECT_FALSE(button.activeSelf());
    // Each burnt mole is worth one point: with three up and one of them knocked down beforehand,
    // the press adds 2.
    EXPECT_EQ(lm.Score(), score + static_cast<int>(up.size()));
    EXPECT_EQ(lm.PunchesLeft(), punches) << "no punch is spent";
    EXPECT_EQ(lm.ComboCounter(), combo);
    EXPECT_FALSE(Get<platform::Image>("Canvas/Damage").enabled());
    for (auto* h : up) EXPECT_TRUE(h->hitted);
    for (auto* h : spared) EXPECT_FALSE(h->hitted) << "a feinting mole or an empty hole is not burnt";
    EXPECT_EQ(explosion->plays(), explosions + 1);
    auto clips = PlayedClips();
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "explosion"), 1);
    EXPECT_EQ(clips.size(), 1u) << "burning plays no punch sound";

    // The shake: offsets of at most 0.1 for about a second of real time, then exactly at rest.
    bool moved = CameraAt() != rest;
    int frames = 0;
    // The limit of two seconds' worth of frames makes a shake that never settles fail the checks
    // below instead of looping forever.
    while (CameraAt() != rest && frames < 2 * kFramesPerSecond) {
        Vec3 d = CameraAt() - rest;
        EXPECT_LE(d.length(), 0.1f + 1e-6f);
        Step();
        ++frames;
    }
    EXPECT_TRUE(moved);
    // The bounds allow a few frames either way around one second, since the shake need not end
    // exactly on a frame.
    EXPECT_GE(frames, kFramesPerSecond - 2);
    EXPECT_LE(frames, kFramesPerSecond + 1);
    EXPECT_EQ(CameraAt(), rest);
    // Further frames show that the camera stays at rest and no late offset follows.
    Step(10);
    EXPECT_EQ(CameraAt(), rest);
    // The burnt moles take their burnt picture.
    Step(20);
    // The hit flag is set at once by the press, but the picture follows with the animation, so it
    // is checked only after some frames. Each mole type has its own burnt sprite.
    for (auto* h : up) EXPECT_EQ(h->mole->sprite, MolesSettings::Find(moles.moleSprites, h->currentMoleDefinition->moleType).burntSprite);
}

// Goes through real touch input instead of calling OnPowerUp, so it also covers the button's place
// on screen and its link to the dynamite.
TEST_F(DynamiteTest, PressingTheButtonOnScreenUsesIt) {
    LevelManager& lm = StartLawn();
    dynamite->EnablePowerUp();
    Step();
    int used = 0;
    dynamite->onPowerUpAction.AddListener([&] { ++used; });
    Touch(ScreenPointOf(Obj("Canvas/DynamiteButton")));
    EXPECT_EQ(used, 0) << "a button clicks on release";
    Step();
    EXPECT_EQ(used, 1);
    EXPECT_FALSE(Obj("Canvas/DynamiteButton").activeSelf());
    // The manager must agree with the button that the power-up is spent.
    EXPECT_FALSE(lm.powerUpManager->IsEnabled(PowerUpType::Dynamite));
}

TEST_F(DynamiteTest, TheOfferStandsUntilTheLevelEndSwitchesItOff) {
    LevelManager& lm = StartLawn();
    dynamite->EnablePowerUp();
    // The offer has no time limit of its own: five seconds later it is still enabled and its
    // button still shown.
    StepSeconds(5);
    EXPECT_TRUE(dynamite->IsEnabled);
    EXPECT_TRUE(Obj("Canvas/DynamiteButton").activeSelf());
    int disabled = 0;
    dynamite->disableAction.AddListener([&] { ++disabled; });
    // Taking away more time than is left ends the level within this call, so the checks need no
    // Step.
    lm.ExtraTime(-100);
    ASSERT_TRUE(lm.LevelEnded());
    EXPECT_FALSE(dynamite->IsEnabled);
    EXPECT_FALSE(Obj("Canvas/DynamiteButton").activeSelf());
    // The level end raises the disable event exactly once, unlike a press, which hides the button
    // without it.
    EXPECT_EQ(disabled, 1);
}

}  // namespace
}  // namespace thwackery::testing
