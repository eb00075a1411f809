// Speech: band-limited glottal source and aspiration into four cascaded formant resonators.
#include "tools/synth/Speech.h"

#include <algorithm>

namespace synth {

// Renders an utterance sample by sample from segments whose durations add up to the output length.
// At each sample the position inside the current segment gives pitch, levels and formants. Summed
// sines and breath noise then pass through four resonators in series, while frication takes its
// own filters and joins at the output. Phase and filter states carry over from one segment to the
// next, so the sound does not restart at a border.
Signal Speak(const std::vector<Segment>& segments, const Voicing& voicing, int rate, uint64_t seed) {
    double total = 0;
    for (const Segment& s : segments) total += s.duration;
    const std::size_t n = Samples(total, rate);
    Signal out(n, 0.0f);
    Rng rng(seed);
    Resonator tract[4];
    Biquad fricBand;
    OnePole voiceSmooth, breathSmooth, fricSmooth, wander;
    // Levels may jump where one segment ends and the next begins; the low-passes turn such a jump
    // into a short ramp instead of a click.
    voiceSmooth.SetCutoff(rate, 40);
    breathSmooth.SetCutoff(rate, 40);
    fricSmooth.SetCutoff(rate, 60);
    wander.SetCutoff(rate, 8);
    // At 44100 Hz this gives 8000 Hz; at 16000 Hz it gives 7200, still below half the rate, so no
    // harmonic aliases.
    const double harmonicCeiling = std::min(8000.0, 0.45 * rate);

    double phase = 0;
    std::size_t seg = 0;
    double segStart = 0;
    // No band centre is negative, so the first sample sets up fricBand.
    double lastFricHz = -1;
    float lastTract = 0;
    Biquad fricHigh = Biquad::HighPass(rate, 1500, 0.7);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / rate;
        while (seg + 1 < segments.size() && t >= segStart + segments[seg].duration) segStart += segments[seg++].duration;
        const Segment& s = segments[seg];
        const double u = std::clamp((t - segStart) / s.duration, 0.0, 1.0);
        auto lerp = [u](double a, double b) { return a + (b - a) * u; };

        const double drift = wander.Low(static_cast<float>(rng.Bipolar())) * 4.0 * voicing.jitter;
        const double f0 = lerp(s.pitch0, s.pitch1) *
                          (1.0 + voicing.vibratoDepth * std::sin(kTwoPi * voicing.vibratoHz * t) + drift);
        // Accumulating the phase keeps the wave continuous while f0 glides. Dropping whole turns
        // is harmless because every harmonic number h is an integer.
        phase += f0 / rate;
        phase -= std::floor(phase);

        // Harmonics at 1/h, faded out smoothly near the ceiling so pitch moves never click.
        double source = 0;
        for (int h = 1; h * f0 < harmonicCeiling; ++h) {
            // With a ceiling of 8000, a harmonic at 7700 Hz gets 300 / 600 = 0.5.
            const double fade = std::clamp((harmonicCeiling - h * f0) / 600.0, 0.0, 1.0);
            source += fade * std::sin(kTwoPi * h * phase) / h;
        }
        const double white = rng.Bipolar();
        const double voice = voiceSmooth.Low(static_cast<float>(lerp(s.voice0, s.voice1)));
        const double breath = breathSmooth.Low(static_cast<float>(lerp(s.breath0, s.breath1)));
        // Aspiration pulses slightly with the glottis, as in real breathy voice.
        const double aspiration = white * breath * (0.7 + 0.3 * std::sin(kTwoPi * phase));
        float x = static_cast<float>(source * voice * 0.5 + aspiration * 0.6);
        for (int f = 0; f < 4; ++f) {
            const double hz = lerp(s.vowel0.f[f], s.vowel1.f[f]) * voicing.formantScale;
            const double bw = lerp(s.vowel0.bw[f], s.vowel1.bw[f]) * voicing.formantScale;
            // The cap acts after formantScale, which could otherwise push a formant past half the
            // sample rate.
            x = tract[f].Process(x, rate, std::min(hz, 0.45 * rate), bw);
        }
        if (s.fricHz != lastFricHz) {
            fricBand.SetBandPass(rate, s.fricHz, s.fricQ);
            lastFricHz = s.fricHz;
        }
        // Radiation from the lips lifts the highs by about 6 dB an octave.
        const float radiated = x - 0.95f * lastTract;
        lastTract = x;
        const double fric = fricSmooth.Low(static_cast<float>(lerp(s.fric0, s.fric1)));
        out[k] = radiated + static_cast<float>(fricBand.Process(fricHigh.Process(static_cast<float>(white))) * fric);
    }
    FadeOut(out, 0.01, rate);
    return out;
}

}  // namespace synth
