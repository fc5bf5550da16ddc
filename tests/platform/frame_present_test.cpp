// What the window sends of a frame: the boxes that hold every changed pixel (its own
// comparison, and the renderer's word on where it drew), the viewport of a window of any
// size, and the scaling of parts of a frame that gives the same pixels as scaling the whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/frame_present.h"
#include "render/render.h"
#include "rt/bitmap.h"
#include "rt/runtime.h"
#include "rt/virtual_platform.h"

namespace {

using platform::FrameChanges;
using platform::FrameScaler;
using platform::PixelBox;

constexpr int W = 64, H = 96;

std::vector<uint32_t> noise(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> out(std::size_t(w) * h);
    for (auto& p : out) p = 0xFF000000u | (rng() & 0xFFFFFFu);
    return out;
}

bool inside(const std::vector<PixelBox>& boxes, int x, int y) {
    for (const auto& b : boxes)
        if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
    return false;
}

int64_t area(const std::vector<PixelBox>& boxes) {
    int64_t n = 0;
    for (const auto& b : boxes) n += b.area();
    return n;
}

TEST(FrameChanges, BoxesHoldEveryChangedPixelAndLittleElse) {
    FrameChanges changes;
    std::vector<uint32_t> frame = noise(W, H, 1);
    EXPECT_EQ(changes.update(frame.data(), W, H), (std::vector<PixelBox>{{0, 0, W, H}}))
        << "the first is whole";
    EXPECT_TRUE(changes.update(frame.data(), W, H).empty()) << "the same frame again";

    // Changes at a few places: one pixel at a corner, a small block, one pixel far away.
    std::vector<std::pair<int, int>> changed = {{0, 0}, {63, 95}, {30, 40}};
    for (int y = 50; y < 54; ++y)
        for (int x = 10; x < 15; ++x) changed.push_back({x, y});
    for (auto [x, y] : changed) frame[std::size_t(y) * W + x] ^= 0x00010203u;
    const std::vector<PixelBox> boxes = changes.update(frame.data(), W, H);
    for (auto [x, y] : changed) EXPECT_TRUE(inside(boxes, x, y)) << x << "," << y;
    EXPECT_LT(area(boxes), W * H / 4) << "changes far apart are not sent as one box";
    ASSERT_NE(changes.shown(), nullptr);
    EXPECT_EQ(std::vector<uint32_t>(changes.shown(), changes.shown() + W * H), frame)
        << "the new frame is kept";
    EXPECT_TRUE(changes.update(frame.data(), W, H).empty());

    // Another size is all new.
    std::vector<uint32_t> wider = noise(W + 1, H, 2);
    EXPECT_EQ(changes.update(wider.data(), W + 1, H), (std::vector<PixelBox>{{0, 0, W + 1, H}}));
}

TEST(FrameChanges, TakesOnlyWhatTheMakerSaysChanged) {
    FrameChanges changes;
    std::vector<uint32_t> first = noise(W, H, 3);
    std::vector<uint32_t> second = noise(W, H, 4);
    // Without a kept frame of its size, all of it is taken.
    EXPECT_EQ(changes.take(first.data(), W, H, {{1, 1, 2, 2}}), (std::vector<PixelBox>{{0, 0, W, H}}));
    // Boxes are clipped to the frame; only they are taken over.
    const auto& boxes = changes.take(second.data(), W, H, {{-5, 10, 8, 20}, {60, 90, 70, 100}, {5, 5, 5, 9}});
    EXPECT_EQ(boxes, (std::vector<PixelBox>{{0, 10, 8, 20}, {60, 90, W, H}}));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const bool taken = (x < 8 && y >= 10 && y < 20) || (x >= 60 && y >= 90);
            const std::size_t i = std::size_t(y) * W + x;
            ASSERT_EQ(changes.shown()[i], taken ? second[i] : first[i]) << x << "," << y;
        }
    }
    EXPECT_TRUE(changes.take(second.data(), W, H, {}).empty());
}

TEST(FrameChanges, TakesOnlyWhatDiffersInsideTheMakersBoxes) {
    FrameChanges changes;
    std::vector<uint32_t> frame = noise(W, H, 5);
    changes.update(frame.data(), W, H);
    // Inside a large box, two small changes far apart; a change outside every box is not
    // looked at; a box with nothing changed gives nothing.
    std::vector<std::pair<int, int>> changed = {{3, 2}, {40, 60}, {41, 61}};
    for (auto [x, y] : changed) frame[std::size_t(y) * W + x] ^= 0x00010203u;
    frame[std::size_t(90) * W + 60] ^= 0x00040506u;
    const auto& boxes = changes.take(frame.data(), W, H, {{0, 0, 48, 80}, {50, 0, 64, 10}});
    for (auto [x, y] : changed) EXPECT_TRUE(inside(boxes, x, y)) << x << "," << y;
    for (const auto& b : boxes) {
        EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= 48 && b.y1 <= 80) << "inside the maker's box";
    }
    EXPECT_LE(area(boxes), 5) << "only the changed pixels: " << area(boxes);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const std::size_t i = std::size_t(y) * W + x;
            const bool outside = x == 60 && y == 90;
            ASSERT_EQ(changes.shown()[i] == frame[i], !outside) << x << "," << y;
        }
    }
    EXPECT_TRUE(changes.take(frame.data(), W, H, {{0, 0, 48, 80}}).empty()) << "nothing differs now";
}

// A box is tight to its changed pixels wherever they lie in the maker's box: at its edges,
// beside them, and at every place among the blocks the rows are compared in.
TEST(FrameChanges, BoxesAreTightToTheChangedPixelsWhereverTheyLie) {
    constexpr int w = 100, h = 4;
    for (auto [x0, x1] : {std::pair{0, 100}, {3, 97}, {17, 50}, {20, 21}, {31, 64}}) {
        for (int first = x0; first < x1; ++first) {
            for (int last : {first, std::min(x1 - 1, first + 1), std::min(x1 - 1, first + 16), x1 - 1}) {
                FrameChanges changes;
                std::vector<uint32_t> frame = noise(w, h, 9);
                changes.update(frame.data(), w, h);
                frame[std::size_t(1) * w + first] ^= 0x00010203u;
                frame[std::size_t(2) * w + last] ^= 0x00030201u;
                const auto& boxes = changes.take(frame.data(), w, h, {{x0, 0, x1, h}});
                ASSERT_EQ(boxes, (std::vector<PixelBox>{{first, 1, last + 1, 3}}))
                    << x0 << ".." << x1 << ": " << first << ", " << last;
            }
        }
    }
}

// The window sends only the renderer's damage of a frame: every pixel that changed must lie
// inside it.
TEST(FrameChanges, TheRenderersDamageHoldsEveryPixelItChanged) {
    rt::Services services = rt::makeVirtualServices();
    render::installRenderServices(services);
    rt::Runtime runtime(services);
    rt::Stage& stage = runtime.stage();
    std::mt19937 rng(11);
    std::vector<std::shared_ptr<rt::Bitmap>> pieces;
    for (int i = 0; i < 12; ++i) {
        auto data =
            std::make_shared<rt::BitmapData>(40 + 7 * i, 30 + 5 * i, true, 0xC0000000u | (rng() & 0xFFFFFF));
        auto b = std::make_shared<rt::Bitmap>(data, true);
        b->setPosition(double(rng() % 600), double(rng() % 1080));
        stage.addChild(b);
        pieces.push_back(b);
    }
    render::StageRenderer renderer;
    // A display taller than the stage: margins above and below it.
    const int w = 640, h = 1300;
    std::vector<uint32_t> before = renderer.renderFrame(stage, w, h).pixels();
    ASSERT_EQ(renderer.lastFrameDamage().size(), 1u);
    const auto& first = renderer.lastFrameDamage()[0];
    EXPECT_TRUE(first.x0 == 0 && first.y0 == 0 && first.x1 == w && first.y1 == h) << "the first frame is whole";
    renderer.renderFrame(stage, w, h);
    EXPECT_TRUE(renderer.lastFrameDamage().empty()) << "nothing moved";

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto& moved = pieces[rng() % pieces.size()];
        moved->setPosition(moved->x() + double(rng() % 9) - 4, moved->y() + double(rng() % 9) - 4);
        pieces[rng() % pieces.size()]->setAlpha(double(rng() % 100) / 100);
        if (round % 5 == 4) pieces[rng() % pieces.size()]->setRotation(double(rng() % 360));
        const std::vector<uint32_t> after = renderer.renderFrame(stage, w, h).pixels();
        std::vector<PixelBox> damage;
        for (const auto& b : renderer.lastFrameDamage()) damage.push_back({b.x0, b.y0, b.x1, b.y1});
        int outside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                if (before[i] != after[i] && !inside(damage, x, y)) ++outside;
            }
        EXPECT_EQ(outside, 0) << "changed pixels outside the damage";
        EXPECT_LT(area(damage), int64_t(w) * h / 2);
        before = after;
    }
}

TEST(FrameViewport, TheFrameFitsWholeAndCentred) {
    struct Case {
        int areaW, areaH;
        platform::Viewport want;
    } cases[] = {
        {640, 1120, {0, 0, 640, 1120, 1.0}},
        {800, 1120, {80, 0, 640, 1120, 1.0}},  // bars left and right
        {640, 1200, {0, 40, 640, 1120, 1.0}},  // bars above and below
        {585, 1024, {0, 0, 585, 1024, 585.0 / 640}},
        {320, 1000, {0, 220, 320, 560, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.areaW) + "x" + std::to_string(c.areaH));
        const auto v = platform::fitViewport(640, 1120, c.areaW, c.areaH);
        EXPECT_EQ(v.x, c.want.x);
        EXPECT_EQ(v.y, c.want.y);
        EXPECT_EQ(v.width, c.want.width);
        EXPECT_EQ(v.height, c.want.height);
        EXPECT_DOUBLE_EQ(v.scale, c.want.scale);
    }
}

// A surface of the viewport's area plus bars, drawn whole from a frame.
struct Surface {
    int w, h;
    std::vector<uint32_t> pixels;
    Surface(int width, int height) : w(width), h(height), pixels(std::size_t(width) * height, 0) {}
};

TEST(FrameScaler, PartsDrawnAloneMatchTheWholeFrameDrawnAtOnce) {
    for (auto [sw, sh] : {std::pair{W, H}, std::pair{50, 70}, std::pair{37, 40}, std::pair{130, 200}}) {
        SCOPED_TRACE(std::to_string(sw) + "x" + std::to_string(sh));
        FrameScaler scaler;
        scaler.setUp(W, H, platform::fitViewport(W, H, sw, sh));
        std::vector<uint32_t> before = noise(W, H, 5), after = before;
        const PixelBox changed{20, 30, 27, 33};
        for (int y = changed.y0; y < changed.y1; ++y)
            for (int x = changed.x0; x < changed.x1; ++x) after[std::size_t(y) * W + x] = 0xFF123456u;

        Surface patched(sw, sh), whole(sw, sh);
        scaler.draw(before.data(), patched.pixels.data(), sw, {0, 0, sw, sh});
        const PixelBox reach = scaler.reach(changed);
        scaler.draw(after.data(), patched.pixels.data(), sw, reach);
        scaler.draw(after.data(), whole.pixels.data(), sw, {0, 0, sw, sh});
        EXPECT_EQ(patched.pixels, whole.pixels) << "the reach of a change holds every pixel it moves";
        EXPECT_LT(reach.area(), int64_t(sw) * sh / 4);
    }
}

TEST(FrameScaler, EachPixelWeighsTheFourAroundItsCentre) {
    // Red and green rise along the columns and the rows: a bilinear sample of them is the
    // place of the surface pixel's centre in the frame (its edge pixels held past them).
    std::vector<uint32_t> ramp(std::size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ramp[std::size_t(y) * W + x] = 0xFF000000u | uint32_t(x * 3) << 16 | uint32_t(y * 2) << 8;
    for (auto [sw, sh] : {std::pair{45, 67}, std::pair{29, 40}, std::pair{60, 90}, std::pair{100, 150}}) {
        SCOPED_TRACE(std::to_string(sw) + "x" + std::to_string(sh));
        FrameScaler scaler;
        const auto v = platform::fitViewport(W, H, sw, sh);
        scaler.setUp(W, H, v);
        Surface s(sw, sh);
        scaler.draw(ramp.data(), s.pixels.data(), sw, {0, 0, sw, sh});
        for (int y = v.y; y < v.y + v.height; ++y) {
            for (int x = v.x; x < v.x + v.width; ++x) {
                const double fx = std::clamp((x - v.x + 0.5) * W / v.width - 0.5, 0.0, W - 1.0);
                const double fy = std::clamp((y - v.y + 0.5) * H / v.height - 0.5, 0.0, H - 1.0);
                const uint32_t p = s.pixels[std::size_t(y) * sw + x];
                ASSERT_NEAR(double((p >> 16) & 0xFF), fx * 3, 1.0) << x << "," << y;
                ASSERT_NEAR(double((p >> 8) & 0xFF), fy * 2, 1.0) << x << "," << y;
                ASSERT_EQ(p >> 24, 0xFFu);
            }
        }
    }
}

TEST(FrameScaler, KeepsPlainAreasAndCopiesAtScaleOne) {
    // A frame of two flat halves scaled down: away from the seam each half keeps its colour
    // exactly; the bars are not drawn.
    std::vector<uint32_t> frame(std::size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) frame[std::size_t(y) * W + x] = x < W / 2 ? 0xFFFF0000u : 0xFF0000FFu;
    FrameScaler scaler;
    const auto v = platform::fitViewport(W, H, 60, 60);  // 40 by 60, bars of 10 each side
    scaler.setUp(W, H, v);
    Surface s(60, 60);
    scaler.draw(frame.data(), s.pixels.data(), 60, {0, 0, 60, 60});
    EXPECT_EQ(s.pixels[std::size_t(30) * 60 + 5], 0u) << "the bar";
    EXPECT_EQ(s.pixels[std::size_t(30) * 60 + v.x + 3] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(s.pixels[std::size_t(30) * 60 + v.x + v.width - 3] & 0xFFFFFF, 0x0000FFu);

    const std::vector<uint32_t> picture = noise(W, H, 6);
    scaler.setUp(W, H, platform::fitViewport(W, H, W + 10, H));
    Surface same(W + 10, H);
    scaler.draw(picture.data(), same.pixels.data(), W + 10, {0, 0, W + 10, H});
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(same.pixels[std::size_t(y) * (W + 10) + 5 + x], picture[std::size_t(y) * W + x])
                << x << "," << y;
}

}  // namespace
