// Turned and scaled pictures drawn straight onto the frame: any part of the frame drawn by itself (a band
// of rows cut anywhere, the tiles drawn again, a buffer of its own laid over the frame, the
// parts where a turned picture samples anything but clear pixels) has the pixels of the
// whole drawing there, and the drawing lands where Cairo draws it.
#include "render/transformed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "render/compositor.h"
#include "render/render.h"
#include "render_fixture.h"
#include "rt/sprite.h"

namespace {

struct Unref {
    void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using Image = std::unique_ptr<pixman_image_t, Unref>;

constexpr int kWidth = 320, kHeight = 480;

// Pixels of every alpha, opaque and clear runs among them, premultiplied.
std::vector<uint32_t> picture(std::mt19937& rng, int w, int h) {
    std::vector<uint32_t> p(std::size_t(w) * std::size_t(h));
    for (uint32_t& px : p) {
        uint32_t a = rng() % 256;
        if (rng() % 4 == 0) a = 255;
        if (rng() % 5 == 0) a = 0;
        px = a << 24 | (rng() % (a + 1)) << 16 | (rng() % (a + 1)) << 8 | (rng() % (a + 1));
    }
    return p;
}

std::vector<uint32_t> backdrop() {
    std::vector<uint32_t> f(std::size_t(kWidth) * kHeight);
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    return f;
}

Image over(std::vector<uint32_t>& pixels, int w, int h) {
    return Image(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pixels.data(), w * 4));
}

struct Case {
    rt::Matrix m;
    int x0 = 0, y0 = 0;
    double scale = 1, alpha = 1;
};

Case randomCase(std::mt19937& rng) {
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    Case c;
    const int kind = int(rng() % 4);  // upright, flipped, turned, turned and sheared
    double sx = real(0.2, 2.5), sy = rng() % 2 ? sx : real(0.2, 2.5);
    if (kind == 1) sx = -sx;
    const double turn = kind >= 2 ? real(-M_PI, M_PI) : 0;
    c.m = rt::Matrix::translation(real(-60, kWidth + 20), real(-60, kHeight + 20)) * rt::Matrix::rotation(turn) *
          rt::Matrix::scaling(sx, sy);
    if (kind < 2) c.m.b = c.m.c = 0;
    if (kind == 3) c.m.c += real(-0.4, 0.4);
    c.scale = std::exp2(int(rng() % 9) / 8.0 - 0.5);
    c.x0 = int(rng() % 5) - 2;
    c.y0 = int(rng() % 5) - 2;
    c.alpha = rng() % 3 == 0 ? real(0.05, 1) : 1;
    return c;
}

TEST(TransformedPicture, AnyPartDrawnAloneHasThePixelsOfTheWhole) {
    std::mt19937 rng(11);
    int drawn = 0;
    for (int round = 0; round < 400; ++round) {
        const int w = 1 + int(rng() % 120), h = 1 + int(rng() % 120);
        std::vector<uint32_t> pixels = picture(rng, w, h);
        const render::ImageView source{reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, w, h,
                                       w * 4};
        // Clear around a round shape now and then, as most pictures are.
        if (rng() % 2) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (std::hypot((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5) > 0.45) pixels[std::size_t(y) * w + x] = 0;
        }
        const Case c = randomCase(rng);
        render::TransformedPicture t, cut;
        if (t.prepare(source, c.m, c.x0, c.y0, c.scale, c.alpha, kWidth, kHeight) !=
            render::TransformedPicture::Fit::lands)
            continue;
        // The same, leaving out where it samples only clear pixels.
        const std::vector<render::RowSpan> rows = render::rowSpansOf(source);
        ASSERT_EQ(cut.prepare(source, c.m, c.x0, c.y0, c.scale, c.alpha, kWidth, kHeight, &rows),
                  render::TransformedPicture::Fit::lands);
        ++drawn;
        std::vector<uint32_t> whole = backdrop(), parts = backdrop(), kept = backdrop();
        t.draw(over(whole, kWidth, kHeight).get(), 0, 0, {0, 0, kWidth, kHeight});

        // In bands of rows, each cut in two at a column, the cuts anywhere across it.
        {
            Image frame = over(parts, kWidth, kHeight);
            const int bands = 2 + int(rng() % 6);
            for (int b = 0; b < bands; ++b) {
                const int top = kHeight * b / bands, bottom = kHeight * (b + 1) / bands;
                const int split = int(rng() % kWidth);
                cut.draw(frame.get(), 0, 0, {0, top, split, bottom});
                cut.draw(frame.get(), 0, 0, {split, top, kWidth, bottom});
            }
        }
        // On a clear buffer of its own the size of where it lands, laid over the frame.
        {
            const render::PixelRect& r = t.reach();
            const int bw = r.x1 - r.x0, bh = r.y1 - r.y0;
            std::vector<uint32_t> buffer(std::size_t(bw) * std::size_t(bh), 0u);
            cut.draw(over(buffer, bw, bh).get(), r.x0, r.y0, r);
            pixman_image_composite32(PIXMAN_OP_OVER, over(buffer, bw, bh).get(), nullptr,
                                     over(kept, kWidth, kHeight).get(), 0, 0, 0, 0, r.x0, r.y0, bw, bh);
        }
        std::size_t differ = 0, outside = 0;
        const std::vector<uint32_t> before = backdrop();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::size_t i = std::size_t(y) * kWidth + std::size_t(x);
                if (whole[i] != parts[i] || whole[i] != kept[i]) ++differ;
                const render::PixelRect& r = t.reach();
                if ((x < r.x0 || x >= r.x1 || y < r.y0 || y >= r.y1) && whole[i] != before[i]) ++outside;
            }
        }
        EXPECT_EQ(differ, 0u) << "round " << round;
        EXPECT_EQ(outside, 0u) << "round " << round << ": drawn past where it lands";
    }
    EXPECT_GT(drawn, 300);
}

// Drawn where Cairo draws the same picture through the same transform, to within a step of
// rounding: the right way round, on the same half pixel, the edges as soft.
TEST(TransformedPicture, LandsWhereCairoDrawsIt) {
    std::mt19937 rng(5);
    const int w = 40, h = 30;
    // A smooth picture, so rounding moves a colour by a step or two at most.
    std::vector<uint32_t> pixels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = 255 - uint32_t(3 * y), r = uint32_t(x * 6) * a / 255, g = uint32_t(y * 8) * a / 255;
            pixels[std::size_t(y) * w + std::size_t(x)] = a << 24 | r << 16 | g << 8 | (a / 2);
        }
    const render::ImageView source{reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4};
    for (int round = 0; round < 40; ++round) {
        Case c = randomCase(rng);
        c.m.tx = std::fmod(std::fabs(c.m.tx), 200) + 60;
        c.m.ty = std::fmod(std::fabs(c.m.ty), 300) + 60;
        render::TransformedPicture t;
        ASSERT_EQ(t.prepare(source, c.m, c.x0, c.y0, c.scale, c.alpha, kWidth, kHeight),
                  render::TransformedPicture::Fit::lands);
        std::vector<uint32_t> ours(std::size_t(kWidth) * kHeight, 0xFF204060u), cairos = ours;
        t.draw(over(ours, kWidth, kHeight).get(), 0, 0, {0, 0, kWidth, kHeight});
        {
            render::SurfacePtr frame(cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(cairos.data()), CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4));
            render::SurfacePtr pic(cairo_image_surface_create_for_data(source.data, CAIRO_FORMAT_ARGB32, w, h, w * 4));
            render::ContextPtr cr(cairo_create(frame.get()));
            cairo_matrix_t cm;
            cairo_matrix_init(&cm, c.m.a, c.m.b, c.m.c, c.m.d, c.m.tx, c.m.ty);
            cairo_set_matrix(cr.get(), &cm);
            cairo_scale(cr.get(), 1 / c.scale, 1 / c.scale);
            cairo_set_source_surface(cr.get(), pic.get(), c.x0, c.y0);
            cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BILINEAR);
            if (c.m.b == 0 && c.m.c == 0) {
                cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
                cairo_rectangle(cr.get(), c.x0, c.y0, w, h);
                cairo_clip(cr.get());
            }
            cairo_paint_with_alpha(cr.get(), c.alpha);
        }
        // Cairo cuts the faintest edge of a sheared picture a pixel short now and then.
        int off = 0, painted = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            int d = 0;
            for (int shift : {24, 16, 8, 0})
                d = std::max(d, std::abs(render_test::channel(ours[i], shift) - render_test::channel(cairos[i], shift)));
            off += d > 4;
            painted += cairos[i] != 0xFF204060u;
        }
        EXPECT_GT(painted, 50) << "round " << round;
        EXPECT_LE(off, 8) << "round " << round;
    }
}

// Drawn into a bitmap through a clip of whole pixels, a turned picture has inside the clip
// the pixels it has drawn whole, and leaves the rest as it was.
TEST(TransformedPicture, AClippedDrawingIsTheWholeOneInsideTheClip) {
    render::CairoRasterizer rasterizer;
    auto piece = std::make_shared<rt::Bitmap>(render_test::solid(90, 60, 0xFFE04080u), true);
    piece->bitmapData()->fillRect({10, 10, 30, 20}, 0x80204080u);
    const rt::Matrix m = rt::Matrix::translation(70.3, 40.6) * rt::Matrix::rotation(0.5) * rt::Matrix::scaling(1.3, 0.9);
    rt::BitmapData whole(200, 160, true, 0xFF336699u), clipped(200, 160, true, 0xFF336699u);
    rasterizer.draw(whole, *piece, m, nullptr);
    const rt::Rectangle clip{40, 30, 90, 70};
    rasterizer.draw(clipped, *piece, m, &clip);
    int inside = 0, changed = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool in = x >= 40 && x < 130 && y >= 30 && y < 100;
            const uint32_t p = clipped.getPixel32(x, y);
            if (in) {
                EXPECT_EQ(p, whole.getPixel32(x, y)) << x << "," << y;
                inside += p != 0xFF336699u;
            } else {
                changed += p != 0xFF336699u;
            }
        }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(changed, 0);
}

}  // namespace
