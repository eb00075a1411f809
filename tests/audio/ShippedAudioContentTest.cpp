// Tests of the shipped play scene's audio wiring: one music object that plays the level's difficulty music,
// and a sound-effect listener beside every other audio source, the holes' and moles' included. The levels are
// the tests' own; the scene, its templates and the sound catalogue are the shipped ones.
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
    // Three holes of the plainest mole, at the given difficulty (the fixture's easy one by default).
    LevelManager& StartOwnLevel(DifficultyType type = DifficultyType::Easy) {
        difficulty.type = type;
        return StartCustomLevel(Level(1, 20, 2, Only(MoleType::Dumb), HoleRows(3)));
    }
};

TEST_F(ShippedAudioContent, LevelPlaysItsDifficultyMusicOnTheOneMusicObject) {
    const SoundManager* sound = content->Asset<SoundManager>("SoundManager");
    for (DifficultyType type : {DifficultyType::Easy, DifficultyType::Hard}) {
        SCOPED_TRACE(static_cast<int>(type));
        Reset();
        StartOwnLevel(type);
        Step();
        auto tagged = world->FindGameObjectsWithTag("music");
        ASSERT_EQ(tagged.size(), 1u);
        auto* src = tagged[0]->GetComponent<AudioSource>();
        ASSERT_NE(src, nullptr);
        EXPECT_EQ(src->clip, sound->GetDifficultyClip(type));
        EXPECT_TRUE(src->isPlaying());
        EXPECT_TRUE(src->loop);
    }
    EXPECT_NE(sound->GetDifficultyClip(DifficultyType::Easy), sound->GetDifficultyClip(DifficultyType::Hard))
        << "the two rounds tell the difficulties apart";
}

TEST_F(ShippedAudioContent, EverySoundEffectSourceHasAListener) {
    StartOwnLevel();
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
    LevelManager& lm = StartOwnLevel();
    Step();
    ASSERT_EQ(lm.HoleAndMoles().size(), 3u);
    for (auto* hole : lm.HoleAndMoles()) {
        auto* src = hole->gameObject().GetComponent<AudioSource>();
        ASSERT_NE(src, nullptr);
        EXPECT_FALSE(src->enabled()) << hole->gameObject().Path();
    }
}

}  // namespace
}  // namespace thwackery::testing
