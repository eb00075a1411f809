// Instruments: the band that plays the tunes. Each call renders one note, its release tail included.
#pragma once
#include "tools/synth/Dsp.h"

namespace synth::band {

// Drums.
Signal Kick(int rate, double punch);                    // punch in [0, 1]: a harder, clickier attack
Signal Snare(int rate, double snap, Rng& rng);          // snap in [0, 1]: more rattle of the wires
Signal Clap(int rate, Rng& rng);
Signal HiHat(int rate, double seconds, Rng& rng);       // decay in seconds: 0.04 closed, 0.25 open
Signal Shaker(int rate, Rng& rng);
Signal Crash(int rate, Rng& rng);
Signal Tom(int rate, double hz, Rng& rng);

// Pitched instruments; gate is how long the key is held, in seconds.
Signal FmBass(int rate, double hz, double gate, double bite);           // round, plucky FM bass
Signal SawBass(int rate, double hz, double gate, double brightness);    // filtered saw bass
Signal Marimba(int rate, double hz, double gate);                       // FM mallet
Signal EPiano(int rate, double hz, double gate);                        // FM electric piano
Signal Pluck(int rate, double hz, double gate, double brightness, Rng& rng);  // plucked string
Signal Glockenspiel(int rate, double hz);
Signal PulseLead(int rate, double hz, double gate);                     // square-ish lead with vibrato
Signal SawLead(int rate, double hz, double gate);                       // detuned saw lead
Signal Organ(int rate, double hz, double gate);                         // drawbar organ
Signal Strings(int rate, double hz, double gate);                       // saw ensemble

}  // namespace synth::band
