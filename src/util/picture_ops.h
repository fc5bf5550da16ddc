#pragma once
// The pieces the helper classes share: drawing into a new bitmap, cutting a bitmap into
// tiles, the tint of the silhouettes and the brightness change, the colour texts, and the
// walk over every timeline clip of a tree. Each exists once here; the game-facing helpers
// (Tutility, Utility, MyUtil, Sutility) only pick their arguments.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "rt/bitmap.h"
#include "rt/geometry.h"

namespace rt {
class DisplayObject;
class MovieClip;
}  // namespace rt

namespace util_detail {

// A new bitmap of width by height pixels (each cut toward zero), filled with `fill`
// (straight 0xAARRGGBB), into which `source` is drawn in its own coordinates through `m`,
// limited to `clip` when given. A size below one pixel throws std::invalid_argument.
std::shared_ptr<rt::BitmapData> drawIntoNew(const rt::DisplayObject& source, double width, double height,
                                            bool transparent, uint32_t fill, const rt::Matrix& m,
                                            const rt::Rectangle* clip = nullptr);

// The region (x, y, width, height) of the source's own coordinates, scaled by `scale`,
// into a new bitmap of width * scale by height * scale pixels.
std::shared_ptr<rt::BitmapData> drawRegion(const rt::DisplayObject& source, double x, double y, double width,
                                           double height, double scale, bool transparent, uint32_t fill);

// A new transparent bitmap of the scaled size, cleared to transparent white, with the
// source drawn scaled (smoothed or not).
std::shared_ptr<rt::BitmapData> resizeBitmap(const std::shared_ptr<rt::BitmapData>& source, double scale,
                                             bool smoothing);

// nx by ny equal tiles, row by row from the top left, each a new transparent bitmap shown
// smoothed and placed at the tile's offset within the source.
std::vector<std::shared_ptr<rt::Bitmap>> sliceBitmap(const rt::BitmapData& source, int nx, int ny);

// The colour text of the game ("0x422100") as 0xRRGGBB; text that is no number reads 0.
uint32_t colorFromText(std::string_view text);

// Multipliers 1 - lightness, offsets channel * lightness, alpha multiplier 1, offset 0:
// 1 paints the picture flat in the colour with its own alpha, 0 is the normal look.
rt::ColorTransform tintTransform(uint32_t rgb, double lightness);

// Depth first, the parent before its children, children in index order; the child count
// is read anew at each step, so clips that a visit adds or removes are taken into account.
// Containers that are no timeline clips are passed through; other objects are skipped.
void forEachClip(rt::DisplayObject& top, bool includeTop, const std::function<void(rt::MovieClip&)>& visit);

}  // namespace util_detail
