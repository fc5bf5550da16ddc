// The travelling sprites of the game screen end their flights exactly on their end points,
// in the number of steps their rule gives: walkers (a fixed length a step) and eased
// flights (a share of the distance left a step).
#include <gtest/gtest.h>

#include <functional>

#include "board_fixture.h"
#include "pieces/chara.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "pieces/merge_effects.h"
#include "pieces/picture_holders.h"

using namespace board_test;

namespace {

class Movers : public BoardTest {};

TEST_F(Movers, EveryFlightEndsOnItsPoint) {
    startBoard(Board{});
    MainScene& s = *screen;
    struct Case {
        const char* name;
        rt::DisplayObject* sprite;
        rt::Point from, to;
        std::function<void()> start, stepOnce;
        std::function<int()> arrivals;  // the owner's state, raised by each arrival
        int steps;
    };
    const rt::Point visitorTo{MainScene::ORDER_CHARA_MOKUHYOU_X, MainScene::ORDER_CHARA_MOKUHYOU_Y};
    const rt::Point charaTo{300, 340}, gomiTo{254, 418}, joukaTo{120, 60};
    std::vector<Case> cases = {
        // The visitor's 236 units at 5 a step: the 48th step ends it, on its spot.
        {"visitor", s.orderChara.get(), {-58, 307}, visitorTo,
         [&] { s.setPos_orderChara(visitorTo.x, visitorTo.y); }, [&] { s.gotoTargetPos_orderChara(); },
         [&] { return s.orderCharaEvent; }, 48},
        // 23 units: four steps leave 3, the fifth would pass the spot.
        {"shelf character", s.chara[1].get(), {277, 340}, charaTo,
         [&] { s.setPos_chara(charaTo.x, charaTo.y, 1); }, [&] { s.gotoTargetPos_chara(1); },
         [&] { return s.kinokoUseEvent[1]; }, 5},
        // 100 units keeping 0.6 a step: 10 steps.
        {"snail piece", s.kinokoGomi2.get(), {254, 518}, gomiTo,
         [&] { s.setPos_kinokoGomi(gomiTo.x, gomiTo.y); }, [&] { s.gotoTargetPos_kinokoGomi(); },
         [&] { return s.gomiCancelEvent; }, 10},
        // 100 units keeping 0.82 a step: 24 steps.
        {"experience particle", s.bookJouka[1].get(), {120, 160}, joukaTo,
         [&] { s.setPos_bookJouka(joukaTo.x, joukaTo.y, 1); }, [&] { s.gotoTargetPos_bookJouka(1); },
         [&] { return s.bookJoukaEvent[1]; }, 24},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(c.sprite) << c.name;
        c.sprite->setPosition(c.from.x, c.from.y);
        const int before = c.arrivals();
        c.start();
        int steps = 0;
        while (c.arrivals() == before && steps < 200) {
            c.stepOnce();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(c.sprite->x(), c.to.x) << c.name;
        EXPECT_EQ(c.sprite->y(), c.to.y) << c.name;
    }
    // A flight started where the sprite stands arrives at its first step without moving.
    s.orderChara->setPosition(visitorTo.x, visitorTo.y);
    const int before = s.orderCharaEvent;
    s.setPos_orderChara(visitorTo.x, visitorTo.y);
    s.gotoTargetPos_orderChara();
    EXPECT_EQ(s.orderCharaEvent, before + 1);
    EXPECT_EQ(s.orderChara->x(), visitorTo.x);
    EXPECT_EQ(s.orderChara->y(), visitorTo.y);
}

}  // namespace
