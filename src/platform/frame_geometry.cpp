/*
 * Works out the visible area around the stage and the window size that holds it. frameGeometry()
 * only ever widens one side beyond the stage and centres the stage in it; fitWindow() then shrinks
 * that frame to an area, never enlarging it.
 */
#include "platform/frame_geometry.h"

#include <algorithm>
#include <cmath>

namespace platform {

FrameGeometry frameGeometry(const rt::DeviceInfo& device, int stageWidth, int stageHeight) {
    FrameGeometry g;
    g.width = stageWidth;
    g.height = stageHeight;
    int w = std::min(device.screenWidth, device.screenHeight);  // the game plays in portrait
    int h = std::max(device.screenWidth, device.screenHeight);
    if (device.isDesktop() || w <= 0) return g;
    const double screen = static_cast<double>(h) / w;
    const double stage = static_cast<double>(stageHeight) / stageWidth;
    if (screen > stage) {
        // A 1080x2400 screen gives 2400 / 1080 * 640, cut to 1422, and so a stageY of 151.
        g.height = static_cast<int>(screen * stageWidth);
    } else if (screen < stage) {
        g.width = static_cast<int>(static_cast<double>(w) / h * stageHeight);
    }
    g.stageX = (g.width - stageWidth) / 2;
    g.stageY = (g.height - stageHeight) / 2;
    return g;
}

WindowSize fitWindow(const FrameGeometry& frame, int areaWidth, int areaHeight) {
    double scale = 1.0;
    if (areaWidth > 0 && areaHeight > 0) {
        // A 640x1120 frame in a 1920x1040 area is limited by height: scale 0.9286, window
        // 594x1040.
        scale = std::min({1.0, static_cast<double>(areaWidth) / frame.width,
                          static_cast<double>(areaHeight) / frame.height});
    }
    // The small allowance keeps a side that fits exactly from losing a pixel to rounding.
    return {std::max(1, static_cast<int>(std::floor(frame.width * scale + 1e-6))),
            std::max(1, static_cast<int>(std::floor(frame.height * scale + 1e-6)))};
}

}  // namespace platform
