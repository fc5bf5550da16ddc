// Small signal-processing kit for the game's synthesised sounds: deterministic noise,
// envelopes, filters, a room reverb and a mixing bus that can wrap around for loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Mono = std::vector<double>;
// A value that changes over the life of a sound, as a function of seconds since its start.
using Curve = std::function<double(double)>;

size_t to_samples(double seconds);
double db_gain(double decibels);
double gain_db(double gain);
double midi_hz(double midi);

// xorshift64*: the same seed gives the same noise on every build and every machine.
class Rng {
public:
    explicit Rng(uint64_t seed);
    uint64_t next();
    double uniform();  // [0, 1)
    double bipolar();  // [-1, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t state_;
};

// Topology-preserving state-variable filter: stays stable while its cutoff moves every sample.
class Svf {
public:
    struct Out {
        double lp, bp, hp;
    };
    Out tick(double x, double cutoff_hz, double q);

private:
    double s1_ = 0.0, s2_ = 0.0;
};

enum class Pass { kLow, kBand, kHigh };

// A stereo room (parallel damped combs into series all-passes, right channel detuned).
class Reverb {
public:
    // room 0..1 sets the decay time, damp 0..1 the darkening of the tail.
    Reverb(double room, double damp);
    std::pair<double, double> tick(double in);

private:
    struct Comb {
        std::vector<double> buf;
        size_t pos = 0;
        double store = 0.0;
    };
    struct Allpass {
        std::vector<double> buf;
        size_t pos = 0;
    };
    static double comb(Comb& c, double in, double feedback, double damp);
    static double allpass(Allpass& a, double in);

    double feedback_, damp_;
    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
};

// Linear attack then exponential decay with time constant `decay`.
double perc(double t, double attack, double decay);
// Attack, decay towards `sustain`, held until `hold`, then a linear release that ends at zero.
double adsr(double t, double hold, double attack, double decay, double sustain, double release);
// Pitch that starts at f0 and settles on f1 with time constant tau.
Curve glide(double f0, double f1, double tau);
// Exponential sweep from f0 to f1 over `dur`, then held at f1.
Curve sweep(double f0, double f1, double dur);
Curve constant(double v);

// Every tone and noise segment ends on a fade this long: a segment cut off while it still
// sounds (a chomp of the snail, the first pop of a speech bubble) would otherwise tick.
constexpr double kSegmentFade = 0.005;

// A sine whose frequency and amplitude follow curves; phase is integrated so sweeps stay smooth.
// Ends on the segment fade.
Mono sine(double dur, const Curve& hz, const Curve& amp, double phase = 0.0);
// White noise shaped by a filter whose cutoff follows a curve, and by an amplitude curve.
// Ends on the segment fade.
Mono noise(double dur, uint64_t seed, Pass pass, const Curve& cutoff, double q, const Curve& amp);

void mix_into(Mono& dst, const Mono& src, double at_seconds = 0.0, double gain = 1.0);
// Smooth raised-cosine ramps at the head and the tail, so a sound starts and stops without a click.
void fade_edges(Mono& x, double in_seconds, double out_seconds);
// One-pole high-pass at about 12 Hz: keeps one-shot sounds centred on zero.
void block_dc(Mono& x);
// Mono reverb tail added to a one-shot sound (the buffer grows by `tail` seconds).
void add_room(Mono& x, double wet, double room, double tail);

double peak(const Mono& x);

// A mixing bus of one or two channels. A circular bus wraps everything written past its end
// back to its start, so the tails of the last notes of a loop ring on into its first bar and the
// loop plays round without a seam. A linear bus grows to hold whatever is written.
class Bus {
public:
    Bus(int channels, size_t length, bool circular);

    int channels() const { return static_cast<int>(ch_.size()); }
    size_t length() const { return ch_[0].size(); }
    bool circular() const { return circular_; }
    // Adds `src` starting at sample `at`; pan -1 (left) .. 1 (right), ignored on a mono bus.
    void mix(const Mono& src, size_t at, double gain, double pan = 0.0);
    // Runs the bus through a reverb and adds the wet signal to `dst` (which must have the same
    // shape). On a circular bus the reverb runs round twice and the second turn is kept, so the
    // loop's tail feeds its own head.
    void reverb_into(Bus& dst, double room, double damp, double wet) const;
    std::vector<Mono>& data() { return ch_; }
    const std::vector<Mono>& data() const { return ch_; }

private:
    std::vector<Mono> ch_;
    bool circular_;
};

}  // namespace soundgen
