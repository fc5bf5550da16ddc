/*
 * Decides from an object tree and the transforms passed in whether something shows, at what scale
 * it is rastered, when a container is painted as one layer and where a mask lands. Nothing is
 * remembered between calls. The layer choice builds on the others: a container drawn as one
 * picture is taken first, then drawn things are counted, stopping at two.
 */
#include "render/draw_rules.h"

#include <algorithm>
#include <cmath>

#include "rt/bitmap.h"
#include "rt/sprite.h"
#include "rt/text_field.h"

namespace render {

bool drawable(const rt::Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty) && std::fabs(m.determinant()) > 1e-12;
}

bool transparent(const rt::ColorTransform& ct) {
    // Written as "not greater than", so a NaN counts as nothing showing.
    return !(ct.alphaMultiplier > 0) && !(ct.alphaOffset > 0);
}

double rasterScale(const rt::Matrix& m) {
    double s = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    if (!(s > 0) || !std::isfinite(s)) return 1;
    // For a scale of 1.5, log2 times 8 is about 4.68, rounded up to 5, giving 2^0.625 or about
    // 1.54. The 1e-4 keeps rounding noise on an exact step from jumping to the next.
    double step = std::ceil(std::log2(s) * 8 - 1e-4) / 8;
    return std::exp2(std::clamp(step, -5.0, 4.0));
}

bool hasOwnContent(const rt::DisplayObject& obj) {
    if (const rt::Bitmap* bitmap = obj.asBitmap()) {
        return bitmap->bitmapData() && !bitmap->bitmapData()->disposed();
    }
    if (obj.asTextField()) return true;
    const rt::Graphics* g = obj.ownGraphics();
    return g && !g->empty();
}

int countDrawn(const rt::DisplayObject& obj, int limit) {
    int n = hasOwnContent(obj) ? 1 : 0;
    if (const rt::DisplayObjectContainer* c = obj.asContainer()) {
        for (const auto& child : c->children()) {
            if (n >= limit) break;
            // The child gets what is left of the limit, so the walk ends early; objects serving as
            // masks are not counted.
            if (child->visible() && !child->maskedObject()) n += countDrawn(*child, limit - n);
        }
    }
    return n;
}

namespace {
bool unmaskedInside(const rt::DisplayObject& obj, int depth) {
    if (depth >= kMaxDepth || obj.mask() || obj.maskedObject()) return false;
    if (const rt::DisplayObjectContainer* c = obj.asContainer()) {
        for (const auto& child : c->children()) {
            if (!unmaskedInside(*child, depth + 1)) return false;
        }
    }
    return true;
}
}  // namespace

bool drawnAsOne(const rt::DisplayObject& obj) {
    const rt::DisplayObjectContainer* c = obj.asContainer();
    if (!c || !c->drawnAsOne() || obj.mask()) return false;
    for (const auto& child : c->children()) {
        if (!unmaskedInside(*child, 1)) return false;
    }
    return true;
}

bool paintsAsLayer(const rt::DisplayObject& obj, const rt::ColorTransform& ct) {
    if (drawnAsOne(obj)) return true;
    // Two overlapping things each at half alpha would cover 75% where they meet; one layer keeps
    // them at 50%.
    return obj.asContainer() && ct.alphaOffset == 0 && ct.alphaMultiplier < 1 && countDrawn(obj, 2) >= 2;
}

namespace {
const rt::DisplayObject* topOf(const rt::DisplayObject& obj) {
    const rt::DisplayObject* top = &obj;
    while (top->parent()) top = top->parent();
    return top;
}
}  // namespace

rt::Matrix maskMatrix(const rt::DisplayObject& obj, const rt::Matrix& m, const rt::Matrix* parentM,
                      const rt::DisplayObject& mask) {
    if (mask.parent() && topOf(mask) == topOf(obj)) {
        // Undoing the object's whole path leaves root to device, which the mask's own path then
        // follows.
        rt::Matrix rootToDevice = m * obj.concatenatedMatrix().inverted();
        return rootToDevice * mask.concatenatedMatrix();
    }
    const rt::Matrix base = parentM ? *parentM : m * obj.matrix().inverted();
    return base * (mask.parent() ? mask.concatenatedMatrix() : mask.matrix());
}

}  // namespace render
