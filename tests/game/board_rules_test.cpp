// The board's rules on the real game screen, driven by input as the player gives it (the
// harness's taps and drags) or by the latches the input handlers write.
#include <gtest/gtest.h>

#include <cmath>

#include "board_fixture.h"
#include "pieces/merge_effects.h"
#include "pieces/picture_holders.h"
#include "rt/random.h"
#include "rt/virtual_sound.h"
#include "util/tutility.h"

using namespace board_test;

namespace {

// Cells of the desk at rank 1: rows 2 to 4, columns 2 to 5.
constexpr int K(int row, int column) {
    return (row - 1) * 5 + column;
}

}  // namespace

class BoardRules : public BoardTest {};

// ---------------------------------------------------------------- drag and drop

TEST_F(BoardRules, ATapOnAPieceMergesItsGroupInPlace) {
    startBoard(board({{K(2, 3), 1}, {K(2, 4), 1}, {K(2, 5), 1}, {K(4, 2), 2}}));
    const rt::Point p = pieceCentre(2, 4);
    tap(p.x, p.y);
    settleMerges();
    EXPECT_EQ(rank(2, 4), 2) << "the tapped piece rose one rank";
    EXPECT_EQ(rank(2, 3), 0);
    EXPECT_EQ(rank(2, 5), 0);
    EXPECT_EQ(rank(4, 2), 2) << "a piece of another group stays";
    EXPECT_EQ(screen->kinokoMergeJisseki, 1);
}

TEST_F(BoardRules, ARealDragHoldsThePieceAndMergesWhereItIsDropped) {
    startBoard(board({{K(2, 3), 1}, {K(2, 4), 1}, {K(4, 5), 1}}), {{"kinokoMaxRank", Value(9)}});
    // Held still for a while over the desk where the piece stood, it stays held.
    press("kinoko_20");
    step(10);
    EXPECT_EQ(screen->catchFlg, 1);
    move("cell_10");
    step(3);
    EXPECT_TRUE(screen->kinokoMergeGuideFlg) << "the guide shows the two that would join";
    EXPECT_TRUE(screen->cellMark[2][3]->visible());
    EXPECT_TRUE(screen->cellMark2[2][5]->visible()) << "the target mark";
    release("cell_10");
    settleMerges();
    EXPECT_EQ(rank(2, 5), 2);
    EXPECT_EQ(rank(2, 3) + rank(2, 4) + rank(4, 5), 0);
}

TEST_F(BoardRules, ADragUnderTenUnitsNeverMovesOrSwaps) {
    startBoard(board({{K(3, 3), 1}, {K(3, 4), 2}, {K(2, 3), 1}, {K(4, 3), 1}}));
    const Board before = ranks();
    // Nine units toward the neighbour: short of the threshold on both axes.
    const rt::Point from = pieceCentre(3, 3);
    latchDrag(3, 3, {from.x + 9, from.y + 9});
    step();
    EXPECT_EQ(screen->kinokoMoveOK, 0);
    settleMerges();
    // Released over its own cell, it merged there with its two neighbours.
    EXPECT_EQ(rank(3, 3), 2);
    EXPECT_EQ(rank(3, 4), 2) << "nothing was swapped";
    EXPECT_EQ(rank(2, 3), 0);
    EXPECT_EQ(rank(4, 3), 0);
    (void)before;
}

TEST_F(BoardRules, TopRankPiecesSwapAndMoveButNeverMerge) {
    startBoard(board({{K(2, 2), 99}, {K(2, 4), 99}, {K(3, 4), 99}, {K(4, 5), 7}}),
               {{"kinokoMaxRank", Value(99)}, {"pageNoMax", Value(99)}, {"pageNo", Value(99)}});
    // 99 onto 99 with another 99 next to it: a swap, no merge.
    latchDrag(2, 2, pieceCentre(2, 4));
    step();
    EXPECT_FALSE(anyGroup());
    EXPECT_EQ(rank(2, 2), 99);
    EXPECT_EQ(rank(2, 4), 99);
    // The swapped piece stands on the target for the frame of the drop, then flies home.
    EXPECT_EQ(screen->kinokoChangeEvent[2][2], 2);
    EXPECT_DOUBLE_EQ(piece(2, 2).x(), MainScene::cellPosition(2, 4).x);
    stepUntil([this] { return screen->kinokoChangeEvent[2][2] == 0; }, 40);
    // 99 onto an empty cell among 99s: it moves and stays 99.
    latchDrag(2, 2, pieceCentre(2, 3));
    step();
    settleMerges();
    EXPECT_EQ(rank(2, 3), 99);
    EXPECT_EQ(rank(2, 2), 0);
    EXPECT_EQ(screen->kinokoMergeJisseki, 0);
}

TEST_F(BoardRules, DroppingOnAnotherRankSwapsAndTheDroppedPieceMayMerge) {
    startBoard(board({{K(2, 2), 1}, {K(3, 4), 5}, {K(3, 5), 1}, {K(4, 4), 1}}));
    latchDrag(2, 2, pieceCentre(3, 4));
    step();
    EXPECT_EQ(rank(2, 2), 5) << "the other piece went to the origin";
    settleMerges();
    EXPECT_EQ(rank(3, 4), 2) << "the dropped piece merged with its new neighbours";
    EXPECT_EQ(rank(2, 2), 5) << "the piece flown home started no merge";
}

// ---------------------------------------------------------------- yield

TEST_F(BoardRules, TheYieldIsNDivThreeNewAndNModThreeOld) {
    struct Case {
        int n;        // pieces gathered
        int ghosts;   // stacked pieces among them
        int newMore;  // extra new pieces placed (the merged piece is the first new one)
        int old;
    };
    for (const Case c :
         {Case{3, 0, 0, 0}, Case{4, 0, 0, 1}, Case{6, 0, 1, 0}, Case{25, 0, 7, 1}, Case{26, 1, 7, 2}}) {
        SCOPED_TRACE("N = " + std::to_string(c.n));
        stop();
        Board b{};
        for (int i = 0; i < c.n - c.ghosts; ++i) b[i] = 5;
        startBoard(b, {{"bookRank", Value(14)}, {"kinokoMaxRank", Value(9)}});
        if (c.ghosts) screen->kinokoMergeTemp[1][2]->rank = 5;
        latchTap(1, 1);
        // Step to the resolution: its placements all happen in one frame.
        int placedNew = -1, placedOld = -1;
        for (int f = 0; f < 200 && placedNew < 0; ++f) {
            step();
            const int g = 1;
            const bool resolved = screen->kinokoMergeNum[g] == 0 && screen->comboNum[g] == 1;
            if (!resolved && screen->kinokoMergeFlg[g]) continue;
            placedNew = placedOld = 0;
            for (int y = 1; y <= 5; ++y)
                for (int x = 1; x <= 5; ++x)
                    if (screen->kinokoMergeEvent[y][x] % 100 == 11)
                        (rank(y, x) == 6 ? placedNew : placedOld)++;
        }
        EXPECT_EQ(placedNew, c.newMore);
        EXPECT_EQ(placedOld, c.old);
    }
}

// ---------------------------------------------------------------- combos

TEST_F(BoardRules, ASecondDropDuringAGroupMakesComboTwoAndABonusOldPiece) {
    startBoard(board({{K(2, 2), 1}, {K(2, 3), 1}, {K(2, 4), 1}, {K(4, 2), 3}, {K(4, 3), 3}, {K(4, 4), 3}}),
               {{"kinokoMaxRank", Value(9)}});
    latchTap(2, 3);
    step();
    ASSERT_TRUE(screen->kinokoMergeFlg[1]);
    latchTap(4, 3);
    step();
    ASSERT_TRUE(screen->kinokoMergeFlg[2]);
    stepUntil([this] { return screen->comboNumTotal >= 2; }, 30);
    EXPECT_EQ(screen->comboNumTotal, 2);
    ASSERT_TRUE(screen->comboMC[1]) << "the combo count pops up";
    settleMerges();
    // Group 2's three gave its merged piece and, as the combo's second step, one old piece.
    int old3 = 0;
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 5; ++x)
            if (rank(y, x) == 3) ++old3;
    EXPECT_EQ(old3, 1);
    EXPECT_EQ(screen->comboBonusFlg[2], 0) << "the mark was placed";
    EXPECT_EQ(screen->comboNumTotal, 0) << "the board is still again";
}

TEST_F(BoardRules, AFullBoardKeepsTheComboBonusDue) {
    Board b{};
    for (int i = 0; i < 25; ++i) b[i] = 10 + i % 2 * 10 + (i / 5) * 20 % 7;
    // Two separate triples in a board with no free cell.
    b[K(1, 1) - 1] = b[K(1, 2) - 1] = b[K(1, 3) - 1] = 2;
    b[K(5, 3) - 1] = b[K(5, 4) - 1] = b[K(5, 5) - 1] = 4;
    b[K(1, 4) - 1] = 50;
    b[K(2, 1) - 1] = b[K(2, 2) - 1] = b[K(2, 3) - 1] = 51;
    b[K(4, 3) - 1] = b[K(4, 4) - 1] = b[K(4, 5) - 1] = 52;
    startBoard(b, {{"bookRank", Value(14)}, {"kinokoMaxRank", Value(60)}});
    latchTap(1, 2);
    step();
    latchTap(5, 4);
    step();
    settleMerges();
    // The second group's bonus old piece found a cell freed by the merges or stayed due.
    const int due = screen->comboBonusFlg[1] + screen->comboBonusFlg[2];
    int placed = 0;
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 5; ++x)
            if ((rank(y, x) == 2 || rank(y, x) == 4) && !(y == 1 && x == 2) && !(y == 5 && x == 4)) ++placed;
    EXPECT_EQ(due + placed, 1);
}

// ---------------------------------------------------------------- chain direction

TEST_F(BoardRules, TheChainDirectionRule) {
    struct Case {
        const char* what;
        Board board;
        int x, y, r;
        int held;  // key of a held piece, 0 for none
        int expected;
    };
    const Case cases[] = {
        {"an empty neighbour with one more of the rank beside the place wins, up first",
         board({{K(3, 3), 4}, {K(3, 4), 4}}), 3, 3, 4, 0, 1},
        {"up passes through its own neighbour and the place",
         board({{K(3, 3), 4}, {K(2, 4), 4}, {K(1, 3), 9}}), 3, 3, 4, 0, 1},
        {"an equal piece next to the place is stacked on when no empty test passes",
         board({{K(2, 3), 4},
                {K(3, 3), 4},
                {K(4, 3), 7},
                {K(3, 2), 7},
                {K(3, 4), 7},
                {K(2, 2), 7},
                {K(2, 4), 7},
                {K(4, 2), 7},
                {K(4, 4), 7}}),
         3, 3, 4, 0, 1 + 8},
        {"the old piece's rank does not count the place", board({{K(3, 3), 4}, {K(3, 4), 3}}), 3, 3, 3, 0, 0},
        {"from an empty cell rank 0 takes the first empty neighbour", board({{K(2, 3), 5}}), 3, 3, 0, 0, 2},
        {"rank -1 never passes", board({}), 3, 3, -1, 0, 0},
        {"the held piece's cell is never a target nor counted", board({{K(3, 3), 4}, {K(3, 4), 4}}), 3, 3, 4,
         K(3, 4), 0},
    };
    startBoard(board({}), {{"bookRank", Value(14)}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int y = 1; y <= 5; ++y)
            for (int x = 1; x <= 5; ++x) piece(y, x).rank = c.board[(y - 1) * 5 + x - 1];
        screen->catchFlg = c.held ? 1 : 0;
        screen->catchPlaceX = c.held ? (c.held - 1) % 5 + 1 : 0;
        screen->catchPlaceY = c.held ? (c.held - 1) / 5 + 1 : 0;
        const int d = screen->kinokoRensaHoukouHandan(c.x, c.y, c.r);
        // Pass B directions are reported as their direction number; the case notes 1 + 8
        // for "up, by stacking".
        EXPECT_EQ(d, c.expected > 8 ? c.expected - 8 : c.expected);
    }
    screen->catchFlg = 0;
}

// ---------------------------------------------------------------- flights and landing

TEST_F(BoardRules, ANeighbourLandsOnTheNinthStepAndALandingGivesOneSetOfEffects) {
    startBoard(board({{K(3, 2), 3}, {K(3, 3), 3}, {K(3, 4), 3}, {K(2, 3), 3}}),
               {{"kinokoMaxRank", Value(9)}});
    auto& log = platform.sound->log();
    latchTap(3, 3);
    const size_t soundsBefore = log.size();
    auto picture = piece(3, 3).picture();
    ASSERT_TRUE(picture);
    // The drop's frame starts the flights and takes their first step; the landing frame
    // changes the picture, and the group resolves in that same frame.
    int frames = 0;
    while (picture->currentFrame == 3 && frames < 20) {
        step();
        ++frames;
        if (frames == 1) {
            ASSERT_TRUE(screen->kinokoMergeFlg[1]);
        }
        if (picture->currentFrame == 3) {
            EXPECT_EQ(screen->kinokoMergeEvent[3][4] % 100, 3) << "frame " << frames;
        }
    }
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(picture->currentFrame, 4);
    EXPECT_EQ(screen->kinokoMergeJisseki, 1) << "three landings, one merge counted";
    EXPECT_EQ(screen->comboNumTotal, 1);
    int kira = 0;
    for (size_t i = soundsBefore; i < log.size(); ++i)
        if (log[i].kind == rt::SoundLogEntry::Kind::play && log[i].name == "se_kirakira") ++kira;
    EXPECT_EQ(kira, 1);
}

// ---------------------------------------------------------------- spawning and the sprayer

TEST_F(BoardRules, TheSpawnOddsByLevel) {
    startBoard(board({}));
    struct Case {
        int page, roll, rank;
    };
    for (const Case c : {Case{1, 100, 1}, Case{2, 55, 1}, Case{2, 56, 2}, Case{3, 70, 2}, Case{4, 86, 4},
                         Case{7, 30, 3}, Case{7, 31, 4}, Case{7, 90, 6}, Case{7, 91, 7}, Case{99, 1, 95}}) {
        screen->pageNo = c.page;
        EXPECT_EQ(screen->kinokoSyutsugenPer(c.roll), c.rank) << "level " << c.page << ", roll " << c.roll;
    }
}

TEST_F(BoardRules, ASprayEveryTwentyNineSecondsKeepsTheTimerFromFiring) {
    startBoard(board({}));
    const int fps = main().fps;
    const int before = screen->kinokoHasseiJisseki;
    int sprays = 0;
    for (int s = 1; s <= 29 * 6; ++s) {
        if (s % 29 == 0) {
            screen->onKirifukiButtonDownFlg = 1;
            step();
            screen->onKirifukiButtonUpFlg = 1;
            ++sprays;
            step(fps - 1);
        } else {
            step(fps);
        }
    }
    EXPECT_EQ(screen->kinokoHasseiJisseki - before, sprays) << "every piece came from a spray";
    EXPECT_EQ(screen->kirifuki, GameState::KIRIFUKI_MAX - sprays);
    // Left alone, the timer brings the next one thirty seconds after the last spray.
    step(30 * fps + 2);
    EXPECT_EQ(screen->kinokoHasseiJisseki - before, sprays + 1);
}

TEST_F(BoardRules, TheLastChargeStartsTheRefillAndTheRefillWindowsEndFillsOnce) {
    startBoard(board({}), {{"kirifuki", Value(1)}});
    screen->onKirifukiButtonDownFlg = 1;
    step();
    EXPECT_EQ(screen->kirifuki, 0);
    EXPECT_EQ(screen->kirifukiKaifukuFlg, 1);
    EXPECT_EQ(screen->kirifukiKaifukuTimeMax, 900);
    EXPECT_EQ(screen->kirifukiButtonFrame(), 3);
    EXPECT_EQ(screen->footer->kirifukiButton->kirifukiKaifukuTimeText->text(), "15:00");
    // The refill window's water has filled the sprayer.
    screen->kirifukiKaifukuTime = screen->kirifukiKaifukuTimeMax;
    screen->kirifukiKaifukuKanryou();
    EXPECT_EQ(screen->kirifuki, screen->kirifukiMax);
    EXPECT_EQ(screen->kirifukiKaifukuFlg, 0) << "the refill is over";
    // A spray made now is not given back by a later second of play.
    screen->onKirifukiButtonDownFlg = 1;
    step();
    screen->onKirifukiButtonUpFlg = 1;
    step(main().fps * 3);
    EXPECT_EQ(screen->kirifuki, screen->kirifukiMax - 1);
}

TEST_F(BoardRules, ASpawnGivesUpOnePieceAfterAThousandMissesAndTheNextGetsItsOwnTries) {
    auto counted = std::make_shared<int64_t>(0);
    struct Counting : rt::Random {
        std::shared_ptr<rt::Random> inner;
        std::shared_ptr<int64_t> n;
        double next() override {
            ++*n;
            return inner->next();
        }
        void seed(uint64_t v) override { inner->seed(v); }
    };
    configure = [counted](rt::VirtualPlatform& p) {
        auto c = std::make_shared<Counting>();
        c->inner = p.services.random;
        c->n = counted;
        p.services.random = c;
    };
    // Every free cell belongs to a running merge: two cells with members in flight.
    Board b{};
    for (int i = 0; i < 25; ++i) b[i] = 30 + i;
    b[K(3, 3) - 1] = b[K(3, 4) - 1] = 0;
    startBoard(b, {{"bookRank", Value(14)}, {"kinokoMaxRank", Value(60)}});
    screen->kinokoMergeFlg[1] = true;
    screen->kinokoMergeGroup[1] = 1;
    screen->kinokoMergeEvent[3][3] = screen->kinokoMergeEvent[3][4] = 103;
    screen->feverEvent = 1;  // two pieces a call
    const int64_t before = *counted;
    screen->kinokoSyutsugen();
    // Two cell draws a try, a thousand tries for each of the two pieces.
    EXPECT_EQ(*counted - before, 2 * 2 * GameState::LOOP_MAX);
    EXPECT_EQ(rank(3, 3), 0);
    EXPECT_EQ(rank(3, 4), 0);
    screen->feverEvent = 0;
}

// ---------------------------------------------------------------- desk rank and stagings

TEST_F(BoardRules, TwentyPointsAtDeskRankOneGiveRankTwoWithThirteenCells) {
    startBoard(board({{K(2, 2), 1}, {K(2, 3), 1}, {K(2, 4), 1}}),
               {{"exp", Value(19)}, {"kinokoMaxRank", Value(9)}});
    EXPECT_EQ(screen->nextExp, 20);
    latchTap(2, 3);
    ASSERT_LE(stepUntil([this] { return screen->bookRankUpEvent == 1; }, 200), 200) << "the rank-up started";
    EXPECT_EQ(screen->exp, 20);
    EXPECT_TRUE(screen->bookRankUpEnsyutsu) << "the desk-rank-up card plays";
    ASSERT_LE(stepUntil([this] { return screen->bookRank == 2; }, 200), 200);
    int cells = 0;
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 5; ++x) cells += screen->map[y][x] > 0;
    EXPECT_EQ(cells, 13);
    EXPECT_EQ(screen->exp, 0);
    EXPECT_EQ(screen->nextExp, 40);
    EXPECT_TRUE(screen->cell[3][1]->visible()) << "the new cell shows";
}

TEST_F(BoardRules, RankFourteenToFifteenAddsASprayerChargeAndClearsNoMoss) {
    Board b{};
    for (int i = 0; i < 25; ++i) b[i] = 20 + i;
    b[0] = b[1] = b[2] = 3;
    startBoard(b, {{"bookRank", Value(14)}, {"exp", Value(3006)}, {"kinokoMaxRank", Value(60)}});
    int shown = 0;
    for (auto& patch : screen->kokeVec) shown += patch && patch->visible();
    latchTap(1, 2);
    ASSERT_LE(stepUntil([this] { return screen->bookRank == 15; }, 300), 300);
    // Close the card as its OK would; the rank-up then ends without a burst.
    screen->freeClip(screen->bookRankUpEnsyutsu);
    stepUntil([this] { return screen->bookRankUpEvent == 0; }, 100);
    EXPECT_EQ(screen->kirifukiMax, 41);
    int after = 0;
    for (auto& patch : screen->kokeVec) after += patch && patch->visible();
    EXPECT_EQ(after, shown);
    for (auto& burst : screen->bookJoukaEnsyutsu) EXPECT_FALSE(burst);
}

TEST_F(BoardRules, AFeverTapDuringTheCoolDownIsSilent) {
    startBoard(board({}), {{"kinokoMaxRank", Value(5)}, {"feverInterval", Value(100)}});
    const size_t before = platform.sound->log().size();
    screen->onButtonFlg = 15;
    step();
    EXPECT_EQ(screen->feverEvent, 0);
    for (size_t i = before; i < platform.sound->log().size(); ++i)
        EXPECT_NE(platform.sound->log()[i].kind, rt::SoundLogEntry::Kind::play)
            << platform.sound->log()[i].name;
}

TEST_F(BoardRules, AFeverTapWhenTheButtonIsReadyStartsTheFever) {
    startBoard(board({}), {{"kinokoMaxRank", Value(5)}, {"feverInterval", Value(0)}});
    screen->onButtonFlg = 15;
    step();
    EXPECT_GE(screen->feverEvent, 1) << "the fever's entrance has begun";
    EXPECT_EQ(screen->feverNumJisseki, 1);
}

// ---------------------------------------------------------------- faults mended

TEST_F(BoardRules, WithEveryMergeSlotTakenADropOnAnEqualPieceSwapsAndLosesNothing) {
    startBoard(board({{K(2, 2), 4}, {K(3, 3), 4}, {K(3, 4), 4}, {K(4, 5), 6}}));
    for (int g = 1; g <= 5; ++g) screen->kinokoMergeGroup[g] = 1;
    latchDrag(2, 2, pieceCentre(3, 3));
    step();
    EXPECT_EQ(rank(2, 2), 4) << "swapped, not dropped onto the equal piece";
    EXPECT_EQ(rank(3, 3), 4);
    EXPECT_EQ(rank(3, 4), 4);
    for (int g = 1; g <= 5; ++g) EXPECT_FALSE(screen->kinokoMergeFlg[g]);
    EXPECT_EQ(screen->kinokoMergeGroup[0], 0) << "no slot 0";
    // A drop on an empty cell still moves.
    stepUntil([this] { return screen->kinokoChangeEvent[2][2] == 0; }, 40);
    latchDrag(4, 5, pieceCentre(4, 4));
    step();
    EXPECT_EQ(rank(4, 4), 6);
    EXPECT_EQ(rank(4, 5), 0);
}

TEST_F(BoardRules, TheYieldNeverTakesTheHeldCellNorAnotherGroupsBusyCell) {
    startBoard(board({{K(3, 3), 2}, {K(3, 4), 3}}), {{"bookRank", Value(14)}});
    screen->catchFlg = 1;
    screen->catchPlaceX = 4;
    screen->catchPlaceY = 3;
    // Group 2 has a member in flight over the cell above the place.
    screen->kinokoMergeEvent[2][3] = 203;
    screen->kinokoMergeGroup[1] = 1;
    screen->kinokoMergePlaceX[1] = 3;
    screen->kinokoMergePlaceY[1] = 3;
    screen->kinokoMergeEvent[3][3] = 119;
    screen->newKinokoNum[1] = 2;
    screen->oldKinokoNum[1] = 2;
    screen->kinokoBonus(3, 3, 1, true, 1);
    EXPECT_EQ(rank(3, 4), 3) << "the held piece's cell kept its piece";
    EXPECT_EQ(screen->kinokoMergeEvent[3][4], 0);
    EXPECT_EQ(rank(2, 3), 0) << "the busy cell took nothing";
    EXPECT_EQ(screen->kinokoMergeEvent[2][3], 203);
    int placed = 0;
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 5; ++x) placed += screen->kinokoMergeEvent[y][x] == 111;
    EXPECT_EQ(placed, 4) << "all four went to other free cells";
    // A stacked cell's equal neighbours become candidates, but not the held cell.
    screen->kinokoMergeEvent[2][3] = 0;
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 5; ++x) screen->kinokoMergeEvent[y][x] = 0;
    piece(3, 3).rank = 3;
    screen->kinokoBonusSamePlace(3, 3, 1);
    EXPECT_EQ(screen->kinokoMergeEvent[3][4], 0);
    screen->catchFlg = 0;
}

TEST_F(BoardRules, AnOwedPieceStacksOnACellTheSameResolutionHasJustFilled) {
    // Desk rank 3 (row 4 column 1 is no cell): the merge place at row 2 column 2 rose to
    // rank 4 and owes four more new pieces; two cells are free.
    // clang-format off
    startBoard({0, 0, 0, 0, 0,
                0, 4, 9, 3, 3,
                4, 1, 4, 4, 3,
                0, 4, 0, 3, 4,
                0, 0, 0, 0, 0},
               {{"bookRank", Value(3)}});
    // clang-format on
    ASSERT_EQ(screen->map[4][1], 0);
    screen->kinokoMergeGroup[1] = 1;
    screen->kinokoMergeFlg[1] = true;
    screen->kinokoMergePlaceX[1] = 2;
    screen->kinokoMergePlaceY[1] = 2;
    screen->kinokoMergeEvent[2][2] = 119;
    screen->newKinokoNum[1] = 4;
    screen->oldKinokoNum[1] = 0;
    screen->kinokoBonus(2, 2, 1, true, 1);
    EXPECT_EQ(screen->newKinokoNum[1], 0) << "every owed piece found a cell";
    // Row 2 column 1 was filled first and takes the fourth piece on its own new one.
    EXPECT_EQ(rank(2, 1), 4);
    EXPECT_EQ(screen->kinokoMergeTemp[2][1]->rank, 4);
    EXPECT_EQ(screen->kinokoMergeEvent[2][1], 111);
    EXPECT_EQ(rank(4, 3), 4);
    EXPECT_EQ(screen->kinokoMergeEvent[4][3], 111);
}

TEST_F(BoardRules, AStackedPieceIsTakenOnlyByAMergeThatHolds) {
    startBoard(board({{K(3, 3), 4}, {K(3, 5), 4}}), {{"bookRank", Value(14)}});
    screen->kinokoMergeTemp[3][3]->rank = 4;
    screen->kinokoMergeGroup[1] = 1;
    screen->kinokoMergePlaceX[1] = 3;
    screen->kinokoMergePlaceY[1] = 3;
    // Alone with its stack it gathers two: refused, and the stack stays.
    EXPECT_FALSE(screen->kinokoMergeStepStart(1, 1));
    EXPECT_EQ(screen->kinokoMergeTemp[3][3]->rank, 4);
    // With a partner the stack counts and is taken.
    piece(3, 4).rank = 4;
    EXPECT_TRUE(screen->kinokoMergeStepStart(1, 1));
    EXPECT_EQ(screen->kinokoMergeNum[1], 4);
    EXPECT_EQ(screen->kinokoMergeTemp[3][3]->rank, 0);
    // A second piece sent onto a cell that already holds a stack goes elsewhere.
    screen->kinokoMergeTemp[2][2]->rank = 6;
    piece(2, 2).rank = 6;
    EXPECT_FALSE(screen->kinokoBonusStackOK(2, 2, 6, 1));
    piece(2, 4).rank = 6;
    EXPECT_TRUE(screen->kinokoBonusStackOK(2, 4, 6, 1));
}

TEST_F(BoardRules, AMergeEarnsItsPointWhenEveryParticleIsInFlight) {
    startBoard(board({{K(2, 2), 1}, {K(2, 3), 1}, {K(2, 4), 1}}));
    for (int i = 1; i <= GameState::BOOK_JOUKA_MAX; ++i) screen->bookJoukaEvent[i] = 5;
    latchTap(2, 3);
    settleMerges();
    EXPECT_EQ(screen->exp, 1);
}

TEST_F(BoardRules, AComboPastNinetyNineShowsNinetyNine) {
    startBoard(board({{K(2, 2), 1}, {K(2, 3), 1}, {K(2, 4), 1}}));
    screen->kinokoMergeFlg[5] = true;  // another group keeps the combo going
    screen->comboNumTotal = 120;
    latchTap(2, 3);
    stepUntil([this] { return screen->comboMC[1] != nullptr; }, 30);
    ASSERT_TRUE(screen->comboMC[1]);
    auto inner = screen->comboMC[1]->getChildByNameAs<rt::MovieClip>("mc");
    ASSERT_TRUE(inner);
    auto tens = inner->getChildByNameAs<ComboNumMC>("combo1");
    auto ones = inner->getChildByNameAs<ComboNumMC>("combo2");
    ASSERT_TRUE(tens && ones && tens->sprite() && ones->sprite());
    EXPECT_EQ(tens->sprite()->currentFrame, 10);
    EXPECT_EQ(ones->sprite()->currentFrame, 10);
    screen->kinokoMergeFlg[5] = false;
}

TEST_F(BoardRules, ACodeLatchedForAControlSwitchedOffSinceIsIgnored) {
    startBoard(board({{K(2, 2), 1}}));
    // The merge lock switched the picture book off after its tap was latched.
    screen->onButtonFlg = 14;
    Tutility::toEnabled(*screen->zukanButton, false);
    step();
    EXPECT_FALSE(screen->zukanPop);
    Tutility::toEnabled(*screen->zukanButton, true);
    screen->onButtonFlg = 14;
    step();
    EXPECT_TRUE(screen->zukanPop);
}
