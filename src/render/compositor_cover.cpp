#include "render/compositor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/compositor_parts.h"
#include "render/damage.h"
#include "render/draw_rules.h"

// What hides what on the frame's tiles: the opaque picture that takes the place of what is
// drawn before it, a picture of one colour, and the parts of the dirty tiles a plain copy
// is laid inside.

namespace render {

namespace {

using detail::outside;
using detail::ColorSplit;
using detail::split;

// A picture smaller than this (pixels) is not looked at as covering what lies beneath.
constexpr double kMinOccluderPixels = 64 * 64;

}  // namespace

bool Compositor::takeCover(DamageTracker::Cover& out) {
    if (cover_.path.empty()) return false;
    out = std::move(cover_);
    cover_ = DamageTracker::Cover{};
    return true;
}

void Compositor::findOccluder(const rt::DisplayObject& obj, const rt::Matrix& m, const rt::ColorTransform& ct,
                              std::vector<const rt::DisplayObject*>& path) {
    // Walked as drawNode draws, into what is painted straight onto the frame only: a
    // masked or fading tree is painted through a layer, where nothing covers the frame.
    if (!drawable(m) || transparent(ct) || int(path.size()) >= kMaxDepth || obj.mask() ||
        paintsAsLayer(obj, ct)) {
        return;
    }
    path.push_back(&obj);
    // Drawing over the underlay: only what is drawn over it hides anything.
    const bool counts = part_ != Part::over || occPast_;
    const rt::Graphics* g = counts && m.b == 0 && m.c == 0 ? obj.ownGraphics() : nullptr;
    const Raster* raster = g && !g->empty() ? rasters_.find(&obj) : nullptr;
    if (raster && raster->picture && double(raster->x1 - raster->x0) * (raster->y1 - raster->y0) >= kMinOccluderPixels) {
        const ColorSplit cs = split(ct);
        const double scale = rasterScale(m);
        double bx0, by0, bx1, by1;
        // Its picture as this frame will find it, laid down as a plain copy.
        if (cs.alpha >= 1 && cs.pixels.isIdentity() && m.a == scale && m.d == scale &&
            rasterBox(obj, m, scale, bx0, by0, bx1, by1) &&
            raster->current(obj, scale, int(bx0), int(by0), int(bx1), int(by1))) {
            const double dx = m.tx + bx0, dy = m.ty + by0;
            Picture& picture = *raster->picture;
            // The whole tiles inside a part of it (a tile cut by the frame's edge counts
            // whole where the part inside the frame is covered).
            const int t = DamageTracker::kTile;
            auto up = [t](int v) { return v <= 0 ? 0 : (v + t - 1) / t * t; };
            auto down = [t](int v, int edge) { return v >= edge ? edge : v / t * t; };
            auto tilesOf = [&](const PixelRect& o) {
                const int x0 = int(dx) + o.x0, y0 = int(dy) + o.y0, x1 = int(dx) + o.x1, y1 = int(dy) + o.y1;
                return PixelRect{up(x0), up(y0), down(x1, frameWidth_), down(y1, frameHeight_)};
            };
            const auto size = [](const PixelRect& r) {
                return r.empty() ? 0.0 : double(r.x1 - r.x0) * (r.y1 - r.y0);
            };
            const int w = cairo_image_surface_get_width(picture.surface.get());
            const int h = cairo_image_surface_get_height(picture.surface.get());
            const bool onPixels =
                std::floor(dx) == dx && std::floor(dy) == dy && std::fabs(dx) < 1e6 && std::fabs(dy) < 1e6;
            // Its opaque part is looked for only if, all opaque, it would be taken.
            const double most = onPixels ? size(tilesOf(PixelRect{0, 0, w, h})) : 0;
            if (most > 0 && (most * 4 >= size(occluder_.area) || most * 2 >= size(cover_.tiles))) {
                const PixelRect& o = opaqueArea(picture);
                const PixelRect tiles = tilesOf(o);
                const bool hides = !o.empty() && size(tiles) > 0;
                // A later one hides more of what is drawn before it: it is taken unless
                // it is much the smaller.
                if (hides && size(tiles) * 4 >= size(occluder_.area)) {
                    occluder_.object = &obj;
                    occluder_.area = tiles;
                    occluder_.path.assign(path.begin(), path.end());
                }
                // For the damage of the frames after this one: the same, but a smaller
                // one drawn later is taken only if it hides half as much (what lies
                // beneath a popup's panel changes; what lies on it seldom does).
                if (hides && size(tiles) * 2 >= size(cover_.tiles)) {
                    cover_.owner = obj.weak_from_this();
                    cover_.path.assign(path.begin(), path.end());
                    cover_.tiles = tiles;
                }
            }
        }
    }
    if (const rt::DisplayObjectContainer* c = obj.asContainer()) {
        for (const auto& child : c->children()) {
            if (!child->visible() || child->maskedObject()) continue;
            const Way way = part_ == Part::over && !occPast_ ? partWay(*child, occDepth_) : Way::off;
            if (way == Way::split) occPast_ = true;
            if (way == Way::down) ++occDepth_;
            // A tree off the tiles drawn again covers none of them.
            if (const PixelRect* area = cull_->treeArea(*child); !area || cull_->touches(*area))
                findOccluder(*child, m * child->matrix(), ct.concatInner(child->colorTransform()), path);
            if (way == Way::down) occPast_ = true;
        }
    }
    path.pop_back();
}

const PixelRect& Compositor::opaqueArea(Picture& picture) {
    if (picture.opaqueKnown) return picture.opaque;
    picture.opaqueKnown = true;
    cairo_surface_t* s = picture.surface.get();
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    if (!data || w < 1 || h < 1) return picture.opaque;
    // The largest rectangle of fully opaque pixels: row by row, the run of opaque pixels
    // above each column, and the widest rectangle under those heights. Columns of one
    // height side by side are taken as one (a panel's rows are mostly one long run), and a
    // row where nothing opaque ends is passed over, so a picture as large as the frame is
    // scanned in a moment.
    std::vector<int> height(std::size_t(w), 0);
    struct Bar {
        int x, height;  // where it starts, and how high it stands
    };
    std::vector<Bar> stack;
    double best = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + std::ptrdiff_t(y) * stride);
        int any = 0;
        for (int x = 0; x < w; ++x) {
            height[std::size_t(x)] = (row[x] >> 24) == 0xFF ? height[std::size_t(x)] + 1 : 0;
            any |= height[std::size_t(x)];
        }
        if (!any) continue;
        stack.clear();
        for (int x = 0; x <= w;) {
            const int hx = x < w ? height[std::size_t(x)] : 0;
            int end = x + 1;
            while (end < w && height[std::size_t(end)] == hx) ++end;
            int from = x;
            while (!stack.empty() && stack.back().height >= hx) {
                const Bar top = stack.back();
                stack.pop_back();
                if (double(top.height) * (x - top.x) > best) {
                    best = double(top.height) * (x - top.x);
                    picture.opaque = {top.x, y + 1 - top.height, x, y + 1};
                }
                from = top.x;
            }
            stack.push_back({from, hx});
            x = end;
        }
    }
    return picture.opaque;
}

void Compositor::findSolid(Picture& picture) {
    if (picture.solidKnown) return;
    picture.solidKnown = true;
    cairo_surface_t* s = picture.surface.get();
    cairo_surface_flush(s);
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    if (!data || w < 1 || h < 1) return;
    // Every pixel clear or of the one colour (most pictures fail at their first soft edge),
    // and those of the colour filling their bounds.
    uint32_t colour = 0;
    PixelRect box{w, h, 0, 0};
    int64_t count = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            if (p == 0) continue;
            if (colour == 0) colour = p;
            if (p != colour) return;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
            ++count;
        }
    }
    // All clear (a touch pad's or a button's invisible hit area): lays nothing.
    picture.clear = colour == 0;
    if (colour == 0 || count != int64_t(box.x1 - box.x0) * (box.y1 - box.y0)) return;
    picture.solid = box;
    picture.solidPixel = colour;
}

bool Compositor::hidden(const PixelRect& a) const {
    // Drawn again only where the opaque picture drawn later lays down its own pixels.
    for (const PixelRect& r : outside(a, occluder_.area)) {
        if (!r.empty() && cull_->touches(r)) return false;
    }
    return true;
}

bool Compositor::cutRects(const PixelRect& area, bool beneath, std::vector<PixelRect>& out) const {
    out.clear();
    for (const PixelRect& r : *cut_) {
        const PixelRect in{std::max(r.x0, area.x0), std::max(r.y0, area.y0), std::min(r.x1, area.x1),
                           std::min(r.y1, area.y1)};
        if (in.empty()) continue;
        if (beneath) {
            for (const PixelRect& piece : outside(in, occluder_.area)) {
                if (!piece.empty()) out.push_back(piece);
            }
            continue;
        }
        out.push_back(in);
    }
    return !out.empty();
}

}  // namespace render
