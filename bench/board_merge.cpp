// Cost of the game screen's frame on a full board in the middle of five chained merges:
// every merge slot busy with members flying in, extra pieces flying out, sparkles, combo
// counts and experience particles on their way. The logic (one pass of the frame loop)
// and the render of the stage are timed apart, each as a share of the 41.7 ms frame at 24
// frames a second.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "game/main_scene.h"
#include "pieces/kinoko.h"
#include "render/render.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "rt/stage.h"
#include "rt/virtual_platform.h"
#include "shell/game_setup.h"
#include "shell/main.h"
#include "shell/scene_class.h"
#include "shell/scene_controller.h"
#include "store/my_sql_lite.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrameBudgetSeconds = 1.0 / 24;

// Five triples of different kinds (one per merge slot) among pieces that take no part.
constexpr int32_t kBoard[25] = {2, 2, 2, 40, 41,  //
                                42, 43, 44, 45, 46,  //
                                5, 5, 5, 47, 48,  //
                                49, 50, 51, 52, 53,  //
                                8, 8, 8, 11, 11};
constexpr int kDrops[5] = {2, 12, 22, 24, 19};

void writeSave(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS etc_data_tavi (key TEXT NOT NULL, value TEXT, type TEXT, PRIMARY KEY (key ASC))",
                 nullptr, nullptr, nullptr);
    auto put = [db](const std::string& k, const std::string& v, const char* type) {
        const std::string sql = "INSERT OR REPLACE INTO etc_data_tavi VALUES ('" + k + "','" + v + "','" + type + "')";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    };
    for (const char* k : {"ini", "op", "tutorial", "loadOK"}) put(k, "1", "P");
    put("tutorialEvent", "255", "P");
    put("bookRank", "14", "P");
    put("kinokoMaxRank", "60", "P");
    std::string ranks = "0\n";
    for (int32_t r : kBoard) ranks += std::to_string(r) + "\n";
    put("kinokoRank", ranks, "VI");
    sqlite3_close(db);
}

struct BusyBoard {
    BusyBoard() {
        dir = fs::temp_directory_path() / ("kinoko-bench-board-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        writeSave(dir / "data" / "taviDB.db");
        rt::VirtualOptions o;
        o.settings.dataDir = (dir / "data").string();
        o.settings.assetDir = rt::defaultAssetDir();
        platform = rt::makeVirtualPlatform(o);
        platform.services.imageCodec = render::makeImageCodec(rt::defaultAssetDir());
        platform.services.library = makeGameLibrary(rt::defaultAssetDir(), platform.services.imageCodec);
        render::installRenderServices(platform.services);
        runtime = std::make_unique<rt::Runtime>(platform.services);
        for (auto& p : rt::pollableServices(platform.services)) runtime->addPollable(p);
        MySqlLite::_resetAll();
        root = startGame(*runtime);
        runtime->step(200);
        root->sceneController->toScene(sceneClass<MainScene>());
        for (int i = 0; i < 400 && !root->sceneController->is_start; ++i) runtime->step();
        runtime->step(10);
        screen = std::dynamic_pointer_cast<MainScene>(root->sceneController->targetScene);
    }
    ~BusyBoard() {
        if (root && root->parent()) root->parent()->removeChild(*root);
        screen.reset();
        root.reset();
        MySqlLite::_resetAll();
        runtime.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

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

    fs::path dir;
    rt::VirtualPlatform platform;
    std::unique_ptr<rt::Runtime> runtime;
    std::shared_ptr<Main> root;
    std::shared_ptr<MainScene> screen;
};

void BM_BoardLogicFiveChains(benchmark::State& state) {
    BusyBoard board;
    if (!board.screen) {
        state.SkipWithError("the game screen did not open");
        return;
    }
    double seconds = 0;
    int64_t busyFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.keepBusy();
        busyFrames += board.active() == 5;
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        board.runtime->step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frame_budget_ratio"] = seconds / double(state.iterations()) / kFrameBudgetSeconds;
    state.counters["five_groups_share"] = double(busyFrames) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_BoardLogicFiveChains)->Unit(benchmark::kMicrosecond);

void BM_BoardRenderFiveChains(benchmark::State& state) {
    BusyBoard board;
    if (!board.screen) {
        state.SkipWithError("the game screen did not open");
        return;
    }
    render::StageRenderer renderer;
    renderer.renderFrame(board.runtime->stage(), 640, 1120);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.keepBusy();
        board.runtime->step();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        const rt::BitmapData& f = renderer.renderFrame(board.runtime->stage(), 640, 1120);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(f.pixels().data());
    }
    state.counters["frame_budget_ratio"] = seconds / double(state.iterations()) / kFrameBudgetSeconds;
}
BENCHMARK(BM_BoardRenderFiveChains)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
