// The save flush over the whole saved game (63 keys: five integer vectors, the rest single
// numbers) on a real database file: with nothing changed (the game's save points when
// nothing happened), one key changed, and every key changed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../tests/store/game_state.h"
#include "rt/files.h"
#include "store/my_sql_lite.h"
#include "store/one_sql.h"

namespace {

// Sets up a saved game in a fresh temporary folder and flushes it once, so each benchmark starts
// from a store with nothing pending. The benchmarks then differ in what they change before each
// flush, and check after the loop whether the store died, so that a failed run is not reported as
// a timing.
struct SavedGame {
    SavedGame() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kinoko-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        dir = pattern;
        OneSQL::Env env;
        env.files = std::make_shared<rt::DiskFileSystem>(dir + "/storage", dir + "/install");
        env.files->makeDirectories(dir + "/storage");
        env.files->makeDirectories(dir + "/install");
        owner = std::make_unique<OneSQL>("tavi", env);
        store = std::make_unique<MySqlLite>("tavi", *owner);
        store_test::putGameState(store->data, 0);
        store->flush();
    }
    ~SavedGame() {
        // The store was built on *owner, so it goes first. Both are released by hand because the
        // members would otherwise outlive this body, and the folder would be removed under an open
        // database.
        store.reset();
        owner.reset();
        // With an error code remove_all reports a failed removal without throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    std::unique_ptr<OneSQL> owner;
    std::unique_ptr<MySqlLite> store;
};

void BM_FlushNothingChanged(benchmark::State& state) {
    SavedGame game;
    for (auto _ : state) game.store->flush();
    if (game.owner->dead()) state.SkipWithError("the store failed");
}
BENCHMARK(BM_FlushNothingChanged);

void BM_FlushOneKeyChanged(benchmark::State& state) {
    SavedGame game;
    int turn = 0;
    for (auto _ : state) {
        // The value differs each time (0.5, 1, 1.5, ...), so each flush finds a changed key.
        game.store->data.set("money", Value(++turn * 0.5));
        game.store->flush();
    }
    if (game.owner->dead()) state.SkipWithError("the store failed");
}
BENCHMARK(BM_FlushOneKeyChanged)->Unit(benchmark::kMicrosecond);

void BM_FlushAllKeysChanged(benchmark::State& state) {
    SavedGame game;
    int turn = 0;
    for (auto _ : state) {
        // The constructor stored turn 0, so counting starts at 1.
        store_test::putGameState(game.store->data, ++turn);
        game.store->flush();
    }
    if (game.owner->dead()) state.SkipWithError("the store failed");
}
BENCHMARK(BM_FlushAllKeysChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
