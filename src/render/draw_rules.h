#pragma once
// What the compositor draws and where, shared with the damage tracker, which must agree
// with it on every object that shows and on the pixels it can touch.
#include "rt/display_object.h"
#include "rt/geometry.h"

namespace rt {
class Graphics;
}

namespace render {

// Masks inside masks inside masks... a tree that masks itself ends here.
constexpr int kMaxDepth = 256;

// A transform Cairo can draw through: finite and not flattened to a line or a point.
bool drawable(const rt::Matrix& m);
// A colour transform that lets nothing show.
bool transparent(const rt::ColorTransform& ct);
// The raster scale for vector shapes and text shown through `m`: the next eighth of an
// octave up from the scale they are shown at.
double rasterScale(const rt::Matrix& m);
// Whether the object draws anything itself (a bitmap, text, a vector drawing).
bool hasOwnContent(const rt::DisplayObject& obj);
// Drawn things in a sub-tree, counted up to `limit`.
int countDrawn(const rt::DisplayObject& obj, int limit);
// Whether a container is drawn as one picture (see setDrawnAsOne): asked to be, with no
// mask on it or anywhere inside (its insides are drawn on a picture of their own, where a
// mask from outside has no place).
bool drawnAsOne(const rt::DisplayObject& obj);
// Whether a container shown with `ct` is painted as one layer with the alpha of `ct`
// (more than one drawn thing inside, fading), its insides then drawn at full alpha; one
// drawn as one picture is too, whatever its alpha.
bool paintsAsLayer(const rt::DisplayObject& obj, const rt::ColorTransform& ct);
// Where a mask is drawn: in its own place when it is in the masked object's tree; a mask
// that is on no display list stands in the masked object's parent space.
rt::Matrix maskMatrix(const rt::DisplayObject& obj, const rt::Matrix& m, const rt::Matrix* parentM,
                      const rt::DisplayObject& mask);

}  // namespace render
