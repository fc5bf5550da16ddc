#pragma once
// Per-frame figures for the frame benchmarks: each frame's wall time and the CPU time the
// whole process spent on it (the drawing threads too), reported as the median and the
// 99th percentile of the wall time and the mean CPU time, in milliseconds.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench_app {

class FrameTimes {
public:
    // A point in time on both clocks.
    struct Mark {
        std::chrono::steady_clock::time_point wall;
        double cpu = 0;  // seconds of the process's CPU time
    };
    static Mark now() {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return {std::chrono::steady_clock::now(), double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9};
    }
    // The frame that ran from `from` to `to`; returns its wall seconds.
    double add(const Mark& from, const Mark& to) {
        const double wall = std::chrono::duration<double>(to.wall - from.wall).count();
        walls_.push_back(wall);
        wall_ += wall;
        cpu_ += to.cpu - from.cpu;
        return wall;
    }
    double meanWall() const { return walls_.empty() ? 0 : wall_ / double(walls_.size()); }
    // Counters named `prefix` + wall_p50_ms, wall_p99_ms, cpu_ms.
    void report(benchmark::State& state, const std::string& prefix) const {
        if (walls_.empty()) return;
        std::vector<double> sorted = walls_;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, std::size_t(q * double(sorted.size())))]; };
        state.counters[prefix + "wall_p50_ms"] = at(0.5) * 1e3;
        state.counters[prefix + "wall_p99_ms"] = at(0.99) * 1e3;
        state.counters[prefix + "cpu_ms"] = cpu_ / double(walls_.size()) * 1e3;
    }

private:
    std::vector<double> walls_;
    double wall_ = 0, cpu_ = 0;
};

}  // namespace bench_app
