#pragma once
// The stage: the root of the display list, 640 by 1120 units, with the frame rate (0 while
// the app is suspended: timers and platform events go on, frames stop), the size of the
// display it is shown on, how it is scaled there, and where the pointer is.
#include <string>

#include "rt/display_object.h"

namespace rt {

class Runtime;

enum class ScaleMode { showAll, exactFit, noBorder, noScale };

class Stage : public DisplayObjectContainer {
public:
    static constexpr double kDefaultWidth = 640;
    static constexpr double kDefaultHeight = 1120;
    static constexpr double kDefaultFrameRate = 24;

    explicit Stage(Runtime* runtime = nullptr);

    Runtime* runtime() const { return runtime_; }

    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    void setStageSize(double width, double height);

    // Frames a second; 0 suspends frames (steps 3 to 5 of the tick). Negative and NaN
    // values become 0.
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);
    // The last frame rate above 0 (the pace kept while suspended).
    double lastActiveFrameRate() const { return lastActiveFrameRate_; }

    // The size of the window or screen, in pixels, that shows the stage.
    double displayWidth() const { return displayWidth_; }
    double displayHeight() const { return displayHeight_; }
    void setDisplaySize(double width, double height);
    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    // Where the stage sits in the display when it does not fill it ("" centres it).
    const std::string& align() const { return align_; }
    void setAlign(std::string a) { align_ = std::move(a); }
    // The drawing quality the game asks for ("low", "medium", "high"); the renderer reads it.
    const std::string& quality() const { return quality_; }
    void setQuality(std::string q) { quality_ = std::move(q); }

    // The pointer's current stage position (moved by delivered input), and whether the
    // pointer is over the stage at all.
    double pointerX() const { return pointerX_; }
    double pointerY() const { return pointerY_; }
    bool pointerPresent() const { return pointerPresent_; }
    void setPointer(double x, double y, bool present) {
        pointerX_ = x;
        pointerY_ = y;
        pointerPresent_ = present;
    }

    // The whole stage area is the stage's own content: a touch that hits nothing else
    // targets the stage.
    Rectangle localContentBounds() const override { return {}; }

private:
    friend class Runtime;  // lets go of the stage when it goes
    Runtime* runtime_;
    double stageWidth_ = kDefaultWidth;
    double stageHeight_ = kDefaultHeight;
    double frameRate_ = kDefaultFrameRate;
    double lastActiveFrameRate_ = kDefaultFrameRate;
    double displayWidth_ = kDefaultWidth;
    double displayHeight_ = kDefaultHeight;
    ScaleMode scaleMode_ = ScaleMode::showAll;
    std::string align_;
    std::string quality_ = "high";
    double pointerX_ = 0;
    double pointerY_ = 0;
    bool pointerPresent_ = false;
};

}  // namespace rt
