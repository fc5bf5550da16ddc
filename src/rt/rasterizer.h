#pragma once
// Drawing a display object into a bitmap (share pictures, cached renders). Implemented by
// the renderer and set in the Services record; with none set, drawing does nothing.
#include "rt/geometry.h"

namespace rt {

class BitmapData;
class DisplayObject;

class Rasterizer {
public:
    virtual ~Rasterizer() = default;
    // Draws `source` and its descendants into `target` through `m` (source space to
    // target pixels), limited to `clip` (target pixels) when given.
    virtual void draw(BitmapData& target, const DisplayObject& source, const Matrix& m,
                      const Rectangle* clip) = 0;
};

}  // namespace rt
