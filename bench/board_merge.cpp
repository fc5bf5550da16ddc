// Cost of the game screen's frame on a full board in the middle of five chained merges:
// every merge slot busy with members flying in, extra pieces flying out, sparkles, combo
// counts and experience particles on their way. The logic (one pass of the frame loop)
// and the render of the stage are timed apart, each as a share of the 41.7 ms frame at 24
// frames a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "frame_times.h"
#include "game_screen_app.h"
#include "pieces/kinoko.h"

namespace {

constexpr double kFrameBudgetSeconds = bench_app::kFrameBudgetSeconds;

// Five triples of different kinds (one per merge slot) among pieces that take no part.
constexpr int32_t kBoard[25] = {2,  2,  2,  14, 17,  //
                                42, 43, 44, 14, 17,  //
                                5,  5,  5,  14, 17,  //
                                49, 50, 51, 52, 53,  //
                                8,  8,  8,  11, 11};
// A tap on the middle of each triple: rows 1, 3 and 5 and columns 4 and 5.
constexpr int kDrops[5] = {2, 12, 22, 9, 10};

struct BusyBoard {
    BusyBoard()
        : app("board", {{"bookRank", "14"}, {"kinokoMaxRank", "60"}},
              std::vector<int32_t>(kBoard, kBoard + 25)),
          runtime(app.runtime),
          screen(app.screen) {}

    int active() const {
        int n = 0;
        for (int g = 1; g <= 5; ++g) n += screen->kinokoMergeFlg[g];
        return n;
    }
    // Lays the board out again and drops on every triple, one a frame, until five groups run.
    void arm() {
        for (int i = 0; i < 25; ++i) {
            Kinoko& piece = *screen->kinoko[i / 5 + 1][i % 5 + 1];
            if (screen->kinokoMergeEvent[i / 5 + 1][i % 5 + 1] != 0) continue;
            piece.rank = kBoard[i];
            piece.setVisible(true);
        }
        for (int key : kDrops) {
            const rt::Point p = MainScene::cellPosition((key - 1) / 5 + 1, (key - 1) % 5 + 1);
            screen->catchX = p.x;
            screen->catchY = p.y + 5;
            screen->onButtonFlg = 3;
            screen->onButtonNo = key;
            screen->onButtonUpFlg = 1;
            runtime->step();
        }
    }
    // One frame of play, the board kept busy: a spent chain is started again.
    void keepBusy() {
        if (active() < 5) arm();
        if (screen->newKinokoEnsyutsu) screen->freeClip(screen->newKinokoEnsyutsu);
        if (screen->bookRankUpEnsyutsu) screen->freeClip(screen->bookRankUpEnsyutsu);
    }

    bench_app::GameScreenApp app;
    std::unique_ptr<rt::Runtime>& runtime;
    std::shared_ptr<MainScene>& screen;
};

void BM_BoardLogicFiveChains(benchmark::State& state) {
    BusyBoard board;
    if (!board.screen) {
        state.SkipWithError("the game screen did not open");
        return;
    }
    // Only the frames that start with all five groups running count.
    double seconds = 0;
    int64_t busyFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.keepBusy();
        const bool busy = board.active() == 5;
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        board.runtime->step();
        if (busy) {
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++busyFrames;
        }
    }
    state.counters["frame_budget_ratio"] =
        seconds / double(std::max<int64_t>(1, busyFrames)) / kFrameBudgetSeconds;
    state.counters["five_groups_frames"] = double(busyFrames);
}
BENCHMARK(BM_BoardLogicFiveChains)->Unit(benchmark::kMicrosecond);

void renderFiveChains(benchmark::State& state) {
    BusyBoard board;
    if (!board.screen) {
        state.SkipWithError("the game screen did not open");
        return;
    }
    render::StageRenderer renderer;
    renderer.renderFrame(board.runtime->stage(), 640, 1120);
    bench_app::FrameTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        // Frames are rendered in the middle of the five chains only.
        do {
            board.keepBusy();
            board.runtime->step();
        } while (board.active() < 5);
        state.ResumeTiming();
        const auto start = bench_app::FrameTimes::now();
        const rt::BitmapData& f = renderer.renderFrame(board.runtime->stage(), 640, 1120);
        times.add(start, bench_app::FrameTimes::now());
        benchmark::DoNotOptimize(f.pixels().data());
    }
    times.report(state, "render_");
    state.counters["frame_budget_ratio"] = times.meanWall() / kFrameBudgetSeconds;
}

void BM_BoardRenderFiveChains(benchmark::State& state) {
    renderFiveChains(state);
}
BENCHMARK(BM_BoardRenderFiveChains)->Unit(benchmark::kMillisecond);

// The same render with the CPU time of the whole process, the drawing threads too.
void BM_BoardRenderFiveChainsAllThreads(benchmark::State& state) {
    renderFiveChains(state);
}
BENCHMARK(BM_BoardRenderFiveChainsAllThreads)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
