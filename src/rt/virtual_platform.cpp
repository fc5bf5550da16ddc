/*
 * Builds a complete set of test services from one options record. makeVirtualPlatform fills in
 * missing settings, creates the services in dependency order, and then puts the same shared
 * objects into the Services record, so a test acting on a typed pointer affects what the runtime
 * uses. pollableServices later finds the ones that need polling.
 */
#include "rt/virtual_platform.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "rt/browser.h"
#include "rt/files.h"
#include "rt/fixed_text_layout.h"
#include "rt/http.h"
#include "rt/kv_store.h"
#include "rt/sound.h"
#include "rt/text_loader.h"

namespace rt {

std::string defaultAssetDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("KINOKO_ASSET_DIR"); env && *env) return env;
#ifdef KINOKO_ASSET_DIR
    return KINOKO_ASSET_DIR;
#else
    return "assets";
#endif
}

namespace {
std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kinoko-virtual-XXXXXX").string();
    // mkdtemp creates the folder and writes the chosen name over the X characters in pattern, so
    // the string must be a modifiable copy.
    if (mkdtemp(pattern.data()) == nullptr)
        return (std::filesystem::temp_directory_path() / "kinoko-virtual").string();
    return pattern;
}

template <class T>
void addIfPollable(std::vector<std::shared_ptr<Pollable>>& out, const std::shared_ptr<T>& p) {
    // The cast gives null for a service that is absent or does not implement Pollable, and both
    // are left out.
    if (auto q = std::dynamic_pointer_cast<Pollable>(p)) out.push_back(std::move(q));
}
}  // namespace

VirtualPlatform makeVirtualPlatform(const VirtualOptions& options) {
    auto settings = std::make_shared<Settings>(options.settings);
    // This has to be read before dataDir is filled in, because only a folder made here may be
    // deleted with the file system.
    const bool ownFolder = settings->dataDir.empty();
    if (ownFolder) settings->dataDir = makeTempDir();
    if (settings->assetDir.empty()) settings->assetDir = defaultAssetDir();
    if (!settings->seed) settings->seed = 1;
    settings->virtualTime = true;

    VirtualPlatform p;
    p.clock = std::make_shared<VirtualClock>(options.wallStartMs);
    p.random = std::make_shared<SeededRandom>(*settings->seed);
    p.http = std::make_shared<ScriptedHttp>(p.clock);
    p.files = std::make_shared<VirtualFileSystem>(settings->dataDir, settings->assetDir);
    if (ownFolder) p.files->removeStorageWhenDone();
    p.textLoader = std::make_shared<FileTextLoader>(p.files);
    p.sound = std::make_shared<RecordingSoundSystem>(p.clock, settings->assetDir + "/sounds");
    p.kvStore = std::make_shared<MemoryKeyValueStore>();
    p.browser = std::make_shared<RecordingBrowser>();
    auto device = deviceProfile(settings->device, settings->language);
    // An unknown device name falls back to the desktop profile, still with the requested language.
    if (!device) device = deviceProfile("desktop", settings->language);

    Services& s = p.services;
    s.clock = p.clock;
    s.random = p.random;
    s.http = p.http;
    s.files = p.files;
    s.textLoader = p.textLoader;
    s.sound = p.sound;
    s.kvStore = p.kvStore;
    s.browser = p.browser;
    s.textLayout = std::make_shared<FixedTextLayout>();
    s.device = std::make_shared<DeviceInfo>(*device);
    s.settings = settings;
    return p;
}

Services makeVirtualServices(const VirtualOptions& options) {
    // The typed pointers go away here; the record's own shared pointers keep the services alive.
    return makeVirtualPlatform(options).services;
}

std::vector<std::shared_ptr<Pollable>> pollableServices(const Services& s) {
    std::vector<std::shared_ptr<Pollable>> out;
    addIfPollable(out, s.http);
    addIfPollable(out, s.textLoader);
    addIfPollable(out, s.sound);
    addIfPollable(out, s.files);
    addIfPollable(out, s.kvStore);
    addIfPollable(out, s.browser);
    return out;
}

std::vector<std::shared_ptr<Pollable>> VirtualPlatform::pollables() const {
    return pollableServices(services);
}

}  // namespace rt
