#pragma once
// The scenario harness: the whole app booted as the binary boots it (startGame), headless
// on the virtual platform, over a temporary storage folder, driven like a player would.
//
//   class MyScenario : public scenario::AppTest {};
//   TEST_F(MyScenario, ...) {
//       prepareSave({{"ini", Value(1)}, {"money", Value(1200.0)}});  // before start()
//       start();                     // boot; the storage folder stays across restart()
//       settle();                    // let the scene switch in progress finish
//       tap("footer.orderButton");   // a named object: the centre of its stage bounds
//       drag("kinoko_18", "cell_13");
//       tap(320, 560);               // or a stage point
//       suspend(); away(900000); resume();
//       EXPECT_EQ(saved("money").number(), 1200);      // the live store
//       EXPECT_EQ(savedRow("money")->value, "1200");   // what the file holds
//   }
//
// Board names used by the game screen: pieces "kinoko_<n>", cells "cell_<n>" with
// n = (row - 1) * 5 + column; the HUD's controls by their names ("footer.orderButton",
// "feverButton"). A name path is resolved by rt::findByNamePath (rt/name_path.h), the
// same rule as the end-to-end scripts: the first name is searched depth-first over the
// stage in display order, each further name is a direct child.
//
// Input goes through the runtime's queue and frames, exactly as the scripts do it: tap is
// a press, a frame, a release, a frame; drag presses, moves in N frames, releases on the
// frame after. suspend() and resume() deliver "deactivate"/"activate" at once (a tick
// without a frame), so what the game stamps is stamped before away() moves the clock.
//
// The clip library is loaded once for the whole test run and shared by every boot, as are
// the packaged bitmaps.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/script.h"
#include "render/render.h"
#include "rt/image_codec.h"
#include "rt/library.h"
#include "rt/name_path.h"
#include "rt/runtime.h"
#include "rt/stage.h"
#include "rt/virtual_platform.h"
#include "shell/game_setup.h"
#include "shell/main.h"
#include "shell/scene_controller.h"
#include "store/codec.h"
#include "store/my_sql_lite.h"
#include "store/value.h"

namespace scenario {

namespace fs = std::filesystem;

// The packaged bitmaps and encoders of the build's assets, made once for the run.
inline std::shared_ptr<rt::ImageCodec> sharedImageCodec() {
    static const std::shared_ptr<rt::ImageCodec> codec = render::makeImageCodec(rt::defaultAssetDir());
    return codec;
}

// The game's clip library over the build's assets, loaded once for the run.
inline std::shared_ptr<rt::Library> sharedLibrary() {
    static const std::shared_ptr<rt::Library> library =
        makeGameLibrary(rt::defaultAssetDir(), sharedImageCodec());
    return library;
}

// The store's table and file names for its prefix.
inline constexpr const char* kPrefix = "tavi";
inline std::string saveTable() {
    return std::string("etc_data_") + kPrefix;
}

// One row of the save database as the file holds it.
struct SaveRow {
    std::string value;  // the text (a number as its shortest text, a list as its lines)
    std::string type;   // "P" for a single value, the list tag otherwise
    bool null = false;  // the value column is NULL
};

class App {
public:
    App() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "run";
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        dir = fs::temp_directory_path() / ("kinoko-scenario-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    virtual ~App() {
        stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // ---- the run ----

    // A start of the app over the test's storage folder (kept across restarts).
    void start() {
        rt::VirtualOptions o;
        o.settings.dataDir = dataDir().string();
        o.settings.assetDir = rt::defaultAssetDir();
        o.settings.device = device;
        o.settings.test = testFlag;
        if (!adHost.empty()) o.settings.adHost = adHost;
        o.wallStartMs = wallStartMs;
        platform = rt::makeVirtualPlatform(o);
        // The packaged bitmaps and encoders the binary has, and the clip library of the run.
        platform.services.imageCodec = sharedImageCodec();
        platform.services.library = sharedLibrary();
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
            sqlite3_trace_v2(MySqlLite::getLocal(kPrefix)->oneSQL.writeConnection().handle(),
                             SQLITE_TRACE_STMT, &App::onStatement, this);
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
    bool running() const { return runtime != nullptr; }

    // ---- frames ----

    void step(int n = 1) { runtime->step(n); }
    // Steps until `done` holds, at most `limit` ticks; the ticks taken (limit + 1 if never).
    int stepUntil(const std::function<bool()>& done, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (done()) return i;
        }
        return limit + 1;
    }

    // ---- the root and the scenes ----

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

    // ---- the display tree ----

    rt::Stage& stage() { return runtime->stage(); }
    // The object a name path names on the stage, or null.
    rt::DisplayObject* find(const std::string& path) { return rt::findByNamePath(stage(), path); }
    template <class T>
    T* findAs(const std::string& path) {
        return dynamic_cast<T*>(find(path));
    }
    // The centre of a named object's bounds on the stage; a test failure (thrown) when the
    // name is not on the stage, with the tree to look at.
    rt::Point centreOf(const std::string& path) {
        if (auto p = rt::namePathCentre(stage(), path)) return *p;
        throw std::runtime_error("no \"" + path + "\" on the stage; the stage holds:\n" + describeTree());
    }
    // The named objects of the stage, one a line, indented by depth ("  footer (x,y wxh)").
    std::string describeTree(int maxDepth = 12) {
        std::ostringstream out;
        describe(out, stage(), 0, maxDepth);
        return out.str();
    }

    // ---- input, as a player gives it ----

    void press(double x, double y) {
        runtime->pointerDown(x, y);
        step();
    }
    void move(double x, double y) {
        runtime->pointerMove(x, y);
        step();
    }
    void release(double x, double y) {
        runtime->pointerUp(x, y);
        step();
    }
    void tap(double x, double y) {
        press(x, y);
        release(x, y);
    }
    // Press at the first point, move in `frames` frames to the second, release there.
    void drag(double x1, double y1, double x2, double y2, int frames = 6) {
        press(x1, y1);
        for (int i = 1; i <= frames; ++i) {
            const double t = static_cast<double>(i) / frames;
            move(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        }
        release(x2, y2);
    }
    void press(const std::string& path) {
        at(path, [this](rt::Point p) { press(p.x, p.y); });
    }
    void move(const std::string& path) {
        at(path, [this](rt::Point p) { move(p.x, p.y); });
    }
    void release(const std::string& path) {
        at(path, [this](rt::Point p) { release(p.x, p.y); });
    }
    void tap(const std::string& path) {
        at(path, [this](rt::Point p) { tap(p.x, p.y); });
    }
    // Both ends are found before the press (a dragged piece follows the pointer).
    void drag(const std::string& from, const std::string& to, int frames = 6) {
        const rt::Point a = centreOf(from), b = centreOf(to);
        drag(a.x, a.y, b.x, b.y, frames);
    }

    // ---- the app's life ----

    // The app goes to the background / comes back; the game has heard it on return.
    void suspend() { runtime->deliverApplicationEvent(rt::Event::DEACTIVATE); }
    void resume() { runtime->deliverApplicationEvent(rt::Event::ACTIVATE); }
    // Time spent away: the clocks (wall clock included) jump without a tick.
    void away(double ms) { runtime->jump(ms); }

    // Runs an end-to-end script (platform/script.h) on this app, frame by frame, with the
    // binary's runner; screenshots are refused (there is no renderer here). The error of a
    // bad script or a name not on the stage; empty when it ran to its end.
    std::string runScript(const std::string& text, int frameLimit = 100000) {
        platform::ParsedScript parsed = platform::parseScript(text);
        if (!parsed.error.empty()) return parsed.error;
        Host host(*this);
        platform::ScriptRunner runner(std::move(parsed.commands));
        for (int i = 0; i < frameLimit && !runner.finished() && host.error.empty() && !host.exited; ++i) {
            runner.beforeFrame(host);
            if (!host.error.empty() || host.exited) break;
            step();
        }
        return host.error;
    }

    // ---- the save ----

    fs::path dataDir() const { return dir / "data"; }
    fs::path saveFile() const { return dataDir() / (std::string(kPrefix) + "DB.db"); }

    // A saved value as the running store holds it.
    Value saved(const std::string& key) { return store().data.get(key); }
    // A saved value as the next start of the app reads it.
    Value savedAfterRestart(const std::string& key) {
        restart();
        return store().data.get(key);
    }

    // Writes values into the save database file with plain SQL, tagged as the store writes
    // them (a single value as "P", a list by its tag), before the app starts.
    void prepareSave(const std::vector<std::pair<std::string, Value>>& values) {
        for (const auto& [key, value] : values) {
            if (value.isList()) {
                EncodedList enc = arrayTOcsv(value);
                saveRow(key, enc.text, enc.tag);
            } else if (value.asInt()) {
                writeRow(
                    key, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, *value.asInt()); }, "P");
            } else if (value.isNone()) {
                writeRow(
                    key, [](sqlite3_stmt* s) { sqlite3_bind_null(s, 2); }, "P");
            } else {
                saveRow(key, value.isText() ? *value.asText() : value.text(), "P");
            }
        }
    }
    // One row as given (a tag the game never wrote, a broken list...).
    void saveRow(const std::string& key, const std::string& text, const std::string& type) {
        writeRow(
            key,
            [&](sqlite3_stmt* s) {
                sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            },
            type);
    }
    // A row of the save database file as it stands now (what a crash would leave).
    std::optional<SaveRow> savedRow(const std::string& key) {
        sqlite3* db = nullptr;
        std::optional<SaveRow> out;
        if (sqlite3_open_v2(saveFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            const std::string sql = "SELECT value, type FROM " + saveTable() + " WHERE key = ?1";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(s) == SQLITE_ROW) {
                    SaveRow row;
                    row.null = sqlite3_column_type(s, 0) == SQLITE_NULL;
                    if (auto* v = sqlite3_column_text(s, 0)) row.value = reinterpret_cast<const char*>(v);
                    if (auto* t = sqlite3_column_text(s, 1)) row.type = reinterpret_cast<const char*>(t);
                    out = row;
                }
            }
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return out;
    }

    // ---- the statements the store sent (traceSql) ----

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

    // ---- settings of the next start ----

    fs::path dir;
    std::string device = "desktop";
    bool testFlag = false;
    int screenWidth = 0;
    int screenHeight = 0;
    double wallStartMs = 1798761600000.0;  // 2027-01-01 UTC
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
    // The binary's script commands on this app.
    struct Host : platform::ScriptHost {
        explicit Host(App& a) : app(a) {}
        void pointerDown(double x, double y) override { app.runtime->pointerDown(x, y); }
        void pointerMove(double x, double y) override { app.runtime->pointerMove(x, y); }
        void pointerUp(double x, double y) override { app.runtime->pointerUp(x, y); }
        void suspend() override { app.suspend(); }
        void resume() override { app.resume(); }
        void away(double ms) override { app.away(ms); }
        void screenshot(const std::string& path) override { fail("no screenshots in the harness: " + path); }
        void exit() override { exited = true; }
        std::optional<rt::Point> locate(const std::string& path) override {
            return rt::namePathCentre(app.stage(), path);
        }
        std::optional<rt::Point> locateShown(const std::string& path) override {
            return rt::shownNamePathCentre(app.stage(), path);
        }
        void fail(const std::string& message) override {
            if (error.empty()) error = message;
        }
        App& app;
        std::string error;
        bool exited = false;
    };

    void at(const std::string& path, const std::function<void(rt::Point)>& act) { act(centreOf(path)); }

    void describe(std::ostringstream& out, rt::DisplayObject& o, int depth, int maxDepth) {
        if (depth > 0 && !o.name().empty()) {
            const rt::Rectangle r = o.getBounds(&stage());
            out << std::string(static_cast<std::size_t>(depth - 1) * 2, ' ') << o.name() << " (" << r.x << ","
                << r.y << " " << r.width << "x" << r.height << (o.visible() ? "" : ", hidden") << ")\n";
        }
        if (depth >= maxDepth) return;
        if (auto* c = o.asContainer()) {
            for (auto& child : c->children()) describe(out, *child, depth + 1, maxDepth);
        }
    }

    // Inserts or replaces one row of the save table, creating the file and table as the
    // store does; the app must not hold the file open.
    void writeRow(const std::string& key, const std::function<void(sqlite3_stmt*)>& bindValue,
                  const std::string& type) {
        if (running()) throw std::logic_error("prepareSave: stop the app first");
        fs::create_directories(dataDir());
        sqlite3* db = nullptr;
        auto check = [&](int rc, const char* what) {
            if (rc != SQLITE_OK && rc != SQLITE_DONE) {
                std::string msg = std::string("prepareSave: ") + what + ": " + sqlite3_errmsg(db);
                sqlite3_close(db);
                throw std::runtime_error(msg);
            }
        };
        check(sqlite3_open_v2(saveFile().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              "open");
        const std::string create = "CREATE TABLE IF NOT EXISTS " + saveTable() +
                                   " (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC))";
        check(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), "create");
        sqlite3_stmt* s = nullptr;
        const std::string sql =
            "INSERT OR REPLACE INTO " + saveTable() + " (key,value,type) VALUES (?1,?2,?3)";
        check(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), "prepare");
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bindValue(s);
        sqlite3_bind_text(s, 3, type.data(), static_cast<int>(type.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        check(rc, "insert");
        sqlite3_close(db);
    }

    static int onStatement(unsigned, void* ctx, void* p, void*) {
        auto* self = static_cast<App*>(ctx);
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p))) {
            self->statements.emplace_back(sql);
            sqlite3_free(sql);
        }
        return 0;
    }
};

// The harness as a GoogleTest fixture.
class AppTest : public ::testing::Test, public App {
protected:
    void TearDown() override { stop(); }
};

}  // namespace scenario
