#include "render/workers.h"

#include <algorithm>

namespace render {

namespace {
// More helpers than this buy a frame no time: its jobs are short, and the caller works too
// (two leave the busiest frames a sixth slower than three; more than three, no faster).
constexpr int kMostHelpers = 3;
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

void Workers::runTask(std::unique_lock<std::mutex>& lock, int worker, int index) {
    const std::function<void(int, int)>& task = *task_;
    lock.unlock();
    std::exception_ptr error;
    try {
        task(worker, index);
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    if (error && !error_) error_ = error;
    if (++done_ == count_) finished_.notify_all();
}

void Workers::runPosted(std::unique_lock<std::mutex>& lock, int worker) {
    std::function<void(int)> task = std::move(posted_.front());
    posted_.pop_front();
    lock.unlock();
    std::exception_ptr error;
    try {
        task(worker);
    } catch (...) {
        error = std::current_exception();
    }
    task = nullptr;  // what it holds goes before the caller hears it is done
    lock.lock();
    if (error && !error_) error_ = error;
    if (--unfinished_ == 0) finished_.notify_all();
}

void Workers::serve(int worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++sleepers_;
        wake_.wait(lock, [&] { return stop_ || !posted_.empty() || (task_ && next_ < count_); });
        --sleepers_;
        if (stop_) return;
        if (task_ && next_ < count_) {
            runTask(lock, worker, next_++);
        } else {
            runPosted(lock, worker);
        }
    }
}

void Workers::post(std::function<void(int worker)> task) {
    if (threads_.empty() || alone_) {
        task(0);
        return;
    }
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        posted_.push_back(std::move(task));
        ++unfinished_;
        // A helper already awake takes it when it is done with the one in hand.
        wake = sleepers_ > 0 && int(posted_.size()) <= sleepers_;
    }
    if (wake) wake_.notify_one();
}

std::exception_ptr Workers::takeError() {
    std::exception_ptr error = error_;
    error_ = nullptr;
    return error;
}

void Workers::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!posted_.empty()) runPosted(lock, 0);
    // The rest are under way on the helpers.
    finished_.wait(lock, [&] { return unfinished_ == 0; });
    if (std::exception_ptr error = takeError()) {
        lock.unlock();
        std::rethrow_exception(error);
    }
}

void Workers::run(int count, const std::function<void(int worker, int index)>& task) {
    if (count <= 0) return;
    if (threads_.empty() || count == 1 || alone_) {
        for (int i = 0; i < count; ++i) task(0, i);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = done_ = 0;
    const int wanted = std::min(count - 1, sleepers_);
    lock.unlock();
    // As many helpers as there are tasks beside the caller's.
    if (wanted >= int(threads_.size())) {
        wake_.notify_all();
    } else {
        for (int i = 0; i < wanted; ++i) wake_.notify_one();
    }
    lock.lock();
    while (next_ < count_) runTask(lock, 0, next_++);
    finished_.wait(lock, [&] { return done_ == count_; });
    task_ = nullptr;
    count_ = next_ = done_ = 0;
    if (std::exception_ptr error = takeError()) {
        lock.unlock();
        std::rethrow_exception(error);
    }
}

}  // namespace render
