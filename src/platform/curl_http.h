#pragma once
// HTTP GET for the desktop build over libcurl's multi interface. get() only queues the
// transfer; the runtime's poll (once a tick) moves every transfer on without waiting and
// runs the callbacks of those that ended, so a slow server never holds up a frame.
#include <memory>
#include <string>
#include <vector>

#include "rt/http.h"
#include "rt/pollable.h"

namespace platform {

class CurlHttpClient : public rt::HttpClient, public rt::Pollable {
public:
    // caFile: the certificate authorities trusted for https (a PEM file); empty trusts the
    // system's store. Peer and host name checks are on in both cases.
    explicit CurlHttpClient(std::string caFile = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<rt::HttpRequest> get(const std::string& url, double timeoutMs, std::size_t maxBytes,
                                         rt::HttpCallback callback) override;
    void poll() override;

    // Transfers started and not yet ended or cancelled.
    std::size_t activeCount() const;
    // Waits until a transfer has something to do, at most maxMs; returns at once when none
    // is under way. The next poll() then moves them on.
    void waitForActivity(double maxMs);

private:
    struct Transfer;
    struct Due {
        std::shared_ptr<rt::HttpRequest> request;
        rt::HttpCallback callback;
        rt::HttpResponse response;
    };
    void finishTransfer(Transfer& t, rt::HttpResponse response, std::vector<Due>& due);

    void* multi_;  // CURLM*
    std::string caFile_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
