#pragma once
// Boots the whole app as the binary does (startGame over the build's clip library), on the
// virtual platform and a temporary storage folder, for scenario tests of the start-up, the
// scene switches, the suspension and the screens.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/runtime.h"
#include "rt/stage.h"
#include "rt/virtual_platform.h"
#include "render/render.h"
#include "shell/game_setup.h"
#include "shell/main.h"
#include "shell/scene_controller.h"
#include "store/my_sql_lite.h"

namespace boot {

namespace fs = std::filesystem;

class GameBoot : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kinoko-shell-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        stop();
        fs::remove_all(dir);
    }

public:
    // A start of the app over the test's storage folder (kept across restarts).
    void start() {
        rt::VirtualOptions o;
        o.settings.dataDir = (dir / "data").string();
        o.settings.assetDir = rt::defaultAssetDir();
        o.settings.device = device;
        o.settings.test = testFlag;
        if (!adHost.empty()) o.settings.adHost = adHost;
        o.wallStartMs = wallStartMs;
        platform = rt::makeVirtualPlatform(o);
        // The packaged bitmaps and encoders the binary has, over the build's assets.
        platform.services.imageCodec = render::makeImageCodec(o.settings.assetDir);
        if (screenWidth > 0) {
            platform.services.device->screenWidth = screenWidth;
            platform.services.device->screenHeight = screenHeight;
        }
        platform.http->route("/install/", installReply);
        if (configure) configure(platform);
        runtime = std::make_unique<rt::Runtime>(platform.services);
        for (auto& p : rt::pollableServices(platform.services)) runtime->addPollable(p);
        if (beforeStart) beforeStart();
        MySqlLite::_resetAll();
        if (traceSql) {
            // The store is made once per prefix: the start-up takes this one over.
            sqlite3_trace_v2(MySqlLite::getLocal("tavi")->oneSQL.writeConnection().handle(),
                             SQLITE_TRACE_STMT, &GameBoot::onStatement, this);
        }
        root = startGame(*runtime);
    }

    // The end of the run: the root leaves the stage, then the store and the runtime go.
    void stop() {
        if (!runtime) return;
        if (root && root->parent()) root->parent()->removeChild(*root);
        root.reset();
        MySqlLite::_resetAll();
        runtime.reset();
    }
    void restart() {
        stop();
        start();
    }

    void step(int n = 1) { runtime->step(n); }
    // Steps until `done` holds, at most `limit` ticks; the ticks taken (limit + 1 if never).
    int stepUntil(const std::function<bool()>& done, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (done()) return i;
        }
        return limit + 1;
    }

    Main& main() { return *root; }
    SceneController& controller() { return *root->sceneController; }
    MySqlLite& store() { return *root->so; }
    int curtainFrame() { return controller().loading->currentFrame(); }
    bool curtainOnRoot() { return controller().loading->parent() == root.get(); }
    bool sceneStarted() { return controller().is_start; }
    // Runs the switch in progress to its end (the curtain off the root again).
    void settle() {
        stepUntil([this] { return sceneStarted() && !curtainOnRoot(); });
    }
    // A saved value as the next start of the app reads it.
    Value savedAfterRestart(const std::string& key) {
        restart();
        return store().data.get(key);
    }

    // The statements the store sent to the save database since the trace began, with their
    // values written in ("INSERT ... VALUES('ini','1','P')").
    std::vector<std::string> statements;
    // The keys written, one list per transaction.
    std::vector<std::vector<std::string>> transactions() const {
        std::vector<std::vector<std::string>> out;
        std::vector<std::string>* open = nullptr;
        for (const auto& s : statements) {
            if (s.rfind("BEGIN", 0) == 0) {
                out.emplace_back();
                open = &out.back();
            } else if (open && (s.rfind("INSERT", 0) == 0 || s.rfind("UPDATE", 0) == 0)) {
                open->push_back(keyOf(s));
            }
        }
        return out;
    }
    static std::string keyOf(const std::string& sql) {
        // The key is the first quoted text of an insert and the last of an update.
        const bool update = sql.rfind("UPDATE", 0) == 0;
        auto at = update ? sql.find("key = '") : sql.find('\'');
        if (at == std::string::npos) return sql;
        at = sql.find('\'', at) + 1;
        return sql.substr(at, sql.find('\'', at) - at);
    }

    fs::path dir;
    std::string device = "desktop";
    bool testFlag = false;
    int screenWidth = 0;
    int screenHeight = 0;
    double wallStartMs = 1798761600000.0;
    bool traceSql = false;
    rt::HttpReply installReply{200, "OK"};
    std::string adHost;  // the advert server base; the loopback stand-in when empty
    // Runs on the platform before the runtime is made from it (other services).
    std::function<void(rt::VirtualPlatform&)> configure;
    // Runs once the runtime stands, before the start-up.
    std::function<void()> beforeStart;
    rt::VirtualPlatform platform;
    std::unique_ptr<rt::Runtime> runtime;
    std::shared_ptr<Main> root;

private:
    static int onStatement(unsigned, void* ctx, void* p, void*) {
        auto* self = static_cast<GameBoot*>(ctx);
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p))) {
            self->statements.emplace_back(sql);
            sqlite3_free(sql);
        }
        return 0;
    }
};

}  // namespace boot
