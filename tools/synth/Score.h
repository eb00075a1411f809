// Score: a compact text notation for melodies and chord charts, and the loop timing they play in.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace synth {

// A note or a chord on the sixteenth-note grid of a loop.
struct Note {
    int step;    // sixteenths from the loop's start
    int length;  // sixteenths
    int midi;    // pitch (for chords: the root, in octave 3)
};

struct Chord {
    int step;
    int length;
    int root;                // midi note of the root in octave 3 (C3 = 48)
    std::vector<int> tones;  // semitones above the root, root first
};

struct Melody {
    std::vector<Note> notes;
    int steps = 0;  // length of the part, rests included
};

struct ChordChart {
    std::vector<Chord> chords;
    int steps = 0;
};

// Tokens "PITCH:LEN" (C5:4, F#5:2, Bb4:2) or "r:LEN" for a rest; lengths in sixteenths; "|" ends a bar,
// and every bar must hold exactly 16 sixteenths. A mistake aborts the program with the tune's name.
Melody ParseMelody(std::string_view text, const char* tune);
// Tokens "SYMBOL:LEN" with symbols such as C, Am, G7, Dm7, Cmaj7, Esus4, Bdim; same bar rule.
ChordChart ParseChords(std::string_view text, const char* tune);

// The timing of a loop: tempo, length in sixteenths and the sample rate it renders at.
struct LoopTiming {
    double bpm;
    int steps;
    int rate;
    double StepSeconds() const { return 60.0 / bpm / 4.0; }
    std::size_t Sample(double step) const;  // the sample where a (fractional) step starts
    std::size_t Length() const { return Sample(steps); }
    double Seconds(double count) const { return count * StepSeconds(); }
};

// The chord tones as midi notes in a close voicing around `centre`.
std::vector<int> Voicing(const Chord& chord, int centre);

}  // namespace synth
