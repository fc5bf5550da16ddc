/*
 * Puts an invisible rectangle into a clip as its hit area and takes it out again. _remove undoes
 * what _start set up: the place among the children, the drawing and the hit area.
 */
#include "shell/dummy_sprite.h"

#include <algorithm>

void DummySprite::_start(rt::MovieClip& user, double positionX, double positionY, double _width,
                         double _height, int layerIndex) {
    auto self = rt::sharedFrom(this);
    // Keeps the index valid: 5 in a clip with 2 children becomes 2, on top of both.
    user.addChildAt(self, std::clamp(layerIndex, 0, user.numChildren()));
    graphics().beginFill(0xFFFFFF);
    graphics().drawRect(positionX, positionY, _width, _height);
    graphics().endFill();
    setVisible(false);
    user.setHitArea(self);
}

void DummySprite::_remove() {
    rt::DisplayObjectContainer* p = parent();
    if (!p) return;
    rt::MovieClip* clip = p->asMovieClip();
    if (!clip) return;
    auto self = rt::sharedFrom(this);  // the parent lets go of it below
    clip->removeChild(*this);
    graphics().clear();
    // The clip may have been given another hit area since; only this sprite's own is cleared.
    if (clip->hitArea().get() == this) clip->setHitArea(nullptr);
}
