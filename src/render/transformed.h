#pragma once
// A picture drawn through a transform that is not a plain copy: scaled, turned, or at a
// fraction of a pixel. It is sampled bilinearly through the inverse of the transform (by
// our own loops onto premultiplied ARGB, by pixman onto anything else), each pixel of the
// frame from the picture alone (none depends on where the drawing starts or stops), so any
// part of the frame drawn by itself (a band of rows, the dirty tiles, a buffer of its own)
// has the pixels of the whole drawing there.
//
// Upright, the picture's edge is the geometric edge of its rectangle, anti-aliased, and
// the sampling runs on to the edge pixels, so scaled pictures keep solid borders and
// pictures laid side by side show no seams. Turned, the sampling itself softens the edge.
#include <cairo.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "render/damage.h"
#include "rt/geometry.h"

namespace render {

// An image surface's pixels as Cairo holds them.
struct ImageView {
    unsigned char* data = nullptr;
    cairo_format_t format = CAIRO_FORMAT_ARGB32;
    int width = 0, height = 0, stride = 0;
    static ImageView of(cairo_surface_t* s);
};

// The columns [from, to) of a row of a picture outside which it is clear (from == to: all
// of the row is).
struct RowSpan {
    int from = 0, to = 0;
};
// The spans of every row of the picture `source`.
std::vector<RowSpan> rowSpansOf(const ImageView& source);

class TransformedPicture {
public:
    enum class Fit {
        lands,    // on the frame
        nowhere,  // it changes no pixel of the frame
        unfit,    // not drawn this way: other than premultiplied ARGB, or too large for
                  // pixman's fixed-point numbers
    };
    // The picture `source`, whose pixel (0, 0) sits at raster pixel (x0, y0) of an object
    // drawn through `m` at raster scale `scale`, with `alpha`, onto a frame of width x height
    // pixels.
    // `rows` (the picture's row spans, when known) lets a turned picture leave out the parts
    // of the frame where it samples only clear pixels.
    Fit prepare(const ImageView& source, const rt::Matrix& m, int x0, int y0, double scale, double alpha,
                int width, int height, const std::vector<RowSpan>* rows = nullptr);
    // The frame pixels it may change.
    const PixelRect& reach() const { return reach_; }
    bool turned() const { return !upright_; }
    // Draws the part inside `within` (frame pixels) onto `dst`, whose pixel (0, 0) is frame
    // pixel (dx, dy). Threads may draw parts of one picture at once.
    void draw(pixman_image_t* dst, int dx, int dy, const PixelRect& within) const;

private:
    // A turned picture's pixels inside `part` onto a premultiplied ARGB frame part.
    void drawTurned(uint32_t* dst, int stride, int dx, int dy, const PixelRect& part) const;
    // An upright picture's pixels inside `part` onto a premultiplied ARGB frame part.
    void drawUpright(uint32_t* dst, int stride, int dx, int dy, const PixelRect& part) const;

    ImageView source_;
    pixman_transform_t transform_{};  // frame pixels less origin_ to picture pixels
    int originX_ = 0, originY_ = 0;
    PixelRect reach_;
    bool upright_ = true;
    double alpha_ = 1;
    double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;  // upright: its rectangle on the frame
    // Turned, when its clear parts are known: for each strip of kStripRows rows of the reach
    // from its top, the columns [from, to) where it may land.
    std::vector<RowSpan> strips_;
};

}  // namespace render
