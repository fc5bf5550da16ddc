/*
 * Exercises rt::ScriptedHttp, which answers requests from replies set up with route() and
 * routeOnce(), with no network. get() only queues a request; poll() compares the virtual clock
 * with the due times and runs the callbacks, so time has to be advanced first and polled after.
 * The last two tests cover the pure helpers that split an address and sort a status into an
 * outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rt/virtual_http.h"

namespace {

// A size limit well above every reply of these tests.
constexpr std::size_t kAny = 1 << 20;

class ScriptedHttpTest : public ::testing::Test {
protected:
    // Declared before http_, which is built from it: members are initialised in the order of
    // declaration.
    std::shared_ptr<rt::VirtualClock> clock_ = std::make_shared<rt::VirtualClock>(0);
    rt::ScriptedHttp http_{clock_};
    std::vector<rt::HttpResponse> got_;

    // A timeout of 0 means no limit. The callback copies each response into got_, and replies
    // arrive even when the returned handle is dropped; it is needed only to cancel or to ask
    // whether the request has finished.
    std::shared_ptr<rt::HttpRequest> send(const std::string& url, double timeoutMs = 0) {
        return http_.get(url, timeoutMs, kAny, [this](const rt::HttpResponse& r) { got_.push_back(r); });
    }
    // Takes an absolute time and turns it into the step that advance() wants, then polls once.
    // Calls within a test therefore have to go forward in time.
    void at(double ms) {
        clock_->advance(ms - clock_->nowMs());
        http_.poll();
    }
};

// The route has no delay, so the reply is due at once, yet got_ stays empty until the poll.
// Callers can count on get() returning before their callback runs.
TEST_F(ScriptedHttpTest, RepliesOnlyAtAPollNeverInsideGet) {
    http_.route("/api_v1/ad_ng_list.php", {200, "a.example\r\nb.example", 0, false, false});
    send("http://127.0.0.1:8765/api_v1/ad_ng_list.php");
    EXPECT_TRUE(got_.empty());
    EXPECT_EQ(http_.pendingCount(), 1u);
    http_.poll();
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0].outcome, rt::HttpOutcome::completed);
    EXPECT_EQ(got_[0].status, 200);
    EXPECT_EQ(got_[0].body, "a.example\r\nb.example");
    EXPECT_EQ(got_[0].url, "http://127.0.0.1:8765/api_v1/ad_ng_list.php");
    http_.poll();
    EXPECT_EQ(got_.size(), 1u) << "one callback per request";
}

// A reply lists status, body, delay in ms, a flag for a failed connection and a flag for never
// answering. Neither a failed connection nor a timeout has a status, so both report 0.
TEST_F(ScriptedHttpTest, OutcomesByReply) {
    struct Case {
        rt::HttpReply reply;
        double timeoutMs;
        rt::HttpOutcome outcome;
        int status;
        double deliveredAt;
        // Placed last with a default so that only the rows about size have to name a limit.
        std::size_t maxBytes = kAny;
    };
    const Case cases[] = {
        {{200, "1", 500, false, false}, 0, rt::HttpOutcome::completed, 200, 500},
        {{302, "", 0, false, false}, 0, rt::HttpOutcome::completed, 302, 0},
        {{404, "nf", 0, false, false}, 0, rt::HttpOutcome::ioError, 404, 0},
        {{500, "", 100, false, false}, 3000, rt::HttpOutcome::ioError, 500, 100},
        {{200, "", 200, true, false}, 3000, rt::HttpOutcome::ioError, 0, 200},
        {{200, "late", 3000, false, false}, 3000, rt::HttpOutcome::timeout, 0, 3000},
        {{200, "", 0, false, true}, 10000, rt::HttpOutcome::timeout, 0, 10000},
        {{200, "four", 0, false, false}, 0, rt::HttpOutcome::completed, 200, 0, 4},
        {{200, "five!", 100, false, false}, 0, rt::HttpOutcome::tooLarge, 200, 100, 4},
        {{404, "five!", 0, false, false}, 0, rt::HttpOutcome::tooLarge, 404, 0, 4},
    };
    // Each row gets its own clock and server, so times start from 0 and no route carries over. A
    // reply due at exactly the timeout, 3000 against 3000, counts as timed out. A body of 4 bytes
    // fits a limit of 4 and one of 5 doesn't, and being too large outranks an error status: the
    // 404 row reports tooLarge but keeps its 404.
    for (const auto& c : cases) {
        auto clock = std::make_shared<rt::VirtualClock>(0);
        rt::ScriptedHttp http(clock);
        http.route("/x", c.reply);
        std::vector<rt::HttpResponse> got;
        http.get("http://h/x", c.timeoutMs, c.maxBytes, [&](const rt::HttpResponse& r) { got.push_back(r); });
        if (c.deliveredAt > 0) {
            // Polls one millisecond early first: for a delay of 500 the poll at 499 has to deliver
            // nothing and the one at 500 has to deliver.
            clock->advance(c.deliveredAt - 1);
            http.poll();
            EXPECT_TRUE(got.empty()) << "not before its time, status " << c.reply.status;
            clock->advance(1);
        }
        http.poll();
        ASSERT_EQ(got.size(), 1u) << c.reply.status;
        EXPECT_EQ(got[0].outcome, c.outcome) << c.reply.status;
        EXPECT_EQ(got[0].status, c.status);
        if (c.outcome == rt::HttpOutcome::timeout || c.outcome == rt::HttpOutcome::tooLarge) {
            EXPECT_EQ(got[0].body, "") << "nothing past a limit is kept";
        }
    }
}

TEST_F(ScriptedHttpTest, HangingWithoutLimitNeverAnswers) {
    http_.route("/x", {200, "", 0, false, true});
    send("http://h/x");
    // With neither a reply nor a time limit there is nothing to fall due, so the request stays
    // pending however far the clock moves.
    at(1e9);
    EXPECT_TRUE(got_.empty());
    EXPECT_EQ(http_.pendingCount(), 1u);
}

TEST_F(ScriptedHttpTest, CancelledRequestsNeverCallBack) {
    http_.route("/x", {200, "", 100, false, false});
    auto r = send("http://h/x");
    // Cancelling takes the request out of the pending count right away, not at the next poll, and
    // marks it finished although no response was delivered.
    r->cancel();
    EXPECT_EQ(http_.pendingCount(), 0u);
    at(200);
    EXPECT_TRUE(got_.empty());
    EXPECT_TRUE(r->finished());
}

// Among matching keys the longest wins, whatever the order of the route() calls: "/api_v1/" comes
// first but answers only review.php. A key may also hold the full address with its host.
TEST_F(ScriptedHttpTest, RoutesLongestKeyAndOnceRepliesFirst) {
    http_.route("/api_v1/", {200, "generic", 0, false, false});
    http_.route("/api_v1/get_reword_ver2.php", {200, "keys", 0, false, false});
    // Used up by the first matching request; the second one falls back to the lasting route with
    // the same key.
    http_.routeOnce("/api_v1/get_reword_ver2.php", {0, "", 0, true, false});
    http_.route("http://other.example/", {200, "by host", 0, false, false});
    send("http://127.0.0.1:8765/api_v1/get_reword_ver2.php?app_id=154&os=2");
    send("http://127.0.0.1:8765/api_v1/get_reword_ver2.php?app_id=154&os=2");
    send("http://127.0.0.1:8765/api_v1/review.php");
    send("http://other.example/anything");
    send("http://127.0.0.1:8765/unrouted");
    http_.poll();
    ASSERT_EQ(got_.size(), 5u);
    EXPECT_EQ(got_[0].outcome, rt::HttpOutcome::ioError);  // the once-reply
    EXPECT_EQ(got_[1].body, "keys");
    EXPECT_EQ(got_[2].body, "generic");
    EXPECT_EQ(got_[3].body, "by host");
    // No route matches, so the answer is a 404 and not an error at the call; the request is logged
    // like the others.
    EXPECT_EQ(got_[4].status, 404);
    ASSERT_EQ(http_.log().size(), 5u);
    EXPECT_EQ(http_.log()[4].url, "http://127.0.0.1:8765/unrouted");
}

// At 500 ms both replies are due, and they come by due time, 100 before 300, although the slow
// request was sent first.
TEST_F(ScriptedHttpTest, DeliveredInDueOrderAndRequestsFromCallbacksWait) {
    http_.route("/slow", {200, "slow", 300, false, false});
    http_.route("/fast", {200, "fast", 100, false, false});
    http_.route("/again", {200, "again", 0, false, false});
    http_.get("http://h/slow", 0, kAny, [&](const rt::HttpResponse& r) {
        got_.push_back(r);
        send("http://h/again");  // sent at a poll: answered at the next one
    });
    send("http://h/fast");
    at(500);
    ASSERT_EQ(got_.size(), 2u);
    EXPECT_EQ(got_[0].body, "fast");
    EXPECT_EQ(got_[1].body, "slow");
    // The nested request carries the clock's time at the poll, 500, not the 300 at which the slow
    // reply fell due.
    EXPECT_EQ(http_.log().back().timeMs, 500);
    // The clock hasn't moved: the reply was due at 500 already and waited only because a poll
    // leaves out requests made during it.
    http_.poll();
    ASSERT_EQ(got_.size(), 3u);
    EXPECT_EQ(got_[2].body, "again");
}

// The result begins with a slash even if the address has no path, so a query directly after the
// host becomes "/?x=1".
TEST(PathAndQuery, SplitsTheAddress) {
    EXPECT_EQ(rt::pathAndQuery("http://h:1/a/b?c=d"), "/a/b?c=d");
    EXPECT_EQ(rt::pathAndQuery("https://h"), "/");
    EXPECT_EQ(rt::pathAndQuery("https://h?x=1"), "/?x=1");
}

// The border lies between 399 and 400, so redirects count as completed. Status 0, where no answer
// came, is an error as well.
TEST(OutcomeForStatus, ErrorStatusesAreIoErrors) {
    EXPECT_EQ(rt::outcomeForStatus(0), rt::HttpOutcome::ioError);
    EXPECT_EQ(rt::outcomeForStatus(200), rt::HttpOutcome::completed);
    EXPECT_EQ(rt::outcomeForStatus(399), rt::HttpOutcome::completed);
    EXPECT_EQ(rt::outcomeForStatus(400), rt::HttpOutcome::ioError);
    EXPECT_EQ(rt::outcomeForStatus(503), rt::HttpOutcome::ioError);
}

}  // namespace
