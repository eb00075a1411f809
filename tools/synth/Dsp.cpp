// Dsp: implementations of the building blocks.
#include "tools/synth/Dsp.h"

#include <algorithm>

namespace synth {

uint64_t Rng::NextU64() {
    // The state only steps by an odd constant, so it passes through all 2^64 values before
    // repeating, and a seed of 0 works like any other. The mixing below changes the returned copy,
    // not the state.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so the largest
// result is just below 1.
double Rng::Uniform() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

int Rng::Int(int lo, int hi) {
    // An empty range returns lo without drawing, so the generator does not advance and later draws
    // keep their values.
    if (hi <= lo) return lo;
    return lo + static_cast<int>(NextU64() % static_cast<uint64_t>(hi - lo));
}

float PinkNoise::Next() {
    const double w = rng_.Bipolar();
    b_[0] = 0.99886 * b_[0] + w * 0.0555179;
    b_[1] = 0.99332 * b_[1] + w * 0.0750759;
    b_[2] = 0.96900 * b_[2] + w * 0.1538520;
    b_[3] = 0.86650 * b_[3] + w * 0.3104856;
    b_[4] = 0.55000 * b_[4] + w * 0.5329522;
    b_[5] = -0.7616 * b_[5] - w * 0.0168980;
    const double pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362;
    // Stored after the sum, so b_[6] adds the previous call's white sample; moved above it, the
    // delay would be lost.
    b_[6] = w * 0.115926;
    return static_cast<float>(pink * 0.2);
}

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Correction for a unit-phase wave's jump, nonzero only within one step dt of the wrap: -1 at t =
// 0, rising to 0 at t = dt, and nearing +1 as t approaches 1. SawBlep at phase 0 thus gives -1 + 1
// = 0, the middle of its jump. Keep dt below 0.5 so that the two windows do not overlap.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double SawBlep(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }

double PulseBlep(double phase, double dt, double width) {
    double v = phase < width ? 1.0 : -1.0;
    // The wave rises at phase 0 and falls at width, so the first correction is added and the
    // second, measured from the falling edge, is subtracted.
    v += PolyBlep(phase, dt);
    double shifted = phase - width;
    if (shifted < 0) shifted += 1.0;
    v -= PolyBlep(shifted, dt);
    return v;
}

// Decay and release are time constants, not durations: after one of them about 37% of the distance
// is left.
double Adsr(double t, double gate, double attack, double decay, double sustain, double release) {
    auto held = [&](double u) {
        if (u < 0) return 0.0;
        if (u < attack) return u / attack;
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / std::max(decay, 1e-6));
    };
    if (t < gate) return held(t);
    // Release starts from the level reached at the gate, so a short note does not jump: gate 0.05
    // with attack 0.1 releases from 0.5.
    return held(gate) * std::exp(-(t - gate) / std::max(release, 1e-6));
}

double Percussive(double t, double attack, double tau) {
    if (t < 0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::SetLowPass(double rate, double hz, double q) {
    // Staying below half the rate keeps sin(w), and so alpha, positive; a negative alpha would
    // make the filter unstable.
    hz = std::clamp(hz, 10.0, rate * 0.49);
    const double w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandPass(double rate, double hz, double q) {
    hz = std::clamp(hz, 10.0, rate * 0.49);
    const double w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::LowPass(double rate, double hz, double q) {
    Biquad b;
    b.SetLowPass(rate, hz, q);
    return b;
}

Biquad Biquad::HighPass(double rate, double hz, double q) {
    hz = std::clamp(hz, 10.0, rate * 0.49);
    const double w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Biquad b;
    b.Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    return b;
}

Biquad Biquad::BandPass(double rate, double hz, double q) {
    Biquad b;
    b.SetBandPass(rate, hz, q);
    return b;
}

Biquad Biquad::Peak(double rate, double hz, double q, double gainDb) {
    hz = std::clamp(hz, 10.0, rate * 0.49);
    // Divided by 40, not 20, because a is applied in both numerator and denominator and the centre
    // gain is a squared: +12 dB gives a = 1.995 and a gain of 3.98.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Biquad b;
    b.Set(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
    return b;
}

float Biquad::Process(float xf) {
    const double x = xf;
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

Svf::Out Svf::Process(float x, double rate, double hz, double q) {
    // The tangent below grows without bound towards half the rate, hence the limit.
    hz = std::clamp(hz, 10.0, rate * 0.45);
    const double g = std::tan(kPi * hz / rate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // ic1_ and ic2_ are the integrator states carried to the next sample. Coefficients are
    // recomputed on every call, so only these two values link one sample to the next.
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k * v1 - v2)};
}

float Resonator::Process(float x, double rate, double hz, double bandwidth) {
    const double t = 1.0 / rate;
    const double c = -std::exp(-kTwoPi * bandwidth * t);
    const double b = 2.0 * std::exp(-kPi * bandwidth * t) * std::cos(kTwoPi * hz * t);
    // This input gain cancels the feedback at 0 Hz, which keeps the DC gain at 1 for whatever hz
    // and bandwidth are passed.
    const double a = 1.0 - b - c;
    const double y = a * x + b * y1_ + c * y2_;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

Reverb::Reverb(int rate, double roomSize, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * roomSize)), damp_(static_cast<float>(damping)) {
    static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAllpasses[] = {556, 441, 341, 225};
    const double scale = rate / 44100.0;
    // Lengths are given for 44100 Hz and scaled to keep the same delay times: at 22050, 1116
    // becomes 559. The extra 1 also keeps a line from being empty, which the modulo in Process
    // needs.
    for (int n : kCombs) combs_.push_back(Line{Signal(static_cast<std::size_t>(n * scale) + 1, 0.0f)});
    for (int n : kAllpasses) allpasses_.push_back(Line{Signal(static_cast<std::size_t>(n * scale) + 1, 0.0f)});
}

// Returns only the reverberated signal, so the caller mixes in the dry one. The combs run in
// parallel on the same input, then the all-passes in series on their sum.
float Reverb::Process(float x) {
    const float in = x * 0.015f;
    float out = 0;
    for (Line& c : combs_) {
        const float y = c.buf[c.pos];
        // Low-passes what is fed back, so high frequencies die away sooner; damp_ at 0 leaves the
        // echo unfiltered.
        c.store = y * (1 - damp_) + c.store * damp_;
        c.buf[c.pos] = in + c.store * feedback_;
        c.pos = (c.pos + 1) % c.buf.size();
        out += y;
    }
    for (Line& a : allpasses_) {
        const float b = a.buf[a.pos];
        a.buf[a.pos] = out + b * 0.5f;
        a.pos = (a.pos + 1) % a.buf.size();
        out = b - out;
    }
    return out;
}

Signal KarplusStrong(int rate, double hz, double seconds, double brightness, double decay, Rng& rng) {
    const std::size_t n = Samples(seconds, rate);
    // The two-point average in the loop delays by half a sample; take it off the line's length.
    const double period = std::max(2.0, rate / hz - 0.5);
    const std::size_t whole = static_cast<std::size_t>(period);
    const double frac = period - static_cast<double>(whole);
    // Two spare slots keep both read positions off the slot being written. For 440 Hz at 44100,
    // period is 99.73, so whole is 99, frac 0.73 and len 101.
    const std::size_t len = whole + 2;
    Signal line(len, 0.0f);
    OnePole pick;
    pick.SetCutoff(rate, 1500 + 6000 * brightness);
    for (float& x : line) x = pick.Low(static_cast<float>(rng.Bipolar()));
    Signal out(n, 0.0f);
    std::size_t w = 0;
    float prev = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t r0 = (w + len - whole) % len;
        const std::size_t r1 = (r0 + len - 1) % len;
        const float delayed = static_cast<float>(line[r0] * (1 - frac) + line[r1] * frac);
        // Averaging neighbours dulls the tone on each pass, while decay is the factor kept: 0.99
        // keeps 99%.
        line[w] = static_cast<float>(decay * 0.5 * (delayed + prev));
        prev = delayed;
        out[k] = delayed;
        w = (w + 1) % len;
    }
    return out;
}

void AddWrapped(Signal& dst, std::size_t at, const Signal& src, float gain) {
    if (dst.empty()) return;
    // A start past the end is reduced first, so callers may add a whole loop to keep a slightly
    // early time from going negative.
    std::size_t k = at % dst.size();
    for (float x : src) {
        dst[k] += x * gain;
        if (++k == dst.size()) k = 0;
    }
}

void AddAt(Signal& dst, std::size_t at, const Signal& src, float gain) {
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (std::size_t k = 0; k < src.size(); ++k) dst[at + k] += src[k] * gain;
}

float Peak(const Signal& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

void Scale(Signal& s, float gain) {
    for (float& x : s) x *= gain;
}

void NormalizePeak(Signal& s, double db) {
    const float p = Peak(s);
    // A silent buffer is left alone, avoiding a division by zero. A peak of 0.5 taken to -2 dB is
    // scaled by 0.794 / 0.5 = 1.59.
    if (p > 0) Scale(s, static_cast<float>(DbToGain(db) / p));
}

void Saturate(Signal& s, double drive) {
    // Maps an input of 1 to exactly 1; drive must not be 0, since tanh(0) is the divisor.
    const double norm = 1.0 / std::tanh(drive);
    for (float& x : s) x = static_cast<float>(std::tanh(drive * x) * norm);
}

void FadeOut(Signal& s, double seconds, int rate) {
    const std::size_t n = std::min(s.size(), Samples(seconds, rate));
    // Counts back from the last sample. With n = 4 the final four are scaled by 1, 9/16, 1/4 and
    // 1/16, so the end is quiet but not zero.
    for (std::size_t k = 0; k < n; ++k) {
        const double u = static_cast<double>(k + 1) / static_cast<double>(n);
        s[s.size() - 1 - k] *= static_cast<float>(u * u);
    }
}

void FadeIn(Signal& s, double seconds, int rate) {
    const std::size_t n = std::min(s.size(), Samples(seconds, rate));
    // Linear, unlike FadeOut, and starts at exactly 0: n = 4 gives 0, 0.25, 0.5, 0.75.
    for (std::size_t k = 0; k < n; ++k) s[k] *= static_cast<float>(static_cast<double>(k) / static_cast<double>(n));
}

}  // namespace synth
