#pragma once
// Time as the game sees it: the runtime's monotonic milliseconds since start (settle
// windows, timers) and the wall clock (time spent away, save stamps).
#include <cstdint>

namespace rt {

struct LocalTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;  // 0 = Sunday
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the runtime started; never goes back.
    virtual double nowMs() const = 0;
    // Milliseconds since 1970-01-01 UTC.
    virtual double wallMs() const = 0;
    // Local calendar parts of a wall time.
    virtual LocalTime local(double wallMs) const = 0;
};

// The system's clocks.
class RealClock : public Clock {
public:
    RealClock();
    double nowMs() const override;
    double wallMs() const override;
    LocalTime local(double wallMs) const override;

private:
    int64_t startNs_;
};

// A clock that moves only when told: the virtual driver advances it exactly 1000/fps ms a
// tick, and tests jump it to simulate time spent away.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double wallStartMs = 1798761600000.0 /* 2027-01-01 UTC */);
    double nowMs() const override { return now_; }
    double wallMs() const override { return wall_; }
    LocalTime local(double wallMs) const override;  // UTC, so tests give the same answer everywhere
    void advance(double ms) {
        now_ += ms;
        wall_ += ms;
    }
    // Wall time moves on while the monotonic clock does too (a suspended app keeps time).
    void jump(double ms) { advance(ms); }
    void setWall(double wallMs) { wall_ = wallMs; }

private:
    double now_ = 0;
    double wall_;
};

}  // namespace rt
