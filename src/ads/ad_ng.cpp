#include "ads/ad_ng.h"

#include <nlohmann/json.hpp>

#include "rt/http.h"
#include "rt/kv_store.h"
#include "rt/runtime.h"
#include "rt/timer.h"
#include "shell/main.h"
#include "util/my_util.h"

namespace {

rt::KeyValueStore* store() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    return runtime ? runtime->services().kvStore.get() : nullptr;
}

std::string storeKey() {
    return std::string(AdNG::STORE) + "." + AdNG::KEY;
}

}  // namespace

AdNG::AdNG(const std::string& domain, Main* main) : url(domain + "/api_v1/ad_ng_list.php"), main_(main) {
    if (rt::KeyValueStore* kv = store(); kv && !kv->get(storeKey())) setList({});
    if (!rt::Runtime::currentOrNull()) return;
    timeout_timer = std::make_shared<rt::Timer>(TIMEOUT_MS, 1);
    send_timer = std::make_shared<rt::Timer>(RETRY_MS, 0);
    std::weak_ptr<const void> alive = alive_;
    timeout_timer->addEventListener(rt::TimerEvent::TIMER, [this, alive](rt::Event&) {
        if (!alive.expired() && request) onFailure();
    });
    send_timer->addEventListener(rt::TimerEvent::TIMER, [this, alive](rt::Event&) {
        if (alive.expired() || !retryArmed_) return;
        check_start();
    });
    check_start();
}

AdNG::~AdNG() {
    if (request) request->cancel();
    if (timeout_timer) timeout_timer->stop();
    if (send_timer) send_timer->stop();
}

std::vector<std::string> AdNG::get_ng_list() const {
    rt::KeyValueStore* kv = store();
    if (!kv) return {};
    auto text = kv->get(storeKey());
    if (!text) return {};
    try {
        auto j = nlohmann::json::parse(*text);
        std::vector<std::string> out;
        for (const auto& e : j)
            if (e.is_string()) out.push_back(e.get<std::string>());
        return out;
    } catch (const std::exception&) {
        return {};
    }
}

void AdNG::setList(const std::vector<std::string>& list) {
    if (rt::KeyValueStore* kv = store()) kv->set(storeKey(), nlohmann::json(list).dump());
}

void AdNG::check_start() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().http || done) return;
    retryArmed_ = false;
    std::weak_ptr<const void> alive = alive_;
    request = runtime->services().http->get(url + "?xram=" + std::to_string(MyUtil::xGetRandom(1, 1000)), 0,
                                            [this, alive](const rt::HttpResponse& r) {
                                                if (!alive.expired()) onReply(r);
                                            });
    timeout_timer->reset();
    timeout_timer->start();
}

void AdNG::onReply(const rt::HttpResponse& response) {
    request.reset();
    timeout_timer->stop();
    if (response.outcome != rt::HttpOutcome::completed) {
        onFailure();
        return;
    }
    done = true;
    const std::string text = MyUtil::trim(response.body);
    if (text.empty()) return;  // an empty reply keeps the stored list
    std::vector<std::string> list;
    std::size_t from = 0;
    while (true) {
        const auto at = text.find("\r\n", from);
        list.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 2;
    }
    setList(list);
}

void AdNG::onFailure() {
    if (request) request->cancel();
    request.reset();
    timeout_timer->stop();
    if (main_ && main_->chudanFlg == 1) {
        chudanFlg = 1;
        return;
    }
    armRetry();
}

void AdNG::armRetry() {
    retryArmed_ = true;
    if (!send_timer->running()) send_timer->start();
}

void AdNG::_fukki() {
    if (chudanFlg != 1) return;
    chudanFlg = 0;
    if (send_timer) armRetry();
}
