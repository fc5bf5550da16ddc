#pragma once
// The advert block list: address fragments fetched from the advert server once per run and
// kept in the platform's own store ("ng_ad_string", key ngArray), so a run starts with the
// list of an earlier one. A navigation inside an advert slot whose target holds one of the
// fragments stays inside the slot. A failed fetch is tried again every 15 s while the app
// runs; one that failed while the app was suspended waits for the resume (_fukki).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class HttpRequest;
struct HttpResponse;
class Timer;
}  // namespace rt
class Main;

class AdNG {
public:
    // Without a host (a bare record) nothing is fetched.
    AdNG() = default;
    AdNG(const std::string& domain, Main* main);
    ~AdNG();
    AdNG(const AdNG&) = delete;
    AdNG& operator=(const AdNG&) = delete;

    // The stored list, read afresh each time (a list that arrives later applies at once).
    std::vector<std::string> get_ng_list() const;
    // The resume step: restarts fetching after a failure that happened while suspended.
    void _fukki();

    static constexpr const char* STORE = "ng_ad_string";
    static constexpr const char* KEY = "ngArray";
    static constexpr double TIMEOUT_MS = 10000;
    static constexpr double RETRY_MS = 15000;

    std::string url;
    int32_t chudanFlg = 0;  // a request failed while the app was suspended
    std::shared_ptr<rt::HttpRequest> request;
    std::shared_ptr<rt::Timer> timeout_timer;
    std::shared_ptr<rt::Timer> send_timer;
    bool done = false;  // a reply arrived: nothing more is fetched in this run

private:
    void check_start();
    void onReply(const rt::HttpResponse& response);
    void onFailure();
    void armRetry();
    void setList(const std::vector<std::string>& list);
    Main* main_ = nullptr;
    bool retryArmed_ = false;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

using AD_NG = AdNG;
