// The rectangle advert of the new-kind and desk-rank-up cards, opened by the game screen's
// own steps: once an advert page has passed the check, the slot is laid over the card's
// 540 by 450 placeholder when the card reaches its advert frame, and it stops with the
// card's OK, or with the card itself when the card goes without one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/ad.h"
#include "ads/ad_manager.h"
#include "popups/popup_host.h"
#include "popups/staging_cards.h"
#include "progress_fixture.h"
#include "shell/main.h"
#include "util/my_util.h"

namespace {

using progress_test::ProgressGame;

class CardAdvert : public ProgressGame {
protected:
    Ad& slot() { return *main().ad_rectan_540; }
    // The placeholder's box on the stage, as the slot stores it (whole units).
    static rt::Rectangle boxOf(const rt::DisplayObject& ad) {
        const rt::Point p = MyUtil::getGlobalPoint(ad);
        return {double(int(p.x)), double(int(p.y)), double(int(ad.width())), double(int(ad.height()))};
    }
    void expectOver(const rt::DisplayObject& holder) {
        auto ad = holder.asContainer() ? holder.asContainer()->getChildByName("ad") : nullptr;
        ASSERT_TRUE(ad);
        EXPECT_TRUE(holder.visible());
        EXPECT_EQ(slot().StartFlg, 1);
        const rt::Rectangle box = boxOf(*ad);
        EXPECT_EQ(box.width, 540);
        EXPECT_EQ(box.height, 450);
        EXPECT_EQ(slot().adX, box.x);
        EXPECT_EQ(slot().adY, box.y);
        EXPECT_EQ(slot().adW, 540);
        EXPECT_EQ(slot().adH, 450);
    }
};

struct Card {
    std::string name;
    std::function<void(MainScene&)> open;
    std::function<std::shared_ptr<rt::DisplayObject>(MainScene&)> holder;
    std::function<bool(MainScene&)> atAdvertFrame;
    std::function<void(MainScene&)> pressOk;
    std::function<bool(MainScene&)> gone;
};

const Card kCards[] = {
    {"new kind",
     [](MainScene& g) {
         g.kinokoMaxRank = 12;
         g.newKinokoEvent = 2;
     },
     [](MainScene& g) {
         auto card = popups::as<NewKinokoEnsyutsu>(g.newKinokoEnsyutsu);
         return card && card->summary() ? std::static_pointer_cast<rt::DisplayObject>(card->summary()->rectan540)
                                        : nullptr;
     },
     [](MainScene& g) { return g.newKinokoEnsyutsu && g.newKinokoEnsyutsu->currentFrame() >= 17; },
     [](MainScene& g) { popups::as<Popup>(g.newKinokoEnsyutsu)->onButtonFlg = NewKinokoEnsyutsu::OK; },
     [](MainScene& g) { return !g.newKinokoEnsyutsu; }},
    {"desk rank-up", [](MainScene& g) { g.bookRankUpStart(); },
     [](MainScene& g) {
         return g.bookRankUpEnsyutsu ? g.bookRankUpEnsyutsu->getChildByName("rectan540") : nullptr;
     },
     [](MainScene& g) {
         return g.bookRankUpEnsyutsu && g.bookRankUpEnsyutsu->currentFrame() > BookRankUpEnsyutsu::RECTAN_AT;
     },
     [](MainScene& g) { popups::as<Popup>(g.bookRankUpEnsyutsu)->onButtonFlg = BookRankUpEnsyutsu::CODE_OK; },
     [](MainScene& g) { return !g.bookRankUpEnsyutsu; }},
};

TEST_F(CardAdvert, TheSlotLiesOverThePlaceholderAndStopsWithTheOk) {
    main().adManager->checkOKFlg = 1;  // an advert page has passed the check
    for (const Card& c : kCards) {
        SCOPED_TRACE(c.name);
        MainScene& g = game();
        c.open(g);
        ASSERT_LE(stepUntil([&] { return c.atAdvertFrame(g); }, 300), 300);
        auto holder = c.holder(g);
        ASSERT_TRUE(holder);
        expectOver(*holder);
        // Still there in the open pose, the card having come to rest.
        step(120);
        expectOver(*holder);
        c.pressOk(g);
        step();
        EXPECT_EQ(slot().StartFlg, 0);
        EXPECT_FALSE(holder->visible());
        EXPECT_LE(stepUntil([&] { return c.gone(g); }, 300), 300);
        EXPECT_EQ(slot().StartFlg, 0);
    }
}

TEST_F(CardAdvert, ACardFreedWithItsAdvertUpTakesTheAdvertAlong) {
    main().adManager->checkOKFlg = 1;
    for (const Card& c : kCards) {
        SCOPED_TRACE(c.name);
        MainScene& g = game();
        c.open(g);
        ASSERT_LE(stepUntil([&] { return c.atAdvertFrame(g); }, 300), 300);
        ASSERT_EQ(slot().StartFlg, 1);
        // The screen's teardown frees every card still present.
        auto& field = c.name == "new kind" ? g.newKinokoEnsyutsu : g.bookRankUpEnsyutsu;
        popups::as<Popup>(field)->_delete();
        field.reset();
        EXPECT_EQ(slot().StartFlg, 0);
        g.newKinokoEvent = 0;
        g.bookRankUpEvent = 0;
    }
}

TEST_F(CardAdvert, WithoutACheckedPageTheCardsLeaveTheSlotAlone) {
    for (const Card& c : kCards) {
        SCOPED_TRACE(c.name);
        MainScene& g = game();
        c.open(g);
        ASSERT_LE(stepUntil([&] { return c.atAdvertFrame(g); }, 300), 300);
        EXPECT_EQ(slot().StartFlg, 0);
        auto holder = c.holder(g);
        ASSERT_TRUE(holder);
        EXPECT_FALSE(holder->visible());
        c.pressOk(g);
        EXPECT_LE(stepUntil([&] { return c.gone(g); }, 300), 300);
        g.newKinokoEvent = 0;
        g.bookRankUpEvent = 0;
    }
}

}  // namespace
