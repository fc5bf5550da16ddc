#include "rt/stage.h"

#include <cmath>

namespace rt {

Stage::Stage(Runtime* runtime) : runtime_(runtime) {
    setName("stage");
    // The stage is on itself, so what is added to it is on the stage.
    stage_ = this;
}

void Stage::setStageSize(double width, double height) {
    stageWidth_ = width;
    stageHeight_ = height;
}

void Stage::setFrameRate(double fps) {
    if (!(fps > 0)) fps = 0;
    frameRate_ = fps;
    if (fps > 0) lastActiveFrameRate_ = fps;
}

void Stage::setDisplaySize(double width, double height) {
    displayWidth_ = width;
    displayHeight_ = height;
}

}  // namespace rt
