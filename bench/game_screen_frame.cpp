// Cost of one frame of the whole game screen in play on a full board: all 25 cells filled
// at the top desk rank, every piece earning each second, the header's money and output
// redrawn, the shelf, the snail and the marks on screen; and of its busiest frames, a fever
// on that board with five chained merges playing their effects, under the open help pages
// and with nothing over the board. The logic (one pass of the frame loop) and the render of
// the stage are timed apart, as shares of the 41.7 ms frame at 24 frames a second or in
// milliseconds of wall and CPU time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/screen_parts.h"
#include "frame_times.h"
#include "game_screen_app.h"
#include "pieces/fever_effects.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "pieces/merge_effects.h"
#include "screens/story_popups.h"
#include "popups/popup_host.h"

namespace {

namespace fs = std::filesystem;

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

// ---------------------------------------------------------------- the busiest frame

// Each row of the board is a chain waiting for one tap: three pieces of a rank, then two of
// the next. Merged at the third column, the three make one of the next rank, which at once
// gathers the two beside it (a combo). The rows' ranks lie six apart, so no merge reaches
// into the next row, and below the kinds the spawn level brings.
constexpr int kChainColumn = 3;
constexpr int kRows = 5, kColumns = 5;

int32_t chainRank(int row, int column) {
    const int32_t base = 8 + 6 * (row - 1);
    return column <= kChainColumn ? base : base + 1;
}

std::vector<int32_t> chainBoard() {
    std::vector<int32_t> board;
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) board.push_back(chainRank(row, column));
    return board;
}

// A tap as the player gives it: a press and a release at the centre of `control`, a frame
// each.
void tapOn(bench_app::GameScreenApp& app, const rt::DisplayObject& control) {
    const rt::Rectangle r = control.getBounds(&app.runtime->stage());
    const double x = r.x + r.width / 2, y = r.y + r.height / 2;
    app.runtime->pointerDown(x, y);
    app.runtime->step();
    app.runtime->pointerUp(x, y);
    app.runtime->step();
}

bool rowAtRest(const MainScene& screen, int row) {
    for (int column = 1; column <= kColumns; ++column)
        if (screen.kinokoMergeEvent[row][column] != 0) return false;
    return true;
}

// A row whose chain has ended is laid again as the save lays a board, and merged again:
// the player keeps merging through the fever.
void mergeRow(MainScene& screen, int row) {
    for (int column = 1; column <= kColumns; ++column) {
        Kinoko& piece = *screen.kinoko[row][column];
        piece.rank = chainRank(row, column);
        piece.time = 0;
        screen.showPiece(piece);
        screen.setRankHyouji(piece);
    }
    screen.kinokoMergeAttempt(kChainColumn, row, 1);
}

int runningMerges(const MainScene& screen) {
    int n = 0;
    for (int g = 1; g <= MainScene::KINOKO_MERGE_GROUP_MAX; ++g) n += screen.kinokoMergeFlg[g] ? 1 : 0;
    return n;
}

// Merge effects on screen, from their first flash to their end.
int playingMergeEffects(const MainScene& screen) {
    int n = 0;
    for (const auto& m : screen.kinokoMergeMC)
        if (m && m->visible() && m->currentFrame() > 2 && m->currentFrame() < m->totalFrames()) ++n;
    return n;
}

bool feverUnderWay(const MainScene& screen) {
    if (screen.feverEvent != 5 || !screen.kiri || !screen.kiri->visible() || !screen.kiri->stage())
        return false;
    for (const auto& ef : screen.feverEf)
        if (ef && ef->stage()) return true;
    return false;
}

// Where frames are written for looking at: the build's screenshots folder.
std::string shotPath(const std::string& name) {
    const fs::path dir = fs::path(KINOKO_BINARY_DIR) / "screenshots";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return (dir / name).string();
}

// The fever started from its button on the full board and five chains merged at once, each
// chain merged again as it ends while the fever's mist and sparkles play; with the help pages
// opened from their button over them, or with nothing over the board.
struct FeverChains {
    explicit FeverChains(const char* name)
        : app(name,
              {{"bookRank", "24"},
               {"kinokoMaxRank", "60"},
               {"pageNo", "40"},
               {"pageNoMax", "60"},
               {"rankHyoujiFlg", "1"},
               {"feverInterval", "0"}},
              chainBoard()) {}

    // Empty when under way, else what went wrong.
    std::string start(bool withHelp) {
        if (!app.screen) return "the game screen did not open";
        MainScene& screen = *app.screen;
        rt::Runtime& runtime = *app.runtime;
        if (!screen.feverButton || !screen.header || !screen.header->helpButton)
            return "the fever or the help button is missing";
        tapOn(app, *screen.feverButton);
        for (int i = 0; i < 400 && !feverUnderWay(screen); ++i) runtime.step();
        if (!feverUnderWay(screen)) return "the fever did not start: no mist or sparkles";
        for (int row = 1; row <= kRows; ++row) mergeRow(screen, row);
        if (runningMerges(screen) != kRows) return "the five merges did not start";
        if (withHelp) {
            // While merges run the other buttons are locked; the help pages still open on a tap.
            tapOn(app, *screen.header->helpButton);
            for (int i = 0; i < 40 && !helpOpen(); ++i) {
                runtime.step();
                keepMerging();
            }
            if (!helpOpen()) return "the help pages did not open";
        }
        // On until the merge effects flash.
        landedBefore = screen.kinokoMergeJisseki;
        for (int i = 0; i < 120 && playingMergeEffects(screen) < kRows; ++i) {
            runtime.step();
            keepMerging();
        }
        return {};
    }
    bool helpOpen() const {
        return popups::notClosing(app.screen->helpPop) && app.screen->helpPop->currentFrame() >= 16;
    }
    void keepMerging() {
        for (int row = 1; row <= kRows; ++row)
            if (rowAtRest(*app.screen, row)) mergeRow(*app.screen, row);
    }
    // After a frame: empty while the fever and the chains (and the help pages) go on.
    std::string check(bool withHelp) {
        merges += runningMerges(*app.screen);
        effects += playingMergeEffects(*app.screen);
        if (!feverUnderWay(*app.screen)) return "the fever ended while timed";
        if (withHelp && !helpOpen()) return "the help pages closed while timed";
        keepMerging();
        return {};
    }
    // After the timed frames: empty when the chains kept merging.
    std::string kept(double frames) const {
        // Every chain lands two merges a round, and most frames have all five under way.
        if (app.screen->kinokoMergeJisseki - landedBefore < 2 * kRows || merges / frames < kRows - 1)
            return "the chains did not keep merging";
        return {};
    }
    // After the timed loop: false (and the run marked skipped) when it stopped on an error
    // or the chains did not keep merging; otherwise the frames timed.
    bool timedThrough(benchmark::State& state, double& frames) const {
        if (state.error_occurred()) return false;
        frames = double(state.iterations());
        if (const std::string why = kept(frames); !why.empty()) {
            state.SkipWithError(why.c_str());
            return false;
        }
        return true;
    }
    void report(benchmark::State& state, double frames) const {
        state.counters["merges_running"] = merges / frames;
        state.counters["merge_effects"] = effects / frames;
        state.counters["merges_landed"] = app.screen->kinokoMergeJisseki - landedBefore;
    }

    bench_app::GameScreenApp app;
    int32_t landedBefore = 0;
    double merges = 0, effects = 0;
};

// The busiest frame of the game screen with the help pages open over the board. Each
// frame's logic and render are timed apart over frames of that state.
void BM_GameScreenBusiestFrame(benchmark::State& state) {
    FeverChains fever("screen-busiest");
    if (const std::string why = fever.start(true); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    MainScene& screen = *fever.app.screen;
    rt::Runtime& runtime = *fever.app.runtime;
    {
        // That frame kept for looking at: as it shows, and with the help pages' panel and
        // shade left out, since they stand over the whole board.
        render::StageRenderer shots;
        render::writePng(shotPath("bench_busiest.png"), shots.renderFrame(runtime.stage(), 640, 1120));
        screen.helpPop->setVisible(false);
        render::writePng(shotPath("bench_busiest_under_popup.png"),
                         shots.renderFrame(runtime.stage(), 640, 1120));
        screen.helpPop->setVisible(true);
    }
    render::StageRenderer renderer;
    renderer.renderFrame(runtime.stage(), 640, 1120);

    double logicSeconds = 0, renderSeconds = 0, redrawn = 0;
    const uint64_t rasterised = renderer.rasterizations();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        runtime.step();
        auto stepped = std::chrono::steady_clock::now();
        const rt::BitmapData& f = renderer.renderFrame(runtime.stage(), 640, 1120);
        auto drawn = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(f.pixels().data());
        const double logic = std::chrono::duration<double>(stepped - start).count();
        const double draw = std::chrono::duration<double>(drawn - stepped).count();
        logicSeconds += logic;
        renderSeconds += draw;
        state.SetIterationTime(logic + draw);
        redrawn += renderer.lastRedrawnShare();
        if (const std::string why = fever.check(true); !why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    double frames = 0;
    if (!fever.timedThrough(state, frames)) return;
    state.counters["logic_frame_ratio"] = logicSeconds / frames / bench_app::kFrameBudgetSeconds;
    state.counters["render_frame_ratio"] = renderSeconds / frames / bench_app::kFrameBudgetSeconds;
    state.counters["frame_ratio"] = (logicSeconds + renderSeconds) / frames / bench_app::kFrameBudgetSeconds;
    state.counters["redrawn_share"] = redrawn / frames;
    state.counters["rasterised_per_frame"] = double(renderer.rasterizations() - rasterised) / frames;
    fever.report(state, frames);
}
// A fixed run of frames (20 s of play), well inside the minute the fever lasts.
BENCHMARK(BM_GameScreenBusiestFrame)->Iterations(480)->UseManualTime()->Unit(benchmark::kMillisecond);

// The worst frame the game screen draws: the fever and five chains with nothing over the
// board, so all of the mist, the sparkles and the merges show. Time is the frame's wall time
// (logic and render), CPU the whole process's over it, the drawing threads too; the
// counters give the render alone, and the wall time's median and 99th percentile.
void BM_GameScreenFeverFrame(benchmark::State& state) {
    FeverChains fever("screen-fever");
    if (const std::string why = fever.start(false); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    rt::Runtime& runtime = *fever.app.runtime;
    render::StageRenderer renderer;
    renderer.renderFrame(runtime.stage(), 640, 1120);
    bench_app::FrameTimes frameTimes, renderTimes;
    double redrawn = 0, underlay = 0;
    for (auto _ : state) {
        const auto start = bench_app::FrameTimes::now();
        runtime.step();
        const auto stepped = bench_app::FrameTimes::now();
        const rt::BitmapData& f = renderer.renderFrame(runtime.stage(), 640, 1120);
        const auto drawn = bench_app::FrameTimes::now();
        benchmark::DoNotOptimize(f.pixels().data());
        frameTimes.add(start, drawn);
        renderTimes.add(stepped, drawn);
        redrawn += renderer.lastRedrawnShare();
        underlay += renderer.lastUnderlayShare();
        if (const std::string why = fever.check(false); !why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    double frames = 0;
    if (!fever.timedThrough(state, frames)) return;
    frameTimes.report(state, "frame_");
    renderTimes.report(state, "render_");
    state.counters["redrawn_share"] = redrawn / frames;
    state.counters["underlay_share"] = underlay / frames;
    fever.report(state, frames);
}
BENCHMARK(BM_GameScreenFeverFrame)
    ->Iterations(480)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
