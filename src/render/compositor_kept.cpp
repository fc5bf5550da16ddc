#include "render/compositor.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "render/compositor_parts.h"

// Turned and scaled pictures that come back to the same place: drawn on a clear buffer of
// their own by a drawing thread, kept, and laid down again as plain copies.

namespace render {

namespace {

using detail::bytesOf;
using detail::copySurface;
// Placed drawings are not kept past this many bytes (the fever's looping sparkles fit).
constexpr std::size_t kPlacedBudget = std::size_t(128) << 20;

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

const Compositor::Placed* Compositor::keptAt(const PlacedKey& key, const std::shared_ptr<const void>& source) {
    auto it = placed_.find(key);
    if (it == placed_.end()) return nullptr;
    if (it->second.source.lock() == source) {
        it->second.lastUse = pass_;
        return &it->second;
    }
    placedBytes_ -= it->second.bytes;  // of an earlier picture at the same address
    placed_.erase(it);
    return nullptr;
}

bool Compositor::sighting(const PlacedKey& key, std::size_t bytes) {
    // A drawing seen once is not kept: most never come again (a piece dragged about).
    if (auto [it, added] = sighted_.try_emplace(key, pass_); added || it->second == pass_) {
        it->second = pass_;
        return false;
    } else {
        sighted_.erase(it);
    }
    return placedBytes_ + bytes <= kPlacedBudget;
}

void Compositor::keepPlaced(const PlacedKey& key, const std::weak_ptr<const void>& source, const Made& drawn) {
    const std::size_t kept = drawn.pixels ? bytesOf(drawn.pixels.get()) : 0;
    if (placedBytes_ + kept > kPlacedBudget) return;
    Placed& p = placed_[key];
    placedBytes_ -= p.bytes;
    p.source = source;
    p.drawn.pixels.reset(drawn.pixels ? cairo_surface_reference(drawn.pixels.get()) : nullptr);
    p.drawn.x = drawn.x;
    p.drawn.y = drawn.y;
    p.bytes = kept;
    p.lastUse = pass_;
    placedBytes_ += kept;
}

Compositor::Made Compositor::drawKept(const TransformedPicture& picture) {
    const PixelRect& area = picture.reach();
    const int width = area.x1 - area.x0, height = area.y1 - area.y0;
    std::vector<uint32_t> clear(std::size_t(width) * std::size_t(height), 0u);
    {
        PixmanPtr dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, clear.data(), width * 4));
        if (!dst) return {};
        picture.draw(dst.get(), area.x0, area.y0, area);
    }
    // Kept without the clear pixels around it: laid over the frame they leave it as it is.
    auto at = [&](int x, int y) { return clear.data() + std::size_t(y) * std::size_t(width) + std::size_t(x); };
    PixelRect used{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = at(0, y);
        int x = 0;
        while (x < width && row[x] == 0) ++x;
        if (x == width) continue;
        int last = width - 1;
        while (row[last] == 0) --last;
        used = {std::min(used.x0, x), std::min(used.y0, y), std::max(used.x1, last + 1), y + 1};
    }
    Made out;
    out.made = true;
    if (used.empty()) return out;
    out.pixels = copySurface(at(used.x0, used.y0), used.x1 - used.x0, used.y1 - used.y0, width * 4);
    if (cairo_surface_status(out.pixels.get()) != CAIRO_STATUS_SUCCESS) return {};
    out.x = area.x0 + used.x0;
    out.y = area.y0 + used.y0;
    return out;
}

}  // namespace render
