// Tunes: the menu music and the three level tunes, each a seamless loop with melody, chords, bass and drums.
#include "tools/synth/Clips.h"
#include "tools/synth/Instruments.h"
#include "tools/synth/Score.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace synth {

namespace {

// Renders four looping tunes, each in its own function along the same path: the text scores are
// parsed and checked against the bar count, melody, chords, bass and drums are placed by sixteenth
// step into a Mixdown of the loop's length, and Finish turns the sum into one signal. Finish must
// come last, since it works on what has been placed so far. Each tune has its own generator with a
// fixed seed, shared by the instruments that take it, so adding or moving such a call changes the
// random numbers that later ones get.
constexpr int kRate = kMusicRate;

// The tracks of one loop. Notes are added around the loop: a tail that runs past the end sounds
// again at the start, as it does when the loop repeats, so the file joins itself without a seam.
class Mixdown {
public:
    explicit Mixdown(LoopTiming timing)
        : timing_(timing), dry_(timing.Length(), 0.0f), send_(timing.Length(), 0.0f) {}

    const LoopTiming& timing() const { return timing_; }
    double StepSeconds() const { return timing_.StepSeconds(); }

    // Adds a rendered note at a (fractional) step; `reverb` is the extra level sent to the reverb.
    void Place(double step, const Signal& note, double gain, double reverb = 0.0) {
        const std::size_t at = timing_.Sample(step);
        AddWrapped(dry_, at, note, static_cast<float>(gain));
        // The send follows the note's gain: gain 0.55 with reverb 0.5 adds the note at 0.275.
        // Finish then scales the whole reverb once more by its wet level.
        if (reverb > 0) AddWrapped(send_, at, note, static_cast<float>(gain * reverb));
    }

    // Plays a 16-character drum pattern in a bar: 'x' full, 'o' soft, anything else silent.
    void Pattern(int bar, const char* pattern, const std::function<Signal()>& hit, double gain, double reverb = 0.0) {
        for (int i = 0; i < 16 && pattern[i]; ++i) {
            if (pattern[i] == 'x') Place(bar * 16 + i, hit(), gain, reverb);
            // Half the gain also halves the reverb send, so soft strokes keep the same balance of
            // dry and wet.
            if (pattern[i] == 'o') Place(bar * 16 + i, hit(), gain * 0.5, reverb);
        }
    }

    // Reverb around the loop, a gentle saturation to tame drum peaks, and the final level.
    Signal Finish(double roomSize, double wet) {
        Reverb verb(kRate, roomSize, 0.4);
        // Working on copies leaves both tracks as they were placed.
        Signal wetSignal = send_;
        ProcessCircular(wetSignal, [&verb](float x) { return verb.Process(x); });
        Signal out = dry_;
        for (std::size_t k = 0; k < out.size(); ++k) out[k] += wetSignal[k] * static_cast<float>(wet);
        // A high-pass at 30 Hz keeps rumble and DC out; run around the loop like the reverb.
        Biquad dc = Biquad::HighPass(kRate, 30, 0.7);
        ProcessCircular(out, [&dc](float x) { return dc.Process(x); });
        // Bringing the peak to 0 dB first makes the saturation bite equally hard whatever the sum
        // of the parts came to. Saturation changes the peak again, so the final level is set after
        // it.
        NormalizePeak(out, 0.0);
        Saturate(out, 1.5);
        NormalizePeak(out, -1.5);
        return out;
    }

private:
    LoopTiming timing_;
    // Both tracks keep exactly one loop's length, which Finish relies on when it adds them index
    // by index.
    Signal dry_;
    Signal send_;
};

double Hz(int midi) { return MidiToHz(midi); }

// Takes the samples by value and moves them into the clip, so a freshly rendered tune is not
// copied. The loop flag also makes the program report the seam.
Clip MakeTune(const char* name, Signal samples) {
    Clip c;
    c.data.name = name;
    c.data.sampleRate = kRate;
    c.data.samples = std::move(samples);
    c.loop = true;
    return c;
}

// The parser checks that each bar is full, while this checks the number of bars. Without it, a
// missing bar would leave a hole in one part, and an extra one would run past the end of the loop.
void CheckLength(const char* tune, const Melody& melody, const ChordChart& chords, int bars) {
    if (melody.steps != bars * 16 || chords.steps != bars * 16) {
        std::fprintf(stderr, "thwackery_synth: tune %s: melody has %d and chords %d sixteenths, expected %d\n", tune,
                     melody.steps, chords.steps, bars * 16);
        std::exit(3);
    }
}

// Menu: cheerful and relaxed. C major, 92 BPM; marimba melody over electric piano and a round FM bass.
Signal RenderMenu() {
    const char* name = "music/menu";
    const Melody melody = ParseMelody(
        "G5:4 E5:2 G5:2 C6:4 B5:2 A5:2 | A5:6 G5:2 E5:8 | F5:4 A5:2 C6:2 D6:4 C6:2 A5:2 | G5:12 r:4 |"
        "G5:4 E5:2 G5:2 C6:4 D6:2 E6:2 | E6:4 D6:2 C6:2 A5:8 | A5:4 C6:2 A5:2 G5:4 F5:2 E5:2 |"
        "D5:2 E5:2 F5:2 G5:2 B4:4 D5:4 |", name);
    const ChordChart chords =
        ParseChords("C:16 | Am:16 | F:16 | G:16 | C:16 | Am:16 | F:16 | G7:16 |", name);
    const int bars = 8;
    CheckLength(name, melody, chords, bars);
    // 92 BPM makes a sixteenth 60 / 92 / 4 = 0.163 s, so 128 of them last about 20.9 s.
    Mixdown mix({92, bars * 16, kRate});
    const double step = mix.StepSeconds();
    Rng rng(0x3e2u);

    for (const Note& n : melody.notes) {
        mix.Place(n.step, band::Marimba(kRate, Hz(n.midi), n.length * step), 0.55, 0.5);
        // Twelve semitones up doubles the frequency, so a faint bell shadows the melody an octave
        // higher.
        mix.Place(n.step, band::Glockenspiel(kRate, Hz(n.midi + 12)), 0.08, 0.6);
    }
    for (const Chord& c : chords.chords) {
        for (int m : Voicing(c, 62)) {
            // The chord is struck twice per bar, and each strike is held for 7 of its 8 steps. The
            // fixed offsets here and in the bass assume that every chord lasts a full bar.
            mix.Place(c.step, band::EPiano(kRate, Hz(m), 7 * step), 0.16, 0.4);
            mix.Place(c.step + 8, band::EPiano(kRate, Hz(m), 7 * step), 0.12, 0.4);
        }
        // For C the root in octave 3 is 48, so the bass plays 36 and its fifth 43; the last note
        // of the bar drops to 31.
        const int root = c.root - 12, fifth = c.root - 12 + 7;
        mix.Place(c.step, band::FmBass(kRate, Hz(root), 5 * step, 0.6), 0.5);
        // Each bass note's length stops short of the next one: 0 + 5 is before 6, 6 + 1.5 before
        // 8, and 8 + 3.5 before 12.
        mix.Place(c.step + 6, band::FmBass(kRate, Hz(fifth), 1.5 * step, 0.6), 0.35);
        mix.Place(c.step + 8, band::FmBass(kRate, Hz(root), 3.5 * step, 0.6), 0.45);
        mix.Place(c.step + 12, band::FmBass(kRate, Hz(fifth - 12), 3.5 * step, 0.6), 0.4);
    }
    for (int bar = 0; bar < bars; ++bar) {
        mix.Pattern(bar, "x.......x.o.....", [] { return band::Kick(kRate, 0.2); }, 0.6);
        mix.Pattern(bar, "....x.......x...", [&] { return band::Clap(kRate, rng); }, 0.3, 0.5);
        mix.Pattern(bar, "o.x.o.x.o.x.o.x.", [&] { return band::Shaker(kRate, rng); }, 0.2);
    }
    // A short snare fill in the last bar leads back into the start of the loop; its closing soft
    // stroke lands on the final sixteenth.
    mix.Pattern(bars - 1, "............x.xo", [&] { return band::Snare(kRate, 0.3, rng); }, 0.25, 0.3);
    return mix.Finish(0.7, 0.9);
}

// Easy: bouncy and light. G major, 116 BPM; a plucked melody with a glockenspiel, oom-pah bass and offbeat chords.
Signal RenderEasy() {
    const char* name = "music/easy";
    const Melody melody = ParseMelody(
        "D5:2 G5:2 B5:2 G5:2 D6:4 B5:4 | C6:2 B5:2 A5:2 G5:2 E5:4 G5:4 | F#5:2 A5:2 D6:2 A5:2 F#5:2 E5:2 D5:4 |"
        "G5:4 r:2 G5:2 B5:2 D6:2 G6:4 | E6:2 D6:2 B5:2 G5:2 E5:4 B5:4 | C6:2 B5:2 C6:2 E6:2 G5:8 |"
        "A5:2 C#6:2 E6:2 C#6:2 G5:4 A5:4 | F#5:2 A5:2 C6:2 A5:2 F#5:4 D5:4 | D5:2 G5:2 B5:2 G5:2 D6:4 B5:4 |"
        "E6:2 D6:2 C6:2 B5:2 A5:4 C6:4 | B5:2 A5:2 F#5:2 A5:2 D6:2 C6:2 A5:2 F#5:2 | G5:4 B4:2 D5:2 G5:4 r:4 |",
        name);
    const ChordChart chords = ParseChords(
        "G:16 | C:16 | D:16 | G:16 | Em:16 | C:16 | A7:16 | D7:16 | G:16 | C:16 | D7:16 | G:16 |", name);
    const int bars = 12;
    CheckLength(name, melody, chords, bars);
    Mixdown mix({116, bars * 16, kRate});
    const double step = mix.StepSeconds();
    Rng rng(0xea5e);

    for (const Note& n : melody.notes) {
        // Sounding for 0.7 of the written length leaves a gap between notes, which gives the
        // light, bouncy feel.
        mix.Place(n.step, band::Pluck(kRate, Hz(n.midi), n.length * step * 0.7, 0.85, rng), 0.6, 0.35);
        mix.Place(n.step, band::Glockenspiel(kRate, Hz(n.midi + 12)), 0.12, 0.5);
    }
    for (const Chord& c : chords.chords) {
        for (int m : Voicing(c, 64)) {
            // The chords answer the bass: bass on steps 0 and 8, chords on 4 and 12, then a
            // quieter pickup on 14.
            mix.Place(c.step + 4, band::Pluck(kRate, Hz(m), 1.2 * step, 0.55, rng), 0.22, 0.3);
            mix.Place(c.step + 12, band::Pluck(kRate, Hz(m), 1.2 * step, 0.55, rng), 0.22, 0.3);
            mix.Place(c.step + 14, band::Pluck(kRate, Hz(m), 0.8 * step, 0.45, rng), 0.1, 0.3);
        }
        const int root = c.root - 12;
        mix.Place(c.step, band::FmBass(kRate, Hz(root), 2.5 * step, 1.0), 0.55);
        // Five semitones below the root is the chord's fifth an octave down: for G, 43 - 5 = 38, a
        // D.
        mix.Place(c.step + 8, band::FmBass(kRate, Hz(root - 5), 2.5 * step, 1.0), 0.5);
        // tones[1] is the second chord tone, normally the third, so a chord needs at least two
        // tones here. For G major it is 4, giving 43 + 4 - 12 = 35, a B.
        mix.Place(c.step + 14, band::FmBass(kRate, Hz(root + c.tones[1] - 12), 1.5 * step, 1.0), 0.35);
    }
    for (int bar = 0; bar < bars; ++bar) {
        mix.Pattern(bar, "x.......x.....o.", [] { return band::Kick(kRate, 0.4); }, 0.6);
        mix.Pattern(bar, "....x.......x...", [&] { return band::Snare(kRate, 0.4, rng); }, 0.3, 0.25);
        mix.Pattern(bar, "x.o.x.o.x.o.x.oo", [&] { return band::HiHat(kRate, 0.035, rng); }, 0.14);
    }
    // This fill is added on top of the regular snare pattern, so both strike on step 12 of the
    // last bar.
    mix.Pattern(bars - 1, "............xoxx", [&] { return band::Snare(kRate, 0.5, rng); }, 0.28, 0.25);
    return mix.Finish(0.55, 0.8);
}

// Normal: faster, with drive. D major, 138 BPM; a pulse lead, organ stabs in 3-3-2, eighth-note saw bass, rock beat.
Signal RenderNormal() {
    const char* name = "music/normal";
    const Melody melody = ParseMelody(
        "A5:4 F#5:2 A5:2 D6:4 C#6:2 B5:2 | C#6:6 B5:2 A5:4 E5:4 | F#5:2 A5:2 B5:4 D6:2 C#6:2 B5:4 |"
        "B5:4 A5:2 G5:2 A5:8 | A5:4 F#5:2 A5:2 D6:4 E6:2 F#6:2 | E6:4 C#6:4 A5:4 C#6:2 E6:2 |"
        "D6:2 B5:2 G5:2 B5:2 D6:4 E6:4 | C#6:6 B5:2 A5:4 r:4 | D6:2 D6:2 F#6:2 D6:2 B5:4 F#5:4 |"
        "G5:2 B5:2 D6:2 B5:2 G6:4 D6:4 | F#6:4 E6:2 D6:2 A5:4 F#5:4 | E5:2 F#5:2 A5:2 C#6:2 E6:8 |"
        "D6:2 C#6:2 B5:4 F#5:4 B5:4 | D6:2 C#6:2 B5:4 G5:4 B5:4 | G5:2 A5:2 B5:2 E6:2 D6:4 B5:4 |"
        "C#6:4 E6:4 A5:2 B5:2 C#6:2 E5:2 |",
        name);
    const ChordChart chords = ParseChords(
        "D:16 | A:16 | Bm:16 | G:16 | D:16 | A:16 | G:16 | A:16 |"
        "Bm:16 | G:16 | D:16 | A:16 | Bm:16 | G:16 | Em:16 | A:16 |", name);
    const int bars = 16;
    CheckLength(name, melody, chords, bars);
    Mixdown mix({138, bars * 16, kRate});
    const double step = mix.StepSeconds();
    Rng rng(0x2042);

    // A length of 0.9 keeps the lead nearly legato while repeated pitches still get a new attack.
    for (const Note& n : melody.notes) mix.Place(n.step, band::PulseLead(kRate, Hz(n.midi), n.length * step * 0.9), 0.42, 0.35);
    for (const Chord& c : chords.chords) {
        // The gaps between the stabs are 3, 3, 2 and again 3, 3, 2, which fill the 16 steps. At
        // 1.6 steps each stab is shorter than the smallest gap.
        for (int m : Voicing(c, 64))
            for (int at : {0, 3, 6, 8, 11, 14}) mix.Place(c.step + at, band::Organ(kRate, Hz(m), 1.6 * step), 0.12, 0.2);
        const int root = c.root - 12;
        for (int at = 0; at < 16; at += 2) {
            // For D the bass stays on 38, jumps an octave to 50 on step 6 and to the fifth, 45, on
            // step 14, which leads into the next bar.
            const int pitch = at == 6 ? root + 12 : at == 14 ? root + 7 : root;
            mix.Place(c.step + at, band::SawBass(kRate, Hz(pitch), 1.5 * step, 0.6), 0.4);
        }
    }
    for (int bar = 0; bar < bars; ++bar) {
        mix.Pattern(bar, "x.....x.x.x.....", [] { return band::Kick(kRate, 0.7); }, 0.65);
        mix.Pattern(bar, "....x.......x...", [&] { return band::Snare(kRate, 0.7, rng); }, 0.42, 0.3);
        // The last bar is left out because it gets its own hi-hat pattern below, which stops
        // halfway to make room for the fill.
        if (bar != bars - 1) mix.Pattern(bar, "x.o.x.o.x.o.x.o.", [&] { return band::HiHat(kRate, 0.04, rng); }, 0.16);
    }
    // Crashes mark the start of each eight-bar half.
    for (int bar : {0, 8}) mix.Pattern(bar, "x...............", [&] { return band::Crash(kRate, rng); }, 0.22, 0.2);
    mix.Pattern(bars - 1, "x.o.x.o.........", [&] { return band::HiHat(kRate, 0.04, rng); }, 0.16);
    // The fill of the last bar runs in order: toms on steps 8 and 10, the second one lower, then
    // four snare strokes from step 12 up to the loop point.
    mix.Place((bars - 1) * 16 + 8, band::Tom(kRate, 196, rng), 0.4, 0.2);
    mix.Place((bars - 1) * 16 + 10, band::Tom(kRate, 147, rng), 0.4, 0.2);
    mix.Pattern(bars - 1, "............xxxx", [&] { return band::Snare(kRate, 0.6, rng); }, 0.3, 0.3);
    return mix.Finish(0.5, 0.7);
}

// Hard: urgent, minor, fast. A minor, 160 BPM; a detuned saw lead, string stabs, galloping bass, driving beat.
Signal RenderHard() {
    const char* name = "music/hard";
    const Melody melody = ParseMelody(
        "A5:2 C6:2 E6:2 C6:2 A5:2 C6:2 E6:2 A6:2 | A6:4 G6:2 F6:2 E6:2 F6:2 A5:4 | G6:4 F6:2 E6:2 D6:2 E6:2 G5:4 |"
        "G#5:2 B5:2 E6:2 G#5:2 B5:2 E6:2 G#6:4 | A6:2 E6:2 C6:2 A5:2 E6:2 C6:2 A5:2 E5:2 |"
        "F5:2 A5:2 C6:2 F6:2 E6:4 C6:4 | D6:2 F6:2 A6:2 F6:2 D6:2 A5:2 F5:4 | E5:2 G#5:2 B5:2 E6:2 D6:4 B5:4 |"
        "C6:4 A5:2 C6:2 F6:4 E6:2 D6:2 | D6:4 B5:2 D6:2 G6:4 F6:2 E6:2 | E6:4 C6:2 E6:2 A6:8 |"
        "A6:2 G#6:2 F6:2 E6:2 D6:2 C6:2 B5:2 G#5:2 | A5:2 D6:2 F6:2 A6:2 G6:4 F6:4 |"
        "E6:2 G#6:2 B6:2 G#6:2 E6:4 D6:4 | C6:2 B5:2 A5:4 E5:4 A5:4 | B5:2 C6:2 D6:2 E6:2 G#5:4 B5:4 |",
        name);
    const ChordChart chords = ParseChords(
        "Am:16 | F:16 | G:16 | E:16 | Am:16 | F:16 | Dm:16 | E:16 |"
        "F:16 | G:16 | Am:16 | E:16 | Dm:16 | E:16 | Am:16 | E:16 |", name);
    const int bars = 16;
    CheckLength(name, melody, chords, bars);
    Mixdown mix({160, bars * 16, kRate});
    const double step = mix.StepSeconds();
    Rng rng(0x4a2d);

    for (const Note& n : melody.notes) mix.Place(n.step, band::SawLead(kRate, Hz(n.midi), n.length * step * 0.8), 0.36, 0.3);
    for (const Chord& c : chords.chords) {
        // The stabs fall halfway between the beats, which are on steps 0, 4, 8 and 12, and so push
        // against the kick.
        for (int m : Voicing(c, 62))
            for (int at : {2, 6, 10, 14}) mix.Place(c.step + at, band::Strings(kRate, Hz(m), 1.2 * step), 0.13, 0.3);
        const int root = c.root - 12;
        for (int beat = 0; beat < 16; beat += 4) {
            // Notes on steps 0, 2 and 3 of each beat make the gallop: one long and two short. The
            // first is the longest and loudest, which keeps the beat clear.
            mix.Place(c.step + beat, band::SawBass(kRate, Hz(root), 1.6 * step, 0.8), 0.42);
            mix.Place(c.step + beat + 2, band::SawBass(kRate, Hz(root), 0.8 * step, 0.8), 0.32);
            // Only the last note of the bar, on step 15, moves to the fifth: for Am that is 45 + 7
            // = 52, an E.
            mix.Place(c.step + beat + 3, band::SawBass(kRate, Hz(beat == 12 ? root + 7 : root), 0.8 * step, 0.8), 0.32);
        }
    }
    for (int bar = 0; bar < bars; ++bar) {
        const bool last = bar == bars - 1;
        // Bars 3, 7, 11 and 15, counted from 0, get an extra kick on step 14 to close each group
        // of four.
        mix.Pattern(bar, bar % 4 == 3 ? "x...x...x...x.x." : "x...x...x...x...", [] { return band::Kick(kRate, 0.8); }, 0.6);
        // The last bar drops its backbeat and both hi-hats, so that the fill below stands out.
        if (!last) {
            mix.Pattern(bar, "....x.......x...", [&] { return band::Snare(kRate, 0.8, rng); }, 0.4, 0.25);
            mix.Pattern(bar, "xoxoxoxoxoxoxoxo", [&] { return band::HiHat(kRate, 0.03, rng); }, 0.09);
            // A longer hi-hat at low gain sits on the offbeats, over the short one that plays
            // every sixteenth.
            mix.Pattern(bar, "..x...x...x...x.", [&] { return band::HiHat(kRate, 0.12, rng); }, 0.035);
        }
    }
    for (int bar : {0, 8}) mix.Pattern(bar, "x...............", [&] { return band::Crash(kRate, rng); }, 0.2, 0.2);
    // One backbeat on step 4, three soft strokes from step 8 and five full ones from step 11 build
    // up to the loop point, with toms joining on 12 and 14.
    mix.Pattern(bars - 1, "....x...oooxxxxx", [&] { return band::Snare(kRate, 0.8, rng); }, 0.36, 0.25);
    mix.Place((bars - 1) * 16 + 12, band::Tom(kRate, 220, rng), 0.3, 0.2);
    mix.Place((bars - 1) * 16 + 14, band::Tom(kRate, 165, rng), 0.3, 0.2);
    return mix.Finish(0.45, 0.6);
}

}  // namespace

// Every tune seeds its own generator, so the order here decides only the order of the clips, not
// how they sound.
void AddTunes(std::vector<Clip>& out) {
    out.push_back(MakeTune("music/menu", RenderMenu()));
    out.push_back(MakeTune("music/easy", RenderEasy()));
    out.push_back(MakeTune("music/normal", RenderNormal()));
    out.push_back(MakeTune("music/hard", RenderHard()));
}

}  // namespace synth
