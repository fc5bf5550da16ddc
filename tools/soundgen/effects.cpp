#include "effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "voices.h"

namespace soundgen {
namespace {

Mono note(Instrument inst, double midi, double dur, double vel, uint64_t seed = 1) {
    return play(inst, midi_hz(midi), dur, vel, seed);
}

// Notes one after another, the last one held longer: arpeggios and runs.
Mono run(Instrument inst, const std::vector<double>& midis, double spacing, double dur, double last_dur,
         double vel) {
    Mono out;
    for (size_t i = 0; i < midis.size(); ++i) {
        const bool last = i + 1 == midis.size();
        mix_into(out, note(inst, midis[i], last ? last_dur : dur, vel, i + 1),
                 spacing * static_cast<double>(i));
    }
    return out;
}

// Several notes struck together.
Mono chord(Instrument inst, const std::vector<double>& midis, double dur, double vel) {
    Mono out;
    for (size_t i = 0; i < midis.size(); ++i) mix_into(out, note(inst, midis[i], dur, vel, i + 7));
    return out;
}

// Glittering high bell twinkles from the major pentatonic, thinning out over `span`.
Mono sparkle(uint64_t seed, int count, double span, int lo_midi, int hi_midi, double vel) {
    static const int kPentatonic[] = {0, 2, 4, 7, 9};
    std::vector<int> pool;
    for (int m = lo_midi; m <= hi_midi; ++m) {
        if (std::find(std::begin(kPentatonic), std::end(kPentatonic), m % 12) != std::end(kPentatonic))
            pool.push_back(m);
    }
    Rng rng(seed);
    Mono out;
    for (int i = 0; i < count; ++i) {
        const double at = span * std::pow(static_cast<double>(i) / count, 1.4) + rng.range(0.0, 0.02);
        const int m = pool[static_cast<size_t>(rng.uniform() * static_cast<double>(pool.size()))];
        const double v = vel * (1.0 - 0.6 * static_cast<double>(i) / count) * rng.range(0.6, 1.0);
        mix_into(out, note(Instrument::kGlock, m, 0.05, v, seed + static_cast<uint64_t>(i)), at);
    }
    return out;
}

// A struck sine that glides in pitch, with an optional octave partial: pops, drops and ticks.
Mono blip(double dur, const Curve& hz, double attack, double decay, double octave = 0.0) {
    auto amp = [=](double t) { return perc(t, attack, decay); };
    Mono out = sine(dur, hz, amp);
    if (octave > 0.0) {
        mix_into(out,
                 sine(
                     dur, [&](double t) { return 2.0 * hz(t); }, [&](double t) { return octave * amp(t); }));
    }
    return out;
}

// A band-limited buzz on a moving pitch through a moving low-pass: the muted horn and the voice.
// Ends on the segment fade.
Mono buzz(double dur, const Curve& hz, const Curve& cutoff, const Curve& amp, int harmonics, double q) {
    Mono out(to_samples(dur));
    Svf svf;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = hz(t);
        double s = 0.0;
        for (int k = 1; k <= harmonics && k * f < 0.42 * kRate; ++k) s += std::sin(k * phase) / k;
        out[i] = amp(t) * svf.tick(s, cutoff(t), q).lp;
        phase += kTwoPi * f / kRate;
        if (phase > kTwoPi * 64.0) phase -= kTwoPi * 64.0;
    }
    fade_edges(out, 0.0, kSegmentFade);
    return out;
}

// A water drop: a short sine that leaps upwards as it decays.
Mono droplet(double base_hz, double decay) {
    return blip(0.2, sweep(base_hz, base_hz * 3.0, 0.04), 0.001, decay);
}

// A small coin striking others: a few clanging, unrelated partials over a tick of metal.
Mono clink(double hz, double vel, uint64_t seed) {
    const double partials[][3] = {{1.0, 1.0, 0.09}, {1.47, 0.6, 0.07}, {2.09, 0.45, 0.05}, {2.56, 0.3, 0.04}};
    Mono out = noise(0.01, seed, Pass::kHigh, constant(6000.0), 0.7,
                     [](double t) { return 0.5 * perc(t, 0.0003, 0.0015); });
    for (const auto& p : partials) {
        if (hz * p[0] > 18000.0) continue;
        const double amp = p[1], decay = p[2];
        mix_into(out, sine(0.3, constant(hz * p[0]), [=](double t) { return amp * perc(t, 0.0005, decay); }));
    }
    for (double& v : out) v *= vel;
    return out;
}

// A great bell on `hz`, its strike note: the hum an octave under, the minor-third tierce and the
// fifth that give a bell its sound, ringing a long time.
Mono bell(double hz, double vel) {
    const double partials[][3] = {{0.5, 0.5, 2.2},  {1.0, 1.0, 1.6},  {1.19, 0.55, 1.3},  {1.5, 0.35, 0.9},
                                  {2.0, 0.45, 0.8}, {2.51, 0.2, 0.5}, {3.01, 0.12, 0.35}, {4.1, 0.06, 0.2}};
    // The hum would still be sounding when the stroke's time is up: it is damped over the last
    // stretch rather than stopped.
    const double ring = 3.0, damp = 1.0;
    Mono out;
    for (const auto& p : partials) {
        const double amp = p[1], decay = p[2];
        mix_into(out, sine(ring, constant(hz * p[0]), [=](double t) {
                     return vel * amp * perc(t, 0.002, decay) * std::min(1.0, (ring - t) / damp);
                 }));
    }
    return out;
}

Mono coin(double midi, uint64_t seed) {
    Mono out = chord(Instrument::kGlock, {midi, midi + 7.0}, 0.05, 0.8);
    mix_into(out, note(Instrument::kGlock, midi + 12.0, 0.05, 0.45, seed), 0.05);
    return out;
}

}  // namespace

// A piece is picked up: a quick upward pop.
Mono se_shikkeRankUp() {
    Mono out = blip(0.22, sweep(260.0, 820.0, 0.07), 0.002, 0.045, 0.2);
    mix_into(out, noise(0.02, 3, Pass::kBand, constant(2500.0), 0.8,
                        [](double t) { return 0.25 * perc(t, 0.0005, 0.004); }));
    return out;
}

// A held piece is set down on a free cell: a falling pop onto a soft thump.
Mono se_shikkeRankDown() {
    Mono out = blip(0.22, sweep(700.0, 240.0, 0.08), 0.002, 0.04, 0.15);
    mix_into(out, blip(0.22, glide(150.0, 90.0, 0.03), 0.001, 0.05), 0.0, 0.6);
    return out;
}

// The mist sprayer: a pump click and a fine hiss of mist, with a glint of droplets.
Mono se_kirifuki() {
    Mono out = blip(0.05, glide(220.0, 120.0, 0.01), 0.001, 0.02);
    for (double& v : out) v *= 0.5;
    auto spray = [](double t) { return adsr(t, 0.28, 0.02, 0.2, 0.7, 0.25); };
    mix_into(out, noise(0.6, 11, Pass::kBand, sweep(2500.0, 6000.0, 0.35), 0.9, spray), 0.01, 1.4);
    mix_into(out, noise(0.6, 12, Pass::kHigh, constant(8000.0), 0.7, spray), 0.01, 0.35);
    mix_into(out, sparkle(13, 3, 0.2, 96, 103, 0.12), 0.18);
    add_room(out, 0.25, 0.4, 0.3);
    return out;
}

// The sprayer's last charge: the mist sputters out, then a falling "out of puff" tone.
Mono se_kirifukiEmpty() {
    Mono out = noise(0.45, 21, Pass::kBand, constant(4000.0), 0.9, [](double t) {
        double a = 0.0;
        const double puffs[][2] = {{0.0, 1.0}, {0.14, 0.6}, {0.26, 0.35}};
        for (const auto& p : puffs) a += p[1] * perc(t - p[0], 0.005, 0.04);
        return 1.6 * a;
    });
    mix_into(out,
             buzz(
                 0.5, sweep(880.0, 330.0, 0.35), constant(2500.0),
                 [](double t) { return adsr(t, 0.3, 0.01, 0.2, 0.7, 0.15); }, 6, 0.7),
             0.3, 0.7);
    add_room(out, 0.2, 0.4, 0.3);
    return out;
}

// The desk rank rises: a brass "pa-pa-paan" over a snare flam and a timpani stroke.
Mono se_bookRankUp() {
    Mono out;
    struct Hit {
        std::vector<double> chord;
        double at, dur;
    };
    const Hit hits[] = {
        {{60.0, 64.0, 67.0}, 0.0, 0.09}, {{60.0, 64.0, 67.0}, 0.12, 0.09}, {{64.0, 67.0, 72.0}, 0.24, 0.6}};
    for (const Hit& h : hits) {
        mix_into(out, chord(Instrument::kBrass, h.chord, h.dur, 0.9), h.at, 0.5);
        mix_into(out, play(Instrument::kSnare, 0.0, 0.1, 0.5, 31), h.at, 0.3);
    }
    mix_into(out, play(Instrument::kTom, 65.0, 0.1, 1.0, 32), 0.24, 0.8);
    mix_into(out, play(Instrument::kSnare, 0.0, 0.1, 0.9, 33), 0.22, 0.4);
    add_room(out, 0.3, 0.6, 0.6);
    return out;
}

// The recovered water leaves its jar: a rising, swirling whoosh.
Mono se_kirifukiKaifukuEnsyutsu() {
    auto swirl = [](double t) {
        return 350.0 * std::pow(4.0, std::min(t / 0.6, 1.0)) * (1.0 + 0.03 * std::sin(kTwoPi * 8.0 * t));
    };
    auto env = [](double t) { return adsr(t, 0.5, 0.06, 0.3, 0.8, 0.2); };
    Mono out = sine(0.72, swirl, env);
    for (double& v : out) v *= 0.35;
    mix_into(out, noise(0.72, 41, Pass::kBand, sweep(800.0, 5000.0, 0.6), 1.2, env), 0.0, 1.2);
    mix_into(out, sparkle(42, 5, 0.35, 91, 103, 0.25), 0.5);
    add_room(out, 0.3, 0.5, 0.5);
    return out;
}

// A water drop is collected.
Mono se_suiteki() {
    Mono out = droplet(520.0, 0.035);
    mix_into(out, blip(0.12, constant(2400.0), 0.001, 0.03), 0.012, 0.15);
    return out;
}

// The water splashes into the sprayer button, which chimes full again.
Mono se_kirifukiKaifukuButton() {
    Mono out = noise(0.3, 51, Pass::kBand, glide(2600.0, 1400.0, 0.08), 0.6,
                     [](double t) { return 1.5 * perc(t, 0.003, 0.09); });
    Rng rng(52);
    for (int i = 0; i < 4; ++i)
        mix_into(out, droplet(rng.range(450.0, 900.0), 0.03), rng.range(0.02, 0.2), 0.5);
    mix_into(out, note(Instrument::kGlock, 91.0, 0.1, 0.6), 0.08, 0.6);
    mix_into(out, note(Instrument::kGlock, 98.0, 0.3, 0.7), 0.16, 0.6);
    add_room(out, 0.25, 0.5, 0.4);
    return out;
}

// The idle bonus: the coins saved up while the player was away pour into the purse, a tumbling
// shower of metal that thins out and settles with a last heavy coin.
Mono se_houchiBonus() {
    Mono out;
    Rng rng(60);
    const int count = 26;
    for (int i = 0; i < count; ++i) {
        const double u = static_cast<double>(i) / count;
        // Dense at first, thinning as the heap settles; the coins ring lower as the purse fills.
        const double at = 0.95 * std::pow(u, 1.6) + rng.range(0.0, 0.015);
        const double hz = rng.range(3200.0, 4600.0) * std::pow(0.7, u);
        mix_into(out, clink(hz, rng.range(0.5, 1.0) * (1.0 - 0.5 * u), 61 + static_cast<uint64_t>(i)), at);
    }
    mix_into(out, clink(1900.0, 1.2, 90), 1.0);
    mix_into(out, noise(0.9, 91, Pass::kBand, sweep(5000.0, 3000.0, 0.9), 1.5,
                        [](double t) { return 0.12 * adsr(t, 0.7, 0.02, 0.3, 0.5, 0.2); }));
    add_room(out, 0.2, 0.4, 0.4);
    return out;
}

// The desk is purified: a breeze sweeps the moss away while a harp glides up a bright,
// floating scale.
Mono se_jouka() {
    Mono out = noise(1.6, 71, Pass::kBand, sweep(500.0, 5000.0, 1.3), 0.9,
                     [](double t) { return adsr(t, 1.0, 0.35, 0.6, 0.8, 0.6); });
    for (double& v : out) v *= 0.8;
    // F Lydian: the raised fourth keeps the glide from settling until it is high up.
    std::vector<double> glide_up;
    for (int octave = 0; octave < 3; ++octave)
        for (double step : {0.0, 2.0, 4.0, 6.0, 7.0, 9.0, 11.0})
            glide_up.push_back(65.0 + 12.0 * octave + step);
    mix_into(out, run(Instrument::kPluck, glide_up, 0.045, 0.1, 0.8, 0.5), 0.0, 0.9);
    mix_into(out, chord(Instrument::kPad, {53.0, 57.0, 60.0, 64.0, 71.0}, 1.2, 0.7), 0.0, 0.45);
    add_room(out, 0.4, 0.75, 0.9);
    return out;
}

// An order's reward reaches the money display: one bright coin.
Mono se_kaisyuu() {
    Mono out = coin(91.0, 81);
    mix_into(out, noise(0.05, 82, Pass::kHigh, constant(7000.0), 0.7,
                        [](double t) { return 0.3 * perc(t, 0.0005, 0.008); }));
    return out;
}

// A piece drops into the order basket: a woody "poko" and a rustle of wicker.
Mono se_kago() {
    Mono out = note(Instrument::kMarimba, 67.0, 0.08, 0.9);
    mix_into(out, blip(0.2, glide(180.0, 110.0, 0.03), 0.001, 0.05), 0.0, 0.7);
    mix_into(out,
             noise(0.12, 91, Pass::kBand, constant(2200.0), 0.9,
                   [](double t) { return 0.5 * perc(t, 0.004, 0.03); }),
             0.015);
    return out;
}

// An order is complete: the customer claps twice over a bouncing harp run that lands on a
// warm chord.
Mono se_orderTassei() {
    Mono out = run(Instrument::kPluck, {74.0, 78.0, 81.0, 86.0, 90.0}, 0.06, 0.1, 0.5, 0.9);
    mix_into(out, chord(Instrument::kPluck, {62.0, 69.0, 74.0, 78.0}, 0.5, 0.7), 0.3, 0.6);
    mix_into(out, play(Instrument::kClap, 0.0, 0.1, 0.9, 5), 0.3, 0.7);
    mix_into(out, play(Instrument::kClap, 0.0, 0.1, 1.0, 6), 0.45, 0.8);
    add_room(out, 0.2, 0.5, 0.5);
    return out;
}

// A speech bubble pops up in the opening story.
Mono se_openingFukidashi() {
    Mono out = blip(0.2, sweep(350.0, 1100.0, 0.06), 0.002, 0.05, 0.15);
    mix_into(out, blip(0.2, sweep(600.0, 1500.0, 0.05), 0.002, 0.04), 0.05, 0.5);
    return out;
}

// The little mushroom is let down: a drooping "wah wah wah waaah" on a muted horn.
Mono se_openingGakkari() {
    Mono out;
    const double notes[][3] = {{67.0, 0.0, 0.26}, {66.0, 0.3, 0.26}, {65.0, 0.6, 0.26}, {64.0, 0.9, 0.75}};
    for (const auto& n : notes) {
        const double hz = midi_hz(n[0]), len = n[2];
        const bool last = n[0] == 64.0;
        auto pitch = [=](double t) {
            const double droop =
                last ? 1.0 - 0.06 * std::max(0.0, (t - 0.25) / (len - 0.25)) : 1.0 - 0.02 * (t / len);
            return hz * droop * (1.0 + (last ? 0.012 * std::sin(kTwoPi * 5.0 * t) : 0.0));
        };
        // The mute opens and closes on each note: the "wah".
        auto wah = [=](double t) { return 400.0 + 1600.0 * std::sin(kPi * std::clamp(t / len, 0.0, 1.0)); };
        auto amp = [=](double t) { return adsr(t, len - 0.05, 0.03, 0.3, 0.8, 0.05); };
        mix_into(out, buzz(len + 0.01, pitch, wah, amp, 14, 1.5), n[1]);
    }
    add_room(out, 0.2, 0.5, 0.4);
    return out;
}

// The little mushroom sobs: "hic, hic, waaah".
Mono se_openingCry() {
    Mono out;
    auto voice = [](double dur, double f0, double f1, double vib) {
        auto pitch = [=](double t) {
            return f0 * std::pow(f1 / f0, t / dur) * (1.0 + vib * std::sin(kTwoPi * 7.0 * t));
        };
        auto amp = [=](double t) { return adsr(t, dur - 0.04, 0.015, 0.2, 0.7, 0.04); };
        Mono v = buzz(dur, pitch, constant(2200.0), amp, 6, 0.9);
        mix_into(
            v, noise(dur, 101, Pass::kBand, constant(1500.0), 1.2, [=](double t) { return 0.25 * amp(t); }));
        return v;
    };
    mix_into(out, voice(0.12, 950.0, 780.0, 0.0), 0.0);
    mix_into(out, voice(0.12, 980.0, 800.0, 0.0), 0.17);
    mix_into(out, voice(0.45, 920.0, 650.0, 0.02), 0.36);
    add_room(out, 0.2, 0.4, 0.3);
    return out;
}

// A mist ticket is earned: the ticket is stamped, slides out with a paper swish, and a
// doorbell "pin-pon" tells of it.
Mono se_kirifukiTicket() {
    Mono out = play(Instrument::kTom, 140.0, 0.1, 0.5, 111);
    mix_into(out, play(Instrument::kRim, 0.0, 0.05, 0.7, 112), 0.0, 0.5);
    mix_into(out,
             noise(0.22, 113, Pass::kBand, sweep(1200.0, 4500.0, 0.2), 1.1,
                   [](double t) { return 0.7 * adsr(t, 0.16, 0.03, 0.1, 0.6, 0.06); }),
             0.08);
    mix_into(out, play(Instrument::kLead, midi_hz(81.0), 0.16, 0.8, 1), 0.3, 0.7);
    mix_into(out, play(Instrument::kLead, midi_hz(77.0), 0.4, 0.8, 1), 0.5, 0.7);
    add_room(out, 0.2, 0.5, 0.4);
    return out;
}

// A character hops: a cute springy "pyon".
Mono se_chara() {
    return blip(0.25, sweep(420.0, 980.0, 0.09), 0.003, 0.06, 0.3);
}

// Pieces merge: a warm chime in a cloud of glitter.
Mono se_kirakira() {
    Mono out = note(Instrument::kEPiano, 84.0, 0.25, 0.6);
    mix_into(out, sparkle(121, 7, 0.18, 96, 110, 0.6), 0.0, 0.8);
    mix_into(out, noise(0.5, 122, Pass::kHigh, constant(8000.0), 0.7,
                        [](double t) { return 0.15 * perc(t, 0.01, 0.15); }));
    add_room(out, 0.3, 0.5, 0.5);
    return out;
}

// Held while a pick-up could make a new best kind: a soft shimmer that loops for as long as the
// piece is held, so it is rendered round a circular bus.
Mono se_newKinoko() {
    const size_t n = to_samples(2.4);
    const double period = static_cast<double>(n) / kRate;
    Bus bus(1, n, true), room(1, n, true);
    Mono tone(n, 0.0);
    // Whole cycles per loop for every sine and for the tremolo, so the seam is invisible.
    auto loop_hz = [&](double hz) { return std::round(hz * period) / period; };
    const double tremolo = loop_hz(5.0);
    const double voices[][2] = {{81.0, 0.35}, {88.0, 0.25}, {93.0, 0.18}, {97.0, 0.1}};
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 0.0;
        for (const auto& v : voices) s += v[1] * std::sin(kTwoPi * loop_hz(midi_hz(v[0])) * t);
        tone[i] = 0.3 * s * (0.65 + 0.35 * std::sin(kTwoPi * tremolo * t));
    }
    bus.mix(tone, 0, 1.0);
    Rng rng(131);
    const int twinkles[] = {93, 97, 100, 105, 100, 97, 102, 98};
    for (int i = 0; i < 8; ++i) {
        const Mono tw = note(Instrument::kGlock, twinkles[i], 0.05, rng.range(0.25, 0.4), 132 + i);
        const size_t at = to_samples(0.3 * i + rng.range(0.0, 0.05));
        bus.mix(tw, at, 1.0);
        room.mix(tw, at, 0.5);
    }
    room.reverb_into(bus, 0.6, 0.5, 1.0);
    Mono out = bus.data()[0];
    double mean = 0.0;
    for (double v : out) mean += v;
    mean /= static_cast<double>(out.size());
    for (double& v : out) v -= mean;
    return out;
}

// A merge makes a new best kind: a glint at the merge, a swelling rush, then a deep boom under
// a broad brass chord.
Mono se_newKinokoNarisou() {
    const double rise = 1.3;
    auto swell = [=](double t) { return t < rise ? std::pow(t / rise, 2.0) : 0.0; };
    Mono out = chord(Instrument::kGlock, {86.0, 93.0}, 0.1, 0.5);
    Mono rush = noise(rise, 141, Pass::kBand, sweep(400.0, 7000.0, rise), 1.1, swell);
    mix_into(rush, sine(rise, sweep(220.0, 1760.0, rise), [=](double t) {
                 return 0.25 * swell(t) * (0.7 + 0.3 * std::sin(kTwoPi * (6.0 + 10.0 * t) * t));
             }));
    fade_edges(rush, 0.0, 0.01);
    mix_into(out, rush);
    mix_into(out, play(Instrument::kKick, 0.0, 0.1, 1.0, 142), rise, 0.9);
    mix_into(out, play(Instrument::kTom, 58.0, 0.1, 1.0, 143), rise, 0.7);
    mix_into(out, chord(Instrument::kBrass, {58.0, 62.0, 65.0, 70.0}, 1.0, 0.9), rise, 0.45);
    mix_into(out, play(Instrument::kCrash, 0.0, 0.1, 0.6, 144), rise, 0.4);
    add_room(out, 0.3, 0.6, 0.7);
    return out;
}

// A line of a staging card appears: a round "pon".
Mono se_newKinokoMoji() {
    Mono out = blip(0.3, glide(320.0, 180.0, 0.03), 0.001, 0.07);
    mix_into(out, note(Instrument::kMarimba, 84.0, 0.08, 0.5), 0.0, 0.6);
    mix_into(out, noise(0.02, 151, Pass::kHigh, constant(5000.0), 0.7,
                        [](double t) { return 0.3 * perc(t, 0.0005, 0.003); }));
    return out;
}

// The trash snail eats a piece: three munches and a gulp.
Mono se_gomi() {
    Mono out;
    for (int i = 0; i < 3; ++i) {
        const double at = 0.14 * i;
        mix_into(out,
                 noise(0.12, 161 + i, Pass::kBand, constant(900.0 + 150.0 * i), 1.2,
                       [](double t) { return 2.2 * perc(t, 0.004, 0.035); }),
                 at);
        mix_into(out, blip(0.12, glide(260.0, 140.0, 0.03), 0.002, 0.04), at, 0.6);
    }
    mix_into(out, blip(0.35, sweep(520.0, 170.0, 0.15), 0.005, 0.08, 0.2), 0.45, 0.9);
    mix_into(out, blip(0.12, sweep(300.0, 900.0, 0.05), 0.002, 0.03), 0.62, 0.3);
    return out;
}

// A letter of the title bounces in.
Mono se_titleMoji() {
    Mono out = blip(0.3, sweep(400.0, 800.0, 0.03), 0.001, 0.06, 0.2);
    for (double& v : out) v *= 0.6;
    mix_into(out, note(Instrument::kMarimba, 79.0, 0.1, 0.8));
    return out;
}

// The fever window opens or closes: a rushing whoosh into a ringing metallic "shakiin".
Mono se_windowKey() {
    const double hit = 0.25;
    Mono out = noise(hit + 0.02, 171, Pass::kBand, sweep(1000.0, 8000.0, hit), 1.0,
                     [=](double t) { return 1.2 * (0.3 + 0.7 * std::pow(std::min(t / hit, 1.0), 1.5)); });
    fade_edges(out, 0.0, 0.01);
    mix_into(out, chord(Instrument::kGlock, {93.0, 100.0, 105.0}, 0.6, 0.9), hit, 0.55);
    mix_into(out, play(Instrument::kTambourine, 0.0, 0.1, 1.0, 172), hit, 0.6);
    mix_into(out, play(Instrument::kCrash, 0.0, 0.1, 0.8, 173), hit, 0.4);
    add_room(out, 0.3, 0.6, 0.6);
    return out;
}

// Each of the fever's last five seconds: a clock-like "pi".
Mono se_feverNokori() {
    Mono out = play(Instrument::kLead, 1760.0, 0.08, 0.9, 1);
    mix_into(out, play(Instrument::kRim, 0.0, 0.05, 0.8, 181), 0.0, 0.5);
    return out;
}

// A page turns.
Mono se_page() {
    return noise(0.35, 191, Pass::kBand, sweep(1200.0, 3500.0, 0.2), 0.8, [](double t) {
        auto hump = [](double u, double w) { return u > 0.0 && u < w ? std::sin(kPi * u / w) : 0.0; };
        return 1.8 * (hump(t, 0.15) + 0.7 * hump(t - 0.12, 0.2));
    });
}

// An action button: a soft rounded tick, ringing just long enough to be heard over the music.
Mono se_button() {
    Mono out = blip(0.2, glide(1500.0, 950.0, 0.012), 0.001, 0.04, 0.1);
    mix_into(out, noise(0.01, 201, Pass::kHigh, constant(4000.0), 0.7,
                        [](double t) { return 0.2 * perc(t, 0.0003, 0.0015); }));
    return out;
}

// An achievement is earned: the medal rings like a bell, one bright stroke that hums on while a
// thin shine rises over it.
Mono se_jissekiGet() {
    Mono out = bell(midi_hz(79.0), 1.0);
    mix_into(out, bell(midi_hz(86.0), 0.35), 0.0, 0.5);
    mix_into(out,
             sine(1.2, sweep(1800.0, 5200.0, 1.0),
                  [](double t) { return 0.04 * adsr(t, 0.9, 0.3, 0.4, 0.8, 0.3); }),
             0.15);
    add_room(out, 0.35, 0.7, 0.9);
    return out;
}

// A feature is unlocked: a key turns in the lock ("ka-chak") and the way opens with a rising
// breath onto a soft open fifth.
Mono se_buttonKaihou() {
    Mono out;
    for (const auto& [at, hz] : {std::pair{0.0, 2900.0}, std::pair{0.09, 2300.0}}) {
        mix_into(out,
                 noise(0.04, 221, Pass::kBand, constant(hz), 2.0,
                       [](double t) { return 1.6 * perc(t, 0.0005, 0.006); }),
                 at);
        mix_into(out, blip(0.05, constant(hz * 1.5), 0.0005, 0.008), at, 0.3);
    }
    mix_into(out,
             noise(0.6, 222, Pass::kBand, sweep(400.0, 4500.0, 0.5), 1.3,
                   [](double t) { return 0.35 * adsr(t, 0.45, 0.3, 0.2, 0.8, 0.15); }),
             0.15);
    mix_into(out, chord(Instrument::kPad, {69.0, 76.0, 81.0}, 0.55, 0.9), 0.2, 0.9);
    add_room(out, 0.25, 0.5, 0.5);
    return out;
}

// A close button: a softer tick that falls away.
Mono se_closeButton() {
    Mono out = blip(0.2, glide(1000.0, 620.0, 0.02), 0.001, 0.04, 0.1);
    mix_into(out, blip(0.14, glide(700.0, 500.0, 0.02), 0.003, 0.03), 0.04, 0.35);
    return out;
}

}  // namespace soundgen
