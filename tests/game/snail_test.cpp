// The trash snail on the booted game screen: feeding by a real drag, the ticket at 40, the
// piece given back, and the pieces it refuses.
#include <gtest/gtest.h>

#include "order_fixture.h"
#include "game/screen_parts.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko_gomi_ochiru.h"
#include "pieces/kinoko.h"
#include "popups/notices.h"
#include "rt/name_path.h"

namespace {

using order_test::OrderGame;

constexpr int32_t GOMI_CANCEL = 20, GOMI_TICKET = 24;

class Snail : public OrderGame {
protected:
    MainScene& onBoard(const order_test::Keys& extra = {}) {
        MainScene& s = enter(extra);
        layBoard();
        return s;
    }
    void feed(int r, int c) {
        const rt::Point p = snailPoint();
        dragPiece(r, c, p.x, p.y);
    }
    GomiFukidashiTicket& look() { return *scene->gomiFukidashi->fukidashi; }
};

TEST_F(Snail, TheFortiethPieceBecomesATicketAndTakingItBackShowsThirtyNine) {
    MainScene& s = onBoard({{"ticketGomiNum", I(39)}});
    feed(1, 2);  // rank 2
    EXPECT_EQ(played("se_gomi"), 1);
    EXPECT_EQ(s.kinoko[1][2]->rank, 0);
    EXPECT_EQ(s.kinokoGomi1->rank, 2);
    EXPECT_EQ(s.ticketGomiNum, 40);
    EXPECT_EQ(look().currentFrame(), 2) << "the bubble shows the ticket";
    EXPECT_TRUE(s.gomiCancelButton->visible());

    // A full count refuses the next piece until the ticket is taken.
    feed(1, 3);
    EXPECT_EQ(s.kinoko[1][3]->rank, 3);
    EXPECT_EQ(s.kinokoGomi1->rank, 2);

    latch(GOMI_CANCEL);
    EXPECT_LE(stepUntil([&] { return s.gomiCancelEvent == 0; }), 60);
    EXPECT_EQ(s.kinoko[1][2]->rank, 2) << "back to the first free cell in reading order";
    EXPECT_TRUE(s.kinoko[1][2]->visible());
    EXPECT_EQ(s.kinokoGomi1->rank, 0);
    EXPECT_EQ(s.ticketGomiNum, 39);
    EXPECT_EQ(look().currentFrame(), 1);
    EXPECT_EQ(look().ticketGomiNumText->text(), "39");
    EXPECT_EQ(look().ticketGomiMaxText->text(), " / 40");
    EXPECT_EQ(s.gomiCancelJisseki, 1);
}

TEST_F(Snail, TheFedPieceShowsInTheShellAndLeansIntoTheBite) {
    // The piece kept for the undo stands in the snail's shell, wherever the layout puts the
    // snail; it leans 6 units left while a held piece is over the snail's mouth.
    MainScene& s = onBoard();
    const double rest = s.kinokoGomi1->x();
    feed(1, 2);
    EXPECT_LE(stepUntil([&] { return s.kinokoGomi1->visible(); }), 120);
    const auto centre = rt::stageCentre(*s.kinokoGomi1);
    ASSERT_TRUE(centre);
    const rt::Rectangle snail = s.gomi->getBounds(s.gomi->stage());
    EXPECT_GT(centre->x, snail.left());
    EXPECT_LT(centre->x, snail.right());
    EXPECT_GT(centre->y, snail.top());
    EXPECT_LT(centre->y, snail.bottom());
    EXPECT_EQ(s.kinokoGomi1->x(), rest);
    EXPECT_EQ(s.kinokoGomi1->rotation(), 0);

    const rt::Point a = centreOf("kinoko_3"), b = snailPoint();
    App::press(a.x, a.y);
    App::move(a.x, a.y + 40);
    App::move(b.x, b.y);
    step(12);  // the held piece eases after the finger
    EXPECT_EQ(s.kinokoGomi1->x(), rest - 6) << "over the mouth";
    EXPECT_EQ(s.kinokoGomi1->rotation(), -10);
    App::move(b.x - 300, b.y);  // off the desk's cells, away from the snail
    step(12);
    EXPECT_EQ(s.kinokoGomi1->x(), rest) << "away again";
    EXPECT_EQ(s.kinokoGomi1->rotation(), 0);
    App::release(a.x, a.y);
}

TEST_F(Snail, AtNinetyNineTicketsTheFortyPiecesAreSpentAndTheSnailEatsOn) {
    MainScene& s = onBoard({{"ticketGomiNum", I(39)}, {"kirifukiTicket", I(99)}});
    feed(1, 2);
    ASSERT_EQ(look().currentFrame(), 2);
    latch(GOMI_TICKET);
    EXPECT_EQ(s.kirifukiTicket, 99) << "the count stays at its top";
    EXPECT_EQ(s.ticketGomiNum, 0) << "the 40 pieces are used up all the same";
    EXPECT_EQ(s.kinokoGomi1->rank, 0);
    EXPECT_FALSE(s.gomiCancelButton->visible());
    EXPECT_EQ(look().currentFrame(), 1);
    ASSERT_TRUE(s.ticketGomiPop);
    answer(s.ticketGomiPop, TicketGomiPop::CODE_OK);
    untilGone(s.ticketGomiPop);
    // The snail takes the next piece toward the next ticket.
    feed(1, 3);
    EXPECT_EQ(s.kinoko[1][3]->rank, 0);
    EXPECT_EQ(s.kinokoGomi1->rank, 3);
    EXPECT_EQ(s.ticketGomiNum, 1);
}

TEST_F(Snail, TheBestKindNotYetSpawnableIsRefused) {
    MainScene& s = onBoard({{"kinokoMaxRank", I(10)}, {"pageNoMax", I(9)}});
    setPiece(1, 2, 10);
    setPiece(3, 3, 10);  // two of them on the board
    feed(1, 2);
    EXPECT_EQ(s.kinoko[1][2]->rank, 10);
    EXPECT_EQ(s.ticketGomiNum, 0);
    s.pageNoMax = 10;
    feed(1, 2);
    EXPECT_EQ(s.kinoko[1][2]->rank, 0);
    EXPECT_EQ(s.kinokoGomi1->rank, 10);
}

TEST_F(Snail, FeedingAgainDropsTheEarlierPieceAndTheUndoGivesBackOnlyTheLast) {
    MainScene& s = onBoard();
    feed(1, 2);  // rank 2
    step(40);
    feed(1, 3);  // rank 3
    EXPECT_EQ(s.kinokoGomi1->rank, 3);
    EXPECT_TRUE(s.kinokoGomiOchiru->visible()) << "the earlier piece drops out";
    latch(GOMI_CANCEL);
    EXPECT_LE(stepUntil([&] { return s.gomiCancelEvent == 0; }), 60);
    EXPECT_EQ(s.kinoko[1][2]->rank, 3) << "the first free cell";
    EXPECT_EQ(s.kinoko[1][3]->rank, 0);
    EXPECT_EQ(s.gomiUseJisseki, 1);
}

TEST_F(Snail, AnUndoThatFindsTheBoardFullOnLandingCountsNoGiveBack) {
    MainScene& s = onBoard();
    feed(1, 2);  // rank 2; the cell it left is the only free one
    step(40);
    const int32_t used = s.gomiUseJisseki;
    latch(GOMI_CANCEL);
    ASSERT_LE(stepUntil([&] { return s.gomiCancelEvent == 2; }, 5), 5) << "the piece flies to the free cell";
    // A piece comes down on that cell during the flight: no free cell is left.
    setPiece(1, 2, 4);
    EXPECT_LE(stepUntil([&] { return s.gomiCancelEvent == 0; }), 60);
    EXPECT_EQ(s.kinoko[1][2]->rank, 4) << "nothing crushed";
    EXPECT_EQ(s.kinokoGomi1->rank, 2) << "back in the shell";
    EXPECT_EQ(s.ticketGomiNum, 1);
    EXPECT_EQ(s.gomiCancelJisseki, 0) << "nothing was given back";
    EXPECT_EQ(s.gomiUseJisseki, used);

    // The next undo that lands counts once.
    setPiece(1, 2, 0);
    latch(GOMI_CANCEL);
    EXPECT_LE(stepUntil([&] { return s.gomiCancelEvent == 0; }), 60);
    EXPECT_EQ(s.kinoko[1][2]->rank, 2);
    EXPECT_EQ(s.gomiCancelJisseki, 1);
    EXPECT_EQ(s.gomiUseJisseki, used - 1);
}

}  // namespace
