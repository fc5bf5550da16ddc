#pragma once
// What the game may know of the device: the facts its banner requests, install
// registration, share and push set-up read. The desktop build plays as one of three
// profiles; isDesktop() is the one place that says "this is the desktop build".
#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct DeviceInfo {
    std::string profile = "desktop";  // "desktop", "ios" or "android"
    std::string manufacturer;         // contains "iOS" on iOS, "Android" on Android
    std::string os;
    std::string language = "ja";  // language code
    int screenWidth = 0;          // pixels, portrait
    int screenHeight = 0;
    double dpi = 0;
    std::string runtimeVersion;

    bool isDesktop() const { return profile == "desktop"; }
};

// The facts of a profile by name, with the given language; nothing for an unknown name.
std::optional<DeviceInfo> deviceProfile(std::string_view name, std::string_view language = "ja");

}  // namespace rt
