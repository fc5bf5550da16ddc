// The order game on the booted game screen: the wait and the draw, the order button and its
// popups, accepting and cancelling, completion, the reward's coins and the doubling video.
#include <gtest/gtest.h>

#include <memory>

#include "game/order_rules.h"
#include "order_fixture.h"
#include "pieces/hud_controls.h"
#include "pieces/placed_buttons.h"
#include "popups/order_popups.h"
#include "popups/order_views.h"
#include "rt/random.h"
#include "rt/text_field.h"

namespace {

using order_test::OrderGame;

constexpr int32_t ORDER_BUTTON = 11;

std::vector<int32_t> filledRanks(const MainScene& s) {
    std::vector<int32_t> r;
    for (int32_t v : {s.orderKinoko1Rank, s.orderKinoko2Rank, s.orderKinoko3Rank})
        if (v > 0) r.push_back(v);
    return r;
}

TEST_F(OrderGame, DrawsKeepTheirRangesAndFewKindsGiveOneLineOfRankTwo) {
    MainScene& s = enter();
    for (int32_t p : {1, 2, 3, 12}) {
        s.pageNoMax = p;
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            runtime->services().random->seed(seed * 7919 + static_cast<uint64_t>(p));
            s.setOrder();
            SCOPED_TRACE(testing::Message() << "pageNoMax " << p << " seed " << seed);
            const auto ranks = filledRanks(s);
            ASSERT_FALSE(ranks.empty());
            if (p <= 3) {
                EXPECT_EQ(ranks, std::vector<int32_t>{2});
            }
            for (std::size_t i = 0; i < ranks.size(); ++i) {
                EXPECT_GE(ranks[i], 2);
                EXPECT_LE(ranks[i], std::max(2, p - 1));
                if (i > 0) {
                    EXPECT_LT(ranks[i - 1], ranks[i]);
                }
            }
            const game::OrderLines l = game::orderLinesOf(s);
            for (int k = 1; k <= 3; ++k) {
                EXPECT_EQ(l.num[k], 0);
                if (l.rank[k] > 0) {
                    EXPECT_GE(l.max[k], 1);
                    EXPECT_LE(l.max[k], 6);
                } else {
                    EXPECT_EQ(l.max[k], 0);
                }
            }
            EXPECT_GE(s.orderCharaNo, 1);
            EXPECT_LE(s.orderCharaNo, 5);
            EXPECT_GE(s.orderMessageNo, 1);
            EXPECT_LE(s.orderMessageNo, 5);
            EXPECT_DOUBLE_EQ(s.orderHousyuu, game::orderHousyuuFor(10, l.wantedTotal()));
        }
    }
}

TEST_F(OrderGame, LockedButtonDoesNothingAndMakesNoSound) {
    MainScene& s = enter({{"kinokoMaxRank", I(5)}});
    const int before = played("se_button");
    latch(ORDER_BUTTON);
    EXPECT_FALSE(s.orderPop);
    EXPECT_FALSE(s.orderDougaPop);
    EXPECT_EQ(played("se_button"), before);
    EXPECT_EQ(s.orderCharaNo, 0);
}

TEST_F(OrderGame, ButtonBeforeTheFirstDrawDrawsTheCustomerAtOnce) {
    // Orders have just opened and no playing second has ticked since: the wait is 0 and
    // nobody is drawn. The popup must never open on customer 0 (the table's header row).
    MainScene& s = enter();
    game::setOrderLines(s, {});
    s.orderCharaNo = 0;
    s.orderInterval = 0;
    s.playFlgOnKeikaFrame = 0;  // no tick in the frame of the press
    latch(ORDER_BUTTON);
    ASSERT_TRUE(s.orderPop);
    EXPECT_GE(s.orderCharaNo, 1);
    EXPECT_FALSE(filledRanks(s).empty());
    EXPECT_EQ(s.orderButtonBikkuriVisibleKanryouFlg, 1) << "the press acknowledges the customer";
    untilOpen(s.orderPop);
    auto* pop = dynamic_cast<OrderPop*>(s.orderPop.get());
    auto name = pieces::childAtPathAs<rt::TextField>(*pop, "pop.orderCharaNameText");
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->text().empty());
    EXPECT_NE(name->text(), "名前") << "not the header row";
}

TEST_F(OrderGame, TheWaitCountsPlayingSecondsAndTimeAway) {
    MainScene& s = enter({{"orderInterval", I(100)}});
    const int32_t start = s.orderInterval;
    step(24 * 3);
    EXPECT_LE(s.orderInterval, start - 2);
    EXPECT_GE(s.orderInterval, start - 3);

    // A clock set back measures negative time away: the wait grows by as much, to at most
    // the wait after a completed order.
    s.orderInterval = 100;
    s.orderHouchi(-60);
    EXPECT_EQ(s.orderInterval, 160);
    s.orderHouchi(-7200);
    EXPECT_EQ(s.orderInterval, 3599);
    EXPECT_EQ(s.orderCharaNo, 0);

    // Two hours away end a full wait and draw the next customer.
    s.orderHouchi(7200);
    EXPECT_EQ(s.orderInterval, 0);
    EXPECT_GE(s.orderCharaNo, 1);

    // An offered order waits for the player however long the time away.
    const int32_t customer = s.orderCharaNo;
    const auto ranks = filledRanks(s);
    s.orderHouchi(-500);
    s.orderHouchi(604800);
    EXPECT_EQ(s.orderInterval, 0);
    EXPECT_EQ(s.orderCharaNo, customer);
    EXPECT_EQ(filledRanks(s), ranks);
}

TEST_F(OrderGame, AWaitPopupLeftOpenClosesWhenTheCustomerComes) {
    MainScene& s = enter({{"orderInterval", I(2)}});
    latch(ORDER_BUTTON);
    ASSERT_TRUE(s.orderDougaPop);
    EXPECT_EQ(s.getRewardOrder, 0);
    untilGone(s.orderDougaPop);
    EXPECT_GE(s.orderCharaNo, 1);
    EXPECT_EQ(s.orderInterval, 0);
    EXPECT_FALSE(s.orderPop) << "the order popup needs a new press";
}

TEST_F(OrderGame, AcceptThenCancelWaitsFiveMinutesAndKeepsAnEarlierCredit) {
    MainScene& s = enter();
    latch(ORDER_BUTTON);
    ASSERT_TRUE(s.orderPop);
    untilOpen(s.orderPop);
    answer(s.orderPop, OrderPop::CODE_ORDER);
    EXPECT_EQ(s.orderFlg, 1);
    EXPECT_TRUE(s.orderSyousaiWaku);
    EXPECT_TRUE(s.orderBox);
    EXPECT_TRUE(s.orderStart);
    EXPECT_EQ(played("bgm_orderStart"), 1);
    untilGone(s.orderPop);
    EXPECT_LE(stepUntil([&] { return !s.orderStart; }), 120) << "the start banner leaves by itself";

    // An earlier order's credit that has not landed yet.
    s.orderHousyuuTemp = 500;
    latch(ORDER_BUTTON);
    untilOpen(s.orderPop);
    EXPECT_EQ(dynamic_cast<rt::MovieClip*>(
                  s.orderPop->getChildByName("pop")->asContainer()->getChildByName("orderButton").get())
                  ->currentFrame(),
              2)
        << "the running order's popup offers the cancel";
    answer(s.orderPop, OrderPop::CODE_ORDER);
    ASSERT_TRUE(s.orderCancelPop);
    untilOpen(s.orderCancelPop);
    answer(s.orderCancelPop, OrderCancelPop::CODE_YES);
    EXPECT_EQ(s.orderFlg, 0);
    EXPECT_EQ(s.orderCharaNo, 0);
    EXPECT_TRUE(filledRanks(s).empty());
    EXPECT_EQ(s.orderInterval, 300);
    EXPECT_EQ(s.orderHousyuu, 0);
    EXPECT_EQ(s.orderHousyuuTemp, 500) << "the cancel drops only its own reward";
    EXPECT_FALSE(s.orderSyousaiWaku);
    untilGone(s.orderPop);
    untilGone(s.orderCancelPop);
    EXPECT_LE(stepUntil([&] { return !s.orderBox; }), 120) << "a basket never opened leaves with its order";

    s.playFlgOnKeikaFrame = 0;
    latch(ORDER_BUTTON);
    ASSERT_TRUE(s.orderDougaPop);
    auto text = pieces::childAtPathAs<rt::TextField>(*s.orderDougaPop, "pop.nextOrderTimeText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "05:00");
}

// A running order of one line, the customer at `points`, ready for its last piece.
void runningOrder(MainScene& s, int32_t customer, int32_t points) {
    s.orderFlg = 1;
    s.orderCharaNo = customer;
    s.orderCharaFriendPoint[customer] = points;
    game::OrderLines l;
    l.rank = {0, 2, 0, 0};
    l.max = {0, 1, 0, 0};
    l.num = {0, 1, 0, 0};
    game::setOrderLines(s, l);
    s.orderHousyuu = 1000;
    s.orderViewsStart();
}

TEST_F(OrderGame, CompletionMakesAFriendAndTheFriendNoticeComesBeforeTheCoins) {
    MainScene& s = enter();
    runningOrder(s, 3, 7);
    const double money = s.money;
    s.orderKanryou();
    EXPECT_EQ(played("se_orderTassei"), 1);
    ASSERT_TRUE(s.orderHousyuuPop);
    EXPECT_EQ(s.orderCharaFriendPoint[3], 8);
    EXPECT_EQ(s.orderFriendFlg, 1);
    EXPECT_EQ(s.orderFlg, 0);
    EXPECT_EQ(s.orderCharaNo, 0);
    EXPECT_EQ(s.orderInterval, 3599);
    EXPECT_EQ(s.orderHousyuuTemp, 1000);
    EXPECT_EQ(s.orderTasseiJisseki, 1);
    EXPECT_FALSE(s.orderSyousaiWaku);

    // The reward shows the points from before the gain, the gain and the friend look.
    auto& pop = *s.orderHousyuuPop;
    auto meter1 = pieces::childAtPath(pop, "pop.meter.meter1");
    auto meter2 = pieces::childAtPath(pop, "pop.meter.meter2");
    ASSERT_TRUE(meter1 && meter2);
    EXPECT_DOUBLE_EQ(meter1->scaleX(), 7.0 / 8);
    EXPECT_TRUE(meter2->visible());
    EXPECT_DOUBLE_EQ(meter2->scaleX(), 1.0);
    EXPECT_EQ(pieces::childAtPathAs<rt::MovieClip>(pop, "pop.charaWaku")->currentFrame(), 2);
    EXPECT_EQ(pieces::childAtPathAs<rt::MovieClip>(pop, "pop.mojiMC")->currentFrame(), 2);

    untilOpen(s.orderHousyuuPop);
    answer(s.orderHousyuuPop, OrderHousyuuPop::CODE_OK);
    ASSERT_TRUE(s.orderFriendPop);
    EXPECT_EQ(played("se_buttonKaihou"), 1);
    EXPECT_EQ(s.orderFriendFlg, 0);
    EXPECT_EQ(s.orderEneEvent[1], 1);
    EXPECT_EQ(s.orderEneEvent[3], 1);
    EXPECT_EQ(s.orderEneEvent[4], 0) << "three coins without the doubling";
    // While the friend notice stands, no coin flies.
    step(80);
    EXPECT_FALSE(s.orderEne[1]);
    EXPECT_EQ(s.money, money);
    untilOpen(s.orderFriendPop);
    answer(s.orderFriendPop, OrderFriendPop::CODE_OK);
    untilGone(s.orderFriendPop);
    EXPECT_LE(stepUntil([&] { return s.orderEne[1] != nullptr; }), 30);
    EXPECT_LE(stepUntil([&] { return s.orderHousyuuTemp == 0; }), 120);
    EXPECT_DOUBLE_EQ(s.money, money + 1000);
    EXPECT_LE(stepUntil([&] { return s.orderEneEvent[3] == 0; }), 200);
    EXPECT_EQ(played("se_kaisyuu"), 3);
    EXPECT_DOUBLE_EQ(s.money, money + 1000) << "the other coins only sound";

    // A friend already at 8 stays at 8 and is not announced again.
    runningOrder(s, 3, 8);
    s.orderKanryou();
    EXPECT_EQ(s.orderCharaFriendPoint[3], 8);
    EXPECT_EQ(s.orderFriendFlg, 0);
}

TEST_F(OrderGame, TheDoublingVideoPaysTwiceWithSixCoinsTheFirstOfWhichPaysAll) {
    MainScene& s = enter();
    runningOrder(s, 1, 2);
    const double money = s.money;
    s.orderKanryou();
    untilOpen(s.orderHousyuuPop);
    answer(s.orderHousyuuPop, OrderHousyuuPop::CODE_DOUGA);
    ASSERT_TRUE(s.orderHousyuuDougaPop);
    untilOpen(s.orderHousyuuDougaPop);
    s.setRewardOrderHousyuu();  // the watched video's callback
    EXPECT_EQ(s.getRewardOrderHousyuu, 1);
    EXPECT_EQ(s.orderHousyuu, 2000);
    EXPECT_EQ(s.orderHousyuuTemp, 2000);
    EXPECT_TRUE(pieces::childAtPath(*s.orderHousyuuPop, "pop.dougaMC")->visible());
    EXPECT_FALSE(pieces::childAtPath(*s.orderHousyuuPop, "pop.dougaButton")->visible());
    untilGone(s.orderHousyuuDougaPop);
    answer(s.orderHousyuuPop, OrderHousyuuPop::CODE_OK);
    EXPECT_FALSE(s.orderFriendPop);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(s.orderEneEvent[i], 1) << i;
    EXPECT_LE(stepUntil([&] { return s.orderHousyuuTemp == 0; }), 200);
    EXPECT_DOUBLE_EQ(s.money, money + 2000);
    EXPECT_LE(stepUntil([&] { return s.orderEneEvent[6] == 0; }), 300);
    EXPECT_EQ(played("se_kaisyuu"), 6);
    EXPECT_DOUBLE_EQ(s.money, money + 2000);
}

// A paid order video holds the idle bonus back on the resume that follows the video, while
// its popup is open; once the popup has gone, an hour away earns the bonus again.
TEST_F(OrderGame, APaidOrderVideoNoLongerHoldsTheIdleBonusBackOnceItsPopupHasGone) {
    for (bool doubling : {false, true}) {
        SCOPED_TRACE(doubling ? "the doubling video" : "the wait-skip video");
        stop();
        std::filesystem::remove_all(dataDir());  // a fresh install for each video
        MainScene& s = enter({{"orderInterval", I(600)}});
        layBoard();
        step(24);  // the board earns: the bonus is worth something
        if (!doubling) {
            latch(ORDER_BUTTON);
            untilOpen(s.orderDougaPop);
            s.setRewardOrder();  // the watched video's callback
            EXPECT_EQ(s.getRewardOrder, 1);
            untilGone(s.orderDougaPop);
            EXPECT_EQ(s.getRewardOrder, 0);
        } else {
            runningOrder(s, 1, 2);
            s.orderKanryou();
            untilOpen(s.orderHousyuuPop);
            answer(s.orderHousyuuPop, OrderHousyuuPop::CODE_DOUGA);
            untilOpen(s.orderHousyuuDougaPop);
            s.setRewardOrderHousyuu();
            untilGone(s.orderHousyuuDougaPop);
            EXPECT_EQ(s.getRewardOrderHousyuu, 1) << "the reward popup still counts six coins";
            answer(s.orderHousyuuPop, OrderHousyuuPop::CODE_OK);
            for (int i = 1; i <= 6; ++i) EXPECT_EQ(s.orderEneEvent[i], 1) << i;
            untilGone(s.orderHousyuuPop);
            EXPECT_EQ(s.getRewardOrderHousyuu, 0);
        }
        ASSERT_FALSE(s.houchiBonusPop);
        suspend();
        away(600 * 1000.0);  // ten minutes: a resume in the game, not back at the title
        resume();
        step();
        EXPECT_TRUE(s.houchiBonusPop) << "ten minutes away earn the idle bonus";
    }
}

TEST_F(OrderGame, ACompletionAddsToACreditNotYetPaid) {
    MainScene& s = enter();
    runningOrder(s, 2, 0);
    s.orderHousyuuTemp = 300;
    s.orderKanryou();
    EXPECT_EQ(s.orderHousyuuTemp, 1300);
}

TEST_F(OrderGame, TheLastFriendEarnsTheAllFriendsGoalOnce) {
    MainScene& s = enter({{"orderCharaFriendPoint", L({0, 8, 8, 8, 8, 7})}});
    runningOrder(s, 5, 7);
    s.orderKanryou();
    EXPECT_EQ(s.orderCharaFriendPointJisseki, 1);
}

}  // namespace

namespace {

// The cancel question pictures the order in the basket's frame without its portrait: one,
// two or three lines stand in the middle of that frame, not where the portrait left room.
TEST_F(OrderGame, TheCancelQuestionCentresTheWantedPiecesInItsFrame) {
    for (int lines = 1; lines <= 3; ++lines) {
        SCOPED_TRACE(testing::Message() << lines << " line(s)");
        order_test::Keys keys = {{"orderFlg", I(1)}, {"orderCharaNo", I(3)}, {"orderHousyuu", D(500)}};
        for (int k = 1; k <= 3; ++k) {
            keys.push_back({"orderKinoko" + std::to_string(k) + "Rank", I(k <= lines ? 1 + k : 0)});
            keys.push_back({"orderKinoko" + std::to_string(k) + "Max", I(k <= lines ? k : 0)});
            keys.push_back({"orderKinoko" + std::to_string(k) + "Num", I(0)});
        }
        if (running()) stop();
        MainScene& s = enter(keys);
        latch(ORDER_BUTTON);
        untilOpen(s.orderPop);
        answer(s.orderPop, OrderPop::CODE_ORDER);
        ASSERT_TRUE(s.orderCancelPop);
        untilOpen(s.orderCancelPop);
        auto box = pieces::childAtPathAs<OrderBox>(*s.orderCancelPop, "pop.orderBox");
        ASSERT_TRUE(box && box->waku && box->panel);
        rt::Rectangle shown;
        int count = 0;
        for (int k = 1; k <= 3; ++k) {
            auto slot = box->panel->getChildByName("picture" + std::to_string(k));
            ASSERT_TRUE(slot);
            if (!slot->visible()) continue;
            shown = shown.unionWith(slot->getBounds(box->panel.get()));
            ++count;
        }
        EXPECT_EQ(count, lines);
        const rt::Rectangle frame = box->waku->getBounds(box->panel.get());
        EXPECT_NEAR(shown.x + shown.width / 2, frame.x + frame.width / 2, 1.0);
        EXPECT_FALSE(box->orderCharaPicture->visible());
    }
}

}  // namespace
