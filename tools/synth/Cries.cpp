// Cries: the thief's sly laugh and two cartoon cries of pain, from the formant synthesizer.
#include "tools/synth/Clips.h"
#include "tools/synth/Speech.h"

namespace synth {

namespace {

using namespace vowels;

// "heh-heh-heh-heh": four breathy-onset syllables, each a little lower, the last drawn out.
Signal RenderHehehe() {
    std::vector<Segment> s;
    struct Syllable { double pitch0, pitch1, voiced, gap; };
    const Syllable syllables[] = {{470, 430, 0.10, 0.06}, {450, 405, 0.10, 0.06}, {430, 385, 0.10, 0.07},
                                  {415, 330, 0.17, 0.05}};
    s.push_back({0.02, 470, 470, kEh, kEh, 0, 0, 0, 0});
    for (const Syllable& y : syllables) {
        s.push_back({0.05, y.pitch0, y.pitch0, kEh, kEh, 0.0, 0.15, 0.9, 0.6});                // "h"
        s.push_back({0.02, y.pitch0, y.pitch0, kEh, kEh, 0.15, 1.0, 0.6, 0.15});               // onset
        s.push_back({y.voiced, y.pitch0, y.pitch1, kEh, kAh, 1.0, 0.8, 0.15, 0.1});           // "eh"
        s.push_back({0.03, y.pitch1, y.pitch1 * 0.95, kAh, kAh, 0.8, 0.0, 0.1, 0.0});         // release
        s.push_back({y.gap, y.pitch1, y.pitch1, kAh, kEh, 0, 0, 0, 0});                        // breath pause
    }
    Voicing v;
    v.formantScale = 1.22;
    v.vibratoHz = 7.0;
    v.vibratoDepth = 0.02;
    v.jitter = 0.015;
    Signal out = Speak(s, v, kEffectRate, 0x4e4e4e);
    NormalizePeak(out, -1.5);
    return out;
}

// "ow-ch!": a yelp that rises, glides from "a" to "oo" and is cut by a sharp "ch".
Signal RenderOuch() {
    std::vector<Segment> s;
    s.push_back({0.015, 430, 470, kA, kA, 0.0, 0.8, 0.3, 0.1});
    s.push_back({0.12, 470, 560, kA, kA, 0.8, 1.0, 0.1, 0.05});
    s.push_back({0.14, 560, 430, kA, kUh, 1.0, 0.9, 0.05, 0.05});
    s.push_back({0.04, 430, 400, kUh, kOo, 0.9, 0.0, 0.05, 0.0});
    s.push_back({0.025, 400, 400, kOo, kOo, 0, 0, 0, 0});                             // closure before "ch"
    Segment ch{0.13, 400, 400, kEe, kEe, 0, 0, 0, 0};
    ch.fric0 = 0.3;
    ch.fric1 = 0.0;
    ch.fricHz = 3400;
    ch.fricQ = 2.0;
    s.push_back(ch);
    Voicing v;
    v.formantScale = 1.15;
    v.vibratoDepth = 0.025;
    Signal out = Speak(s, v, kEffectRate, 0x0c4);
    NormalizePeak(out, -1.5);
    return out;
}

// "oof!": a grunt punched out of the chest, falling fast, ending in a breathy "f".
Signal RenderOof() {
    std::vector<Segment> s;
    s.push_back({0.03, 360, 380, kUh, kUh, 0.0, 0.7, 0.8, 0.3});
    s.push_back({0.07, 380, 330, kUh, kOo, 0.7, 1.0, 0.3, 0.1});
    s.push_back({0.15, 330, 220, kOo, kOo, 1.0, 0.6, 0.1, 0.2});
    s.push_back({0.05, 220, 200, kOo, kOo, 0.6, 0.0, 0.2, 0.3});
    Segment f{0.15, 200, 200, kOo, kOo, 0, 0, 0.15, 0.0};
    f.fric0 = 0.06;
    f.fric1 = 0.0;
    f.fricHz = 4500;
    f.fricQ = 0.8;
    s.push_back(f);
    Voicing v;
    v.formantScale = 1.1;
    v.vibratoDepth = 0.01;
    v.jitter = 0.03;
    Signal out = Speak(s, v, kEffectRate, 0x00f);
    NormalizePeak(out, -1.5);
    return out;
}

Clip Make(const char* name, Signal samples) {
    Clip c;
    c.data.name = name;
    c.data.sampleRate = kEffectRate;
    c.data.samples = std::move(samples);
    return c;
}

}  // namespace

void AddCries(std::vector<Clip>& out) {
    out.push_back(Make("hehehe", RenderHehehe()));
    out.push_back(Make("pain/pain1", RenderOuch()));
    out.push_back(Make("pain/pain2", RenderOof()));
}

}  // namespace synth
