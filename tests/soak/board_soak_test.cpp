// Long seeded random play on the board: picks, drags, drops, taps and sprays, with up to
// five merge groups chaining at once. Every frame the board must hold together: no rank
// outside 0..99, no cell in a merge state of a group that is not running, and the count of
// pieces changes only by merges, spawns and yields.
//
// The normal test run plays a short stretch; KINOKO_BOARD_SOAK_FRAMES sets a longer one
// and KINOKO_BOARD_SOAK_SEED another seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board_count.h"
#include "game/board_fixture.h"
#include "rt/random.h"

using namespace board_test;

namespace {

int soakFrames() {
    if (const char* v = std::getenv("KINOKO_BOARD_SOAK_FRAMES")) return std::max(1, std::atoi(v));
    return 6000;
}

uint64_t soakSeed() {
    if (const char* v = std::getenv("KINOKO_BOARD_SOAK_SEED"); v && *v) return std::strtoull(v, nullptr, 0);
    return 20261229;
}

// Five triples of kinds the spawns never make, dropped on in the middle (row * 10 + column).
constexpr int32_t FIVE_TRIPLES[25] = {12, 12, 12, 14, 17,  //
                                      42, 43, 44, 14, 17,  //
                                      15, 15, 15, 14, 17,  //
                                      49, 50, 51, 52, 53,  //
                                      18, 18, 18, 11, 11};
constexpr int TRIPLE_DROPS[5] = {12, 32, 52, 24, 25};

}  // namespace

class BoardSoak : public BoardTest {
protected:
    int64_t pieces() const { return soak::piecesOf(*screen); }
    int64_t ledger() const { return soak::ledgerOf(*screen); }
    void check(int frame) {
        auto in = [](int32_t r) { return r >= 0 && r <= 99; };
        for (int y = 1; y <= 5; ++y) {
            for (int x = 1; x <= 5; ++x) {
                ASSERT_TRUE(in(rank(y, x))) << "frame " << frame << " cell " << y << "," << x;
                ASSERT_TRUE(in(screen->kinokoMergeTemp[y][x]->rank)) << "frame " << frame;
                const int32_t v = screen->kinokoMergeEvent[y][x];
                if (v == 0) continue;
                const int32_t g = v / 100, s = v % 100;
                ASSERT_TRUE(g >= 1 && g <= 5 && screen->kinokoMergeFlg[g])
                    << "frame " << frame << " cell " << y << "," << x << " in state " << v << " of no group";
                ASSERT_TRUE(s == 1 || s == 2 || s == 3 || s == 4 || s == 11 || s == 12 || s == 13 ||
                            s == 19 || s == 99)
                    << "frame " << frame << " state " << v;
                if (rank(y, x) == 0) {
                    ASSERT_TRUE(s == 3 || s == 4) << "frame " << frame << ": an empty cell " << y << "," << x
                                                  << " stands in state " << v;
                }
            }
        }
        ASSERT_TRUE(in(screen->kinokoTemp->rank));
        ASSERT_EQ(pieces() - start0, ledger() - ledger0)
            << "frame " << frame << ": a piece came or went unaccounted";
    }

    int64_t start0 = 0, ledger0 = 0;
};

TEST_F(BoardSoak, RandomPlayKeepsTheBoardWhole) {
    // A full desk of low kinds that merge all the time, spawning rank 1 to 3.
    Board b{};
    for (int i = 0; i < 25; ++i) b[i] = (i * 7) % 4;
    startBoard(b, {{"bookRank", Value(14)},
                   {"pageNo", Value(3)},
                   {"pageNoMax", Value(3)},
                   {"kinokoMaxRank", Value(40)}});
    const uint64_t seed = soakSeed();
    SCOPED_TRACE("board soak seed " + std::to_string(seed) + " (replay with KINOKO_BOARD_SOAK_SEED=" +
                 std::to_string(seed) + ")");
    rt::SeededRandom dice(seed);
    auto roll = [&dice](int n) { return static_cast<int>(dice.next() * n); };
    start0 = pieces();
    ledger0 = ledger();
    bool holding = false;
    int busiest = 0;
    int burst = 0;  // drops left of a burst of five
    bool burstDue = false;
    const int frames = soakFrames();
    // One frame's random input: a press, a move, a release or the sprayer.
    auto playRandomly = [&] {
        const int what = roll(100);
        const int row = roll(5) + 1, column = roll(5) + 1;
        const rt::Point p = pieceCentre(row, column);
        if (!holding && what < 30) {
            // A press on a piece (a tap when the release follows at once).
            latchPress(row, column);
            holding = true;
            if (what < 15) {
                screen->onButtonUpFlg = 1;
                holding = false;
            }
        } else if (holding && what < 70) {
            screen->catchX = p.x + roll(40) - 20;
            screen->catchY = p.y + roll(40) - 20;
            screen->onButtonDownFlg = 2;
        } else if (holding) {
            screen->onButtonUpFlg = what < 95 ? 1 : 2;
            holding = false;
        } else if (what < 36) {
            screen->onKirifukiButtonDownFlg = 1;
        } else if (what < 40) {
            screen->onKirifukiButtonUpFlg = 1;
        }
        // Keep the economy's pauses out of the way: stagings are closed as soon as they open.
        if (screen->newKinokoEnsyutsu) screen->freeClip(screen->newKinokoEnsyutsu);
        if (screen->bookRankUpEnsyutsu) screen->freeClip(screen->bookRankUpEnsyutsu);
        if (screen->kirifuki <= 0) screen->kirifuki = screen->kirifukiMax;
    };
    for (int f = 1; f <= frames; ++f) {
        // Now and then, with the board still, the desk is laid out afresh with five triples
        // that are dropped on one a frame: all five merge slots run at once.
        if (f % 400 == 0) burstDue = true;
        if (burstDue && !holding && !anyGroup()) {
            burstDue = false;
            for (int i = 0; i < 25; ++i) piece(i / 5 + 1, i % 5 + 1).rank = FIVE_TRIPLES[i];
            for (int y = 1; y <= 5; ++y)
                for (int x = 1; x <= 5; ++x) screen->kinokoMergeTemp[y][x]->rank = 0;
            start0 = pieces();
            ledger0 = ledger();
            burst = 5;
        }
        if (burst > 0) {
            latchTap(TRIPLE_DROPS[5 - burst] / 10, TRIPLE_DROPS[5 - burst] % 10);
            --burst;
        } else {
            playRandomly();
        }
        step();
        int busy = 0;
        for (int g = 1; g <= 5; ++g) busy += screen->kinokoMergeFlg[g];
        busiest = std::max(busiest, busy);
        check(f);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(screen->kinokoMergeJisseki, frames / 200) << "the play merged";
    EXPECT_GT(screen->boardLedger.spawned, 0);
    EXPECT_EQ(busiest, 5) << "all five slots ran at once";
}
