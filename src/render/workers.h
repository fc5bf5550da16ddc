#pragma once
// A few threads that share out one job at a time with the thread that asks: the parts of a
// frame that do not depend on one another (pictures drawn on buffers of their own, the
// frame's bands of rows) are done at once. A thread with nothing to do sleeps until it is
// handed something: a frame's jobs leave the helpers idle most of the time, and an idle
// helper costs nothing.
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

    // The helpers this machine can spare for drawing: a frame's worth of drawing gains no
    // time from more than a few.
    static int sparedHelpers();
    // Threads that take part in a job: the helpers and the caller.
    int size() const { return int(threads_.size()) + 1; }
    // While set, jobs and posted tasks are done on the calling thread alone (as worker 0):
    // for a frame with little to draw, waking the helpers costs about as much as they
    // spare. Not while a job or a posted task is under way.
    void setAlone(bool alone) { alone_ = alone; }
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
    // Does task `index` of the job, or the posted task, outside the lock, and keeps the
    // first exception; the lock is held again on return.
    void runTask(std::unique_lock<std::mutex>& lock, int worker, int index);
    void runPosted(std::unique_lock<std::mutex>& lock, int worker);
    std::exception_ptr takeError();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    // The job under way (guarded by mutex_): its task, how many, the next to hand out and
    // how many are done.
    const std::function<void(int, int)>* task_ = nullptr;
    int count_ = 0, next_ = 0, done_ = 0;
    std::deque<std::function<void(int)>> posted_;
    int unfinished_ = 0;  // posted and not yet done
    int sleepers_ = 0;
    bool stop_ = false;
    bool alone_ = false;  // the caller's thread only
    std::exception_ptr error_;
};

}  // namespace render
