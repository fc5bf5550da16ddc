// The desktop HTTP client against a loopback server: replies, error statuses, refused
// connections, a server that never answers, cancellation, and the rule that callbacks only
// ever run from poll().
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <optional>
#include <thread>

#include "platform/curl_http.h"
#include "routes.h"

namespace {

using namespace std::chrono_literals;

// A size limit well above every reply of these tests.
constexpr std::size_t kAny = 16 << 20;

class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi there", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server_.Get("/moved",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1 << 20, 'k'), "application/octet-stream");
        });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(300ms);
            res.set_content("late", "text/plain");
        });
        // Holds every request until release(), so several replies can be let go together.
        server_.Get("/gate", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(gateMutex_);
            ++arrived_;
            gateChanged_.notify_all();
            gateChanged_.wait(lock, [this] { return released_; });
            res.set_content("through", "text/plain");
        });
        server_.Get("/query", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("ram") + "/" + req.get_param_value("os"), "text/plain");
        });
        // One request a connection: a kept-alive connection would hold up stop().
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        release();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    int arrived() {
        std::lock_guard lock(gateMutex_);
        return arrived_;
    }
    void release() {
        std::lock_guard lock(gateMutex_);
        released_ = true;
        gateChanged_.notify_all();
    }

private:
    httplib::Server server_;
    std::mutex gateMutex_;
    std::condition_variable gateChanged_;
    int arrived_ = 0;
    bool released_ = false;
    int port_ = 0;
    std::thread thread_;
};

// A socket that accepts connections into its backlog and never reads or answers.
class SilentSocket {
public:
    SilentSocket() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentSocket() { ::close(fd_); }
    int port() const { return port_; }
    // Closes the socket, so its port refuses connections from now on.
    void close() {
        ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

class CurlHttpTest : public ::testing::Test {
protected:
    // Polls the client as the runtime would, once every few ms, until pred holds.
    bool pollUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = 5000ms) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            client.poll();
            if (pred()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // One GET, polled to its end.
    std::optional<rt::HttpResponse> fetch(const std::string& url, double timeoutMs = 0,
                                          std::size_t maxBytes = kAny) {
        std::optional<rt::HttpResponse> got;
        client.get(url, timeoutMs, maxBytes, [&](const rt::HttpResponse& r) { got = r; });
        pollUntil([&] { return got.has_value(); });
        return got;
    }

    platform::CurlHttpClient client;
};

TEST_F(CurlHttpTest, RepliesAreClassifiedByStatusAndKeepTheirBody) {
    LoopbackServer server;
    struct Case {
        const char* path;
        rt::HttpOutcome outcome;
        int status;
        const char* body;
    } cases[] = {
        {"/hello", rt::HttpOutcome::completed, 200, "hi there"},
        {"/missing", rt::HttpOutcome::ioError, 404, "nope"},
        {"/moved", rt::HttpOutcome::completed, 200, "hi there"},  // redirects are followed
        {"/query?ram=4711&os=2", rt::HttpOutcome::completed, 200, "4711/2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = fetch(server.url(c.path));
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->outcome, c.outcome);
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->body, c.body);
        EXPECT_EQ(r->url, server.url(c.path));
    }
}

TEST_F(CurlHttpTest, ALargeReplyArrivesWhole) {
    LoopbackServer server;
    auto r = fetch(server.url("/big"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->outcome, rt::HttpOutcome::completed);
    EXPECT_EQ(r->body.size(), 1u << 20);
}

// The game's stand-in servers gone bad (tools/devserver), on the loopback.
class HostileServer {
public:
    explicit HostileServer(devserver::Hostile mode) {
        devserver::Options o;
        o.hostile = mode;
        o.bombBytes = 64ull << 20;
        o.byteBudget = 64ull << 20;  // whatever the client does, no more than this is sent
        devserver::installRoutes(server_, o);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~HostileServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(CurlHttpTest, AReplyPastItsLimitIsStoppedThereCountingWhatItInflatesTo) {
    LoopbackServer plain;
    HostileServer bomb(devserver::Hostile::gzipBomb);  // 64 KiB on the wire, 64 MiB inflated
    HostileServer endless(devserver::Hostile::endless);
    struct Case {
        std::string url;
        std::size_t limit;
        rt::HttpOutcome outcome;
        std::size_t size;
    } cases[] = {
        {plain.url("/big"), 1 << 20, rt::HttpOutcome::completed, 1 << 20},
        {plain.url("/big"), (1 << 20) - 1, rt::HttpOutcome::tooLarge, 0},
        {bomb.url("/api_v1/ad_ng_list.php"), 256 << 10, rt::HttpOutcome::tooLarge, 0},
        {endless.url("/api_v1/ad_ng_list.php"), 256 << 10, rt::HttpOutcome::tooLarge, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " within " + std::to_string(c.limit));
        auto r = fetch(c.url, 0, c.limit);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->outcome, c.outcome);
        EXPECT_EQ(r->body.size(), c.size);
    }
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(CurlHttpTest, ARedirectToAnotherSchemeIsNotFollowed) {
    LoopbackServer server;
    auto r = fetch(server.url("/to-file"));
    ASSERT_TRUE(r.has_value());
    EXPECT_NE(r->outcome, rt::HttpOutcome::completed);
    EXPECT_EQ(r->body.find("root:"), std::string::npos);
}

TEST_F(CurlHttpTest, ASocketThatNeverAnswersTimesOut) {
    SilentSocket silent;
    auto start = std::chrono::steady_clock::now();
    auto r = fetch("http://127.0.0.1:" + std::to_string(silent.port()) + "/install/", 300);
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->outcome, rt::HttpOutcome::timeout);
    EXPECT_EQ(r->status, 0);
    EXPECT_GE(took, 250ms);
}

TEST_F(CurlHttpTest, ARefusedConnectionIsAnIoErrorWithoutStatus) {
    SilentSocket closed;
    closed.close();
    auto r = fetch("http://127.0.0.1:" + std::to_string(closed.port()) + "/", 2000);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->outcome, rt::HttpOutcome::ioError);
    EXPECT_EQ(r->status, 0);
}

TEST_F(CurlHttpTest, AnAddressCurlCannotUseFailsAtThePollNotInsideGet) {
    int calls = 0;
    rt::HttpResponse got;
    client.get("gopher://127.0.0.1/", 0, kAny, [&](const rt::HttpResponse& r) {
        ++calls;
        got = r;
    });
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(pollUntil([&] { return calls > 0; }));
    EXPECT_EQ(got.outcome, rt::HttpOutcome::ioError);
    client.poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(CurlHttpTest, CallbacksRunOnlyFromPollAndOnlyOnce) {
    LoopbackServer server;
    int calls = 0;
    client.get(server.url("/hello"), 0, kAny, [&](const rt::HttpResponse&) { ++calls; });
    // Even a fast loopback reply waits for the poll.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(pollUntil([&] { return calls > 0; }));
    for (int i = 0; i < 5; ++i) client.poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(CurlHttpTest, ACancelledRequestNeverCallsBack) {
    LoopbackServer server;
    int calls = 0;
    auto req = client.get(server.url("/slow"), 0, kAny, [&](const rt::HttpResponse&) { ++calls; });
    client.poll();
    req->cancel();
    EXPECT_EQ(client.activeCount(), 0u);
    // Long enough for the reply to have come had the transfer gone on.
    pollUntil([] { return false; }, 600ms);
    EXPECT_EQ(calls, 0);
}

TEST_F(CurlHttpTest, ACallbackMayCancelAnotherRequestDueInTheSamePoll) {
    LoopbackServer server;
    std::shared_ptr<rt::HttpRequest> first, second;
    int firstCalls = 0, secondCalls = 0;
    auto cancelTheOther = [&](std::shared_ptr<rt::HttpRequest>& other) {
        return [&](const rt::HttpResponse&) {
            ++(&other == &second ? firstCalls : secondCalls);
            other->cancel();
        };
    };
    first = client.get(server.url("/gate"), 0, kAny, cancelTheOther(second));
    second = client.get(server.url("/gate"), 0, kAny, cancelTheOther(first));
    // Both requests reach the server; then both replies are let go and have arrived
    // before the next poll, which therefore ends both transfers.
    ASSERT_TRUE(pollUntil([&] { return server.arrived() == 2; }));
    server.release();
    std::this_thread::sleep_for(300ms);
    client.poll();
    EXPECT_EQ(firstCalls + secondCalls, 1);  // whichever ran first cancelled the other
    pollUntil([] { return false; }, 100ms);
    EXPECT_EQ(firstCalls + secondCalls, 1);
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(CurlHttpTest, ACallbackMayStartTheNextRequest) {
    LoopbackServer server;
    std::vector<std::string> bodies;
    client.get(server.url("/missing"), 0, kAny, [&](const rt::HttpResponse& r) {
        bodies.push_back(r.body);
        // The game retries a failed request from its failure handler.
        client.get(server.url("/hello"), 0, kAny,
                   [&](const rt::HttpResponse& again) { bodies.push_back(again.body); });
    });
    ASSERT_TRUE(pollUntil([&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies[0], "nope");
    EXPECT_EQ(bodies[1], "hi there");
}

}  // namespace

// What a frame on virtual time waits for: nothing when no request is out, a while (at most
// its limit) while one is out and silent, and no longer than the reply takes when one comes.
TEST_F(CurlHttpTest, WaitingForActivityWaitsOnlyWhileARequestIsOut) {
    auto waited = [this](double maxMs) {
        const auto start = std::chrono::steady_clock::now();
        client.waitForActivity(maxMs);
        return std::chrono::steady_clock::now() - start;
    };
    EXPECT_LT(waited(5000), 1000ms) << "nothing under way";

    SilentSocket silent;
    bool silentDone = false;
    client.get("http://127.0.0.1:" + std::to_string(silent.port()) + "/", 10000, kAny,
               [&](const rt::HttpResponse&) { silentDone = true; });
    for (int i = 0; i < 5; ++i) {  // connected and the request sent: nothing more to do but wait
        client.poll();
        client.waitForActivity(20);
    }
    const auto held = waited(200);
    // curl's own timers may end a wait early; it still waits, rather than going on at once.
    EXPECT_GE(held, 50ms) << "a request out and silent holds the frame";
    EXPECT_LT(held, 2000ms);
    EXPECT_FALSE(silentDone);

    platform::CurlHttpClient quick;
    LoopbackServer server;
    std::optional<rt::HttpResponse> got;
    quick.get(server.url("/slow"), 0, kAny, [&](const rt::HttpResponse& r) { got = r; });
    const auto start = std::chrono::steady_clock::now();
    while (!got && std::chrono::steady_clock::now() - start < 5s) {
        quick.waitForActivity(5000);
        quick.poll();
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->body, "late");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "the reply ends the wait, not the limit";
}
