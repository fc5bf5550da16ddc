// The order game played through the binary's script runner on a booted app, as the demo
// script plays it: a save with orders open and the wait over, the order offered, looked at
// with its customers, accepted, filled by drags onto the basket and paid by its coins; a
// piece fed to the snail and taken back; a friend walking in on the half hour.
#include <gtest/gtest.h>

#include <sstream>

#include "game/order_rules.h"
#include "order_fixture.h"
#include "pieces/chara.h"

namespace {

using order_test::OrderGame;

TEST_F(OrderGame, AScriptedSessionFillsAnOrderFeedsTheSnailAndMeetsAVisitor) {
    std::vector<int32_t> ranks(26, 0);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) ranks[(r - 1) * 5 + c] = 2 + (r + c) % 3;
    prepareSave({{"ini", I(1)},
                 {"loadOK", I(1)},
                 {"tutorialEvent", I(255)},
                 {"kinokoMaxRank", I(6)},
                 {"pageNoMax", I(5)},
                 {"pageNo", I(5)},
                 {"bookRank", I(24)},
                 {"specHiScore", D(120.5)},
                 {"orderInterval", I(0)},
                 {"playTime", I(1790)},
                 {"orderCharaFriendPoint", L({0, 8, 0, 0, 0, 0})},
                 {"kinokoRank", L(ranks)},
                 {"kinokoTime", L(std::vector<int32_t>(26, 0))}});
    start();
    ASSERT_EQ(runScript("wait 150\ntap startButton\nwait 80\ntap footer.orderButton\nwait 20\n"
                        "tap pop.irainushiButton\nwait 20\ntap 320 920\nwait 20\ntap pop.orderButton\nwait 40\n"),
              "");
    scene = dynamic_cast<MainScene*>(controller().targetScene.get());
    ASSERT_TRUE(scene);
    MainScene& s = *scene;
    ASSERT_EQ(s.orderFlg, 1) << "offered and accepted";
    const game::OrderLines wanted = game::orderLinesOf(s);
    const double money = s.money, reward = s.orderHousyuu;

    // Every wanted piece from the board into the basket, each carried over a rank-3 piece
    // (cell 22) that no order of this game can want.
    std::ostringstream drags;
    for (int k = 1; k <= 3; ++k) {
        int need = wanted.max[k];
        for (int n = 1; n <= 25 && need > 0; ++n)
            if (ranks[n] == wanted.rank[k]) {
                drags << "press kinoko_" << n << "\nmove kinoko_22\nwait 6\nmove 123 880\nwait 1\nrelease 123 880\nwait 2\n";
                ranks[n] = 0;
                --need;
            }
        ASSERT_EQ(need, 0) << "the board holds the order";
    }
    ASSERT_EQ(runScript(drags.str() + "wait 20\ntap pop.okButton\nwait 120\n"), "");
    EXPECT_EQ(s.orderFlg, 0);
    EXPECT_EQ(s.orderTasseiJisseki, 1);
    EXPECT_EQ(s.orderHousyuuTemp, 0);
    EXPECT_GE(s.money, money + reward) << "paid by the first coin (beside a few seconds of output)";
    EXPECT_EQ(played("se_kaisyuu"), 3);

    // A piece fed to the snail, then given back.
    int fed = 0;
    for (int n = 1; n <= 25 && !fed; ++n)
        if (ranks[n] == 3 && n != 22) fed = n;
    ASSERT_EQ(runScript("press kinoko_" + std::to_string(fed) +
                        "\nmove kinoko_22\nwait 4\nmove gomi.dummy2\nwait 2\nrelease gomi.dummy2\nwait 40\n"),
              "");
    EXPECT_EQ(s.gomiUseJisseki, 1);
    EXPECT_EQ(s.kinokoGomi1->rank, 3);
    ASSERT_EQ(runScript("tap gomiCancelButton\nwait 40\n"), "");
    EXPECT_EQ(s.gomiCancelJisseki, 1);
    EXPECT_EQ(s.gomiUseJisseki, 0);
    EXPECT_EQ(s.kinokoGomi1->rank, 0);

    // The friend has walked in to its place and stays.
    EXPECT_EQ(s.orderCharaEvent, 4);
    EXPECT_EQ(s.orderChara->orderCharaNo, 1);
    EXPECT_EQ(s.orderChara->x(), MainScene::ORDER_CHARA_MOKUHYOU_X);
    EXPECT_EQ(s.orderChara->y(), MainScene::ORDER_CHARA_MOKUHYOU_Y);
}

}  // namespace
