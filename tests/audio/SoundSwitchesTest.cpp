// Tests of the two audio switches: their first-load defaults, how stored values read, toggling with its
// order of store, channel raise and analytics send, the authoring flag, and the difficulty music.
#include <string>
#include <utility>
#include <vector>

#include "tests/audio/AudioFixture.h"

namespace thwackery::audiotest {
namespace {

using platform::Preferences;

using SoundSwitches = AudioFixture;

// Only OnEnable runs between the two checks that the keys are absent and the reads that follow, so
// the stored ones must come from it.
TEST_F(SoundSwitches, FirstLoadWritesBothKeysAsOneAndBothReadOn) {
    ASSERT_FALSE(Preferences::HasKey("music"));
    ASSERT_FALSE(Preferences::HasKey("sfx"));
    sound.OnEnable();
    // The fallback -5 differs from the expected 1, so a key that was never written would show up
    // here instead of passing as a default.
    EXPECT_EQ(Preferences::GetInt("music", -5), 1);
    EXPECT_EQ(Preferences::GetInt("sfx", -5), 1);
    EXPECT_TRUE(sound.MusicActive());
    EXPECT_TRUE(sound.SFXActive());
    // Kept across runs: the store on disk holds them too.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("music", -5), 1);
    EXPECT_EQ(Preferences::GetInt("sfx", -5), 1);
}

TEST_F(SoundSwitches, StoredValuesReadOnOnlyWhenExactlyOneAndLoadingKeepsThem) {
    // 2 and -1 tell "equal to one" apart from looser readings such as "not zero" or "above zero",
    // which would turn 2 on.
    const std::vector<std::pair<int, bool>> cases{{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto [stored, on] : cases) {
        // OnEnable is not called here, so the first query has to pick up the stored value by
        // itself. A manager kept from the previous case could answer with a state it had already
        // loaded.
        SoundManager fresh;  // a new load each time
        Preferences::SetInt("music", stored);
        Preferences::SetInt("sfx", stored);
        EXPECT_EQ(fresh.MusicActive(), on) << "music stored as " << stored;
        EXPECT_EQ(fresh.SFXActive(), on) << "sfx stored as " << stored;
        EXPECT_EQ(Preferences::GetInt("music"), stored) << "loading must not overwrite a present key";
    }
}

TEST_F(SoundSwitches, ToggleMusicTwiceReturnsToStartStoringAndRaisingEachTime) {
    std::vector<bool> raised;
    std::vector<int> storedDuringRaise;
    std::vector<std::size_t> sendsDuringRaise;
    // The listener takes its snapshots in the middle of a toggle. Comparing them afterwards shows
    // what had already happened when the channel was raised, which the end state alone cannot
    // show.
    channel.OnToggleMusic.AddListener([&](bool on) {
        raised.push_back(on);
        storedDuringRaise.push_back(Preferences::GetInt("music", -1));
        sendsDuringRaise.push_back(analytics->sent.size());
    });
    sound.ToggleMusic();
    EXPECT_FALSE(sound.MusicActive());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("music", -1), 0) << "the switch is saved to disk";
    sound.ToggleMusic();
    EXPECT_TRUE(sound.MusicActive());

    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    // The preference is written before the raise, and listeners react before the send.
    EXPECT_EQ(storedDuringRaise, (std::vector<int>{0, 1}));
    // No send has happened at the first raise, and at the second only the first toggle's. Sending
    // before raising would give 1 and 2 instead.
    EXPECT_EQ(sendsDuringRaise, (std::vector<std::size_t>{0, 1}));
    ASSERT_EQ(analytics->sent.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& s = analytics->sent[i];
        EXPECT_EQ(s.kind, "custom");
        EXPECT_EQ(s.name, "ToggleMusic");
        ASSERT_EQ(s.params.size(), 3u);
        EXPECT_EQ(s.params[0].first, "value");
        // Send 0 carries false (switched off) and send 1 carries true (back on), so the value is
        // the state after the toggle. std::get throws if the parameter holds another type, so the
        // type is checked too.
        EXPECT_EQ(std::get<bool>(s.params[0].second), i == 1);
        EXPECT_EQ(s.params[1].first, "deviceId");
        EXPECT_EQ(std::get<std::string>(s.params[1].second), platform::App::deviceUniqueIdentifier());
        EXPECT_EQ(s.params[2].first, "version");
        EXPECT_EQ(std::get<std::string>(s.params[2].second), platform::App::version());
    }
    EXPECT_TRUE(log.lines().empty()) << "toggles log nothing";
}

// Both events have a listener, so a raise on the wrong one is counted and not missed.
TEST_F(SoundSwitches, ToggleSfxRaisesOnlyTheSfxEventAndSendsToggleSfx) {
    int musicRaises = 0;
    std::vector<bool> sfx;
    channel.OnToggleMusic.AddListener([&](bool) { ++musicRaises; });
    channel.OnToggleSfx.AddListener([&](bool on) { sfx.push_back(on); });
    sound.ToggleSFX();
    EXPECT_EQ(sfx, std::vector<bool>{false});
    EXPECT_EQ(musicRaises, 0);
    EXPECT_EQ(Preferences::GetInt("sfx", -1), 0);
    EXPECT_TRUE(sound.MusicActive());
    ASSERT_EQ(analytics->sent.size(), 1u);
    EXPECT_EQ(analytics->sent[0].name, "ToggleSfx");
    EXPECT_FALSE(std::get<bool>(analytics->sent[0].params[0].second));
}

TEST_F(SoundSwitches, InTheAuthoringEnvironmentTogglesStoreAndRaiseButSendNothing) {
    platform::App::SetAuthoring(true);
    // One counter serves both events: one raise from each toggle makes 2.
    int raises = 0;
    channel.OnToggleMusic.AddListener([&](bool) { ++raises; });
    channel.OnToggleSfx.AddListener([&](bool) { ++raises; });
    sound.ToggleMusic();
    sound.ToggleSFX();
    EXPECT_EQ(raises, 2);
    EXPECT_FALSE(sound.MusicActive());
    EXPECT_FALSE(sound.SFXActive());
    EXPECT_TRUE(analytics->sent.empty());
}

TEST_F(SoundSwitches, DifficultyClipFollowsTheDifficultyAndFallsBackToTheMenuMusic) {
    // The cast values 3 and -1 match none of the three difficulties with music of their own, one
    // on each side, and must give the menu clip rather than fail.
    const std::vector<std::pair<DifficultyType, platform::AudioClip>> cases{
        {DifficultyType::Easy, &easy},
        {DifficultyType::Normal, &normal},
        {DifficultyType::Hard, &hard},
        {static_cast<DifficultyType>(3), &menu},
        {static_cast<DifficultyType>(-1), &menu},
    };
    for (auto [difficulty, clip] : cases) EXPECT_EQ(sound.GetDifficultyClip(difficulty), clip) << static_cast<int>(difficulty);
}

}  // namespace
}  // namespace thwackery::audiotest
