// Dsp: the synthesizer's building blocks. Noise, oscillators, envelopes, filters, reverb and buffer helpers.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

using Signal = std::vector<float>;  // mono samples

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Deterministic generator (SplitMix64): every clip seeds its own, so clips never depend on each other.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t NextU64();
    double Uniform();                                    // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double Bipolar() { return 2.0 * Uniform() - 1.0; }  // [-1, 1)
    int Int(int lo, int hi);                             // [lo, hi)

private:
    uint64_t state_;
};

// Pink noise (Paul Kellet's filter over white noise), roughly unit peak.
class PinkNoise {
public:
    explicit PinkNoise(uint64_t seed) : rng_(seed) {}
    float Next();

private:
    Rng rng_;
    double b_[7] = {};
};

double MidiToHz(double midi);
double DbToGain(double db);
inline std::size_t Samples(double seconds, int rate) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * rate));
}

// Band-limited saw and pulse by polyBLEP; phase in cycles [0, 1).
double PolyBlep(double t, double dt);
double SawBlep(double phase, double dt);
double PulseBlep(double phase, double dt, double width);

// Envelopes evaluated at time t (seconds).
double Adsr(double t, double gate, double attack, double decay, double sustain, double release);
inline double ExpDecay(double t, double tau) { return t < 0 ? 0.0 : std::exp(-t / tau); }
// Attack ramp then exponential decay.
double Percussive(double t, double attack, double tau);

// RBJ biquad.
class Biquad {
public:
    static Biquad LowPass(double rate, double hz, double q = 0.7071);
    static Biquad HighPass(double rate, double hz, double q = 0.7071);
    static Biquad BandPass(double rate, double hz, double q);  // 0 dB peak
    static Biquad Peak(double rate, double hz, double q, double gainDb);
    void SetLowPass(double rate, double hz, double q = 0.7071);
    void SetBandPass(double rate, double hz, double q);
    float Process(float x);
    void Reset() { x1_ = x2_ = y1_ = y2_ = 0; }

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Simper's trapezoidal state-variable filter: stable while its cutoff moves every sample.
class Svf {
public:
    struct Out { float low, band, high; };
    Out Process(float x, double rate, double hz, double q);

private:
    double ic1_ = 0, ic2_ = 0;
};

// One-pole low-pass (and its high-pass complement).
class OnePole {
public:
    void SetCutoff(double rate, double hz) { a_ = 1.0 - std::exp(-kTwoPi * hz / rate); }
    float Low(float x) { y_ += a_ * (x - y_); return static_cast<float>(y_); }
    float High(float x) { return x - Low(x); }

private:
    double a_ = 1, y_ = 0;
};

// Klatt's two-pole resonator (unity gain at DC); coefficients may change every sample.
class Resonator {
public:
    float Process(float x, double rate, double hz, double bandwidth);

private:
    double y1_ = 0, y2_ = 0;
};

// Schroeder-Moorer reverb (Freeverb's mono topology): eight combs into four all-passes.
class Reverb {
public:
    Reverb(int rate, double roomSize, double damping);
    float Process(float x);

private:
    struct Line { std::vector<float> buf; std::size_t pos = 0; float store = 0; };
    std::vector<Line> combs_;
    std::vector<Line> allpasses_;
    float feedback_, damp_;
};

// A plucked string (Karplus-Strong): a filtered noise burst circulating in a tuned delay line that loses
// `decay` of its level per pass; brightness in [0, 1] sets the pick's tone.
Signal KarplusStrong(int rate, double hz, double seconds, double brightness, double decay, Rng& rng);

// Buffer helpers.
// Adds `src` into `dst` from `at`; beyond its end the source wraps around to dst's start (seamless loops).
void AddWrapped(Signal& dst, std::size_t at, const Signal& src, float gain = 1.0f);
// Adds `src` into `dst` from `at`, growing dst as needed.
void AddAt(Signal& dst, std::size_t at, const Signal& src, float gain = 1.0f);
float Peak(const Signal& s);
void Scale(Signal& s, float gain);
// Scales so the highest peak sits at `db` dBFS.
void NormalizePeak(Signal& s, double db);
// Soft saturation: tanh(drive·x)/tanh(drive).
void Saturate(Signal& s, double drive);
void FadeOut(Signal& s, double seconds, int rate);
void FadeIn(Signal& s, double seconds, int rate);
// Runs a per-sample process twice around a loop and keeps the second pass, so the state at the
// loop's start is the state its end leaves: the filtered loop joins without a seam.
template <typename F>
void ProcessCircular(Signal& s, F&& process) {
    for (float x : s) (void)process(x);
    for (float& x : s) x = process(x);
}

}  // namespace synth
