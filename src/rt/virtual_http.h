#pragma once
// A scripted HTTP client for tests: replies by route, delays and time limits in virtual
// time, failures, and a log of every request. Replies are delivered from poll(), at the
// first poll whose clock time has reached them, never inside get().
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rt/clock.h"
#include "rt/http.h"
#include "rt/pollable.h"

namespace rt {

struct HttpReply {
    int status = 200;
    std::string body;
    double delayMs = 0;    // virtual ms after the request
    bool ioError = false;  // no reply at all: status 0, outcome ioError
    bool hang = false;     // never answers (only the request's time limit ends it)
};

struct HttpLogEntry {
    std::string url;
    double timeMs = 0;  // the clock's nowMs() at the request
    double timeoutMs = 0;
    std::size_t maxBytes = 0;
};

class ScriptedHttp : public HttpClient, public Pollable {
public:
    explicit ScriptedHttp(std::shared_ptr<const Clock> clock);

    // The standing reply for addresses matching `key`: a full address prefix ("http://...")
    // or a path prefix ("/install/"), matched against the address's path and query. The
    // longest matching key wins.
    void route(const std::string& key, HttpReply reply);
    // A reply used once, before the standing one; several queue up in order.
    void routeOnce(const std::string& key, HttpReply reply);
    void clearRoutes();
    // The reply when nothing matches (404 with an empty body unless set).
    void setFallback(HttpReply reply) { fallback_ = std::move(reply); }

    // A reply body longer than maxBytes ends as tooLarge, with nothing of it kept.
    std::shared_ptr<HttpRequest> get(const std::string& url, double timeoutMs, std::size_t maxBytes,
                                     HttpCallback callback) override;
    void poll() override;

    const std::vector<HttpLogEntry>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    // Requests sent whose callback has not run yet (cancelled ones excluded).
    std::size_t pendingCount() const;

private:
    struct Pending {
        std::shared_ptr<HttpRequest> request;
        HttpCallback callback;
        HttpResponse response;
        double dueMs;
        uint64_t order;
    };
    struct Route {
        HttpReply standing;
        bool hasStanding = false;
        std::vector<HttpReply> once;
    };
    HttpReply replyFor(const std::string& url);

    std::shared_ptr<const Clock> clock_;
    std::map<std::string, Route> routes_;
    HttpReply fallback_{404, "", 0, false, false};
    std::vector<Pending> pending_;
    std::vector<HttpLogEntry> log_;
    uint64_t nextOrder_ = 0;
};

// The path and query of an absolute address ("http://h:1/a?b" -> "/a?b"; "/" when empty).
std::string pathAndQuery(const std::string& url);

}  // namespace rt
