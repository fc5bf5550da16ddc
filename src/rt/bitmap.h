#pragma once
// Bitmaps: BitmapData is a plain buffer of premultiplied ARGB32 pixels (row-major, no
// padding); Bitmap shows one by shared reference, so many views share one cached picture.
#include <cstdint>
#include <memory>
#include <vector>

#include "rt/display_object.h"
#include "rt/geometry.h"

namespace rt {

class BitmapData {
public:
    // A width or height below 1 throws std::invalid_argument. fillColor is straight
    // 0xAARRGGBB; a bitmap that is not transparent keeps every pixel opaque.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }

    // The premultiplied pixels, width * height of them. After writing through pixels(),
    // call markChanged() so views and caches notice.
    std::vector<uint32_t>& pixels() { return pixels_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    void markChanged() { ++version_; }
    uint64_t version() const { return version_; }

    // Straight (not premultiplied) 0xAARRGGBB; outside the bitmap reads 0 and writes nothing.
    uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, uint32_t argb);
    // 0xRRGGBB of the straight colour.
    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

    void fill(uint32_t argb) { fillRect(rect(), argb); }
    void fillRect(const Rectangle& area, uint32_t argb);
    std::shared_ptr<BitmapData> clone() const;
    // Copies a rectangle of `source` to destPoint, replacing the pixels (no blending).
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint);

    // Draws a display object through the runtime's rasterizer (nothing when there is none
    // or the bitmap was disposed).
    void draw(const DisplayObject& source, const Matrix* matrix = nullptr, const Rectangle* clip = nullptr);

    // Frees the pixels; the bitmap is then 0 by 0 and every operation does nothing.
    void dispose();
    bool disposed() const { return disposed_; }

    // Views are not told of pixel changes while locked (kept for the game's one-time lock
    // of its cached pictures; the version still changes).
    void lock() { locked_ = true; }
    void unlock() { locked_ = false; }
    bool locked() const { return locked_; }

private:
    int width_;
    int height_;
    bool transparent_;
    bool disposed_ = false;
    bool locked_ = false;
    uint64_t version_ = 1;
    std::vector<uint32_t> pixels_;
};

// Converts between straight and premultiplied 0xAARRGGBB.
uint32_t premultiply(uint32_t argb);
uint32_t unpremultiply(uint32_t argb);

// A view of one BitmapData at its pixel size, its top-left corner on the origin. It takes
// no input itself (a touch goes to its container).
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false);

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> data);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool on);
    const Bitmap* asBitmap() const override { return this; }

    Rectangle localContentBounds() const override;
    bool hitTestLocalContent(double x, double y, bool shapeFlag) const override;

private:
    std::shared_ptr<BitmapData> data_;
    bool smoothing_;
};

}  // namespace rt
