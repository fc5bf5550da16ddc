// What the effect art shows where its owners rely on it: poses that stay on screen show
// nothing, each effect shows while it plays, no clip catches a touch, and the boxes and
// anchors the game screen measures lie where it measures them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "pieces/board_marks.h"
#include "pieces/sprayer_effects.h"
#include "rt/runtime.h"
#include "rt/sprite.h"

namespace {

using effects_test::drawsSomething;
using effects_test::EffectsTest;

struct Pose {
    const char* name;
    int frame;
};

// Idle poses and end poses: a clip may stand on these for the rest of a game (the notice,
// the backdrop), on every piece (the output sparkle) or until its owner frees it.
const Pose kEmptyPoses[] = {
    {"BookJoukaEnsyutsu", 2},
    {"BookJoukaEnsyutsu", 32},
    {"ComboBonus", 2},
    {"ComboBonus", 27},
    {"ComboMC", 2},
    {"ComboMC", 36},
    {"FeverNokoriMC", 2},
    {"FeverNokoriMC", 21},
    {"JissekiOshirase", 2},
    {"JissekiOshirase", 127},
    {"KinokoEne", 2},
    {"KinokoEne", 47},
    {"KinokoMergeMC", 2},
    {"Kiri", 2},
    {"Kiri", 56},
    {"NewKinokoHikari", 2},
    {"NewKinokoMC", 1},
    {"OrderEne", 28},
    {"OrderStart", 2},
    {"OrderStart", 68},
    {"TutorialHaikei1", 2},
    {"TutorialHaikei1", 28},
    {"WaterMC1", 2},
    {"WaterMC2", 1},
    {"WaterMC2", 26},
    {"WindowKey", 2},
    {"WindowKey", 39},
    {"DummyMC", 1},
};

// Poses in which the clip shows: flying, playing, standing shown, or simply being a mark.
const Pose kShownPoses[] = {
    {"BookJouka", 1},
    {"BookJouka", 5},
    {"BookJoukaEnsyutsu", 8},
    {"ComboBonus", 8},
    {"ComboMC", 10},
    {"FeverEf", 2},
    {"FeverEf", 8},
    {"FeverNokoriFive", 8},
    {"FeverNokoriMC", 14},
    {"JissekiOshirase", 20},
    {"KinokoEne", 10},
    {"KinokoMergeMC", 6},
    {"Kiri", 43},
    {"NewKinokoHikari", 40},
    {"NewKinokoMC", 10},
    {"OrderEne", 1},
    {"OrderEne", 5},
    {"OrderStart", 20},
    {"TutorialHaikei1", 16},
    {"WaterMC1", 20},
    {"WaterMC1", 50},
    {"WaterMC2", 8},
    {"WindowKey", 10},
    {"Yubi1", 1},
    {"Yubi2", 1},
    {"Yubi2", 10},
    {"Moji", 3},
    {"Cell", 1},
    {"CellMark", 1},
    {"CellMark2", 1},
    {"RankHyouji", 1},
    {"RankHyouji", 2},
    {"CharaTicket", 1},
    {"CharaTicket", 2},
    {"CharaWater", 1},
    {"CharaWater", 2},
    {"CharaHa", 1},
};

std::string describe(const Pose& p) {
    return std::string(p.name) + " on frame " + std::to_string(p.frame);
}

TEST_F(EffectsTest, PosesThatStayShowNothing) {
    for (const Pose& p : kEmptyPoses) {
        SCOPED_TRACE(describe(p));
        auto clip = make(p.name);
        ASSERT_TRUE(clip);
        clip->gotoAndStop(p.frame);
        ASSERT_EQ(clip->currentFrame(), p.frame);
        EXPECT_FALSE(drawsSomething(*clip));
    }
}

TEST_F(EffectsTest, EffectsShowWhileTheyPlay) {
    for (const Pose& p : kShownPoses) {
        SCOPED_TRACE(describe(p));
        auto clip = make(p.name);
        ASSERT_TRUE(clip);
        clip->gotoAndStop(p.frame);
        clip->setVisible(true);  // the last-five count is shown by its owner
        ASSERT_EQ(clip->currentFrame(), p.frame);
        EXPECT_TRUE(drawsSomething(*clip));
    }
}

// A clip over the board never takes the touch meant for what lies beneath it.
TEST_F(EffectsTest, TouchesPassThroughEveryClip) {
    auto floor = std::make_shared<rt::Sprite>();
    floor->graphics().beginFill(0x808080);
    floor->graphics().drawRect(-2000, -2000, 5000, 5000);
    floor->graphics().endFill();
    onStage(floor);
    for (const Pose& p : kShownPoses) {
        SCOPED_TRACE(describe(p));
        auto clip = make(p.name);
        ASSERT_TRUE(clip);
        clip->gotoAndStop(p.frame);
        clip->setVisible(true);
        clip->setPosition(320, 560);
        onStage(clip);
        const rt::Rectangle b = clip->getBounds(&runtime.stage());
        for (double fx : {0.3, 0.5, 0.7}) {
            const double x = b.x + b.width * fx, y = b.y + b.height * fx;
            if (!clip->hitTestPoint(x, y, true)) continue;
            EXPECT_EQ(rt::findPointerTarget(runtime.stage(), x, y), floor.get()) << x << ", " << y;
        }
        runtime.stage().removeChild(*clip);
    }
}

TEST_F(EffectsTest, TheBoxIsCentredAndTakesTheSizeItsOwnerGives) {
    auto box = make<DummyMC>("DummyMC");
    ASSERT_TRUE(box);
    rt::Rectangle b = box->getBounds(box.get());
    EXPECT_DOUBLE_EQ(b.x + b.width / 2, 0);
    EXPECT_DOUBLE_EQ(b.y + b.height / 2, 0);
    box->setWidth(93);
    box->setHeight(83);
    EXPECT_NEAR(box->width(), 93, 1e-9);
    EXPECT_NEAR(box->height(), 83, 1e-9);
    EXPECT_FALSE(drawsSomething(*box));
}

// The board piece's hit area: a press anywhere in the box reaches the piece, even where the
// piece draws nothing, and the box itself never becomes the target.
TEST_F(EffectsTest, TheBoxLendsItsShapeAsAHitArea) {
    auto owner = std::make_shared<rt::Sprite>();
    owner->graphics().beginFill(0xFF0000);
    owner->graphics().drawRect(-5, -5, 10, 10);
    owner->graphics().endFill();
    owner->setPosition(300, 400);
    auto box = make<DummyMC>("DummyMC");
    ASSERT_TRUE(box);
    box->setWidth(93);
    box->setHeight(83);
    box->setY(5);
    box->setVisible(false);
    owner->addChild(box);
    owner->setHitArea(box);
    onStage(owner);
    EXPECT_EQ(rt::findPointerTarget(runtime.stage(), 300 + 40, 400 + 40), owner.get());
    EXPECT_EQ(rt::findPointerTarget(runtime.stage(), 300 - 40, 400 - 30), owner.get());
    EXPECT_NE(rt::findPointerTarget(runtime.stage(), 300 + 50, 400), owner.get());
}

// The drag finds the cell under the held piece as the first cell, row by row, whose drop box
// overlaps the held piece's 98 by 98 box: closer than 0.4 of the summed widths across and of
// the summed heights down, distances cut to whole units. The cells' boxes are small enough
// that a piece held over a cell's middle finds that cell and not a neighbour.
TEST_F(EffectsTest, ACellsDropBoxFindsTheCellUnderTheHeldPiece) {
    auto cell = make<Cell>("Cell");
    ASSERT_TRUE(cell);
    auto box = cell->getChildByNameAs<DummyMC>("dummy2");
    ASSERT_TRUE(box);
    EXPECT_FALSE(drawsSomething(*cell->getChildByName("dummy2")));
    const rt::Rectangle b = box->getBounds(cell.get());
    const double boxX = b.x + b.width / 2, boxY = b.y + b.height / 2;

    // A piece is held 0.38 of its picture's height (95) and 10 more above the finger, with
    // a box of 98; a press near the middle of a piece's touch box (93 by 83, 5 below the
    // cell) finds that piece's own cell first, row by row.
    const double held = 98, lift = 0.38 * 95 + 10;
    auto overlaps = [&](double dx, double dy) {
        return std::abs(std::trunc(dx)) < 0.4 * (box->width() + held) &&
               std::abs(std::trunc(dy)) < 0.4 * (box->height() + held);
    };
    auto cellX = [](int i, int j) { return 254 + (i - 1) * -45.7 + (j - 1) * 79.1; };
    auto cellY = [](int i, int j) { return 418 + (i - 1) * 63.9 + (j - 1) * 25; };
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 5; ++j) {
            for (auto [ox, oy] : {std::pair{0.0, 0.0},
                                  {15.0, 0.0},
                                  {-15.0, 0.0},
                                  {0.0, 15.0},
                                  {0.0, -15.0},
                                  {15.0, 15.0},
                                  {-15.0, 15.0}}) {
                const double px = cellX(i, j) + ox, py = cellY(i, j) + 5 + oy - lift;
                int found = 0;
                for (int r = 1; r <= 5 && !found; ++r)
                    for (int c = 1; c <= 5 && !found; ++c)
                        if (overlaps(px - cellX(r, c) - boxX, py - cellY(r, c) - boxY)) found = (r - 1) * 5 + c;
                EXPECT_EQ(found, (i - 1) * 5 + j)
                    << "pressed at cell " << i << "," << j << " + (" << ox << ", " << oy << ")";
            }
        }
    }
}

// The combo count is set above the merge by its own height, read while it idles.
TEST_F(EffectsTest, TheComboCountHasAHeightToStandOn) {
    auto combo = make("ComboMC");
    ASSERT_TRUE(combo);
    EXPECT_GT(combo->height(), 30);
    EXPECT_LT(combo->height(), 120);
}

// The refill popup aims the jar's flight by its `water` anchor from frame 40 on and starts
// the splash from it on arrival, after the jar has stopped on frame 50.
TEST_F(EffectsTest, TheJarsAnchorHoldsStillWhileItIsAimedAndFlown) {
    auto jar = staged<WaterMC1>("WaterMC1");
    ASSERT_TRUE(jar && jar->water);
    jar->gotoAndPlay(3);
    step(37);
    ASSERT_EQ(jar->currentFrame(), 40);
    const double x = jar->water->x(), y = jar->water->y();
    EXPECT_NE(y, 0) << "the anchor lies inside the jar, off its origin";
    for (int t = 0; t < 15; ++t) {
        step();
        EXPECT_EQ(jar->water->x(), x);
        EXPECT_EQ(jar->water->y(), y);
    }
    EXPECT_EQ(jar->currentFrame(), 50);
}

}  // namespace
