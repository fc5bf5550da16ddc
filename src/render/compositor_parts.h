#pragma once
// What the compositor's parts share: the small helpers of drawing a picture, with Cairo or
// by pixman, onto the frame.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "render/compositor.h"

namespace render::detail {

inline std::size_t bytesOf(cairo_surface_t* s) {
    return std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(cairo_image_surface_get_height(s));
}

inline cairo_matrix_t toCairo(const rt::Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

// The part of a colour transform baked into pixels, and the alpha left for painting.
struct ColorSplit {
    rt::ColorTransform pixels;
    double alpha = 1;
};

inline ColorSplit split(const rt::ColorTransform& ct) {
    ColorSplit s{ct, 1};
    if (ct.alphaOffset == 0 && ct.alphaMultiplier <= 1) {
        s.alpha = std::max(0.0, ct.alphaMultiplier);
        s.pixels.alphaMultiplier = 1;
    }
    return s;
}

// The parts of `a` outside `o`: left and right whole, above and below between them.
inline std::array<PixelRect, 4> outside(const PixelRect& a, const PixelRect& o) {
    if (std::max(a.x0, o.x0) >= std::min(a.x1, o.x1) || std::max(a.y0, o.y0) >= std::min(a.y1, o.y1))
        return {a, PixelRect{}, PixelRect{}, PixelRect{}};
    return {PixelRect{a.x0, a.y0, std::min(a.x1, o.x0), a.y1},
            PixelRect{std::max(a.x0, o.x1), a.y0, a.x1, a.y1},
            PixelRect{std::max(a.x0, o.x0), a.y0, std::min(a.x1, o.x1), std::min(a.y1, o.y0)},
            PixelRect{std::max(a.x0, o.x0), std::max(a.y0, o.y1), std::min(a.x1, o.x1), a.y1}};
}

// Another Cairo surface over the same pixels, for a thread of its own: Cairo keeps state in
// a surface it samples, so threads do not share one.
inline SurfacePtr wrapView(const ImageView& v) {
    return SurfacePtr(cairo_image_surface_create_for_data(v.data, v.format, v.width, v.height, v.stride));
}

// Copies the 32-bit pixels of `r` (rows top..bottom of it only) from one frame-sized buffer
// to another, each with its own row length in bytes.
inline void copyRows(unsigned char* dst, int dstStride, const unsigned char* src, int srcStride, const PixelRect& r,
                     int top, int bottom) {
    if (r.x1 <= r.x0) return;
    for (int y = std::max(r.y0, top); y < std::min(r.y1, bottom); ++y)
        std::memcpy(dst + std::ptrdiff_t(y) * dstStride + std::ptrdiff_t(r.x0) * 4,
                    src + std::ptrdiff_t(y) * srcStride + std::ptrdiff_t(r.x0) * 4, std::size_t(r.x1 - r.x0) * 4);
}

// A new surface holding a copy of width x height pixels.
SurfacePtr copySurface(const void* pixels, int width, int height, int stride);
SurfacePtr copySurface(const rt::BitmapData& data);

// Paints a surface whose pixel (0, 0) sits at raster pixel (x0, y0) of an object drawn
// through `m` at raster scale `scale`, and leaves the context's matrix and source clear.
// Upright, the picture's edge is the geometric edge of its rectangle (anti-aliased) and the
// sampling runs on to the edge pixels, so scaled pictures keep solid borders and pictures
// laid side by side show no seams. Turned, the sampling itself softens the edge (clipping a
// turned rectangle would cost a mask per picture).
void paintSurface(cairo_t* cr, cairo_surface_t* surface, const rt::Matrix& m, int x0, int y0, double scale,
                  double alpha);

}  // namespace render::detail
