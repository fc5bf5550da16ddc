// The reward and notice sounds each sound like their own moment, so a player can tell which
// good thing happened without looking at the screen. Each sound is reduced to a few things an
// ear follows (how long it lasts, where its weight falls, how bright it is and which way it
// moves, how many strokes it has, how noisy it is, its balance from bass to treble, its key),
// each measured in steps a listener hears as plainly different, and every two of them must lie
// well apart, also when their keys are set aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numeric>
#include <string>
#include <vector>

#include "tools/sound_files.h"

namespace {

using namespace soundtest;

constexpr double kPi = 3.14159265358979323846;

void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (size_t j = 0; j < len / 2; ++j) {
                const std::complex<double> u = a[i + j], v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

struct Character {
    double length;                  // log2 s: from the first to the last moment within 20 dB of its loudest
    double centre;                  // s: where its energy lies in time
    double brightness;              // log2 Hz: its spectral centroid, by energy
    double motion;                  // octaves: brightness after its centre against before it
    double strokes;                 // log2 (1 + the onsets heard in it)
    double noisiness;               // spectral flatness, 0 for pure tones
    std::array<double, 7> balance;  // dB of each octave from 100 Hz, against the whole
    std::array<double, 12> key;     // energy of each pitch class, to unit length
};

// One step of each measure: a difference a listener hears plainly.
struct Steps {
    double length = 0.5, centre = 0.15, brightness = 0.4, motion = 0.4, strokes = 0.6, noisiness = 0.08;
    double balance = 4.0;  // dB, root mean square over the octaves
    double key = 0.12;     // 1 - cosine of the pitch-class profiles
};

Character character(const Wav& w) {
    constexpr size_t kWindow = 2048, kHop = 512;
    const double rate = w.rate;
    std::vector<double> mono(w.frames());
    for (size_t f = 0; f < mono.size(); ++f)
        for (int c = 0; c < w.channels; ++c) mono[f] += w.at(f, c) / w.channels;
    const size_t frames = mono.size() > kWindow ? (mono.size() - kWindow) / kHop + 1 : 1;
    const size_t lo = static_cast<size_t>(80.0 * kWindow / rate),
                 hi = static_cast<size_t>(12000.0 * kWindow / rate);
    auto bin_hz = [&](size_t k) { return static_cast<double>(k) * rate / kWindow; };

    std::vector<std::vector<double>> power(frames, std::vector<double>(kWindow / 2));
    std::vector<double> energy(frames), centroid(frames), flatness(frames);
    for (size_t f = 0; f < frames; ++f) {
        std::vector<std::complex<double>> a(kWindow);
        for (size_t i = 0; i < kWindow; ++i) {
            const size_t at = f * kHop + i;
            const double hann = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / kWindow);
            a[i] = at < mono.size() ? mono[at] * hann : 0.0;
        }
        fft(a);
        double e = 0.0, c = 0.0, logs = 0.0;
        for (size_t k = lo; k < hi; ++k) {
            power[f][k] = std::norm(a[k]);
            e += power[f][k];
            c += power[f][k] * std::log2(bin_hz(k));
            logs += std::log(power[f][k] + 1e-20);
        }
        const double bins = static_cast<double>(hi - lo);
        energy[f] = e;
        centroid[f] = e > 0.0 ? c / e : 0.0;
        flatness[f] = e > 0.0 ? std::exp(logs / bins) / (e / bins) : 0.0;
    }
    const double top = *std::max_element(energy.begin(), energy.end());
    auto seconds = [&](size_t f) { return static_cast<double>(f * kHop) / rate; };
    auto heard = [&](size_t f) { return energy[f] > top * 1e-4; };  // within 40 dB

    Character ch{};
    size_t first = frames, last = 0;
    for (size_t f = 0; f < frames; ++f) {
        if (energy[f] > top * 0.01) {
            first = std::min(first, f);
            last = f;
        }
    }
    ch.length = std::log2(seconds(last - first + 1));
    double sum = 0.0, time = 0.0, bright = 0.0, flat = 0.0;
    for (size_t f = 0; f < frames; ++f) {
        if (!heard(f)) continue;
        sum += energy[f];
        time += energy[f] * seconds(f);
        bright += energy[f] * centroid[f];
        flat += energy[f] * flatness[f];
    }
    ch.centre = time / sum;
    ch.brightness = bright / sum;
    ch.noisiness = flat / sum;
    double early = 0.0, early_bright = 0.0, late = 0.0, late_bright = 0.0;
    for (size_t f = 0; f < frames; ++f) {
        if (!heard(f)) continue;
        (seconds(f) < ch.centre ? early : late) += energy[f];
        (seconds(f) < ch.centre ? early_bright : late_bright) += energy[f] * centroid[f];
    }
    ch.motion = early > 0.0 && late > 0.0 ? late_bright / late - early_bright / early : 0.0;

    // Onsets: peaks of the rise of the log spectrum from one frame to the next.
    std::vector<double> rise(frames, 0.0);
    for (size_t f = 1; f < frames; ++f) {
        double r = 0.0;
        for (size_t k = lo; k < hi; ++k)
            r += std::max(0.0,
                          std::log10(power[f][k] + top * 1e-7) - std::log10(power[f - 1][k] + top * 1e-7));
        rise[f] = r / static_cast<double>(hi - lo);
    }
    int onsets = 0;
    for (size_t f = 1; f + 1 < frames; ++f) {
        if (energy[f] > top * 1e-3 && rise[f] > 0.08 && rise[f] >= rise[f - 1] && rise[f] > rise[f + 1])
            ++onsets;
    }
    ch.strokes = std::log2(1.0 + onsets);

    std::array<double, 7> octaves{};
    ch.key.fill(0.0);
    for (size_t f = 0; f < frames; ++f) {
        if (!heard(f)) continue;
        for (size_t k = lo; k < hi; ++k) {
            const double hz = bin_hz(k);
            const int octave = static_cast<int>(std::floor(std::log2(hz / 100.0)));
            if (octave >= 0 && octave < 7) octaves[static_cast<size_t>(octave)] += power[f][k];
            if (hz >= 100.0 && hz < 5000.0) {
                const long semitone = std::lround(12.0 * std::log2(hz / 261.63));
                ch.key[static_cast<size_t>(((semitone % 12) + 12) % 12)] += power[f][k];
            }
        }
    }
    const double all = std::accumulate(octaves.begin(), octaves.end(), 0.0);
    for (size_t o = 0; o < octaves.size(); ++o)
        ch.balance[o] = std::max(-40.0, 10.0 * std::log10(octaves[o] / all + 1e-12));
    const double norm = std::sqrt(std::inner_product(ch.key.begin(), ch.key.end(), ch.key.begin(), 0.0));
    for (double& v : ch.key) v /= norm;
    return ch;
}

// Apart in steps: the distance between two sounds, with or without their keys.
double apart(const Character& a, const Character& b, bool with_key) {
    const Steps s;
    double balance = 0.0;
    for (size_t o = 0; o < a.balance.size(); ++o) balance += std::pow(a.balance[o] - b.balance[o], 2.0);
    balance = std::sqrt(balance / static_cast<double>(a.balance.size()));
    const double key = 1.0 - std::inner_product(a.key.begin(), a.key.end(), b.key.begin(), 0.0);
    const double d[] = {
        (a.length - b.length) / s.length,
        (a.centre - b.centre) / s.centre,
        (a.brightness - b.brightness) / s.brightness,
        (a.motion - b.motion) / s.motion,
        (a.strokes - b.strokes) / s.strokes,
        (a.noisiness - b.noisiness) / s.noisiness,
        balance / s.balance,
        with_key ? key / s.key : 0.0,
    };
    double sum = 0.0;
    for (double v : d) sum += v * v;
    return std::sqrt(sum);
}

struct Moment {
    const char* asset;
    const char* when;
};

// The good news of the game; the unlock jingle is music but answers the same kind of moment.
const Moment kRewards[] = {
    {"se_houchiBonus", "the idle bonus"},      {"se_jissekiGet", "an achievement"},
    {"se_kirifukiTicket", "a mist ticket"},    {"se_orderTassei", "an order done"},
    {"se_buttonKaihou", "a feature unlocked"}, {"bgm_kinokoKaihou", "a kind unlocked"},
    {"se_jouka", "the moss cleared"},          {"se_newKinokoNarisou", "a new best kind"},
    {"se_bookRankUp", "the desk rank up"},
};

TEST(RewardSounds, EachMomentHasASoundOfItsOwn) {
    // Measured: as one bell flurry in C the closest pairs lay 1.8 steps apart (1.7 without keys);
    // the other effects of the game lie 4.6 and more apart (the drop and the hop, two little
    // pops), and the two brass fanfares of the orders and the fever, which are meant to be alike, 3.
    std::vector<Character> chars;
    for (const Moment& m : kRewards) {
        const Wav w = read_wav(sound_path(asset_dir(), m.asset));
        ASSERT_EQ(w.error, "") << m.asset;
        chars.push_back(character(w));
    }
    for (size_t i = 0; i < chars.size(); ++i) {
        for (size_t j = i + 1; j < chars.size(); ++j) {
            SCOPED_TRACE(std::string(kRewards[i].when) + " against " + kRewards[j].when);
            EXPECT_GE(apart(chars[i], chars[j], true), 4.0);
            EXPECT_GE(apart(chars[i], chars[j], false), 2.5) << "alike but for the key";
        }
    }
}

}  // namespace
