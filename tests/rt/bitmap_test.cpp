/*
 * Checks the pixel store, the way it gets drawn into, and the display object that shows it,
 * against literal pixel values. Pixels go in and come out as straight ARGB words while the buffer
 * holds premultiplied ones, so the tests look at both sides. Drawing is observed through a
 * recording rasterizer handed to a runtime, and the last test places a bitmap on the fixture's
 * stage.
 */
#include <gtest/gtest.h>

#include "rt/bitmap.h"
#include "rt/rasterizer.h"
#include "rt/sprite.h"
#include "rt_fixture.h"

namespace {

TEST(BitmapData, PixelsArePremultipliedAndReadBackStraight) {
    rt::BitmapData b(4, 3, true, 0x00000000);
    EXPECT_EQ(b.pixels().size(), 12u);
    b.setPixel32(1, 1, 0x80FF0000);
    // Index 5 is row 1 times width 4 plus column 1. Red 0xFF scaled by alpha 0x80 is 255 * 128 /
    // 255 = 128, hence 0x80 in both bytes.
    EXPECT_EQ(b.pixels()[5], 0x80800000u) << "stored premultiplied";
    EXPECT_EQ(b.getPixel32(1, 1), 0x80FF0000u);
    EXPECT_EQ(b.getPixel(1, 1), 0xFF0000u);
    // Reads outside the 4 by 3 area give 0 rather than failing; x = 4 is the first column past the
    // right edge.
    EXPECT_EQ(b.getPixel32(-1, 0), 0u);
    EXPECT_EQ(b.getPixel32(4, 0), 0u);
    b.setPixel32(9, 9, 0xFFFFFFFF);  // outside: nothing

    // With transparency off the alpha byte handed in is ignored: the fill colour and a later write
    // both read back with alpha 0xFF.
    rt::BitmapData opaque(2, 2, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
    opaque.setPixel32(0, 0, 0x00ABCDEF);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFABCDEFu);
    EXPECT_THROW(rt::BitmapData(0, 5), std::invalid_argument);

    // At low alpha the round trip loses colour: with alpha 0x01 a premultiplied channel can only
    // be 0 or 1, so just the alpha is compared there.
    for (uint32_t c : {0xFF102030u, 0x00000000u, 0x01FFFFFFu, 0x7F336699u}) {
        uint32_t back = rt::unpremultiply(rt::premultiply(c));
        EXPECT_EQ(back >> 24, c >> 24);
        if ((c >> 24) >= 0x7F) {
            EXPECT_NEAR(double(back & 0xFF), double(c & 0xFF), 1.0);
        }
    }
}

TEST(BitmapData, FillCopyCloneDispose) {
    rt::BitmapData b(10, 10, true, 0);
    uint64_t v = b.version();
    b.fillRect({8, 8, 5, 5}, 0xFF00FF00);  // clipped to the bitmap
    EXPECT_GT(b.version(), v);
    EXPECT_EQ(b.getPixel32(9, 9), 0xFF00FF00u);
    EXPECT_EQ(b.getPixel32(7, 9), 0u);

    rt::BitmapData dst(4, 4, true, 0);
    // The source corner (7,7) goes to (-1,0), so source (x, y) lands at (x - 8, y - 7) and column
    // 7 falls off the left edge of dst.
    dst.copyPixels(b, {7, 7, 3, 3}, {-1, 0});
    EXPECT_EQ(dst.getPixel32(0, 1), 0xFF00FF00u);  // source (8,8) lands at (0,1)
    EXPECT_EQ(dst.getPixel32(1, 2), 0xFF00FF00u);
    EXPECT_EQ(dst.getPixel32(0, 0), 0u);

    auto c = b.clone();
    c->fill(0xFFFFFFFF);
    EXPECT_EQ(b.getPixel32(0, 0), 0u) << "a clone has its own pixels";
    b.dispose();
    EXPECT_TRUE(b.disposed());
    EXPECT_EQ(b.width(), 0);
    EXPECT_EQ(b.getPixel32(0, 0), 0u);
    b.fill(0xFFFFFFFF);  // nothing
    EXPECT_TRUE(b.pixels().empty());
}

// Notes the matrix and whether a clip came, and marks pixel (0,0) red to show that the target is
// the caller's own bitmap. The clip is kept as a flag, so nothing points at the caller's rectangle
// after the call.
struct RecordingRasterizer : rt::Rasterizer {
    int calls = 0;
    rt::Matrix matrix;
    bool clipped = false;
    void draw(rt::BitmapData& target, const rt::DisplayObject&, const rt::Matrix& m,
              const rt::Rectangle* clip) override {
        ++calls;
        matrix = m;
        clipped = clip != nullptr;
        target.setPixel32(0, 0, 0xFFFF0000);
    }
};

TEST(BitmapData, DrawGoesThroughTheRasterizerAndDoesNothingWithoutOne) {
    rt::Sprite s;
    rt::BitmapData b(2, 2, true, 0);
    b.draw(s);  // no runtime at all
    {
        rt::Services services;
        services.clock = std::make_shared<rt::VirtualClock>(0);
        rt::Runtime r(services);
        b.draw(s);
        EXPECT_EQ(b.getPixel32(0, 0), 0u);
    }
    rt::Services services;
    services.clock = std::make_shared<rt::VirtualClock>(0);
    auto raster = std::make_shared<RecordingRasterizer>();
    services.rasterizer = raster;
    rt::Runtime r(services);
    rt::Matrix m = rt::Matrix::scaling(0.5, 0.5);
    rt::Rectangle clip{0, 0, 1, 1};
    b.draw(s, &m, &clip);
    EXPECT_EQ(raster->calls, 1);
    EXPECT_EQ(raster->matrix, m);
    EXPECT_TRUE(raster->clipped);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFFFF0000u);
    // With no matrix given the rasterizer gets the identity, which replaces the scaling recorded
    // by the call before.
    b.draw(s);
    EXPECT_TRUE(raster->matrix.isIdentity());
    // Once disposed, the bitmap is not passed to the rasterizer, so the count stays at the two
    // draws above.
    b.dispose();
    b.draw(s);
    EXPECT_EQ(raster->calls, 2);
}

using BitmapView = RuntimeTest;

TEST_F(BitmapView, ShowsItsDataByReferenceAndTouchesGoToItsContainer) {
    auto data = std::make_shared<rt::BitmapData>(100, 80, true, 0);
    auto view = std::make_shared<rt::Bitmap>(data, true);
    auto holder = std::make_shared<rt::Sprite>();
    holder->setName("holder");
    holder->addChild(view);
    stage.addChild(holder);
    // The 100 by 80 view now covers -50..50 by -40..40 on the stage: (0,0) is inside it and (51,0)
    // just past its right edge.
    view->setPosition(-50, -40);
    EXPECT_TRUE(view->smoothing());
    EXPECT_EQ(view->bitmapData(), data);
    EXPECT_EQ(view->width(), 100);
    EXPECT_EQ(rt::findPointerTarget(stage, 0, 0)->name(), "holder");
    EXPECT_EQ(rt::findPointerTarget(stage, 51, 0), &stage);
    uint64_t v = view->contentVersion();
    view->setBitmapData(nullptr);
    EXPECT_GT(view->contentVersion(), v);
    EXPECT_EQ(view->width(), 0);
}

}  // namespace
