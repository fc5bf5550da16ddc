#pragma once
// The game's sounds on the desktop, through SDL2_mixer: "<name>.wav" from the asset
// folder's sounds/, a play of several passes from a start offset, channel volumes up to
// 2.5 (above 1 the samples are amplified), play positions, and every pass end reported on
// the main thread.
//
// The mixer runs on SDL's audio thread. Each playing channel carries a mixer effect that
// scales its samples and counts the bytes the mixer has taken from it; when the count
// crosses the end of a pass the effect queues a note, and poll() (the runtime's, between
// frames) hands the notes to the channels' pass-end handlers. The passes themselves loop
// inside the mixer without a gap, so endless music never stutters at a slow frame.
//
// The music and a loud effect together (the desk rank-up fanfare at 2.5 over the main
// theme) would add up past full scale, and SDL_mixer would clip every channel it adds. So
// the channel effects hand their scaled samples to a floating-point mix bus instead and
// give the mixer silence; the mixer's post effect runs the bus through a limiter and
// writes the sum. Quiet sums come out exactly as they went in.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rt/pollable.h"
#include "rt/sound.h"

struct Mix_Chunk;

namespace platform {

// A look-ahead peak limiter for the summed output: the gain falls smoothly, over the
// look-ahead, to just what keeps the coming loudest frame at the ceiling, holds, and
// recovers over about a tenth of a second. Every channel of a frame gets the same gain,
// so the stereo picture stays put. Output lags input by delayFrames().
class MixLimiter {
public:
    static constexpr double kCeiling = 0.944;  // -0.5 dBFS
    MixLimiter(int channels, int frequency);
    // Interleaved samples (1 = full scale), in place.
    void process(float* samples, size_t frames);
    size_t delayFrames() const { return window_ - 1; }

private:
    // Frames under the ceiling while at rest: through the delay, nothing else.
    void delayOnly(float* samples, size_t frames);

    int channels_;
    size_t window_;   // look-ahead, in frames
    double release_;  // per frame
    std::vector<float> delay_;
    std::vector<double> needed_;  // per frame of the window: the gain that frame needs
    std::vector<double> held_;    // per frame of the window: the held and released gain
    size_t neededBelowOne_ = 0;
    double heldSum_;
    size_t heldBelowOne_ = 0;
    double envelope_ = 1.0;
    size_t pos_ = 0;
    std::vector<float> line_;  // scratch of delayOnly
};

class MixerSoundSystem : public rt::SoundSystem,
                         public rt::Pollable,
                         public std::enable_shared_from_this<MixerSoundSystem> {
public:
    // Opens the audio device (whatever driver SDL picks: the dummy one when headless);
    // nothing when no device opens, and the caller plays silent instead.
    static std::shared_ptr<MixerSoundSystem> open(std::string soundDir);
    ~MixerSoundSystem() override;
    MixerSoundSystem(const MixerSoundSystem&) = delete;
    MixerSoundSystem& operator=(const MixerSoundSystem&) = delete;

    std::shared_ptr<rt::Sound> load(const std::string& name) override;
    void stopAll() override;
    void poll() override;

    // The device's sample rate and channel count as opened.
    int frequency() const { return frequency_; }
    int outputChannels() const { return outputChannels_; }

    // For the sounds and channels it made.
    struct LoadedChunk;
    struct Slot;
    std::shared_ptr<rt::SoundChannel> startChannel(const std::shared_ptr<LoadedChunk>& chunk, double offsetMs,
                                                   int loops, double volume);
    void stopSlot(Slot& slot, uint64_t generation);
    double slotPosition(const Slot& slot, uint64_t generation) const;
    void setSlotGain(Slot& slot, uint64_t generation, double volume);
    // Called from the audio thread by a channel's effect.
    void queuePassEnds(int slotIndex, uint64_t generation, int passesDone);
    void addToMix(Slot& slot, const int16_t* samples, size_t count, float gain);
    // Called from the audio thread by the mixer's post effect: the limited sum into `out`.
    void finishMix(int16_t* out, size_t count);

private:
    MixerSoundSystem(std::string soundDir, int frequency, int outputChannels, int frameBytes);
    Slot* freeSlot();

    std::string soundDir_;
    int frequency_;
    int outputChannels_;
    int frameBytes_;
    std::vector<std::unique_ptr<Slot>> slots_;
    // Decoded assets by name, so the effects a screen plays again and again are read once
    // while anything still holds them.
    std::map<std::string, std::weak_ptr<LoadedChunk>> cache_;
    uint64_t nextGeneration_ = 1;

    struct PassNote {
        int slot;
        uint64_t generation;
        int passesDone;
    };
    std::mutex notesMutex_;
    std::vector<PassNote> notes_;

    // Audio thread only: the channels' sum of the mix in progress, and its number.
    std::vector<float> mixBus_;
    uint64_t mixNumber_ = 1;
    MixLimiter limiter_;
};

}  // namespace platform
