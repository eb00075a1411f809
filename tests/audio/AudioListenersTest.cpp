// Tests of the music and sound-effect listeners: one music object across scene loads, clip changes only
// for a different clip, the music switch, and sound-effect sources following the sound switch.
#include <string>
#include <vector>

#include "audio/MusicEventsListener.h"
#include "audio/SfxEventsListener.h"
#include "platform/audio/AudioSource.h"
#include "tests/audio/AudioFixture.h"

namespace thwackery::audiotest {
namespace {

using platform::AudioSource;
using platform::GameObject;
using platform::Preferences;

// Builds music and sound-effect objects by hand, wires their listeners to the fixture's channel
// and sound manager, and drives them through channel events and the manager's toggles. The results
// are read from each AudioSource: whether it is enabled and playing, which clip it has, and its
// play count, which reveals a restart that the clip alone would not show. Objects get a Step after
// being built so that they have started before the first event. The stored switches are set before
// the objects are built.
class AudioListeners : public AudioFixture {
protected:
    // A music object as the Music template makes it: a looping source that plays when enabled.
    GameObject* MakeMusic(const std::string& name = "Music") {
        // Build keeps the object asleep while this runs, so the clip, the channel and the sound
        // manager are all in place when the components wake.
        return Build(name, [&](GameObject& o) {
            o.tag = "music";
            auto* src = o.AddComponent<AudioSource>();
            src->loop = true;
            src->playOnAwake = true;
            src->clip = &menu;
            auto* l = o.AddComponent<MusicEventsListener>();
            l->comm = &channel;
            l->soundManager = &sound;
        });
    }
    GameObject* MakeSfx(const std::string& name) {
        return Build(name, [&](GameObject& o) {
            o.AddComponent<AudioSource>()->clip = &punch;
            auto* l = o.AddComponent<SfxEventsListener>();
            l->comm = &channel;
            l->soundManager = &sound;
        });
    }
    // Dereferences without a check, so it is only for objects that carry an AudioSource, as those
    // of MakeMusic and MakeSfx do.
    static AudioSource& Source(GameObject* o) { return *o->GetComponent<AudioSource>(); }
    bool Playing(GameObject* o, platform::AudioClip clip) const {
        auto& s = Source(o);
        // Both halves are needed: a source that is switched off can hold the right clip without
        // playing it.
        return s.isPlaying() && s.clip == clip;
    }
};

TEST_F(AudioListeners, SameDifficultyTwiceDoesNotRestartAndAnotherOneSwitches) {
    GameObject* music = MakeMusic();
    Step();
    ASSERT_TRUE(Playing(music, &menu));
    channel.OnLevelToggleMusic.Invoke(sound.GetDifficultyClip(DifficultyType::Normal));
    // Taken after the first change to Normal, so the comparison below sees only what the repeated
    // event does.
    const int plays = Source(music).playCount();
    channel.OnLevelToggleMusic.Invoke(sound.GetDifficultyClip(DifficultyType::Normal));
    EXPECT_EQ(Source(music).playCount(), plays) << "a second Normal level must not restart the music";
    EXPECT_TRUE(Playing(music, &normal));

    channel.OnLevelToggleMusic.Invoke(&easy);
    channel.OnLevelToggleMusic.Invoke(&hard);
    // One start for easy and one for hard; the repeated Normal event added none.
    EXPECT_EQ(Source(music).playCount(), plays + 2);
    EXPECT_TRUE(Playing(music, &hard));
}

TEST_F(AudioListeners, DefaultMusicRestartsOnlyAfterOtherMusic) {
    GameObject* music = MakeMusic();
    Step();
    const int plays = Source(music).playCount();
    channel.OnDefaultMusic.Invoke();  // title
    channel.OnDefaultMusic.Invoke();  // level selection
    // The source already plays the menu clip from its own start, so neither of the two events may
    // start it again.
    EXPECT_EQ(Source(music).playCount(), plays) << "the menu music keeps playing between the menus";
    EXPECT_EQ(music->GetComponent<MusicEventsListener>()->defaultAudioClip, &menu);
    channel.OnLevelToggleMusic.Invoke(&easy);
    channel.OnDefaultMusic.Invoke();
    // Easy adds one start and the return to the menu clip another, which makes two.
    EXPECT_EQ(Source(music).playCount(), plays + 2);
    EXPECT_TRUE(Playing(music, &menu));
}

TEST_F(AudioListeners, MusicObjectSurvivesLoadsAndTheSceneCopyRemovesItself) {
    GameObject* survivor = MakeMusic("Survivor");
    Step();
    channel.OnLevelToggleMusic.Invoke(&easy);
    const int plays = Source(survivor).playCount();
    // Loading the scene builds a second object tagged "music", as a scene with its own music
    // object would.
    world->scenes().SetBuilder([&](platform::World&, const std::string&) { MakeMusic("SceneMusic"); });
    world->scenes().LoadNow("Next");
    // The copy needs frames to start, find the survivor and be removed before the tagged objects
    // are counted.
    Step(3);
    std::vector<GameObject*> tagged = world->FindGameObjectsWithTag("music");
    ASSERT_EQ(tagged.size(), 1u);
    EXPECT_EQ(tagged[0], survivor);
    EXPECT_TRUE(Playing(survivor, &easy));
    EXPECT_EQ(Source(survivor).playCount(), plays) << "the survivor plays on without a break";
    // Only the survivor's handlers answer the channel.
    channel.OnLevelToggleMusic.Invoke(&hard);
    // A count of one shows that the removed copy has also left the channel; otherwise its handler
    // would still be called.
    EXPECT_EQ(channel.OnLevelToggleMusic.ListenerCount(), 1u);
    EXPECT_TRUE(Playing(survivor, &hard));
}

TEST_F(AudioListeners, MusicSwitchOffSilencesAndALevelClipIsHeardWhenSwitchedBackOn) {
    GameObject* music = MakeMusic();
    Step();
    sound.ToggleMusic();
    EXPECT_FALSE(Source(music).enabled());
    EXPECT_FALSE(Source(music).isPlaying());
    channel.OnLevelToggleMusic.Invoke(&hard);
    EXPECT_EQ(Source(music).clip, &hard) << "the level clip is assigned while the music is off";
    EXPECT_FALSE(Source(music).isPlaying());
    sound.ToggleMusic();
    EXPECT_TRUE(Playing(music, &hard));
    // Asks the mixer too, so the clip is known to have reached the output and not just the
    // source's own state.
    EXPECT_EQ(mixer.CurrentClip(1), &hard);
}

TEST_F(AudioListeners, MusicStartsSilentWhenTheStoredSwitchIsOff) {
    // Stored before the object exists, so the switch is met at start-up and no toggle event is
    // involved.
    Preferences::SetInt("music", 0);
    GameObject* music = MakeMusic();
    Step();
    EXPECT_FALSE(Source(music).enabled());
    EXPECT_FALSE(Source(music).isPlaying());
}

TEST_F(AudioListeners, SfxSourcesFollowTheSwitchFromStartAndOnEveryToggle) {
    Preferences::SetInt("sfx", 0);
    GameObject* a = MakeSfx("A");
    GameObject* b = MakeSfx("B");
    Step();
    EXPECT_FALSE(Source(a).enabled());
    EXPECT_FALSE(Source(b).enabled());
    Source(a).Play();
    EXPECT_FALSE(Source(a).isPlaying()) << "a muted source stays silent";
    sound.ToggleSFX();
    EXPECT_TRUE(Source(a).enabled());
    EXPECT_TRUE(Source(b).enabled());
    Source(a).Play();
    EXPECT_TRUE(Source(a).isPlaying());
    sound.ToggleSFX();
    EXPECT_FALSE(Source(a).enabled());
    EXPECT_FALSE(Source(a).isPlaying()) << "muting stops a sound under way";
}

TEST_F(AudioListeners, DestroyedSfxListenerIsNoLongerCalled) {
    GameObject* a = MakeSfx("A");
    GameObject* b = MakeSfx("B");
    Step();
    world->Destroy(a);
    // Gives the destruction a frame to finish, so that the toggle below would reach a dead
    // listener if it were still registered.
    Step();
    sound.ToggleSFX();
    EXPECT_EQ(channel.OnToggleSfx.ListenerCount(), 1u);
    EXPECT_FALSE(Source(b).enabled());
}

// The channel lives for the app and every level brings a sound-effects listener; the channel holds the
// live ones only, whether or not the switch is flipped in between.
TEST_F(AudioListeners, ChannelDoesNotKeepTheListenersOfEndedScenes) {
    // No toggle happens inside the loop, so the channel cannot depend on an event being sent to
    // drop the ended listeners.
    for (int level = 0; level < 50; ++level) {
        GameObject* sfx = MakeSfx("Sfx" + std::to_string(level));
        Step();
        world->Destroy(sfx);
        Step();
    }
    GameObject* last = MakeSfx("Last");
    Step();
    EXPECT_EQ(channel.OnToggleSfx.ListenerCount(), 1u);
    // Held entries may lag behind the live ones by one. If ended listeners were never dropped, 51
    // would be held here: 50 from the loop and the last one.
    EXPECT_LE(channel.OnToggleSfx.HeldCount(), 2u);
    sound.ToggleSFX();
    EXPECT_FALSE(Source(last).enabled());
}

}  // namespace
}  // namespace thwackery::audiotest
