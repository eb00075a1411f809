// Speech: a small formant synthesizer (Klatt-style cascade) for cartoon cries and laughs.
#pragma once
#include "tools/synth/Dsp.h"

#include <vector>

namespace synth {

// The first four formants of a vowel: centre frequencies and bandwidths in Hz.
struct Vowel {
    double f[4];
    double bw[4];
};

namespace vowels {
inline constexpr Vowel kA{{730, 1090, 2440, 3400}, {80, 90, 120, 200}};    // "father"
inline constexpr Vowel kEh{{530, 1840, 2480, 3400}, {60, 100, 120, 200}};  // "heh"
inline constexpr Vowel kEe{{300, 2250, 3000, 3700}, {60, 90, 150, 200}};   // "he"
inline constexpr Vowel kOo{{320, 870, 2240, 3300}, {60, 90, 120, 200}};    // "ooh"
inline constexpr Vowel kUh{{440, 1020, 2240, 3300}, {70, 90, 120, 200}};   // "book"
inline constexpr Vowel kAh{{640, 1190, 2390, 3300}, {80, 90, 120, 200}};   // "uh"
}  // namespace vowels

// One stretch of an utterance; every value moves linearly from its first to its second figure.
struct Segment {
    double duration;          // seconds
    double pitch0, pitch1;    // Hz of the voice
    Vowel vowel0, vowel1;     // vocal tract shape
    double voice0, voice1;    // voicing level
    double breath0, breath1;  // aspiration through the vocal tract ("h")
    double fric0 = 0, fric1 = 0;  // frication level, bypassing the tract ("ch", "f")
    double fricHz = 3500;     // centre of the frication band
    double fricQ = 1.2;
};

struct Voicing {
    double formantScale = 1.0;  // > 1: a smaller, cartoon vocal tract
    double vibratoHz = 5.5;
    double vibratoDepth = 0.015;  // fraction of the pitch
    double jitter = 0.01;         // random pitch wander, fraction of the pitch
};

Signal Speak(const std::vector<Segment>& segments, const Voicing& voicing, int rate, uint64_t seed);

}  // namespace synth
