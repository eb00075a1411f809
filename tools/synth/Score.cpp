// Score: parsing of melodies and chord charts.
#include "tools/synth/Score.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace synth {

namespace {

// Turns text scores into timed notes and chords, and helps to place them in a loop. Tokens walks
// the text, counts time in sixteenths and hands every symbol with its start and length to a
// callback, in which ParseMelody and ParseChords decode the pitch. An error in a score ends the
// whole program through Abort with status 3, so the parsers return only complete results. Voicing
// and LoopTiming::Sample work on such results later, giving chord notes near a chosen pitch and
// sample positions.
[[noreturn]] void Abort(const char* tune, const std::string& what) {
    std::fprintf(stderr, "thwackery_synth: tune %s: %s\n", tune, what.c_str());
    std::exit(3);
}

// Splits into tokens, checking bar lengths; calls add(symbol, step, length) for each.
template <typename F>
int Tokens(std::string_view text, const char* tune, F&& add) {
    int step = 0, barStart = 0, bar = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
        if (at >= text.size()) break;
        if (text[at] == '|') {
            // Each bar must hold exactly 16 sixteenths, so a note can't cross a bar line and has
            // to be split there.
            if (step - barStart != 16)
                Abort(tune, "bar " + std::to_string(bar) + " holds " + std::to_string(step - barStart) + " sixteenths");
            barStart = step;
            ++bar;
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '|') ++end;
        const std::string_view token = text.substr(at, end - at);
        const std::size_t colon = token.find(':');
        if (colon == std::string_view::npos) Abort(tune, "token '" + std::string(token) + "' has no length");
        // atoi gives 0 when no number follows the colon, which the next check rejects together
        // with zero and negative lengths.
        const int length = std::atoi(std::string(token.substr(colon + 1)).c_str());
        if (length <= 0) Abort(tune, "token '" + std::string(token) + "' has a bad length");
        add(token.substr(0, colon), step, length);
        step += length;
        at = end;
    }
    // Notes after the last bar line would escape the length check, so they are an error. An empty
    // text passes and yields 0 steps.
    if (step != barStart) Abort(tune, "the last bar is not closed with '|'");
    return step;
}

int PitchClass(char letter, const char* tune) {
    switch (letter) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: Abort(tune, std::string("unknown note letter ") + letter);
    }
}

}  // namespace

Melody ParseMelody(std::string_view text, const char* tune) {
    Melody melody;
    std::vector<Note>& notes = melody.notes;
    melody.steps = Tokens(text, tune, [&](std::string_view symbol, int step, int length) {
        // A rest adds no note, but Tokens still advances by its length, which leaves the gap.
        if (symbol == "r") return;
        int pc = PitchClass(symbol[0], tune);
        std::size_t k = 1;
        // Accidentals may be repeated and may push pc outside 0 to 11. That is fine here: Cb4
        // gives 60 - 1 = 59, the B just below.
        for (; k < symbol.size() && (symbol[k] == '#' || symbol[k] == 'b'); ++k) pc += symbol[k] == '#' ? 1 : -1;
        if (k + 1 != symbol.size() || symbol[k] < '0' || symbol[k] > '8')
            Abort(tune, "note '" + std::string(symbol) + "' needs one octave digit");
        // Octave 4 starts at 60, so A4 becomes 12 * 5 + 9 = 69.
        notes.push_back({step, length, 12 * (symbol[k] - '0' + 1) + pc});
    });
    return melody;
}

ChordChart ParseChords(std::string_view text, const char* tune) {
    ChordChart chart;
    std::vector<Chord>& chords = chart.chords;
    chart.steps = Tokens(text, tune, [&](std::string_view symbol, int step, int length) {
        int pc = PitchClass(symbol[0], tune);
        std::size_t k = 1;
        for (; k < symbol.size() && (symbol[k] == '#' || symbol[k] == 'b'); ++k) pc += symbol[k] == '#' ? 1 : -1;
        const std::string_view quality = symbol.substr(k);
        std::vector<int> tones;
        if (quality == "") tones = {0, 4, 7};
        else if (quality == "m") tones = {0, 3, 7};
        else if (quality == "7") tones = {0, 4, 7, 10};
        else if (quality == "m7") tones = {0, 3, 7, 10};
        else if (quality == "maj7") tones = {0, 4, 7, 11};
        else if (quality == "sus4") tones = {0, 5, 7};
        else if (quality == "dim") tones = {0, 3, 6};
        else Abort(tune, "unknown chord quality in '" + std::string(symbol) + "'");
        // The root is folded into 48 to 59. The second modulo is needed because % keeps the sign:
        // Cb has pc -1, which becomes 11 and gives 59.
        chords.push_back({step, length, 48 + ((pc % 12) + 12) % 12, tones});
    });
    return chart;
}

std::size_t LoopTiming::Sample(double step) const {
    // Rounding the absolute position, not a step length, keeps errors from adding up over a loop.
    return static_cast<std::size_t>(std::llround(step * StepSeconds() * rate));
}

std::vector<int> Voicing(const Chord& chord, int centre) {
    std::vector<int> notes;
    for (int tone : chord.tones) {
        // Moves each tone by octaves into the twelve semitones from centre - 6 to centre + 5,
        // where it has exactly one place. With centre 60, a C major chord of 48, 52, 55 becomes
        // 60, 64, 55: the order follows the chord's tones, not their pitch.
        int m = chord.root + tone;
        while (m < centre - 6) m += 12;
        while (m >= centre + 6) m -= 12;
        notes.push_back(m);
    }
    return notes;
}

}  // namespace synth
