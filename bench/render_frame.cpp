// Render cost of a busy frame: a full-screen background, 300 scaled, turned and faded
// bitmaps (a third of them silhouettes or darkened by a colour transform) and 20 Japanese
// text fields, composed into the 640 x 1120 stage each frame while everything moves.
// Reported as a share of the 41.7 ms frame budget at 24 frames a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "render/render.h"
#include "render/transformed.h"
#include "rt/bitmap.h"
#include "rt/runtime.h"
#include "rt/sprite.h"
#include "rt/text_field.h"
#include "rt/virtual_platform.h"

namespace {

// Two benchmarks measure drawing at different depths. One builds a whole stage, draws it once to
// warm the renderer, then shifts the bitmaps and text fields before each redraw and times just the
// redraw with its own clock. The other goes round stage and renderer: it prepares one picture with
// a matrix and draws it band by band into a plain pixel buffer.
constexpr double kFrameBudgetSeconds = 1.0 / 24;

// A round, soft-edged picture like a mushroom piece: opaque in the middle, clear corners.
std::shared_ptr<rt::BitmapData> piece(int size, uint32_t rgb) {
    auto b = std::make_shared<rt::BitmapData>(size, size, true, 0);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            if (d >= 1) continue;
            // The rim fades over the outer tenth of the radius: just past d = 0.9 alpha is still
            // near 255, at 0.95 it is about 127, and it reaches 0 at the edge.
            uint32_t a = d > 0.9 ? uint32_t((1 - d) * 10 * 255) : 255;
            uint32_t shade = uint32_t(200 * (1 - d * 0.5));
            // The shade falls from 200 at the centre to 100 at the rim and is ORed into the blue
            // byte, so it merges with the bits rgb has there instead of replacing them. The mask
            // drops the alpha byte the caller passes along.
            b->setPixel32(x, y, (a << 24) | (rgb & 0xFFFFFF) | (shade & 0xFF));
        }
    }
    return b;
}

struct BusyFrame {
    BusyFrame() {
        rt::Services services = rt::makeVirtualServices();
        render::installRenderServices(services);
        runtime = std::make_unique<rt::Runtime>(services);
        rt::Stage& stage = runtime->stage();

        auto background = std::make_shared<rt::Shape>();
        background->graphics().beginGradientFill(rt::GradientType::linear, {0xFFF0C0, 0x90C070}, {1, 1},
                                                 {0, 255},
                                                 rt::GradientStyle::createGradientBox(640, 1120, M_PI / 2));
        background->graphics().drawRect(0, 0, 640, 1120);
        stage.addChild(background);

        std::vector<std::shared_ptr<rt::BitmapData>> pictures;
        // Twelve pictures in four sizes (96, 104, 112 and 120 pixels) serve all 300 bitmaps, so
        // each picture is shown by 25 of them, at seven scales from 0.5 to 1.1.
        for (int i = 0; i < 12; ++i)
            pictures.push_back(piece(96 + 8 * (i % 4), 0xFF000000u | uint32_t(i * 0x152A37)));
        rt::ColorTransform silhouette;
        silhouette.setColor(0x332211);
        rt::ColorTransform pressed;
        pressed.redMultiplier = pressed.greenMultiplier = pressed.blueMultiplier = 0.6;
        for (int i = 0; i < 300; ++i) {
            auto b = std::make_shared<rt::Bitmap>(pictures[std::size_t(i) % pictures.size()], true);
            b->setPosition((i * 37) % 600, (i * 61) % 1080);
            b->setScale(0.5 + (i % 7) * 0.1);
            if (i % 10 == 3) b->setRotation(15);  // a few pieces sway
            // Remainders 1 and 4 pick 50 bitmaps each. The turned bitmaps have an odd i and the
            // darkened ones an even i, so a turned one may be a silhouette (i = 13) but is never
            // darkened.
            if (i % 6 == 1) b->setColorTransform(silhouette);
            if (i % 6 == 4) b->setColorTransform(pressed);
            b->setAlpha(0.6 + (i % 4) * 0.1);
            stage.addChild(b);
            bitmaps.push_back(b);
        }
        const char* texts[] = {"きのこ", "もふりんタケ Lv.12", "9,999,999 円", "注文を受けました！",
                               "森の奥へ"};
        for (int i = 0; i < 20; ++i) {
            auto field = std::make_shared<rt::TextField>();
            rt::TextFormat f;
            f.size = 20.0 + (i % 4) * 6;
            f.color = 0x332200 + uint32_t(i * 0x0A0000);
            field->setDefaultTextFormat(f);
            field->setAutoSize(rt::TextFieldAutoSize::Left);
            field->setText(texts[i % 5]);
            field->setPosition(20 + (i % 3) * 200, 40 + i * 52);
            stage.addChild(field);
            fields.push_back(field);
        }
    }

    // Everything moves a little, as in play; nothing changes what it looks like.
    void move(int frame) {
        // A bitmap steps by -0.7, 0 and 0.7 in turn, offset by its index, so a third of them stand
        // still in any frame. The steps cancel out over three frames, and those of the fields over
        // two, so the scene does not drift off the stage however many iterations run.
        for (std::size_t i = 0; i < bitmaps.size(); ++i) {
            bitmaps[i]->setX(bitmaps[i]->x() + ((frame + int(i)) % 3 - 1) * 0.7);
        }
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields[i]->setY(fields[i]->y() + ((frame % 2) ? 1 : -1));
    }

    std::unique_ptr<rt::Runtime> runtime;
    std::vector<std::shared_ptr<rt::Bitmap>> bitmaps;
    std::vector<std::shared_ptr<rt::TextField>> fields;
};

void BM_RenderBusyFrame(benchmark::State& state) {
    BusyFrame scene;
    render::StageRenderer renderer;
    renderer.setIncremental(state.range(0) != 0);
    renderer.renderFrame(scene.runtime->stage(), 640, 1120);  // fills the caches
    // Taken after the warm-up frame, so that rasterised_per_frame counts just what the measured
    // frames rasterise anew.
    const uint64_t rasterised = renderer.rasterizations();
    double seconds = 0;
    int frame = 0;
    for (auto _ : state) {
        // Moving is left out of the seconds behind frame_budget_ratio, but it does count in the
        // time the library itself reports.
        scene.move(frame++);
        auto start = std::chrono::steady_clock::now();
        const rt::BitmapData& f = renderer.renderFrame(scene.runtime->stage(), 640, 1120);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(f.pixels().data());
    }
    state.counters["frame_budget_ratio"] = seconds / double(state.iterations()) / kFrameBudgetSeconds;
    state.counters["redrawn_share"] = renderer.lastRedrawnShare();
    state.counters["rasterised_per_frame"] =
        double(renderer.rasterizations() - rasterised) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_RenderBusyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One soft round picture, 160 pixels across, scaled by 1.3, faded to 0.6 and turned by the
// argument's degrees (0: upright), drawn onto the frame in bands of 40 rows as the drawing
// threads do; items are the frame pixels it may change.
void BM_TurnedPicture(benchmark::State& state) {
    constexpr int kSize = 160, kWidth = 640, kHeight = 1120;
    std::vector<uint32_t> picture(std::size_t(kSize) * kSize, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double d = std::hypot(x + 0.5 - kSize / 2.0, y + 0.5 - kSize / 2.0) / (kSize / 2.0);
            const uint32_t a = d >= 1 ? 0 : uint32_t(std::lround(255 * std::min(1.0, 4 * (1 - d))));
            // Premultiplied, as CAIRO_FORMAT_ARGB32 requires, so no colour channel may exceed
            // alpha. At d = 0.875 alpha is 128, which gives red 100, green 110 and blue 128.
            picture[std::size_t(y) * kSize + std::size_t(x)] = a << 24 | (a * 200 / 255) << 16 | (a * 220 / 255) << 8 | a;
        }
    const render::ImageView source{reinterpret_cast<unsigned char*>(picture.data()), CAIRO_FORMAT_ARGB32, kSize, kSize,
                                   kSize * 4};
    const std::vector<render::RowSpan> rows = render::rowSpansOf(source);
    // Read from the right: the picture's centre goes to the origin, then it is scaled, turned and
    // moved out to its place. Centring first makes it turn about its middle, and the fractional
    // target keeps that middle off the pixel grid.
    const rt::Matrix m = rt::Matrix::translation(320.4, 560.7) * rt::Matrix::rotation(double(state.range(0)) * M_PI / 180) *
                         rt::Matrix::scaling(1.3, 1.3) * rt::Matrix::translation(-kSize / 2.0, -kSize / 2.0);
    render::TransformedPicture t;
    if (t.prepare(source, m, 0, 0, 1, 0.6, kWidth, kHeight, &rows) != render::TransformedPicture::Fit::lands) {
        state.SkipWithError("the picture does not land");
        return;
    }
    std::vector<uint32_t> frame(std::size_t(kWidth) * kHeight, 0xFF305070u);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, frame.data(), kWidth * 4);
    const render::PixelRect& r = t.reach();
    for (auto _ : state) {
        // Bands start at the picture's own top row and the last is cut at r.y1. The frame is not
        // cleared between iterations, so each pass draws over the result of the one before.
        for (int top = r.y0; top < r.y1; top += 40) t.draw(dst, 0, 0, {r.x0, top, r.x1, std::min(r.y1, top + 40)});
        benchmark::DoNotOptimize(frame.data());
    }
    pixman_image_unref(dst);
    state.SetItemsProcessed(state.iterations() * int64_t(r.x1 - r.x0) * (r.y1 - r.y0));
}
BENCHMARK(BM_TurnedPicture)->Arg(0)->Arg(30)->Arg(85);

}  // namespace

BENCHMARK_MAIN();
