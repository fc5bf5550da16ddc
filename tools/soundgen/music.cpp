/*
 * Turns scores written as short strings into stereo songs, and holds the scores themselves. A song
 * function fills a Song with tempo, chord chart and layers and hands it to render_song, which
 * parses the chart, turns each layer's text into note events on a grid of sixteenths, plays them
 * into a buffer per layer and sums those into a dry bus and a reverb send. Chord and bass layers
 * write rhythm and chord position, so the chart decides their pitches. Loops use circular buses;
 * one-shot songs get extra time for their tail and a fade. Malformed text throws instead of being
 * repaired.
 */
#include "music.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

namespace soundgen {
namespace {

// Positions and lengths are counted in sixteenths, four to a beat. The `/ 4.0` in render_song, the
// `% 4` accents and the 16-dot silent bar in every_bars assume the same grid, so they have to
// change together with this value.
constexpr int kStepsPerBar = 16;
// An unsynchronised flag that render_song reads on worker threads; main sets it while parsing its
// arguments, before those threads start.
bool g_layer_report = false;

// The exception derives from std::exception, which the workers in main catch per asset. Being
// noreturn lets callers use the checked value straight afterwards without a dummy return.
[[noreturn]] void bad_score(const std::string& what, const std::string& where) {
    throw std::invalid_argument("score: " + what + " in \"" + where + "\"");
}

// C++ `%` keeps the sign of its left operand, hence the second step: -31 % 12 is -7, which becomes
// 5. Callers depend on a result of 0 to 11 when they subtract a layer's low note.
int mod12(int v) {
    return ((v % 12) + 12) % 12;
}

// "C", "F#", "Bb" at the start of `s`; advances `pos` past it.
int read_pitch_class(const std::string& s, size_t& pos) {
    static const std::map<char, int> kNatural = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                 {'G', 7}, {'A', 9}, {'B', 11}};
    if (pos >= s.size()) bad_score("missing pitch", s);
    const auto it = kNatural.find(static_cast<char>(std::toupper(static_cast<unsigned char>(s[pos]))));
    if (it == kNatural.end()) bad_score("bad pitch", s);
    int pc = it->second;
    ++pos;
    // Cb leaves `pc` at -1 and B# at 12. mod12 folds them to 11 and 0, which loses the octave
    // crossing; parse_melody puts it back.
    if (pos < s.size() && s[pos] == '#') {
        ++pc;
        ++pos;
    } else if (pos < s.size() && s[pos] == 'b') {
        --pc;
        ++pos;
    }
    return mod12(pc);
}

// Splits on whitespace only, so a bar line needs a space on both sides to become a token of its
// own.
std::vector<std::string> tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// Splits "name:len" and returns len (or `fallback` without one).
int read_length(const std::string& token, std::string& head, int fallback) {
    const size_t colon = token.find(':');
    // Without a colon `colon` is npos, and substr then takes the whole token as the head.
    head = token.substr(0, colon);
    if (colon == std::string::npos) return fallback;
    // atoi gives 0 when no digits follow the colon, so "C5:" is rejected together with zero and
    // negative lengths.
    const int len = std::atoi(token.c_str() + colon + 1);
    if (len <= 0) bad_score("bad length", token);
    return len;
}

// A stretch of harmony covering the sixteenths from `start` up to, but not including, `start +
// len`. Intervals are semitones above the root and may exceed an octave.
struct Chord {
    int root;  // pitch class
    int bass;  // pitch class of the bass note (the root unless written as a slash chord)
    std::vector<int> intervals;
    int start, len;
};

// The order inside each entry matters: the bass step '3' reads the second interval, which is the
// third in most chords but the fourth in sus4 and the second in sus2. A new quality therefore
// needs at least two intervals. The empty name is the plain major triad.
std::vector<int> chord_intervals(const std::string& quality, const std::string& symbol) {
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},       {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}},     {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}}, {"sus4", {0, 5, 7}}, {"sus2", {0, 2, 7}},      {"add9", {0, 4, 7, 14}},
        {"6", {0, 4, 7, 9}},   {"dim", {0, 3, 6}},  {"m9", {0, 3, 7, 10, 14}}};
    const auto it = kQualities.find(quality);
    if (it == kQualities.end()) bad_score("unknown chord", symbol);
    return it->second;
}

std::vector<Chord> parse_chords(const std::string& chart, int total_steps) {
    std::vector<Chord> out;
    int step = 0;
    for (const std::string& token : tokens(chart)) {
        if (token == "|") continue;
        std::string symbol;
        // A chord without a length lasts a whole bar, whatever came before it; melodies instead
        // carry the last length on. "C:6 G:2 C:8" fills one bar with three chords.
        const int len = read_length(token, symbol, kStepsPerBar);
        size_t pos = 0;
        Chord c{};
        c.root = read_pitch_class(symbol, pos);
        // The quality is the text between the root and the slash, if there is one: "Am7/G" gives
        // root 9, quality "m7" and bass 7.
        const size_t slash = symbol.find('/', pos);
        c.intervals = chord_intervals(
            symbol.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos), symbol);
        c.bass = c.root;
        if (slash != std::string::npos) {
            size_t bpos = slash + 1;
            c.bass = read_pitch_class(symbol, bpos);
        }
        c.start = step;
        c.len = len;
        step += len;
        out.push_back(c);
    }
    // The chart has to fill the song exactly, so that chord_at finds a chord for each step. Bar
    // lines in a chart are skipped unchecked, which leaves this total as the only length test.
    if (step != total_steps) bad_score("chord chart is " + std::to_string(step) + " sixteenths long", chart);
    return out;
}

const Chord& chord_at(const std::vector<Chord>& chords, int step) {
    for (const Chord& c : chords) {
        if (step >= c.start && step < c.start + c.len) return c;
    }
    // Not reached for steps inside a song, because parse_chords has checked that the chords cover
    // it without gaps.
    return chords.back();
}

// One note on the song's grid: `step` counts sixteenths from the start of the song, not of the
// bar. render_song takes any negative `midi` as "use the layer's own frequency".
struct NoteEvent {
    int step, len;
    int midi;  // -1 for unpitched drums
    double vel;
};

// Melody notes are loudest on the first step of a bar (1.0), softer on the other beats (0.9) and
// softest between beats (0.8).
double beat_accent(int step) {
    return step % kStepsPerBar == 0 ? 1.0 : step % 4 == 0 ? 0.9 : 0.8;
}

std::vector<NoteEvent> parse_melody(const std::string& text, int total_steps) {
    std::vector<NoteEvent> out;
    int step = 0, len = 4;
    for (const std::string& token : tokens(text)) {
        if (token == "|") {
            // Bar lines are optional, but where one is written the count so far must be a multiple
            // of 16. This reports a wrong length near the bar that holds it, rather than only at
            // the end of the song.
            if (step % kStepsPerBar != 0) bad_score("bar line at sixteenth " + std::to_string(step), text);
            continue;
        }
        std::string head;
        // A length stays in force until another is written, and rests set it too: after "r:2", a
        // bare "G5" lasts two sixteenths.
        len = read_length(token, head, len);
        if (head != "r") {
            size_t pos = 0;
            const int pc = read_pitch_class(head, pos);
            if (pos >= head.size()) bad_score("missing octave", token);
            const int octave = std::atoi(head.c_str() + pos);
            // The pitch class already folded the accidental; recover the written octave's C.
            int midi = 12 * (octave + 1) + pc;
            // Cb5 arrives as pitch class 11 in octave 5, which is 83; taking off 12 gives 71, the
            // B just below C5. B#4 goes the other way, from 60 to 72.
            if (head.size() > 1 && head[1] == 'b' && pc == 11) midi -= 12;  // Cb
            if (head.size() > 1 && head[1] == '#' && pc == 0) midi += 12;   // B#
            out.push_back({step, len, midi, beat_accent(step)});
        }
        step += len;
    }
    // Final rests have to be written out, as in "C8:8 r:8" style endings, since a melody that
    // stops early is an error.
    if (step != total_steps) bad_score("melody is " + std::to_string(step) + " sixteenths long", text);
    return out;
}

// The song-long step string of a pattern whose bars cycle.
std::string expand_bars(const std::string& pattern, int bars) {
    std::vector<std::string> cycle;
    std::string bar;
    // The added bar line closes the last bar, so it goes through the same length check as the
    // others. An empty pattern fails here as a bar of 0 steps.
    for (char ch : pattern + "|") {
        if (ch == '|') {
            if (bar.size() != kStepsPerBar)
                bad_score("pattern bar of " + std::to_string(bar.size()) + " steps", pattern);
            cycle.push_back(bar);
            bar.clear();
        } else if (ch != ' ') {
            bar += ch;
        }
    }
    std::string out;
    // Bars repeat from the start of the pattern and may stop part-way through a cycle: three bars
    // of a two-bar pattern give first, second, first.
    for (int b = 0; b < bars; ++b) out += cycle[b % cycle.size()];
    return out;
}

// Counts the struck step and the dashes after it: 8 for the R in "R-------5". Because it reads the
// expanded string, a note can be held over a bar line, but not past the end of the song.
int held_steps(const std::string& steps, size_t at) {
    size_t end = at + 1;
    while (end < steps.size() && steps[end] == '-') ++end;
    return static_cast<int>(end - at);
}

// Reads a bass, chord or drum layer step by step. The letter or digit gives the role of the note
// and the chord sounding at that step gives the pitch, so one pattern follows the whole chart.
std::vector<NoteEvent> pattern_events(const Layer& layer, const std::vector<Chord>& chords, int bars) {
    const std::string steps = expand_bars(layer.pattern, bars);
    std::vector<NoteEvent> out;
    for (size_t i = 0; i < steps.size(); ++i) {
        const char ch = steps[i];
        // Dashes were already counted by held_steps at the note they extend; a dash with no note
        // before it is simply silent.
        if (ch == '.' || ch == '-') continue;
        const int step = static_cast<int>(i);
        const int len = held_steps(steps, i);
        if (layer.role == Role::kDrum) {
            // The -1.0 marks an unknown letter, which is then reported; the valid strengths are
            // all positive.
            const double vel = ch == 'X' ? 1.0 : ch == 'x' ? 0.75 : ch == 'o' ? 0.42 : -1.0;
            if (vel < 0.0) bad_score(std::string("drum step '") + ch + "'", layer.pattern);
            out.push_back({step, len, -1, vel});
            continue;
        }
        const Chord& c = chord_at(chords, step);
        const double vel = 0.8 * (step % 4 == 0 ? 1.0 : 0.88);
        if (layer.role == Role::kBass) {
            // Puts the root within the octave that starts at `low`. For F over a low of 36,
            // mod12(5 - 36) is 5, giving 41. Thirds, fifths and octaves are added on top, so they
            // may leave that octave.
            const int root = layer.low + mod12(c.bass - layer.low);
            int midi = 0;
            switch (ch) {
                case 'R':
                    midi = root;
                    break;
                case '3':
                    midi = root + c.intervals[1];
                    break;
                case '5':
                    midi = root + 7;
                    break;
                case 'O':
                    midi = root + 12;
                    break;
                default:
                    bad_score(std::string("bass step '") + ch + "'", layer.pattern);
            }
            out.push_back({step, len, midi, vel});
            continue;
        }
        std::vector<int> tones;
        // Each chord tone is folded into the octave from `low`, which keeps neighbouring chords
        // close together in whatever inversion fits. C major over 53 becomes 60, 64 and 55, sorted
        // to 55, 60, 64.
        for (int iv : c.intervals) tones.push_back(layer.low + mod12(c.root + iv - layer.low));
        std::sort(tones.begin(), tones.end());
        // unique only removes neighbours, so it needs the sort before it. Intervals such as 2 and
        // 14 would fold onto one pitch and must not sound twice.
        tones.erase(std::unique(tones.begin(), tones.end()), tones.end());
        const int n = static_cast<int>(tones.size());
        if (ch == 'c') {
            // A block chord sounds all its tones at once, so each is played more softly than a
            // single note.
            for (int t : tones) out.push_back({step, len, t, vel * 0.7});
        } else if (std::isdigit(static_cast<unsigned char>(ch))) {
            const int k = ch - '0';
            // Digits count upwards through the sorted tones, not from the root, and go on into
            // higher octaves. With 55, 60, 64, digit 0 is 55 and digit 3 is 67; a four-note chord
            // reaches its octave only at digit 4.
            out.push_back({step, len, tones[k % n] + 12 * (k / n), vel});
        } else {
            bad_score(std::string("chord step '") + ch + "'", layer.pattern);
        }
    }
    return out;
}

// Pools the samples of all channels into one level; with no samples it returns 0 rather than
// dividing by zero.
double rms_of(const std::vector<Mono>& ch) {
    double sum = 0.0;
    size_t n = 0;
    for (const Mono& c : ch) {
        for (double v : c) sum += v * v;
        n += c.size();
    }
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// A bar with a hit on its first step followed by `rest_bars` silent bars: crashes that mark
// the start of each phrase.
std::string every_bars(int bars, const std::string& first) {
    // `first` counts as one of the bars, so every_bars(8, ...) is eight bars long and strikes
    // twice in a 16-bar song, at bars 1 and 9.
    std::string out = first;
    for (int i = 1; i < bars; ++i) out += "|................";
    return out;
}

}  // namespace

void set_layer_report(bool on) {
    g_layer_report = on;
}

// Returns the left and right channels. The work runs in a fixed order: parse the chart, render and
// sum the layers, add reverb from the finished send, then remove the offset and finish the edges.
std::vector<Mono> render_song(const Song& song) {
    const int total = song.bars * kStepsPerBar;
    // At 120 beats per minute a sixteenth lasts 0.125 s, so 16 bars, or 256 steps, last 32 s.
    const double step_s = 60.0 / song.bpm / 4.0;
    const size_t body = to_samples(total * step_s);
    // A loop has to be exactly as long as its bars to stay in time when it repeats. Its ringing
    // notes wrap to the start, so only one-shots need room for a tail.
    const size_t length = song.loop ? body : body + to_samples(song.tail);
    const std::vector<Chord> chords = parse_chords(song.chords, total);

    Bus dry(2, length, song.loop), send(2, length, song.loop);
    for (size_t p = 0; p < song.layers.size(); ++p) {
        const Layer& layer = song.layers[p];
        const std::vector<NoteEvent> events = layer.role == Role::kMelody
                                                  ? parse_melody(layer.pattern, total)
                                                  : pattern_events(layer, chords, song.bars);
        // Rendering each layer alone lets it be measured for the report and sent to the reverb in
        // its own proportion.
        Bus mine(2, length, song.loop);
        for (size_t e = 0; e < events.size(); ++e) {
            const NoteEvent& ev = events[e];
            const double hz = ev.midi < 0 ? layer.hz : midi_hz(ev.midi + layer.transpose);
            // Seeds depend only on the song, the layer's place and the note's place, so each build
            // gives the same sound. Reordering layers or adding notes changes the seeds of those
            // that follow.
            const uint64_t seed = song.seed * 1000003ull + p * 7919ull + e;
            // Legato shortens or fills the sounding time without moving the next note: four
            // sixteenths at 120 beats per minute last 0.5 s, or 0.4 s at a legato of 0.8.
            const Mono note = play(layer.inst, hz, ev.len * step_s * layer.legato, ev.vel, seed);
            // The start is worked out from the absolute step, so rounding to whole samples does
            // not build up over the song.
            mine.mix(note, to_samples(ev.step * step_s), layer.gain, layer.pan);
        }
        if (!song.loop) {
            // The sums below index every channel up to `length`, so a one-shot layer is first
            // brought to exactly that size.
            for (Mono& c : mine.data()) c.resize(length, 0.0);
        }
        if (g_layer_report) {
            std::fprintf(stderr, "    layer %zu: rms %6.1f dB, peak %6.1f dB\n", p,
                         gain_db(rms_of(mine.data())),
                         gain_db(std::max(peak(mine.data()[0]), peak(mine.data()[1]))));
        }
        for (int c = 0; c < 2; ++c) {
            for (size_t i = 0; i < length; ++i) {
                dry.data()[c][i] += mine.data()[c][i];
                // The layer's gain is already in `mine`, so `send` is a share of the level as
                // heard: turning a layer down also turns down its reverb.
                send.data()[c][i] += layer.send * mine.data()[c][i];
            }
        }
    }
    send.reverb_into(dry, song.room, 0.45, song.wet);

    std::vector<Mono> out = std::move(dry.data());
    for (Mono& c : out) {
        if (song.loop) {
            // Removing the mean keeps the loop periodic: the seam is untouched.
            double mean = 0.0;
            for (double v : c) mean += v;
            mean /= static_cast<double>(c.size());
            for (double& v : c) v -= mean;
        } else {
            // Fading is for one-shots only; in a loop it would leave a dip at each repeat.
            block_dc(c);
            fade_edges(c, 0.0, 0.35);
        }
    }
    return out;
}

// The scores -------------------------------------------------------------------------------

// Title and game screen: a gentle, sunny theme in F that can play for hours.
std::vector<Mono> bgm_main1() {
    Song s{120.0, 16, true};
    s.seed = 11;
    // Sixteen symbols without lengths make sixteen bars, matching the count given to Song.
    s.chords = "F C Dm Bb | F C Bb C | Dm Am Bb F | Gm C Bb C7";
    const std::string melody =
        "A4:4 C5:2 F5:2 E5:2 C5:2 A4:4 | G4:4 C5:2 E5:2 D5:4 C5:4 | "
        "D5:2 F5:2 A5:4 G5:2 F5:2 E5:2 D5:2 | F5:6 D5:2 Bb4:4 r:4 | "
        "A4:4 C5:2 F5:2 G5:2 A5:2 G5:2 F5:2 | G5:4 E5:2 C5:2 D5:4 E5:4 | "
        "F5:2 D5:2 Bb4:2 D5:2 F5:4 Bb5:4 | A5:4 G5:8 r:4 | r:2 A4:2 D5:2 F5:2 A5:4 F5:4 | "
        "E5:4 C5:2 E5:2 A5:8 | Bb5:4 A5:2 G5:2 F5:4 D5:4 | C5:4 F5:4 A5:8 | "
        "G5:2 A5:2 Bb5:4 A5:2 G5:2 F5:4 | E5:4 G5:4 C6:8 | D6:4 C6:2 Bb5:2 A5:4 F5:4 | "
        "G5:6 E5:2 C5:4 E5:4";
    // Both melody layers read the same string, so an edit to the tune reaches the electric piano
    // and its quiet doubling an octave higher. The two chord layers share the low note 53 and so
    // use the same inversions.
    s.layers = {
        {Role::kMelody, Instrument::kEPiano, melody, 0.55, 0.05, 0.3},
        {Role::kMelody, Instrument::kMusicBox, melody, 0.12, 0.2, 0.5, 0, 12},
        {Role::kChords, Instrument::kPluck, "0-1-2-1-3-1-2-1-", 0.22, -0.4, 0.3, 53},
        {Role::kChords, Instrument::kPad, "c---------------", 0.10, 0.35, 0.6, 53, 0, 1.0},
        {Role::kBass, Instrument::kBass, "R-------5-----R-", 0.5, 0.0, 0.05, 36},
        {Role::kDrum, Instrument::kKick, "x.......x.......|x.......x.....o.", 0.45, 0.0, 0.05},
        {Role::kDrum, Instrument::kRim, "....o.......o...", 0.45, -0.2, 0.2},
        {Role::kDrum, Instrument::kShaker, "o.x.o.x.o.x.o.x.", 0.22, 0.4, 0.1},
    };
    s.room = 0.7;
    s.wet = 0.22;
    return render_song(s);
}

// The fever rush: the same sunny world, twice as busy, in G.
std::vector<Mono> bgm_main3() {
    Song s{144.0, 16, true};
    s.seed = 13;
    s.chords = "G D Em C | G D C D | Em C G D | Em C Am7 D7";
    const std::string melody =
        "G5:2 B5:2 D6:3 B5:1 G5:2 A5:2 B5:4 | A5:2 F#5:2 D5:2 F#5:2 A5:3 G5:1 F#5:4 | "
        "E5:2 G5:2 B5:2 E6:2 D6:3 B5:1 G5:4 | C6:3 B5:1 A5:2 G5:2 E5:4 r:4 | "
        "G5:2 B5:2 D6:3 B5:1 G5:2 A5:2 B5:4 | D6:2 C6:2 A5:2 F#5:2 A5:2 D6:2 F#6:4 | "
        "E6:3 D6:1 C6:2 B5:2 A5:2 G5:2 E5:4 | F#5:4 A5:4 D6:4 r:4 | "
        "B5:2 G5:2 E5:2 G5:2 B5:3 C6:1 B5:4 | A5:2 G5:2 E5:2 G5:2 C6:4 B5:4 | "
        "D6:2 B5:2 G5:2 B5:2 D6:3 E6:1 D6:4 | C6:2 A5:2 F#5:2 A5:2 D6:8 | "
        "G5:2 B5:2 E6:4 D6:2 B5:2 G5:4 | E5:2 G5:2 C6:4 B5:2 A5:2 G5:4 | "
        "A5:3 G5:1 E5:2 G5:2 A5:2 C6:2 E6:4 | D6:3 C6:1 A5:2 F#5:2 D5:4 F#5:2 A5:2";
    // The lead plays an octave below the written notes while the glockenspiel plays them as
    // written. The bass legato of 0.8 leaves a gap between its steady eighths.
    s.layers = {
        {Role::kMelody, Instrument::kLead, melody, 0.5, 0.0, 0.2, 0, -12},
        {Role::kMelody, Instrument::kGlock, melody, 0.12, 0.25, 0.35},
        {Role::kChords, Instrument::kPluck, "0.2.1.2.0.2.1.2.", 0.14, -0.45, 0.2, 55},
        {Role::kChords, Instrument::kEPiano, "..c-..c-..c-..c-", 0.14, 0.35, 0.2, 60},
        {Role::kBass, Instrument::kBass, "R-O-R-O-R-O-5-O-", 0.45, 0.0, 0.03, 36, 0, 0.8},
        {Role::kDrum, Instrument::kKick, "x...x...x...x...", 0.5, 0.0, 0.03},
        {Role::kDrum, Instrument::kClap, "....x.......x...|....x.......x.o.", 0.3, 0.1, 0.2},
        {Role::kDrum, Instrument::kHat, "xoxoxoxoxoxoxoxo", 0.16, 0.35, 0.05},
        {Role::kDrum, Instrument::kTambourine, "..o...o...o...o.", 0.12, -0.35, 0.1},
        {Role::kDrum, Instrument::kCrash, every_bars(8, "x..............."), 0.18, -0.2, 0.2},
    };
    s.room = 0.6;
    s.wet = 0.18;
    return render_song(s);
}

// A second, punchier rush in A minor.
std::vector<Mono> bgm_fever() {
    Song s{152.0, 16, true};
    s.seed = 17;
    s.chords = "Am F C G | Am F G E7 | F G Em Am | Dm G C E7";
    const std::string melody =
        "A5:2 C6:2 E6:2 A5:2 C6:2 E6:2 D6:2 C6:2 | A5:4 F5:2 A5:2 C6:4 A5:4 | "
        "G5:2 C6:2 E6:2 G6:2 E6:4 C6:4 | D6:3 C6:1 B5:2 G5:2 B5:4 D6:4 | "
        "A5:2 C6:2 E6:2 A5:2 C6:2 E6:2 A6:4 | G6:2 F6:2 E6:2 C6:2 A5:4 C6:4 | "
        "B5:2 D6:2 G6:4 F6:2 E6:2 D6:4 | E6:4 G#5:4 B5:4 D6:4 | "
        "C6:2 A5:2 F5:2 A5:2 C6:4 F6:4 | D6:2 B5:2 G5:2 B5:2 D6:4 G6:4 | "
        "E6:2 B5:2 G5:2 B5:2 E6:3 D6:1 B5:4 | C6:4 A5:4 E5:4 A5:4 | "
        "F5:2 A5:2 D6:2 F6:2 E6:2 D6:2 A5:4 | B5:2 D6:2 G6:2 F6:2 D6:4 B5:4 | "
        "C6:2 E6:2 G6:4 E6:2 C6:2 G5:4 | G#5:4 B5:4 D6:4 E6:4";
    // A low of 40 makes E the bottom bass note: E7 has its root at 40, while D folds up to 50. The
    // marimba digits have no dashes, so each lasts a single sixteenth.
    s.layers = {
        {Role::kMelody, Instrument::kLead, melody, 0.45, 0.0, 0.2, 0, -12},
        {Role::kMelody, Instrument::kPluck, melody, 0.12, -0.3, 0.3},
        {Role::kChords, Instrument::kMarimba, "0212021202120212", 0.11, 0.4, 0.2, 57},
        {Role::kBass, Instrument::kBass, "R-R-O-R-R-R-O-R-", 0.45, 0.0, 0.03, 40, 0, 0.8},
        {Role::kDrum, Instrument::kKick, "x...x...x...x...", 0.5, 0.0, 0.03},
        {Role::kDrum, Instrument::kSnare, "....x.......x...|....x.......x.xx", 0.32, 0.1, 0.2},
        {Role::kDrum, Instrument::kHat, "o.x.o.x.o.x.o.x.", 0.18, 0.35, 0.05},
        {Role::kDrum, Instrument::kOpenHat, "..............o.", 0.12, -0.3, 0.1},
        {Role::kDrum, Instrument::kCrash, every_bars(8, "x..............."), 0.18, -0.2, 0.2},
    };
    s.room = 0.6;
    s.wet = 0.18;
    return render_song(s);
}

// Under the idle advert: a slow music box that does not mind being left alone.
std::vector<Mono> bgm_houchi() {
    Song s{72.0, 8, true};
    s.seed = 19;
    s.chords = "Cmaj7 Am7 Fmaj7 G | Em7 Am7 Dm7 G7";
    const std::string melody =
        "E5:4 G5:4 B5:4 G5:4 | C6:6 B5:2 A5:4 E5:4 | F5:4 A5:4 C6:4 E6:4 | D6:8 B5:4 G5:4 | "
        "G5:4 B5:4 D6:4 B5:4 | C6:4 E6:4 A5:8 | F5:4 A5:4 C6:4 A5:4 | B5:6 A5:2 G5:4 D5:4";
    // Digit 4 depends on the chord's size: over Cmaj7 (48, 52, 55, 59) it is 60, while over G (50,
    // 55, 59) it is 67.
    s.layers = {
        {Role::kMelody, Instrument::kMusicBox, melody, 0.5, 0.1, 0.45},
        {Role::kChords, Instrument::kPluck, "0-1-2-3-4-3-2-1-", 0.2, -0.35, 0.4, 48},
        {Role::kChords, Instrument::kPad, "c---------------", 0.11, 0.3, 0.7, 55, 0, 1.0},
        {Role::kBass, Instrument::kBass, "R-------5-------", 0.36, 0.0, 0.1, 36},
        {Role::kDrum, Instrument::kShaker, "..o...o...o...o.", 0.12, 0.4, 0.2},
    };
    s.room = 0.85;
    s.wet = 0.3;
    return render_song(s);
}

// The new-kind card: bells and brass cheering a new mushroom until the player taps OK.
std::vector<Mono> bgm_newKinoko() {
    Song s{132.0, 12, true};
    s.seed = 23;
    s.chords = "C F G Em | Am F G G | C F G7 C";
    const std::string melody =
        "C5:2 E5:2 G5:2 C6:6 G5:2 E5:2 | F5:2 A5:2 C6:4 A5:2 F5:2 A5:4 | "
        "G5:2 B5:2 D6:4 B5:2 G5:2 D6:4 | E6:4 D6:2 B5:2 G5:4 B5:4 | "
        "A5:2 C6:2 E6:4 D6:2 C6:2 A5:4 | F5:2 A5:2 C6:4 D6:2 C6:2 A5:4 | "
        "B5:4 D6:4 G6:4 F6:4 | D6:4 B5:4 G5:4 r:4 | E6:2 D6:2 C6:4 G5:4 E5:4 | "
        "F5:2 G5:2 A5:4 C6:4 F6:4 | E6:2 F6:2 D6:4 B5:4 G5:4 | C6:8 r:8";
    // The crash pattern is as long as the song, so it sounds once per loop, on the first step.
    s.layers = {
        {Role::kMelody, Instrument::kBrass, melody, 0.32, -0.1, 0.25, 0, -12},
        {Role::kMelody, Instrument::kGlock, melody, 0.16, 0.25, 0.4},
        {Role::kChords, Instrument::kEPiano, "c-..c-..c-..c-..", 0.16, 0.3, 0.2, 55},
        {Role::kChords, Instrument::kPluck, "0.1.2.3.2.1.2.3.", 0.14, -0.4, 0.3, 60},
        {Role::kBass, Instrument::kBass, "R--.R-5.R--.R-5.", 0.45, 0.0, 0.03, 36, 0, 0.85},
        {Role::kDrum, Instrument::kKick, "x.......x.......|x.......x...x...", 0.45, 0.0, 0.03},
        {Role::kDrum, Instrument::kClap, "....x.......x...", 0.28, 0.1, 0.25},
        {Role::kDrum, Instrument::kTambourine, "..x...x...x...x.", 0.14, -0.35, 0.1},
        {Role::kDrum, Instrument::kCrash, every_bars(12, "x..............."), 0.16, 0.2, 0.2},
    };
    s.room = 0.7;
    s.wet = 0.22;
    return render_song(s);
}

// An order is taken: a quick "off we go" flourish while the start banner slides by.
std::vector<Mono> bgm_orderStart() {
    Song s{150.0, 1, false, 0.9};
    s.seed = 29;
    // The lengths line up with the chord pattern below: its hits at steps 0, 6 and 8 fall on C, G
    // and C again. Moving a hit or a length changes the harmony.
    s.chords = "C:6 G:2 C:8";
    const std::string melody = "C5:1 E5:1 G5:1 C6:1 r:2 G5:2 C6:2 E6:2 G6:4";
    s.layers = {
        {Role::kMelody, Instrument::kBrass, melody, 0.4, -0.1, 0.25, 0, -12},
        {Role::kMelody, Instrument::kGlock, melody, 0.25, 0.25, 0.35},
        {Role::kChords, Instrument::kBrass, "c.....c.c-------", 0.18, 0.2, 0.25, 55},
        {Role::kBass, Instrument::kBass, "R.....R.R-------", 0.45, 0.0, 0.05, 36},
        {Role::kDrum, Instrument::kSnare, "ooooxxxx..x.X...", 0.3, 0.1, 0.2},
        {Role::kDrum, Instrument::kKick, "X.....x.X.......", 0.5},
        {Role::kDrum, Instrument::kCrash, "........X.......", 0.22, -0.2, 0.3},
    };
    return render_song(s);
}

// A new kind unlocked for spawning: a music-box tune that climbs and bobs like a sprout
// breaking through, over a wooden bounce.
std::vector<Mono> bgm_kinokoKaihou() {
    Song s{140.0, 1, false, 1.1};
    s.seed = 31;
    // The chord hits at steps 2 and 6 take E, the one at step 10 takes A, and the last, at step
    // 12, returns to E.
    s.chords = "E:8 A:4 E:4";
    const std::string melody = "B5:2 E6:2 G#6:2 B6:2 A6:1 G#6:1 F#6:1 A6:1 G#6:4";
    s.layers = {
        {Role::kMelody, Instrument::kMusicBox, melody, 0.42, 0.15, 0.4},
        {Role::kMelody, Instrument::kMarimba, melody, 0.22, -0.2, 0.25, 0, -12},
        {Role::kChords, Instrument::kMarimba, "..c...c...c.c---", 0.16, -0.3, 0.2, 56},
        {Role::kBass, Instrument::kBass, "R...R...R...R---", 0.4, 0.0, 0.05, 40},
        {Role::kDrum, Instrument::kShaker, "x.o.x.o.x.o.x...", 0.16, 0.35, 0.1},
        {Role::kDrum, Instrument::kRim, "....x.......x...", 0.3, -0.15, 0.15},
    };
    s.room = 0.6;
    s.wet = 0.2;
    return render_song(s);
}

// The desk rank rises: a short brass fanfare.
std::vector<Mono> bgm_bookRankUpPop() {
    Song s{132.0, 2, false, 0.7};
    s.seed = 37;
    s.chords = "C:8 F:4 G:4 | C:16";
    const std::string melody = "G4:2 C5:2 E5:2 G5:6 E5:2 G5:2 | C6:12 r:4";
    // Brass chords and bass share one rhythm, and their hits at steps 0, 4, 8, 11 and 14 follow
    // the chart as C, C, F, F and G before the held C of the second bar.
    s.layers = {
        {Role::kMelody, Instrument::kBrass, melody, 0.42, 0.0, 0.25},
        {Role::kMelody, Instrument::kGlock, melody, 0.12, 0.3, 0.4, 0, 12},
        {Role::kChords, Instrument::kBrass, "c-..c-..c-.c-.c-|c-----------....", 0.16, -0.3, 0.25, 55},
        {Role::kBass, Instrument::kBass, "R-..R-..R-.R-.R-|R-----------....", 0.45, 0.0, 0.05, 36},
        {Role::kDrum, Instrument::kSnare, "....x.......xxxx|X...............", 0.3, 0.1, 0.2},
        {Role::kDrum, Instrument::kKick, "X.......x...x...|X...............", 0.5},
        {Role::kDrum, Instrument::kCrash, "................|X...............", 0.25, -0.2, 0.3},
    };
    return render_song(s);
}

// The fever's results: a drum roll, then "ta-da".
std::vector<Mono> bgm_feverResult() {
    Song s{150.0, 1, false, 1.2};
    s.seed = 41;
    s.chords = "G:8 C:8";
    const std::string melody = "r:8 C5:2 G4:1 C5:1 E5:4";
    // Snare and tom fill the first eight steps alone, growing from 'o' to 'x'; the melody's
    // opening rest holds the tune back until the chord, kick and crash enter at step 8. The tom
    // takes its pitch from the closing 110.0, since drum steps carry no note.
    s.layers = {
        {Role::kMelody, Instrument::kBrass, melody, 0.42, 0.0, 0.25},
        {Role::kMelody, Instrument::kGlock, melody, 0.16, 0.3, 0.4, 0, 24},
        {Role::kChords, Instrument::kBrass, "........c...c---", 0.18, -0.3, 0.25, 55},
        {Role::kBass, Instrument::kBass, "........R...R---", 0.45, 0.0, 0.05, 36},
        {Role::kDrum, Instrument::kSnare, "oooooxxxX.......", 0.32, 0.1, 0.2},
        {Role::kDrum, Instrument::kTom, "o.o.x.x.........", 0.3, -0.2, 0.2, 48, 0, 0.92, 110.0},
        {Role::kDrum, Instrument::kKick, "........X...x...", 0.5},
        {Role::kDrum, Instrument::kCrash, "........X.......", 0.22, -0.2, 0.3},
    };
    return render_song(s);
}

// Every kind unlocked: a warm cadence with bells and a rising harp.
std::vector<Mono> bgm_ending() {
    Song s{104.0, 1, false, 1.5};
    s.seed = 43;
    s.chords = "F:4 G:4 C:8";
    const std::string melody = "A5:2 C6:2 B5:2 D6:2 E6:8";
    // The harp digits climb through the final C chord over a low of 60: 60, 64, 67, 72, 76, 79,
    // 84, 88. A legato of 1.0 lets pad and bass hold each chord right up to the next.
    s.layers = {
        {Role::kMelody, Instrument::kMusicBox, melody, 0.4, 0.1, 0.45},
        {Role::kMelody, Instrument::kEPiano, melody, 0.3, -0.1, 0.35, 0, -12},
        {Role::kChords, Instrument::kPluck, "........01234567", 0.16, -0.4, 0.45, 60},
        {Role::kChords, Instrument::kPad, "c---c---c-------", 0.18, 0.3, 0.6, 53, 0, 1.0},
        {Role::kBass, Instrument::kBass, "R---R---R-------", 0.4, 0.0, 0.1, 36, 0, 1.0},
        {Role::kDrum, Instrument::kCrash, "........o.......", 0.1, 0.2, 0.5},
    };
    s.room = 0.85;
    s.wet = 0.3;
    return render_song(s);
}

}  // namespace soundgen
