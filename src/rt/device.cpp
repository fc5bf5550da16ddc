#include "rt/device.h"

namespace rt {

std::optional<DeviceInfo> deviceProfile(std::string_view name, std::string_view language) {
    DeviceInfo d;
    d.profile = std::string(name);
    d.language = std::string(language);
    d.runtimeVersion = "1.0.0";
    if (name == "desktop") {
        // The desktop build: a window of the stage's size on an ordinary monitor.
        d.manufacturer = "kinoko desktop";
        d.os = "Linux";
        d.screenWidth = 1920;
        d.screenHeight = 1080;
        d.dpi = 96;
    } else if (name == "ios") {
        // A current tall phone (19.5:9).
        d.manufacturer = "Apple iOS";
        d.os = "iOS 17.2";
        d.screenWidth = 1179;
        d.screenHeight = 2556;
        d.dpi = 460;
    } else if (name == "android") {
        d.manufacturer = "Android Linux";
        d.os = "Android 13";
        d.screenWidth = 1080;
        d.screenHeight = 2400;
        d.dpi = 420;
    } else {
        return std::nullopt;
    }
    return d;
}

}  // namespace rt
