// Tests of the shipped play scene's audio wiring: one music object that plays the level's difficulty music,
// and a sound-effect listener beside every other audio source, the holes' and moles' included.
#include <string>

#include "audio/MusicEventsListener.h"
#include "audio/SfxEventsListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Preferences.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

using platform::AudioSource;

class ShippedAudioContent : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        platform::Preferences::Reload();
    }
    void TearDown() override {
        // The switches read on again for the tests that follow.
        PlayFixture::TearDown();
        platform::Preferences::Reload();
    }
};

TEST_F(ShippedAudioContent, LevelPlaysItsDifficultyMusicOnTheOneMusicObject) {
    LevelManager& lm = StartLevel(1);
    Step();
    auto tagged = world->FindGameObjectsWithTag("music");
    ASSERT_EQ(tagged.size(), 1u);
    auto* src = tagged[0]->GetComponent<AudioSource>();
    ASSERT_NE(src, nullptr);
    const SoundManager* sound = content->Asset<SoundManager>("SoundManager");
    EXPECT_EQ(src->clip, sound->GetDifficultyClip(lm.CurrentLevelDefinition()->difficulty->type));
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(src->loop);
}

TEST_F(ShippedAudioContent, EverySoundEffectSourceHasAListener) {
    StartLevel(1);
    Step(2);
    int sfx = 0;
    for (AudioSource* src : world->FindObjectsOfType<AudioSource>()) {
        auto& o = src->gameObject();
        if (o.GetComponent<MusicEventsListener>()) continue;
        EXPECT_NE(o.GetComponent<SfxEventsListener>(), nullptr) << o.Path() << " plays sounds the switch cannot mute";
        ++sfx;
    }
    EXPECT_GT(sfx, 2) << "the holes, moles and power-ups all play sounds";
}

TEST_F(ShippedAudioContent, SoundSwitchOffMutesTheHolesHitSounds) {
    platform::Preferences::SetInt("sfx", 0);
    LevelManager& lm = StartLevel(1);
    Step();
    ASSERT_FALSE(lm.HoleAndMoles().empty());
    for (auto* hole : lm.HoleAndMoles()) {
        auto* src = hole->gameObject().GetComponent<AudioSource>();
        ASSERT_NE(src, nullptr);
        EXPECT_FALSE(src->enabled()) << hole->gameObject().Path();
    }
}

}  // namespace
}  // namespace thwackery::testing
