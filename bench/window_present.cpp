// What the window pays to show a frame: finding what changed against the frame shown, and
// scaling that into the window's pixels (a 640 x 1120 frame in a window 1024 high).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/frame_present.h"

namespace {

constexpr int kWidth = 640, kHeight = 1120;

std::vector<uint32_t> picture(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> out(std::size_t(kWidth) * kHeight);
    for (auto& p : out) p = 0xFF000000u | (rng() & 0xFFFFFFu);
    return out;
}

// The whole frame scaled, or bands of 16 rows and 160 columns (a piece's worth) at a time.
void BM_WindowScale(benchmark::State& state) {
    const int bandWidth = int(state.range(0));
    const platform::Viewport v = platform::fitViewport(kWidth, kHeight, 585, 1024);
    platform::FrameScaler scaler;
    scaler.setUp(kWidth, kHeight, v);
    const std::vector<uint32_t> frame = picture(1);
    std::vector<uint32_t> surface(std::size_t(v.width) * v.height);
    int64_t pixels = 0;
    for (auto _ : state) {
        for (int y = 0; y < v.height; y += 16) {
            for (int x = 0; x < v.width; x += bandWidth) {
                const platform::PixelBox box{x, y, std::min(x + bandWidth, v.width), std::min(y + 16, v.height)};
                scaler.draw(frame.data(), surface.data(), v.width, box);
                pixels += box.area();
            }
        }
        benchmark::DoNotOptimize(surface.data());
    }
    state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_WindowScale)->Arg(160)->Arg(1024);

// A third of the frame drawn again, of which a third changed.
void BM_WindowChanges(benchmark::State& state) {
    std::vector<uint32_t> frame = picture(2);
    platform::FrameChanges changes;
    changes.update(frame.data(), kWidth, kHeight);
    const std::vector<platform::PixelBox> damage{{64, 80, 576, 448}};
    std::vector<uint32_t> other = frame;
    for (int y = 80; y < 448; ++y)
        for (int x = 200; x < 400; ++x) other[std::size_t(y) * kWidth + x] ^= 0x00010101u;
    bool flip = false;
    for (auto _ : state) {
        const std::vector<uint32_t>& next = flip ? frame : other;
        benchmark::DoNotOptimize(changes.take(next.data(), kWidth, kHeight, damage).size());
        flip = !flip;
    }
    state.SetItemsProcessed(state.iterations() * (576 - 64) * (448 - 80));
}
BENCHMARK(BM_WindowChanges);

}  // namespace

BENCHMARK_MAIN();
