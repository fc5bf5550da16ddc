#pragma once
// Where the stage sits in the picture the player sees. The stage is shown whole and keeps
// its proportions; on a phone screen of other proportions the visible area reaches beyond
// the stage on two sides (the game pushes its top and bottom controls out into that
// margin on tall phones). The desktop build shows exactly the stage.
#include "rt/device.h"

namespace platform {

struct FrameGeometry {
    int width = 640;  // the visible area, in stage units (= pixels of the rendered frame)
    int height = 1120;
    int stageX = 0;  // where the stage's origin lies in the frame
    int stageY = 0;

    // A point of the frame in stage coordinates, and back.
    double toStageX(double frameX) const { return frameX - stageX; }
    double toStageY(double frameY) const { return frameY - stageY; }
};

// The visible area of a device's screen (its pixel size, portrait) around a stage of the
// given size, with the same arithmetic as the game's display set-up: the longer side is
// the screen's proportion times the stage's other side, cut toward zero.
FrameGeometry frameGeometry(const rt::DeviceInfo& device, int stageWidth = 640, int stageHeight = 1120);

// The largest size of the frame's proportions that fits in a screen area, never above the
// frame's own size (a window of the stage at one screen pixel per stage unit at most).
struct WindowSize {
    int width;
    int height;
};
WindowSize fitWindow(const FrameGeometry& frame, int areaWidth, int areaHeight);

}  // namespace platform
