/*
 * Holds pictures as premultiplied pixels and converts where colours come in or go out:
 * single-pixel access and fills take straight colour, while clone and copies into a transparent
 * bitmap move the stored values as they are. A bitmap that is not transparent gets its alpha
 * forced to 255 on these writes, before premultiplying. Edits made through the methods here end in
 * markChanged, so the version tells a holder of the picture that it has altered. Bitmap owns no
 * pixels: it shares a BitmapData, takes its bounds and touch area from it, and bumps its own
 * content version when the picture or the smoothing is swapped.
 */
#include "rt/bitmap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "rt/rasterizer.h"
#include "rt/runtime.h"

namespace rt {

// Adding 127 rounds to the nearest value: 0x80FF0000 gives (255 * 128 + 127) / 255 = 128, so
// 0x80800000. With alpha 0 the colour is lost for good.
uint32_t premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 0xFF) return argb;
    if (a == 0) return 0;
    auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (ch((argb >> 16) & 0xFF) << 16) | (ch((argb >> 8) & 0xFF) << 8) | ch(argb & 0xFF);
}

// Undoes premultiply as far as rounding allows; at alpha 1 a channel can only come back as 0 or
// 255. The cap at 255 matters for pixels whose channel exceeds their alpha, which would otherwise
// spill into the next channel.
uint32_t unpremultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 0xFF) return argb;
    if (a == 0) return 0;
    auto ch = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (ch((argb >> 16) & 0xFF) << 16) | (ch((argb >> 8) & 0xFF) << 8) | ch(argb & 0xFF);
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent) {
    // Checked before the sizes are turned into size_t, where a negative one would become huge.
    if (width < 1 || height < 1)
        throw std::invalid_argument("BitmapData: width and height must be at least 1");
    if (!transparent_) fillColor |= 0xFF000000u;
    pixels_.assign(std::size_t(width) * std::size_t(height), premultiply(fillColor));
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return unpremultiply(pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000u;
    pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = premultiply(argb);
    markChanged();
}

namespace {
struct IntRect {
    int x0, y0, x1, y1;
};
IntRect clipTo(const Rectangle& r, int w, int h) {
    auto fl = [](double v) { return std::isfinite(v) ? int(std::clamp(std::floor(v), -1e9, 1e9)) : 0; };
    IntRect ir{fl(r.x), fl(r.y), fl(r.x + r.width), fl(r.y + r.height)};
    ir.x0 = std::clamp(ir.x0, 0, w);
    ir.x1 = std::clamp(ir.x1, 0, w);
    ir.y0 = std::clamp(ir.y0, 0, h);
    ir.y1 = std::clamp(ir.y1, 0, h);
    return ir;
}
}  // namespace

void BitmapData::fillRect(const Rectangle& area, uint32_t argb) {
    if (disposed_) return;
    if (!transparent_) argb |= 0xFF000000u;
    uint32_t p = premultiply(argb);
    IntRect r = clipTo(area, width_, height_);
    for (int y = r.y0; y < r.y1; ++y) {
        std::fill(pixels_.begin() + std::ptrdiff_t(y) * width_ + r.x0,
                  pixels_.begin() + std::ptrdiff_t(y) * width_ + r.x1, p);
    }
    markChanged();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    if (disposed_) return nullptr;
    // The copy starts at version 1 and unlocked; only size, transparency and pixels carry over.
    auto c = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    c->pixels_ = pixels_;
    return c;
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint) {
    if (disposed_ || source.disposed_) return;
    IntRect s = clipTo(sourceRect, source.width_, source.height_);
    // What clipping took off the source's left or top moves the destination by as much: a source x
    // of -2 sent to 10 starts at source column 0 and lands on column 12.
    int dx0 = int(std::floor(destPoint.x)) + (s.x0 - int(std::floor(sourceRect.x)));
    int dy0 = int(std::floor(destPoint.y)) + (s.y0 - int(std::floor(sourceRect.y)));
    for (int sy = s.y0; sy < s.y1; ++sy) {
        int dy = dy0 + (sy - s.y0);
        if (dy < 0 || dy >= height_) continue;
        for (int sx = s.x0; sx < s.x1; ++sx) {
            int dx = dx0 + (sx - s.x0);
            if (dx < 0 || dx >= width_) continue;
            uint32_t v = source.pixels_[std::size_t(sy) * std::size_t(source.width_) + std::size_t(sx)];
            // Straight colour is recovered before alpha is forced, so half-clear red 0x80800000
            // lands as 0xFFFF0000 and not as a dark red.
            if (!transparent_) v = premultiply(unpremultiply(v) | 0xFF000000u);
            pixels_[std::size_t(dy) * std::size_t(width_) + std::size_t(dx)] = v;
        }
    }
    markChanged();
}

void BitmapData::draw(const DisplayObject& source, const Matrix* matrix, const Rectangle* clip) {
    if (disposed_) return;
    Runtime* rt = Runtime::currentOrNull();
    if (!rt || !rt->services().rasterizer) return;
    rt->services().rasterizer->draw(*this, source, matrix ? *matrix : Matrix{}, clip);
    markChanged();
}

void BitmapData::dispose() {
    disposed_ = true;
    width_ = height_ = 0;
    // clear alone keeps the capacity; shrink_to_fit asks for the memory back.
    pixels_.clear();
    pixels_.shrink_to_fit();
    markChanged();
}

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing)
    : data_(std::move(data)), smoothing_(smoothing) {}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
    if (data == data_) return;
    data_ = std::move(data);
    bumpContentVersion();
}

void Bitmap::setSmoothing(bool on) {
    if (on == smoothing_) return;
    smoothing_ = on;
    bumpContentVersion();
}

Rectangle Bitmap::localContentBounds() const {
    // A disposed picture counts as none, which also makes the hit test below fail.
    if (!data_ || data_->disposed()) return {};
    return data_->rect();
}

// A bitmap is touched over its whole rectangle, transparent pixels included.
bool Bitmap::hitTestLocalContent(double x, double y, bool) const {
    Rectangle r = localContentBounds();
    return !r.isEmpty() && r.contains(x, y);
}

}  // namespace rt
