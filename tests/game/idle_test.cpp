// Idle progress on return: the money bonus on its curve, its popup and the departure stamp,
// the fever and the sprayer moved on by the time away, and a clock set back.
#include <gtest/gtest.h>

#include "popups/houchi_bonus_pop.h"
#include "popups/popup_host.h"
#include "progress_fixture.h"
#include "shell/pro.h"

namespace {

using progress_test::ProgressGame;

class Idle : public ProgressGame {};

TEST_F(Idle, TheBonusFollowsItsCurveAndOnlyAMinuteAwayEarnsIt) {
    struct Case {
        double seconds;
        double perSpec;  // the bonus in seconds of output; 0: none offered
        bool achievement;
    } cases[] = {
        {59, 0, false},
        {60, 60, false},
        {3600, 3600, false},
        {36000, 20610, false},
        {47 * 3600 + 3540, 27447, false},
        {48 * 3600, 27450, true},
        {8 * 86400, 49050, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        MainScene& g = game();
        popups::release(g.houchiBonusPop);
        g.houchiJisseki = 0;
        g.getRewardHouchiBonus = 0;
        g.houchiMoney = 0;
        g.boardOutput = 10;
        main().pro->setChudanOK_money(0);
        main().pro->setTitleSceneToMainScene(1);
        stampAway("chudanTimeMoney", c.seconds * 1000);
        g.houchiBonus();
        EXPECT_EQ(main().pro->getTitleSceneToMainScene(), 0);
        if (c.perSpec == 0) {
            EXPECT_FALSE(g.houchiBonusPop);
            EXPECT_EQ(main().pro->getChudanOK_money(), 1) << "a short absence is settled";
        } else {
            EXPECT_NEAR(g.houchiMoney, c.perSpec * 10, 0.05);
            auto pop = popups::as<HouchiBonusPop>(g.houchiBonusPop);
            ASSERT_TRUE(pop);
            EXPECT_EQ(pop->stat, 1);
            EXPECT_EQ(main().pro->getChudanOK_money(), 0) << "the first departure is kept while unpaid";
        }
        EXPECT_EQ(g.houchiJisseki, c.achievement ? 1 : 0);
    }
}

TEST_F(Idle, ABonusThatComesToNothingSettlesTheAbsence) {
    MainScene& g = game();
    g.boardOutput = 0;
    main().pro->setChudanOK_money(0);
    stampAway("chudanTimeMoney", 7200 * 1000.0);
    g.houchiBonus();
    EXPECT_FALSE(g.houchiBonusPop);
    EXPECT_EQ(main().pro->getChudanOK_money(), 1);
}

TEST_F(Idle, AClockSetBackAnHourLengthensTheOrderWaitAndTakesNothingElse) {
    MainScene& g = game();
    g.boardOutput = 10;
    g.kirifuki = 5;
    g.kirifukiMax = 40;
    g.feverInterval = 1000;
    g.kinokoMaxRank = 6;  // orders open, none drawn, the wait counting
    g.orderFlg = 0;
    g.orderCharaNo = 0;
    g.orderInterval = 600;
    main().pro->setChudanOK_money(0);
    stampAway("chudanTimeMoney", -3600 * 1000.0);
    stampAway("chudanTimeOther", -3600 * 1000.0);
    g.houchiBonus();
    g.houchiOther();
    EXPECT_FALSE(g.houchiBonusPop);
    EXPECT_EQ(main().pro->getChudanOK_money(), 1);
    EXPECT_EQ(g.kirifuki, 5) << "no charges taken away";
    EXPECT_EQ(g.feverInterval, 1000) << "no cool-down above what it was";
    // 600 + 3600 s, and no wait is longer than the one after a completed order.
    EXPECT_EQ(g.orderInterval, MainScene::ORDER_INTERVAL_MAX);
    EXPECT_EQ(g.orderCharaNo, 0);

    // A minute and a half second back: the half second is dropped, as for any time away.
    g.orderInterval = 100;
    stampAway("chudanTimeOther", -60500.0);
    g.houchiOther();
    EXPECT_EQ(g.orderInterval, 160);

    // An offered order keeps its customer and gets no wait.
    g.orderInterval = 0;
    g.orderCharaNo = 2;
    stampAway("chudanTimeOther", -3600 * 1000.0);
    g.houchiOther();
    EXPECT_EQ(g.orderInterval, 0);
    EXPECT_EQ(g.orderCharaNo, 2);

    g.kirifukiKaifukuFlg = 1;
    g.kirifukiKaifukuTime = 100;
    g.kirifukiKaifukuTimeMax = 900;
    stampAway("chudanTimeOther", -3600 * 1000.0);
    g.houchiOther();
    EXPECT_EQ(g.kirifukiKaifukuTime, 100);
}

TEST_F(Idle, AFeverLeftFor299SecondsGoesOnAndFor300IsLost) {
    for (auto [seconds, lost] : {std::pair{299, false}, {300, true}}) {
        SCOPED_TRACE(seconds);
        MainScene& g = game();
        g.feverEvent = 5;
        g.feverTime = 20;
        g.feverInterval = 0;
        g.bookRank = 1;
        stampAway("chudanTimeOther", seconds * 1000.0);
        g.houchiOther();
        if (lost) {
            EXPECT_EQ(g.feverTime, 0);
            EXPECT_EQ(g.feverInterval, MainScene::FEVER_INTERVAL_MAX - 300);
            EXPECT_EQ(g.feverEvent, 0);
        } else {
            EXPECT_EQ(g.feverTime, 20);
            EXPECT_EQ(g.feverEvent, 5);
        }
    }
}

TEST_F(Idle, TheSprayerRefillsOnAChargeEvery22AndAHalfSeconds) {
    MainScene& g = game();
    g.kirifukiKaifukuFlg = 0;
    g.kirifuki = 0;
    g.kirifukiMax = 40;
    stampAway("chudanTimeOther", 225 * 1000.0);
    g.houchiOther();
    EXPECT_EQ(g.kirifuki, 10);
    g.kirifukiKaifukuFlg = 1;
    g.kirifukiKaifukuTime = 800;
    g.kirifukiKaifukuTimeMax = 900;
    stampAway("chudanTimeOther", 200 * 1000.0);
    g.houchiOther();
    EXPECT_EQ(g.kirifukiKaifukuTime, 900);
}

TEST_F(Idle, TimeAwayShortensTheNextCustomersWait) {
    MainScene& g = game();
    g.kinokoMaxRank = MainScene::ORDER_KAIHOU_KINOKO_MAX_RANK;
    g.orderFlg = 0;
    g.orderInterval = 1000;
    stampAway("chudanTimeOther", 400 * 1000.0);
    g.houchiOther();
    EXPECT_EQ(g.orderInterval, 600);
}

TEST_F(Idle, TwoHoursAwayShowTheBonusBackFromTheTitleAndItsClosePaysOnce) {
    game().boardOutput = 3;
    main().pro->setChudanOK_money(1);
    suspend();
    away(2 * 3600 * 1000.0);
    resume();
    // So long away the app is back on the title; its start leads to the game again.
    settle();
    ASSERT_FALSE(std::dynamic_pointer_cast<MainScene>(controller().targetScene));
    EXPECT_LE(stepUntil(
                  [&] {
                      return findAs<rt::DisplayObject>("startButton") &&
                             findAs<rt::DisplayObject>("startButton")->asInteractive()->mouseEnabled();
                  },
                  300),
              300);
    tap("startButton");
    // The board earns 3 a second (set as the screen is built, before the curtain opens).
    EXPECT_LE(
        stepUntil([&] { return std::dynamic_pointer_cast<MainScene>(controller().targetScene) != nullptr; }),
        400);
    screen = std::dynamic_pointer_cast<MainScene>(controller().targetScene);
    ASSERT_TRUE(screen);
    addMarkers();
    MainScene& g = game();
    g.boardOutput = 3;
    g.money = 0;
    settle();
    EXPECT_LE(stepUntil([&] { return g.houchiBonusPop != nullptr; }, 100), 100);
    ASSERT_TRUE(g.houchiBonusPop);
    // Two hours of output and the few seconds spent on the title since.
    EXPECT_GE(g.houchiMoney, 3 * 7010);
    EXPECT_LE(g.houchiMoney, 3 * 7010 + 3 * 30);
    const double bonus = g.houchiMoney;
    // Play stands still while it is shown; its close shows up once the popup has opened.
    auto pop = popups::as<HouchiBonusPop>(g.houchiBonusPop);
    ASSERT_TRUE(pop);
    EXPECT_LE(stepUntil(
                  [&] {
                      return pop->closeButton() && pop->closeButton()->visible() &&
                             pop->currentFrame() == pop->frames().pose;
                  },
                  200),
              200);
    step(30);
    tapOn(*pop->closeButton());
    EXPECT_DOUBLE_EQ(g.money, bonus);
    EXPECT_EQ(main().pro->getChudanOK_money(), 1);
    EXPECT_LE(stepUntil([&] { return !g.houchiBonusPop; }, 100), 100);
    EXPECT_DOUBLE_EQ(g.money, bonus);
}

TEST_F(Idle, ARestartedBonusPopupStartsOver) {
    MainScene& g = game();
    g.boardOutput = 10;
    g.pageNoMax = 99;
    stampAway("chudanTimeMoney", 3600 * 1000.0);
    g.houchiBonus();
    auto pop = popups::as<HouchiBonusPop>(g.houchiBonusPop);
    ASSERT_TRUE(pop);
    step(60);
    EXPECT_GT(pop->keikaFrame, 0);
    // Paid by video: the amount box moves down, the offer goes.
    pop->finishVideo(true);
    EXPECT_EQ(g.getRewardHouchiBonus, 1);
    EXPECT_NEAR(g.money, 72000, 0.01);
    g.getRewardHouchiBonus = 0;
    stampAway("chudanTimeMoney", 7200 * 1000.0);
    g.houchiBonus();
    EXPECT_EQ(popups::as<HouchiBonusPop>(g.houchiBonusPop), pop) << "the one on screen is started again";
    EXPECT_EQ(pop->keikaFrame, 0);
    EXPECT_EQ(pop->currentFrame(), 3);
    EXPECT_TRUE(pop->dougaButton()->visible());
}

}  // namespace
