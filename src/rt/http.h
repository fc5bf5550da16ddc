#pragma once
// Plain HTTP GET requests to the game's servers (configuration, block lists, switches, the
// install registration). A request completes, fails, times out or is stopped for its size;
// its callback runs once, from the runtime's poll between frames, never from another
// thread's stack, and never after the request was cancelled.
//
// Every request names the most bytes its reply may have, counted as the game would read
// them (after any content encoding is undone): a server, or whatever stands between, cannot
// hand the game more than the route can need. A reply that goes past it is stopped there.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace rt {

enum class HttpOutcome {
    completed,  // a reply with a success status (below 400) arrived
    ioError,    // no reply (status 0), or a reply with an error status (400 and above)
    timeout,    // no reply within the request's time limit
    tooLarge,   // the reply went past the request's size limit and was stopped there
};

struct HttpResponse {
    std::string url;
    HttpOutcome outcome = HttpOutcome::ioError;
    int status = 0;    // the HTTP status; 0 when nothing was received
    std::string body;  // the reply's bytes as they came (also on an error status; empty
                       // when it was too large: nothing past a limit is kept)
};

// How a received status is reported, so every client classifies replies alike.
inline HttpOutcome outcomeForStatus(int status) {
    return status > 0 && status < 400 ? HttpOutcome::completed : HttpOutcome::ioError;
}

using HttpCallback = std::function<void(const HttpResponse&)>;

// The handle of one request in flight. cancel() means the callback will not run; a client
// may also stop the transfer. A handle may be dropped without cancelling.
class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}
    virtual ~HttpRequest() = default;
    const std::string& url() const { return url_; }
    virtual void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    // True once the callback has run (or was due and the request had been cancelled).
    bool finished() const { return finished_; }
    // For clients: marks the request finished; true when its callback should run now.
    bool finish() {
        if (finished_) return false;
        finished_ = true;
        return !cancelled_;
    }

private:
    std::string url_;
    bool cancelled_ = false;
    bool finished_ = false;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts a GET of an absolute http or https address. timeoutMs <= 0 means no limit of
    // the client's own (the game keeps its own timers for most requests). maxBytes: the
    // largest reply body taken (at least 1); a longer one ends as tooLarge.
    virtual std::shared_ptr<HttpRequest> get(const std::string& url, double timeoutMs, std::size_t maxBytes,
                                             HttpCallback callback) = 0;
};

}  // namespace rt
