#pragma once
// Timers on the runtime's clock. Due timers run in step 2 of the tick, in due order (ties
// in the order they were started), also while the frame rate is 0. A delay is at least
// 1 ms. A repeating timer that fell behind (time away) fires once and then keeps its
// delay from the tick in which it fired; it never fires twice in one tick.
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "rt/events.h"

namespace rt {

using TimerId = uint64_t;

// The runtime's queue of due callbacks.
class TimerQueue {
public:
    // Runs fn once at dueMs (runtime milliseconds).
    TimerId schedule(double dueMs, std::function<void()> fn);
    // false when the id is not pending (ran already, cancelled, unknown).
    bool cancel(TimerId id);
    bool pending(TimerId id) const { return index_.count(id) != 0; }
    std::size_t size() const { return index_.size(); }
    // The earliest due time, or +infinity when nothing is pending.
    double nextDue() const;

    // Runs every callback due by `deadline`, in due order; callbacks scheduled meanwhile
    // for no later than the deadline run in the same call.
    void runDue(double deadline);
    // The deadline of the run in progress (for repeating timers); NaN outside a run.
    double runningDeadline() const { return runningDeadline_; }
    void clear();

private:
    struct Key {
        double due;
        TimerId id;
        bool operator<(const Key& o) const { return due < o.due || (due == o.due && id < o.id); }
    };
    std::map<Key, std::function<void()>> queue_;
    std::unordered_map<TimerId, double> index_;
    TimerId nextId_ = 1;
    double runningDeadline_ = NAN;
};

class TimerEvent : public Event {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";
    explicit TimerEvent(std::string type) : Event(std::move(type), false) {}
};

// A timer object with events: "timer" every delay, and "timerComplete" after the last of
// repeatCount firings (0 repeats for ever). It runs on the current runtime's clock; it
// stops when destroyed.
class Timer : public EventDispatcher {
public:
    // A negative or non-finite delay throws std::invalid_argument.
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    double delay() const { return delay_; }
    // A running timer starts its wait again with the new delay.
    void setDelay(double ms);
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n);
    int currentCount() const { return currentCount_; }
    bool running() const { return running_; }

    // Starting a running timer does nothing; stop keeps the count; reset stops and sets
    // the count back to 0. Starting needs a current Runtime (std::logic_error otherwise).
    void start();
    void stop();
    void reset();

private:
    void arm(double baseMs);
    void fire();

    double delay_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    double dueMs_ = 0;
    TimerId pendingId_ = 0;
    std::weak_ptr<TimerQueue> queue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Calls fn once after delayMs on the current runtime (std::logic_error without one). With
// an owner, the call is skipped when the owner is gone by then. The tap manager defers
// every handler this way by 1 ms.
TimerId callLater(double delayMs, std::function<void()> fn);
TimerId callLater(double delayMs, std::function<void()> fn, std::weak_ptr<const void> owner);
// Cancels a pending callLater; false when it already ran or is unknown.
bool cancelCallLater(TimerId id);

}  // namespace rt
