#pragma once
// The services of a desktop run: real files in the app's storage folder and the build's
// asset folder, libcurl HTTP, SDL2_mixer sound (silent on the clock when no audio device
// opens, or when the run is on virtual time), the key-value file, xdg-open for pages, the
// device profile and the settings. The desktop counterpart of rt::makeVirtualPlatform.
#include <memory>
#include <string>
#include <vector>

#include "platform/curl_http.h"
#include "platform/desktop_browser.h"
#include "platform/kv_file.h"
#include "rt/clock.h"
#include "rt/files.h"
#include "rt/pollable.h"
#include "rt/random.h"
#include "rt/services.h"
#include "rt/settings.h"
#include "rt/sound.h"
#include "rt/virtual_text_loader.h"

namespace platform {

// The system's clocks, which a demo script can move on to act out time spent away: both
// the monotonic and the wall clock jump together, as they do for a phone left in a pocket.
class AdjustableRealClock : public rt::Clock {
public:
    double nowMs() const override { return real_.nowMs() + skippedMs_; }
    double wallMs() const override { return real_.wallMs() + skippedMs_; }
    rt::LocalTime local(double wallMs) const override { return real_.local(wallMs); }
    void skip(double ms) {
        if (ms > 0) skippedMs_ += ms;
    }

private:
    rt::RealClock real_;
    double skippedMs_ = 0;
};

struct DesktopSound {
    std::shared_ptr<rt::SoundSystem> system;
    std::shared_ptr<rt::Pollable> pollable;  // delivers the pass ends
    bool silent = false;                     // no device: nothing is heard, times follow the clock
};

// The mixer on whatever device SDL opens when tryDevice is set, else (or when none opens)
// the silent system whose passes follow `clock`.
DesktopSound makeDesktopSound(const std::string& soundDir, std::shared_ptr<const rt::Clock> clock,
                              bool tryDevice);

// The name of the platform key-value file in the storage folder.
inline constexpr const char* kKeyValueFileName = "platform_store.txt";

struct DesktopPlatform {
    rt::Services services;
    std::shared_ptr<rt::Settings> settings;
    // Exactly one of the two clocks is set.
    std::shared_ptr<AdjustableRealClock> realClock;
    std::shared_ptr<rt::VirtualClock> virtualClock;
    std::shared_ptr<CurlHttpClient> http;
    std::shared_ptr<rt::DiskFileSystem> files;
    std::shared_ptr<rt::FileTextLoader> textLoader;
    DesktopSound sound;
    std::shared_ptr<KeyValueFile> kvStore;
    std::shared_ptr<DesktopBrowser> browser;

    // The services that deliver work at the runtime's poll (HTTP, text loads, pass ends).
    std::vector<std::shared_ptr<rt::Pollable>> pollables() const;
};

// Builds the services from resolved settings (folders filled in). Sound tries the audio
// device unless the run is on virtual time (the mixer would run on the wall clock while the
// game's clock races ahead) or `audio` is false.
DesktopPlatform makeDesktopPlatform(const rt::Settings& settings, bool audio = true);

}  // namespace platform
