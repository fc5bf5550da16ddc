#pragma once
// Packaged sounds played by name (effects "se_..." and music "bgm_..."). A play runs a
// number of passes from a start offset; every pass end is reported to the channel's
// handler from the runtime's poll, between frames, so the sound registry can count passes
// and start the next one itself.
#include <functional>
#include <memory>
#include <string>

namespace rt {

// Channel volumes above 1 amplify the recorded level; the game never goes above this.
inline constexpr double kMaxSoundVolume = 2.5;

inline double clampSoundVolume(double v) {
    if (!(v > 0)) return 0;  // also NaN
    return v > kMaxSoundVolume ? kMaxSoundVolume : v;
}

class SoundChannel {
public:
    virtual ~SoundChannel() = default;
    // Play position in ms counted from the asset's start (a pass started at offset 80
    // begins at 80). After the last pass it stays at the sound's length; after stop() it
    // keeps the position at which the channel was stopped.
    virtual double position() const = 0;
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;  // clamped to 0..kMaxSoundVolume
    // Stops at once; no pass end is reported afterwards.
    virtual void stop() = 0;
    // True from the play until stop() or until the last pass end has been reported.
    virtual bool playing() const = 0;
    // Called once per pass end (the last pass included), at the runtime's poll.
    virtual void setPassEndHandler(std::function<void()> handler) = 0;
};

class Sound {
public:
    virtual ~Sound() = default;
    virtual const std::string& name() const = 0;
    // Length of the whole asset in ms.
    virtual double lengthMs() const = 0;
    // Starts a channel: `loops` passes (at least 1), each from offsetMs to the end, at the
    // given volume (clamped). Nothing when the platform has no channel free.
    virtual std::shared_ptr<SoundChannel> play(double offsetMs, int loops, double volume) = 0;
};

class SoundSystem {
public:
    virtual ~SoundSystem() = default;
    // A packaged sound by asset name; nothing when there is no such asset.
    virtual std::shared_ptr<Sound> load(const std::string& name) = 0;
    // Stops every channel that plays (the suspended app's guard).
    virtual void stopAll() = 0;
};

}  // namespace rt
