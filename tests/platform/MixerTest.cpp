// Tests of the software mixer: summing, volume, the master bus's headroom and limiter, loops, ends, stop,
// pause, resampling, the play log.
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

AudioClipData MonoClip(std::vector<float> samples, int rate = 44100, const char* name = "") {
    AudioClipData c;
    c.name = name;
    c.sampleRate = rate;
    c.channels = 1;
    c.samples = std::move(samples);
    return c;
}

// The voices' sum as it leaves the master bus while the limiter rests: taken down by the headroom, a power
// of two, so exactly.
std::vector<float> OnBus(std::vector<float> sum) {
    for (float& x : sum) x *= Mixer::kHeadroom;
    return sum;
}

// Mixes `frames` frames and returns the left channel (mono clips give both channels the same).
std::vector<float> MixLeft(Mixer& mixer, std::size_t frames) {
    std::vector<float> stereo(frames * 2, 99.0f);
    mixer.Mix(stereo.data(), frames);
    std::vector<float> left(frames);
    for (std::size_t k = 0; k < frames; ++k) {
        EXPECT_EQ(stereo[2 * k], stereo[2 * k + 1]) << "frame " << k;
        left[k] = stereo[2 * k];
    }
    return left;
}

TEST(MixerTest, SumsVoicesAndSendsMonoToBothChannels) {
    Mixer mixer;
    const AudioClipData a = MonoClip({0.25f, 0.25f, 0.25f});
    const AudioClipData b = MonoClip({0.5f, -0.5f, 0.125f});
    const auto va = mixer.CreateVoice();
    const auto vb = mixer.CreateVoice();
    mixer.Play(va, &a, 1.0f, false);
    mixer.Play(vb, &b, 1.0f, false);
    EXPECT_EQ(MixLeft(mixer, 3), OnBus({0.75f, -0.25f, 0.375f}));
}

TEST(MixerTest, StereoClipKeepsItsChannels) {
    Mixer mixer;
    AudioClipData s;
    s.channels = 2;
    s.samples = {0.1f, -0.2f, 0.3f, -0.4f};
    const auto v = mixer.CreateVoice();
    mixer.Play(v, &s, 2.0f, false);
    float out[6];
    mixer.Mix(out, 3);
    const float h = Mixer::kHeadroom;
    EXPECT_FLOAT_EQ(out[0], 0.2f * h);
    EXPECT_FLOAT_EQ(out[1], -0.4f * h);
    EXPECT_FLOAT_EQ(out[2], 0.6f * h);
    EXPECT_FLOAT_EQ(out[3], -0.8f * h);
    EXPECT_EQ(out[4], 0.0f);
    EXPECT_EQ(out[5], 0.0f);
}

TEST(MixerTest, VolumeAboveOneAmplifiesAndTheHeadroomTakesSumsAboveFullScale) {
    // What the voices sum to before the master bus: up to 1.2 fits under the ceiling after the headroom,
    // so nothing is clamped or limited.
    struct Case { float sample, volume, sum; };
    const Case cases[] = {
        {0.4f, 2.0f, 0.8f}, {0.4f, 3.0f, 1.2f}, {-0.6f, 1.8f, -1.08f}, {0.5f, 0.5f, 0.25f}, {0.5f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Mixer mixer;
        const AudioClipData clip = MonoClip({c.sample});
        const auto v = mixer.CreateVoice();
        mixer.Play(v, &clip, c.volume, false);
        EXPECT_FLOAT_EQ(MixLeft(mixer, 1)[0], c.sum * Mixer::kHeadroom) << c.sample << " at volume " << c.volume;
    }
    // Two voices that together pass full scale keep their sum, as do two that cancel out.
    Mixer mixer;
    const AudioClipData loud = MonoClip({0.7f, 0.7f});
    const AudioClipData cancel = MonoClip({0.7f, -0.7f});
    const auto v1 = mixer.CreateVoice();
    const auto v2 = mixer.CreateVoice();
    mixer.Play(v1, &loud, 1.0f, false);
    mixer.Play(v2, &cancel, 1.0f, false);
    EXPECT_EQ(MixLeft(mixer, 2), OnBus({1.4f, 0.0f}));
}

TEST(MixerTest, TheLimiterHoldsLoudMixesAtItsCeilingKeepingTheBalanceAndLetsGoOverTheRelease) {
    Mixer mixer(44100);
    // Four loud voices for a fifth of a second (a sum of 3.6 left and 3.15 right: 1.8 and 1.575 after the
    // headroom), one of them stereo with its right channel at half its left; then a quiet tone alone.
    const std::size_t loudFrames = 8820;
    AudioClipData stereo;
    stereo.channels = 2;
    for (std::size_t k = 0; k < loudFrames; ++k) stereo.samples.insert(stereo.samples.end(), {0.9f, 0.45f});
    const AudioClipData mono = MonoClip(std::vector<float>(loudFrames, 0.9f));
    const AudioClipData quiet = MonoClip(std::vector<float>(3 * 44100, 0.2f));
    mixer.Play(mixer.CreateVoice(), &stereo, 1.0f, false);
    for (int k = 0; k < 3; ++k) mixer.Play(mixer.CreateVoice(), &mono, 1.0f, false);
    std::vector<float> out(2 * loudFrames);
    mixer.Mix(out.data(), loudFrames);
    EXPECT_FLOAT_EQ(out[0], Mixer::kCeiling) << "the first loud frame is already held";
    for (std::size_t f = 0; f < loudFrames; ++f) {
        ASSERT_LE(std::fabs(out[2 * f]), Mixer::kCeiling) << "frame " << f;
        ASSERT_FLOAT_EQ(out[2 * f + 1] / out[2 * f], 3.15f / 3.6f) << "one gain for both channels, frame " << f;
    }
    EXPECT_FLOAT_EQ(out[2 * (loudFrames - 1)], Mixer::kCeiling);

    mixer.Play(mixer.CreateVoice(), &quiet, 1.0f, false);
    const float level = 0.2f * Mixer::kHeadroom;
    std::vector<float> after = MixLeft(mixer, 3 * 44100);
    const float held = Mixer::kCeiling / 1.8f;  // the gain at the end of the loud part
    EXPECT_LT(after[441], 0.6f * level) << "10 ms later the gain is still coming back";
    EXPECT_GT(after[441], 0.5f * level);
    EXPECT_NEAR(after[6615], level * (1 - (1 - held) * std::exp(-1.0f)), 0.001f * level) << "one release time after";
    EXPECT_EQ(after.back(), level) << "three seconds later the bus is back at unity";
}

TEST(MixerTest, NoSumOfVoicesReachesFullScale) {
    // Up to twenty voices of a full-scale square wave at the pain sounds' volume of 1.8.
    std::vector<float> square(4410);
    for (std::size_t k = 0; k < square.size(); ++k) square[k] = (k / 50) % 2 == 0 ? 1.0f : -1.0f;
    const AudioClipData clip = MonoClip(square);
    for (int voices : {1, 2, 5, 20}) {
        Mixer mixer;
        for (int k = 0; k < voices; ++k) mixer.Play(mixer.CreateVoice(), &clip, 1.8f, false);
        float peak = 0;
        for (float x : MixLeft(mixer, square.size())) peak = std::max(peak, std::fabs(x));
        EXPECT_FLOAT_EQ(peak, Mixer::kCeiling) << voices << " voices";
    }
}

TEST(MixerTest, LoopingVoiceWrapsAroundAcrossMixCalls) {
    Mixer mixer;
    const AudioClipData ramp = MonoClip({0.0f, 0.1f, 0.2f, 0.3f});
    const auto v = mixer.CreateVoice();
    mixer.Play(v, &ramp, 1.0f, true);
    std::vector<float> heard = MixLeft(mixer, 3);
    for (float x : MixLeft(mixer, 7)) heard.push_back(x);
    EXPECT_EQ(heard, OnBus({0.0f, 0.1f, 0.2f, 0.3f, 0.0f, 0.1f, 0.2f, 0.3f, 0.0f, 0.1f}));
    EXPECT_TRUE(mixer.IsPlaying(v));

    // Turning the loop off lets the clip run to its end and stop there.
    mixer.SetLoop(v, false);
    EXPECT_EQ(MixLeft(mixer, 4), OnBus({0.2f, 0.3f, 0.0f, 0.0f}));
    EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(MixerTest, NonLoopingVoiceStopsAtTheEndOfItsClip) {
    Mixer mixer;
    const AudioClipData clip = MonoClip({0.5f, 0.5f, 0.5f, 0.5f});
    const auto v = mixer.CreateVoice();
    mixer.Play(v, &clip, 1.0f, false);
    MixLeft(mixer, 3);
    EXPECT_TRUE(mixer.IsPlaying(v));
    // Exactly at the last frame the voice is done, without another Mix call.
    EXPECT_EQ(MixLeft(mixer, 1), OnBus({0.5f}));
    EXPECT_FALSE(mixer.IsPlaying(v));
    EXPECT_EQ(MixLeft(mixer, 2), OnBus({0.0f, 0.0f}));

    // A voice that ends in the middle of a block leaves the rest of the block to the others.
    Mixer other;
    const AudioClipData shortClip = MonoClip({0.25f, 0.25f});
    const AudioClipData longClip = MonoClip({0.5f, 0.5f, 0.5f, 0.5f});
    const auto s = other.CreateVoice();
    const auto l = other.CreateVoice();
    other.Play(s, &shortClip, 1.0f, false);
    other.Play(l, &longClip, 1.0f, false);
    EXPECT_EQ(MixLeft(other, 5), OnBus({0.75f, 0.75f, 0.5f, 0.5f, 0.0f}));
    EXPECT_FALSE(other.IsPlaying(s));
    EXPECT_FALSE(other.IsPlaying(l));
}

TEST(MixerTest, StopSilencesAndPlayRestartsFromTheBeginning) {
    Mixer mixer;
    const AudioClipData ramp = MonoClip({0.1f, 0.2f, 0.3f, 0.4f});
    const AudioClipData other = MonoClip({-0.5f, -0.5f});
    const auto v = mixer.CreateVoice();
    mixer.Play(v, &ramp, 1.0f, true);
    MixLeft(mixer, 2);
    mixer.Stop(v);
    EXPECT_FALSE(mixer.IsPlaying(v));
    EXPECT_EQ(MixLeft(mixer, 2), OnBus({0.0f, 0.0f}));

    mixer.Play(v, &ramp, 1.0f, false);
    EXPECT_EQ(MixLeft(mixer, 2), OnBus({0.1f, 0.2f}));
    // A new Play on a busy voice replaces its clip and starts that one at its first frame.
    mixer.Play(v, &other, 1.0f, false);
    EXPECT_EQ(MixLeft(mixer, 3), OnBus({-0.5f, -0.5f, 0.0f}));
    EXPECT_EQ(mixer.CurrentClip(v), &other);
    EXPECT_EQ(mixer.PlayCount(v), 3);
}

TEST(MixerTest, SetVolumeActsOnAPlayingVoice) {
    Mixer mixer;
    const AudioClipData clip = MonoClip({0.5f, 0.5f});
    const auto v = mixer.CreateVoice();
    mixer.Play(v, &clip, 1.0f, false);
    MixLeft(mixer, 1);
    mixer.SetVolume(v, 0.5f);
    EXPECT_EQ(MixLeft(mixer, 1), OnBus({0.25f}));
}

TEST(MixerTest, GlobalPauseSilencesAndKeepsEveryPosition) {
    Mixer mixer;
    const AudioClipData ramp = MonoClip({0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    const auto v = mixer.CreateVoice();
    mixer.Play(v, &ramp, 1.0f, false);
    MixLeft(mixer, 2);
    mixer.SetPaused(true);
    EXPECT_TRUE(mixer.paused());
    EXPECT_EQ(MixLeft(mixer, 8), std::vector<float>(8, 0.0f));
    EXPECT_TRUE(mixer.IsPlaying(v));
    mixer.SetPaused(false);
    EXPECT_EQ(MixLeft(mixer, 4), OnBus({0.2f, 0.3f, 0.4f, 0.5f}));
    EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(MixerTest, ResamplesLinearlyToTheOutputRate) {
    struct Case { int clipRate, outputRate; std::size_t clipFrames, expectedFrames; };
    const Case cases[] = {
        {22050, 44100, 100, 200}, {11025, 44100, 100, 400}, {44100, 22050, 100, 50},
        {48000, 44100, 480, 441}, {44100, 48000, 441, 480}, {32000, 44100, 320, 441},
    };
    for (const Case& c : cases) {
        Mixer mixer(c.outputRate);
        const AudioClipData clip = MonoClip(std::vector<float>(c.clipFrames, 0.5f), c.clipRate);
        const auto v = mixer.CreateVoice();
        mixer.Play(v, &clip, 1.0f, false);
        std::size_t heard = 0;
        while (mixer.IsPlaying(v) && heard < 10 * c.expectedFrames) {
            EXPECT_EQ(MixLeft(mixer, 1)[0], 0.5f * Mixer::kHeadroom);
            ++heard;
        }
        EXPECT_EQ(heard, c.expectedFrames) << c.clipFrames << " frames at " << c.clipRate << " Hz into " << c.outputRate;
    }
    // Between two source frames the output lies on the line joining them.
    Mixer mixer(44100);
    const AudioClipData ramp = MonoClip({0.0f, 0.4f, -0.4f}, 22050);
    const auto v = mixer.CreateVoice();
    mixer.Play(v, &ramp, 1.0f, false);
    EXPECT_EQ(MixLeft(mixer, 7), OnBus({0.0f, 0.2f, 0.4f, 0.0f, -0.4f, -0.4f, 0.0f}));
}

TEST(MixerTest, LoopingResampledClipInterpolatesAcrossTheSeam) {
    Mixer mixer(44100);
    const AudioClipData clip = MonoClip({0.4f, 0.0f}, 22050);
    const auto v = mixer.CreateVoice();
    mixer.Play(v, &clip, 1.0f, true);
    EXPECT_EQ(MixLeft(mixer, 6), OnBus({0.4f, 0.2f, 0.0f, 0.2f, 0.4f, 0.2f}));
}

TEST(MixerTest, PlayLogRecordsEveryPlaySinceTheLastTake) {
    Mixer mixer;
    const AudioClipData punch = MonoClip({0.1f}, 44100, "punch/punch03");
    const AudioClipData music = MonoClip({0.1f}, 22050, "music/menu");
    const auto sfx = mixer.CreateVoice();
    const auto bgm = mixer.CreateVoice();
    mixer.Play(bgm, &music, 1.0f, true);
    mixer.Play(sfx, &punch, 1.8f, false);
    mixer.Play(sfx, &punch, 0.5f, false);
    const auto log = mixer.TakePlayLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].voice, bgm);
    EXPECT_EQ(log[0].clip, "music/menu");
    EXPECT_TRUE(log[0].loop);
    EXPECT_EQ(log[1].voice, sfx);
    EXPECT_EQ(log[1].clip, "punch/punch03");
    EXPECT_FLOAT_EQ(log[1].volume, 1.8f);
    EXPECT_FLOAT_EQ(log[2].volume, 0.5f);
    EXPECT_TRUE(mixer.TakePlayLog().empty());
    // Stop and a null clip are not plays.
    mixer.Stop(sfx);
    mixer.Play(sfx, nullptr, 1.0f, false);
    EXPECT_TRUE(mixer.TakePlayLog().empty());
    EXPECT_FALSE(mixer.IsPlaying(sfx));
}

TEST(MixerTest, DestroyedVoicesAreSilentAndTheirIdsStayDead) {
    Mixer mixer;
    const AudioClipData clip = MonoClip({0.5f, 0.5f, 0.5f});
    const auto a = mixer.CreateVoice();
    const auto b = mixer.CreateVoice();
    mixer.Play(a, &clip, 1.0f, true);
    mixer.Play(b, &clip, 0.5f, true);
    mixer.DestroyVoice(a);
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_EQ(MixLeft(mixer, 1), OnBus({0.25f}));
    const auto c = mixer.CreateVoice();
    EXPECT_NE(c, a);
    EXPECT_NE(c, 0);
    mixer.Play(a, &clip, 1.0f, false);  // ignored
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(c));
    EXPECT_EQ(MixLeft(mixer, 1), OnBus({0.25f}));
}

TEST(MixerTest, SameCallsGiveTheSameSamples) {
    auto run = [] {
        Mixer mixer(44100);
        std::vector<float> a(1000), b(700);
        for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<float>(k % 37) / 40.0f - 0.45f;
        for (std::size_t k = 0; k < b.size(); ++k) b[k] = static_cast<float>(k % 11) / 12.0f - 0.4f;
        const AudioClipData ca = MonoClip(a, 22050), cb = MonoClip(b, 32000);
        const auto va = mixer.CreateVoice(), vb = mixer.CreateVoice();
        mixer.Play(va, &ca, 1.3f, true);
        mixer.Play(vb, &cb, 0.9f, false);
        std::vector<float> out(2 * 3000);
        for (std::size_t at = 0; at < 3000; at += 250) mixer.Mix(out.data() + 2 * at, 250);
        return out;
    };
    EXPECT_EQ(run(), run());
}


// Advancing without mixing leaves every voice where mixing would: the same stops, and the same samples
// from there on. Cases: clip rate, length, loop, and the block sizes stepped through (across ends and seams).
TEST(MixerTest, AdvanceMovesVoicesAsMixDoes) {
    struct Case {
        int rate;
        std::size_t length;
        bool loop;
        std::vector<std::size_t> blocks;
    };
    const Case cases[] = {
        {44100, 100, false, {40, 40, 40}},       // ends inside the third block
        {44100, 100, false, {50, 50, 1}},        // ends exactly at a block's end
        {44100, 100, true, {30, 250, 7, 99}},    // wraps, once and several times a block
        {22050, 101, false, {60, 60, 60, 60}},   // resampled: half a source frame an output frame
        {22050, 37, true, {1, 2, 500, 3}},       // resampled loop across the seam
        {32000, 1000, true, {735, 735, 735}},    // a 60 Hz frame's worth each time
        {48000, 300, false, {100, 100, 100, 100}},
        {44100, 10, true, {0, 5, 0, 20}},        // empty blocks change nothing
    };
    for (const Case& c : cases) {
        std::vector<float> samples(c.length);
        for (std::size_t k = 0; k < c.length; ++k) samples[k] = static_cast<float>(k % 13) / 20.0f - 0.3f;
        const AudioClipData clip = MonoClip(samples, c.rate);
        Mixer mixed(44100), advanced(44100);
        const auto vm = mixed.CreateVoice(), va = advanced.CreateVoice();
        mixed.Play(vm, &clip, 0.8f, c.loop);
        advanced.Play(va, &clip, 0.8f, c.loop);
        std::vector<float> scratch;
        for (std::size_t n : c.blocks) {
            scratch.assign(2 * n + 2, 0.0f);
            mixed.Mix(scratch.data(), n);
            advanced.Advance(n);
            SCOPED_TRACE(::testing::Message() << "rate " << c.rate << ", length " << c.length << ", loop " << c.loop << ", block " << n);
            EXPECT_EQ(mixed.IsPlaying(vm), advanced.IsPlaying(va));
            EXPECT_EQ(MixLeft(mixed, 17), MixLeft(advanced, 17));  // both move on by 17 here, alike
        }
    }
}

TEST(MixerTest, AdvanceKeepsPausedVoicesWhereTheyAre) {
    const AudioClipData clip = MonoClip({0.1f, 0.2f, 0.3f, 0.4f});
    Mixer mixer(44100);
    const auto v = mixer.CreateVoice();
    mixer.Play(v, &clip, 1.0f, false);
    mixer.SetPaused(true);
    mixer.Advance(100);
    mixer.SetPaused(false);
    EXPECT_TRUE(mixer.IsPlaying(v));
    EXPECT_EQ(MixLeft(mixer, 2), OnBus({0.1f, 0.2f}));
}

}  // namespace
}  // namespace platform
