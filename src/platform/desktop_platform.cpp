/*
 * Assembles the services of a desktop run and wires them to one another. makeDesktopPlatform()
 * copies the settings and picks the clock first, since the seed, the sound and the service table
 * depend on them. The concrete objects stay in DesktopPlatform while rt::Services shares the same
 * ones, so what pollables() returns is what the game uses.
 */
#include "platform/desktop_platform.h"

#include <chrono>

#include "platform/mixer_sound.h"
#include "platform/phone_standins.h"
#include "rt/device.h"
#include "rt/virtual_sound.h"

namespace platform {

namespace {

// The sound system of a run without a sound device: positions and pass ends follow the
// clock exactly as they would be heard. It keeps no log (a long session would only grow it).
class SilentSoundSystem : public rt::RecordingSoundSystem {
public:
    using rt::RecordingSoundSystem::RecordingSoundSystem;
    void poll() override {
        rt::RecordingSoundSystem::poll();
        // Cleared after the base poll, so that anything logged during it goes too.
        clearLog();
    }
};

uint64_t seedFromTime() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

DesktopSound makeDesktopSound(const std::string& soundDir, std::shared_ptr<const rt::Clock> clock,
                              bool tryDevice) {
    DesktopSound out;
    if (tryDevice) {
        if (auto mixer = MixerSoundSystem::open(soundDir)) {
            out.system = mixer;
            // One object under two interfaces: polling it reaches the very system that plays.
            out.pollable = mixer;
            return out;
        }
    }
    // The clock is moved only here, once the mixer is ruled out; the mixer takes none.
    auto silent = std::make_shared<SilentSoundSystem>(std::move(clock), soundDir);
    out.system = silent;
    out.pollable = silent;
    out.silent = true;
    return out;
}

DesktopPlatform makeDesktopPlatform(const rt::Settings& settings, bool audio) {
    DesktopPlatform p;
    p.settings = std::make_shared<rt::Settings>(settings);
    std::shared_ptr<rt::Clock> clock;
    if (settings.virtualTime) {
        p.virtualClock = std::make_shared<rt::VirtualClock>(rt::RealClock().wallMs());
        clock = p.virtualClock;
    } else {
        p.realClock = std::make_shared<AdjustableRealClock>();
        clock = p.realClock;
    }
    // The seed goes into the shared copy, not the caller's settings, so readers of s.settings see
    // the one in use. It must be set before SeededRandom dereferences it below.
    if (!p.settings->seed) p.settings->seed = seedFromTime();
    p.http = std::make_shared<CurlHttpClient>(settings.caBundle);
    p.files = std::make_shared<rt::DiskFileSystem>(settings.dataDir, settings.assetDir);
    p.textLoader = std::make_shared<rt::FileTextLoader>(p.files);
    p.sound = makeDesktopSound(settings.assetDir + "/sounds", clock, audio && !settings.virtualTime);
    p.kvStore = std::make_shared<KeyValueFile>(p.files, settings.dataDir + "/" + kKeyValueFileName);
    p.browser = std::make_shared<DesktopBrowser>();
    auto device = rt::deviceProfile(settings.device, settings.language);
    // A device setting without a profile falls back to the desktop one in the same language,
    // because the result is dereferenced below.
    if (!device) device = rt::deviceProfile("desktop", settings.language);

    rt::Services& s = p.services;
    s.clock = clock;
    s.random = std::make_shared<rt::SeededRandom>(*p.settings->seed);
    s.http = p.http;
    s.files = p.files;
    s.textLoader = p.textLoader;
    s.sound = p.sound.system;
    s.kvStore = p.kvStore;
    s.browser = p.browser;
    s.device = std::make_shared<rt::DeviceInfo>(*device);
    s.settings = p.settings;
    // Comes last of the services because it reads the device profile stored just above.
    s.phone = makePhoneServices(*p.settings, *s.device);
    return p;
}

std::vector<std::shared_ptr<rt::Pollable>> DesktopPlatform::pollables() const {
    return {http, textLoader, sound.pollable};
}

}  // namespace platform
