#pragma once
// A sound system that plays nothing and records everything: channel positions follow the
// given clock, pass ends are reported at the first poll after the clock has passed them
// (in time order across channels), and a log keeps every play, stop, volume change and
// pass end for tests of the sound registry. Create it with std::make_shared.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/clock.h"
#include "rt/pollable.h"
#include "rt/sound.h"

namespace rt {

struct SoundLogEntry {
    enum class Kind { play, stop, volume, passEnd, stopAll };
    Kind kind = Kind::play;
    std::string name;     // the asset name ("" for stopAll)
    int channel = 0;      // the channel's number, from 1 (0 for stopAll)
    double timeMs = 0;    // clock time of the event (a pass end's own time, not the poll's)
    double offsetMs = 0;  // play: the start offset; stop: the position when stopped
    int loops = 0;        // play: passes asked for; passEnd: the number of the pass, from 1
    double volume = 0;    // play and volume: the volume after clamping
};

// Length in ms of a PCM WAV file's bytes; nothing when they are not a WAV file.
std::optional<double> wavLengthMs(const std::string& bytes);
// The same from the start of a file of `fileSize` bytes (the header chunks are enough);
// nullopt also when the data chunk starts past `head`.
std::optional<double> wavLengthMs(const std::string& head, std::size_t fileSize);

class RecordingChannel;

class RecordingSoundSystem : public SoundSystem,
                             public Pollable,
                             public std::enable_shared_from_this<RecordingSoundSystem> {
public:
    // soundDir: folder of "<name>.wav" files whose lengths serve for names that were not
    // given a length (may be empty).
    RecordingSoundSystem(std::shared_ptr<const Clock> clock, std::string soundDir);
    ~RecordingSoundSystem() override;

    // A sound of that length, whatever the folder holds.
    void setLength(const std::string& name, double lengthMs);
    // Length for names neither given nor in the folder; <= 0 (the default) makes such names
    // load as nothing, as on the real platform.
    void setUnknownLength(double lengthMs) { unknownLengthMs_ = lengthMs; }
    // At most this many channels play at once; a play beyond gives nothing (default 32).
    void setChannelLimit(int n) { channelLimit_ = n; }

    std::shared_ptr<Sound> load(const std::string& name) override;
    void stopAll() override;
    void poll() override;

    const std::vector<SoundLogEntry>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    int playingCount() const;

    // For the sounds and channels it made.
    std::shared_ptr<SoundChannel> startChannel(const std::string& name, double lengthMs, double offsetMs,
                                               int loops, double volume);
    double nowMs() const { return clock_->nowMs(); }
    void record(SoundLogEntry e) { log_.push_back(std::move(e)); }

private:
    std::optional<double> lengthOf(const std::string& name);

    std::shared_ptr<const Clock> clock_;
    std::string soundDir_;
    std::map<std::string, double> lengths_;
    std::map<std::string, std::optional<double>> fileLengths_;  // read once per name
    double unknownLengthMs_ = 0;
    int channelLimit_ = 32;
    int nextChannel_ = 1;
    std::vector<std::shared_ptr<RecordingChannel>> channels_;  // playing ones
    std::vector<SoundLogEntry> log_;
};

}  // namespace rt
