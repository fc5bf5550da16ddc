// The SDL2_mixer sound system on SDL's dummy audio driver (which consumes samples in real
// time without a sound card): pass ends reach the handler from poll(), volumes above 1
// amplify, the sum of every channel is limited under full scale, and stops are final. The
// mixed output is watched through the mixer's post-mix hook.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "platform/desktop_platform.h"
#include "platform/mixer_sound.h"
#include "rt/clock.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A mono 16-bit 44.1 kHz WAV holding one constant sample value: after mixing, the loudest
// output sample tells the gain that was applied.
void writeConstantWav(const fs::path& path, double ms, int16_t value) {
    const uint32_t frames = static_cast<uint32_t>(44100 * ms / 1000);
    const uint32_t dataBytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(44100);
    u32(44100 * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(value));
}

std::atomic<int> peakHigh{0};
std::atomic<int> peakLow{0};

void watchOutput(void*, Uint8* stream, int len) {
    auto* s = reinterpret_cast<int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i) {
        int v = s[i];
        int hi = peakHigh.load();
        if (v > hi) peakHigh.store(v);
        int lo = peakLow.load();
        if (v < lo) peakLow.store(v);
    }
}

class MixerSoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("kinoko-sounds-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        writeConstantWav(dir / "se_tone.wav", 200, 10000);
        writeConstantWav(dir / "se_loud.wav", 200, 20000);
        writeConstantWav(dir / "bgm_long.wav", 2000, 8000);
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        sound = platform::MixerSoundSystem::open(dir.string());
        ASSERT_NE(sound, nullptr) << SDL_GetError();
        Mix_SetPostMix(watchOutput, nullptr);
        resetPeaks();
    }
    void TearDown() override {
        if (sound) Mix_SetPostMix(nullptr, nullptr);
        sound.reset();
    }
    static void resetPeaks() {
        peakHigh = 0;
        peakLow = 0;
    }
    bool pollUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = 5000ms) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            sound->poll();
            if (pred()) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    void pollFor(std::chrono::milliseconds ms) {
        pollUntil([] { return false; }, ms);
    }

    static inline fs::path dir;
    std::shared_ptr<platform::MixerSoundSystem> sound;
};

TEST_F(MixerSoundTest, AssetsLoadByNameWithTheirLength) {
    auto tone = sound->load("se_tone");
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->name(), "se_tone");
    EXPECT_NEAR(tone->lengthMs(), 200, 1);
    EXPECT_EQ(sound->load("se_missing"), nullptr);
    EXPECT_EQ(sound->load("../sounds/se_tone"), nullptr);
    EXPECT_EQ(sound->load(""), nullptr);
}

TEST_F(MixerSoundTest, EveryPassEndReachesTheHandlerFromPoll) {
    auto tone = sound->load("se_tone");
    auto ch = tone->play(0, 3, 1.0);
    ASSERT_NE(ch, nullptr);
    int ends = 0;
    bool playingAtLastEnd = true;
    ch->setPassEndHandler([&] {
        ++ends;
        playingAtLastEnd = ch->playing();
    });
    EXPECT_TRUE(ch->playing());
    ASSERT_TRUE(pollUntil([&] { return ends == 3; }));
    EXPECT_FALSE(playingAtLastEnd);  // the last pass end finds the channel done
    EXPECT_FALSE(ch->playing());
    EXPECT_DOUBLE_EQ(ch->position(), tone->lengthMs());
    pollFor(300ms);
    EXPECT_EQ(ends, 3);
}

TEST_F(MixerSoundTest, APassStartsAtItsOffsetAndTheHandlerCanStartTheNextOne) {
    // The game's players run one pass at a time and start the next from the end handler.
    auto tone = sound->load("se_tone");
    std::shared_ptr<rt::SoundChannel> ch = tone->play(150, 1, 1.0);
    ASSERT_NE(ch, nullptr);
    EXPECT_GE(ch->position(), 149.9);
    EXPECT_LE(ch->position(), 200.0);
    int passes = 0;
    std::function<void()> next = [&] {
        if (++passes < 3) {
            ch = tone->play(150, 1, 1.0);
            ch->setPassEndHandler(next);
        }
    };
    ch->setPassEndHandler(next);
    ASSERT_TRUE(pollUntil([&] { return passes == 3; }));
}

// The limiter's ceiling as a 16-bit sample.
const int kCeilingSample = static_cast<int>(platform::MixLimiter::kCeiling * 32768.0 + 0.5);

TEST_F(MixerSoundTest, VolumesScaleTheSamplesAndTheLimiterHoldsThemUnderFullScale) {
    struct Case {
        const char* name;
        double volume;
        int low, high;  // expected loudest output sample
    } cases[] = {
        {"se_tone", 1.0, 9900, 10100},
        {"se_tone", 0.5, 4900, 5100},
        {"se_tone", 2.0, 19800, 20200},
        {"se_tone", 9.0, 24900, 25100},  // the channel never goes above 2.5
        // Last, as the limiter takes a moment to let go: 50000, limited, not clipped or wrapped round.
        {"se_loud", 2.5, kCeilingSample - 100, kCeilingSample},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.volume));
        auto s = sound->load(c.name);
        resetPeaks();
        auto ch = s->play(0, 1, c.volume);
        ASSERT_NE(ch, nullptr);
        EXPECT_LE(ch->volume(), rt::kMaxSoundVolume);
        ASSERT_TRUE(pollUntil([&] { return !ch->playing(); }));
        EXPECT_GE(peakHigh.load(), c.low);
        EXPECT_LE(peakHigh.load(), c.high);
        EXPECT_GE(peakLow.load(), 0);  // a wrapped sample would show up negative
    }
}

TEST_F(MixerSoundTest, MusicAndALoudEffectSumUnderFullScaleAndTheMusicComesBackWhole) {
    auto music = sound->load("bgm_long")->play(0, 1, 2.5);  // 20000 on its own
    ASSERT_NE(music, nullptr);
    pollFor(150ms);
    auto fanfare = sound->load("se_loud")->play(0, 1, 2.5);  // with the music: 70000
    ASSERT_NE(fanfare, nullptr);
    ASSERT_TRUE(pollUntil([&] { return !fanfare->playing(); }));
    EXPECT_LE(peakHigh.load(), kCeilingSample);
    EXPECT_GE(peakHigh.load(), kCeilingSample - 100);
    EXPECT_GE(peakLow.load(), 0);
    pollFor(1000ms);  // the limiter has let go
    resetPeaks();
    pollFor(200ms);
    EXPECT_EQ(peakHigh.load(), 20000);
    EXPECT_EQ(peakLow.load(), 0);
    music->stop();
}

TEST_F(MixerSoundTest, AVolumeChangeTakesEffectWhilePlaying) {
    auto music = sound->load("bgm_long");
    auto ch = music->play(0, 1, 1.0);
    pollFor(200ms);
    EXPECT_GE(peakHigh.load(), 7900);
    EXPECT_LE(peakHigh.load(), 8100);
    ch->setVolume(2.0);
    EXPECT_DOUBLE_EQ(ch->volume(), 2.0);
    pollFor(150ms);  // what was mixed before the change has gone out
    resetPeaks();
    pollFor(200ms);
    EXPECT_GE(peakHigh.load(), 15900);
    EXPECT_LE(peakHigh.load(), 16100);
    ch->setVolume(0);
    pollFor(150ms);
    resetPeaks();
    pollFor(200ms);
    EXPECT_EQ(peakHigh.load(), 0);
    ch->stop();
}

TEST_F(MixerSoundTest, PositionsMoveWithPlayAndFreezeAtAStop) {
    auto music = sound->load("bgm_long");
    auto ch = music->play(80, 1, 1.0);
    int ends = 0;
    ch->setPassEndHandler([&] { ++ends; });
    pollFor(300ms);
    const double playedTo = ch->position();
    EXPECT_GT(playedTo, 150);
    EXPECT_LT(playedTo, 1500);
    ch->stop();
    EXPECT_FALSE(ch->playing());
    const double stoppedAt = ch->position();
    EXPECT_GE(stoppedAt, playedTo);
    pollFor(50ms);  // the limiter's look-ahead of a millisecond and a half drains
    resetPeaks();
    pollFor(300ms);
    EXPECT_DOUBLE_EQ(ch->position(), stoppedAt);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(peakHigh.load(), 0);  // nothing sounds after the stop
}

TEST_F(MixerSoundTest, StopAllEndsEveryChannelWithoutPassEnds) {
    auto a = sound->load("bgm_long")->play(0, 30000, 1.0);
    auto b = sound->load("se_tone")->play(0, 30000, 1.0);
    int ends = 0;
    a->setPassEndHandler([&] { ++ends; });
    b->setPassEndHandler([&] { ++ends; });
    pollFor(50ms);
    const int before = ends;
    sound->stopAll();
    EXPECT_FALSE(a->playing());
    EXPECT_FALSE(b->playing());
    pollFor(300ms);
    EXPECT_EQ(ends, before);
}

TEST_F(MixerSoundTest, OneAssetPlaysOnSeveralChannelsAtOnce) {
    // Two names of the game share the title letters' asset and may sound together.
    auto s = sound->load("se_tone");
    auto first = s->play(0, 1, 1.0);
    auto second = sound->load("se_tone")->play(0, 1, 1.0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->playing());
    EXPECT_TRUE(second->playing());
    ASSERT_TRUE(pollUntil([&] { return !first->playing() && !second->playing(); }));
    EXPECT_GE(peakHigh.load(), 19800);  // the two mixed together
}

TEST_F(MixerSoundTest, ManyChannelsAtOnceGrowTheMixer) {
    auto s = sound->load("se_tone");
    std::vector<std::shared_ptr<rt::SoundChannel>> channels;
    for (int i = 0; i < 40; ++i) {
        auto ch = s->play(0, 1, 0.01);
        ASSERT_NE(ch, nullptr) << i;
        channels.push_back(ch);
    }
    ASSERT_TRUE(pollUntil([&] {
        for (auto& c : channels)
            if (c->playing()) return false;
        return true;
    }));
}

// The limiter on its own, fed the way the mixer feeds it: buffers of interleaved stereo.
std::vector<float> limited(std::vector<float> in, size_t bufferFrames = 1024) {
    platform::MixLimiter limiter(2, 44100);
    for (size_t at = 0; at < in.size(); at += bufferFrames * 2)
        limiter.process(in.data() + at, std::min(bufferFrames, (in.size() - at) / 2));
    return in;
}

std::vector<float> stereoSine(double seconds, double hz, double amplitude) {
    std::vector<float> out(static_cast<size_t>(seconds * 44100) * 2);
    for (size_t f = 0; f < out.size() / 2; ++f) {
        const double v = amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(f) / 44100.0);
        out[2 * f] = static_cast<float>(v);
        out[2 * f + 1] = static_cast<float>(-0.5 * v);
    }
    return out;
}

float peakOf(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, x.size()); ++i) p = std::max(p, std::abs(x[i]));
    return p;
}

TEST(MixLimiter, QuietSumsPassUntouchedOnlyDelayed) {
    platform::MixLimiter probe(2, 44100);
    const size_t delay = probe.delayFrames();
    EXPECT_GT(delay, 0u);
    EXPECT_LE(delay, 100u);  // a couple of milliseconds at most
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spread(-0.94f, 0.94f);
    std::vector<float> in(2 * 44100);
    for (float& v : in) v = spread(rng);
    in[5000] = 0.9439f;  // just under the ceiling is quiet
    const std::vector<float> out = limited(in, 333);
    for (size_t i = 0; i + 2 * delay < in.size(); ++i) ASSERT_EQ(out[i + 2 * delay], in[i]) << i;
}

// However the mixer cuts the sound into buffers, the same samples come out: the quiet
// stretches passed through at once hand over to the loud ones and back exactly.
TEST(MixLimiter, TheBufferSizeChangesNothing) {
    std::vector<float> in = stereoSine(0.5, 440.0, 0.4);
    const std::vector<float> loud = stereoSine(0.2, 300.0, 1.6);
    const std::vector<float> after = stereoSine(0.6, 440.0, 0.4);
    in.insert(in.end(), loud.begin(), loud.end());
    in.insert(in.end(), after.begin(), after.end());
    in[2 * 3000 + 1] = 2.5f;  // one loud sample in a quiet stretch
    const std::vector<float> once = limited(in, in.size() / 2);
    for (size_t frames : {1u, 7u, 65u, 66u, 1024u}) {
        SCOPED_TRACE(frames);
        const std::vector<float> cut = limited(in, frames);
        ASSERT_EQ(cut.size(), once.size());
        for (size_t i = 0; i < cut.size(); ++i) ASSERT_EQ(cut[i], once[i]) << i;
    }
}

TEST(MixLimiter, LoudSumsStayUnderTheCeiling) {
    struct Case {
        const char* what;
        std::vector<float> in;
    };
    std::vector<float> spike = stereoSine(1.0, 440.0, 0.5);
    spike[2 * 20000] = 3.0f;  // one wild sample
    std::vector<float> burst = stereoSine(1.0, 220.0, 0.6);
    for (size_t i = 2 * 10000; i < 2 * 14000; ++i) burst[i] *= 3.0f;  // a loud effect over the music
    std::vector<float> square(2 * 44100);
    for (size_t f = 0; f < square.size() / 2; ++f)
        square[2 * f] = square[2 * f + 1] = (f / 50) % 2 ? 1.7f : -1.7f;
    const Case cases[] = {
        {"a sustained sine at +5 dBFS", stereoSine(1.0, 1000.0, 1.8)},
        {"a single spike", spike},
        {"a burst over quieter music", burst},
        {"a square wave that jumps from -1.7 to 1.7", square},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LE(peakOf(limited(c.in)), static_cast<float>(platform::MixLimiter::kCeiling));
    }
}

TEST(MixLimiter, TurnsALoudSineDownOnlyAsFarAsNeededAndLetsGoAfterwards) {
    std::vector<float> in = stereoSine(1.0, 1000.0, 1.8);
    const std::vector<float> tail = stereoSine(1.5, 1000.0, 0.5);
    in.insert(in.end(), tail.begin(), tail.end());
    const std::vector<float> out = limited(in);
    // Held at the ceiling, not pumped far below it: the sine keeps its level within 0.3 dB.
    const float held = peakOf(out, 2 * 20000, 2 * 40000);
    EXPECT_GE(held, platform::MixLimiter::kCeiling * 0.966);
    // The gain moves smoothly: no frame-to-frame jump in the held sine's shape.
    const size_t delay = platform::MixLimiter(2, 44100).delayFrames();
    for (size_t f = 20000; f < 40000; ++f) {
        if (std::abs(in[2 * f]) < 0.5f) continue;
        const double gain = out[2 * (f + delay)] / in[2 * f];
        ASSERT_NEAR(gain, platform::MixLimiter::kCeiling / 1.8, 0.01) << f;
    }
    // A second after the loud part the quiet sine is untouched again.
    for (size_t f = 2 * 44100; f + delay < in.size() / 2; ++f)
        ASSERT_EQ(out[2 * (f + delay)], in[2 * f]) << f;
}

TEST(DesktopSound, WithoutAnAudioDeviceTheGamePlaysSilentOnTheClock) {
    const auto dir = fs::temp_directory_path() / ("kinoko-silent-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    writeConstantWav(dir / "se_tone.wav", 200, 10000);
    ::setenv("SDL_AUDIODRIVER", "kinoko-no-such-driver", 1);
    auto clock = std::make_shared<rt::VirtualClock>();
    auto made = platform::makeDesktopSound(dir.string(), clock, true);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NE(made.system, nullptr);
    EXPECT_TRUE(made.silent);
    auto s = made.system->load("se_tone");
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->lengthMs(), 200, 1);
    auto ch = s->play(0, 2, 1.0);
    int ends = 0;
    ch->setPassEndHandler([&] { ++ends; });
    clock->advance(150);
    made.pollable->poll();
    EXPECT_NEAR(ch->position(), 150, 1);
    EXPECT_EQ(ends, 0);
    clock->advance(300);
    made.pollable->poll();
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(ch->playing());
    fs::remove_all(dir);
}

}  // namespace
