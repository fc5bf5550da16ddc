// The advert slots against a real server on the loopback: the page address, the title test,
// the reload rules, a load in flight given up, the block list and the link rule.
#include <regex>

#include "ads/ad_manager.h"
#include "loopback_fixture.h"
#include "rt/sprite.h"
#include "rt/virtual_browser.h"

namespace {

using loopback::page;
using loopback::Reply;
using namespace std::chrono_literals;

const std::string kHtml = "text/html; charset=utf-8";

// Builds an AdManager by hand on the base fixture's main, without booting the game. The tests move
// the game's clock with stepSeconds and let real replies in with pump or settleNetwork, so a timer
// and a reply can be checked apart.
class AdSlot : public loopback::LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        server.route("/ad/", {200, page("きのこ広告"), kHtml});
        server.route("/api_v1/ad_ng_list.php", {200, ""});
        ads = std::make_shared<AdManager>(main.get(), main->domain, 154, "tavi", "1.2.3");
        main->adManager = ads;
    }
    void TearDown() override {
        // Main holds a share of the manager, and the manager was given a plain pointer to main.
        // Both shares are dropped here, while main still lives.
        main->adManager.reset();
        ads.reset();
    }
    // The footer started and its first page answered.
    std::shared_ptr<Ad> startedFooter() {
        // EXPECT is used below because gtest's ASSERT macros work only in functions that return
        // void; a footer that never loads is reported, and the test goes on with it.
        auto footer = ads->addFotter();
        footer->_start();
        EXPECT_TRUE(pump([&] { return footer->load_chu_flg == 0; }));
        return footer;
    }
    // Records the slot's events in a new log, which the tests read through eventLog. The listeners
    // share ownership of their log, so a slot from an earlier case keeps writing to its own and
    // not to the current one.
    std::vector<std::string> events(Ad& ad) {
        auto log = std::make_shared<std::vector<std::string>>();
        for (const char* type : {Ad::DISPLAY_OK, Ad::DISPLAY_NG, Ad::CLICK})
            ad.addEventListener(type, [log](rt::Event& e) { log->push_back(e.type()); });
        eventLog = log;
        return {};
    }
    std::shared_ptr<AdManager> ads;
    std::shared_ptr<std::vector<std::string>> eventLog;
};

TEST_F(AdSlot, EachKindAsksForItsPageWithTheKeysInOrder) {
    ads->ad_id = "windows dummy ad_id";
    const std::string common = "app_id=154&c_h=1080&c_w=1920&s_h=1120&s_w=640&d_h=1120&d_w=640";
    // The only capture group is the value of xram, checked as a number further down. The space in
    // the ad_id must arrive as %20.
    const std::string tail = R"(&v_no=1\.2\.3&rt_ver=\d+&xram=(\d+)&ad_id=windows%20dummy%20ad_id)";
    struct Case {
        std::function<std::shared_ptr<Ad>()> make;
        std::string path, keys;
    } cases[] = {
        {[&] { return ads->addFotter(); }, "tavi_fotter.php", ""},
        {[&] { return ads->addRectangle(540); }, "tavi_600_500.php", "&width=540"},
        {[&] { return ads->addInFeed(420, 100, "224422", "000000"); }, "tavi_feed.php",
         "&icon_width=100&all_width=420&bgcolor=224422&textcolor=000000"},
        {[&] { return ads->addNativeWide(150, "000000", "FFFFFF"); }, "tavi_300_180.php",
         "&width=150&bgcolor=000000&textcolor=FFFFFF"},
        {[&] { return ads->addIcon(100, "00FF00"); }, "tavi_icon.php", "&width=100&bgcolor=00FF00&icon_no=1"},
    };
    // The kinds other than the footer take their place from an object on the display. This one
    // covers x 40 to 340 and y 300 to 500, inside the 640 by 1120 display.
    auto anchor = std::make_shared<rt::Sprite>();
    anchor->graphics().beginFill(0);
    anchor->graphics().drawRect(0, 0, 300, 200);
    anchor->setPosition(40, 300);
    main->addChild(anchor);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Requests pile up on the server over the cases, so each case waits for exactly one more
        // than before and then reads the newest.
        const auto before = server.requests("/ad/").size();
        auto ad = c.make();
        ad->_start(c.path == "tavi_fotter.php" ? nullptr : anchor.get());
        ASSERT_TRUE(pump([&] { return server.requests("/ad/").size() == before + 1; }));
        const std::string got = server.requests("/ad/").back();
        std::smatch m;
        EXPECT_TRUE(
            std::regex_match(got, m, std::regex("/ad/tavi/" + c.path + "\\?" + common + c.keys + tail)))
            << got;
        // After a failed match the result is empty and std::stoi would throw on it, so the range
        // is checked only when the address matched.
        if (m.size() > 1) {
            const int xram = std::stoi(m[1]);
            EXPECT_GE(xram, 1);
            EXPECT_LE(xram, 1000);
        }
    }
}

TEST_F(AdSlot, ThePageTitleDecidesWhetherTheAdvertShows) {
    // An empty title is refused like an error title. The last "not found", in small letters, is
    // accepted although "404 Not Found" is not, so the case of the letters must not be smoothed
    // over carelessly.
    struct Case {
        std::string title;
        bool shown;
    } cases[] = {
        {"", false},       {"404 Not Found", false}, {"ページが見つかりません", false},
        {"Notice", false}, {"not found", true},      {"きのこ広告", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        server.route("/ad/", {200, page(c.title), kHtml});
        // The manager lives through all the cases, so its flag is cleared to make sinsaCheck
        // answer for this page alone.
        ads->checkOKFlg = 0;
        auto footer = ads->addFotter();
        // The listeners go on before the start, so the event of the very first load is in the log.
        events(*footer);
        footer->_start();
        ASSERT_TRUE(pump([&] { return footer->load_chu_flg == 0; }));
        EXPECT_EQ(footer->compFlg, c.shown ? 1 : 0);
        EXPECT_EQ(footer->ngFlg, c.shown ? 0 : 1);
        EXPECT_EQ(ads->sinsaCheck(), c.shown);
        // A refused page keeps its web view, which is only moved out of sight to y -2000.
        ASSERT_TRUE(footer->webView);
        EXPECT_EQ(footer->webView->viewPort().y, c.shown ? 1020 : -2000)
            << "shown at the footer's box, else hidden";
        ASSERT_FALSE(eventLog->empty());
        EXPECT_EQ(eventLog->back(), c.shown ? Ad::DISPLAY_OK : Ad::DISPLAY_NG);
        footer->_stop();
    }
}

TEST_F(AdSlot, AnAcceptedPageReloadsEveryMinuteAndAFailedOneEveryTenSeconds) {
    auto footer = startedFooter();
    ASSERT_EQ(footer->compFlg, 1);
    // The checks stand on both sides of the minute: nothing new at 50 s, the second request at
    // 60.1 s. The small surplus keeps the timer from falling just short.
    stepSeconds(50);
    // A check that nothing was sent needs the network settled first, or a request still on its way
    // would be missed.
    settleNetwork();
    EXPECT_EQ(server.requests("/ad/").size(), 1u) << "not before the minute";
    stepSeconds(10.1);
    ASSERT_TRUE(pump([&] { return server.requests("/ad/").size() == 2u && footer->load_chu_flg == 0; }));

    // The page now fails: it is asked for again at the next 10 s tick, stopped or not.
    server.route("/ad/", {404, page("404 Not Found"), kHtml});
    stepSeconds(60);
    ASSERT_TRUE(pump([&] { return footer->ngFlg == 1; }));
    // Stopping after the failure shows that the retry does not depend on the slot being started.
    footer->_stop();
    const auto failedAt = server.requests("/ad/").size();
    stepSeconds(10);
    ASSERT_TRUE(
        pump([&] { return server.requests("/ad/").size() == failedAt + 1 && footer->load_chu_flg == 0; }));
    // Accepted again while stopped: no more reloads until it is started.
    server.route("/ad/", {200, page("きのこ広告"), kHtml});
    stepSeconds(10);
    ASSERT_TRUE(pump([&] { return footer->compFlg == 1; }));
    const auto acceptedAt = server.requests("/ad/").size();
    // 70 s is more than a whole reload interval, so a timer still at work would have sent at least
    // one request.
    stepSeconds(70);
    settleNetwork();
    EXPECT_EQ(server.requests("/ad/").size(), acceptedAt);
    // This call loads at once, even though the slot is still stopped and no time has passed.
    footer->_reload_sec_over();
    ASSERT_TRUE(pump([&] { return server.requests("/ad/").size() == acceptedAt + 1; }));
}

TEST_F(AdSlot, ALoadStillOutAfterFiveSecondsIsGivenUpAtTheNextReload) {
    // The reply to this route is held back until server.release(), so the first load stays out for
    // as long as the test needs.
    server.route("/ad/", {200, page("きのこ広告"), kHtml, 0, true});
    auto footer = ads->addFotter();
    footer->_start();
    ASSERT_TRUE(pump([&] { return server.requests("/ad/").size() == 1u; }));
    stepSeconds(3);
    // After 3 s the load in flight is left alone and no second request goes out. The same call
    // after 6 s drops it and asks again.
    footer->_reload();
    settleNetwork();
    EXPECT_EQ(server.requests("/ad/").size(), 1u) << "3 s: the load goes on";
    EXPECT_EQ(footer->load_chu_flg, 1);
    stepSeconds(3);
    // The route is changed before the second reload, so the new request gets its answer while the
    // first is still held.
    server.route("/ad/", {200, page("きのこ広告"), kHtml});
    footer->_reload();
    ASSERT_TRUE(pump([&] { return server.requests("/ad/").size() == 2u && footer->compFlg == 1; }));
    // Lets the held reply go, so the server is not left waiting on it when the test ends.
    server.release();
}

TEST_F(AdSlot, ATooShortReloadIntervalIsAProgrammingError) {
    // The interval is kept in whole tens of seconds and the rest is cut off: 30 gives 3 and 65
    // gives 6. Below 30 the constructor throws.
    EXPECT_THROW(Ad(main.get(), ads.get(), "http://127.0.0.1:9/x?a=1", 29, 10, 10), std::invalid_argument);
    EXPECT_EQ(Ad(main.get(), ads.get(), "http://127.0.0.1:9/x?a=1", 30, 10, 10).reload_sec, 3);
    EXPECT_EQ(Ad(main.get(), ads.get(), "http://127.0.0.1:9/x?a=1", 65, 10, 10).reload_sec, 6);
}

TEST_F(AdSlot, AStartOutsideTheDisplayIsIgnored) {
    // The anchor is 540 wide at x -250, so it reaches from -250 to 290 and lies partly beyond the
    // left edge. The second slot below gets no anchor at all, and both must stay unstarted without
    // a timer.
    auto anchor = std::make_shared<rt::Sprite>();
    anchor->graphics().beginFill(0);
    anchor->graphics().drawRect(0, 0, 540, 450);
    anchor->setPosition(-250, 300);
    main->addChild(anchor);
    auto rect = ads->addRectangle(540);
    rect->_start(anchor.get());
    EXPECT_EQ(rect->StartFlg, 0);
    EXPECT_EQ(rect->timerFlg, 0);
    auto unplaced = ads->addRectangle(540);
    unplaced->_start();
    EXPECT_EQ(unplaced->StartFlg, 0);
    settleNetwork();
    EXPECT_TRUE(server.requests("/ad/").empty());
}

TEST_F(AdSlot, APageTooLargeOrTooDeepFailsTheSlotWithoutHangingTheGame) {
    // 20000 nested elements that are never closed try the parser's depth, and the 614400 letters
    // of the second body try the size limit. In both cases the load must end within pump's time
    // and count as refused.
    std::string deep = "<html><head><title>広告</title></head><body>";
    for (int i = 0; i < 20000; ++i) deep += "<div>";
    deep += "x</body></html>";
    for (const std::string& body : {deep, std::string(600 * 1024, 'a')}) {
        server.route("/ad/", {200, body, kHtml});
        auto footer = ads->addFotter();
        footer->_start();
        ASSERT_TRUE(pump([&] { return footer->load_chu_flg == 0; }));
        EXPECT_EQ(footer->ngFlg, 1);
        EXPECT_FALSE(ads->sinsaCheck());
    }
}

// Takes over the slot fixture unchanged; the separate name only groups the tests of the block
// list.
class BlockList : public AdSlot {};

TEST_F(BlockList, AReplySplitsAtCrLfAndAnEmptyReplyKeepsTheStoredList) {
    // The order of the cases matters: the blank reply of the second leaves the list stored by the
    // first, so both expect a and b. The third shows that a lone line feed does not split.
    struct Case {
        std::string reply;
        std::vector<std::string> list;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"  \r\n ", {"a", "b"}},  // nothing but spaces: the list of the last run stays
        {"a\nb", {"a\nb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        server.route("/api_v1/ad_ng_list.php", {200, c.reply});
        AdNG ng(main->domain, main.get());
        ASSERT_TRUE(pump([&] { return ng.done; }));
        EXPECT_EQ(ng.get_ng_list(), c.list);
    }
    auto asked = server.requests("/api_v1/ad_ng_list.php?xram=");
    EXPECT_FALSE(asked.empty());
}

TEST_F(BlockList, AFailedFetchIsRetriedEveryFifteenSecondsButNotWhileSuspended) {
    // The manager's own fetch has to be over first, or its request would be counted with those of
    // the list under test.
    ASSERT_TRUE(pump([&] { return ads->adNG->done; }));
    const auto before = server.requests("/api_v1/ad_ng_list.php").size();
    auto asked = [&] { return server.requests("/api_v1/ad_ng_list.php").size() - before; };
    server.route("/api_v1/ad_ng_list.php", {503, "busy"});
    AdNG ng(main->domain, main.get());
    // Waits until the request is both counted and let go, so the failure has been handled before
    // the clock moves.
    ASSERT_TRUE(pump([&] { return asked() == 1u && !ng.request; }));
    // 14.5 s is just short of the first retry; the further second below carries the clock past 15
    // s.
    stepSeconds(14.5);
    settleNetwork();
    EXPECT_EQ(asked(), 1u);
    // Set before the retry is due, so that the retry itself still goes out and its failure is what
    // finds the app suspended.
    main->chudanFlg = 1;  // fails again while the app is suspended
    stepSeconds(1);
    ASSERT_TRUE(pump([&] { return ng.chudanFlg == 1; }));
    // Four retry intervals pass here, so the count of 2 shows that the retries have really
    // stopped.
    stepSeconds(60);
    settleNetwork();
    EXPECT_EQ(asked(), 2u) << "no retry while suspended";
    main->chudanFlg = 0;
    server.route("/api_v1/ad_ng_list.php", {200, "x"});
    // Main's flag is cleared first, then the list is told to go on; its next try comes with the
    // retry timer, within the 15 s stepped below.
    ng._fukki();
    stepSeconds(15);
    ASSERT_TRUE(pump([&] { return ng.done; }));
    EXPECT_EQ(ng.get_ng_list(), std::vector<std::string>{"x"});
}

TEST_F(BlockList, AReplyNotInUtf8OrPastItsLimitIsAFailedFetchAndTheStoredListStays) {
    ASSERT_TRUE(pump([&] { return ads->adNG->done; }));
    // A proxy's notice in Shift_JIS ("只今大変混み合っております"), and a list of 1 MiB.
    const std::string shiftJis =
        "\x91\xfc\x8d\xa1\x91\xe5\x95\xcf\x8d\xac\x82\xdd\x8d\x87\x82\xc1\x82\xc4\x82\xa8\x82\xe8\x82\xdc"
        "\x82\xb7\r\n";
    // Each line is 11 bytes, so the loop ends at 1048586 bytes, the first multiple of 11 that
    // reaches 1 MiB.
    std::string huge;
    while (huge.size() < (1u << 20)) huge += "x.example\r\n";
    for (const std::string& reply : {shiftJis, huge}) {
        SCOPED_TRACE(reply.size());
        // The stored list is written again in each pass, because the good reply at the end of the
        // pass replaces it with a and b. It is there before the AdNG is built.
        platform.kvStore->set(std::string(AdNG::STORE) + "." + AdNG::KEY, "[\"kept.example\"]");
        server.route("/api_v1/ad_ng_list.php", {200, reply});
        const auto before = server.requests("/api_v1/ad_ng_list.php").size();
        auto asked = [&] { return server.requests("/api_v1/ad_ng_list.php").size() - before; };
        AdNG ng(main->domain, main.get());
        ASSERT_TRUE(pump([&] { return asked() == 1u && !ng.request; }));
        EXPECT_FALSE(ng.done);
        // The failed fetch leaves done unset, yet the list can already be read and is the stored
        // one.
        EXPECT_EQ(ng.get_ng_list(), std::vector<std::string>{"kept.example"});
        // Tried again at the retry timer's tick, like any failed fetch.
        server.route("/api_v1/ad_ng_list.php", {200, "a\r\nb"});
        stepSeconds(14);
        EXPECT_EQ(asked(), 1u);
        ASSERT_TRUE(play([&] { return ng.done; }));
        EXPECT_EQ(asked(), 2u);
        EXPECT_EQ(ng.get_ng_list(), (std::vector<std::string>{"a", "b"}));
    }
}

TEST_F(BlockList, ALinkOfTheAdvertOpensTheBrowserUnlessTheListKeepsItInside) {
    // An entry that occurs in the link keeps it inside the slot, as adnw.test does; once there is
    // a list, a link that matches no entry goes to the browser.
    struct Case {
        std::string list;
        std::string target;
        bool browser;
    } cases[] = {
        {"", "http://example.test/app", false},  // no list: every link stays in the slot
        {"adnw.test\r\n   \r\nzzz", "http://adnw.test/click", false},
        {"adnw.test\r\n   \r\nzzz", "http://example.test/app", true},  // blank entries match nothing
        {"zzz\r\n\r\nyyy", "https://example.test/app", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list + " " + c.target);
        platform.browser->clear();
        server.route("/api_v1/ad_ng_list.php", {200, c.list.empty() ? "\r\n" : c.list});
        // A blank reply keeps whatever is stored, so the stored list is removed before each case;
        // otherwise the list of an earlier case would decide this one.
        platform.kvStore->remove(std::string(AdNG::STORE) + "." + AdNG::KEY);
        ads->adNG = std::make_shared<AdNG>(main->domain, main.get());
        ASSERT_TRUE(pump([&] { return ads->adNG->done; }));
        auto footer = startedFooter();
        ASSERT_EQ(footer->compFlg, 1);
        // The log starts only after the page has loaded, so its last entry can be the click and
        // not the event of the first display.
        events(*footer);
        footer->webView->followLink(c.target);
        EXPECT_EQ(platform.browser->opened().size(), c.browser ? 1u : 0u);
        EXPECT_EQ(!eventLog->empty() && eventLog->back() == Ad::CLICK, c.browser);
        footer->_stop();
    }
}

TEST_F(BlockList, OnlyWebAddressesLeaveForTheBrowser) {
    // The list has an entry that neither link contains, so an ordinary web link would leave for
    // the browser here. What holds these two back is their scheme alone.
    server.route("/api_v1/ad_ng_list.php", {200, "zzz"});
    ads->adNG = std::make_shared<AdNG>(main->domain, main.get());
    ASSERT_TRUE(pump([&] { return ads->adNG->done; }));
    auto footer = startedFooter();
    footer->webView->followLink("javascript:alert(1)");
    footer->webView->followLink("file:///etc/passwd");
    EXPECT_TRUE(platform.browser->opened().empty());
}

}  // namespace
