#pragma once
// The platform of the tests: every service virtual, deterministic and inspectable: a
// virtual clock, a seeded random source, scripted HTTP, real files in a test folder with
// injectable free space and failures, a text loader completing on the next poll, a
// recording sound system, an in-memory key-value store, a recording browser and the fixed
// text layout (no rasterizer, no clip library). The typed pointers let a test script
// replies, inject failures or read the logs; `services` is what the runtime is built from,
// and pollables() are what it must poll.
#include <memory>
#include <vector>

#include "rt/clock.h"
#include "rt/device.h"
#include "rt/pollable.h"
#include "rt/random.h"
#include "rt/services.h"
#include "rt/settings.h"
#include "rt/virtual_browser.h"
#include "rt/virtual_files.h"
#include "rt/virtual_http.h"
#include "rt/virtual_kv_store.h"
#include "rt/virtual_sound.h"
#include "rt/virtual_text_loader.h"

namespace rt {

struct VirtualOptions {
    // settings.dataDir is the app's storage folder (a fresh temporary folder when empty);
    // settings.assetDir the install folder (the build's asset folder when empty; sounds
    // are measured from its sounds/ folder); device, language and seed (1 when unset) as
    // given. The copy in the services has virtualTime set.
    Settings settings;
    double wallStartMs = 1798761600000.0;  // 2027-01-01 UTC
};

struct VirtualPlatform {
    Services services;
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<SeededRandom> random;
    std::shared_ptr<ScriptedHttp> http;
    std::shared_ptr<VirtualFileSystem> files;
    std::shared_ptr<FileTextLoader> textLoader;
    std::shared_ptr<RecordingSoundSystem> sound;
    std::shared_ptr<MemoryKeyValueStore> kvStore;
    std::shared_ptr<RecordingBrowser> browser;

    // The services that deliver work at the runtime's poll (HTTP, text loads, pass ends).
    std::vector<std::shared_ptr<Pollable>> pollables() const;
};

VirtualPlatform makeVirtualPlatform(const VirtualOptions& options = {});
Services makeVirtualServices(const VirtualOptions& options = {});

// Every service in a record that implements Pollable, for the runtime to register.
std::vector<std::shared_ptr<Pollable>> pollableServices(const Services& services);

// The build's asset folder: KINOKO_ASSET_DIR from the environment, else the build's own.
std::string defaultAssetDir();

}  // namespace rt
