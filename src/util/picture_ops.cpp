/*
 * Draws display objects into new bitmaps, cuts bitmaps into tiles, builds colour tints and walks
 * clip trees. drawRegion and resizeBitmap only work out a size and a matrix and leave the drawing
 * to drawIntoNew. Nothing is kept between calls, and the returned bitmaps are new objects.
 */
#include "util/picture_ops.h"

#include "rt/display_object.h"
#include "rt/movie_clip.h"
#include "rt/number.h"

namespace util_detail {

std::shared_ptr<rt::BitmapData> drawIntoNew(const rt::DisplayObject& source, double width, double height,
                                            bool transparent, uint32_t fill, const rt::Matrix& m,
                                            const rt::Rectangle* clip) {
    auto bitmap =
        std::make_shared<rt::BitmapData>(rt::toInt32(width), rt::toInt32(height), transparent, fill);
    bitmap->draw(source, &m, clip);
    return bitmap;
}

std::shared_ptr<rt::BitmapData> drawRegion(const rt::DisplayObject& source, double x, double y, double width,
                                           double height, double scale, bool transparent, uint32_t fill) {
    // The region's corner must reach the origin before the scaling. For x = 10 and scale 2, a
    // source x of 10 lands on 0 and 15 lands on 10.
    const rt::Matrix m = rt::Matrix::scaling(scale, scale) * rt::Matrix::translation(-x, -y);
    return drawIntoNew(source, width * scale, height * scale, transparent, fill, m);
}

std::shared_ptr<rt::BitmapData> resizeBitmap(const std::shared_ptr<rt::BitmapData>& source, double scale,
                                             bool smoothing) {
    // Drawn through a view so the renderer honours the smoothing of the copy.
    rt::Bitmap view(source, smoothing);
    // The source is dereferenced for its size, so it must not be null.
    return drawIntoNew(view, source->width() * scale, source->height() * scale, true, 0x00FFFFFF,
                       rt::Matrix::scaling(scale, scale));
}

std::vector<std::shared_ptr<rt::Bitmap>> sliceBitmap(const rt::BitmapData& source, int nx, int ny) {
    std::vector<std::shared_ptr<rt::Bitmap>> tiles;
    if (nx <= 0 || ny <= 0) return tiles;
    // The tile size is cut to whole pixels: 100 pixels in 3 columns give tiles of 33, and the last
    // pixel column belongs to no tile.
    const int w = rt::toInt32(static_cast<double>(source.width()) / nx);
    const int h = rt::toInt32(static_cast<double>(source.height()) / ny);
    for (int row = 0; row < ny; ++row) {
        for (int col = 0; col < nx; ++col) {
            auto tile = std::make_shared<rt::BitmapData>(w, h, true, 0x00000000);
            tile->copyPixels(source, {double(col * w), double(row * h), double(w), double(h)}, {0, 0});
            auto picture = std::make_shared<rt::Bitmap>(tile, true);
            picture->setPosition(col * w, row * h);
            tiles.push_back(std::move(picture));
        }
    }
    return tiles;
}

uint32_t colorFromText(std::string_view text) {
    return rt::toUint32(rt::stringToNumber(text));
}

rt::ColorTransform tintTransform(uint32_t rgb, double lightness) {
    rt::ColorTransform ct;
    // Each channel moves from its own value toward the colour's. With 0xFF8000 and 0.5 the
    // multipliers are 0.5 and the offsets 127.5, 64 and 0.
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 - lightness;
    ct.redOffset = ((rgb >> 16) & 0xFF) * lightness;
    ct.greenOffset = ((rgb >> 8) & 0xFF) * lightness;
    ct.blueOffset = (rgb & 0xFF) * lightness;
    ct.alphaMultiplier = 1;
    ct.alphaOffset = 0;
    return ct;
}

void forEachClip(rt::DisplayObject& top, bool includeTop, const std::function<void(rt::MovieClip&)>& visit) {
    // includeTop matters for the starting object only; the recursion below passes true for every
    // container it enters.
    if (includeTop)
        if (rt::MovieClip* clip = top.asMovieClip()) visit(*clip);
    rt::DisplayObjectContainer* container = top.asContainer();
    if (!container) return;
    for (int i = 0; i < container->numChildren(); ++i) {
        // Held while visited: a frame script may take it off its parent.
        std::shared_ptr<rt::DisplayObject> child = container->getChildAt(i);
        if (child->asContainer()) forEachClip(*child, true, visit);
    }
}

}  // namespace util_detail
