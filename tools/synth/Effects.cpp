// Effects: the rocker's death crash, the star chime, the mole's digging and the dynamite's explosion.
#include "tools/synth/Clips.h"
#include "tools/synth/Dsp.h"

#include <algorithm>

namespace synth {

namespace {

// Renders four sound effects from code alone and appends them to the caller's list. A renderer
// mixes its layers sample by sample into a zero-filled buffer of fixed length, and its last
// NormalizePeak sets the final level. Filters, phases and the noise generator carry state from one
// sample to the next, so samples must be computed in order. Each renderer has its own generator:
// changing one sound leaves the noise of the others alone, but an extra draw within a renderer
// shifts the noise drawn after it. Make then wraps the finished buffer as a clip at the shared
// rate.
constexpr int kRate = kEffectRate;

// A distorted E major chord strummed down, a crash cymbal, then a lead guitar wailing down two octaves.
Signal RenderRockerDead() {
    const double length = 2.4;
    const std::size_t n = Samples(length, kRate);
    Rng rng(0xdead);
    Signal guitar(n, 0.0f);
    const double chord[] = {82.41, 123.47, 164.81, 207.65, 246.94, 329.63};
    for (int s = 0; s < 6; ++s) {
        const std::size_t at = Samples(0.012 * s, kRate);
        Signal string = KarplusStrong(kRate, chord[s], length, 0.8, 0.9985, rng);
        // Every string is rendered at full length, so the part that would run past the end after
        // its strum delay is cut off here.
        string.resize(n - at);
        AddAt(guitar, at, string, 1.0f - 0.06f * static_cast<float>(s));
    }
    // The wail: a saw with wide vibrato, bending up a little, then sliding down from E5 to E3.
    Signal wail(n, 0.0f);
    // The wail's pitch changes all the time, so the phase is summed step by step. Computing it as
    // frequency times time would make it jump at every change of pitch.
    double phase = 0;
    Svf wah;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / kRate - 0.28;
        if (t < 0) continue;
        double semis = 76 + 1.0 * std::min(t / 0.12, 1.0);  // E5 bent up a tone
        // The slide starts from the bent note 77 and falls 25 semitones to 52, which is E3. The
        // power curve drops fast and then flattens: halfway through the 1.5 s it has already
        // covered about two thirds of the way. At t = 0.35 the term is zero, so the pitch doesn't
        // jump.
        if (t > 0.35) semis -= 25.0 * (1 - std::pow(1 - std::min((t - 0.35) / 1.5, 1.0), 1.6));
        const double vib = std::min(t / 0.3, 1.0) * 0.45 * std::sin(kTwoPi * 6.2 * t);
        const double hz = MidiToHz(semis + vib);
        const double dt = hz / kRate;
        phase += dt;
        phase -= std::floor(phase);
        const double env = Adsr(t, 1.6, 0.03, 0.5, 0.75, 0.35);
        const double wahHz = 2400 * std::exp(-t / 1.2) + 500;
        wail[k] = wah.Process(static_cast<float>(SawBlep(phase, dt) * env), kRate, wahHz, 3.0).band;
    }
    Signal amp(n, 0.0f);
    for (std::size_t k = 0; k < n; ++k) amp[k] = guitar[k] * 1.0f + wail[k] * 1.6f;
    // Saturation depends on level, so the mix is brought to a known peak first. Without this, a
    // change to the string or wail gains would also change the amount of distortion.
    NormalizePeak(amp, 0);
    Saturate(amp, 7.0);
    Biquad cabLow = Biquad::LowPass(kRate, 4200, 0.9);
    Biquad cabHigh = Biquad::HighPass(kRate, 90, 0.7);
    Biquad cabMid = Biquad::Peak(kRate, 1600, 1.0, 4.0);
    // The filters run from the inside out: high-pass, low-pass, then the mid boost. They come
    // after the saturation because they have to tame the harmonics it adds.
    for (float& x : amp) x = cabMid.Process(cabLow.Process(cabHigh.Process(x)));

    // Crash cymbal and a kick under the first strum.
    Biquad crashHp = Biquad::HighPass(kRate, 4500, 0.7);
    Biquad crashBand = Biquad::BandPass(kRate, 7500, 1.2);
    double kickPhase = 0;
    Signal out(n, 0.0f);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / kRate;
        const float white = static_cast<float>(rng.Bipolar());
        const double crash = (crashHp.Process(white) * 0.7 + crashBand.Process(white) * 0.8) * Percussive(t, 0.001, 0.7);
        // The kick's pitch starts at 140 Hz and settles towards 50 Hz with a time constant of 30
        // ms.
        kickPhase += (50 + 90 * std::exp(-t / 0.03)) / kRate;
        const double kick = std::sin(kTwoPi * kickPhase) * Percussive(t, 0.001, 0.12);
        out[k] = static_cast<float>(amp[k] * 0.8 + crash * 0.45 + kick * 0.55);
    }
    FadeOut(out, 0.5, kRate);
    NormalizePeak(out, -1.5);
    return out;
}

// A bell partial set: a bright, slightly inharmonic chime.
double Bell(double t, double hz) {
    struct Partial { double ratio, amp, tau; };
    static const Partial partials[] = {{1.0, 1.0, 0.9}, {2.0, 0.55, 0.6}, {3.01, 0.3, 0.4},
                                       {4.17, 0.28, 0.25}, {5.43, 0.18, 0.16}, {6.79, 0.1, 0.1}};
    double v = 0;
    for (const Partial& p : partials) {
        // Partials close to half the sample rate are dropped, as they would fold back as false
        // tones. The margin also covers the second sine, which lies 0.23% higher.
        if (hz * p.ratio > 0.45 * kRate) continue;
        const double env = Percussive(t, 0.002, p.tau);
        // The second, slightly sharp sine beats against the first. For C6, about 1046.5 Hz, the
        // fundamental pulses some 2.4 times a second.
        v += p.amp * env * (std::sin(kTwoPi * hz * p.ratio * t) + 0.5 * std::sin(kTwoPi * hz * p.ratio * 1.0023 * t));
    }
    return v;
}

// Four bells rising through a C major arpeggio over a shimmer of rising, band-passed noise.
Signal RenderFilledStar() {
    const double length = 1.6;
    const std::size_t n = Samples(length, kRate);
    Signal dry(n, 0.0f);
    const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) {
        // The bells enter 65 ms apart and each is a little louder, with gains from 0.7 to 1.0, so
        // the arpeggio leans towards its top note.
        const double start = 0.065 * i;
        for (std::size_t k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / kRate - start;
            if (t >= 0) dry[k] += static_cast<float>(Bell(t, MidiToHz(notes[i])) * (0.7 + 0.1 * i));
        }
    }
    Rng rng(0x57a2);
    Svf sparkle;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / kRate;
        // The band's centre climbs from 3000 to 9000 Hz in 0.45 s and then stays there.
        const double hz = 3000 * std::pow(3.0, std::min(t / 0.45, 1.0));
        const double env = Percussive(t, 0.05, 0.25) * 0.9;
        dry[k] += static_cast<float>(sparkle.Process(static_cast<float>(rng.Bipolar()), kRate, hz, 6.0).band * env);
    }
    Reverb verb(kRate, 0.6, 0.35);
    Signal out(n, 0.0f);
    // Bells and shimmer are already summed in dry, so one pass through a single reverb gives them
    // a common tail.
    for (std::size_t k = 0; k < n; ++k) out[k] = dry[k] + verb.Process(dry[k]) * 0.6f;
    FadeOut(out, 0.3, kRate);
    NormalizePeak(out, -1.5);
    return out;
}

// Three scratches of claws in dry soil with crumbs falling and a soft thud of dirt.
Signal RenderDig() {
    const double length = 0.4;
    const std::size_t n = Samples(length, kRate);
    Signal out(n, 0.0f);
    Rng rng(0xd16);
    struct Scrape { double start, length, hzFrom, hzTo, level; };
    const Scrape scrapes[] = {{0.0, 0.10, 2200, 1000, 1.0}, {0.11, 0.09, 2600, 1200, 0.85}, {0.22, 0.12, 2000, 800, 0.9}};
    for (const Scrape& s : scrapes) {
        Svf band;
        OnePole grit;
        grit.SetCutoff(kRate, 180);
        for (std::size_t k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / kRate - s.start;
            if (t < 0 || t > s.length + 0.03) continue;
            // The tone reaches hzTo at s.length and holds it for the extra 30 ms, while the
            // half-sine envelope spans both and is zero at either end. The last scrape thus ends
            // at 0.22 + 0.12 + 0.03 = 0.37 s, inside the 0.4 s clip.
            const double u = std::min(t / s.length, 1.0);
            const double hz = s.hzFrom + (s.hzTo - s.hzFrom) * u;
            // Grit: the scrape's loudness jitters as the claws catch on grains.
            const double rough = 0.4 + 1.6 * std::fabs(grit.Low(static_cast<float>(rng.Bipolar())) * 6.0);
            const double env = std::sin(kPi * std::min(t / (s.length + 0.03), 1.0));
            out[k] += static_cast<float>(band.Process(static_cast<float>(rng.Bipolar()), kRate, hz, 1.8).band *
                                         env * rough * s.level);
        }
    }
    // Crumbs: short, bright ticks scattered over the clip.
    for (int i = 0; i < 14; ++i) {
        // Position, tone and level are drawn before the tick's own noise. Reordering these draws
        // would change this crumb and everything rendered after it.
        const std::size_t at = Samples(rng.Range(0.02, 0.36), kRate);
        Biquad tick = Biquad::BandPass(kRate, rng.Range(2500, 5500), 3.0);
        const double level = rng.Range(0.3, 0.9);
        for (std::size_t k = 0; k < Samples(0.006, kRate) && at + k < n; ++k) {
            const double t = static_cast<double>(k) / kRate;
            out[at + k] += static_cast<float>(tick.Process(static_cast<float>(rng.Bipolar())) * Percussive(t, 0.0002, 0.0015) * level * 1.5);
        }
    }
    // The soil heaving: low, muffled noise.
    Biquad low = Biquad::LowPass(kRate, 320, 0.8);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / kRate;
        out[k] += static_cast<float>(low.Process(static_cast<float>(rng.Bipolar())) * Percussive(t - 0.05, 0.03, 0.12) * 2.2);
    }
    FadeIn(out, 0.003, kRate);
    FadeOut(out, 0.06, kRate);
    NormalizePeak(out, -1.5);
    return out;
}

// A crack, a deep boom falling in pitch, a rolling rumble and debris raining down.
Signal RenderExplosion() {
    const double length = 2.8;
    const std::size_t n = Samples(length, kRate);
    Signal out(n, 0.0f);
    Rng rng(0xb00b);
    double boomPhase = 0, subPhase = 0;
    double brown = 0;
    Svf rumbleFilter;
    OnePole turbulence;
    turbulence.SetCutoff(kRate, 7);
    Biquad crackTone = Biquad::LowPass(kRate, 9000, 0.7);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / kRate;
        const double white = rng.Bipolar();
        const double crack = crackTone.Process(static_cast<float>(white)) * Percussive(t, 0.0005, 0.018) * 1.4;
        boomPhase += (34 + 90 * std::exp(-t / 0.09)) / kRate;
        subPhase += (28 + 20 * std::exp(-t / 0.3)) / kRate;
        const double boom = std::sin(kTwoPi * boomPhase) * Percussive(t, 0.004, 0.45) * 1.3 +
                            std::sin(kTwoPi * subPhase) * Percussive(t, 0.02, 0.8) * 0.6;
        // Summing white noise gives the dark rumble its weight. The 0.996 leak keeps the sum from
        // drifting away: a constant input of 1 would settle at 0.06 / 0.004 = 15.
        brown = 0.996 * brown + 0.06 * white;
        const double cutoff = 150 + 1800 * std::exp(-t / 0.35);
        // A second, separate noise draw, slowed to about 7 Hz, makes the rumble roll. Its loudness
        // factor never falls below 0.6.
        const double swell = 0.6 + 0.8 * std::fabs(turbulence.Low(static_cast<float>(rng.Bipolar())) * 8.0);
        const double rumble =
            rumbleFilter.Process(static_cast<float>(brown), kRate, cutoff, 0.9).low * Percussive(t, 0.01, 0.75) * swell * 2.2;
        out[k] = static_cast<float>(crack + boom + rumble);
    }
    // Debris: bursts of stones and dirt, dense at first and thinning out.
    for (int i = 0; i < 45; ++i) {
        // The power pushes the bursts towards the start: a draw of 0.5 lands at about 0.69 s,
        // though the range runs to 2.12 s. Later bursts are also quieter.
        const double when = 0.12 + 2.0 * std::pow(rng.Uniform(), 1.8);
        const std::size_t at = Samples(when, kRate);
        const double dur = rng.Range(0.008, 0.04);
        const double level = rng.Range(0.15, 0.45) * std::exp(-when / 1.1);
        Biquad band = Biquad::BandPass(kRate, rng.Range(900, 4800), rng.Range(1.5, 4.0));
        // A burst is cut after three decay times, at most 0.12 s, so even the latest one ends
        // before the clip does.
        for (std::size_t k = 0; k < Samples(dur * 3, kRate) && at + k < n; ++k) {
            const double t = static_cast<double>(k) / kRate;
            out[at + k] += static_cast<float>(band.Process(static_cast<float>(rng.Bipolar())) * Percussive(t, 0.0005, dur) * level * 4);
        }
    }
    NormalizePeak(out, 0);
    Saturate(out, 1.8);
    // Fading after the saturation keeps the fade's shape, which the saturation would otherwise
    // bend.
    FadeOut(out, 0.6, kRate);
    NormalizePeak(out, -1.0);
    return out;
}

// Takes the buffer by value and moves it on, so a freshly rendered signal isn't copied.
Clip Make(const char* name, Signal samples) {
    Clip c;
    c.data.name = name;
    c.data.sampleRate = kRate;
    c.data.samples = std::move(samples);
    return c;
}

}  // namespace

void AddEffects(std::vector<Clip>& out) {
    out.push_back(Make("rocker_dead", RenderRockerDead()));
    out.push_back(Make("filled_star", RenderFilledStar()));
    out.push_back(Make("dig", RenderDig()));
    out.push_back(Make("explosion", RenderExplosion()));
}

}  // namespace synth
