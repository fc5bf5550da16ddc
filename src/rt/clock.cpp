/*
 * Reads the system's steady and wall clocks for RealClock and splits wall times into calendar
 * parts, in the local zone for RealClock and in UTC for VirtualClock.
 */
#include "rt/clock.h"

#include <chrono>
#include <ctime>

namespace rt {

namespace {
// tm counts years from 1900 and months from 0, so 127 and 0 become 2027 and 1.
LocalTime fromTm(const std::tm& t) {
    LocalTime l;
    l.year = t.tm_year + 1900;
    l.month = t.tm_mon + 1;
    l.day = t.tm_mday;
    l.hour = t.tm_hour;
    l.minute = t.tm_min;
    l.second = t.tm_sec;
    l.weekday = t.tm_wday;
    return l;
}
int64_t monoNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RealClock::RealClock() : startNs_(monoNs()) {}

double RealClock::nowMs() const {
    // Subtracting as integers first keeps the nanoseconds exact; only the short difference becomes
    // a double.
    return static_cast<double>(monoNs() - startNs_) / 1e6;
}

double RealClock::wallMs() const {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}

LocalTime RealClock::local(double wallMs) const {
    std::time_t s = static_cast<std::time_t>(wallMs / 1000.0);
    std::tm t{};
    // The _r form fills our own tm instead of a buffer shared between threads.
    localtime_r(&s, &t);
    return fromTm(t);
}

VirtualClock::VirtualClock(double wallStartMs) : wall_(wallStartMs) {}

LocalTime VirtualClock::local(double wallMs) const {
    std::time_t s = static_cast<std::time_t>(wallMs / 1000.0);
    std::tm t{};
    gmtime_r(&s, &t);
    return fromTm(t);
}

}  // namespace rt
