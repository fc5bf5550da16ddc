#include "render/workers.h"

#include <algorithm>

namespace render {

namespace {
// More threads than this gain little on a frame's worth of drawing.
constexpr int kMostHelpers = 5;
// How long a thread looks for the next job before it sleeps (a frame's jobs come tens of
// microseconds apart).
constexpr int kSpins = 4000;

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

inline uint32_t job(uint64_t ticket) {
    return uint32_t(ticket >> 32);
}
}  // namespace

int Workers::sparedHelpers() {
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, kMostHelpers);
}

Workers::Workers(int helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { serve(i + 1); });
}

Workers::~Workers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Workers::take(int worker) {
    for (;;) {
        // The ticket names the job as well as the task: a thread that comes late to one job
        // takes a task of the next only with that job's own count and task.
        const uint64_t t = ticket_.fetch_add(1, std::memory_order_acq_rel);
        const uint64_t c = count_.load(std::memory_order_acquire);
        const uint32_t index = uint32_t(t);
        if (job(c) != job(t) || index >= uint32_t(c)) return;
        try {
            (*task_)(worker, int(index));
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!error_) error_ = std::current_exception();
        }
        if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == int(uint32_t(c))) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (waiting_) finished_.notify_one();
        }
    }
}

bool Workers::takePosted(int worker) {
    std::function<void(int)> task;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        if (posted_.empty()) return false;
        task = std::move(posted_.front());
        posted_.pop_front();
        queued_.fetch_sub(1, std::memory_order_relaxed);
    }
    try {
        task(worker);
    } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!error_) error_ = std::current_exception();
    }
    unfinished_.fetch_sub(1, std::memory_order_acq_rel);
    return true;
}

void Workers::serve(int worker) {
    uint32_t seen = 0;
    auto idle = [&] {
        return job(ticket_.load(std::memory_order_acquire)) == seen && queued_.load(std::memory_order_acquire) == 0 &&
               !stop_.load(std::memory_order_acquire);
    };
    for (;;) {
        int spins = 0;
        while (idle()) {
            if (++spins < kSpins) {
                relax();
                continue;
            }
            std::unique_lock<std::mutex> lock(mutex_);
            ++sleepers_;
            wake_.wait(lock, [&] { return !idle(); });
            --sleepers_;
        }
        if (stop_.load(std::memory_order_acquire)) return;
        if (takePosted(worker)) continue;
        const uint32_t current = job(ticket_.load(std::memory_order_acquire));
        if (current == seen) continue;
        seen = current;
        take(worker);
    }
}

void Workers::post(std::function<void(int worker)> task) {
    if (threads_.empty()) {
        task(0);
        return;
    }
    unfinished_.fetch_add(1, std::memory_order_acq_rel);
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        posted_.push_back(std::move(task));
        queued_.fetch_add(1, std::memory_order_release);
    }
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wake = sleepers_ > 0;
    }
    if (wake) wake_.notify_one();
}

void Workers::drain() {
    while (takePosted(0)) {
    }
    // The rest are under way on the helpers.
    while (unfinished_.load(std::memory_order_acquire) > 0) std::this_thread::yield();
    std::exception_ptr error;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        error = error_;
        error_ = nullptr;
    }
    if (error) std::rethrow_exception(error);
}

void Workers::run(int count, const std::function<void(int worker, int index)>& task) {
    if (count <= 0) return;
    if (threads_.empty() || count == 1) {
        for (int i = 0; i < count; ++i) task(0, i);
        return;
    }
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &task;
        done_.store(0, std::memory_order_relaxed);
        error_ = nullptr;
        const uint32_t next = job(ticket_.load(std::memory_order_relaxed)) + 1;
        count_.store(uint64_t(next) << 32 | uint32_t(count), std::memory_order_release);
        ticket_.store(uint64_t(next) << 32, std::memory_order_release);
        wake = sleepers_ > 0;
    }
    if (wake) wake_.notify_all();
    take(0);
    for (int spins = 0; done_.load(std::memory_order_acquire) < count && spins < kSpins; ++spins) relax();
    std::exception_ptr error;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        waiting_ = true;
        finished_.wait(lock, [&] { return done_.load(std::memory_order_acquire) >= count; });
        waiting_ = false;
        error = error_;
        error_ = nullptr;
    }
    if (error) std::rethrow_exception(error);
}

}  // namespace render
