// Random integers over both ends and the shuffles, with scripted draws.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "rt/random.h"
#include "util/my_util.h"
#include "util/sutility.h"
#include "util/tutility.h"
#include "util/utility.h"
#include "util_fixture.h"

using util_test::kTop;

namespace {

// One scripted draw u for a range that includes both ends. The result is min + int(u * (max - min
// + 1)): for 1 to 100 and u = 0.5 that is 1 + int(50) = 51.
struct RandomCase {
    int32_t min, max;
    double u;
    int32_t expected;
};

class RandomIntegers : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomIntegers, BothHelpersGiveMinPlusWholePartOfUTimesSpan) {
    const RandomCase& c = GetParam();
    // Each helper gets its own source with the same draw; with a shared one the second helper
    // would ask for a draw after the first.
    rt::ScriptedRandom a({c.u}), b({c.u});
    EXPECT_EQ(MyUtil::xGetRandom(c.min, c.max, a), c.expected);
    EXPECT_EQ(Tutility::getRandom(c.min, c.max, b), c.expected);
}

// For max = -1 and min = 1 the span is -1, and a product just above -1 is cut toward zero, which
// gives min; rounding down would give 0. The span of the full range is 2 to the power 32, so it
// has to be computed in a type wider than 32 bits.
INSTANTIATE_TEST_SUITE_P(Ends, RandomIntegers,
                         ::testing::Values(RandomCase{1, 100, 0.0, 1}, RandomCase{1, 100, kTop, 100},
                                           RandomCase{1, 100, 0.5, 51}, RandomCase{1, 1000, kTop, 1000},
                                           RandomCase{0, 0, kTop, 0}, RandomCase{5, 5, 0.0, 5},
                                           RandomCase{5, 5, kTop, 5},
                                           // One or two below min: always min.
                                           RandomCase{1, 0, kTop, 1}, RandomCase{1, 0, 0.0, 1},
                                           RandomCase{1, -1, kTop, 1}, RandomCase{-10, -1, 0.0, -10},
                                           RandomCase{-10, -1, kTop, -1},
                                           // The whole 32-bit range does not overflow.
                                           RandomCase{INT_MIN, INT_MAX, 0.0, INT_MIN},
                                           RandomCase{INT_MIN, INT_MAX, kTop, INT_MAX}));

TEST(RandomIntegersFromRuntime, DrawsFromTheRuntimesSource) {
    rt::Services s;
    s.clock = std::make_shared<rt::VirtualClock>();
    auto scripted = std::make_shared<rt::ScriptedRandom>(std::vector<double>{0.0, kTop, 0.25});
    s.random = scripted;
    rt::Runtime runtime(s);
    // No source is passed here, so the draws come from the runtime created above, and the two
    // helpers take turns on one sequence. The last call gives 1 + int(0.25 * 4) = 2.
    EXPECT_EQ(MyUtil::xGetRandom(1, 4), 1);
    EXPECT_EQ(Tutility::getRandom(1, 4), 4);
    EXPECT_EQ(MyUtil::xGetRandom(1, 4), 2);
    // One draw for each call: taking more would shift the results of whatever draws next.
    EXPECT_EQ(scripted->draws(), 3u);
}

TEST(RandomIntegersFromRuntime, EveryValueOfTheRangeComesUpAndNothingOutside) {
    // A fixed seed makes the run repeatable. With 20000 draws over 100 values each is expected
    // about 200 times, so a value never seen points to an error in the range.
    rt::SeededRandom random(7);
    // Cells 0 to 101 let the value itself serve as index.
    std::vector<int> seen(102, 0);
    for (int i = 0; i < 20000; ++i) {
        const int32_t v = MyUtil::xGetRandom(1, 100, random);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 100);
        ++seen[static_cast<std::size_t>(v)];
    }
    for (int v = 1; v <= 100; ++v) EXPECT_GT(seen[static_cast<std::size_t>(v)], 0) << v;
}

// --- Utility::shuffle: takes int(u * remaining) out of a working copy.

struct ShuffleCase {
    std::vector<int> input;
    // Read in order, one draw for each element of the input.
    std::vector<double> draws;
    std::vector<int> expected;
};

class PickShuffle : public ::testing::TestWithParam<ShuffleCase> {};

TEST_P(PickShuffle, TakesTheDrawnElementOfWhatRemains) {
    const ShuffleCase& c = GetParam();
    // The empty list has no draws of its own, so the script gets a filler. The count below is then
    // 0, which proves that it was left unused.
    rt::ScriptedRandom random(c.draws.empty() ? std::vector<double>{0.0} : c.draws);
    const std::vector<int> before = c.input;
    EXPECT_EQ(Utility::shuffle(c.input, random), c.expected);
    // The shuffle works on a copy, so the caller's list keeps its order.
    EXPECT_EQ(c.input, before);
    EXPECT_EQ(random.draws(), c.input.size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, PickShuffle,
                         ::testing::Values(ShuffleCase{{}, {}, {}}, ShuffleCase{{7}, {kTop}, {7}},
                                           ShuffleCase{{1, 2}, {kTop, kTop}, {2, 1}},
                                           ShuffleCase{{1, 2}, {0.0, 0.0}, {1, 2}},
                                           ShuffleCase{{1, 2, 3, 4}, {0.5, kTop, 0.0, kTop}, {3, 4, 1, 2}}));

// --- Sutility::shuffle_return_array: Fisher-Yates from the end, one draw per element.

class FisherYates : public ::testing::TestWithParam<ShuffleCase> {};

TEST_P(FisherYates, SwapsEachPlaceWithADrawnOneAtOrBeforeIt) {
    const ShuffleCase& c = GetParam();
    rt::ScriptedRandom random(c.draws.empty() ? std::vector<double>{0.0} : c.draws);
    EXPECT_EQ(Sutility::shuffle_return_array(c.input, random), c.expected);
    // Place 0 can only be swapped with itself, yet it takes a draw too. Leaving that out would
    // move later draws in a shared sequence.
    EXPECT_EQ(random.draws(), c.input.size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, FisherYates,
                         ::testing::Values(ShuffleCase{{}, {}, {}}, ShuffleCase{{7}, {kTop}, {7}},
                                           // n = 1 swaps with int(u * 2) = 0, then n = 0 with itself.
                                           ShuffleCase{{1, 2}, {0.0, kTop}, {2, 1}},
                                           ShuffleCase{{1, 2}, {kTop, kTop}, {1, 2}},
                                           // n=3<->0: 4 2 3 1; n=2<->2; n=1<->0: 2 4 3 1.
                                           ShuffleCase{{1, 2, 3, 4}, {0.0, kTop, 0.0, 0.0}, {2, 4, 3, 1}}));

TEST(ShuffleReturnInt, PicksFromIndexOneOnOfTheShuffledCopy) {
    // Shuffle draws keep 1 2 3 in place, then xGetRandom(1, 2) at the top gives index 2.
    rt::ScriptedRandom random({kTop, kTop, kTop, kTop});
    EXPECT_EQ(Sutility::shuffle_return_int(std::vector<int>{1, 2, 3}, random), 3);
    // The first three draws go to the shuffle and only the fourth picks the index. At 0.0 it is
    // the lowest one, 1, so the value is 2 and not 1.
    rt::ScriptedRandom low({kTop, kTop, kTop, 0.0});
    EXPECT_EQ(Sutility::shuffle_return_int(std::vector<int>{1, 2, 3}, low), 2);
}

TEST(ShuffleReturnInt, AShortListIsNeverReadPastItsEnd) {
    rt::ScriptedRandom random({kTop});
    // With one element the range would be 1 to 0, for which xGetRandom gives 1, an index past the
    // end. The only element is returned instead, and an empty list gives no value.
    EXPECT_EQ(Sutility::shuffle_return_int(std::vector<int>{9}, random), 9);
    EXPECT_EQ(Sutility::shuffle_return_int(std::vector<int>{}, random), std::nullopt);
}

}  // namespace
