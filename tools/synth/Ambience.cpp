// Ambience: six-second seamless loops of birds over a breeze (day) and crickets (night).
#include "tools/synth/Clips.h"
#include "tools/synth/Dsp.h"

#include <algorithm>
#include <functional>

namespace synth {

namespace {

constexpr int kRate = kAmbienceRate;
constexpr double kLoopSeconds = 6.0;

// A whistled note: a nearly pure tone following a pitch curve, with a faint second harmonic
// and a smooth swell; pitch(u) and level(u) take u in [0, 1] across the note.
Signal Whistle(double seconds, const std::function<double(double)>& pitch, double level) {
    const std::size_t n = Samples(seconds, kRate);
    Signal out(n, 0.0f);
    double phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double u = static_cast<double>(k) / static_cast<double>(n);
        phase += pitch(u) / kRate;
        const double env = std::pow(std::sin(kPi * u), 1.5);
        out[k] = static_cast<float>((std::sin(kTwoPi * phase) + 0.12 * std::sin(2 * kTwoPi * phase)) * env * level);
    }
    return out;
}

// One bird call of one of four kinds, pitched by `scale`.
Signal BirdCall(int kind, double scale, Rng& rng) {
    Signal call;
    auto add = [&call](double at, const Signal& note) { AddAt(call, Samples(at, kRate), note); };
    switch (kind) {
        case 0: {  // "tweet tweet": rising sweeps
            const int count = rng.Int(2, 5);
            for (int i = 0; i < count; ++i)
                add(0.11 * i, Whistle(0.07, [scale](double u) { return scale * (2800 + 1600 * std::sqrt(u)); }, 1.0));
            break;
        }
        case 1: {  // trill: a quick run of falling chips
            const int count = rng.Int(8, 13);
            for (int i = 0; i < count; ++i) {
                const double swell = std::sin(kPi * (i + 0.5) / count);
                add(0.045 * i, Whistle(0.024, [scale](double u) { return scale * (5200 - 900 * u); }, 0.4 + 0.6 * swell));
            }
            break;
        }
        case 2: {  // warble: slurred notes with a fast flutter
            const int count = rng.Int(3, 6);
            double from = 2000 + rng.Range(0, 500);
            for (int i = 0; i < count; ++i) {
                const double to = 1900 + rng.Range(0, 800);
                add(0.17 * i, Whistle(0.15, [scale, from, to](double u) {
                        return scale * (from + (to - from) * u + 140 * std::sin(kTwoPi * 28 * u * 0.15));
                    }, 0.8));
                from = to;
            }
            break;
        }
        default:  // "chip": one short falling note
            add(0.0, Whistle(0.035, [scale](double u) { return scale * (3700 - 500 * u); }, 0.9));
            break;
    }
    return call;
}

Signal RenderBirds() {
    const std::size_t n = Samples(kLoopSeconds, kRate);
    Signal out(n, 0.0f);
    // Breeze: pink noise through a low-pass whose cutoff and level drift in whole cycles per loop.
    PinkNoise pink(0xb1e2e);
    Svf breezeFilter;
    Signal breeze(n, 0.0f);
    for (float& x : breeze) x = pink.Next();
    std::size_t k = 0;
    ProcessCircular(breeze, [&](float x) {
        const double t = static_cast<double>(k++ % n) / kRate;
        const double w = kTwoPi * t / kLoopSeconds;
        const double gust = 0.55 + 0.3 * std::sin(w + 0.7) + 0.15 * std::sin(3 * w + 2.1);
        const double cutoff = 500 + 500 * (0.5 + 0.5 * std::sin(2 * w + 0.3));
        const Svf::Out f = breezeFilter.Process(x, kRate, cutoff, 0.7);
        return static_cast<float>((f.band * 0.8 + f.low * 0.25) * gust * 0.35);
    });
    AddWrapped(out, 0, breeze);

    // Birds: near ones bright and loud, far ones quieter and duller.
    Rng rng(0xb12d5);
    const int calls = 14;
    for (int i = 0; i < calls; ++i) {
        const double at = kLoopSeconds * (i + rng.Range(0.0, 0.7)) / calls;
        const int kind = rng.Int(0, 4);
        const double scale = rng.Range(0.85, 1.2);
        Signal call = BirdCall(kind, scale, rng);
        const bool far = rng.Uniform() < 0.4;
        if (far) {
            OnePole dull;
            dull.SetCutoff(kRate, 2500);
            for (float& x : call) x = dull.Low(x) * 1.4f;
        }
        AddWrapped(out, Samples(at, kRate), call, static_cast<float>(far ? 0.25 : rng.Range(0.5, 0.8)));
    }
    NormalizePeak(out, -2.0);
    return out;
}

// A cricket chirp: a few pulses of a ~4-5 kHz tone, each falling slightly in pitch.
Signal CricketChirp(double hz, int pulses) {
    const double pulse = 0.014, period = 0.023;
    const std::size_t n = Samples(period * pulses, kRate);
    Signal out(n, 0.0f);
    double phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / kRate;
        const double within = std::fmod(t, period);
        phase += hz * (1.0 - 0.03 * within / pulse) / kRate;
        if (within >= pulse) continue;
        const double env = std::pow(std::sin(kPi * within / pulse), 2.0);
        out[k] = static_cast<float>((std::sin(kTwoPi * phase) + 0.2 * std::sin(2 * kTwoPi * phase)) * env);
    }
    return out;
}

Signal RenderCrickets() {
    const std::size_t n = Samples(kLoopSeconds, kRate);
    Signal out(n, 0.0f);
    Rng rng(0xc21c);
    struct Cricket { double hz; int pulses; int chirpsPerLoop; double level; double dullHz; };
    const Cricket crickets[] = {{4600, 3, 12, 1.0, 0}, {4150, 4, 10, 0.55, 3500}, {5000, 2, 16, 0.3, 3000},
                                {3800, 3, 9, 0.22, 2500}};
    for (const Cricket& c : crickets) {
        const double interval = kLoopSeconds / c.chirpsPerLoop;
        const double offset = rng.Range(0, interval);
        for (int i = 0; i < c.chirpsPerLoop; ++i) {
            Signal chirp = CricketChirp(c.hz * rng.Range(0.995, 1.005), c.pulses);
            if (c.dullHz > 0) {
                OnePole dull;
                dull.SetCutoff(kRate, c.dullHz);
                for (float& x : chirp) x = dull.Low(x);
            }
            const double at = offset + interval * i + rng.Range(-0.012, 0.012);
            AddWrapped(out, Samples(at + kLoopSeconds, kRate), chirp, static_cast<float>(c.level * rng.Range(0.85, 1.0)));
        }
    }
    // A distant tree cricket's soft continuous trill and the hush of the night air.
    PinkNoise pink(0x2196);
    Biquad air = Biquad::LowPass(kRate, 500, 0.7);
    Signal night(n, 0.0f);
    for (float& x : night) x = pink.Next();
    std::size_t k = 0;
    ProcessCircular(night, [&](float x) {
        const double t = static_cast<double>(k++ % n) / kRate;
        const double trill = std::sin(kTwoPi * 2900 * t) * std::pow(std::sin(kPi * 50 * t), 2.0) *
                             (0.5 + 0.5 * std::sin(kTwoPi * t / kLoopSeconds * 2));
        return static_cast<float>(air.Process(x) * 0.25 + trill * 0.05);
    });
    AddWrapped(out, 0, night);
    NormalizePeak(out, -2.0);
    return out;
}

Clip Make(const char* name, Signal samples) {
    Clip c;
    c.data.name = name;
    c.data.sampleRate = kRate;
    c.data.samples = std::move(samples);
    c.loop = true;
    return c;
}

}  // namespace

void AddAmbience(std::vector<Clip>& out) {
    out.push_back(Make("birds", RenderBirds()));
    out.push_back(Make("crickets", RenderCrickets()));
}

}  // namespace synth
