/*
 * Checks two sources of random numbers that share the same calls: one computes a sequence from a
 * seed, the other plays back a given list. Both give values from 0 up to but not including 1, and
 * seeding either one starts its sequence again.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "rt/random.h"

namespace {

TEST(SeededRandom, SameSeedSameSequence) {
    rt::SeededRandom a(42), b(42), c(43);
    std::vector<double> first, second, other;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.next());
        second.push_back(b.next());
        other.push_back(c.next());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    a.seed(42);
    EXPECT_EQ(a.next(), first[0]);
}

TEST(SeededRandom, UniformInUnitInterval) {
    rt::SeededRandom r(7);
    const int n = 200000;
    int buckets[10] = {};
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        double u = r.next();
        ASSERT_GE(u, 0.0);
        // ASSERT rather than EXPECT: a value of 1 would index past the last bucket below, so the
        // test must stop here.
        ASSERT_LT(u, 1.0);
        sum += u;
        ++buckets[static_cast<int>(u * 10)];
    }
    EXPECT_NEAR(sum / n, 0.5, 0.01);
    // 200000 draws make 20000 per bucket, give or take 2000. The seed is fixed, so the outcome is
    // the same on each run.
    for (int b : buckets) EXPECT_NEAR(b, n / 10, n / 100) << "a tenth of the draws per bucket";
}

TEST(SeededRandom, SeedZeroIsNotDegenerate) {
    rt::SeededRandom r(0);
    double a = r.next(), b = r.next();
    EXPECT_NE(a, b);
    EXPECT_NE(a, 0.0);
}

TEST(ScriptedRandom, GivesValuesInOrderThenRepeats) {
    rt::ScriptedRandom r({0.0, 0.9999999, 0.5});
    EXPECT_EQ(r.next(), 0.0);
    EXPECT_EQ(r.next(), 0.9999999);
    EXPECT_EQ(r.next(), 0.5);
    EXPECT_EQ(r.next(), 0.0);
    EXPECT_EQ(r.draws(), 4u);
    // A pushed value goes to the end of the list and leaves the position alone. After four draws
    // from three values the next is the second one, so 0.25 comes up only after 0.5.
    r.push(0.25);
    EXPECT_EQ(r.next(), 0.9999999);
    EXPECT_EQ(r.next(), 0.5);
    EXPECT_EQ(r.next(), 0.25);
    r.seed(0);
    EXPECT_EQ(r.draws(), 0u);
    EXPECT_EQ(r.next(), 0.0);
}

TEST(ScriptedRandom, RefusesValuesOutsideTheUnitInterval) {
    EXPECT_THROW(rt::ScriptedRandom({1.0}), std::invalid_argument);
    EXPECT_THROW(rt::ScriptedRandom({-0.1}), std::invalid_argument);
    rt::ScriptedRandom r({0.5});
    EXPECT_THROW(r.push(1.0), std::invalid_argument);
    // An empty list may be built; it is the first draw that fails.
    rt::ScriptedRandom empty({});
    EXPECT_THROW(empty.next(), std::logic_error);
}

}  // namespace
