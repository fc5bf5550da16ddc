#include "render/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Every index is done exactly once, by a thread the job can tell apart, round after round.
TEST(Workers, EveryIndexOnceEachRound) {
    for (int helpers : {0, 1, 3}) {
        render::Workers workers(helpers);
        EXPECT_EQ(workers.size(), helpers + 1);
        for (int count : {0, 1, 2, 7, 300}) {
            std::vector<std::atomic<int>> done(static_cast<std::size_t>(count));
            std::mutex mutex;
            std::set<int> seen;
            workers.run(count, [&](int worker, int index) {
                done[std::size_t(index)]++;
                std::lock_guard<std::mutex> lock(mutex);
                seen.insert(worker);
            });
            for (int i = 0; i < count; ++i) EXPECT_EQ(done[std::size_t(i)], 1) << helpers << " " << count << " " << i;
            for (int w : seen) EXPECT_TRUE(w >= 0 && w < workers.size()) << w;
        }
    }
}

// A task that throws: the rest still run, the caller sees the exception, and the pool
// takes the next job.
TEST(Workers, AnExceptionReachesTheCaller) {
    render::Workers workers(2);
    std::atomic<int> ran{0};
    EXPECT_THROW(workers.run(50,
                             [&](int, int index) {
                                 ran++;
                                 if (index == 17) throw std::runtime_error("no");
                             }),
                 std::runtime_error);
    EXPECT_EQ(ran, 50);
    std::atomic<int> again{0};
    workers.run(10, [&](int, int) { again++; });
    EXPECT_EQ(again, 10);
}

// Set alone, jobs and posted tasks are all done on the calling thread, as worker 0; unset,
// the helpers take part again.
TEST(Workers, AloneEverythingIsDoneOnTheCallersThread) {
    render::Workers workers(3);
    const std::thread::id caller = std::this_thread::get_id();
    workers.setAlone(true);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::set<int> ids;
    auto note = [&](int worker) {
        std::lock_guard<std::mutex> lock(mutex);
        threads.insert(std::this_thread::get_id());
        ids.insert(worker);
    };
    workers.run(64, [&](int worker, int) { note(worker); });
    for (int i = 0; i < 8; ++i) workers.post([&](int worker) { note(worker); });
    workers.drain();
    EXPECT_EQ(threads, std::set<std::thread::id>{caller});
    EXPECT_EQ(ids, std::set<int>{0});

    workers.setAlone(false);
    threads.clear();
    std::atomic<int> waiting{0};
    // Each task waits for another to start: done only if more than one thread takes part.
    workers.run(4, [&](int worker, int) {
        note(worker);
        waiting++;
        while (waiting < 2) std::this_thread::yield();
    });
    EXPECT_GT(threads.size(), 1u);
}

}  // namespace
