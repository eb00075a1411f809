// Tests of audio sources on the headless mixer: play when enabled, volume above 1 kept under full scale,
// loop, stop, silence while disabled or inactive, the global pause and the voice freed with its source.
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/Mixer.h"
#include "tests/platform/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::EngineFixture;

class AudioSourceTest : public EngineFixture {
protected:
    // The mixer and the clip are both given 100, so one output frame uses one sample and the clip
    // lasts exactly 10 frames. The frame counts in the tests rest on this.
    AudioSourceTest() : mixer(100) {
        world.services().SetMixer(&mixer);
        clip.name = "punch/punch01";
        clip.sampleRate = 100;
        clip.samples.assign(10, 0.5f);  // a tenth of a second at half scale
        object = world.CreateObject("Glove");
    }
    AudioSource* MakeSource(bool playOnAwake) {
        // Fields are set before the source wakes, as the content loader does while building.
        world.SetBuilding(true);
        // The speaker is a child of object, so tests that deactivate or destroy object reach the
        // source through its parent.
        GameObject* o = world.CreateObject("Speaker", object);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = &clip;
        s->playOnAwake = playOnAwake;
        world.SetBuilding(false);
        world.Wake(o);
        return s;
    }
    // Each frame takes two floats, one per channel. Mixing also moves playing voices forward, so
    // every call uses up part of the clip.
    std::vector<float> Mix(std::size_t frames) {
        std::vector<float> out(frames * 2);
        mixer.Mix(out.data(), frames);
        return out;
    }
    Mixer mixer;
    AudioClipData clip;
    GameObject* object;
};

TEST_F(AudioSourceTest, PlayOnAwakePlaysAtEveryEnablingAndStopsWhenDisabled) {
    AudioSource* s = MakeSource(true);
    EXPECT_TRUE(s->isPlaying());
    auto plays = mixer.TakePlayLog();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "punch/punch01");
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    object->SetActive(false);
    EXPECT_FALSE(s->isPlaying()) << "deactivating the object stops it too";
    object->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // The three plays are the wake, the re-enabling and the reactivation of the parent.
    EXPECT_EQ(s->playCount(), 3);
}

TEST_F(AudioSourceTest, SilentSourceStaysSilentUntilPlayed) {
    AudioSource* s = MakeSource(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "a disabled source does not play";
    s->SetEnabled(true);
    object->SetActive(false);
    s->Play();
    // The log has not been taken before this point, so its being empty covers the Play on the
    // disabled source as well.
    EXPECT_TRUE(mixer.TakePlayLog().empty()) << "nor one on an inactive object";
    object->SetActive(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAboveOneIsKeptAndTheMasterBusTakesItUnderFullScale) {
    AudioSource* s = MakeSource(false);
    s->SetVolume(2.5f);
    EXPECT_EQ(s->volume(), 2.5f);
    s->Play();
    auto plays = mixer.TakePlayLog();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].volume, 2.5f);
    // Half scale at 2.5 sums to 1.25; the master bus's headroom brings that under full scale unclipped.
    auto out = Mix(4);
    // Exact comparison works because 0.5 * 2.5 = 1.25 has no rounding in binary floating point.
    for (float v : out) EXPECT_EQ(v, 1.25f * Mixer::kHeadroom);
    // The voice is already playing, so this checks that a new volume reaches it: 0.5 * 0.5 = 0.25.
    // Only 4 of the 10 frames are used by then.
    s->SetVolume(0.5f);
    out = Mix(1);
    EXPECT_FLOAT_EQ(out[0], 0.25f * Mixer::kHeadroom);
    s->SetVolume(-1);
    EXPECT_EQ(s->volume(), 0) << "a negative volume is silence";
}

TEST_F(AudioSourceTest, OneShotEndsWithItsClipAndALoopGoesOn) {
    AudioSource* once = MakeSource(false);
    AudioSource* looped = MakeSource(false);
    looped->loop = true;
    once->Play();
    looped->Play();
    // 25 frames run well past the 10-frame clip, which puts the looped source in its third pass.
    Mix(25);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
}

TEST_F(AudioSourceTest, GlobalPauseSilencesWithoutStopping) {
    AudioSource* s = MakeSource(true);
    AudioSource::SetGlobalPause(true);
    EXPECT_TRUE(AudioSource::globalPause());
    EXPECT_TRUE(s->isPlaying());
    // 20 frames are twice the clip's length, so if its position moved during the pause, nothing
    // would be left to hear afterwards.
    for (float v : Mix(20)) EXPECT_EQ(v, 0.0f);
    // The pause is static and shared by all sources, so it must be lifted before the test ends or
    // it would carry over into later tests.
    AudioSource::SetGlobalPause(false);
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.5f * Mixer::kHeadroom) << "the clip resumes where it was";
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheSourceFreesItsVoice) {
    AudioSource* s = MakeSource(true);
    // Looping keeps the voice from ending by itself, so only the destruction can stop it.
    s->loop = true;
    s->Play();
    auto plays = mixer.TakePlayLog();
    ASSERT_FALSE(plays.empty());
    // The source also played on waking, so the last entry belongs to the explicit Play. The id is
    // copied because s must not be used once its object is destroyed.
    const Mixer::VoiceId voice = plays.back().voice;
    EXPECT_TRUE(mixer.IsPlaying(voice));
    world.Destroy(object);
    Step();
    EXPECT_FALSE(mixer.IsPlaying(voice));
    for (float v : Mix(5)) EXPECT_EQ(v, 0.0f);
}

}  // namespace
