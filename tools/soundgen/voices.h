// The instruments of the game's sound palette, shared by the music and the effects.
#pragma once

#include <cstdint>

#include "dsp.h"

namespace soundgen {

enum class Instrument {
    // Pitched
    kEPiano,    // soft electric piano (two-operator FM)
    kMusicBox,  // music-box comb tines
    kGlock,     // glockenspiel: sparkles, coins and chimes
    kPluck,     // harp-like plucked string
    kMarimba,   // wooden mallet bars
    kBass,      // round, slightly driven sine bass
    kPad,       // slow detuned strings
    kBrass,     // fanfare brass with a brightening attack
    kLead,      // soft square lead for the lively tracks
    // Percussion (pitch ignored unless noted)
    kKick,
    kSnare,
    kClap,
    kHat,
    kOpenHat,
    kShaker,
    kRim,
    kTambourine,
    kCrash,
    kTom,  // pitched by hz
};

// One note: `dur` is how long the key is held; the result includes the instrument's release
// and ring, ends on zero, and starts at the note's onset. `vel` is 0..1.
Mono play(Instrument inst, double hz, double dur, double vel, uint64_t seed);

}  // namespace soundgen
