#include "platform/curl_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// How many redirects a reply may lead through (the servers send none; a captive portal
// or a moved host might).
constexpr long kMaxRedirects = 5;

void globalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<rt::HttpRequest> request;
    rt::HttpCallback callback;
    std::string body;
    std::size_t maxBytes = 1;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    // curl hands the body over here already decoded (gzip, deflate...), so this counts what
    // the game would read: a small compressed reply that inflates without end is stopped at
    // the limit like a long plain one. CURLOPT_MAXFILESIZE would count only the bytes on the
    // wire.
    static size_t append(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (n > t->maxBytes - t->body.size()) {
            t->tooLarge = true;
            std::string().swap(t->body);
            t->maxBytes = 0;
            return CURL_WRITEFUNC_ERROR;  // ends the transfer at once
        }
        t->body.append(data, n);
        return n;
    }
};

CurlHttpClient::CurlHttpClient(std::string caFile) : caFile_(std::move(caFile)) {
    globalInitOnce();
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& t : transfers_) {
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    curl_multi_cleanup(multi);
}

std::shared_ptr<rt::HttpRequest> CurlHttpClient::get(const std::string& url, double timeoutMs,
                                                     std::size_t maxBytes, rt::HttpCallback callback) {
    auto t = std::make_unique<Transfer>();
    t->request = std::make_shared<rt::HttpRequest>(url);
    t->callback = std::move(callback);
    t->maxBytes = std::max<std::size_t>(1, maxBytes);
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Only web addresses, also after a redirect: a reply cannot send us to file:// or
    // another protocol.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A server whose certificate does not check out is no server of ours: never turned off.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile_.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "kinoko-desktop/1.0");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::append);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    if (timeoutMs > 0) {
        // At least 1 ms: curl reads 0 as "no limit".
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(timeoutMs)));
    }
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    auto request = t->request;
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        // Reported as a failed request at the next poll, like any other failure.
        curl_easy_cleanup(e);
        t->easy = nullptr;
    }
    transfers_.push_back(std::move(t));
    return request;
}

void CurlHttpClient::finishTransfer(Transfer& t, rt::HttpResponse response, std::vector<Due>& due) {
    if (t.request->finish()) due.push_back({t.request, std::move(t.callback), std::move(response)});
    if (t.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
}

void CurlHttpClient::poll() {
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);

    // Callbacks run after the bookkeeping, so one that starts a new request (a retry)
    // never disturbs the walk over the transfers.
    std::vector<Due> due;
    for (auto& t : transfers_) {
        if (t->request->cancelled() && !t->request->finished()) {
            finishTransfer(*t, {}, due);
        } else if (!t->easy && !t->request->finished()) {
            rt::HttpResponse r;
            r.url = t->request->url();
            finishTransfer(*t, std::move(r), due);
        }
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        long status = 0;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        rt::HttpResponse r;
        r.url = t->request->url();
        r.status = static_cast<int>(status);
        r.body = std::move(t->body);
        if (t->tooLarge) {
            r.outcome = rt::HttpOutcome::tooLarge;
            r.body.clear();
        } else if (msg->data.result == CURLE_OK) {
            r.outcome = rt::outcomeForStatus(r.status);
        } else if (msg->data.result == CURLE_OPERATION_TIMEDOUT) {
            r.outcome = rt::HttpOutcome::timeout;
        } else {
            r.outcome = rt::HttpOutcome::ioError;
        }
        finishTransfer(*t, std::move(r), due);
    }
    std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });
    for (auto& d : due) {
        // An earlier callback of this poll may have cancelled it.
        if (d.callback && !d.request->cancelled()) d.callback(d.response);
    }
}

std::size_t CurlHttpClient::activeCount() const {
    return static_cast<std::size_t>(std::count_if(transfers_.begin(), transfers_.end(), [](const auto& t) {
        return !t->request->finished() && !t->request->cancelled();
    }));
}

void CurlHttpClient::waitForActivity(double maxMs) {
    if (activeCount() == 0 || maxMs <= 0) return;
    int ready = 0;
    curl_multi_wait(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(maxMs), &ready);
}

}  // namespace platform
