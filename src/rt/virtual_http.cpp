/*
 * Answers requests from scripted routes and holds the answers until the virtual clock reaches
 * them. get() settles the whole response at once, including its outcome and due time, and queues
 * it in pending_. poll() then takes out what is due and runs the callbacks in order of due time.
 * Time moves only through the shared clock, so a reply waits until the clock has advanced and
 * poll() is called.
 */
#include "rt/virtual_http.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace rt {

std::string pathAndQuery(const std::string& url) {
    std::size_t scheme = url.find("://");
    // Without a scheme the text is taken as a path: "install/x" becomes "/install/x" and an empty
    // string becomes "/".
    if (scheme == std::string::npos) return url.empty() || url[0] != '/' ? "/" + url : url;
    std::size_t slash = url.find_first_of("/?", scheme + 3);
    if (slash == std::string::npos) return "/";
    std::string rest = url.substr(slash);
    if (rest[0] == '?') rest = "/" + rest;
    return rest;
}

ScriptedHttp::ScriptedHttp(std::shared_ptr<const Clock> clock) : clock_(std::move(clock)) {}

void ScriptedHttp::route(const std::string& key, HttpReply reply) {
    auto& r = routes_[key];
    r.standing = std::move(reply);
    r.hasStanding = true;
}

void ScriptedHttp::routeOnce(const std::string& key, HttpReply reply) {
    routes_[key].once.push_back(std::move(reply));
}

void ScriptedHttp::clearRoutes() {
    routes_.clear();
}

HttpReply ScriptedHttp::replyFor(const std::string& url) {
    const std::string path = pathAndQuery(url);
    Route* best = nullptr;
    std::size_t bestLength = 0;
    for (auto& [key, r] : routes_) {
        // A route whose one-time replies are used up and that has no standing reply is passed
        // over, which lets a shorter key or the fallback answer.
        if (!r.hasStanding && r.once.empty()) continue;
        const std::string& subject = key.rfind('/', 0) == 0 ? path : url;
        if (subject.rfind(key, 0) != 0) continue;
        if (!best || key.size() > bestLength) {
            best = &r;
            bestLength = key.size();
        }
    }
    if (!best) return fallback_;
    if (!best->once.empty()) {
        HttpReply reply = std::move(best->once.front());
        best->once.erase(best->once.begin());
        return reply;
    }
    return best->standing;
}

std::shared_ptr<HttpRequest> ScriptedHttp::get(const std::string& url, double timeoutMs, std::size_t maxBytes,
                                               HttpCallback callback) {
    const double now = clock_->nowMs();
    log_.push_back({url, now, timeoutMs, maxBytes});
    auto request = std::make_shared<HttpRequest>(url);
    // This uses up a one-time reply when the request is sent, even if the request later times out
    // or is cancelled.
    HttpReply reply = replyFor(url);

    Pending p{request, std::move(callback), {}, now + std::max(0.0, reply.delayMs), nextOrder_++};
    p.response.url = url;
    const bool limited = timeoutMs > 0;
    // A delay equal to the limit already counts as a timeout: with both at 500, the request ends
    // as timeout at now + 500.
    if (limited && (reply.hang || reply.delayMs >= timeoutMs)) {
        p.response.outcome = HttpOutcome::timeout;
        p.dueMs = now + timeoutMs;
    } else if (reply.hang) {
        p.dueMs = std::numeric_limits<double>::infinity();  // never answers
    } else if (reply.ioError) {
        p.response.outcome = HttpOutcome::ioError;
    } else if (reply.body.size() > std::max<std::size_t>(1, maxBytes)) {
        p.response.status = reply.status;
        p.response.outcome = HttpOutcome::tooLarge;
    } else {
        p.response.status = reply.status;
        p.response.body = reply.body;
        p.response.outcome = outcomeForStatus(reply.status);
    }
    pending_.push_back(std::move(p));
    return request;
}

void ScriptedHttp::poll() {
    const double now = clock_->nowMs();
    // Take the due replies out first: a callback may send new requests, which wait for a
    // later poll even with no delay.
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [&](const Pending& p) { return p.dueMs > now; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    // Requests due at the same time are answered in the order they were sent.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
    });
    // finish() decides whether the callback may still run, so it is asked just before each one; an
    // earlier callback in this batch may have changed a later request.
    for (auto& p : due)
        if (p.request->finish() && p.callback) p.callback(p.response);
}

std::size_t ScriptedHttp::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(pending_.begin(), pending_.end(),
                                                  [](const Pending& p) { return !p.request->cancelled(); }));
}

}  // namespace rt
