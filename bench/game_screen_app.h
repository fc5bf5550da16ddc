/*
 * Writes a save into a fresh temporary folder, boots the game on it and steps frames until the
 * scene controller reports a start or the wait runs out. The GameScreenApp constructor does it all
 * in order: the save is on disk before the platform is made, and the services are filled in before
 * the Runtime gets them. Callers then drive `runtime` and test `screen` for null before using it.
 */
#pragma once
// The whole app booted headless on the virtual platform with the renderer's services, over
// a save written with plain SQL, and taken to the game screen: the common ground of the
// game screen's frame benchmarks.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/main_scene.h"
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

namespace bench_app {

namespace fs = std::filesystem;
inline constexpr double kFrameBudgetSeconds = 1.0 / 24;

// A save past the first run and every tutorial, with the given rows ("VI" for the board).
inline void writeSave(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& rows,
                      const std::vector<int32_t>& board) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(
        db,
        "CREATE TABLE IF NOT EXISTS etc_data_tavi (key TEXT NOT NULL, value TEXT, type TEXT, PRIMARY "
        "KEY (key ASC))",
        nullptr, nullptr, nullptr);
    auto put = [db](const std::string& k, const std::string& v, const char* type) {
        const std::string sql =
            "INSERT OR REPLACE INTO etc_data_tavi VALUES ('" + k + "','" + v + "','" + type + "')";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    };
    for (const char* k : {"ini", "op", "tutorial", "loadOK"}) put(k, "1", "P");
    put("tutorialEvent", "255", "P");
    // Written after the defaults, so a caller's row with the same key, say "tutorialEvent",
    // replaces the one above.
    for (const auto& [k, v] : rows) put(k, v, "P");
    // A leading 0 moves the board to index 1: ranks 2, 2, 14 are stored as 0, 2, 2, 14, one per
    // line.
    std::string ranks = "0\n";
    for (int32_t r : board) ranks += std::to_string(r) + "\n";
    put("kinokoRank", ranks, "VI");
    sqlite3_close(db);
}

// Not copyable (unique_ptr) nor movable (own destructor), so a factory must return the constructor
// call itself.
struct GameScreenApp {
    GameScreenApp(const std::string& name, const std::vector<std::pair<std::string, std::string>>& rows,
                  const std::vector<int32_t>& board) {
        // The process id keeps concurrent runs apart; `name` does so for fixtures within one
        // process.
        dir = fs::temp_directory_path() / ("kinoko-bench-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        writeSave(dir / "data" / "taviDB.db", rows, board);
        rt::VirtualOptions o;
        o.settings.dataDir = (dir / "data").string();
        o.settings.assetDir = rt::defaultAssetDir();
        platform = rt::makeVirtualPlatform(o);
        // Set before the library, which is built with this codec.
        platform.services.imageCodec = render::makeImageCodec(rt::defaultAssetDir());
        platform.services.library = makeGameLibrary(rt::defaultAssetDir(), platform.services.imageCodec);
        render::installRenderServices(platform.services);
        runtime = std::make_unique<rt::Runtime>(platform.services);
        for (auto& p : rt::pollableServices(platform.services)) runtime->addPollable(p);
        MySqlLite::_resetAll();
        root = startGame(*runtime);
        runtime->step(200);
        root->sceneController->toScene(sceneClass<MainScene>());
        // Bounded, so a scene that never starts leaves the loop after 400 steps.
        for (int i = 0; i < 400 && !root->sceneController->is_start; ++i) runtime->step();
        runtime->step(10);
        // Null when the target scene is of another type.
        screen = std::dynamic_pointer_cast<MainScene>(root->sceneController->targetScene);
    }
    ~GameScreenApp() {
        // Detached while the runtime, which owns the stage, still exists; the runtime goes last.
        if (root && root->parent()) root->parent()->removeChild(*root);
        screen.reset();
        root.reset();
        MySqlLite::_resetAll();
        runtime.reset();
        std::error_code ec;
        // The error_code overload doesn't throw on a failed delete, which in a destructor would
        // end the process.
        fs::remove_all(dir, ec);
    }

    fs::path dir;
    rt::VirtualPlatform platform;
    std::unique_ptr<rt::Runtime> runtime;
    std::shared_ptr<Main> root;
    std::shared_ptr<MainScene> screen;
};

}  // namespace bench_app
