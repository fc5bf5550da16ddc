// Where a tap and a drag land, measured over a grid of points on the real board.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "pieces/board_marks.h"

using namespace board_test;

class DropBoxes : public BoardTest {
protected:
    // The cell a held piece finds when the finger is at a stage point (the release's test).
    int hoveredAt(rt::Point finger) {
        const rt::Point local = screen->globalToLocal(finger);
        screen->catchX = local.x;
        screen->catchY = local.y;
        screen->kinokoTempPlace();
        return screen->kinokoHoverCell();
    }
};

// A press and release on a piece find the piece's own cell (the merge in place) for as many
// points of its touch box as the held piece's box allows: it is 98 wide while the rows lie
// 64 apart, so the top of a piece's box always reaches the row above first.
TEST_F(DropBoxes, ATapFindsItsOwnCellOverMostOfThePiece) {
    Board b{};
    b.fill(1);
    startBoard(b, {{"bookRank", Value(14)}});
    int own = 0, above = 0, total = 0;
    for (int row = 1; row <= 5; ++row) {
        for (int column = 1; column <= 5; ++column) {
            const rt::Point c = pieceCentre(row, column);
            for (double dx = -45; dx <= 45; dx += 5) {
                for (double dy = -40; dy <= 40; dy += 5) {
                    const int found = hoveredAt({c.x + dx, c.y + dy});
                    ++total;
                    if (found == (row - 1) * 5 + column) ++own;
                    if (found > 0 && (found - 1) / 5 + 1 < row) ++above;
                }
            }
        }
    }
    const double share = static_cast<double>(own) / total;
    RecordProperty("ownCellShare", std::to_string(share));
    EXPECT_GE(share, 0.8) << own << " of " << total;
    EXPECT_LE(static_cast<double>(above) / total, 0.15) << "taps going to the row above";
    // Near the middle of the piece every tap finds it.
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column)
            for (auto [dx, dy] :
                 {std::pair{0.0, 0.0}, {15.0, 0.0}, {-15.0, 0.0}, {0.0, 15.0}, {0.0, -15.0}}) {
                const rt::Point c = pieceCentre(row, column);
                EXPECT_EQ(hoveredAt({c.x + dx, c.y + dy}), (row - 1) * 5 + column) << row << "," << column;
            }
}

// A drag drops on the cell whose target mark shows under the held piece at the release.
TEST_F(DropBoxes, ADragDropsWhereItsTargetMarkShows) {
    Board b{};
    b[0] = 7;
    startBoard(b, {{"bookRank", Value(14)}});
    int checked = 0;
    for (double x = 60; x <= 600; x += 37) {
        for (double y = 380; y <= 820; y += 29) {
            if (!screen->kinokoTemp) return;
            const rt::Point from = pieceCentre(1, 1);
            latchDrag(1, 1, screen->globalToLocal({x, y}), 4);
            // The marks of the last drag step before the release.
            int marked = 0;
            for (int r = 1; r <= 5; ++r)
                for (int c = 1; c <= 5; ++c)
                    if (screen->cellMark2[r][c]->visible() && !(r == 1 && c == 1)) marked = (r - 1) * 5 + c;
            const int hovered = screen->kinokoHoverCell();
            step();
            const Board after = ranks();
            int landed = 1;
            for (int i = 0; i < 25; ++i)
                if (after[i] == 7) landed = i + 1;
            if (marked) {
                EXPECT_EQ(landed, marked) << "released at " << x << "," << y;
                ++checked;
            } else {
                EXPECT_EQ(landed, hovered ? hovered : 1) << "released at " << x << "," << y;
            }
            // Put the piece back on cell 1 for the next drag.
            for (int r = 1; r <= 5; ++r)
                for (int c = 1; c <= 5; ++c) piece(r, c).rank = 0;
            piece(1, 1).rank = 7;
            (void)from;
        }
    }
    EXPECT_GT(checked, 50);
}
