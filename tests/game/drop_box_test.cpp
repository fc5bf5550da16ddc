// Where a tap and a drag land, measured over grids of points on the real board with the
// player's own input: presses, moves and releases through the runtime.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "pieces/board_marks.h"
#include "pieces/kinoko.h"

using namespace board_test;

class DropBoxes : public BoardTest {
protected:
    // A press and a release before the same frame (a tap), then that frame.
    void quickTap(rt::Point p) {
        runtime->pointerDown(p.x, p.y);
        runtime->pointerUp(p.x, p.y);
        step();
    }
    // The held piece's box over another box, by the screen's own test.
    bool collision(const rt::DisplayObject& box) {
        return screen->kinokoTemp && screen->kinokoTemp->dummyMC &&
               screen->collision(*screen->kinokoTemp->dummyMC, box);
    }
    // The cell with the only piece of this rank, 0 for none.
    int cellOfRank(int32_t r) {
        const Board b = ranks();
        for (int i = 0; i < 25; ++i)
            if (b[i] == r) return i + 1;
        return 0;
    }
    // The cell whose target mark shows, other than the held piece's own, 0 for none.
    int markedCell() {
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                if (screen->cellMark2[r][c]->visible() && !(r == screen->catchPlaceY && c == screen->catchPlaceX))
                    return (r - 1) * 5 + c;
        return 0;
    }
};

// A tap on a piece (a point of its touch box where it, and no piece drawn over it, takes the
// press) finds the piece's own cell, which is where a tap merges: nearer rows draw over
// farther ones, and the hover search gives the drawn-over piece's cell the way. No tap ever
// reaches the snail.
TEST_F(DropBoxes, ATapFindsItsOwnCellOverMostOfThePiece) {
    // Neighbours differ, so no tap merges and the board stays as it is.
    Board b{};
    for (int i = 0; i < 25; ++i) b[i] = 1 + (i / 5 + i % 5) % 2;
    startBoard(b, {{"bookRank", Value(14)}, {"kinokoMaxRank", Value(5)}, {"pageNoMax", Value(5)}});
    ASSERT_TRUE(screen->gomi && screen->gomi->getChildByName("dummy2"));
    const auto& snailBox = *screen->gomi->getChildByName("dummy2");
    int own = 0, taken = 0, total = 0, above = 0, snail = 0;
    for (int row = 1; row <= 5; ++row) {
        for (int column = 1; column <= 5; ++column) {
            const int key = (row - 1) * 5 + column;
            const rt::Point c = pieceCentre(row, column);
            for (double dx = -45; dx <= 45; dx += 5) {
                for (double dy = -40; dy <= 40; dy += 5) {
                    ++total;
                    screen->catchPlaceX = screen->catchPlaceY = 0;
                    quickTap({c.x + dx, c.y + dy});
                    // The held piece stays where the release looked for its cell.
                    if (collision(snailBox)) ++snail;
                    if (game::flatIndex(screen->catchPlaceY, screen->catchPlaceX) != key) continue;
                    ++taken;
                    const int found = screen->kinokoHoverCell();
                    if (found == key) ++own;
                    if (found > 0 && (found - 1) / 5 + 1 < row) ++above;
                }
            }
        }
    }
    const double share = static_cast<double>(own) / taken;
    RecordProperty("ownCellShare", std::to_string(share));
    RecordProperty("takenShare", std::to_string(static_cast<double>(taken) / total));
    EXPECT_GE(share, 0.9) << own << " of " << taken << " taps";
    EXPECT_LE(static_cast<double>(above) / taken, 0.05) << "taps going to the row above";
    EXPECT_EQ(snail, 0) << "taps whose held piece lies over the snail's box";
    EXPECT_EQ(ranks(), b) << "a tap fed, moved or merged a piece";
    // Near the middle of the piece every tap finds it.
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column)
            for (auto [dx, dy] :
                 {std::pair{0.0, 0.0}, {15.0, 0.0}, {-15.0, 0.0}, {0.0, 15.0}, {0.0, -15.0}}) {
                const rt::Point c = pieceCentre(row, column);
                quickTap({c.x + dx, c.y + dy});
                EXPECT_EQ(screen->kinokoHoverCell(), (row - 1) * 5 + column) << row << "," << column;
            }
}

// A drag drops on the cell whose target mark the player saw under the held piece in the
// last frame before letting go; with no mark the piece stays where it was.
TEST_F(DropBoxes, ADragDropsWhereItsTargetMarkShows) {
    Board b{};
    b[12] = 7;
    startBoard(b, {{"bookRank", Value(14)}, {"kinokoMaxRank", Value(7)}});
    int marked = 0, underMark = 0, unmarked = 0, stayed = 0;
    // One drag of the piece from its cell to a stage point, held to the rule.
    auto dragTo = [&](rt::Point to) {
        const int from = cellOfRank(7);
        ASSERT_GT(from, 0) << "the piece was lost before " << to.x << "," << to.y;
        const rt::Point a = pieceCentre((from - 1) / 5 + 1, (from - 1) % 5 + 1);
        press(a.x, a.y);
        // A piece just spawned can fly in over it and take the press: that drag moves
        // another piece, so it is not one of these.
        if (game::flatIndex(screen->catchPlaceY, screen->catchPlaceX) != from) {
            release(a.x, a.y);
            return;
        }
        for (int i = 1; i <= 4; ++i) move(a.x + (to.x - a.x) * i / 4, a.y + (to.y - a.y) * i / 4);
        const int mark = markedCell();
        release(to.x, to.y);
        const int landed = cellOfRank(7);
        if (mark) {
            ++marked;
            if (landed == mark) ++underMark;
            EXPECT_EQ(landed, mark) << "released at " << to.x << "," << to.y;
        } else {
            ++unmarked;
            if (landed == from) ++stayed;
            EXPECT_EQ(landed, from) << "released at " << to.x << "," << to.y;
        }
    };
    // Each drag starts from the middle cell; the way back is a drag like any other.
    for (double x = 40; x <= 600; x += 25) {
        for (double y = 360; y <= 840; y += 24) {
            dragTo({x, y});
            if (cellOfRank(7) != 13) dragTo(pieceCentre(3, 3));
        }
    }
    RecordProperty("underMarkShare", std::to_string(static_cast<double>(underMark) / marked));
    RecordProperty("markedDrops", marked);
    RecordProperty("unmarkedDrops", unmarked);
    EXPECT_GT(marked, 200);
    EXPECT_GT(unmarked, 20);
    EXPECT_EQ(underMark, marked);
    EXPECT_EQ(stayed, unmarked);
}
