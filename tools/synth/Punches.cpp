// Punches: ten glove hits of different weight, and the clang of a punch on a helmet.
#include "tools/synth/Clips.h"
#include "tools/synth/Dsp.h"

#include <cstdio>

namespace synth {

namespace {

// A punch is a pitched thump (a sine dropping in pitch), a band of noise for the body, a bright slap
// of high-passed noise and optionally a second slap a few milliseconds later (glove then cheek).
struct PunchRecipe {
    double thumpStartHz, thumpEndHz, pitchTau, thumpTau, thumpLevel;
    double bodyHz, bodyQ, bodyTau, bodyLevel;
    double slapHz, slapTau, slapLevel;
    double flam;   // seconds to the second slap, 0 for none
    double drive;  // saturation
    double length; // seconds
};

constexpr PunchRecipe kPunches[10] = {
    // heavy gut thump
    {150, 46, 0.030, 0.150, 1.00, 240, 1.1, 0.060, 0.55, 2400, 0.008, 0.35, 0.000, 2.2, 0.40},
    // light, bright smack
    {260, 120, 0.015, 0.050, 0.45, 950, 1.3, 0.030, 0.50, 3600, 0.014, 1.00, 0.000, 1.4, 0.25},
    // medium jab
    {200, 72, 0.022, 0.090, 0.80, 480, 1.0, 0.045, 0.60, 2800, 0.010, 0.65, 0.000, 1.8, 0.30},
    // slap with a double crack
    {230, 95, 0.018, 0.060, 0.55, 700, 1.4, 0.035, 0.45, 3200, 0.010, 0.90, 0.011, 1.6, 0.30},
    // deep body blow
    {120, 40, 0.040, 0.200, 1.00, 180, 0.9, 0.080, 0.60, 1800, 0.006, 0.25, 0.000, 2.6, 0.45},
    // crisp cross
    {210, 85, 0.020, 0.075, 0.70, 620, 1.2, 0.040, 0.55, 4200, 0.012, 0.75, 0.000, 2.0, 0.30},
    // dull padded thud
    {170, 58, 0.028, 0.120, 0.90, 320, 0.8, 0.070, 0.70, 1500, 0.007, 0.20, 0.000, 1.8, 0.35},
    // wet smack with a flam
    {250, 100, 0.016, 0.055, 0.50, 1200, 1.6, 0.030, 0.50, 2600, 0.016, 0.85, 0.007, 1.5, 0.28},
    // hook: heavy with a sharp crack
    {180, 52, 0.025, 0.130, 0.95, 400, 1.0, 0.055, 0.55, 3800, 0.009, 0.70, 0.000, 2.4, 0.38},
    // high cartoon bonk
    {320, 150, 0.030, 0.080, 0.70, 1500, 2.0, 0.040, 0.40, 3000, 0.010, 0.55, 0.000, 1.7, 0.30},
};

Signal RenderPunch(const PunchRecipe& r, uint64_t seed) {
    const int rate = kEffectRate;
    const std::size_t n = Samples(r.length, rate);
    Signal out(n, 0.0f);
    Rng rng(seed);
    Biquad body = Biquad::BandPass(rate, r.bodyHz, r.bodyQ);
    Biquad slapHp = Biquad::HighPass(rate, r.slapHz, 0.8);
    Biquad slapHp2 = Biquad::HighPass(rate, r.slapHz * 0.8, 0.8);
    Biquad tone = Biquad::LowPass(rate, 11000, 0.7);
    double phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / rate;
        const double hz = r.thumpEndHz + (r.thumpStartHz - r.thumpEndHz) * std::exp(-t / r.pitchTau);
        phase += hz / rate;
        const double thump = std::sin(kTwoPi * phase) * Percussive(t, 0.0015, r.thumpTau) * r.thumpLevel;
        const float white = static_cast<float>(rng.Bipolar());
        const double bodyNoise = body.Process(white) * Percussive(t, 0.001, r.bodyTau) * r.bodyLevel * 3.0;
        double slap = slapHp.Process(white) * Percussive(t, 0.0004, r.slapTau) * r.slapLevel;
        if (r.flam > 0) slap += slapHp2.Process(white) * Percussive(t - r.flam, 0.0004, r.slapTau) * r.slapLevel * 0.8;
        out[k] = tone.Process(static_cast<float>(thump + bodyNoise + slap));
    }
    NormalizePeak(out, 0.0);
    Saturate(out, r.drive);
    FadeOut(out, 0.03, rate);
    NormalizePeak(out, -1.5);
    return out;
}

// A steel helmet rung by a glove: inharmonic modes in close pairs (so they beat), a bright tick of
// contact and the padded thud of the glove itself.
Signal RenderMetalPunch() {
    const int rate = kEffectRate;
    const double length = 1.3;
    const std::size_t n = Samples(length, rate);
    Signal out(n, 0.0f);
    struct Mode { double ratio, amp, tau; };
    const Mode modes[] = {{1.00, 1.00, 0.55}, {1.51, 0.75, 0.42}, {2.07, 0.60, 0.36}, {2.63, 0.55, 0.28},
                          {3.19, 0.40, 0.22}, {3.96, 0.35, 0.16}, {4.71, 0.25, 0.12}, {5.83, 0.22, 0.08},
                          {6.92, 0.18, 0.06}, {8.24, 0.15, 0.05}, {9.61, 0.12, 0.04}, {11.3, 0.09, 0.03},
                          {13.1, 0.07, 0.025}};
    const double base = 610.0;
    Rng rng(0x4e7a1);
    Biquad tickHp = Biquad::HighPass(rate, 2500, 0.7);
    double thudPhase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / rate;
        double ring = 0;
        for (const Mode& m : modes) {
            const double f = base * m.ratio;
            const double env = Percussive(t, 0.0008, m.tau);
            ring += m.amp * env * (std::sin(kTwoPi * f * t) + 0.6 * std::sin(kTwoPi * f * 1.0045 * t + 1.3));
        }
        const double tick = tickHp.Process(static_cast<float>(rng.Bipolar())) * Percussive(t, 0.0003, 0.004) * 2.5;
        thudPhase += (65.0 + 70.0 * std::exp(-t / 0.02)) / rate;
        const double thud = std::sin(kTwoPi * thudPhase) * Percussive(t, 0.001, 0.05) * 0.5;
        out[k] = static_cast<float>(ring * 0.35 + tick * 0.6 + thud);
    }
    FadeOut(out, 0.15, rate);
    NormalizePeak(out, -1.5);
    return out;
}

}  // namespace

void AddPunches(std::vector<Clip>& out) {
    for (int i = 0; i < 10; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "punch/punch%02d", i + 1);
        Clip c;
        c.data.name = name;
        c.data.sampleRate = kEffectRate;
        c.data.samples = RenderPunch(kPunches[i], 0x9a11c0ull + static_cast<uint64_t>(i) * 7919u);
        out.push_back(std::move(c));
    }
    Clip metal;
    metal.data.name = "metal_punch";
    metal.data.sampleRate = kEffectRate;
    metal.data.samples = RenderMetalPunch();
    out.push_back(std::move(metal));
}

}  // namespace synth
