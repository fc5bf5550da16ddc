// A long random session of the whole app on the virtual platform: a player taps and drags
// about the screens (mostly on their buttons), waits, and the phone suspends and resumes the
// app with time spent away (sometimes long enough to send the player back to the title),
// restarts it over the same save folder, and now and then closes it. After every tick the
// run checks what must always hold, whatever the player did:
//   - the suspension flag is up exactly while the phone has the app suspended (or one of the
//     app's own full-screen screens holds it), and the frames stop exactly then;
//   - when no switch is in progress exactly one scene is on the root, the current one, and
//     the loading curtain is off the root; a switch always ends (the curtain cannot hang);
//   - a resumption after 900 s or more away returns to the title, a shorter one does not;
//   - every restart finds a save database that opens and passes the integrity check (its
//     backup too), with every saved row as it was, read back into the store as it was
//     written, and the first-run flag `ini` at 1;
//   - on the game screen: money is a number and never negative, every piece's rank and the
//     saved ranks stay in 0..99 (the best rank in 1..99, the desk rank in 1..24), every
//     popup on the stage is still held by the screen that opened it (none orphaned), a cell
//     in a merge state belongs to a running group (an empty one only while its piece is in
//     flight), and the count of pieces changes only by spawns, merges and yields, the snail
//     and the order basket;
//   - no exception escapes the app.
// On the game screen the player also plays: drags pieces onto cells, the snail and anywhere,
// taps pieces and the screen's named controls, holds the sprayer. The phone's clock is now
// and then set back while the app is away or between launches. One session starts from an
// empty folder, one from a game well on (orders, fever and the snail open).
// KINOKO_SOAK_TICKS sets the length in ticks, KINOKO_SOAK_SEED the seed (printed with any
// failure, so the run can be replayed).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/video_rewards_plus.h"
#include "game/main_scene.h"
#include "pieces/kinoko.h"
#include "popups/popup.h"
#include "rt/clock.h"
#include "rt/name_path.h"
#include "screens/title_scene.h"
#include "shell/boot_fixture.h"
#include "shell/main_shori.h"
#include "store/codec.h"
#include "board_count.h"

namespace {

namespace fs = std::filesystem;

uint64_t envNumber(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    try {
        return std::stoull(text, nullptr, 0);
    } catch (const std::exception&) {
        return fallback;
    }
}

// About 14 minutes of play at 24 frames a second: a few seconds of a normal build's test run.
constexpr uint64_t kDefaultTicks = 20000;
constexpr uint64_t kDefaultSeed = 20260101;

// Running ticks a switch may take: the curtain's frames, the 3 s the settle check may wait
// for a slow display, and a good margin.
constexpr int kSwitchTickLimit = 24 * 3 + 18 * 2 + 60;

// The rows of the save table (key -> value and type tag) as the file holds them.
using Rows = std::map<std::string, std::pair<std::string, std::string>>;

struct DbCheck {
    bool opened = false;
    std::string integrity;  // "ok" when whole
    Rows rows;
};

DbCheck readDatabase(const std::string& path, const std::string& table) {
    DbCheck out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    out.opened = true;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!out.integrity.empty()) out.integrity += "; ";
            const unsigned char* t = sqlite3_column_text(st, 0);
            out.integrity += t ? reinterpret_cast<const char*>(t) : "(null)";
        }
    } else {
        out.integrity = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    const std::string sql = "SELECT key, value, type FROM " + table;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(st, col);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("(null)");
        };
        while (sqlite3_step(st) == SQLITE_ROW) out.rows[text(0)] = {text(1), text(2)};
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

class Soak : public boot::GameBoot {
protected:
    // One run of the session; the first broken rule (or escaped exception) ends it with a
    // message naming the seed, the tick and the last things done.
    void soak(uint64_t seed, uint64_t ticks, bool wellOn = false);
    // The game screen while it is the scene on the root with no switch in progress.
    MainScene* gameScreen();

private:
    using Rng = std::mt19937_64;

    // --- the player's and the phone's doings
    void turn();
    void tap(double x, double y);
    void drag();
    void play(MainScene& screen);
    void dragBetween(rt::Point from, rt::Point to, const std::string& what);
    void clockBack();
    void checkGame(MainScene& screen);
    void checkBoard(MainScene& screen);
    void checkPopups(const rt::DisplayObjectContainer& box);
    void suspendAndResume();
    void strayEvent();
    void exitAndRelaunch();
    void relaunch();

    // A stage point on something the current screen reacts to, else anywhere.
    std::pair<double, double> somewhereToTouch();
    void collectButtons(const rt::DisplayObject& obj, std::vector<std::pair<double, double>>& out);

    // --- ticking with the checks
    void tick(int n = 1);
    void checkTick();
    void checkStore(const DbCheck& before);
    void violated(const std::string& what);
    std::string context() const;
    void note(std::string what);

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    Rng rng_;
    uint64_t seed_ = 0;
    uint64_t ticks_ = 0;  // ticks of the whole session, across restarts
    bool away_ = false;   // the phone has the app suspended
    int busyTicks_ = 0;   // running ticks of the switch in progress
    bool iniWritten_ = false;
    std::optional<std::string> failure_;
    std::deque<std::string> recent_;
    int restarts_ = 0, returns_ = 0, suspensions_ = 0, exits_ = 0, taps_ = 0, gameTicks_ = 0, moves_ = 0,
        clockBacks_ = 0;
    std::string table_;
    // The pieces on the screen being watched, and its ledger's sum, when the watch began.
    std::weak_ptr<rt::DisplayObject> ledgerScreen_;
    int64_t piecesAtStart_ = 0, ledgerAtStart_ = 0;
};

void Soak::note(std::string what) {
    recent_.push_back("t" + std::to_string(ticks_) + " " + std::move(what));
    if (recent_.size() > 24) recent_.pop_front();
}

std::string Soak::context() const {
    std::ostringstream os;
    os << "seed " << seed_ << " (KINOKO_SOAK_SEED=" << seed_ << "), tick " << ticks_ << "; last doings:";
    for (const auto& r : recent_) os << "\n    " << r;
    return os.str();
}

void Soak::violated(const std::string& what) {
    if (!failure_) failure_ = what + "\n  " + context();
}

void Soak::tick(int n) {
    for (int i = 0; i < n && !failure_; ++i) {
        step();
        ++ticks_;
        checkTick();
    }
}

void Soak::checkTick() {
    Main& m = main();
    SceneController& c = controller();
    rt::Stage& stage = runtime->stage();

    // The app's own full-screen screens (a video advert) hold the suspension themselves.
    const bool heldByApp = MainShori::chudanSystemFlg == 1;
    const int expected = (away_ || heldByApp) ? 1 : 0;
    if (m.chudanFlg != expected) {
        violated("chudanFlg is " + std::to_string(m.chudanFlg) + " while the app is " +
                 (expected ? "suspended" : "running"));
        return;
    }
    if ((stage.frameRate() == 0) != (m.chudanFlg == 1)) {
        violated("frame rate " + std::to_string(stage.frameRate()) + " with chudanFlg " +
                 std::to_string(m.chudanFlg));
        return;
    }

    // The scenes on the root: the old one until the swap under the closed curtain, the new
    // one after it, never both.
    int scenes = 0;
    bool currentOnRoot = false;
    for (const auto& child : m.children()) {
        for (SceneClass cls : c.sceneArr) {
            if (cls->isInstance(*child)) {
                ++scenes;
                if (child == c.targetScene) currentOnRoot = true;
                break;
            }
        }
    }
    if (scenes > 1) {
        violated(std::to_string(scenes) + " scenes on the root at once");
        return;
    }
    if (auto* screen = dynamic_cast<MainScene*>(c.targetScene.get())) {
        if (ledgerScreen_.lock() != c.targetScene) {
            ledgerScreen_ = c.targetScene;
            ledgerAtStart_ = -1;  // counted once the board stands
        }
        checkGame(*screen);
        if (failure_) return;
    }
    const bool busy = !c.is_start || curtainOnRoot();
    if (!busy) {
        busyTicks_ = 0;
        if (c.targetClass == sceneClass<MainScene>()) ++gameTicks_;
        if (scenes != 1 || !currentOnRoot || !c.targetClass || !c.targetClass->isInstance(*c.targetScene)) {
            violated(std::to_string(scenes) + " scenes on the root with no switch in progress (current " +
                     (currentOnRoot ? "on it" : "not on it") + ")");
            return;
        }
        checkPopups(stage);
        return;
    }
    // A switch in progress (or the curtain over an interstitial): it must end while the app
    // runs, unless an advert the player has to close holds the curtain.
    const bool advertHolds = (m.adManager && m.adManager->_is_disp_interAdMC()) ||
                             (m.videoRewards && m.videoRewards->isVideoPlaying);
    if (m.chudanFlg == 0 && !advertHolds && ++busyTicks_ > kSwitchTickLimit) {
        violated("the switch to " + sceneClassText(c.targetClass) + " has not ended after " +
                 std::to_string(busyTicks_) + " running ticks (curtain frame " +
                 std::to_string(curtainFrame()) + ", on the root " + (curtainOnRoot() ? "yes" : "no") +
                 ", started " + (c.is_start ? "yes" : "no") + ")");
    }
}

void Soak::checkGame(MainScene& screen) {
    if (!std::isfinite(screen.money) || screen.money < 0) {
        violated("money is " + std::to_string(screen.money));
        return;
    }
    auto outOfRange = [&](const std::string& what, int32_t v, int32_t lo, int32_t hi) {
        if (v >= lo && v <= hi) return false;
        violated(what + " is " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." +
                 std::to_string(hi));
        return true;
    };
    if (outOfRange("the best rank kinokoMaxRank", screen.kinokoMaxRank, 1, GameState::KINOKO_MAX) ||
        outOfRange("the desk rank bookRank", screen.bookRank, 1, GameState::BOOK_RANK_MAX))
        return;
    for (int i = 1; i <= GameState::MAP_Y_MAX; ++i)
        for (int j = 1; j <= GameState::MAP_X_MAX; ++j)
            if ((screen.kinoko[i][j] && outOfRange("the rank of kinoko_" + std::to_string((i - 1) * 5 + j),
                                                   screen.kinoko[i][j]->rank, 0, GameState::KINOKO_MAX)) ||
                (screen.kinokoMergeTemp[i][j] &&
                 outOfRange("the stacked rank on cell " + std::to_string((i - 1) * 5 + j),
                            screen.kinokoMergeTemp[i][j]->rank, 0, GameState::KINOKO_MAX)))
                return;
    for (std::size_t k = 1; k < screen.kinokoRank.size(); ++k)
        if (outOfRange("the saved rank kinokoRank[" + std::to_string(k) + "]", screen.kinokoRank[k], 0,
                       GameState::KINOKO_MAX))
            return;
    checkBoard(screen);
}

void Soak::checkBoard(MainScene& screen) {
    for (int i = 1; i <= GameState::MAP_Y_MAX; ++i)
        for (int j = 1; j <= GameState::MAP_X_MAX; ++j)
            if (!screen.kinoko[i][j] || !screen.kinokoMergeTemp[i][j]) return;  // still being built
    for (int i = 1; i <= GameState::MAP_Y_MAX; ++i) {
        for (int j = 1; j <= GameState::MAP_X_MAX; ++j) {
            const int32_t v = screen.kinokoMergeEvent[i][j];
            if (v == 0) continue;
            const int32_t g = game::mergeGroupOf(v), state = game::mergeStateOf(v);
            const std::string cell = "cell " + std::to_string(i) + "," + std::to_string(j);
            if (g < 1 || g > 5 || !screen.kinokoMergeFlg[g]) {
                violated(cell + " stands in merge state " + std::to_string(v) + " of no running group");
                return;
            }
            if (screen.kinoko[i][j]->rank == 0 && state != 3 && state != 4) {
                violated(cell + " is empty in merge state " + std::to_string(v));
                return;
            }
        }
    }
    const int64_t pieces = soak::piecesOf(screen), ledger = soak::ledgerOf(screen);
    if (ledgerAtStart_ < 0) {
        piecesAtStart_ = pieces;
        ledgerAtStart_ = ledger;
        return;
    }
    if (pieces - piecesAtStart_ != ledger - ledgerAtStart_) {
        const auto& l = screen.boardLedger;
        violated("the board holds " + std::to_string(pieces) + " pieces, " +
                 std::to_string(pieces - piecesAtStart_) + " since the screen began, but the ledger says " +
                 std::to_string(ledger - ledgerAtStart_) + " (spawned " + std::to_string(l.spawned) + ", yielded " +
                 std::to_string(l.yielded) + ", returned " + std::to_string(l.returned) + ", absorbed " +
                 std::to_string(l.absorbed) + ", stacks cleared " + std::to_string(l.ghostsCleared) + ", left " +
                 std::to_string(l.left) + ")");
    }
}

void Soak::checkPopups(const rt::DisplayObjectContainer& box) {
    // A popup's owner holds it in a field until it has closed and left the stage: one the
    // stage alone still holds can never be driven or closed again.
    for (const auto& child : box.children()) {
        if (dynamic_cast<const Popup*>(child.get()) && child.use_count() < 2) {
            violated("a " + (child->name().empty() ? std::string("popup") : child->name()) + " (" +
                     typeid(*child).name() + ") is on the stage with no owner holding it");
            return;
        }
        if (const rt::DisplayObjectContainer* inner = child->asContainer()) {
            checkPopups(*inner);
            if (failure_) return;
        }
    }
}

void Soak::collectButtons(const rt::DisplayObject& obj, std::vector<std::pair<double, double>>& out) {
    if (!obj.visible()) return;
    if (const rt::InteractiveObject* io = obj.asInteractive()) {
        const bool listens = io->hasEventListener(rt::MouseEvent::MOUSE_DOWN) ||
                             io->hasEventListener(rt::MouseEvent::MOUSE_UP) ||
                             io->hasEventListener(rt::MouseEvent::CLICK);
        if (listens && io->mouseEnabled()) {
            const auto b = obj.getBounds(&runtime->stage());
            const double x = b.x + b.width / 2, y = b.y + b.height / 2;
            if (b.width > 0 && b.height > 0 && x >= 0 && x <= 640 && y >= 0 && y <= 1120)
                out.emplace_back(x, y);
        }
        if (const rt::DisplayObjectContainer* box = obj.asContainer()) {
            if (!box->mouseChildren()) return;
            for (const auto& child : box->children()) collectButtons(*child, out);
        }
    }
}

std::pair<double, double> Soak::somewhereToTouch() {
    const int r = uniform(0, 99);
    if (r < 15) return {320, 858};  // the title's start button
    if (r < 65) {
        std::vector<std::pair<double, double>> buttons;
        collectButtons(main(), buttons);
        if (!buttons.empty()) {
            auto p = buttons[uniform(0, static_cast<int>(buttons.size()) - 1)];
            return {p.first + real(-8, 8), p.second + real(-8, 8)};
        }
    }
    return {real(-20, 660), real(-20, 1140)};
}

void Soak::tap(double x, double y) {
    ++taps_;
    note("tap " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    runtime->pointerDown(x, y);
    // A quick tap lands within one tick; a slower one spans a few.
    if (chance(0.5)) tick(uniform(1, 4));
    runtime->pointerUp(x, y);
    tick();
}

void Soak::drag() {
    auto [x, y] = somewhereToTouch();
    note("drag from " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    runtime->pointerDown(x, y);
    const int moves = uniform(1, 12);
    for (int i = 0; i < moves && !failure_; ++i) {
        x += real(-60, 60);
        y += real(-60, 60);
        runtime->pointerMove(x, y);
        if (chance(0.6)) tick();
    }
    if (chance(0.15)) {
        note("finger off the screen");
        runtime->pointerLeave();
    } else {
        runtime->pointerUp(x, y);
    }
    tick();
}

MainScene* Soak::gameScreen() {
    SceneController& c = controller();
    if (!c.is_start || curtainOnRoot()) return nullptr;
    return dynamic_cast<MainScene*>(c.targetScene.get());
}

void Soak::dragBetween(rt::Point from, rt::Point to, const std::string& what) {
    ++moves_;
    note("drag " + what);
    runtime->pointerDown(from.x, from.y);
    tick();
    const int frames = uniform(1, 10);
    for (int i = 1; i <= frames && !failure_; ++i) {
        const double t = static_cast<double>(i) / frames;
        runtime->pointerMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        tick();
    }
    runtime->pointerUp(to.x, to.y);
    tick();
}

void Soak::play(MainScene& screen) {
    auto centre = [&](const std::string& path) { return rt::namePathCentre(runtime->stage(), path); };
    auto jitter = [&](rt::Point p) { return rt::Point{p.x + real(-10, 10), p.y + real(-10, 10)}; };
    // The pieces on the board (a cell's piece hides while the cell is empty).
    std::vector<int> pieces;
    for (int i = 1; i <= GameState::MAP_Y_MAX; ++i)
        for (int j = 1; j <= GameState::MAP_X_MAX; ++j)
            if (screen.kinoko[i][j] && screen.kinoko[i][j]->visible()) pieces.push_back((i - 1) * 5 + j);
    const int r = uniform(0, 99);
    if (r < 55 && !pieces.empty()) {
        const std::string from = "kinoko_" + std::to_string(pieces[uniform(0, int(pieces.size()) - 1)]);
        const auto a = centre(from);
        if (!a) return;
        std::string to;
        if (r < 35) {
            // Mostly onto another piece of the same rank: a merge.
            to = "kinoko_" + std::to_string(pieces[uniform(0, int(pieces.size()) - 1)]);
            if (chance(0.5)) {
                const int rank = static_cast<Kinoko*>(rt::findByNamePath(runtime->stage(), from))->rank;
                for (int k : pieces) {
                    const auto& p = screen.kinoko[(k - 1) / 5 + 1][(k - 1) % 5 + 1];
                    if ("kinoko_" + std::to_string(k) != from && p->rank == rank && chance(0.5))
                        to = "kinoko_" + std::to_string(k);
                }
            }
        } else if (r < 45) {
            to = "cell_" + std::to_string(uniform(1, 25));
        } else if (r < 52) {
            to = "gomi";  // the snail
        } else {
            to = "footer.orderButton";  // over the basket while an order runs
        }
        if (const auto b = centre(to)) dragBetween(jitter(*a), jitter(*b), from + " to " + to);
        return;
    }
    if (r < 62) {
        // The sprayer held for a while.
        if (const auto p = centre("footer.kirifukiButton")) {
            note("hold the sprayer");
            runtime->pointerDown(p->x, p->y);
            tick(uniform(1, 60));
            runtime->pointerUp(p->x, p->y);
            tick();
        }
        return;
    }
    static const char* const kControls[] = {
        "footer.orderButton", "footer.mokuhyouButton", "footer.menuButton", "footer.kirifukiButton",
        "feverButton",        "feverDougaButton",      "kinokoSyutsugenButton", "kinokoSyutsugenRankMaxButton",
        "zukanButton",        "gomi",                  "gomiFukidashi",         "gomiCancelButton",
        "orderChara",         "openingSkipButton",     "chara1",                "header.menuButton",
        "header.jisyaButton", "header.helpButton",     "footer.rankHyoujiButton"};
    std::string name = kControls[uniform(0, int(std::size(kControls)) - 1)];
    if (r < 72 && !pieces.empty()) name = "kinoko_" + std::to_string(pieces[uniform(0, int(pieces.size()) - 1)]);
    const rt::DisplayObject* target = rt::findByNamePath(runtime->stage(), name);
    if (!target || !target->visible()) return;
    if (const auto p = centre(name)) {
        note("tap " + name);
        tap(p->x, p->y);
    }
}

void Soak::clockBack() {
    // The player sets the phone's clock back (or the network time corrects it).
    rt::VirtualClock* clock = platform.clock.get();
    if (!clock) return;
    ++clockBacks_;
    const double back = chance(0.5) ? real(1000, 900000) : real(900000, 86400000.0 * 2);
    note("clock set back " + std::to_string(static_cast<long long>(back)) + " ms");
    clock->setWall(clock->wallMs() - back);
}

void Soak::suspendAndResume() {
    ++suspensions_;
    // A finger may still be down when the phone takes the app away.
    const bool fingerDown = chance(0.2);
    if (fingerDown) {
        auto [x, y] = somewhereToTouch();
        runtime->pointerDown(x, y);
    }
    const bool wasRunning = main().chudanFlg == 0;
    note("deactivate");
    runtime->postApplicationEvent("deactivate");
    away_ = true;
    tick();
    if (failure_) return;
    const double stamp = std::floor(runtime->clock().wallMs() / 1000);
    if (wasRunning && store().data.get("lastAppData").number() != stamp) {
        violated("the suspension stamped lastAppData " + store().data.get("lastAppData").text() +
                 ", not the time " + std::to_string(stamp));
        return;
    }
    tick(uniform(0, 6));  // the phone still ticks a little while the app is away
    if (failure_) return;

    double awayMs;
    switch (uniform(0, 5)) {
        case 0:
            awayMs = real(0, 3000);
            break;
        case 1:
            awayMs = real(3000, 120000);
            break;
        case 2:
            awayMs = real(120000, 899000);
            break;
        case 3:
            awayMs = real(895000, 905000);
            break;  // both sides of the return to the title
        case 4:
            awayMs = real(900000, 7200000);
            break;
        default:
            awayMs = real(7200000, 86400000.0 * 3);
            break;
    }
    note("away " + std::to_string(static_cast<long long>(awayMs)) + " ms");
    runtime->jump(awayMs);
    if (chance(0.12)) clockBack();
    if (chance(0.1)) {
        note("deactivate again while away");
        runtime->postApplicationEvent("deactivate");
        tick();
        if (failure_) return;
    }
    if (chance(0.08)) {
        note("relaunched from the suspension");
        relaunch();
        return;
    }

    Main& m = main();
    const double last = store().data.get("lastAppData").number();
    const bool appHolds =
        MainShori::chudanSystemFlg == 1 || (m.adManager && m.adManager->auto_active_ng == 1);
    const bool ownScreen = m.adManager && m.adManager->fukki_no_ad == 1;
    const SceneClass before = controller().targetClass;
    note("activate");
    runtime->postApplicationEvent("activate");
    away_ = false;
    tick();
    // The finger still down comes up after the resumption has been judged: a release on a
    // button is the player's own switch.
    if (fingerDown) runtime->pointerUp(real(0, 640), real(0, 1120));
    if (failure_ || appHolds || ownScreen || !std::isfinite(last) || last == 0) return;
    const double awaySec = std::floor(runtime->clock().wallMs() / 1000) - last;
    if (awaySec >= 900) {
        ++returns_;
        if (controller().targetClass != sceneClass<TitleScene>()) {
            violated("back after " + std::to_string(awaySec) + " s away on " + sceneClassText(before) +
                     " but not sent to the title");
        }
    } else if (controller().targetClass != before) {
        violated("back after " + std::to_string(awaySec) + " s away, yet the scene changed from " +
                 sceneClassText(before) + " to " + sceneClassText(controller().targetClass));
    }
    if (fingerDown) tick();
}

void Soak::strayEvent() {
    // The platform may repeat itself: an activate while running changes nothing.
    if (main().chudanFlg == 1) return;
    const SceneClass before = controller().targetClass;
    note("activate while running");
    runtime->postApplicationEvent("activate");
    tick();
    if (!failure_ && controller().targetClass != before)
        violated("an activate while running switched scenes");
}

void Soak::exitAndRelaunch() {
    ++exits_;
    const bool wasRunning = main().chudanFlg == 0;
    note("exiting");
    runtime->postApplicationEvent("exiting");
    // The exit saves through the suspension, so the app counts as away from its delivery on;
    // the platform then ends the process and the next launch finds what the exit saved.
    away_ = true;
    tick();
    if (failure_) return;
    const double stamp = std::floor(runtime->clock().wallMs() / 1000);
    const double saved = store().data.get("lastAppData").number();
    if (wasRunning && saved != stamp) {
        violated("the exit stamped lastAppData " + std::to_string(saved) + ", not " + std::to_string(stamp));
        return;
    }
    relaunch();
}

void Soak::relaunch() {
    ++restarts_;
    note("restart");
    const std::string path = store().getUserDB_PATH();
    const std::string backup = store().getbackupDB_PATH();
    const double wall = runtime->clock().wallMs();
    stop();
    const DbCheck before = readDatabase(path, table_);
    if (!before.opened || before.integrity != "ok") {
        violated("the save database " + path + " after the run: " +
                 (before.opened ? "integrity_check says " + before.integrity : std::string("does not open")));
        return;
    }
    if (!backup.empty() && fs::exists(backup)) {
        const DbCheck copy = readDatabase(backup, table_);
        if (!copy.opened || copy.integrity != "ok") {
            violated("the backup " + backup + " after the run: " +
                     (copy.opened ? "integrity_check says " + copy.integrity : std::string("does not open")));
            return;
        }
    }
    // The phone's clock went on meanwhile; the next launch is later still.
    wallStartMs = wall + real(1000, 60000);
    if (chance(0.1)) {
        ++clockBacks_;
        note("launched with the clock set back");
        wallStartMs = wall - real(1000, 86400000.0 * 2);
    }
    away_ = false;
    busyTicks_ = 0;
    start();
    checkStore(before);
}

void Soak::checkStore(const DbCheck& before) {
    const DbCheck after = readDatabase(store().getUserDB_PATH(), table_);
    if (!after.opened || after.integrity != "ok") {
        violated("the save database at the launch: " +
                 (after.opened ? "integrity_check says " + after.integrity : std::string("does not open")));
        return;
    }
    if (store().data.get("ini").toInt32() != 1 || after.rows.count("ini") == 0 ||
        after.rows.at("ini").first != "1") {
        violated("the first-run flag ini is not 1 after the launch (store " + store().data.get("ini").text() +
                 ")");
        return;
    }
    if (iniWritten_ && before.rows.count("ini") == 0) {
        violated("the first-run flag ini was lost from the save database");
        return;
    }
    iniWritten_ = true;
    // The launch writes the first-run values only while their flags are missing.
    const bool installed = before.rows.count("install") && before.rows.at("install").first == "1";
    for (const auto& [key, row] : before.rows) {
        if (!installed && key == "useMovieInter") continue;
        auto it = after.rows.find(key);
        if (it == after.rows.end() || it->second != row) {
            violated("the saved value of " + key + " (" + row.first + ", " + row.second +
                     ") did not survive the restart" +
                     (it == after.rows.end() ? std::string(": gone") : ": now " + it->second.first));
            return;
        }
        if (!store().data.has(key)) {
            violated("the saved key " + key + " is not in the store after the restart");
            return;
        }
        // The store holds what the row holds: written again, it would give the same row.
        const Value v = store().data.get(key);
        const EncodedList held = v.isList() ? arrayTOcsv(v)
                                            : EncodedList{v.isText() ? *v.asText() : v.text(), "P"};
        if (held.text != row.first || held.tag != row.second) {
            violated("the saved key " + key + " (" + row.first + ", " + row.second +
                     ") came back into the store as " + held.text + ", " + held.tag);
            return;
        }
    }
}

void Soak::turn() {
    if (MainScene* screen = gameScreen(); screen && chance(0.6)) {
        play(*screen);
        return;
    }
    // The player mostly wants to play: on the title the start button is often the next touch.
    if (controller().targetClass == sceneClass<TitleScene>() && chance(0.5)) {
        note("start");
        tap(320, 858);
        return;
    }
    const int r = uniform(0, 999);
    if (r < 420) {
        auto [x, y] = somewhereToTouch();
        tap(x, y);
    } else if (r < 540) {
        drag();
    } else if (r < 800) {
        note("wait");
        tick(uniform(1, 24));
    } else if (r < 860) {
        note("long wait");
        tick(uniform(24, 24 * 12));
    } else if (r < 955) {
        suspendAndResume();
    } else if (r < 975) {
        strayEvent();
    } else if (r < 993) {
        relaunch();
    } else {
        exitAndRelaunch();
    }
}

void Soak::soak(uint64_t seed, uint64_t ticks, bool wellOn) {
    seed_ = seed;
    rng_.seed(seed);
    SCOPED_TRACE("soak seed " + std::to_string(seed) +
                 " (replay with KINOKO_SOAK_SEED=" + std::to_string(seed) + ")");
    if (wellOn) {
        // Every tutorial done, orders, fever and the snail open, money to buy with, a board
        // of pairs to merge.
        auto board = std::make_shared<IntVector>(26, 0);
        for (int k = 1; k <= 25; ++k) (*board)[k] = k <= 20 ? (k + 1) / 2 : 0;
        prepareSave({{"ini", Value(1)},
                     {"op", Value(1)},
                     {"tutorial", Value(1)},
                     {"loadOK", Value(1)},
                     {"tutorialEvent", Value(255)},
                     {"kinokoMaxRank", Value(12)},
                     {"bookRank", Value(8)},
                     {"pageNoMax", Value(5)},
                     {"pageNo", Value(5)},
                     {"specHiScore", Value(50.0)},
                     {"money", Value(1.0e7)},
                     {"orderInterval", Value(0)},
                     {"kinokoRank", Value(board)}});
    }
    try {
        start();
        table_ = "etc_data_" + main().appPrefix;
        const DbCheck none;
        checkStore(none);
        tick();
        while (!failure_ && ticks_ < ticks) turn();
        // The session's end: what the last run saved must come back too.
        if (!failure_) relaunch();
        if (!failure_) tick(24);
    } catch (const std::exception& e) {
        violated(std::string("an exception escaped the app: ") + e.what());
    } catch (...) {
        violated("an exception of no known type escaped the app");
    }
    if (failure_) FAIL() << *failure_;
    // A session that never went through the paths it exists for tested little.
    std::cout << "[ soak ] seed " << seed << ": " << ticks_ << " ticks, " << taps_ << " taps, "
              << suspensions_ << " suspensions, " << returns_ << " returns to the title, " << restarts_
              << " restarts, " << exits_ << " exits, " << gameTicks_ << " ticks on the game screen, " << moves_
              << " drags of pieces, " << clockBacks_ << " clocks set back\n";
    EXPECT_GT(taps_, 0);
    EXPECT_GT(suspensions_, 0);
    EXPECT_GT(restarts_, 0);
    EXPECT_GT(returns_, 0);
    EXPECT_GT(gameTicks_, 0) << "the player never reached the game screen";
    if (wellOn) {
        EXPECT_GT(moves_, 0) << "the player never dragged a piece";
    }
}

TEST_F(Soak, RandomPlayAndPhoneEventsKeepTheAppWhole) {
    soak(envNumber("KINOKO_SOAK_SEED", kDefaultSeed), envNumber("KINOKO_SOAK_TICKS", kDefaultTicks));
}

TEST_F(Soak, RandomPlayOnAGameWellOnKeepsTheGameWhole) {
    soak(envNumber("KINOKO_SOAK_SEED", kDefaultSeed + 1), envNumber("KINOKO_SOAK_TICKS", kDefaultTicks), true);
}

}  // namespace
