// Instruments: drum and pitched voices by additive, FM and subtractive synthesis.
#include "tools/synth/Instruments.h"

#include <algorithm>

namespace synth::band {

namespace {

// Synthesizes single notes and drum hits, each call returning a new buffer at the given rate. Most
// voices follow one pattern: size the buffer for the note plus its tail, then for each sample
// compute the time, sum oscillators or filtered noise, and shape the result with an envelope.
// Steady sines are computed straight from time, while gliding or band-limited oscillators keep a
// running phase. Voices that take an Rng draw from the caller's generator, so repeated hits differ
// and the order of calls matters. Corner frequencies and partials are often limited to a fraction
// of the rate, which keeps high notes usable at low rates.
double T(std::size_t k, int rate) { return static_cast<double>(k) / rate; }

// Delayed vibrato: none for the first `delay` seconds, then easing in; returns a pitch factor.
double Vibrato(double t, double delay, double hz, double semitones) {
    // The depth is zero until delay and full 0.25 s later. With a delay of 0.18 and 0.18
    // semitones, full depth comes at 0.43 s and the factor swings about 1% either way. Callers
    // must add the changing frequency to a running phase, not multiply it by time.
    const double amount = std::clamp((t - delay) / 0.25, 0.0, 1.0) * semitones;
    return std::pow(2.0, amount * std::sin(kTwoPi * hz * t) / 12.0);
}

}  // namespace

Signal Kick(int rate, double punch) {
    const std::size_t n = Samples(0.42, rate);
    Signal out(n, 0.0f);
    double phase = 0;
    // A private, fixed seed means that a kick takes nothing from a caller's generator.
    Rng rng(0x1c1c);
    OnePole click;
    click.SetCutoff(rate, 4000);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        // The pitch starts at 146 Hz for punch 0 and 226 Hz for punch 1, and falls to 46 Hz either
        // way.
        phase += (46 + (100 + 80 * punch) * std::exp(-t / 0.032)) / rate;
        const double body = std::sin(kTwoPi * phase) * Percussive(t, 0.001, 0.20);
        const double tick = click.Low(static_cast<float>(rng.Bipolar())) * Percussive(t, 0.0005, 0.003) * (0.4 + 0.8 * punch);
        // Dividing by tanh(1.6) maps an input of 1 back to 1. Louder sums of body and tick are
        // squashed and can't pass about 1.085.
        out[k] = static_cast<float>(std::tanh(1.6 * (body + tick)) / std::tanh(1.6));
    }
    return out;
}

Signal Snare(int rate, double snap, Rng& rng) {
    const std::size_t n = Samples(0.3, rate);
    Signal out(n, 0.0f);
    Biquad wiresHp = Biquad::HighPass(rate, 1500, 0.7);
    Biquad wiresPeak = Biquad::Peak(rate, 4500, 1.0, 5.0);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        const double shell = (std::sin(kTwoPi * 185 * t) * 0.6 + std::sin(kTwoPi * 330 * t) * 0.3) * ExpDecay(t, 0.045);
        // Snap acts twice: it lengthens the decay of the wires from 70 to 150 ms and, in the sum
        // below, raises their level.
        const double wires = wiresPeak.Process(wiresHp.Process(static_cast<float>(rng.Bipolar()))) *
                             Percussive(t, 0.0008, 0.07 + 0.08 * snap);
        out[k] = static_cast<float>(shell * 0.8 + wires * (0.6 + 0.5 * snap));
    }
    return out;
}

Signal Clap(int rate, Rng& rng) {
    const std::size_t n = Samples(0.25, rate);
    Signal out(n, 0.0f);
    Biquad band = Biquad::BandPass(rate, 1150, 1.3);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        double env = 0.9 * ExpDecay(t - 0.011, 0.07);
        // Three short bursts at 0, 4.5 and 9.5 ms imitate several hands landing not quite
        // together. They are cut at 11 ms, the moment from which the long tail above is timed.
        for (double at : {0.0, 0.0045, 0.0095}) env += t >= at && t < 0.011 ? ExpDecay(t - at, 0.003) : 0.0;
        out[k] = static_cast<float>(band.Process(static_cast<float>(rng.Bipolar())) * env * 2.0);
    }
    return out;
}

Signal HiHat(int rate, double seconds, Rng& rng) {
    // Five decay times leave under 1% of the sound at the cut. A closed hat of 0.04 s takes 0.22
    // s, an open one of 0.25 s takes 1.27 s.
    const std::size_t n = Samples(seconds * 5 + 0.02, rate);
    Signal out(n, 0.0f);
    // The corner follows the rate when the rate is low, so it stays below half of it: at 16000 it
    // becomes 5280 Hz rather than 7000.
    Biquad hp = Biquad::HighPass(rate, std::min(7000.0, rate * 0.33), 0.8);
    Biquad sheen = Biquad::Peak(rate, std::min(9000.0, rate * 0.42), 1.5, 4.0);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        out[k] = static_cast<float>(sheen.Process(hp.Process(static_cast<float>(rng.Bipolar()))) * Percussive(t, 0.0005, seconds));
    }
    return out;
}

Signal Shaker(int rate, Rng& rng) {
    const std::size_t n = Samples(0.12, rate);
    Signal out(n, 0.0f);
    Biquad band = Biquad::BandPass(rate, std::min(6000.0, rate * 0.3), 1.4);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        // The slow 12 ms rise makes a swish instead of a hit. The ramp reaches 1 just where the
        // decay takes over, so there is no step.
        const double env = t < 0.012 ? t / 0.012 : ExpDecay(t - 0.012, 0.03);
        out[k] = static_cast<float>(band.Process(static_cast<float>(rng.Bipolar())) * env);
    }
    return out;
}

Signal Crash(int rate, Rng& rng) {
    const std::size_t n = Samples(1.8, rate);
    Signal out(n, 0.0f);
    Biquad hp = Biquad::HighPass(rate, 3800, 0.7);
    Biquad band = Biquad::BandPass(rate, std::min(6500.0, rate * 0.35), 1.0);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        const float w = static_cast<float>(rng.Bipolar());
        // One noise sample feeds both filters, so the two bands belong to the same burst.
        out[k] = static_cast<float>((hp.Process(w) * 0.6 + band.Process(w) * 0.8) * Percussive(t, 0.001, 0.55));
    }
    return out;
}

Signal Tom(int rate, double hz, Rng& rng) {
    const std::size_t n = Samples(0.35, rate);
    Signal out(n, 0.0f);
    double phase = 0;
    Biquad skin = Biquad::BandPass(rate, hz * 3, 1.0);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        // The pitch starts 60% sharp and drops to hz within a few times 40 ms: a 100 Hz tom begins
        // at 160 Hz.
        phase += hz * (1 + 0.6 * std::exp(-t / 0.04)) / rate;
        out[k] = static_cast<float>(std::sin(kTwoPi * phase) * Percussive(t, 0.001, 0.16) +
                                    skin.Process(static_cast<float>(rng.Bipolar())) * ExpDecay(t, 0.02) * 0.5);
    }
    return out;
}

Signal FmBass(int rate, double hz, double gate, double bite) {
    const std::size_t n = Samples(gate + 0.25, rate);
    Signal out(n, 0.0f);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        // The index falls from 3 to 0.6 times bite, so the note opens bright and turns round.
        // Modulator and carrier share one frequency, which keeps the sidebands on harmonics of hz.
        const double index = bite * (0.6 + 2.4 * ExpDecay(t, 0.07));
        const double mod = std::sin(kTwoPi * hz * t);
        const double carrier = std::sin(kTwoPi * hz * t + index * mod);
        const double sub = std::sin(kTwoPi * hz * 0.5 * t) * 0.25;
        out[k] = static_cast<float>((carrier + sub) * Adsr(t, gate, 0.004, 0.25, 0.65, 0.04));
    }
    return out;
}

Signal SawBass(int rate, double hz, double gate, double brightness) {
    const std::size_t n = Samples(gate + 0.2, rate);
    Signal out(n, 0.0f);
    Svf filter;
    double p1 = 0, p2 = 0;
    // The second saw is about 7 cents sharp, so the pair drifts slowly in and out of phase and
    // sounds thicker.
    const double dt1 = hz / rate, dt2 = hz * 1.004 / rate;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        p1 += dt1;
        p1 -= std::floor(p1);
        p2 += dt2;
        p2 -= std::floor(p2);
        const double raw = 0.5 * (SawBlep(p1, dt1) + SawBlep(p2, dt2)) + 0.4 * std::sin(kTwoPi * p1 * 0.5);
        // The filter closes after the attack. For 100 Hz and brightness 0.5 the cutoff starts at
        // 1525 Hz and settles at 325 Hz.
        const double cutoff = hz * 2 + (300 + 1800 * brightness) * ExpDecay(t, 0.09) + 250 * brightness;
        const double y = filter.Process(static_cast<float>(raw), rate, cutoff, 1.3).low;
        out[k] = static_cast<float>(y * Adsr(t, gate, 0.003, 0.2, 0.75, 0.035));
    }
    return out;
}

Signal Marimba(int rate, double hz, double gate) {
    // Low bars ring longer: 0.9 s up to 300 Hz, shrinking to 0.35 s from 1400 Hz upwards.
    const double ring = std::clamp(0.9 - (hz - 300) / 2000, 0.35, 0.9);
    // The gate can only lengthen the buffer. Letting go of the key doesn't damp the bar, so a
    // short low note still lasts about 2.3 s.
    const std::size_t n = Samples(std::max(gate, ring * 2.5) + 0.05, rate);
    Signal out(n, 0.0f);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        const double index = 2.2 * ExpDecay(t, 0.012);
        const double mallet = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * 4 * t));
        const double tone = std::sin(kTwoPi * hz * t) * Percussive(t, 0.002, ring);
        const double overtone = hz * 3.93 < 0.45 * rate ? std::sin(kTwoPi * hz * 3.93 * t) * ExpDecay(t, 0.05) * 0.25 : 0;
        out[k] = static_cast<float>(mallet * Percussive(t, 0.001, 0.05) * 0.5 + tone + overtone);
    }
    // The bar may still ring at about 8% after 2.5 decay times, so the end is faded to avoid a
    // click.
    FadeOut(out, 0.03, rate);
    return out;
}

Signal EPiano(int rate, double hz, double gate) {
    const std::size_t n = Samples(gate + 0.35, rate);
    Signal out(n, 0.0f);
    // A modulator at 14 times hz puts its first upper sideband at 15 times hz, and that is what
    // must fit below the limit. At a rate of 22050 the tine is left out from about 662 Hz up.
    const bool tine = hz * 15 < 0.45 * rate;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        const double index = 0.25 + 1.3 * ExpDecay(t, 0.35);
        double v = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * t));
        if (tine) v += 0.25 * ExpDecay(t, 0.025) * std::sin(kTwoPi * hz * t + 1.5 * std::sin(kTwoPi * hz * 14 * t));
        const double tremolo = 1.0 + 0.08 * std::sin(kTwoPi * 4.5 * t);
        out[k] = static_cast<float>(v * tremolo * Adsr(t, gate, 0.003, 0.9, 0.35, 0.15));
    }
    return out;
}

Signal Pluck(int rate, double hz, double gate, double brightness, Rng& rng) {
    Signal out = KarplusStrong(rate, hz, gate + 0.12, brightness, 0.996, rng);
    // The string decays by itself, and the envelope is there to stop it after the gate. As the
    // sustain level is 1.0, the 10 s decay has nothing to do. The extra 0.12 s rendered above
    // leaves room for the release.
    for (std::size_t k = 0; k < out.size(); ++k) out[k] *= static_cast<float>(Adsr(T(k, rate), gate, 0.001, 10.0, 1.0, 0.04));
    return out;
}

Signal Glockenspiel(int rate, double hz) {
    const std::size_t n = Samples(1.2, rate);
    Signal out(n, 0.0f);
    struct Partial { double ratio, amp, tau; };
    // These are the uneven overtones of a free metal bar, and the higher ones die sooner. The test
    // below drops those near half the rate: for 2093 Hz at 22050, the second stays and the third
    // goes.
    const Partial partials[] = {{1.0, 1.0, 0.6}, {2.76, 0.45, 0.2}, {5.40, 0.25, 0.08}, {8.93, 0.12, 0.04}};
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        double v = 0;
        for (const Partial& p : partials)
            if (hz * p.ratio < 0.45 * rate) v += p.amp * std::sin(kTwoPi * hz * p.ratio * t) * Percussive(t, 0.001, p.tau);
        out[k] = static_cast<float>(v);
    }
    FadeOut(out, 0.05, rate);
    return out;
}

Signal PulseLead(int rate, double hz, double gate) {
    const std::size_t n = Samples(gate + 0.15, rate);
    Signal out(n, 0.0f);
    Svf filter;
    double phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        const double f = hz * Vibrato(t, 0.18, 5.6, 0.18);
        const double dt = f / rate;
        phase += dt;
        phase -= std::floor(phase);
        // The pulse width drifts slowly between 0.20 and 0.44, which keeps a held note from
        // sounding static.
        const double width = 0.32 + 0.12 * std::sin(kTwoPi * 0.7 * t);
        const double raw = PulseBlep(phase, dt, width);
        // The cap matters for high notes: at a rate of 22050 it is 8820 Hz, which hz * 5 passes
        // above 1764 Hz.
        const double cutoff = std::min(hz * 5 + 2500 * ExpDecay(t, 0.12), 0.4 * rate);
        const double y = filter.Process(static_cast<float>(raw), rate, cutoff, 0.9).low;
        out[k] = static_cast<float>(y * Adsr(t, gate, 0.006, 0.15, 0.75, 0.06));
    }
    return out;
}

Signal SawLead(int rate, double hz, double gate) {
    const std::size_t n = Samples(gate + 0.12, rate);
    Signal out(n, 0.0f);
    Svf filter;
    // Spread starting phases keep the three saws from jumping together at the first cycle and
    // piling up into a peak.
    double phases[3] = {0, 0.33, 0.66};
    const double detune[3] = {1.0, 1.0046, 0.9954};
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        // All three voices share one vibrato, so their detuning of about 8 cents up and down stays
        // constant.
        const double vib = Vibrato(t, 0.15, 6.0, 0.15);
        double raw = 0;
        for (int v = 0; v < 3; ++v) {
            const double dt = hz * detune[v] * vib / rate;
            phases[v] += dt;
            phases[v] -= std::floor(phases[v]);
            raw += SawBlep(phases[v], dt) / 3.0;
        }
        const double cutoff = std::min(hz * 3 + 3000 * ExpDecay(t, 0.1) + 800, 0.4 * rate);
        const double y = filter.Process(static_cast<float>(raw), rate, cutoff, 1.1).low;
        out[k] = static_cast<float>(y * Adsr(t, gate, 0.004, 0.12, 0.8, 0.05));
    }
    return out;
}

Signal Organ(int rate, double hz, double gate) {
    const std::size_t n = Samples(gate + 0.08, rate);
    Signal out(n, 0.0f);
    // Each pair is a multiple of hz and its level; 0.5 sounds an octave below the key.
    const double bars[][2] = {{0.5, 0.5}, {1, 1.0}, {2, 0.75}, {3, 0.5}, {4, 0.35}, {6, 0.2}, {8, 0.15}};
    // Seeding from the pitch gives a repeated key the same click, and the function needs no
    // generator from its caller.
    Rng rng(static_cast<uint64_t>(hz * 100));
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        double v = 0;
        for (const auto& b : bars)
            if (hz * b[0] < 0.42 * rate) v += b[1] * std::sin(kTwoPi * hz * b[0] * t);
        const double click = rng.Bipolar() * ExpDecay(t, 0.002) * 0.4;
        const double rotor = 1.0 + 0.12 * std::sin(kTwoPi * 5.8 * t);
        out[k] = static_cast<float>((v * 0.35 * rotor + click) * Adsr(t, gate, 0.004, 0.1, 0.9, 0.03));
    }
    return out;
}

Signal Strings(int rate, double hz, double gate) {
    const std::size_t n = Samples(gate + 0.2, rate);
    Signal out(n, 0.0f);
    Svf filter;
    double phases[4] = {0, 0.25, 0.5, 0.75};
    // Two voices sit about 10 cents either side of the first, and the fourth plays quietly an
    // octave higher.
    const double detune[4] = {1.0, 1.006, 0.994, 2.0};
    const double level[4] = {0.35, 0.3, 0.3, 0.12};
    for (std::size_t k = 0; k < n; ++k) {
        const double t = T(k, rate);
        double raw = 0;
        for (int v = 0; v < 4; ++v) {
            const double dt = hz * detune[v] / rate;
            phases[v] += dt;
            phases[v] -= std::floor(phases[v]);
            raw += SawBlep(phases[v], dt) * level[v];
        }
        const double y = filter.Process(static_cast<float>(raw), rate, std::min(1600 + hz * 2, 0.4 * rate), 0.8).low;
        out[k] = static_cast<float>(y * Adsr(t, gate, 0.012, 0.15, 0.7, 0.1));
    }
    return out;
}

}  // namespace synth::band
