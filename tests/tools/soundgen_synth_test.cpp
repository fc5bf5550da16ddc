// The sound tool's building blocks: every tone, noise and note it makes ends on silence, with
// a smooth fade rather than a step, however loud it still is when its time is up. The effects
// are layered from these, so a piece that stops early (a chomp of the snail, a pop of a speech
// bubble) fades instead of ticking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dsp.h"
#include "voices.h"

namespace {

using soundgen::Mono;

struct Segment {
    std::string what;
    Mono samples;
};

// The last `ms` of a segment: each sample no larger than the segment's peak scaled by how far
// into a fade of that length it stands, so the end slopes down rather than dropping.
void expect_fades_out(const Segment& s, double ms) {
    SCOPED_TRACE(s.what);
    ASSERT_GT(s.samples.size(), soundgen::to_samples(ms / 1000.0));
    const double top = soundgen::peak(s.samples);
    ASSERT_GT(top, 0.0);
    EXPECT_LE(std::abs(s.samples.back()), 1e-3 * top) << "does not end on silence";
    const size_t fade = soundgen::to_samples(ms / 1000.0);
    for (size_t i = 0; i < fade; ++i) {
        const double left = static_cast<double>(i + 1) / static_cast<double>(fade);  // of the fade
        const double v = std::abs(s.samples[s.samples.size() - fade + i]);
        ASSERT_LE(v, top * std::min(1.0, 1.2 * (1.0 - left) + 0.02))
            << "a step " << (fade - i) << " samples from the end";
    }
}

TEST(SoundgenSegments, TonesAndNoisesCutOffLoudFadeOutInsteadOfTicking) {
    using soundgen::constant;
    using soundgen::Pass;
    const std::vector<Segment> segments = {
        {"a held sine", soundgen::sine(0.1, constant(440.0), constant(1.0))},
        {"a low sine sweeping down",
         soundgen::sine(0.12, soundgen::glide(260.0, 140.0, 0.03), constant(0.8))},
        {"band noise", soundgen::noise(0.12, 5, Pass::kBand, constant(900.0), 1.2, constant(1.0))},
        {"low noise", soundgen::noise(0.05, 6, Pass::kLow, constant(300.0), 0.7, constant(1.0))},
        {"high noise", soundgen::noise(0.05, 7, Pass::kHigh, constant(6000.0), 0.7, constant(1.0))},
    };
    for (const Segment& s : segments) expect_fades_out(s, 1000.0 * soundgen::kSegmentFade);
}

TEST(SoundgenSegments, EveryInstrumentsNoteEndsOnSilence) {
    using soundgen::Instrument;
    const Instrument all[] = {
        Instrument::kEPiano,     Instrument::kMusicBox, Instrument::kGlock,  Instrument::kPluck,
        Instrument::kMarimba,    Instrument::kBass,     Instrument::kPad,    Instrument::kBrass,
        Instrument::kLead,       Instrument::kKick,     Instrument::kSnare,  Instrument::kClap,
        Instrument::kHat,        Instrument::kOpenHat,  Instrument::kShaker, Instrument::kRim,
        Instrument::kTambourine, Instrument::kCrash,    Instrument::kTom,
    };
    for (const Instrument inst : all) {
        for (const double dur : {0.05, 0.4}) {
            const Mono note = soundgen::play(inst, 330.0, dur, 1.0, 3);
            expect_fades_out({"instrument " + std::to_string(static_cast<int>(inst)) + " held " +
                                  std::to_string(dur) + " s",
                              note},
                             2.0);
        }
    }
}

}  // namespace
