// The game's requests through the desktop HTTP client to the loopback stand-in servers:
// the replies the game relies on, switched-on failures and delays, and the request log.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/curl_http.h"
#include "routes.h"

namespace {

using namespace std::chrono_literals;

class DevServerTest : public ::testing::Test {
protected:
    void start(devserver::Options options) {
        // Runs on the server's side while the test may be reading, hence the lock. It captures
        // this, so the fixture must outlive the server thread. It also replaces any log callback a
        // test put in its options.
        options.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        };
        devserver::installRoutes(server, std::move(options));
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        server.stop();
        // A test that never called start() has no thread, and joining one that is not joinable
        // throws.
        if (thread.joinable()) thread.join();
    }
    rt::HttpResponse fetch(const std::string& pathAndQuery, double timeoutMs = 0) {
        std::optional<rt::HttpResponse> got;
        client.get("http://127.0.0.1:" + std::to_string(port) + pathAndQuery, timeoutMs, 1 << 20,
                   [&](const rt::HttpResponse& r) { got = r; });
        auto end = std::chrono::steady_clock::now() + 5s;
        while (!got && std::chrono::steady_clock::now() < end) {
            client.poll();
            std::this_thread::sleep_for(2ms);
        }
        // When nothing arrives in 5 s the test is marked failed but goes on, with a default
        // response in place of the missing one.
        EXPECT_TRUE(got.has_value()) << pathAndQuery;
        return got.value_or(rt::HttpResponse{});
    }
    // Returns a copy made under the lock, so the caller can go through it while the server still
    // adds lines.
    std::vector<std::string> logLines() {
        std::lock_guard lock(logMutex);
        return log;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    platform::CurlHttpClient client;
    std::mutex logMutex;
    std::vector<std::string> log;
};

// What a web view of the game accepts as a loaded advert or promotion page.
bool acceptableTitle(const std::string& html) {
    auto open = html.find("<title>");
    auto close = html.find("</title>");
    if (open == std::string::npos || close == std::string::npos) return false;
    // The 7 is the length of "<title>". For "<title>Hi</title>" open is 0 and close is 9, so the
    // title is the 2 characters from position 7.
    std::string title = html.substr(open + 7, close - open - 7);
    // These are plain, case-sensitive searches: a title such as "Notice" is refused as well,
    // because it contains "Not".
    return !title.empty() && title.find("404") == std::string::npos &&
           title.find("Not") == std::string::npos && title.find("ページが") == std::string::npos;
}

TEST_F(DevServerTest, EveryRequestOfTheGameGetsItsReply) {
    devserver::Options o;
    // The line break is part of the expected reply: the list must come back byte for byte, with
    // its carriage return.
    o.blockList = "/ad/bad\r\n/other";
    o.attributionSwitch = "0";
    start(o);
    struct Case {
        const char* request;
        const char* body;  // exact reply; nullptr: an acceptable page
    } cases[] = {
        {"/install/tavi_install.php?ram=4711&os=2", "OK"},
        {"/api_v1/ad_ng_list.php", "/ad/bad\r\n/other"},
        {"/api_v1/get_reword_ver2.php?app_id=154&os=4&xram=77", "chd=0"},
        {"/firebase/get_firebase_stat.php?app_id=154&os=1", "1"},
        {"/tenjin/get_tenjin_stat.php?app_id=154&os=1", "0"},
        {"/APN/regist.php?registration_id=t&app_id=qv-tavi&client_id=1&apn_div=development", "OK"},
        {"/ad/tavi/tavi_fotter.php?app_id=154&c_h=1120", nullptr},
        {"/ad/tavi/tavi_600_500.php?app_id=154", nullptr},
        {"/app_cm/300x250_disp_ver2.php?app_id=154&d_h=1120&d_w=640&v_no=1.0.0", nullptr},
        {"/prof/index_ver3.php?app_id=154&v_no=1.0.0&width=620&height=1000", nullptr},
        {"/api_v1/review.php?app_id=154", nullptr},
        {"/qv-friend?154-banner", nullptr},
        {"/app_p/privacy.html", nullptr},
        {"/api_v1/tw_common.php?in_msg=%E3%81%8D", nullptr},
    };
    for (const auto& c : cases) {
        // Names the request in every failure message of this round, including those raised inside
        // fetch().
        SCOPED_TRACE(c.request);
        auto r = fetch(c.request);
        EXPECT_EQ(r.outcome, rt::HttpOutcome::completed);
        if (c.body) {
            EXPECT_EQ(r.body, c.body);
        } else {
            EXPECT_TRUE(acceptableTitle(r.body)) << r.body;
            EXPECT_NE(r.body.find("<a href="), std::string::npos);  // a tap follows the first link
        }
    }
    auto missing = fetch("/no/such/page");
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(acceptableTitle(missing.body));
}

TEST_F(DevServerTest, SwitchedOnFailuresAndDelaysHitOnlyTheirPaths) {
    devserver::Options o;
    // This rule replaces the reply with a 503 at once. The next one leaves the status at 0, which
    // keeps the normal reply, and delays it by 400 ms for paths that begin with "/install/".
    o.rules.push_back({"/api_v1/ad_ng_list.php", 503, 0, false});
    o.rules.push_back({"/install/", 0, 400, false});
    start(o);
    auto failed = fetch("/api_v1/ad_ng_list.php");
    EXPECT_EQ(failed.status, 503);
    // A 503 is a full HTTP reply, yet the client reports it as ioError while still passing on the
    // status.
    EXPECT_EQ(failed.outcome, rt::HttpOutcome::ioError);
    EXPECT_EQ(fetch("/APN/regist.php").outcome, rt::HttpOutcome::completed);
    // The install registration gives up after 3 s in the game; here the delay outlasts a
    // shorter limit and then answers a patient request.
    EXPECT_EQ(fetch("/install/tavi_install.php?ram=1&os=2", 150).outcome, rt::HttpOutcome::timeout);
    auto slow = fetch("/install/tavi_install.php?ram=2&os=2", 3000);
    EXPECT_EQ(slow.outcome, rt::HttpOutcome::completed);
    EXPECT_EQ(slow.body, "OK");
}

TEST_F(DevServerTest, EveryRequestIsLoggedWithItsQueryAndStatus) {
    start({});
    fetch("/install/tavi_install.php?ram=5&os=2");
    fetch("/missing");
    auto lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    // The query was sent as ram=5&os=2 but is logged as os=2&ram=5, because httplib keeps the
    // parameters sorted by name.
    EXPECT_NE(lines[0].find("GET /install/tavi_install.php?os=2&ram=5 200"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("GET /missing 404"), std::string::npos) << lines[1];
}

}  // namespace
