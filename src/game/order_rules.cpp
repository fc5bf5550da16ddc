/*
 * Turns drawn ranks into the lines of an order, prices the order, and finds the line a delivered
 * piece fills. The order itself lives in separate fields of GameState: orderLinesOf copies them
 * out, and a change to that copy counts only once setOrderLines has written it back. The queries
 * orderLineFor, orderRankWanted and orderComplete read the state afresh on every call, so they
 * follow each delivery at once.
 */
#include "game/order_rules.h"

#include <algorithm>
#include <cmath>

namespace game {

int32_t OrderLines::filled() const {
    return (rank[1] > 0) + (rank[2] > 0) + (rank[3] > 0);
}

OrderLines orderLinesFromDraws(int32_t r1, int32_t r2, int32_t r3) {
    std::array<int32_t, 3> s = {r1, r2, r3};
    // Sorting puts the zeros in front, so skipping them leaves p on the lowest drawn rank: draws
    // 5, 0, 3 become 0, 3, 5, p stops at 1, and the lines are 3 and 5.
    std::sort(s.begin(), s.end());
    OrderLines lines;
    std::size_t p = 0;
    while (p < s.size() && s[p] == 0) ++p;
    if (p == s.size()) return lines;
    lines.rank[1] = s[p];
    if (p + 1 < s.size() && s[p + 1] != lines.rank[1]) {
        lines.rank[2] = s[++p];
        if (p + 1 < s.size() && s[p + 1] != lines.rank[1] && s[p + 1] != lines.rank[2])
            lines.rank[3] = s[p + 1];
    }
    return lines;
}

int32_t orderHousyuuPercent(int32_t wanted) {
    // In whole numbers, so 6 pieces give exactly 100 and not 99.99...
    return 90 + (std::max(0, wanted) * 5) / 3;
}

double orderHousyuuFor(double specHiScore, int32_t wanted) {
    const double reward =
        specHiScore * GameState::ORDER_HOUSYUU_TIME * 3600 * orderHousyuuPercent(wanted) / 100;
    // The NaN test has to come first: std::min would hand a NaN straight through, while an
    // infinite reward is cut to MONEY_MAX.
    if (std::isnan(reward) || reward < 0) return 0;
    return std::min(reward, GameState::MONEY_MAX);
}

OrderLines orderLinesOf(const GameState& s) {
    OrderLines l;
    l.rank = {0, s.orderKinoko1Rank, s.orderKinoko2Rank, s.orderKinoko3Rank};
    l.num = {0, s.orderKinoko1Num, s.orderKinoko2Num, s.orderKinoko3Num};
    l.max = {0, s.orderKinoko1Max, s.orderKinoko2Max, s.orderKinoko3Max};
    return l;
}

void setOrderLines(GameState& s, const OrderLines& l) {
    s.orderKinoko1Rank = l.rank[1];
    s.orderKinoko2Rank = l.rank[2];
    s.orderKinoko3Rank = l.rank[3];
    s.orderKinoko1Num = l.num[1];
    s.orderKinoko2Num = l.num[2];
    s.orderKinoko3Num = l.num[3];
    s.orderKinoko1Max = l.max[1];
    s.orderKinoko2Max = l.max[2];
    s.orderKinoko3Max = l.max[3];
}

int32_t orderLineFor(const GameState& s, int32_t rank) {
    if (rank <= 0) return 0;
    const OrderLines l = orderLinesOf(s);
    for (int32_t k = 1; k <= 3; ++k)
        if (l.rank[k] == rank && l.num[k] < l.max[k]) return k;
    return 0;
}

bool orderRankWanted(const GameState& s, int32_t rank) {
    return orderLineFor(s, rank) != 0;
}

bool orderComplete(const GameState& s) {
    const OrderLines l = orderLinesOf(s);
    for (int32_t k = 1; k <= 3; ++k)
        if (l.num[k] < l.max[k]) return false;
    return true;
}

}  // namespace game
