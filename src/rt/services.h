#pragma once
// What the platform gives the runtime and the game: one record of service objects, filled
// by the platform at start-up (desktop: SDL/curl/files; tests: the virtual implementations)
// and reached through rt::Runtime::current().services().
#include <memory>

namespace rt {

class Clock;          // rt/clock.h
class Random;         // rt/random.h
class HttpClient;     // rt/http.h
class FileSystem;     // rt/files.h
class TextLoader;     // rt/text_loader.h
class SoundSystem;    // rt/sound.h
class KeyValueStore;  // rt/kv_store.h
class Browser;        // rt/browser.h
class TextLayout;     // rt/text_layout.h
class Rasterizer;     // rt/rasterizer.h
class Library;        // rt/library.h
class ImageCodec;     // rt/image_codec.h
struct DeviceInfo;    // rt/device.h
struct Settings;      // rt/settings.h
struct PhoneServices; // rt/phone.h

struct Services {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Random> random;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<FileSystem> files;
    std::shared_ptr<TextLoader> textLoader;
    std::shared_ptr<SoundSystem> sound;
    std::shared_ptr<KeyValueStore> kvStore;
    std::shared_ptr<Browser> browser;
    std::shared_ptr<TextLayout> textLayout;
    std::shared_ptr<Rasterizer> rasterizer;
    std::shared_ptr<Library> library;
    std::shared_ptr<ImageCodec> imageCodec;
    std::shared_ptr<DeviceInfo> device;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<PhoneServices> phone;  // the phone's own parts; empty where there are none
};

}  // namespace rt
