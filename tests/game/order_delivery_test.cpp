// Pieces delivered into the basket by real drags on the booted game screen, and an order
// that outlives the app with its credit unpaid.
#include <gtest/gtest.h>

#include "game/order_rules.h"
#include "game/screen_parts.h"
#include "order_fixture.h"
#include "pieces/kinoko.h"
#include "pieces/merge_effects.h"
#include "popups/order_views.h"

namespace {

using order_test::OrderGame;

class Delivery : public OrderGame {
protected:
    // A running order from customer 2: two of rank 2 and one of rank 3.
    MainScene& withOrder(const order_test::Keys& extra = {}) {
        order_test::Keys keys = {{"orderFlg", I(1)},         {"orderCharaNo", I(2)},     {"orderKinoko1Rank", I(2)},
                                 {"orderKinoko1Max", I(2)},  {"orderKinoko2Rank", I(3)}, {"orderKinoko2Max", I(1)},
                                 {"orderHousyuu", D(5000)}, {"orderMessageNo", I(1)}};
        keys.insert(keys.end(), extra.begin(), extra.end());
        MainScene& s = enter(keys);
        layBoard();
        return s;
    }
    OrderBox& box() { return *dynamic_cast<OrderBox*>(scene->orderBox.get()); }
    int countRank(int32_t rank) {
        int n = 0;
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c) n += scene->kinoko[r][c]->rank == rank;
        return n;
    }
};

TEST_F(Delivery, WantedPiecesGoIntoTheBasketAndTheLastCompletesTheOrder) {
    MainScene& s = withOrder();
    ASSERT_TRUE(s.orderBox) << "the build with an order running makes the basket";
    ASSERT_TRUE(s.orderSyousaiWaku);
    EXPECT_EQ(box().currentFrame(), 2) << "hidden until a wanted piece is picked up";

    // A piece no line wants leaves the basket shut and goes into no line.
    dragPiece(1, 1, BASKET_X, BASKET_Y);  // rank 4
    EXPECT_EQ(box().currentFrame(), 2);
    EXPECT_EQ(countRank(4), 8);
    EXPECT_EQ(played("se_kago"), 0);

    dragPiece(1, 2, BASKET_X, BASKET_Y);  // rank 2
    EXPECT_EQ(s.orderKinoko1Num, 1);
    EXPECT_EQ(s.kinoko[1][2]->rank, 0);
    EXPECT_FALSE(s.kinoko[1][2]->visible());
    EXPECT_EQ(played("se_kago"), 1);
    EXPECT_TRUE(box().takesDelivery());
    dragPiece(1, 5, BASKET_X, BASKET_Y);  // rank 2: line 1 is full now
    EXPECT_EQ(s.orderKinoko1Num, 2);
    dragPiece(2, 1, BASKET_X, BASKET_Y);  // rank 2 again: no line wants it
    EXPECT_EQ(s.orderKinoko1Num, 2);
    EXPECT_EQ(s.kinoko[2][1]->rank, 2) << "a full line takes no more";
    EXPECT_FALSE(s.orderHousyuuPop);

    dragPiece(1, 3, BASKET_X, BASKET_Y);  // rank 3, the last piece
    EXPECT_EQ(s.orderFlg, 0);
    ASSERT_TRUE(s.orderHousyuuPop);
    EXPECT_EQ(played("se_orderTassei"), 1);
    // The last piece and the completion sound in the same frame.
    double lastKago = -1;
    for (const auto& e : platform.sound->log())
        if (e.kind == rt::SoundLogEntry::Kind::play && e.name == "se_kago") lastKago = e.timeMs;
    EXPECT_EQ(lastKago, firstPlay("se_orderTassei"));
    EXPECT_EQ(s.orderHousyuuTemp, 5000);
    EXPECT_EQ(s.orderCharaFriendPoint[2], 1);
    EXPECT_FALSE(s.orderSyousaiWaku);
    // The basket closes a second after and leaves.
    EXPECT_LE(stepUntil([&] { return !s.orderBox; }), 24 + 30);
}

// A carried piece lies in its own layer, over the board and under everything from the merge
// sparkles up (the open basket, the order's panel, header and footer); the basket still keeps
// the finger on the screen: the piece stays held over it and the drop delivers.
TEST_F(Delivery, ACarriedPieceLiesInItsLayerUnderTheBasket) {
    MainScene& s = withOrder();
    const rt::Point a = centreOf("kinoko_2");  // rank 2, wanted
    App::press(a.x, a.y);
    for (int i = 1; i <= 6; ++i) App::move(a.x + (BASKET_X - a.x) * i / 6, a.y + (BASKET_Y - a.y) * i / 6);
    step(20);
    ASSERT_EQ(s.catchFlg, 1) << "the finger resting over the basket let the piece go";
    ASSERT_TRUE(s.kinokoTemp->visible());
    ASSERT_EQ(box().currentFrame(), OrderBox::OPEN_POSE);
    auto* layer = s.kinokoTemp->parent();
    ASSERT_TRUE(layer);
    ASSERT_EQ(s.layerKinokoTempDummy->parent(), layer);
    const int held = layer->getChildIndex(*s.kinokoTemp);
    EXPECT_LT(held, layer->getChildIndex(*s.layerKinokoTempDummy));
    EXPECT_GT(held, layer->getChildIndex(*s.layerMapDummy));
    // Only the experience particles, made after it below the same marker, lie between.
    for (int i = held + 1; i < layer->getChildIndex(*s.layerKinokoTempDummy); ++i)
        EXPECT_TRUE(dynamic_cast<BookJouka*>(layer->getChildAt(i).get())) << layer->getChildAt(i)->name();
    for (rt::DisplayObject* art : std::initializer_list<rt::DisplayObject*>{
             s.orderBox.get(), s.orderSyousaiWaku.get(), s.footer.get(), s.header.get()}) {
        ASSERT_EQ(art->parent(), layer);
        EXPECT_LT(held, layer->getChildIndex(*art)) << art->name();
    }
    App::release(BASKET_X, BASKET_Y);
    EXPECT_EQ(s.orderKinoko1Num, 1);
    EXPECT_FALSE(s.kinokoTemp->visible());
    // The next pick-up is carried over the basket again.
    dragPiece(1, 5, BASKET_X, BASKET_Y);
    EXPECT_EQ(s.orderKinoko1Num, 2);
}

// While the basket stands open (a wanted piece was just let go), its panel lies over pieces
// at the desk's bottom left; a tap on such a piece still picks it up, and the basket still
// takes a piece carried onto it.
TEST_F(Delivery, APieceUnderTheOpenBasketCanBePickedUp) {
    MainScene& s = withOrder();
    const rt::Point a = centreOf("kinoko_2");  // rank 2, wanted
    App::press(a.x, a.y);
    step(2);
    App::release(a.x, a.y);
    step(2);
    ASSERT_TRUE(box().takesDelivery()) << "the basket stays open a moment after the wanted piece is let go";
    ASSERT_TRUE(box().mc);
    const rt::Rectangle over = box().mc->getBounds(&stage());
    int row = 0, col = 0;
    rt::Point p{};
    for (int r = 5; r >= 1 && !row; --r)
        for (int c = 1; c <= 5 && !row; ++c) {
            const rt::Point q = centreOf("kinoko_" + std::to_string((r - 1) * 5 + c));
            if (s.kinoko[r][c]->visible() && over.contains(q.x, q.y)) row = r, col = c, p = q;
        }
    ASSERT_GT(row, 0) << "no piece lies under the open basket";
    App::press(p.x, p.y);
    step(2);
    EXPECT_EQ(s.catchFlg, 1) << "the basket took the tap on piece " << row << "," << col;
    EXPECT_EQ(s.catchPlaceY, row);
    EXPECT_EQ(s.catchPlaceX, col);
    App::release(p.x, p.y);
    step();
    EXPECT_EQ(s.kinoko[row][col]->rank, 2 + (row + col) % 3) << "the tapped piece stays on its cell";
    dragPiece(1, 2, BASKET_X, BASKET_Y);
    EXPECT_EQ(s.orderKinoko1Num, 1) << "the basket still takes the drop";
}

TEST_F(Delivery, TheBestRankIsNeverDelivered) {
    MainScene& s = withOrder({{"orderKinoko2Rank", I(6)}, {"orderKinoko1Max", I(1)}});
    setPiece(1, 3, 6);
    dragPiece(1, 3, BASKET_X, BASKET_Y);
    EXPECT_EQ(box().currentFrame(), 2) << "the basket does not open for the best rank";
    box().gotoAndStop(OrderBox::OPEN_POSE);
    dragPiece(1, 3, BASKET_X, BASKET_Y);
    EXPECT_EQ(s.orderKinoko2Num, 0);
    EXPECT_EQ(countRank(6), 1) << "the best kind stays on the board";
    EXPECT_EQ(played("se_kago"), 0);
}

TEST_F(Delivery, APieceWhoseCellAMergeTookIsRefused) {
    MainScene& s = withOrder();
    const rt::Point a = centreOf("kinoko_2");
    App::press(a.x, a.y);
    for (int i = 1; i <= 6; ++i) App::move(a.x + (BASKET_X - a.x) * i / 6, a.y + (BASKET_Y - a.y) * i / 6);
    step();
    // A merge reaches the held piece's own cell meanwhile.
    s.kinokoMergeEvent[1][2] = 99;
    EXPECT_FALSE(s.orderBoxDelivery());
    EXPECT_FALSE(s.gomiEat());
    s.kinokoMergeEvent[1][2] = 0;
    EXPECT_EQ(s.orderKinoko1Num, 0);
    EXPECT_EQ(s.kinoko[1][2]->rank, 2);
    App::release(BASKET_X, BASKET_Y);
    EXPECT_EQ(s.orderKinoko1Num, 1) << "once the cell is free again the drop counts";
}

TEST_F(Delivery, ARunningOrderAndAnUnpaidCreditOutliveTheApp) {
    MainScene& s = withOrder({{"money", D(100)}});
    dragPiece(1, 2, BASKET_X, BASKET_Y);
    s.orderHousyuuTemp = 700;  // a reward whose coins never landed
    suspend();
    restart();
    MainScene& again = toGame();
    EXPECT_EQ(again.orderFlg, 1);
    EXPECT_EQ(again.orderKinoko1Num, 1);
    EXPECT_EQ(again.orderKinoko1Max, 2);
    EXPECT_EQ(again.orderCharaNo, 2);
    EXPECT_DOUBLE_EQ(again.orderHousyuuTemp, 0);
    EXPECT_GE(again.money, 800) << "the credit is paid at the build, without coins";
    EXPECT_TRUE(again.orderBox);
    EXPECT_TRUE(again.orderSyousaiWaku);
}

}  // namespace
