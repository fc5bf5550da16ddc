/*
 * Runs one request at a time until a reply is handled. attempt sends it and starts the time limit;
 * a bad outcome, an unreadable reply or the limit leads to onFailure, which arms the retry timer
 * or, while the app is suspended, leaves a mark for _fukki. Subclasses supply the address and read
 * the reply.
 */
#include "ads/server_fetch.h"

#include "rt/http.h"
#include "rt/runtime.h"
#include "rt/timer.h"
#include "shell/main.h"

ServerFetch::ServerFetch(Main* main) : fetchMain(main) {}

ServerFetch::~ServerFetch() {
    if (request) request->cancel();
    if (timeout_timer) timeout_timer->stop();
    if (send_timer) send_timer->stop();
}

void ServerFetch::start() {
    if (!rt::Runtime::currentOrNull()) return;
    timeout_timer = std::make_shared<rt::Timer>(TIMEOUT_MS, 1);
    send_timer = std::make_shared<rt::Timer>(RETRY_MS, 0);
    std::weak_ptr<const void> alive = alive_;
    timeout_timer->addEventListener(rt::TimerEvent::TIMER, [this, alive](rt::Event&) {
        if (!alive.expired() && request) onFailure();
    });
    // The retry timer keeps its beat from the first failure; its ticks start an attempt
    // only while one is due.
    send_timer->addEventListener(rt::TimerEvent::TIMER, [this, alive](rt::Event&) {
        if (!alive.expired() && retryArmed_) attempt();
    });
    attempt();
}

void ServerFetch::attempt() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().http || done) return;
    // Disarmed while a request is out, so a tick of the retry timer cannot start a second one.
    retryArmed_ = false;
    std::weak_ptr<const void> alive = alive_;
    request = runtime->services().http->get(attemptUrl(), 0, REPLY_MAX_BYTES, [this, alive](const rt::HttpResponse& r) {
        if (!alive.expired()) onReply(r);
    });
    timeout_timer->reset();
    timeout_timer->start();
}

void ServerFetch::onReply(const rt::HttpResponse& r) {
    request.reset();
    timeout_timer->stop();
    if (r.outcome != rt::HttpOutcome::completed) {
        onFailure();
        return;
    }
    done = true;
    if (!handleReply(r.body)) {
        done = false;
        onFailure();
    }
}

void ServerFetch::onFailure() {
    if (request) request->cancel();
    request.reset();
    timeout_timer->stop();
    if (fetchMain && fetchMain->chudanFlg == 1) {
        chudanFlg = 1;
        return;
    }
    armRetry();
}

void ServerFetch::armRetry() {
    retryArmed_ = true;
    // A running timer is not restarted: if attempts time out at 10 s and 35 s, the ticks fall at
    // 25 s and 40 s, so the second retry waits only 5 s.
    if (send_timer && !send_timer->running()) send_timer->start();
}

void ServerFetch::_fukki() {
    if (chudanFlg != 1) return;
    chudanFlg = 0;
    armRetry();
}
