#pragma once
// A few threads that share out one job at a time with the thread that asks: the parts of a
// frame that do not depend on one another (pictures drawn on clear frames of their own, the
// frame's bands of rows) are done at once. A frame asks for several short jobs one after
// another, so a thread between jobs waits a moment awake before it sleeps.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace render {

class Workers {
public:
    // `helpers` threads beside the one that calls run (none: run does everything itself).
    explicit Workers(int helpers);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // The helpers this machine can spare for drawing.
    static int sparedHelpers();
    // Threads that take part in a job: the helpers and the caller.
    int size() const { return int(threads_.size()) + 1; }
    // Calls task(worker, index) for every index in [0, count) and returns once all are done;
    // `worker` in [0, size()) tells the calling threads apart (0: the caller). An exception
    // from a task is thrown again here, after the rest are done.
    void run(int count, const std::function<void(int worker, int index)>& task);
    // Hands over a task for a helper to do while the caller goes on; done by the next drain
    // at the latest. Not while a run is under way.
    void post(std::function<void(int worker)> task);
    // Does what is left of the posted tasks with the helpers and returns once all are done;
    // an exception from one is thrown again here.
    void drain();

private:
    void serve(int worker);
    // Does the job's tasks while there are any left.
    void take(int worker);
    // Does one posted task; false when there was none.
    bool takePosted(int worker);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void(int, int)>* task_ = nullptr;
    // The job's number (high half) and its count of tasks (low half), set before the ticket.
    std::atomic<uint64_t> count_{0};
    // The job's number (high half) and the next task to hand out (low half).
    std::atomic<uint64_t> ticket_{0};
    std::atomic<int> done_{0};
    std::atomic<bool> stop_{false};
    std::mutex postMutex_;
    std::deque<std::function<void(int)>> posted_;
    std::atomic<int> queued_{0};   // in posted_
    std::atomic<int> unfinished_{0};  // posted and not yet done
    int sleepers_ = 0;
    bool waiting_ = false;
    std::exception_ptr error_;
};

}  // namespace render
