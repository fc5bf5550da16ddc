/*
 * Runs callbacks at their due times, in a queue sorted by due time with an index from id to due
 * time for cancelling. Queue entries are one-shot: a repeating Timer puts in a new one each time
 * it fires, while callLater() adds a single entry directly. A Timer holds its queue weakly and
 * shares a liveness flag with its entries, so either side can go first.
 */
#include "rt/timer.h"

#include <limits>
#include <stdexcept>

#include "rt/runtime.h"

namespace rt {

namespace {
// No timer fires sooner than 1 ms after it was started: a zero delay would let a timer
// that restarts itself spin inside one tick.
double effectiveDelay(double ms) {
    return std::max(1.0, ms);
}
}  // namespace

// ---- TimerQueue ----

TimerId TimerQueue::schedule(double dueMs, std::function<void()> fn) {
    TimerId id = nextId_++;
    queue_.emplace(Key{dueMs, id}, std::move(fn));
    index_.emplace(id, dueMs);
    return id;
}

// The index supplies the due time that the key needs. Returns false for an entry that has already
// started, since runDue() removes it before the call.
bool TimerQueue::cancel(TimerId id) {
    auto it = index_.find(id);
    if (it == index_.end()) return false;
    queue_.erase(Key{it->second, id});
    index_.erase(it);
    return true;
}

double TimerQueue::nextDue() const {
    return queue_.empty() ? std::numeric_limits<double>::infinity() : queue_.begin()->first.due;
}

void TimerQueue::runDue(double deadline) {
    struct Restore {
        double& d;
        double old;
        // Puts the former deadline back even when a callback throws or runs the queue again
        // itself.
        ~Restore() { d = old; }
    } restore{runningDeadline_, runningDeadline_};
    runningDeadline_ = deadline;
    while (!queue_.empty()) {
        auto it = queue_.begin();
        if (it->first.due > deadline) break;
        // Taken out before the call, because the callback may cancel, schedule or clear entries.
        // The loop looks at the front afresh each time, so an entry added with a due time within
        // the deadline still runs in this pass.
        std::function<void()> fn = std::move(it->second);
        index_.erase(it->first.id);
        queue_.erase(it);
        fn();
    }
}

void TimerQueue::clear() {
    queue_.clear();
    index_.clear();
}

// ---- Timer ----

Timer::Timer(double delayMs, int repeatCount) : delay_(delayMs), repeatCount_(repeatCount) {
    if (!std::isfinite(delayMs) || delayMs < 0)
        throw std::invalid_argument("Timer: the delay must be 0 or more");
}

// The flag also tells a fire() still on the stack that a handler destroyed the timer.
Timer::~Timer() {
    *alive_ = false;
    if (auto q = queue_.lock(); q && pendingId_) q->cancel(pendingId_);
}

// A running timer begins a full new wait from now: started at 0 with 100 ms, then set to 50 at
// time 80, it fires at 130.
void Timer::setDelay(double ms) {
    if (!std::isfinite(ms) || ms < 0) throw std::invalid_argument("Timer: the delay must be 0 or more");
    delay_ = ms;
    if (running_) {
        if (auto q = queue_.lock(); q && pendingId_) q->cancel(pendingId_);
        pendingId_ = 0;
        arm(Runtime::current().now());
    }
}

// Zero or less means no limit. Stopping here dispatches no TIMER_COMPLETE.
void Timer::setRepeatCount(int n) {
    repeatCount_ = n;
    if (running_ && n > 0 && currentCount_ >= n) stop();
}

// The count carries on from earlier runs; reset() is what clears it.
void Timer::start() {
    if (running_) return;
    Runtime& rt = Runtime::current();
    queue_ = rt.timerQueue();
    running_ = true;
    arm(rt.now());
}

void Timer::stop() {
    running_ = false;
    if (auto q = queue_.lock(); q && pendingId_) q->cancel(pendingId_);
    pendingId_ = 0;
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::arm(double baseMs) {
    auto q = queue_.lock();
    if (!q) {
        running_ = false;
        return;
    }
    dueMs_ = baseMs + effectiveDelay(delay_);
    pendingId_ = q->schedule(dueMs_, [this, alive = alive_] {
        if (*alive) fire();
    });
}

// The next entry is queued before the handlers run, so a stop() or setDelay() made in one finds it
// and can cancel it.
void Timer::fire() {
    pendingId_ = 0;
    ++currentCount_;
    const bool complete = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    if (complete) {
        running_ = false;
    } else if (auto q = queue_.lock()) {
        // Keep the beat; a timer that fell behind (time away) restarts its wait from this
        // tick instead of firing again and again to catch up.
        double next = dueMs_ + effectiveDelay(delay_);
        double deadline = q->runningDeadline();
        // With a 100 ms delay and a due time of 100, a deadline of 130 gives 200, but one of 450
        // gives 550.
        if (!std::isnan(deadline) && next <= deadline) next = deadline + effectiveDelay(delay_);
        dueMs_ = next;
        pendingId_ = q->schedule(dueMs_, [this, alive = alive_] {
            if (*alive) fire();
        });
    }
    std::shared_ptr<bool> alive = alive_;
    // Holds a timer owned by a shared_ptr through both events; for others this is null and the
    // flag copy guards instead.
    std::shared_ptr<EventDispatcher> keep = weak_from_this().lock();
    TimerEvent tick(TimerEvent::TIMER);
    dispatchEvent(tick);
    // Decided before the handlers ran, so a reset() during the last tick does not hold back
    // TIMER_COMPLETE.
    if (!*alive || !complete) return;
    TimerEvent done(TimerEvent::TIMER_COMPLETE);
    dispatchEvent(done);
}

// ---- callLater ----

TimerId callLater(double delayMs, std::function<void()> fn) {
    Runtime& rt = Runtime::current();
    return rt.timers().schedule(rt.now() + effectiveDelay(delayMs), std::move(fn));
}

TimerId callLater(double delayMs, std::function<void()> fn, std::weak_ptr<const void> owner) {
    Runtime& rt = Runtime::current();
    return rt.timers().schedule(rt.now() + effectiveDelay(delayMs),
                                [fn = std::move(fn), owner = std::move(owner)] {
                                    // The lock keeps the owner alive during the call; if it has
                                    // gone, the entry comes due and does nothing.
                                    if (auto o = owner.lock()) fn();
                                });
}

bool cancelCallLater(TimerId id) {
    Runtime* rt = Runtime::currentOrNull();
    return rt && rt->timers().cancel(id);
}

}  // namespace rt
