#pragma once
// Every random draw of the game goes through one uniform source, so a run can be replayed
// from its seed and tests can script the draws that decide a spawn, an order or a shuffle.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

class Random {
public:
    virtual ~Random() = default;
    // Uniform in [0, 1): never 1, so min + int(u * (max - min + 1)) stays within both ends.
    virtual double next() = 0;
    // Restart the sequence from a seed (the same seed gives the same draws).
    virtual void seed(uint64_t value) = 0;
};

// A reproducible generator (xoshiro256** seeded through splitmix64); 53-bit resolution.
class SeededRandom : public Random {
public:
    explicit SeededRandom(uint64_t seedValue = 1);
    double next() override;
    void seed(uint64_t value) override;
    // The raw 64-bit output, for callers that need integers without a double round trip.
    uint64_t nextU64();

private:
    uint64_t s_[4];
};

// Hands out the given values in order, for tests that must hit both ends of a random
// integer (0 and 0.9999999). After the last value it starts again from the first; seed()
// also restarts. Values outside [0, 1) are refused with std::invalid_argument.
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(std::vector<double> values);
    double next() override;
    void seed(uint64_t value) override;
    // Appends further values to the script.
    void push(double value);
    // How many values have been drawn since construction or the last seed().
    std::size_t draws() const { return draws_; }

private:
    std::vector<double> values_;
    std::size_t index_ = 0;
    std::size_t draws_ = 0;
};

}  // namespace rt
