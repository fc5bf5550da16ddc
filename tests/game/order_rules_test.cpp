// The order rules that need no screen: the lines three drawn ranks make, the reward of an
// order's size, and which line a delivered piece fills.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/order_rules.h"

namespace {

struct DrawCase {
    std::array<int32_t, 3> draws;
    std::vector<int32_t> lines;  // the ranks of the filled lines, in line order
};

class OrderLinesFromDraws : public ::testing::TestWithParam<DrawCase> {};

TEST_P(OrderLinesFromDraws, FillFromLineOneWithDistinctAscendingRanks) {
    const DrawCase& c = GetParam();
    const game::OrderLines l = game::orderLinesFromDraws(c.draws[0], c.draws[1], c.draws[2]);
    std::vector<int32_t> got;
    for (int k = 1; k <= 3; ++k)
        if (l.rank[k] > 0) got.push_back(l.rank[k]);
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(l.filled(), static_cast<int32_t>(c.lines.size()));
    // An empty line is never followed by a filled one.
    for (int k = 1; k < 3; ++k) {
        if (l.rank[k] == 0) {
            EXPECT_EQ(l.rank[k + 1], 0) << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Draws, OrderLinesFromDraws,
                         ::testing::Values(DrawCase{{3, 3, 5}, {3}},     // a repeat ends the list
                                           DrawCase{{3, 5, 5}, {3, 5}},  //
                                           DrawCase{{0, 4, 4}, {4}},     //
                                           DrawCase{{5, 7, 5}, {5}},     // unsorted draws sort first
                                           DrawCase{{0, 0, 6}, {6}},     //
                                           DrawCase{{0, 5, 7}, {5, 7}},  //
                                           DrawCase{{4, 6, 6}, {4, 6}},  //
                                           DrawCase{{5, 3, 4}, {3, 4, 5}}, DrawCase{{2, 2, 2}, {2}}));

TEST(OrderReward, PercentFollowsTheWantedPiecesInWholeNumbers) {
    // 90 + 5/3 of the count, cut: 6 pieces are exactly 100 %, not 99.
    const std::array<int32_t, 19> k = {90,  91,  93,  95,  96,  98,  100, 101, 103, 105,
                                       106, 108, 110, 111, 113, 115, 116, 118, 120};
    for (int32_t w = 0; w <= 18; ++w) EXPECT_EQ(game::orderHousyuuPercent(w), k[w]) << w;
}

TEST(OrderReward, FourHoursOfTheBestOutputScaledAndCapped) {
    const double fourHours = 4 * 3600;
    EXPECT_DOUBLE_EQ(game::orderHousyuuFor(10, 1), 10 * fourHours * 0.91);
    EXPECT_DOUBLE_EQ(game::orderHousyuuFor(10, 6), 10 * fourHours);
    EXPECT_DOUBLE_EQ(game::orderHousyuuFor(10, 18), 10 * fourHours * 1.2);
    EXPECT_EQ(game::orderHousyuuFor(1e80, 18), GameState::MONEY_MAX);
    EXPECT_EQ(game::orderHousyuuFor(game::UNSET, 6), 0) << "a best output never written pays nothing";
}

TEST(OrderDelivery, TheFirstLineStillShortOfTheRankTakesThePiece) {
    GameState s;
    game::OrderLines l;
    l.rank = {0, 3, 5, 0};
    l.max = {0, 2, 1, 0};
    l.num = {0, 2, 0, 0};  // line 1 is full already
    game::setOrderLines(s, l);
    EXPECT_EQ(game::orderLineFor(s, 3), 0) << "a full line takes no more of its rank";
    EXPECT_EQ(game::orderLineFor(s, 5), 2);
    EXPECT_EQ(game::orderLineFor(s, 4), 0);
    EXPECT_EQ(game::orderLineFor(s, 0), 0) << "an empty line is no line for rank 0";
    EXPECT_FALSE(game::orderComplete(s));
    s.orderKinoko2Num = 1;
    EXPECT_TRUE(game::orderComplete(s)) << "empty lines count as full";
    EXPECT_FALSE(game::orderRankWanted(s, 5));
}

}  // namespace
