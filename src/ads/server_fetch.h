#pragma once
// One fetch from the game's servers that the app needs once a run (the advert block list,
// the video networks' configuration, the analytics and attribution switches): an attempt
// gives up after 10 s; after a failure a new attempt starts at the next tick of a 15 s timer
// while the app runs, or waits for the resume (_fukki) when it failed while the app was
// suspended. The first handled reply ends it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class HttpRequest;
struct HttpResponse;
class Timer;
}  // namespace rt
class Main;

class ServerFetch {
public:
    explicit ServerFetch(Main* main);
    virtual ~ServerFetch();
    ServerFetch(const ServerFetch&) = delete;
    ServerFetch& operator=(const ServerFetch&) = delete;

    // The resume step: restarts the attempts after a failure while suspended.
    void _fukki();

    static constexpr double TIMEOUT_MS = 10000;
    static constexpr double RETRY_MS = 15000;
    // The most a reply may be: these are short texts (a list of address fragments, a few
    // dozen keys, "1"); anything longer is no reply of ours and counts as a failure.
    static constexpr std::size_t REPLY_MAX_BYTES = 256 * 1024;

    int32_t chudanFlg = 0;  // an attempt failed while the app was suspended
    bool done = false;      // a reply was handled: nothing more is asked this run
    std::shared_ptr<rt::HttpRequest> request;
    std::shared_ptr<rt::Timer> timeout_timer;
    std::shared_ptr<rt::Timer> send_timer;

protected:
    // The first attempt; subclasses call it once they stand.
    void start();
    // The address of one attempt (with a fresh cache-buster).
    virtual std::string attemptUrl() = 0;
    // A success reply's text; false when it cannot be read, which counts as a failure.
    virtual bool handleReply(const std::string& body) = 0;

    Main* fetchMain;

private:
    void attempt();
    void onReply(const rt::HttpResponse& r);
    void onFailure();
    void armRetry();
    bool retryArmed_ = false;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};
