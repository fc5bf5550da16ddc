/*
 * Supplies draws in [0, 1) in two ways: from a 64-bit seed expanded into four state words, or by
 * cycling through a checked list.
 */
#include "rt/random.h"

#include <stdexcept>

namespace rt {

namespace {
uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

SeededRandom::SeededRandom(uint64_t seedValue) {
    seed(seedValue);
}

void SeededRandom::seed(uint64_t value) {
    uint64_t x = value;
    // Successive splitmix64 outputs differ, so the state is never all zero, which the generator
    // could not leave.
    for (auto& s : s_) s = splitmix64(x);
}

uint64_t SeededRandom::nextU64() {
    // xoshiro256**
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double SeededRandom::next() {
    // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
    return static_cast<double>(nextU64() >> 11) * 0x1.0p-53;
}

namespace {
void checkUnit(double v) {
    // Negated so that NaN is refused too.
    if (!(v >= 0.0 && v < 1.0)) throw std::invalid_argument("ScriptedRandom: value outside [0, 1)");
}
}  // namespace

ScriptedRandom::ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {
    for (double v : values_) checkUnit(v);
}

void ScriptedRandom::push(double value) {
    checkUnit(value);
    values_.push_back(value);
}

double ScriptedRandom::next() {
    if (values_.empty()) throw std::logic_error("ScriptedRandom: no values to draw");
    double v = values_[index_];
    index_ = (index_ + 1) % values_.size();
    ++draws_;
    return v;
}

// The seed value is ignored; the script itself stays.
void ScriptedRandom::seed(uint64_t) {
    index_ = 0;
    draws_ = 0;
}

}  // namespace rt
