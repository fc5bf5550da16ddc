#include "platform/mixer_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "rt/files.h"

namespace platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency at 44.1 kHz
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;
constexpr double kLimiterLookAheadSeconds = 0.0015;
constexpr double kLimiterReleaseSeconds = 0.1;

}  // namespace

MixLimiter::MixLimiter(int channels, int frequency)
    : channels_(std::max(1, channels)),
      window_(std::max<size_t>(1, static_cast<size_t>(std::lround(kLimiterLookAheadSeconds * frequency)))),
      release_(std::exp(-1.0 / (kLimiterReleaseSeconds * frequency))),
      delay_(window_ * static_cast<size_t>(channels_), 0.0f),
      needed_(window_, 1.0),
      held_(window_, 1.0),
      heldSum_(static_cast<double>(window_)) {}

void MixLimiter::process(float* samples, size_t frames) {
    const size_t ch = static_cast<size_t>(channels_);
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * ch;
        if (neededBelowOne_ == 0 && heldBelowOne_ == 0 && envelope_ == 1.0) {
            // At rest (nothing loud inside the look-ahead, the gain at unity, as while
            // only the music plays or nothing does), frames under the ceiling only pass
            // through the delay: every gain stays as it is.
            size_t quiet = 0;
            for (const float* x = frame; f + quiet < frames; ++quiet, x += ch) {
                bool under = true;
                for (size_t c = 0; c < ch; ++c) under = under && std::abs(static_cast<double>(x[c])) <= kCeiling;
                if (!under) break;
            }
            if (quiet > 0) {
                delayOnly(frame, quiet);
                f += quiet - 1;
                continue;
            }
        }
        double top = 0.0;
        for (size_t c = 0; c < ch; ++c) top = std::max(top, std::abs(static_cast<double>(frame[c])));
        // Aimed a hair under the ceiling, so the rounding of the scaled samples cannot cross it.
        const double need = top > kCeiling ? kCeiling * (1.0 - 1e-6) / top : 1.0;
        neededBelowOne_ += (need < 1.0) - (needed_[pos_] < 1.0);
        needed_[pos_] = need;
        // The gain held must already satisfy every frame still inside the look-ahead (only
        // looked for while a loud frame is inside it)...
        double gain = neededBelowOne_ == 0 ? 1.0 : *std::min_element(needed_.begin(), needed_.end());
        // ...and otherwise recovers towards unity (snapped there once the difference is inaudible).
        const double released = 1.0 - (1.0 - envelope_) * release_;
        gain = std::min(gain, released > 1.0 - 1e-4 ? 1.0 : released);
        envelope_ = gain;
        // Averaging the held gain over the window turns its steps into ramps that still reach
        // each frame's own need by the time that frame leaves the delay.
        heldBelowOne_ += (gain < 1.0) - (held_[pos_] < 1.0);
        heldSum_ += gain - held_[pos_];
        held_[pos_] = gain;
        if (heldBelowOne_ == 0) heldSum_ = static_cast<double>(window_);
        const double smooth = heldBelowOne_ == 0 ? 1.0 : heldSum_ / static_cast<double>(window_);

        float* in = delay_.data() + pos_ * ch;
        std::copy(frame, frame + ch, in);
        pos_ = (pos_ + 1) % window_;
        const float* out = delay_.data() + pos_ * ch;  // the frame window_ - 1 frames back
        for (size_t c = 0; c < ch; ++c)
            frame[c] = smooth == 1.0 ? out[c] : static_cast<float>(out[c] * smooth);
    }
}

void MixLimiter::delayOnly(float* samples, size_t frames) {
    // What comes out is the frames still in the delay, oldest first, then the new ones;
    // the newest of all stay in the delay. Slot pos_ is written next, the one after it read.
    const size_t ch = static_cast<size_t>(channels_);
    const size_t held = window_ - 1;
    line_.resize((held + frames) * ch);
    auto slot = [&](size_t k) { return delay_.data() + ((pos_ + 1 + k) % window_) * ch; };
    for (size_t k = 0; k < held; ++k) std::copy(slot(k), slot(k) + ch, line_.data() + k * ch);
    std::copy(samples, samples + frames * ch, line_.data() + held * ch);
    std::copy(line_.data(), line_.data() + frames * ch, samples);
    pos_ = (pos_ + frames) % window_;
    for (size_t k = 0; k < held; ++k) {
        const float* from = line_.data() + (frames + k) * ch;
        std::copy(from, from + ch, slot(k));
    }
}

// One decoded asset, shared by every Sound and channel that uses it, freed with the last.
struct MixerSoundSystem::LoadedChunk {
    std::string name;
    Mix_Chunk* chunk = nullptr;
    double lengthMs = 0;
    std::weak_ptr<MixerSoundSystem> system;
    ~LoadedChunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

class MixerChannel;

// One mixer channel. The fields other than the atomics change only on the main thread
// while the mixer channel is halted; the mixer takes the audio lock for every play and
// halt, which orders those writes before the audio thread reads them.
struct MixerSoundSystem::Slot {
    MixerSoundSystem* owner = nullptr;
    int index = 0;
    std::shared_ptr<LoadedChunk> source;  // keeps the samples alive while they are mixed
    Mix_Chunk view{};                     // the samples from the start offset to the end
    uint32_t passBytes = 0;
    int passes = 0;
    double offsetMs = 0;
    double lengthMs = 0;
    uint64_t generation = 0;
    bool busy = false;
    int passesReported = 0;
    std::weak_ptr<MixerChannel> channel;
    std::atomic<uint64_t> consumed{0};  // bytes the mixer has taken; audio thread writes
    std::atomic<float> gain{1.0f};
    // Audio thread only: where in the mix bus this channel's next samples go.
    uint64_t mixNumber = 0;
    size_t mixAt = 0;
};

namespace {

// The mixer effect of a playing channel (audio thread): moves the channel's samples, at
// its volume, onto the mix bus, leaving the mixer silence to add, and notes the pass ends
// the mixer has reached. The mixer calls it with a copy of the samples, never across the
// end of a pass, and for one output buffer always in order from its start.
void slotEffect(int, void* stream, int len, void* udata) {
    auto* slot = static_cast<MixerSoundSystem::Slot*>(udata);
    auto* samples = static_cast<int16_t*>(stream);
    const size_t count = static_cast<size_t>(len) / 2;
    slot->owner->addToMix(*slot, samples, count, slot->gain.load(std::memory_order_relaxed));
    std::fill(samples, samples + count, int16_t{0});
    const uint64_t before = slot->consumed.load(std::memory_order_relaxed);
    const uint64_t after = before + static_cast<uint64_t>(len);
    slot->consumed.store(after, std::memory_order_relaxed);
    if (slot->passBytes == 0) return;
    const uint64_t passesBefore = before / slot->passBytes;
    const uint64_t passesAfter = after / slot->passBytes;
    if (passesAfter > passesBefore) {
        int done = static_cast<int>(std::min<uint64_t>(passesAfter, static_cast<uint64_t>(slot->passes)));
        slot->owner->queuePassEnds(slot->index, slot->generation, done);
    }
}

// The mixer's post effect (audio thread): every channel of this buffer has been added.
void mixOut(int, void* stream, int len, void* udata) {
    static_cast<MixerSoundSystem*>(udata)->finishMix(static_cast<int16_t*>(stream),
                                                     static_cast<size_t>(len) / 2);
}

}  // namespace

class MixerChannel : public rt::SoundChannel {
public:
    MixerChannel(std::weak_ptr<MixerSoundSystem> system, MixerSoundSystem::Slot* slot, uint64_t generation,
                 double volume, double lengthMs)
        : system_(std::move(system)),
          slot_(slot),
          generation_(generation),
          volume_(volume),
          lengthMs_(lengthMs) {}

    double position() const override {
        if (!playing_) return endPosition_;
        auto sys = system_.lock();
        return sys ? sys->slotPosition(*slot_, generation_) : endPosition_;
    }
    double volume() const override { return volume_; }
    void setVolume(double v) override {
        volume_ = rt::clampSoundVolume(v);
        if (!playing_) return;
        if (auto sys = system_.lock()) sys->setSlotGain(*slot_, generation_, volume_);
    }
    void stop() override {
        if (!playing_) return;
        endPosition_ = position();
        playing_ = false;
        if (auto sys = system_.lock()) sys->stopSlot(*slot_, generation_);
    }
    bool playing() const override { return playing_; }
    void setPassEndHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

    // Main thread, from the system's poll.
    void passEnded(bool last) {
        if (!playing_) return;
        if (last) {
            playing_ = false;
            endPosition_ = lengthMs_;
        }
        if (handler_) {
            auto h = handler_;  // the handler may replace itself
            h();
        }
    }
    // Stopped together with every other channel.
    void haltedFromOutside(double position) {
        if (!playing_) return;
        endPosition_ = position;
        playing_ = false;
    }

private:
    std::weak_ptr<MixerSoundSystem> system_;
    MixerSoundSystem::Slot* slot_;
    uint64_t generation_;
    double volume_;
    double lengthMs_;
    bool playing_ = true;
    double endPosition_ = 0;
    std::function<void()> handler_;
};

namespace {

class MixerSound : public rt::Sound {
public:
    explicit MixerSound(std::shared_ptr<MixerSoundSystem::LoadedChunk> chunk) : chunk_(std::move(chunk)) {}
    const std::string& name() const override { return chunk_->name; }
    double lengthMs() const override { return chunk_->lengthMs; }
    std::shared_ptr<rt::SoundChannel> play(double offsetMs, int loops, double volume) override {
        auto sys = chunk_->system.lock();
        if (!sys) return nullptr;
        return sys->startChannel(chunk_, offsetMs, loops, volume);
    }

private:
    std::shared_ptr<MixerSoundSystem::LoadedChunk> chunk_;
};

}  // namespace

std::shared_ptr<MixerSoundSystem> MixerSoundSystem::open(std::string soundDir) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    // Signed 16-bit samples whatever the device: the channel effect scales that format.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kChunkFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kFirstChannels);
    std::shared_ptr<MixerSoundSystem> system(
        new MixerSoundSystem(std::move(soundDir), frequency, channels, channels * 2));
    // Without the post effect the channels' sum would never reach the output: play silent then.
    if (Mix_RegisterEffect(MIX_CHANNEL_POST, mixOut, nullptr, system.get()) == 0) return nullptr;
    return system;
}

MixerSoundSystem::MixerSoundSystem(std::string soundDir, int frequency, int outputChannels, int frameBytes)
    : soundDir_(std::move(soundDir)),
      frequency_(frequency),
      outputChannels_(outputChannels),
      frameBytes_(frameBytes),
      mixBus_(static_cast<size_t>(kChunkFrames * outputChannels), 0.0f),
      limiter_(outputChannels, frequency) {
    for (int i = 0; i < kFirstChannels; ++i) {
        auto s = std::make_unique<Slot>();
        s->owner = this;
        s->index = i;
        slots_.push_back(std::move(s));
    }
}

MixerSoundSystem::~MixerSoundSystem() {
    Mix_HaltChannel(-1);
    Mix_UnregisterEffect(MIX_CHANNEL_POST, mixOut);
    for (auto& s : slots_) s->source.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<rt::Sound> MixerSoundSystem::load(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) {
        if (auto chunk = it->second.lock()) return std::make_shared<MixerSound>(chunk);
    }
    auto path = rt::resolveName(soundDir_, name + ".wav");
    if (!path) return nullptr;
    Mix_Chunk* raw = Mix_LoadWAV(path->c_str());
    if (!raw) return nullptr;
    if (raw->alen < static_cast<Uint32>(frameBytes_)) {
        Mix_FreeChunk(raw);
        return nullptr;
    }
    auto chunk = std::make_shared<LoadedChunk>();
    chunk->name = name;
    chunk->chunk = raw;
    chunk->lengthMs = static_cast<double>(raw->alen / frameBytes_) * 1000.0 / frequency_;
    chunk->system = weak_from_this();
    cache_[name] = chunk;
    return std::make_shared<MixerSound>(chunk);
}

MixerSoundSystem::Slot* MixerSoundSystem::freeSlot() {
    for (auto& s : slots_) {
        if (!s->busy) return s.get();
    }
    const int have = static_cast<int>(slots_.size());
    if (have >= kMostChannels) return nullptr;
    const int want = std::min(kMostChannels, have * 2);
    if (Mix_AllocateChannels(want) != want) return nullptr;
    for (int i = have; i < want; ++i) {
        auto s = std::make_unique<Slot>();
        s->owner = this;
        s->index = i;
        slots_.push_back(std::move(s));
    }
    return slots_[have].get();
}

std::shared_ptr<rt::SoundChannel> MixerSoundSystem::startChannel(const std::shared_ptr<LoadedChunk>& chunk,
                                                                 double offsetMs, int loops, double volume) {
    Slot* slot = freeSlot();
    if (!slot) return nullptr;
    Mix_HaltChannel(slot->index);  // a finished channel may still be winding down

    const uint32_t totalFrames = chunk->chunk->alen / static_cast<uint32_t>(frameBytes_);
    double frames = std::floor(std::max(0.0, offsetMs) * frequency_ / 1000.0);
    // A pass keeps at least one frame, so an offset at or past the end still takes time.
    uint32_t offsetFrames = static_cast<uint32_t>(std::min(frames, static_cast<double>(totalFrames - 1)));
    const uint32_t offsetBytes = offsetFrames * static_cast<uint32_t>(frameBytes_);

    slot->source = chunk;
    slot->view = Mix_Chunk{};
    slot->view.allocated = 0;
    slot->view.abuf = chunk->chunk->abuf + offsetBytes;
    slot->view.alen = chunk->chunk->alen - offsetBytes;
    slot->view.volume = MIX_MAX_VOLUME;
    slot->passBytes = slot->view.alen;
    slot->passes = std::max(1, loops);
    slot->offsetMs = static_cast<double>(offsetFrames) * 1000.0 / frequency_;
    slot->lengthMs = chunk->lengthMs;
    slot->generation = nextGeneration_++;
    slot->passesReported = 0;
    slot->consumed.store(0);
    const double clamped = rt::clampSoundVolume(volume);
    slot->gain.store(static_cast<float>(clamped));

    Mix_Volume(slot->index, MIX_MAX_VOLUME);
    if (Mix_RegisterEffect(slot->index, slotEffect, nullptr, slot) == 0 ||
        Mix_PlayChannel(slot->index, &slot->view, slot->passes - 1) < 0) {
        Mix_HaltChannel(slot->index);
        slot->source.reset();
        return nullptr;
    }
    slot->busy = true;
    auto channel =
        std::make_shared<MixerChannel>(weak_from_this(), slot, slot->generation, clamped, chunk->lengthMs);
    slot->channel = channel;
    return channel;
}

void MixerSoundSystem::stopSlot(Slot& slot, uint64_t generation) {
    if (!slot.busy || slot.generation != generation) return;
    Mix_HaltChannel(slot.index);
    slot.busy = false;
    slot.channel.reset();
    slot.source.reset();
}

double MixerSoundSystem::slotPosition(const Slot& slot, uint64_t generation) const {
    if (slot.generation != generation || slot.passBytes == 0) return slot.lengthMs;
    const uint64_t consumed = slot.consumed.load(std::memory_order_relaxed);
    if (consumed >= static_cast<uint64_t>(slot.passBytes) * static_cast<uint64_t>(slot.passes))
        return slot.lengthMs;
    const uint64_t inPass = consumed % slot.passBytes;
    const double ms = static_cast<double>(inPass / static_cast<uint64_t>(frameBytes_)) * 1000.0 / frequency_;
    return std::min(slot.lengthMs, slot.offsetMs + ms);
}

void MixerSoundSystem::setSlotGain(Slot& slot, uint64_t generation, double volume) {
    if (slot.generation == generation) slot.gain.store(static_cast<float>(volume), std::memory_order_relaxed);
}

void MixerSoundSystem::queuePassEnds(int slotIndex, uint64_t generation, int passesDone) {
    std::lock_guard lock(notesMutex_);
    notes_.push_back({slotIndex, generation, passesDone});
}

void MixerSoundSystem::addToMix(Slot& slot, const int16_t* samples, size_t count, float gain) {
    if (slot.mixNumber != mixNumber_) {
        slot.mixNumber = mixNumber_;
        slot.mixAt = 0;
    }
    if (mixBus_.size() < slot.mixAt + count) mixBus_.resize(slot.mixAt + count, 0.0f);
    float* bus = mixBus_.data() + slot.mixAt;
    const float scale = gain / 32768.0f;
    for (size_t i = 0; i < count; ++i) bus[i] += static_cast<float>(samples[i]) * scale;
    slot.mixAt += count;
}

void MixerSoundSystem::finishMix(int16_t* out, size_t count) {
    if (mixBus_.size() < count) mixBus_.resize(count, 0.0f);
    float* bus = mixBus_.data();
    // Anything the mixer added itself (nothing, as every channel carries the bus effect).
    for (size_t i = 0; i < count; ++i) bus[i] += static_cast<float>(out[i]) / 32768.0f;
    limiter_.process(bus, count / static_cast<size_t>(outputChannels_));
    size_t i = 0;
    // Held to 16 bits (anything not a number as the lowest sample), then rounded to the
    // nearest, ties to even, as lrint rounds.
#ifdef __SSE2__
    const __m128 scale = _mm_set1_ps(32768.0f), lowest = _mm_set1_ps(-32768.0f), highest = _mm_set1_ps(32767.0f);
    auto held = [&](size_t at) {
        // max gives its second operand where the first is not a number.
        const __m128 v = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_loadu_ps(bus + at), scale), lowest), highest);
        return _mm_cvtps_epi32(v);
    };
    for (; i + 8 <= count; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(held(i), held(i + 4)));
#endif
    for (; i < count; ++i) {
        const float v = bus[i] * 32768.0f;
        out[i] = static_cast<int16_t>(std::lrint(!(v >= -32768.0f) ? -32768.0f : std::min(v, 32767.0f)));
    }
    std::fill(mixBus_.begin(), mixBus_.end(), 0.0f);
    ++mixNumber_;
}

void MixerSoundSystem::stopAll() {
    for (auto& s : slots_) {
        if (!s->busy) continue;
        auto ch = s->channel.lock();
        double pos = slotPosition(*s, s->generation);
        Mix_HaltChannel(s->index);
        s->busy = false;
        s->channel.reset();
        s->source.reset();
        if (ch) ch->haltedFromOutside(pos);
    }
}

void MixerSoundSystem::poll() {
    std::vector<PassNote> notes;
    {
        std::lock_guard lock(notesMutex_);
        notes.swap(notes_);
    }
    for (const auto& note : notes) {
        Slot& slot = *slots_[static_cast<size_t>(note.slot)];
        // A note of a channel that was stopped (or whose mixer channel plays something else
        // by now) is stale.
        while (slot.busy && slot.generation == note.generation && slot.passesReported < note.passesDone) {
            ++slot.passesReported;
            const bool last = slot.passesReported >= slot.passes;
            auto ch = slot.channel.lock();
            if (last) {
                Mix_HaltChannel(slot.index);  // already finished; waits for the mixer to let go
                slot.busy = false;
                slot.channel.reset();
                slot.source.reset();
            }
            // The handler may stop this channel or start others (possibly on this slot).
            if (ch) ch->passEnded(last);
        }
    }
}

}  // namespace platform
