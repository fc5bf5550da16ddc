/*
 * Renders one note or drum hit at a time into a fresh mono buffer. Callers enter through play(),
 * which picks a voice by instrument and passes on pitch, length, velocity or noise seed as that
 * voice needs them. Pitched voices are built sample by sample from decaying partials, phase
 * modulation, filtered wavetables or shaped sines, and run on past the key's release, so a buffer
 * is longer than the note. Drums layer enveloped sines and seeded noise at fixed lengths, then
 * scale by velocity and fade the tail. No state outlives a call: filters, phases and tables belong
 * to the note being rendered.
 */
#include "voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace soundgen {
namespace {

// Highest frequency the wavetables and struck partials may contain. It sits below half the sample
// rate, beyond which a partial would fold back as an unrelated lower tone.
constexpr double kBandLimit = 0.42 * kRate;

// One period of a band-limited waveform, built from its harmonics' amplitudes for one pitch.
class Wavetable {
public:
    Wavetable(const std::function<double(int)>& amplitude, double hz) : table_(kSize + 1, 0.0) {
        // The 1.02 leaves headroom for vibrato to raise the pitch without pushing the top harmonic
        // over the limit. Were the limit 20160 Hz, a 440 Hz note would get 20160 / 448.8 = 44
        // harmonics. Low notes stop at 80, and very high ones still keep their fundamental.
        const int harmonics = std::clamp(static_cast<int>(kBandLimit / (hz * 1.02)), 1, 80);
        for (int k = 1; k <= harmonics; ++k) {
            const double a = amplitude(k);
            if (a == 0.0) continue;
            for (size_t i = 0; i < kSize; ++i)
                table_[i] += a * std::sin(kTwoPi * k * static_cast<double>(i) / kSize);
        }
        // The extra last entry repeats the first, so at() can interpolate from the final sample
        // into the next period without wrapping its index.
        table_[kSize] = table_[0];
    }
    double at(double phase) const {  // phase in cycles, [0, 1)
        // A phase of 0.3 gives x = 614.4, which is entry 614 plus 0.4 of the step to entry 615. A
        // phase of 1.0 or more would read past the table, so callers must wrap it first.
        const double x = phase * kSize;
        const size_t i = static_cast<size_t>(x);
        const double f = x - static_cast<double>(i);
        return table_[i] + f * (table_[i + 1] - table_[i]);
    }

private:
    static constexpr size_t kSize = 2048;
    std::vector<double> table_;
};

// The ratio multiplies the note's frequency; decay is the time in seconds for the partial to fall
// to 1/e of its starting amplitude.
struct Partial {
    double ratio, amp, decay;
};

// Key held for `hold`, then a linear release: the gate every pitched voice is shaped by.
double gate(double t, double hold, double release) {
    if (t <= hold) return 1.0;
    // With hold 1.0 and release 0.2, t = 1.05 gives r = 0.25 and a gain of 0.75.
    const double r = (t - hold) / release;
    return r >= 1.0 ? 0.0 : 1.0 - r;
}

// Struck voices (tines, bars, bells, strings) ring as a sum of decaying partials. They ring on a
// little after the key is let go and are then damped.
Mono struck(double hz, double dur, double vel, const std::vector<Partial>& partials, double attack,
            double ring, double damp) {
    // The damping starts only after dur + ring, and the buffer ends where the gate reaches zero. A
    // music box note of 0.5 s (ring 0.5, damp 0.25) is therefore 1.25 s long.
    const double hold = dur + ring;
    Mono out(to_samples(hold + damp));
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        if (f >= kBandLimit) continue;
        // A decaying phasor: one complex multiply per sample instead of a sine and an exponential.
        const double w = kTwoPi * f / kRate;
        // Per-sample shrink factor: multiplied up over p.decay seconds it comes to 1/e.
        const double d = std::exp(-1.0 / (p.decay * kRate));
        const double c = d * std::cos(w), s = d * std::sin(w);
        // The phasor starts on the real axis and the output takes its imaginary part, so each
        // partial begins at zero like a sine.
        double re = p.amp, im = 0.0;
        for (double& v : out) {
            v += im;
            // The new real part waits in r because the imaginary part still needs the old one.
            const double r = re * c - im * s;
            im = re * s + im * c;
            re = r;
        }
    }
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] *= vel * std::min(1.0, t / attack) * gate(t, hold, damp);
    }
    return out;
}

// Phase modulation with the modulator at the note's own frequency, which keeps the overtones
// harmonic. The index falls from 0.15 + 1.3 * vel towards 0.15, so harder notes start brighter and
// all of them mellow as they ring. Decay shortens with pitch: 1.2 s at 262 Hz, about 0.94 s an
// octave higher.
Mono epiano(double hz, double dur, double vel) {
    const double release = 0.18;
    const double decay = 1.2 * std::pow(262.0 / hz, 0.35);
    Mono out(to_samples(dur + release));
    const double w = kTwoPi * hz / kRate;
    // The short chime at 14 times the pitch is left out for high notes, where it would pass the
    // band limit.
    const bool tine = 14.0 * hz < kBandLimit;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = static_cast<double>(i);
        const double index = 0.15 + 1.3 * vel * std::exp(-t / 0.35);
        double v = std::sin(w * n + index * std::sin(w * n));
        if (tine) v += 0.06 * vel * std::exp(-t / 0.03) * std::sin(14.0 * w * n);
        out[i] = vel * perc(t, 0.003, decay) * gate(t, dur, release) * v;
    }
    return out;
}

// Phase of a voice with a gentle vibrato that fades in after `delay`.
class VibratoPhase {
public:
    VibratoPhase(double hz, double depth, double rate, double delay)
        : hz_(hz), depth_(depth), rate_(rate), delay_(delay) {}
    // Must be called once per output sample, as each call advances the phase by one sample's worth
    // of cycles. Accumulating the phase, rather than computing it from t, keeps the wave
    // continuous while the frequency moves.
    double next(double t) {
        const double fade = std::clamp((t - delay_) / 0.3, 0.0, 1.0);
        const double f = hz_ * (1.0 + depth_ * fade * std::sin(kTwoPi * rate_ * t));
        const double p = phase_;
        phase_ += f / kRate;
        // Keeps the phase within [0, 1), as Wavetable::at() requires.
        phase_ -= std::floor(phase_);
        return p;
    }
    // Sets the starting phase outright rather than shifting it, so it belongs before the first
    // next().
    void offset(double cycles) { phase_ = cycles - std::floor(cycles); }

private:
    double hz_, depth_, rate_, delay_;
    double phase_ = 0.0;
};

// Sine harmonics falling as 1/k add up to a sawtooth.
double saw_harmonic(int k) {
    return 1.0 / k;
}

// Three saws beat slowly against each other: at 440 Hz they sit near 438.0, 440 and 442.3 Hz. The
// uneven detuning, drift rates and starting phases keep them from moving in step. Tables and
// phases are paired by index.
Mono pad(double hz, double dur, double vel) {
    const double release = 0.45;
    const std::array<double, 3> detune = {-0.0045, 0.0, 0.0052};
    std::vector<Wavetable> tables;
    std::vector<VibratoPhase> phases;
    for (size_t v = 0; v < detune.size(); ++v) {
        const double f = hz * (1.0 + detune[v]);
        tables.emplace_back(saw_harmonic, f);
        phases.emplace_back(f, 0.0015, 0.3 + 0.17 * static_cast<double>(v), 0.0);
        phases.back().offset(0.31 * static_cast<double>(v));
    }
    Svf svf;
    // The cutoff follows the pitch at 4.5 times the fundamental until about 578 Hz, then stays at
    // 2600 Hz so high chords don't turn shrill.
    const double cutoff = std::min(hz * 4.5, 2600.0);
    Mono out(to_samples(dur + release));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 0.0;
        for (size_t v = 0; v < tables.size(); ++v) s += tables[v].at(phases[v].next(t));
        out[i] = vel * 0.4 * adsr(t, dur, 0.28, 0.9, 0.75, release) * svf.tick(s, cutoff, 0.6).lp;
    }
    return out;
}

// Two slightly detuned saws through one low-pass whose cutoff moves with the note. The filter
// carries state from sample to sample, so samples must be computed in order.
Mono brass(double hz, double dur, double vel) {
    const double release = 0.09;
    Wavetable a(saw_harmonic, hz * 0.9975), b(saw_harmonic, hz * 1.0028);
    VibratoPhase pa(hz * 0.9975, 0.0035, 5.2, 0.25), pb(hz * 1.0028, 0.0035, 5.2, 0.25);
    pb.offset(0.4);
    Svf svf;
    Mono out(to_samples(dur + release));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The lip buzz opens up at the start of each note, then settles a little darker.
        const double bright = std::min(1.0, t / 0.05) * (0.6 + 0.4 * std::exp(-t / 0.15));
        // At full velocity the cutoff starts at 1.2 times the pitch, reaches about 5.6 times at
        // 0.05 s and settles towards 4.2 times. At velocity 0.5 it settles near 3.45 times, so
        // soft notes are duller as well as quieter.
        const double cutoff = hz * (1.2 + 5.0 * bright * (0.5 + 0.5 * vel));
        const double s = 0.5 * (a.at(pa.next(t)) + b.at(pb.next(t)));
        out[i] = vel * adsr(t, dur, 0.03, 0.25, 0.8, release) * svf.tick(s, cutoff, 0.8).lp;
    }
    return out;
}

Mono lead(double hz, double dur, double vel) {
    const double release = 0.06;
    // Odd harmonics at 1/k make a square wave; the weak even ones take off some of its hollowness.
    Wavetable table([](int k) { return k % 2 == 1 ? 1.0 / k : 0.15 / k; }, hz);
    // Vibrato begins at 0.18 s and is full at 0.48 s, so quick notes stay straight.
    VibratoPhase phase(hz, 0.004, 5.5, 0.18);
    Svf svf;
    Mono out(to_samples(dur + release));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = vel * 0.7 * adsr(t, dur, 0.008, 0.2, 0.65, release) *
                 svf.tick(table.at(phase.next(t)), 3600.0, 0.7).lp;
    }
    return out;
}

Mono bass(double hz, double dur, double vel) {
    const double release = 0.05;
    Mono out(to_samples(dur + release));
    const double w = kTwoPi * hz / kRate;
    const double drive = 1.4;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = static_cast<double>(i);
        const double s = std::sin(w * n) + 0.35 * std::sin(2.0 * w * n) + 0.12 * std::sin(3.0 * w * n);
        // The envelope and velocity sit outside the tanh, so the amount of distortion stays the
        // same however loud the note is. The three sines can sum to at most 1.47, about 1.03 after
        // the 0.7, and dividing by tanh(drive) brings the peak back to around 1.
        out[i] =
            vel * adsr(t, dur, 0.006, 0.4, 0.55, release) * std::tanh(drive * 0.7 * s) / std::tanh(drive);
    }
    return out;
}

// Percussion -------------------------------------------------------------------------------

Mono kick(double vel, uint64_t seed) {
    Mono body = sine(0.45, glide(160.0, 48.0, 0.035), [](double t) { return perc(t, 0.001, 0.2); });
    Mono click =
        noise(0.02, seed, Pass::kLow, constant(3000.0), 0.7, [](double t) { return perc(t, 0.0005, 0.004); });
    mix_into(body, click, 0.0, 0.4);
    // Scaling after the mix keeps the balance of click and body the same at every velocity.
    for (double& v : body) v *= vel;
    fade_edges(body, 0.0, 0.05);
    return body;
}

Mono snare(double vel, uint64_t seed) {
    Mono out = sine(0.3, glide(230.0, 185.0, 0.02), [](double t) { return 0.45 * perc(t, 0.001, 0.05); });
    mix_into(out, noise(0.3, seed, Pass::kBand, constant(2600.0), 0.7,
                        [](double t) { return 1.6 * perc(t, 0.001, 0.1); }));
    for (double& v : out) v *= vel;
    fade_edges(out, 0.0, 0.04);
    return out;
}

Mono clap(double vel, uint64_t seed) {
    Mono out = noise(0.32, seed, Pass::kBand, constant(1300.0), 1.4, [](double t) {
        // A few hands not quite together, then the room.
        double bursts = 0.0;
        // Each burst fades with a 5 ms time constant, so the first is down to about 0.17 when the
        // second lands at 9 ms. That dip is what makes the hits audible as separate hands.
        for (double at : {0.0, 0.009, 0.019}) bursts += t >= at ? std::exp(-(t - at) / 0.005) : 0.0;
        return 1.8 * (bursts + (t >= 0.02 ? 0.7 * std::exp(-(t - 0.02) / 0.08) : 0.0));
    });
    for (double& v : out) v *= vel;
    // The room tail has not quite died out when the buffer ends, so without this fade the cut
    // could click.
    fade_edges(out, 0.0, 0.04);
    return out;
}

// Serves both hats: play() passes a short decay and buffer for the closed one and longer ones for
// the open one.
Mono hat(double vel, uint64_t seed, double decay, double dur) {
    Mono out = noise(dur, seed, Pass::kHigh, constant(7500.0), 0.8,
                     [=](double t) { return perc(t, 0.0008, decay); });
    for (double& v : out) v *= vel;
    fade_edges(out, 0.0, 0.02);
    return out;
}

Mono shaker(double vel, uint64_t seed) {
    Mono out = noise(0.13, seed, Pass::kBand, constant(6500.0), 1.0,
                     [](double t) { return 1.5 * perc(t, 0.012, 0.035); });
    for (double& v : out) v *= vel;
    fade_edges(out, 0.0, 0.02);
    return out;
}

// The two tones stand at a ratio of about 2.1, not a whole number, so they read as a knock rather
// than a pitched note.
Mono rim(double vel, uint64_t seed) {
    Mono out = sine(0.09, constant(1750.0), [](double t) { return 0.5 * perc(t, 0.0005, 0.012); });
    mix_into(out, sine(0.09, constant(830.0), [](double t) { return 0.6 * perc(t, 0.0005, 0.02); }));
    mix_into(out, noise(0.01, seed, Pass::kHigh, constant(3000.0), 0.7,
                        [](double t) { return perc(t, 0.0003, 0.002); }));
    for (double& v : out) v *= vel;
    fade_edges(out, 0.0, 0.02);
    return out;
}

Mono tambourine(double vel, uint64_t seed) {
    Mono out = noise(0.26, seed, Pass::kHigh, constant(6000.0), 0.9, [](double t) {
        double jingle = 0.0;
        // The strikes decay over 60 ms but are only 6 and 7 ms apart, so unlike the clap's bursts
        // they pile up into one rattle, peaking near 2.7 before the 0.6 scale.
        for (double at : {0.0, 0.006, 0.013}) jingle += t >= at ? std::exp(-(t - at) / 0.06) : 0.0;
        return 0.6 * jingle;
    });
    for (double f : {5200.0, 7150.0, 8900.0}) {
        mix_into(out, sine(0.26, constant(f), [](double t) { return 0.05 * perc(t, 0.001, 0.07); }));
    }
    for (double& v : out) v *= vel;
    fade_edges(out, 0.0, 0.03);
    return out;
}

Mono crash(double vel, uint64_t seed) {
    Mono out = noise(2.2, seed, Pass::kHigh, glide(6000.0, 3500.0, 0.4), 0.6,
                     [](double t) { return perc(t, 0.002, 0.7); });
    // The second layer takes seed + 1 so that it is not fed the same seed as the first.
    mix_into(out, noise(2.2, seed + 1, Pass::kBand, constant(5200.0), 3.0,
                        [](double t) { return 0.8 * perc(t, 0.004, 0.5); }));
    for (double& v : out) v *= 0.8 * vel;
    fade_edges(out, 0.0, 0.3);
    return out;
}

// The pitch drops from 1.5 times hz to hz, and the stick noise follows the tuning: a 100 Hz tom
// glides from 150 Hz with noise centred on 400 Hz.
Mono tom(double hz, double vel, uint64_t seed) {
    Mono out = sine(0.8, glide(hz * 1.5, hz, 0.04), [](double t) { return perc(t, 0.001, 0.3); });
    mix_into(out, noise(0.1, seed, Pass::kBand, constant(hz * 4.0), 0.8,
                        [](double t) { return 0.5 * perc(t, 0.001, 0.02); }));
    for (double& v : out) v *= vel;
    fade_edges(out, 0.0, 0.08);
    return out;
}

}  // namespace

// Pitched voices ignore the seed and need hz above zero, since several divide by it. Drums ignore
// dur and have fixed lengths, and of them only the tom uses hz.
Mono play(Instrument inst, double hz, double dur, double vel, uint64_t seed) {
    switch (inst) {
        case Instrument::kEPiano:
            return epiano(hz, dur, vel);
        case Instrument::kMusicBox: {
            // Lower notes ring longer: s is 1 at 523 Hz and about 0.76 an octave up, which cuts
            // the fundamental's decay from 1.4 s to about 1.06 s.
            const double s = std::pow(523.0 / hz, 0.4);
            return struck(
                hz, dur, vel,
                {{1.0, 1.0, 1.4 * s}, {2.0, 0.32, 0.5 * s}, {3.0, 0.12, 0.3 * s}, {5.4, 0.06, 0.12 * s}},
                0.0015, 0.5, 0.25);
        }
        case Instrument::kGlock: {
            const double s = std::pow(1046.0 / hz, 0.3);
            // The upper ratios are not whole numbers, as in a metal bar, which gives the bell-like
            // colour. On high notes struck() drops those beyond the band limit.
            return struck(
                hz, dur, vel,
                {{1.0, 1.0, 1.0 * s}, {2.76, 0.35, 0.35 * s}, {5.40, 0.14, 0.15 * s}, {8.93, 0.06, 0.08 * s}},
                0.001, 0.8, 0.3);
        }
        case Instrument::kPluck: {
            std::vector<Partial> partials;
            const double tau = 0.9 * std::pow(220.0 / hz, 0.35);
            // Partials stop below 9000 Hz: a 220 Hz string gets all 18, an 880 Hz one only 10.
            // Higher partials start weaker and die sooner, the third lasting tau / 1.9, so the
            // tone darkens as it rings.
            for (int k = 1; k <= 18 && k * hz < 9000.0; ++k) {
                partials.push_back({static_cast<double>(k), std::pow(k, -1.3), tau / (1.0 + 0.45 * (k - 1))});
            }
            return struck(hz, dur, vel, partials, 0.002, 0.3, 0.2);
        }
        case Instrument::kMarimba: {
            const double tau = 0.45 * std::pow(440.0 / hz, 0.5);
            // Only the fundamental's decay scales with pitch; the two upper partials vanish within
            // a fraction of a second at any pitch and form the mallet's knock.
            return struck(hz, dur, vel, {{1.0, 1.0, tau}, {3.93, 0.25, 0.07}, {9.2, 0.08, 0.02}}, 0.001, 0.2,
                          0.15);
        }
        case Instrument::kBass:
            return bass(hz, dur, vel);
        case Instrument::kPad:
            return pad(hz, dur, vel);
        case Instrument::kBrass:
            return brass(hz, dur, vel);
        case Instrument::kLead:
            return lead(hz, dur, vel);
        case Instrument::kKick:
            return kick(vel, seed);
        case Instrument::kSnare:
            return snare(vel, seed);
        case Instrument::kClap:
            return clap(vel, seed);
        case Instrument::kHat:
            return hat(vel, seed, 0.025, 0.1);
        case Instrument::kOpenHat:
            return hat(vel, seed, 0.17, 0.45);
        case Instrument::kShaker:
            return shaker(vel, seed);
        case Instrument::kRim:
            return rim(vel, seed);
        case Instrument::kTambourine:
            return tambourine(vel, seed);
        case Instrument::kCrash:
            return crash(vel, seed);
        case Instrument::kTom:
            return tom(hz, vel, seed);
    }
    // A value that matches no case yields an empty buffer.
    return {};
}

}  // namespace soundgen
