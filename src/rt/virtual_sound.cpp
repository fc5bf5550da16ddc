/*
 * Simulates sound playback without producing audio: lengths come from a test or from WAV headers,
 * and positions are computed from the clock. load() gives a sound of fixed length, and its play()
 * goes back to the system, which creates a channel and logs the start. Pass ends take effect only
 * in poll(), which reports them in time order and calls the handlers. The system owns the channels
 * it is playing, while sounds and channels refer back to it weakly, so they can outlive it.
 */
#include "rt/virtual_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "rt/files.h"

namespace rt {

namespace {

// Reads four bytes, lowest first; the caller must make sure they exist. The step through unsigned
// char stops bytes from 0x80 up being sign-extended. The bytes 44 AC 00 00 give 0xAC44, which is
// 44100.
uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

}  // namespace

std::optional<double> wavLengthMs(const std::string& bytes) {
    return wavLengthMs(bytes, bytes.size());
}

std::optional<double> wavLengthMs(const std::string& bytes, std::size_t fileSize) {
    // bytes may be just the start of a file, with fileSize its full size. Keeping fileSize at
    // least as large as bytes means fileSize - body below cannot wrap.
    fileSize = std::max(fileSize, bytes.size());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    uint32_t byteRate = 0;
    std::optional<uint32_t> dataSize;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string id = bytes.substr(at, 4);
        uint32_t size = le32(bytes, at + 4);
        std::size_t body = at + 8;
        // The byte rate is at offset 8 of the chunk body, so 12 body bytes must be present.
        if (id == "fmt " && body + 12 <= bytes.size()) byteRate = le32(bytes, body + 8);
        if (id == "data") {
            // A truncated file counts what is there.
            dataSize = static_cast<uint32_t>(std::min<std::size_t>(size, fileSize - body));
            break;
        }
        // Chunks are padded to an even size: a 5-byte body starting at 20 puts the next chunk at
        // 26.
        at = body + size + (size & 1);
    }
    // The scan stops at the data chunk, so a format chunk placed after it is not seen and the
    // length is unknown.
    if (byteRate == 0 || !dataSize) return std::nullopt;
    // For example, 88200 data bytes at 176400 bytes per second give 500 ms.
    return static_cast<double>(*dataSize) * 1000.0 / byteRate;
}

// One channel: passes of (length - offset) ms back to back from its start time.
class RecordingChannel : public SoundChannel {
public:
    // passMs_ is computed from the clamped offsetMs_, so offsetMs_ must stay declared before it. A
    // 1000 ms sound from offset 400 with 3 loops has passes of 600 ms, ending 600, 1200 and 1800
    // ms after the start.
    RecordingChannel(std::weak_ptr<RecordingSoundSystem> system, int number, std::string name,
                     double lengthMs, double offsetMs, int loops, double volume, double startMs)
        : system_(std::move(system)),
          number_(number),
          name_(std::move(name)),
          lengthMs_(lengthMs),
          offsetMs_(std::clamp(offsetMs, 0.0, lengthMs)),
          // A pass of no length would end endlessly at one instant; one ms keeps time moving.
          passMs_(std::max(1.0, lengthMs - offsetMs_)),
          loops_(std::max(1, loops)),
          volume_(clampSoundVolume(volume)),
          startMs_(startMs) {}

    double position() const override {
        if (stopped_) return stopPosition_;
        auto sys = system_.lock();
        // Once the system is gone there is no clock to ask, and the position falls back to the
        // start offset.
        double elapsed = sys ? sys->nowMs() - startMs_ : 0;
        return positionAt(elapsed);
    }
    double volume() const override { return volume_; }
    void setVolume(double v) override {
        volume_ = clampSoundVolume(v);
        if (auto sys = system_.lock()) {
            SoundLogEntry e;
            e.kind = SoundLogEntry::Kind::volume;
            e.name = name_;
            e.channel = number_;
            e.timeMs = sys->nowMs();
            e.volume = volume_;
            sys->record(std::move(e));
        }
    }
    void stop() override {
        if (!playing()) return;
        auto sys = system_.lock();
        // The position must be taken before stopped_ is set, since position() returns the stored
        // value from then on.
        stopPosition_ = position();
        stopped_ = true;
        if (sys) {
            SoundLogEntry e;
            e.kind = SoundLogEntry::Kind::stop;
            e.name = name_;
            e.channel = number_;
            e.timeMs = sys->nowMs();
            e.offsetMs = stopPosition_;
            sys->record(std::move(e));
        }
    }
    // This depends on reported passes, not on the clock: a channel whose time has run out still
    // counts as playing until poll() reports its last pass.
    bool playing() const override { return !stopped_ && passesReported_ < loops_; }
    void setPassEndHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

    // Stopped by stopAll (logged once for all).
    void stopQuietly() {
        if (!playing()) return;
        stopPosition_ = position();
        stopped_ = true;
    }
    // Time of the next pass end, if it is due by `now`.
    std::optional<double> nextPassEndBy(double now) const {
        if (!playing()) return std::nullopt;
        // Counting from the start time keeps late polls from shifting later passes. With a start
        // at 0 and 600 ms passes, a poll at 1300 finds the ends at 600 and 1200.
        double t = startMs_ + passMs_ * (passesReported_ + 1);
        if (t > now) return std::nullopt;
        return t;
    }
    void reportPassEnd(RecordingSoundSystem& sys, double at) {
        // Counting before the handler runs means playing() is already false inside the handler of
        // the last pass.
        ++passesReported_;
        SoundLogEntry e;
        e.kind = SoundLogEntry::Kind::passEnd;
        e.name = name_;
        e.channel = number_;
        e.timeMs = at;
        e.loops = passesReported_;
        sys.record(std::move(e));
        if (handler_) {
            auto h = handler_;  // the handler may replace itself
            h();
        }
    }
    int number() const { return number_; }

private:
    double positionAt(double elapsed) const {
        if (elapsed <= 0) return offsetMs_;
        double pass = std::floor(elapsed / passMs_);
        if (pass >= loops_) return lengthMs_;
        // With offset 400 and passes of 600 ms, 700 ms elapsed is 100 ms into the second pass, so
        // the position is 500.
        return std::min(lengthMs_, offsetMs_ + (elapsed - pass * passMs_));
    }

    std::weak_ptr<RecordingSoundSystem> system_;
    int number_;
    std::string name_;
    double lengthMs_;
    double offsetMs_;
    double passMs_;
    int loops_;
    double volume_;
    double startMs_;
    bool stopped_ = false;
    double stopPosition_ = 0;
    int passesReported_ = 0;
    std::function<void()> handler_;
};

namespace {
class RecordingSound : public Sound {
public:
    RecordingSound(std::weak_ptr<RecordingSoundSystem> system, std::string name, double lengthMs)
        : system_(std::move(system)), name_(std::move(name)), lengthMs_(lengthMs) {}
    const std::string& name() const override { return name_; }
    double lengthMs() const override { return lengthMs_; }
    std::shared_ptr<SoundChannel> play(double offsetMs, int loops, double volume) override {
        auto sys = system_.lock();
        // A null channel means the system is gone or, from startChannel, that the channel limit is
        // reached.
        if (!sys) return nullptr;
        return sys->startChannel(name_, lengthMs_, offsetMs, loops, volume);
    }

private:
    std::weak_ptr<RecordingSoundSystem> system_;
    std::string name_;
    double lengthMs_;
};
}  // namespace

RecordingSoundSystem::RecordingSoundSystem(std::shared_ptr<const Clock> clock, std::string soundDir)
    : clock_(std::move(clock)), soundDir_(std::move(soundDir)) {}

RecordingSoundSystem::~RecordingSoundSystem() = default;

void RecordingSoundSystem::setLength(const std::string& name, double lengthMs) {
    lengths_[name] = lengthMs;
}

std::optional<double> RecordingSoundSystem::lengthOf(const std::string& name) {
    // A length set by a test wins over the file, even when the file's length is already cached.
    if (auto it = lengths_.find(name); it != lengths_.end()) return it->second;
    auto cached = fileLengths_.find(name);
    if (cached == fileLengths_.end()) {
        std::optional<double> length;
        if (!soundDir_.empty()) {
            if (auto path = resolveName(soundDir_, name + ".wav")) {
                // The header chunks tell the length: the sound itself is not read.
                std::ifstream in(*path, std::ios::binary | std::ios::ate);
                const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
                if (size >= 0) {
                    std::string head(std::size_t(std::min<std::streamoff>(size, 64 * 1024)), '\0');
                    in.seekg(0);
                    if (in.read(head.data(), std::streamsize(head.size()))) {
                        length = wavLengthMs(head, std::size_t(size));
                        // Chunks ahead of the data may fill the first 64 KiB, so the whole file is
                        // read only when that part gave no length and more remains.
                        if (!length && std::streamoff(head.size()) < size) {
                            std::string bytes(std::size_t(size), '\0');
                            in.seekg(0);
                            if (in.read(bytes.data(), std::streamsize(size))) length = wavLengthMs(bytes);
                        }
                    }
                }
            }
        }
        // Failures are cached too, so a missing or unreadable file is not looked up again.
        cached = fileLengths_.emplace(name, length).first;
    }
    if (cached->second) return cached->second;
    if (unknownLengthMs_ > 0) return unknownLengthMs_;
    return std::nullopt;
}

std::shared_ptr<Sound> RecordingSoundSystem::load(const std::string& name) {
    auto length = lengthOf(name);
    if (!length) return nullptr;
    // The length is fixed at loading; a later setLength reaches only sounds loaded after it.
    return std::make_shared<RecordingSound>(weak_from_this(), name, *length);
}

std::shared_ptr<SoundChannel> RecordingSoundSystem::startChannel(const std::string& name, double lengthMs,
                                                                 double offsetMs, int loops, double volume) {
    // Checked first, so a refused start uses no channel number and leaves no log entry.
    if (playingCount() >= channelLimit_) return nullptr;
    auto ch = std::make_shared<RecordingChannel>(weak_from_this(), nextChannel_++, name, lengthMs, offsetMs,
                                                 loops, volume, nowMs());
    channels_.push_back(ch);
    SoundLogEntry e;
    e.kind = SoundLogEntry::Kind::play;
    e.name = name;
    e.channel = ch->number();
    e.timeMs = nowMs();
    // The log holds the values the channel uses, after clamping, not the raw arguments.
    e.offsetMs = std::clamp(offsetMs, 0.0, lengthMs);
    e.loops = std::max(1, loops);
    e.volume = ch->volume();
    record(std::move(e));
    return ch;
}

void RecordingSoundSystem::stopAll() {
    for (auto& ch : channels_) ch->stopQuietly();
    SoundLogEntry e;
    e.kind = SoundLogEntry::Kind::stopAll;
    e.timeMs = nowMs();
    record(std::move(e));
    // A pass-end handler may call this during poll(), which holds its own shared pointer to the
    // channel being reported.
    channels_.clear();
}

void RecordingSoundSystem::poll() {
    const double now = nowMs();
    // Deliver pass ends one at a time in time order (then channel order): a handler may
    // stop channels or start new ones, which count from now.
    while (true) {
        // The search starts over after every report because a handler may have changed channels_.
        // It ends because now is fixed and each pass lasts at least 1 ms.
        std::shared_ptr<RecordingChannel> next;
        double nextAt = 0;
        for (auto& ch : channels_) {
            auto at = ch->nextPassEndBy(now);
            if (at && (!next || *at < nextAt || (*at == nextAt && ch->number() < next->number()))) {
                next = ch;
                nextAt = *at;
            }
        }
        if (!next) break;
        next->reportPassEnd(*this, nextAt);
    }
    // Finished channels are dropped only after the last handler has run, so the list is not being
    // walked while handlers add to it.
    std::erase_if(channels_, [](const auto& ch) { return !ch->playing(); });
}

int RecordingSoundSystem::playingCount() const {
    return static_cast<int>(
        std::count_if(channels_.begin(), channels_.end(), [](const auto& ch) { return ch->playing(); }));
}

}  // namespace rt
