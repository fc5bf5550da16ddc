// Cost of one frame of the whole game screen in play on a full board: all 25 cells filled
// at the top desk rank, every piece earning each second, the header's money and output
// redrawn, the shelf, the snail and the marks on screen. The logic (one pass of the frame
// loop) and the render of the stage are timed apart, each as a share of the 41.7 ms frame
// at 24 frames a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "game_screen_app.h"

namespace {

std::vector<int32_t> fullBoard() {
    std::vector<int32_t> board;
    for (int i = 0; i < 25; ++i) board.push_back(20 + (i * 7) % 40);
    return board;
}

bench_app::GameScreenApp makeApp(const char* name) {
    return bench_app::GameScreenApp(name,
                                    {{"bookRank", "24"},
                                     {"kinokoMaxRank", "60"},
                                     {"pageNo", "40"},
                                     {"pageNoMax", "60"},
                                     {"rankHyoujiFlg", "1"}},
                                    fullBoard());
}

void BM_GameScreenLogicFullBoard(benchmark::State& state) {
    auto app = makeApp("screen-logic");
    if (!app.screen) {
        state.SkipWithError("the game screen did not open");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        app.runtime->step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frame_budget_ratio"] =
        seconds / double(state.iterations()) / bench_app::kFrameBudgetSeconds;
}
BENCHMARK(BM_GameScreenLogicFullBoard)->Unit(benchmark::kMicrosecond);

void BM_GameScreenRenderFullBoard(benchmark::State& state) {
    auto app = makeApp("screen-render");
    if (!app.screen) {
        state.SkipWithError("the game screen did not open");
        return;
    }
    render::StageRenderer renderer;
    renderer.renderFrame(app.runtime->stage(), 640, 1120);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.runtime->step();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        const rt::BitmapData& f = renderer.renderFrame(app.runtime->stage(), 640, 1120);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(f.pixels().data());
    }
    state.counters["frame_budget_ratio"] =
        seconds / double(state.iterations()) / bench_app::kFrameBudgetSeconds;
}
BENCHMARK(BM_GameScreenRenderFullBoard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
