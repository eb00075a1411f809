// Clips: the game's sound clips as the synthesizer makes them, grouped by the file that renders them.
#pragma once
#include "platform/audio/AudioClip.h"

#include <string>
#include <vector>

namespace synth {

struct Clip {
    platform::AudioClipData data;  // data.name is the path under audio/ without ".wav"
    bool loop = false;             // rendered as a seamless loop
};

inline constexpr int kEffectRate = 44100;   // sound effects
inline constexpr int kAmbienceRate = 22050; // birds and crickets
inline constexpr int kMusicRate = 22050;    // tunes

void AddPunches(std::vector<Clip>& out);    // punch/punch01..10, metal_punch
void AddCries(std::vector<Clip>& out);      // hehehe, pain/pain1, pain/pain2
void AddEffects(std::vector<Clip>& out);    // rocker_dead, filled_star, dig, explosion
void AddAmbience(std::vector<Clip>& out);   // birds, crickets
void AddTunes(std::vector<Clip>& out);      // music/menu, music/easy, music/normal, music/hard

}  // namespace synth
