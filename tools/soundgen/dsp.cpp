/*
 * Generates and processes sound as buffers of doubles at one fixed sample rate. Tones and noise
 * are built sample by sample from curves of time, then mixed into plain buffers or a bus, where
 * reverb can be added. Filters, reverbs and random generators carry state from one sample to the
 * next, so each must be ticked once per sample, in order, and a separate signal needs its own
 * instance.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace soundgen {

// Rounds to the nearest sample and treats negative times as zero: 0.0005 s is 22.05, so 22
// samples.
size_t to_samples(double seconds) {
    return static_cast<size_t>(std::llround(std::max(0.0, seconds) * kRate));
}

// Amplitude decibels: -20 gives 0.1 and -6 about 0.5.
double db_gain(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

// Zero or negative gain reports -200 instead of minus infinity or NaN.
double gain_db(double gain) {
    return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0;
}

// Note 69 is 440 Hz and 12 steps double it, so 81 is 880 Hz. Fractions give pitches between notes.
double midi_hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// The seed is scrambled so that small seeds start far apart. A state of zero would stay zero
// forever, hence the replacement, and the first four outputs are thrown away.
Rng::Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) state_ = 1;
    for (int i = 0; i < 4; ++i) next();
}

uint64_t Rng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
// stays below 1.
double Rng::uniform() {
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::bipolar() {
    return 2.0 * uniform() - 1.0;
}

Svf::Out Svf::tick(double x, double cutoff_hz, double q) {
    // The tangent grows without bound at half the sample rate, so the cutoff stops at 19845 Hz.
    const double fc = std::clamp(cutoff_hz, 10.0, 0.45 * kRate);
    const double g = std::tan(kPi * fc / kRate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    // v1 is the band-pass and v2 the low-pass output; the high-pass is what remains of the input.
    // Both states are updated after v1 and v2, which need the old values.
    const double v3 = x - s2_;
    const double v1 = a1 * s1_ + a2 * v3;
    const double v2 = s2_ + a2 * s1_ + a3 * v3;
    s1_ = 2.0 * v1 - s1_;
    s2_ = 2.0 * v2 - s2_;
    return {v2, v1, x - k * v1 - v2};
}

namespace {
// Delay lengths in samples; 1116 is about 25 ms. Their differing lengths keep the echoes from
// falling together, and the spread lengthens every right-hand delay by 23.
constexpr size_t kCombTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr size_t kAllpassTuning[] = {556, 441, 341, 225};
constexpr size_t kStereoSpread = 23;
constexpr double kReverbInput = 0.015;
}  // namespace

// Room 0 to 1 maps to a feedback of 0.7 to 0.98. It must stay below 1 or the combs would not die
// away.
Reverb::Reverb(double room, double damp) : feedback_(0.7 + 0.28 * room), damp_(0.4 * damp) {
    for (int side = 0; side < 2; ++side) {
        const size_t spread = side == 0 ? 0 : kStereoSpread;
        for (size_t len : kCombTuning) combs_[side].push_back(Comb{std::vector<double>(len + spread, 0.0)});
        for (size_t len : kAllpassTuning)
            allpasses_[side].push_back(Allpass{std::vector<double>(len + spread, 0.0)});
    }
}

// Reads the oldest sample before overwriting it, so the delay equals the buffer length. The
// low-pass in store sits inside the feedback path, so high frequencies lose more on each round.
double Reverb::comb(Comb& c, double in, double feedback, double damp) {
    const double out = c.buf[c.pos];
    c.store = out * (1.0 - damp) + c.store * damp;
    c.buf[c.pos] = in + c.store * feedback;
    if (++c.pos == c.buf.size()) c.pos = 0;
    return out;
}

double Reverb::allpass(Allpass& a, double in) {
    const double held = a.buf[a.pos];
    a.buf[a.pos] = in + held * 0.5;
    if (++a.pos == a.buf.size()) a.pos = 0;
    return held - in;
}

// Both sides get the same input; the stereo width comes from their different delay lengths.
std::pair<double, double> Reverb::tick(double in) {
    double out[2] = {0.0, 0.0};
    for (int side = 0; side < 2; ++side) {
        double acc = 0.0;
        for (Comb& c : combs_[side]) acc += comb(c, in * kReverbInput, feedback_, damp_);
        for (Allpass& a : allpasses_[side]) acc = allpass(a, acc);
        out[side] = acc;
    }
    return {out[0], out[1]};
}

// Peaks at 1 when the attack ends and falls to about 0.37 one decay later. An attack of 0 skips
// the division and starts at 1.
double perc(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double adsr(double t, double hold, double attack, double decay, double sustain, double release) {
    auto level = [&](double u) {
        if (u < attack) return u / attack;
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < 0.0) return 0.0;
    if (t < hold) return level(t);
    const double r = (t - hold) / release;
    // The release starts from the level actually reached, so a note let go early does not jump:
    // hold 0.01 with attack 0.02 releases from 0.5.
    return r >= 1.0 ? 0.0 : level(hold) * (1.0 - r);
}

// After one tau, a glide from 200 to 100 has reached about 137.
Curve glide(double f0, double f1, double tau) {
    return [=](double t) { return f1 + (f0 - f1) * std::exp(-t / tau); };
}

// Moves by equal ratios: 200 to 800 passes 400 halfway. Both frequencies must be nonzero and of
// the same sign.
Curve sweep(double f0, double f1, double dur) {
    return [=](double t) { return f0 * std::pow(f1 / f0, std::clamp(t / dur, 0.0, 1.0)); };
}

Curve constant(double v) {
    return [=](double) { return v; };
}

Mono sine(double dur, const Curve& hz, const Curve& amp, double phase) {
    Mono out(to_samples(dur));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = amp(t) * std::sin(phase);
        // The phase is in radians and advances after use, so the first sample has the given phase.
        // One subtraction is enough while the frequency stays below the sample rate.
        phase += kTwoPi * hz(t) / kRate;
        if (phase > kTwoPi) phase -= kTwoPi;
    }
    fade_edges(out, 0.0, kSegmentFade);
    return out;
}

// Generator and filter are new on each call, so equal arguments repeat the same samples.
Mono noise(double dur, uint64_t seed, Pass pass, const Curve& cutoff, double q, const Curve& amp) {
    Rng rng(seed);
    Svf svf;
    Mono out(to_samples(dur));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const Svf::Out f = svf.tick(rng.bipolar(), cutoff(t), q);
        const double v = pass == Pass::kLow ? f.lp : pass == Pass::kBand ? f.bp : f.hp;
        out[i] = amp(t) * v;
    }
    fade_edges(out, 0.0, kSegmentFade);
    return out;
}

void mix_into(Mono& dst, const Mono& src, double at_seconds, double gain) {
    const size_t at = to_samples(at_seconds);
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += gain * src[i];
}

void fade_edges(Mono& x, double in_seconds, double out_seconds) {
    // Ramps are capped at the buffer length; in a very short sound they overlap and both apply.
    const size_t in = std::min(to_samples(in_seconds), x.size());
    const size_t out = std::min(to_samples(out_seconds), x.size());
    for (size_t i = 0; i < in; ++i) x[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in);
    for (size_t i = 0; i < out; ++i) {
        // The very last sample reaches zero exactly.
        const double w = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / (out - 1 > 0 ? out - 1 : 1));
        x[x.size() - 1 - i] *= w;
    }
}

void block_dc(Mono& x) {
    const double r = 1.0 - kTwoPi * 12.0 / kRate;
    double prev_in = 0.0, prev_out = 0.0;
    for (double& v : x) {
        // A constant input decays towards zero, since only changes pass and the old output shrinks
        // by r each sample. prev_in must take the raw value before v is overwritten.
        const double y = v - prev_in + r * prev_out;
        prev_in = v;
        prev_out = y;
        v = y;
    }
}

void add_room(Mono& x, double wet, double room, double tail) {
    // The added zeros are run through the reverb as well, which gives its tail room to ring out.
    x.resize(x.size() + to_samples(tail), 0.0);
    Reverb rv(room, 0.5);
    for (double& v : x) {
        const auto [l, r] = rv.tick(v);
        v += wet * 0.5 * (l + r);
    }
}

double peak(const Mono& x) {
    double p = 0.0;
    for (double v : x) p = std::max(p, std::abs(v));
    return p;
}

Bus::Bus(int channels, size_t length, bool circular) : ch_(channels, Mono(length, 0.0)), circular_(circular) {
    if (channels < 1 || channels > 2) throw std::invalid_argument("a bus has one or two channels");
    // A length of zero would make the wrap in mix divide by zero.
    if (circular && length == 0) throw std::invalid_argument("a circular bus needs a length");
}

void Bus::mix(const Mono& src, size_t at, double gain, double pan) {
    const size_t n = length();
    if (circular_ && src.size() > n) throw std::invalid_argument("a note is longer than its loop");
    if (!circular_ && at + src.size() > n) {
        // All channels grow together, since length() reads just the first.
        for (Mono& c : ch_) c.resize(at + src.size(), 0.0);
    }
    double gains[2] = {gain, gain};
    if (channels() == 2) {
        // Constant power, unity at the centre.
        const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
        // The root of 2 brings the centre back to 1; hard left gives 1.41 and 0.
        gains[0] = gain * std::cos(angle) * std::sqrt(2.0);
        gains[1] = gain * std::sin(angle) * std::sqrt(2.0);
    }
    const size_t len = length();
    for (int c = 0; c < channels(); ++c) {
        Mono& d = ch_[c];
        // On a circular bus of 1000, 300 samples at 900 fill the last 100 places and then the
        // first 200. On a linear bus the index reaches the end only after the last sample, so
        // nothing wraps.
        size_t j = circular_ ? at % len : at;
        for (double v : src) {
            d[j] += gains[c] * v;
            if (++j == len) j = 0;
        }
    }
}

void Bus::reverb_into(Bus& dst, double room, double damp, double wet) const {
    if (dst.channels() != channels() || dst.length() != length() || dst.circular() != circular_) {
        throw std::invalid_argument("reverb send and return differ in shape");
    }
    Reverb rv(room, damp);
    const size_t n = length();
    // Averages the channels, so a stereo bus does not drive the reverb harder than a mono one.
    auto input = [&](size_t i) {
        double s = 0.0;
        for (const Mono& c : ch_) s += c[i];
        return s / channels();
    };
    auto write = [&](size_t i, std::pair<double, double> lr) {
        if (dst.channels() == 2) {
            dst.ch_[0][i] += wet * lr.first;
            dst.ch_[1][i] += wet * lr.second;
        } else {
            dst.ch_[0][i] += wet * 0.5 * (lr.first + lr.second);
        }
    };
    if (circular_) {
        // The first turn's output is dropped; it fills the delay lines as if the loop had already
        // played once.
        for (size_t i = 0; i < n; ++i) rv.tick(input(i));
        for (size_t i = 0; i < n; ++i) write(i, rv.tick(input(i)));
    } else {
        for (size_t i = 0; i < n; ++i) write(i, rv.tick(input(i)));
    }
}

}  // namespace soundgen
