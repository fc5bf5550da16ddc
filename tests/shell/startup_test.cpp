// The start of the app: what the first run and later runs write, the install registration
// and its outcomes, the first scene, and the start hook of the root.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "ads/ad_manager.h"
#include "boot_fixture.h"
#include "data/text_manager.h"
#include "game/main_scene.h"
#include "platform/curl_http.h"
#include "screens/title_scene.h"
#include "services/my_db.h"
#include "shell/log_scene.h"
#include "shell/pro.h"

namespace {

using boot::GameBoot;
namespace fs = std::filesystem;

// The install registrations among the start-up's requests (the block list, the video
// configuration and the switches are asked for at start-up too).
std::vector<rt::HttpLogEntry> installLog(const rt::ScriptedHttp& http) {
    // Tests count these entries to see whether a start asked for registration, so the other
    // requests must not get in.
    std::vector<rt::HttpLogEntry> out;
    for (const auto& e : http.log())
        if (e.url.find("/install/") != std::string::npos) out.push_back(e);
    return out;
}
using Set = std::set<std::string>;

// For comparing keys whose order does not matter. Duplicates vanish as well, so it cannot show
// that a key was written twice.
Set asSet(const std::vector<std::string>& v) {
    return Set(v.begin(), v.end());
}

class Startup : public GameBoot {};

TEST_F(Startup, FirstRunWritesTheMovieFlagThenTheDefaultsInTwoFlushes) {
    // Switched on before start(), or the writes of the start itself would be missed.
    traceSql = true;
    start();
    auto tx = transactions();
    ASSERT_EQ(tx.size(), 2u) << "nothing else is written while the app starts";
    EXPECT_EQ(asSet(tx[0]), Set{"useMovieInter"});
    EXPECT_EQ(asSet(tx[1]), (Set{"ini", "op", "ed", "review", "soundNg", "loadOK", "tutorial"}));
    for (const char* key : {"op", "ed", "review", "soundNg", "loadOK", "tutorial"})
        EXPECT_EQ(store().data.get(key).toInt32(), 0) << key;
    EXPECT_EQ(store().data.get("ini").toInt32(), 1);
    EXPECT_EQ(store().data.get("useMovieInter").toInt32(), 1);

    // The title is asked for with the one-time settle values, and made on a later frame.
    EXPECT_EQ(controller().targetClass, sceneClass<TitleScene>());
    EXPECT_EQ(controller().targetScene, nullptr);
    EXPECT_DOUBLE_EQ(controller().use_fps_ok_per, 0.6);
    EXPECT_DOUBLE_EQ(controller().use_fps_ok_sec, 0.1);
    EXPECT_DOUBLE_EQ(controller().def_fps_ok_per, 0.8);
    EXPECT_DOUBLE_EQ(controller().def_fps_ok_sec, 1.0);
}

// Each device begins with an empty data folder, so each one has to register. Only "ios" sends
// os=1; the other two share os=2.
TEST_F(Startup, TheInstallRegistrationNamesTheSystemAndIsAnsweredOnce) {
    struct Case {
        const char* device;
        const char* os;
    } cases[] = {{"desktop", "&os=2"}, {"ios", "&os=1"}, {"android", "&os=2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        stop();
        fs::remove_all(dir / "data");
        device = c.device;
        start();
        const auto log = installLog(*platform.http);
        ASSERT_EQ(log.size(), 1u);
        const std::string prefix = "http://127.0.0.1:8765/install/tavi_install.php?ram=";
        // rfind with position 0 can match only at the beginning, so this is a test for a prefix.
        // What follows it is split at the first '&': "123&os=2" gives 123, checked against its
        // range, and "&os=2", compared as a whole.
        ASSERT_EQ(log[0].url.rfind(prefix, 0), 0u) << log[0].url;
        const std::string rest = log[0].url.substr(prefix.size());
        const auto amp = rest.find('&');
        const int ram = std::stoi(rest.substr(0, amp));
        EXPECT_GE(ram, 1);
        EXPECT_LE(ram, 99999);
        EXPECT_EQ(rest.substr(amp), c.os);
        EXPECT_EQ(store().data.get("install").toInt32(), 0) << "answered between frames, not at once";
        step();
        EXPECT_EQ(store().data.get("install").toInt32(), 1);
    }
    // Answered: the next start sends nothing and does not write the movie flag again.
    traceSql = true;
    // Goes on with the data of the last device, whose registration was answered. Tracing was off
    // during the loop, so the transactions looked at belong to this restart alone.
    restart();
    EXPECT_TRUE(installLog(*platform.http).empty());
    EXPECT_TRUE(transactions().empty());
}

TEST_F(Startup, EveryRequestOfTheStartNamesTheMostItsReplyMayBe) {
    start();
    // Five seconds of frames, so that requests sent some time after the start are looked at too.
    // The minimum of four entries keeps the loop from passing on an almost empty log.
    step(5 * 24);
    ASSERT_GE(platform.http->log().size(), 4u);
    for (const auto& e : platform.http->log()) {
        SCOPED_TRACE(e.url);
        // Advert pages and their pictures may be larger than the short texts of the rest.
        const bool page = e.url.find("/ad/") != std::string::npos || e.url.find("/app_cm/") != std::string::npos ||
                          e.url.find("/prof/") != std::string::npos || e.url.find("/ad_img/") != std::string::npos;
        // A limit of 0 would satisfy the upper bound below, so it is ruled out separately. The
        // bounds are 1,048,576 bytes for pages and pictures and 262,144 for everything else.
        EXPECT_GT(e.maxBytes, 0u);
        EXPECT_LE(e.maxBytes, page ? std::size_t{1} << 20 : std::size_t{256} << 10);
    }
}

// Any 2xx in the table counts, with or without a body; everything else leaves install at 0, and
// the next start asks again. Two rows fail in spite of their status 200: one comes after 3100 ms,
// past the 3 s limit, the other carries 1 MiB where the request allows at most 256 KiB.
TEST_F(Startup, OnlyASuccessReplyRegistersTheInstall) {
    struct Case {
        const char* what;
        rt::HttpReply reply;
        int install;
    } cases[] = {
        {"200", {200, "OK"}, 1},
        {"204 with no body", {204, ""}, 1},
        {"302 is no registration", {302, ""}, 0},
        {"404", {404, "no such page"}, 0},
        {"500", {500, "error"}, 0},
        {"no reply at all", {0, "", 0, true, false}, 0},
        {"an answer after the 3 s", {200, "OK", 3100}, 0},
        {"a reply past its size limit", {200, std::string(1 << 20, 'k')}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stop();
        fs::remove_all(dir / "data");
        installReply = c.reply;
        start();
        // 96 frames, long enough for the reply delayed by 3100 ms to have come due, so no case is
        // judged while its request is still open.
        step(4 * 24);  // four seconds
        EXPECT_EQ(main().myDB->install_chu, 0);
        EXPECT_EQ(store().data.get("install").toInt32(), c.install);
        // What the next start finds, and whether it asks again.
        installReply = {200, "OK"};
        traceSql = true;
        statements.clear();
        // restart() returns before an answer is handled, since replies arrive between frames. So
        // even where the registration is sent again, its own write has not happened yet, and the
        // transactions can be expected to be empty in every case.
        restart();
        traceSql = false;
        const bool again = !installLog(*platform.http).empty();
        EXPECT_EQ(again, c.install == 0);
        EXPECT_EQ(store().data.get("useMovieInter").toInt32(), 1);
        // The flag was already 1: the store has nothing new to write for it.
        EXPECT_TRUE(transactions().empty());
    }
}

TEST_F(Startup, AHangingRegistrationIsGivenUpAfterThreeSeconds) {
    installReply = {200, "", 0, false, true};
    start();
    // 70 frames are 2917 ms, still inside the limit. The three more below make 73 frames, 3042 ms,
    // and the request has been dropped by then.
    step(3 * 24 - 2);  // just under 3 s of frames
    EXPECT_EQ(main().myDB->install_chu, 1);
    EXPECT_EQ(platform.http->pendingCount(), 1u);
    step(3);
    EXPECT_EQ(main().myDB->install_chu, 0);
    EXPECT_EQ(platform.http->pendingCount(), 0u) << "the request is let go";
    // One registration at a time: a second one while it is under way sends nothing.
    main().myDB->_install(main().domain, "tavi", main().so, 2);
    // install_chu is 1 again after the call above, so this one is turned away. The log then holds
    // two entries: the one from the start and the one from the first of these calls.
    main().myDB->_install(main().domain, "tavi", main().so, 2);
    EXPECT_EQ(installLog(*platform.http).size(), 2u);
}

// The registration must have been answered before the restart; otherwise the second start would
// ask again and have something to write. The raw statements are searched as well as the
// transactions.
TEST_F(Startup, ALaterStartWritesNothing) {
    start();
    settle();
    ASSERT_EQ(store().data.get("install").toInt32(), 1);
    traceSql = true;
    restart();
    for (const auto& s : statements) {
        EXPECT_EQ(s.rfind("INSERT", 0), std::string::npos) << s;
        EXPECT_EQ(s.rfind("UPDATE", 0), std::string::npos) << s;
        EXPECT_EQ(s.rfind("DELETE", 0), std::string::npos) << s;
    }
    EXPECT_TRUE(transactions().empty());
}

TEST_F(Startup, TheFirstSceneTakesTheAdvertisingIdAndQueuesTheDataFiles) {
    start();
    EXPECT_TRUE(main().textManager->textLoaderArr.empty());
    EXPECT_EQ(main().adManager->ad_id, "");
    // Both expectations above hold while the title is only asked for. The id and the queue appear
    // once the scene is made, not when start() returns.
    stepUntil([this] { return controller().targetScene != nullptr; });
    EXPECT_EQ(main().adManager->ad_id, "windows dummy ad_id");
    std::vector<std::string> queued;
    for (const auto& [name, loader] : main().textManager->textLoaderArr) queued.push_back(name);
    EXPECT_EQ(asSet(queued), (Set{"mapData.txt", "kinokoData.txt", "irainushiData.txt", "jissekiData.txt",
                                  "openingData.txt"}));
    // Only the first scene of the run does this.
    main().textManager->textLoaderArr.clear();
    // The list was emptied just above, so a name found in it at the end could only come from the
    // rest of the first switch or from the second one.
    settle();
    controller().toScene(sceneClass<MainScene>());
    settle();
    EXPECT_TRUE(main().textManager->textLoaderArr.empty());
}

TEST_F(Startup, TheRootStartsOnce) {
    start();
    auto controllerBefore = main().sceneController;
    auto storeBefore = main().so;
    // A second call must keep the controller and the store, because other objects already refer to
    // them, and must not register the two scenes again.
    main().startUp();
    EXPECT_EQ(main().sceneController, controllerBefore);
    EXPECT_EQ(main().so, storeBefore);
    EXPECT_EQ(controller().sceneArr.size(), 2u);
}

TEST_F(Startup, TheStateViewerIsRegisteredOnlyInTestBuilds) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "test build" : "release build");
        testFlag = flag;
        // The flag is set before restart() because the scenes are registered during the start. The
        // lists are compared in order, with the viewer last.
        restart();
        std::vector<SceneClass> expected = {sceneClass<TitleScene>(), sceneClass<MainScene>()};
        if (flag) expected.push_back(sceneClass<LogScene>());
        EXPECT_EQ(controller().sceneArr, expected);
    }
}

// The hook is called directly, without a curtain. Each of the first four refusals changes the
// passing row in one condition, and the time limit is met exactly at 90 seconds. Rows with 500
// seconds are well past it, so they can be refused only for their own reason.
TEST_F(Startup, TheSceneChangeHookAsksForAnInterstitialOnlyForAVideoRebuildOfTheGame) {
    start();
    settle();
    const SceneClass game = sceneClass<MainScene>();
    const SceneClass title = sceneClass<TitleScene>();
    struct Case {
        const char* what;
        bool sinsa;
        int flg;
        int secondsAgo;
        SceneClass from;
        SceneClass to;
        bool asks;
    } cases[] = {
        {"all conditions", true, 1, 90, game, game, true},
        {"89 seconds", true, 1, 89, game, game, false},
        {"no video watched", true, 0, 500, game, game, false},
        {"advert check not passed", false, 1, 500, game, game, false},
        {"from the title", true, 1, 500, title, game, false},
        {"the first switch", true, 1, 500, nullptr, title, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        main().ad_fotter->loaded = c.sinsa;
        main().pro->setDougaInterFlg(c.flg);
        main().adManager->lastCMTime = AdManager::nowSec() - c.secondsAgo;
        // Cleared for each case, or the true left by the first one would carry over into the rest.
        controller().showInterFlg = false;
        main().callSceneChange(c.from, c.to);
        EXPECT_EQ(controller().showInterFlg, c.asks);
        EXPECT_EQ(main().pro->getDougaInterFlg(), 0) << "cleared at every switch";
    }
}

// A real HTTP server on the loopback, answering the install registration.
class LoopbackInstall : public GameBoot {
protected:
    // Call it before start(): it sets the address and the HTTP client that the app is started
    // with. The handler runs on the server's thread and notes each request before it answers, so a
    // request whose reply the app has handled is already in the list.
    void serve(int status) {
        server.Get(R"(/install/.*)", [this, status](const httplib::Request& req, httplib::Response& res) {
            requests.push_back(req.path + "?ram=" + req.get_param_value("ram") +
                               "&os=" + req.get_param_value("os"));
            res.status = status;
            res.set_content("OK", "text/plain");
        });
        server.set_keep_alive_max_count(1);
        // The port is bound here, before the thread starts, so its number is known when adHost is
        // built. Taking any free port avoids a clash with other programs.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        adHost = "http://127.0.0.1:" + std::to_string(port);
        configure = [](rt::VirtualPlatform& p) {
            p.services.http = std::make_shared<platform::CurlHttpClient>();
        };
    }
    // The app goes down first, while the server can still answer it. stop() then ends the
    // listening call so that join() returns; destroying a thread that is still joinable would end
    // the whole process. A test that never called serve() has nothing to join.
    void TearDown() override {
        GameBoot::TearDown();
        server.stop();
        if (thread.joinable()) thread.join();
    }
    // Frames until the registration is no longer in flight (real time passes for the socket).
    void runUntilAnswered() {
        // The limit is in real time, because the socket does not follow the virtual clock. When it
        // runs out the function just returns, and the expectations after it fail. With no
        // registration under way it returns at once.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (main().myDB->install_chu == 1 && std::chrono::steady_clock::now() < end) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::vector<std::string> requests;
};

TEST_F(LoopbackInstall, ASuccessOnTheWireRegistersTheInstallForGood) {
    serve(200);
    start();
    runUntilAnswered();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("/install/tavi_install.php?ram=", 0), 0u);
    EXPECT_NE(requests[0].find("&os=2"), std::string::npos);
    // The value is read after a restart, so it comes from the file and not from memory. That
    // restart is also the one that must not send a second request.
    EXPECT_EQ(savedAfterRestart("install").toInt32(), 1);
    runUntilAnswered();
    EXPECT_EQ(requests.size(), 1u) << "never sent again";
}

// The same server answers both starts, since only TearDown() stops it. The second request shows
// that a refused registration is tried again.
TEST_F(LoopbackInstall, AServerErrorLeavesItForTheNextStart) {
    serve(500);
    start();
    runUntilAnswered();
    EXPECT_EQ(store().data.get("install").toInt32(), 0);
    restart();
    runUntilAnswered();
    EXPECT_EQ(requests.size(), 2u);
}

}  // namespace
