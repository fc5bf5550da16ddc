#pragma once
// The invisible touch region of a scrolled list: one white rectangle, never shown, that
// serves as the hit area of the clip it is given to, so a finger anywhere over the list
// (the gaps between its lines included) takes hold of it.
#include "rt/movie_clip.h"
#include "rt/sprite.h"

class DummySprite : public rt::Sprite {
public:
    // Goes into `user` at child position layerIndex (0: beneath everything), draws the
    // rectangle, hides itself and becomes the user's hit area. The default rectangle runs
    // from 100 units left of and above the user's origin, 840 by 1160 units. Each call adds
    // its rectangle to what is drawn already (the measure clears it through _remove).
    // Must be held by a shared pointer.
    void _start(rt::MovieClip& user, double positionX = -100, double positionY = -100, double _width = 840,
                double _height = 1160, int layerIndex = 0);
    // When its parent is a timeline clip: leaves it, clears the drawing, and stops being the
    // parent's hit area. Without a parent nothing happens.
    void _remove();
};
