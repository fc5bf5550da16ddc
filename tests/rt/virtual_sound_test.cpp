/*
 * Feeds rt::wavLengthMs with WAV bytes built in memory, and drives rt::RecordingSoundSystem with a
 * clock that moves only when a test advances it. A channel's position follows the clock at once,
 * but the end of a pass is logged and handed to its handler only in poll(), so a test advances
 * first and polls second. What happened is then read back from the system's log, picked out by
 * kind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "rt/virtual_sound.h"
#include "virtual_test_dir.h"

namespace {

using Kind = rt::SoundLogEntry::Kind;

// A PCM WAV of the given length: 8 kHz, mono, 16 bits (16000 bytes a second).
std::string wavBytes(double ms) {
    // Lowest byte first, as RIFF wants it: 8000 is 0x1F40 and gives the bytes 40 1F 00 00.
    auto le32 = [](uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
        return s;
    };
    auto le16 = [](uint16_t v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    };
    // 16000 bytes a second is 16 bytes a millisecond, so 1500 ms gives 24000 bytes.
    uint32_t data = static_cast<uint32_t>(ms * 16);
    // In order: format 1 (PCM), one channel, samples a second, bytes a second, bytes per sample
    // frame, bits per sample; 16 bytes in all, the size written in front of them.
    std::string fmt = le16(1) + le16(1) + le32(8000) + le32(16000) + le16(2) + le16(16);
    // The LIST chunk makes the reader walk the chunks instead of expecting data right after fmt.
    // Its length 3 is odd, so a pad byte follows that the length does not count; a reader that
    // forgets it looks for the next chunk one byte early. The data header starts at byte 48 of the
    // file and the samples at byte 56.
    std::string body = "WAVE" + std::string("fmt ") + le32(16) + fmt + "LIST" + le32(3) + "abc" + '\0' +
                       "data" + le32(data) + std::string(data, '\0');
    return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

TEST(WavLength, ReadsTheHeader) {
    EXPECT_DOUBLE_EQ(*rt::wavLengthMs(wavBytes(1500)), 1500);
    EXPECT_FALSE(rt::wavLengthMs("not a wav"));
    EXPECT_FALSE(rt::wavLengthMs(""));
    // From the header alone, as a long sound is measured without reading it.
    const std::string whole = wavBytes(1500);
    // 64 bytes take in the whole data header, which ends at byte 56, and 8 bytes of samples. The
    // real file size goes in as the second argument.
    const std::string head = whole.substr(0, 64);
    EXPECT_DOUBLE_EQ(*rt::wavLengthMs(head, whole.size()), 1500);
    // 1600 bytes fewer at 16 a millisecond is 100 ms less, although the header still claims 1500
    // ms.
    EXPECT_DOUBLE_EQ(*rt::wavLengthMs(head, whole.size() - 1600), 1400)
        << "a truncated file counts what is there";
    // Byte 40 falls inside the LIST chunk, which starts at 36, so the data header at 48 is never
    // reached.
    EXPECT_FALSE(rt::wavLengthMs(whole.substr(0, 40), whole.size())) << "the data chunk lies past the head";
}

class RecordingSound : public rt_test::TempDirTest {
protected:
    void SetUp() override {
        // Must come first: it creates dir_, the folder the sound system is given.
        TempDirTest::SetUp();
        system_ = std::make_shared<rt::RecordingSoundSystem>(clock_, dir_.string());
    }
    // Takes an absolute time, not a step, and polls after moving the clock so that passes ended by
    // then are reported.
    void advanceTo(double ms) {
        clock_->advance(ms - clock_->nowMs());
        system_->poll();
    }
    std::vector<rt::SoundLogEntry> entries(Kind kind) const {
        std::vector<rt::SoundLogEntry> out;
        for (const auto& e : system_->log())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    std::shared_ptr<rt::VirtualClock> clock_ = std::make_shared<rt::VirtualClock>(0);
    std::shared_ptr<rt::RecordingSoundSystem> system_;
};

TEST_F(RecordingSound, LengthsFromTheFolderOrGivenOrNone) {
    // The unnamed stream is closed at the end of the statement, so the file is complete before
    // load looks at it.
    std::ofstream(path("se_button.wav"), std::ios::binary) << wavBytes(250);
    system_->setLength("bgm_main1", 60000);
    auto button = system_->load("se_button");
    ASSERT_TRUE(button);
    EXPECT_DOUBLE_EQ(button->lengthMs(), 250);
    EXPECT_EQ(button->name(), "se_button");
    EXPECT_DOUBLE_EQ(system_->load("bgm_main1")->lengthMs(), 60000);
    EXPECT_FALSE(system_->load("se_missing"));
    EXPECT_FALSE(system_->load("../se_button"));
    // From here on a sound with neither a file nor a set length loads with this length instead of
    // failing.
    system_->setUnknownLength(1000);
    EXPECT_DOUBLE_EQ(system_->load("se_missing")->lengthMs(), 1000);
}

TEST_F(RecordingSound, PositionsFollowTheClockFromTheOffset) {
    system_->setLength("bgm_main1", 1080);
    // Every pass starts at the offset, so it lasts 1080 - 80 = 1000 ms. After 1250 ms, 250 ms of
    // the second pass are over and the position is 80 + 250 = 330.
    auto ch = system_->load("bgm_main1")->play(80, 3, 1.5);  // passes of 1000 ms
    ASSERT_TRUE(ch);
    EXPECT_DOUBLE_EQ(ch->position(), 80);
    clock_->advance(250);
    EXPECT_DOUBLE_EQ(ch->position(), 330);
    clock_->advance(1000);  // 250 ms into the second pass
    EXPECT_DOUBLE_EQ(ch->position(), 330);
    // 6250 ms have gone by, more than the 3000 ms of three passes. The position stops at the end
    // without any poll.
    clock_->advance(5000);
    EXPECT_DOUBLE_EQ(ch->position(), 1080) << "after the last pass it stands at the end";
}

TEST_F(RecordingSound, EachPassEndIsReportedAtThePollInTimeOrder) {
    system_->setLength("a", 1000);
    system_->setLength("b", 700);
    std::vector<std::string> order;
    auto a = system_->load("a")->play(0, 2, 1);
    auto b = system_->load("b")->play(0, 1, 1);
    a->setPassEndHandler([&] { order.push_back("a"); });
    b->setPassEndHandler([&] { order.push_back("b"); });
    // One jump over all three ends: b at 700, a at 1000 and again at 2000. The single poll has to
    // sort them across channels.
    clock_->advance(2500);
    EXPECT_TRUE(order.empty()) << "nothing between polls";
    // By the clock a ended at 2000, yet it counts as playing until a poll has reported it.
    EXPECT_TRUE(a->playing());
    system_->poll();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "a"}));
    EXPECT_FALSE(a->playing());
    EXPECT_FALSE(b->playing());
    auto ends = entries(Kind::passEnd);
    ASSERT_EQ(ends.size(), 3u);
    // The entries carry the time at which each pass ended, not 2500, the time of the poll.
    EXPECT_DOUBLE_EQ(ends[0].timeMs, 700);
    EXPECT_DOUBLE_EQ(ends[1].timeMs, 1000);
    EXPECT_DOUBLE_EQ(ends[2].timeMs, 2000);
    EXPECT_EQ(ends[2].loops, 2);
    // Ends already reported must not come out again.
    system_->poll();
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(RecordingSound, ARegistryCanChainPassesFromTheHandler) {
    // The sound registry plays one pass at a time and starts the next from the handler.
    system_->setLength("se_newKinoko", 500);
    auto sound = system_->load("se_newKinoko");
    std::shared_ptr<rt::SoundChannel> current;
    int passes = 0;
    // A std::function, because the handler inside has to call start again by name.
    std::function<void()> start = [&] {
        current = sound->play(0, 1, 1);
        // Runs within poll(), where start() plays a new channel and replaces current; the system
        // must bear a channel being added while it reports ends.
        current->setPassEndHandler([&] {
            if (++passes < 3) start();
        });
    };
    start();
    advanceTo(400);
    EXPECT_EQ(passes, 0);
    advanceTo(600);
    EXPECT_EQ(passes, 1);
    EXPECT_DOUBLE_EQ(current->position(), 0) << "the next pass starts at the poll";
    // The second pass started at 600, so it ends at 1100 and the third starts there. That one ends
    // at 1600 and is found by the poll at 1700.
    advanceTo(1100);
    advanceTo(1700);
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(current->playing());
    EXPECT_EQ(entries(Kind::play).size(), 3u);
}

TEST_F(RecordingSound, StopVolumeAndStopAllAreLogged) {
    system_->setLength("se_button", 1000);
    auto s = system_->load("se_button");
    auto ch = s->play(200, 1, 3.0);
    EXPECT_DOUBLE_EQ(ch->volume(), 2.5) << "clamped to the amplifier's limit";
    ch->setVolume(-1);
    EXPECT_DOUBLE_EQ(ch->volume(), 0);
    ch->setVolume(1.2);
    bool ended = false;
    ch->setPassEndHandler([&] { ended = true; });
    // Started at 200, the channel stands at 500 after these 300 ms, and keeps that position once
    // stopped.
    clock_->advance(300);
    ch->stop();
    EXPECT_FALSE(ch->playing());
    EXPECT_DOUBLE_EQ(ch->position(), 500);
    // Left running, it would have ended at 800, so this poll would have called the handler.
    advanceTo(5000);
    EXPECT_FALSE(ended) << "a stopped channel reports no pass end";
    EXPECT_DOUBLE_EQ(ch->position(), 500);

    auto play = entries(Kind::play);
    ASSERT_EQ(play.size(), 1u);
    EXPECT_DOUBLE_EQ(play[0].offsetMs, 200);
    EXPECT_DOUBLE_EQ(play[0].volume, 2.5);
    auto vols = entries(Kind::volume);
    // Only the two setVolume calls count; the starting volume is in the play entry.
    ASSERT_EQ(vols.size(), 2u);
    EXPECT_DOUBLE_EQ(vols[1].volume, 1.2);
    auto stops = entries(Kind::stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_DOUBLE_EQ(stops[0].offsetMs, 500);
    EXPECT_DOUBLE_EQ(stops[0].timeMs, 300);

    auto c1 = s->play(0, 30000, 1);
    auto c2 = s->play(0, 1, 1);
    EXPECT_EQ(system_->playingCount(), 2);
    system_->stopAll();
    EXPECT_FALSE(c1->playing());
    EXPECT_FALSE(c2->playing());
    EXPECT_EQ(system_->playingCount(), 0);
    // One entry for the call, however many channels it stopped.
    EXPECT_EQ(entries(Kind::stopAll).size(), 1u);
}

TEST_F(RecordingSound, ChannelLimitAndOffsetsBeyondTheEnd) {
    system_->setLength("x", 100);
    system_->setChannelLimit(1);
    auto s = system_->load("x");
    auto first = s->play(0, 1, 1);
    EXPECT_TRUE(first);
    EXPECT_FALSE(s->play(0, 1, 1)) << "no channel free";
    // The sound ends at 100, but its place is freed by this poll. The test still holds first, so
    // it is not the pointer's release that frees it.
    advanceTo(200);
    EXPECT_TRUE(s->play(500, 0, 1)) << "a finished channel frees its place";
    advanceTo(201);  // an offset at the end still ends its single pass
    EXPECT_EQ(system_->playingCount(), 0);
}

}  // namespace
