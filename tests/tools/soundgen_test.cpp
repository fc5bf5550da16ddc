// The packaged sounds the build synthesises: every sound the game registers has its asset as a
// 16-bit 44.1 kHz WAV, is heard from the point where the game starts it, fits the moment it is
// played in, never clips at the game's channel volume, and the endless ones loop without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sound_files.h"

namespace {

namespace fs = std::filesystem;
using namespace soundtest;

constexpr int kEndless = 30000;

struct Registered {
    const char* name;
    const char* asset;
    int offset_ms;  // every pass starts this far into the asset
    int plays;      // passes per play; kEndless loops for as long as it is wanted
    double volume;  // channel volume the game plays it at
    // Where the game cuts the sound off or starts it again after a fixed time, that time (ms).
    int window_ms;
};

// The game's sound registry, in its order of registration.
const Registered kRegistry[] = {
    {"se_shikkeRankUp", "se_shikkeRankUp", 200, 1, 0.9, 0},
    {"se_shikkeRankDown", "se_shikkeRankDown", 0, 1, 0.5, 0},
    {"se_kirifuki", "se_kirifuki", 0, 1, 1.0, 0},
    {"se_kirifukiEmpty", "se_kirifukiEmpty", 0, 1, 1.8, 0},
    {"se_bookRankUp", "se_bookRankUp", 0, 1, 2.5, 0},
    {"se_kirifukiKaifukuEnsyutsu", "se_kirifukiKaifukuEnsyutsu", 0, 1, 1.2, 0},
    {"se_suiteki", "se_suiteki", 0, 1, 1.0, 0},
    {"se_kirifukiKaifukuButton", "se_kirifukiKaifukuButton", 0, 1, 1.2, 0},
    {"se_houchiBonus", "se_houchiBonus", 0, 1, 1.0, 0},
    {"se_jouka", "se_jouka", 0, 1, 2.5, 0},
    {"se_kaisyuu", "se_kaisyuu", 0, 1, 1.2, 0},
    {"se_kago", "se_kago", 0, 1, 1.0, 0},
    {"se_orderTassei", "se_orderTassei", 0, 1, 0.6, 0},
    {"se_openingFukidashi", "se_openingFukidashi", 0, 1, 1.0, 0},
    {"se_openingGakkari", "se_openingGakkari", 0, 1, 1.2, 0},
    // The opening story sobs again every 36 frames (1.5 s).
    {"se_openingCry", "se_openingCry", 0, 1, 0.6, 1500},
    {"se_kirifukiTicket", "se_kirifukiTicket", 0, 1, 1.2, 0},
    {"se_chara", "se_chara", 0, 1, 0.4, 0},
    {"se_kirakira", "se_kirakira", 0, 1, 0.8, 0},
    {"se_newKinoko", "se_newKinoko", 0, kEndless, 1.0, 0},
    {"se_newKinokoNarisou", "se_newKinokoNarisou", 0, 1, 2.5, 0},
    // The fever result reveals its lines half a second apart.
    {"se_newKinokoMoji", "se_newKinokoMoji", 0, 1, 1.0, 500},
    {"se_gomi", "se_gomi", 0, 1, 0.8, 0},
    // Each title name sounds again every 12 frames.
    {"se_titleMoji", "se_titleMoji", 0, 1, 2.0, 500},
    {"se_titleMoji2", "se_titleMoji", 0, 1, 2.0, 500},
    {"se_windowKey", "se_windowKey", 0, 1, 2.0, 0},
    // One tick for each of the fever's last five seconds.
    {"se_feverNokori", "se_feverNokori", 0, 1, 0.8, 1000},
    {"se_page", "se_page", 0, 1, 0.8, 0},
    {"se_button", "se_button", 0, 1, 1.0, 0},
    {"se_jissekiGet", "se_jissekiGet", 0, 1, 1.0, 0},
    {"se_buttonKaihou", "se_buttonKaihou", 0, 1, 0.7, 0},
    {"se_closeButton", "se_closeButton", 0, 1, 1.0, 0},
    // The desk-rank-up card puts the main music back 110 frames after starting it.
    {"bgm_bookRankUpPop", "bgm_bookRankUpPop", 0, 1, 1.2, 4580},
    {"bgm_houchi", "bgm_houchi", 80, kEndless, 1.8, 0},
    // The ending card puts the main music back after four seconds.
    {"bgm_ending", "bgm_ending", 0, 1, 1.5, 4000},
    // The order start banner runs 65 frames, then the main music returns.
    {"bgm_orderStart", "bgm_orderStart", 0, 1, 1.0, 2700},
    // The unlock-done popup restores the main music three seconds into its open pose.
    {"bgm_kinokoKaihou", "bgm_kinokoKaihou", 0, 1, 1.0, 3000},
    {"bgm_newKinoko", "bgm_newKinoko", 0, kEndless, 1.2, 0},
    // The fever result card goes back to the main music 72 frames after it opens.
    {"bgm_feverResult", "bgm_feverResult", 0, 1, 1.0, 3000},
    {"bgm_fever", "bgm_fever", 0, kEndless, 1.0, 0},
    {"bgm_main1", "bgm_main1", 80, kEndless, 1.5, 0},
    {"bgm_main3", "bgm_main3", 50, kEndless, 0.8, 0},
};

// Names the case in test output.
void PrintTo(const Registered& r, std::ostream* os) {
    *os << r.name;
}

std::vector<Registered> rows(bool endless) {
    std::vector<Registered> out;
    for (const Registered& r : kRegistry) {
        if ((r.plays == kEndless) == endless) out.push_back(r);
    }
    return out;
}

bool is_music(const Registered& r) {
    return std::string(r.name).rfind("bgm_", 0) == 0;
}

class RegisteredSound : public ::testing::TestWithParam<Registered> {
protected:
    void SetUp() override {
        const fs::path path = sound_path(asset_dir(), GetParam().asset);
        ASSERT_TRUE(fs::exists(path)) << path;
        wav_ = read_wav(path);
        ASSERT_EQ(wav_.error, "") << path;
        ASSERT_GT(wav_.frames(), 0u);
        lead_ = wav_.frame_of_ms(GetParam().offset_ms);
    }
    Wav wav_;
    size_t lead_ = 0;  // frames before the point where every pass starts
};

TEST_P(RegisteredSound, IsSixteenBitPcmAt44100) {
    EXPECT_EQ(wav_.format, 1);
    EXPECT_EQ(wav_.bits, 16);
    EXPECT_EQ(wav_.rate, 44100);
    EXPECT_EQ(wav_.block, 2 * wav_.channels);
    EXPECT_EQ(wav_.byte_rate, 44100u * static_cast<uint32_t>(wav_.block));
    if (is_music(GetParam())) {
        EXPECT_TRUE(wav_.channels == 1 || wav_.channels == 2) << wav_.channels;
    } else {
        EXPECT_EQ(wav_.channels, 1) << "effects are mono";
    }
}

TEST_P(RegisteredSound, IsHeardFromWhereTheGameStartsIt) {
    const Registered& r = GetParam();
    // The game counts a sound's length in whole 100 ms steps after the offset; there must be one.
    ASSERT_GE(wav_.duration_ms() - r.offset_ms, 100.0);
    const double top = wav_.peak();
    ASSERT_GT(top, 0.0);
    // Under way within 100 ms of the start point, and not a faint whisper there.
    EXPECT_GE(wav_.peak(lead_, lead_ + wav_.frame_of_ms(100)), 0.1 * top);
    double sum = 0.0;
    const size_t end = std::min(wav_.frames(), lead_ + wav_.frame_of_ms(300));
    for (size_t f = lead_; f < end; ++f)
        for (int c = 0; c < wav_.channels; ++c) sum += wav_.at(f, c) * wav_.at(f, c);
    const double rms =
        std::sqrt(sum / static_cast<double>((end - lead_) * static_cast<size_t>(wav_.channels)));
    EXPECT_GT(20.0 * std::log10(rms), -40.0) << "the part after the offset is near silent";
    if (r.plays != kEndless && r.offset_ms > 0) {
        // What lies before the offset is never played: it is kept quiet.
        EXPECT_LE(wav_.peak(0, lead_), 0.01 * top) << "loud lead-in before the offset";
    }
}

TEST_P(RegisteredSound, FitsTheMomentItIsPlayedIn) {
    const Registered& r = GetParam();
    const double heard_ms = wav_.duration_ms() - r.offset_ms;
    if (r.window_ms > 0) {
        EXPECT_LE(heard_ms, r.window_ms) << "cut off or replayed before it ends";
    }
    if (is_music(GetParam()) && r.plays == kEndless) {
        EXPECT_GE(heard_ms, 20000.0);
        EXPECT_LE(heard_ms, 40000.0);
    }
}

TEST_P(RegisteredSound, NeverClipsAndIsNormalised) {
    const Registered& r = GetParam();
    const double top = wav_.peak();
    EXPECT_LT(top, 0.97) << "the asset reaches full scale";
    // The game boosts some sounds above their recorded level: they must not clip there either.
    const double heard_db = 20.0 * std::log10(top * r.volume);
    EXPECT_LE(heard_db, -0.5) << "clips at the game's channel volume";
    if (is_music(r)) {
        EXPECT_GE(heard_db, -6.0) << "music too quiet";
        EXPECT_LE(heard_db, -1.0) << "music too loud";
    } else {
        EXPECT_GE(heard_db, -14.0) << "effect too quiet";
    }
}

using EndlessSound = RegisteredSound;
using OnePassSound = RegisteredSound;

// The largest step, and the largest change of step, a channel takes over `count` frames from
// `from`: how fast the music moves right next to a seam.
struct Motion {
    double step = 0.0, bend = 0.0;
};

Motion motion(const Wav& w, int c, size_t from, size_t count) {
    Motion m;
    for (size_t f = from + 2; f < from + count; ++f) {
        const double a = w.at(f - 2, c), b = w.at(f - 1, c), x = w.at(f, c);
        m.step = std::max(m.step, std::abs(x - b));
        m.bend = std::max(m.bend, std::abs(x - 2.0 * b + a));
    }
    return m;
}

TEST_P(EndlessSound, LoopsWithoutASeam) {
    const size_t n = wav_.frames();
    constexpr size_t kNear = 16;
    ASSERT_GT(n, lead_ + 4 * kNear);
    const double lsb = 1.0 / 32768.0;
    for (int c = 0; c < wav_.channels; ++c) {
        double mean = 0.0;
        for (size_t f = lead_; f < n; ++f) mean += wav_.at(f, c);
        mean /= static_cast<double>(n - lead_);
        EXPECT_LT(std::abs(mean), 0.001) << "DC offset in channel " << c;

        // From the last frame into `head`, level and slope change no more than they do in the
        // frames just before and just after.
        auto expect_seamless = [&](size_t head, const char* which) {
            const Motion before = motion(wav_, c, n - kNear, kNear), after = motion(wav_, c, head, kNear);
            const double last = wav_.at(n - 1, c), before_last = wav_.at(n - 2, c), first = wav_.at(head, c);
            const double step = std::max(before.step, after.step), bend = std::max(before.bend, after.bend);
            EXPECT_LE(std::abs(first - last), 1.5 * step + 2.0 * lsb) << which << ", channel " << c;
            EXPECT_LE(std::abs(first - 2.0 * last + before_last), 1.5 * bend + 4.0 * lsb)
                << which << ", channel " << c;
        };
        // Every pass starts again at the offset...
        expect_seamless(lead_, "end into the offset");
        // ...and a player that loops the whole file must not click either.
        expect_seamless(0, "end into the first frame");
    }
}

TEST_P(OnePassSound, EndsInSilence) {
    const size_t n = wav_.frames();
    const double top = wav_.peak();
    EXPECT_LE(wav_.peak(n - std::min(n, wav_.frame_of_ms(2)), n), 0.02 * top) << "stops with a click";
    EXPECT_LE(wav_.peak(n - 1, n), 3.0 / 32768.0);
}

// A segment of a sound that stops while it still sounds leaves a step in the waveform: a tick.
// The third difference of the samples hardly sees the tones and noises of the game (it falls by
// 18 dB an octave below the top of the band) but shows a step in full, so a tick stands out
// against the third difference a few milliseconds either side of it. Where the level rises the
// step is the start of a note, which is meant to be heard; a tick is where a sound stops.
struct Tick {
    double score = 0.0;  // the step against its surroundings
    double ms = 0.0;
};

Tick worst_tick(const Wav& w, int c) {
    const size_t n = w.frames();
    const size_t around = w.frame_of_ms(5);
    std::vector<double> level(n + 1, 0.0), d3(n + 1, 0.0);  // running sums of squares
    double top = 0.0;
    for (size_t f = 0; f < n; ++f) {
        const double x = w.at(f, c);
        const double d = f >= 3 ? x - 3.0 * w.at(f - 1, c) + 3.0 * w.at(f - 2, c) - w.at(f - 3, c) : 0.0;
        level[f + 1] = level[f] + x * x;
        d3[f + 1] = d3[f] + d * d;
        top = std::max(top, std::abs(x));
    }
    auto rms = [&](const std::vector<double>& sums, size_t from, size_t to) {
        from = std::min(from, n);
        to = std::min(to, n);
        return to > from ? std::sqrt((sums[to] - sums[from]) / static_cast<double>(to - from)) : 0.0;
    };
    Tick worst;
    const double audible = 0.002 * top;  // steps 54 dB under the sound's peak are left alone
    for (size_t f = 3; f < n; ++f) {
        const double d = std::sqrt(d3[f + 1] - d3[f]);
        if (d < audible) continue;
        const size_t before = f > around ? f - around : 0;
        if (rms(level, f + 1, f + 1 + around) > rms(level, before, f - 2)) continue;  // an onset
        const double context = std::max(rms(d3, before, f - 3), rms(d3, f + 4, f + 4 + around));
        const double score = d / std::max(context, 1e-9);
        if (score > worst.score) worst = {score, 1000.0 * static_cast<double>(f) / w.rate};
    }
    return worst;
}

TEST_P(RegisteredSound, NoPartOfItStopsWithATick) {
    // Measured on the game's sounds: clean ones score up to about 7; every cut-off tone, even one
    // 60 dB down, 16 and more.
    for (int c = 0; c < wav_.channels; ++c) {
        const Tick t = worst_tick(wav_, c);
        EXPECT_LT(t.score, 12.0) << "a tick at " << t.ms << " ms, channel " << c;
    }
}

std::string case_name(const ::testing::TestParamInfo<Registered>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Registry, RegisteredSound, ::testing::ValuesIn(kRegistry), case_name);
INSTANTIATE_TEST_SUITE_P(Registry, EndlessSound, ::testing::ValuesIn(rows(true)), case_name);
INSTANTIATE_TEST_SUITE_P(Registry, OnePassSound, ::testing::ValuesIn(rows(false)), case_name);

// Loudness as the ear follows it: the levels (dBFS, at the game's channel volume) of the 50 ms
// stretches of a sound, quietest first.
std::vector<double> short_term_levels(const Registered& r) {
    const Wav w = read_wav(sound_path(asset_dir(), r.asset));
    const size_t span = w.frame_of_ms(50), step = span / 4;
    std::vector<double> out;
    for (size_t from = w.frame_of_ms(r.offset_ms); from + span <= w.frames(); from += step) {
        double sum = 0.0;
        for (size_t f = from; f < from + span; ++f)
            for (int c = 0; c < w.channels; ++c) sum += w.at(f, c) * w.at(f, c);
        const double rms = std::sqrt(sum / static_cast<double>(span * static_cast<size_t>(w.channels)));
        out.push_back(20.0 * std::log10(std::max(rms * r.volume, 1e-9)));
    }
    std::sort(out.begin(), out.end());
    return out;
}

const Registered& registered(const std::string& name) {
    for (const Registered& r : kRegistry) {
        if (r.name == name) return r;
    }
    throw std::invalid_argument("not registered: " + name);
}

TEST(ButtonSounds, AreHeardOverTheMusicTheyArePressedIn) {
    // A tap must be heard over whichever music loops behind it, even in its louder moments:
    // the button's loudest 50 ms against the 95th percentile of the music's, with 2 dB to spare.
    for (const char* button : {"se_button", "se_closeButton"}) {
        const double tap = short_term_levels(registered(button)).back();
        for (const Registered& music : rows(true)) {
            if (!is_music(music)) continue;
            const std::vector<double> levels = short_term_levels(music);
            ASSERT_FALSE(levels.empty());
            const double loud = levels[levels.size() * 95 / 100];
            EXPECT_GE(tap, loud + 2.0) << button << " under " << music.name;
        }
    }
}

std::set<std::string> registered_assets() {
    std::set<std::string> out;
    for (const Registered& r : kRegistry) out.insert(r.asset);
    return out;
}

std::set<std::string> wav_files(const fs::path& dir) {
    std::set<std::string> out;
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() == ".wav") out.insert(e.path().stem().string());
    }
    return out;
}

TEST(SoundFolder, HoldsExactlyTheRegisteredAssets) {
    EXPECT_EQ(wav_files(asset_dir() / "sounds"), registered_assets());
}

class SoundGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = fs::path(KINOKO_BINARY_DIR) / "tools" / "soundgen" / "soundgen";
        ASSERT_TRUE(fs::exists(tool_)) << tool_;
        // Inside this build, one folder per test: builds and tests running side by side never share one.
        out_ = fs::path(KINOKO_BINARY_DIR) / "tmp" /
               (std::string("soundgen_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(out_);
    }
    void TearDown() override { fs::remove_all(out_); }
    int run(const std::string& args) {
        const std::string cmd =
            "'" + tool_.string() + "' --out '" + out_.string() + "' " + args + " > /dev/null 2>&1";
        return std::system(cmd.c_str());
    }
    fs::path tool_, out_;
};

TEST_F(SoundGenerator, WritesTheSameBytesOnEveryRun) {
    ASSERT_EQ(run(""), 0);
    const std::set<std::string> made = wav_files(out_);
    EXPECT_EQ(made, registered_assets());
    for (const std::string& a : made) {
        EXPECT_EQ(read_bytes(out_ / (a + ".wav")), read_bytes(sound_path(asset_dir(), a))) << a;
    }
}

// The build declares the asset files it expects; the generator must agree with it exactly.
TEST_F(SoundGenerator, ChecksTheBuildsAssetList) {
    std::string all;
    for (const std::string& a : registered_assets()) all += " " + a;
    EXPECT_NE(run("--expect se_button se_closeButton"), 0);
    EXPECT_TRUE(wav_files(out_).empty()) << "wrote sounds despite the mismatch";
    EXPECT_NE(run("--expect" + all + " se_notMade"), 0);
    EXPECT_TRUE(wav_files(out_).empty());
    ASSERT_EQ(run("--expect" + all + " --only se_button"), 0);
    EXPECT_EQ(wav_files(out_), std::set<std::string>{"se_button"});
}

}  // namespace
