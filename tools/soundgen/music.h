// The game's music: a small step sequencer over chord charts, and the score of every track.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"
#include "voices.h"

namespace soundgen {

// How a layer reads its pattern.
//   kMelody: notes such as "C5:2 Eb5:4 r:2" (pitch and octave, length in sixteenths; the length
//            carries over to the next note when left out), with "|" bar lines that are checked.
//   kChords: one character per sixteenth over the chord of that moment: a digit plays that chord
//            tone (counting up from the layer's low note, wrapping into higher octaves), "c" the whole
//            chord, "-" holds, "." rests. Bars are separated by "|" and cycle over the song.
//   kBass:   as kChords with "R" root, "3" third, "5" fifth, "O" octave above the root.
//   kDrum:   "X" accent, "x" hit, "o" ghost note, "." rest; bars cycle as above.
enum class Role { kMelody, kChords, kBass, kDrum };

struct Layer {
    Role role;
    Instrument inst;
    std::string pattern;
    double gain = 0.5;
    double pan = 0.0;
    double send = 0.2;  // share sent to the room
    int low = 48;       // lowest note of chord and bass voicings (MIDI)
    int transpose = 0;  // for melodies doubled in another octave
    double legato = 0.92;
    double hz = 0.0;  // tuning of pitched drums
};

struct Song {
    double bpm = 120.0;
    int bars = 1;
    bool loop = true;         // a seamless loop; otherwise a one-pass jingle
    double tail = 0.0;        // seconds a jingle rings on after its last bar
    std::string chords = "";  // "C Am:8 F/A:8 ...": symbol and length in sixteenths (a bar by default)
    std::vector<Layer> layers = {};
    double room = 0.75;
    double wet = 0.25;
    uint64_t seed = 1;
};

// Stereo render. A loop comes back exactly periodic and centred on zero; a jingle starts and
// ends on silence.
std::vector<Mono> render_song(const Song& song);

// Per-layer loudness printed while rendering (for checking a mix by numbers).
void set_layer_report(bool on);

std::vector<Mono> bgm_main1();
std::vector<Mono> bgm_main3();
std::vector<Mono> bgm_fever();
std::vector<Mono> bgm_houchi();
std::vector<Mono> bgm_newKinoko();
std::vector<Mono> bgm_orderStart();
std::vector<Mono> bgm_kinokoKaihou();
std::vector<Mono> bgm_bookRankUpPop();
std::vector<Mono> bgm_feverResult();
std::vector<Mono> bgm_ending();

}  // namespace soundgen
