#pragma once
// The customers' order rules that need no screen: which lines three drawn ranks make, the
// reward of an order of a given size, and which line takes a delivered piece. The game
// screen draws the numbers (orders.cpp); these turn them into the order.
#include <array>
#include <cstdint>

#include "game/game_state.h"

namespace game {

// The three lines of an order: wanted rank, pieces delivered, pieces wanted (slot 0 unused,
// like every list of the game).
struct OrderLines {
    std::array<int32_t, 4> rank{}, num{}, max{};
    int32_t filled() const;
    int32_t wantedTotal() const { return max[1] + max[2] + max[3]; }
};

// The lines three drawn ranks make (0 = no draw): sorted, the first non-zero rank opens
// line 1, a different rank after it line 2, and a third, differing from both, line 3. A
// repeat ends the list, so 3, 3, 5 is one line and 3, 5, 5 two.
OrderLines orderLinesFromDraws(int32_t r1, int32_t r2, int32_t r3);

// The reward's percentage for `wanted` pieces in all: 90 + 5/3 of the count, cut to a
// whole number (1 piece 91 %, 6 pieces 100 %, 18 pieces 120 %).
int32_t orderHousyuuPercent(int32_t wanted);
// Four hours of the best output ever, scaled by the percentage, at most MONEY_MAX.
double orderHousyuuFor(double specHiScore, int32_t wanted);

// The order state of the game record as lines, and back.
OrderLines orderLinesOf(const GameState& s);
void setOrderLines(GameState& s, const OrderLines& lines);

// A rank some line still lacks pieces of.
bool orderRankWanted(const GameState& s, int32_t rank);
// The first line still lacking a piece of `rank` (1..3), 0 for none.
int32_t orderLineFor(const GameState& s, int32_t rank);
// Every line has its pieces (an empty line counts as full).
bool orderComplete(const GameState& s);

}  // namespace game
