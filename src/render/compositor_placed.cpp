#include "render/compositor.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "render/compositor_parts.h"

// Turned and scaled pictures: drawn on a clear frame of their own by a drawing thread, and
// kept where they come back to the same place.

namespace render {

namespace {

using detail::bytesOf;
using detail::copySurface;
using detail::paintSurface;

// Placed drawings are not kept past this many bytes (the fever's looping sparkles fit).
constexpr std::size_t kPlacedBudget = std::size_t(128) << 20;
// The spare pixels kept around where a placed drawing can reach (sampling and
// anti-aliasing reach half a pixel past the picture's edge).
constexpr int kPlacedMargin = 2;

}  // namespace

bool Compositor::PlacedKey::operator==(const PlacedKey& o) const {
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    return source == o.source && version == o.version && bits(a) == bits(o.a) && bits(b) == bits(o.b) &&
           bits(c) == bits(o.c) && bits(d) == bits(o.d) && bits(tx) == bits(o.tx) && bits(ty) == bits(o.ty) &&
           bits(alpha) == bits(o.alpha) && bits(scale) == bits(o.scale) && x0 == o.x0 && y0 == o.y0 &&
           width == o.width && height == o.height;
}

std::size_t Compositor::PlacedHash::operator()(const PlacedKey& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(reinterpret_cast<uintptr_t>(k.source));
    mix(k.version);
    for (double v : {k.a, k.b, k.c, k.d, k.tx, k.ty, k.alpha, k.scale}) mix(std::bit_cast<uint64_t>(v));
    mix(uint64_t(uint32_t(k.x0)) << 32 | uint32_t(k.y0));
    mix(uint64_t(uint32_t(k.width)) << 32 | uint32_t(k.height));
    return std::size_t(h);
}

const Compositor::Placed* Compositor::sighting(const PlacedKey& key, const std::shared_ptr<const void>& source,
                                               bool& keep) {
    keep = false;
    if (auto it = placed_.find(key); it != placed_.end()) {
        if (it->second.source.lock() == source) {
            it->second.lastUse = pass_;
            return &it->second;
        }
        placedBytes_ -= it->second.bytes;  // of an earlier picture at the same address
        placed_.erase(it);
    }
    // A drawing seen once is not kept: most never come again (a piece dragged about).
    if (auto [it, added] = sighted_.try_emplace(key, pass_); added || it->second == pass_) {
        it->second = pass_;
        return nullptr;
    } else {
        sighted_.erase(it);
    }
    keep = placedBytes_ < kPlacedBudget;
    return nullptr;
}

void Compositor::keepPlaced(const PlacedKey& key, const std::weak_ptr<const void>& source, ClearDrawing& drawing) {
    const std::size_t kept = drawing.pixels ? bytesOf(drawing.pixels.get()) : 0;
    if (placedBytes_ + kept > kPlacedBudget) return;
    Placed& p = placed_[key];
    placedBytes_ -= p.bytes;
    p.source = source;
    p.pixels.reset(drawing.pixels ? cairo_surface_reference(drawing.pixels.get()) : nullptr);
    p.x = drawing.x;
    p.y = drawing.y;
    p.bytes = kept;
    p.lastUse = pass_;
    placedBytes_ += kept;
}

bool Compositor::drawOnClear(uint32_t* clear, int width, int height, cairo_surface_t* surface,
                             const rt::Matrix& m, int x0, int y0, double scale, double alpha, ClearDrawing& out) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    // Where it can land on the frame.
    const double w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const rt::Rectangle reach = m.transformRect({x0 / scale, y0 / scale, w / scale, h / scale});
    if (!std::isfinite(reach.x + reach.y + reach.width + reach.height)) return false;
    const double rx0 = std::max(0.0, std::floor(reach.x) - kPlacedMargin);
    const double ry0 = std::max(0.0, std::floor(reach.y) - kPlacedMargin);
    const double rx1 = std::min(double(width), std::ceil(reach.right()) + kPlacedMargin);
    const double ry1 = std::min(double(height), std::ceil(reach.bottom()) + kPlacedMargin);
    if (!(rx1 > rx0) || !(ry1 > ry0)) return false;
    const PixelRect area{int(rx0), int(ry0), int(rx1), int(ry1)};

    // Drawn on a clear frame of the same size, exactly as it would be drawn on the frame.
    const std::size_t rowPixels = std::size_t(area.x1 - area.x0);
    auto at = [&](int x, int y) { return clear + std::size_t(y) * std::size_t(width) + std::size_t(x); };
    for (int y = area.y0; y < area.y1; ++y) std::fill_n(at(area.x0, y), rowPixels, 0u);
    {
        SurfacePtr frame(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(clear),
                                                             CAIRO_FORMAT_ARGB32, width, height, width * 4));
        ContextPtr context(cairo_create(frame.get()));
        paintSurface(context.get(), surface, m, x0, y0, scale, alpha);
        context.reset();
        cairo_surface_flush(frame.get());
    }
    // The margin stays clear unless the drawing reached further than reckoned: then it
    // is not kept.
    for (int x = area.x0; x < area.x1; ++x) {
        if ((area.y0 > 0 && *at(x, area.y0) != 0) || (area.y1 < height && *at(x, area.y1 - 1) != 0))
            return false;
    }
    for (int y = area.y0; y < area.y1; ++y) {
        if ((area.x0 > 0 && *at(area.x0, y) != 0) || (area.x1 < width && *at(area.x1 - 1, y) != 0))
            return false;
    }
    // Kept without the clear pixels around it: laid over the frame they leave it as it is.
    PixelRect used{area.x1, area.y1, area.x0, area.y0};
    for (int y = area.y0; y < area.y1; ++y) {
        const uint32_t* row = at(0, y);
        int x = area.x0;
        while (x < area.x1 && row[x] == 0) ++x;
        if (x == area.x1) continue;
        int last = area.x1 - 1;
        while (row[last] == 0) --last;
        used = {std::min(used.x0, x), std::min(used.y0, y), std::max(used.x1, last + 1), y + 1};
    }
    out = ClearDrawing{};
    if (used.empty()) return true;
    out.pixels = copySurface(at(used.x0, used.y0), used.x1 - used.x0, used.y1 - used.y0, width * 4);
    if (cairo_surface_status(out.pixels.get()) != CAIRO_STATUS_SUCCESS) return false;
    out.x = used.x0;
    out.y = used.y0;
    return true;
}

}  // namespace render
