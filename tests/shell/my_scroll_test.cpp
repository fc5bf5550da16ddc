/*
 * Drives a scrolling list, its position bar and its touch region through simulated pointer input
 * and checks where things end up. The base fixture builds a masked list on a stage, and its
 * pointer helpers queue an input and run one frame, in which play_loop advances the scroller.
 * Dragging works as soon as a scroller exists, while gliding and springing back also need _start.
 * The position bar tests reuse the same list and link it to a thumb, a track and two step buttons
 * by a percentage that is 1 at the start of the list and 0 at its end.
 */
#include "shell/my_scroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "shell/dummy_sprite.h"
#include "shell_input_fixture.h"

namespace {

using shell_test::boxClip;
using shell_test::TestScene;

// stage > root > scene (whole stage) > list (y 100, lines of 50 from local 0) masked by a
// view band from 100 to 900. The scene's frame handler drives the scroller.
class Scroll : public shell_test::ShellInputTest {
protected:
    // The mask hangs on the scene, not on the list, so the band from 100 to 900 stays put while
    // the list moves. The frame handler checks for null because it is registered before any test
    // creates a scroller, and a test may reset the scroller early.
    Scroll() {
        root->addChild(scene);
        scene->addChild(list);
        mask->graphics().beginFill(0xFFFFFF);
        mask->graphics().drawRect(0, 100, 640, 800);
        scene->addChild(mask);
        list->setMask(mask);
        list->setY(100);
        stage.addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) {
            if (scroll) scroll->play_loop();
        });
    }

    // Lines sit edge to edge, so the content height is count * 50: 40 lines fill local 0 to 2000.
    void fillLines(int count) {
        for (int i = 0; i < count; ++i) list->addChild(boxClip("line", 20, i * 50, 600, 50));
    }
    // The lines go in first because the scroller takes its measure of the list when constructed.
    void makeScroller(int lines = 40) {
        fillLines(lines);
        scroll = std::make_unique<MyScroll>(list);
    }

    // x 320 falls on the lines, which span 20 to 620. The step delivers the input and also runs
    // one frame of the scroller, so frame counts in the tests include it.
    void press(double y) {
        runtime.pointerDown(320, y);
        runtime.step();
    }
    void moveTo(double y, double x = 320) {
        runtime.pointerMove(x, y);
        runtime.step();
    }
    void release(double y) {
        runtime.pointerUp(320, y);
        runtime.step();
    }

    std::shared_ptr<TestScene> scene = boxClip<TestScene>("scene", 0, 0, 640, 1120);
    std::shared_ptr<rt::MovieClip> list = std::make_shared<rt::MovieClip>();
    std::shared_ptr<rt::Shape> mask = std::make_shared<rt::Shape>();
    // Null until makeScroller runs or a test builds its own, since the content has to exist first.
    std::unique_ptr<MyScroll> scroll;
};

// MAX_Y is the resting y of the list, with its first line at the top of the band. MIN_Y is the y
// at which its last line touches the bottom: 900 - 2000 = -1100. The distance between them is
// 1200, and the percentage runs from 0 at MIN_Y to 1 at MAX_Y.
TEST_F(Scroll, TheMeasureSpansFromTheEndAtTheBottomToTheStartAtTheTop) {
    makeScroller();
    EXPECT_EQ(scroll->MAX_Y, 100);
    EXPECT_EQ(scroll->MIN_Y, 900 - 2000);
    EXPECT_EQ(scroll->DISTANCE, 1200);
    EXPECT_EQ(scroll->VIEW_AREA_MIN_Y, 100);
    EXPECT_EQ(scroll->VIEW_AREA_MAX_Y, 900);
    EXPECT_EQ(scroll->getNowPercent(), 1);
    // The touch region covers the whole content, beneath the lines.
    ASSERT_TRUE(scroll->tgHitArea);
    EXPECT_EQ(list->getChildIndex(*scroll->tgHitArea), 0);
    EXPECT_EQ(list->hitArea(), scroll->tgHitArea);
    EXPECT_FALSE(scroll->tgHitArea->visible());
    EXPECT_EQ(scroll->tgHitArea->getBounds(list.get()), (rt::Rectangle{20, 0, 600, 2000}));

    // Measuring again replaces the region rather than adding one.
    list->addChild(boxClip("line", 20, 2000, 600, 50));
    list->addChild(boxClip("line", 20, 2050, 600, 50));
    scroll->checkMySize();
    EXPECT_EQ(scroll->tgHitArea->getBounds(list.get()), (rt::Rectangle{20, 0, 600, 2100}));
    // 40 lines, the 2 added and a single region make 43; a region left over from the first measure
    // would give 44.
    EXPECT_EQ(list->numChildren(), 43);
}

// mouseDownFlg reads 0 with no press, 1 while pressed and 3 once dragging. The threshold of 11 is
// inclusive and counts vertical travel alone, so 200 units sideways leave the state at 1.
TEST_F(Scroll, ADragStartsOnceThePointerIsElevenUnitsFromThePress) {
    makeScroller();
    struct Case {
        const char* name;
        double dx, dy;
        int32_t state;
        double moved;
    } cases[] = {
        {"10.9 down", 0, 10.9, 1, 0}, {"11 down", 0, 11, 3, 11},       {"11 up", 0, -11, 3, -11},
        {"10.9 up", 0, -10.9, 1, 0},  {"sideways only", 200, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -500 lies well inside the range of -1100 to 100, so neither end affects the result, and
        // each case starts from the same place.
        list->setY(-500);
        press(500);
        runtime.pointerMove(320 + c.dx, 500 + c.dy);
        runtime.step();
        EXPECT_EQ(scroll->mouseDownFlg, c.state);
        EXPECT_DOUBLE_EQ(list->y(), -500 + c.moved) << "the content jumps the whole distance at once";
        release(500 + c.dy);
        EXPECT_EQ(scroll->mouseDownFlg, 0);
    }
}

// The list follows the net travel: 500 to 470 is -30, whatever lay between. The two movement
// fields hold the last step, 530 to 470, with opposite signs: movementY is previous minus current,
// loopMovementY current minus previous.
TEST_F(Scroll, ADraggedListFollowsThePointerExactly) {
    makeScroller();
    list->setY(-500);
    press(500);
    moveTo(520);
    moveTo(530);
    moveTo(470);
    EXPECT_DOUBLE_EQ(list->y(), -500 - 30);
    EXPECT_EQ(scroll->movementY, 60);
    EXPECT_EQ(scroll->loopMovementY, -60);
}

// The glide starts from the last pointer step, not from the whole drag. Each frame multiplies the
// speed by 0.92 before moving, so the first step is 12 * 0.92 = 11.04.
TEST_F(Scroll, AfterTheReleaseTheListGlidesOnAndSlowsByFriction) {
    makeScroller();
    scroll->_start();
    list->setY(-500);
    press(400);
    moveTo(411);
    moveTo(423);  // the last step: 12 down
    const double before = list->y();
    release(423);  // the release's own frame is the first of the glide
    std::vector<double> steps{list->y() - before};
    for (int i = 0; i < 60; ++i) {
        double y = list->y();
        runtime.step();
        steps.push_back(list->y() - y);
    }
    EXPECT_NEAR(steps[0], 11.04, 1e-9);
    double v = 12;
    size_t i = 0;
    for (; i < steps.size(); ++i) {
        v *= 0.92;
        if (v < 0.2) break;
        EXPECT_NEAR(steps[i], v, 1e-9) << "frame " << i;
    }
    // 12 * 0.92^49 is still just above 0.2 and the 50th product falls below it, so 49 steps move
    // the list. Index 49 is the first frame at rest.
    EXPECT_EQ(i, 49u);
    for (; i < steps.size(); ++i) EXPECT_EQ(steps[i], 0) << "stopped at frame " << i;
}

// The drag carries the list 80 past its start, from 100 to 180. The release runs the first spring
// frame, so the loop covers frames 2 to 14 and the step after it is the 15th, which lands exactly
// on MAX_Y.
TEST_F(Scroll, AListLeftFarBeyondTheStartSpringsBackOntoItIn15Frames) {
    makeScroller();
    scroll->_start();
    press(300);
    moveTo(311);
    moveTo(380);  // a fast last step
    ASSERT_DOUBLE_EQ(list->y(), 180);
    release(380);
    EXPECT_NEAR(list->y(), 170.8, 1e-9) << "first step 9.2";
    for (int frame = 2; frame <= 14; ++frame) {
        runtime.step();
        EXPECT_GT(list->y(), scroll->MAX_Y) << "frame " << frame;
    }
    runtime.step();
    EXPECT_EQ(list->y(), scroll->MAX_Y);
    runtime.step(5);
    EXPECT_EQ(list->y(), scroll->MAX_Y);
    EXPECT_EQ(scroll->zeroFlg, 0);
}

// A last step of 0.5 gives a different ending from the fast one above: the list approaches the end
// but comes to rest short of it. Multiplying by direction makes the remaining overshoot positive
// at both ends, so one pair of bounds serves both cases.
TEST_F(Scroll, AfterASlowLastStepTheListCreepsBackAndStaysJustBeyondTheEnd) {
    struct Case {
        const char* name;
        double direction;  // +1 beyond the start, -1 beyond the end
    } cases[] = {{"beyond the start", 1}, {"beyond the end", -1}};
    makeScroller();
    scroll->_start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double end = c.direction > 0 ? scroll->MAX_Y : scroll->MIN_Y;
        list->setY(end);
        press(500);
        // 12 units pass the drag threshold of 11, so the next move of half a unit counts as the
        // last step of a real drag.
        moveTo(500 + 12 * c.direction);
        moveTo(500 + 12.5 * c.direction);  // the last step under a unit
        release(500 + 12.5 * c.direction);
        double last = list->y();
        for (int i = 0; i < 80; ++i) {
            runtime.step();
            EXPECT_LE(std::fabs(list->y() - end), std::fabs(last - end)) << "it only comes nearer";
            last = list->y();
        }
        const double beyond = (list->y() - end) * c.direction;
        EXPECT_GT(beyond, 0);
        EXPECT_LT(beyond, 1.74);
        runtime.step(10);
        EXPECT_EQ(list->y(), last) << "and stays there";
    }
}

TEST_F(Scroll, ThePressEndsWithAReleaseOnTheSceneOrWhenThePointerLeavesTheStage) {
    makeScroller();
    struct Case {
        const char* name;
        bool leaveTheStage;
    } cases[] = {{"release on the scene", false}, {"pointer leaves the stage", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->setY(-500);
        press(500);
        moveTo(520);
        ASSERT_EQ(scroll->mouseDownFlg, 3);
        if (c.leaveTheStage) {
            runtime.pointerLeave();
            runtime.step();
        } else {
            runtime.pointerUp(320, 1000);  // below the view: on the scene, not on the list
            runtime.step();
        }
        EXPECT_EQ(scroll->mouseDownFlg, 0);
        const double y = list->y();
        moveTo(600);
        EXPECT_EQ(list->y(), y) << "no drag without a press";
    }
}

// play_loop runs every frame here too, but before _start it leaves the list at 140. Once started,
// the scroller springs the list back from there without a new touch.
TEST_F(Scroll, StoppedTheListStillDragsButNeitherGlidesNorSprings) {
    makeScroller();
    press(300);
    moveTo(340);
    release(340);
    EXPECT_EQ(list->y(), 140);
    runtime.step(30);
    EXPECT_EQ(list->y(), 140);
    scroll->_start();
    runtime.step(40);
    EXPECT_EQ(list->y(), scroll->MAX_Y);
}

// A clip's top edge on the stage decides, with some slack outside the band. The line is 50 high:
// at 40 it ends at 90, above the band, and is hidden, while at 60 it reaches 110 and shows. Below,
// a top of 940 still shows although the band ends at 900; 960 does not.
TEST_F(Scroll, ClipsOutsideTheViewBandAreHidden) {
    auto line = boxClip("line", 0, 0, 600, 50);
    auto shape = std::make_shared<rt::Shape>();
    shape->graphics().beginFill(0);
    shape->graphics().drawRect(0, 0, 10, 10);
    list->addChild(line);
    list->addChild(shape);
    list->setY(0);
    scroll = std::make_unique<MyScroll>(list);

    // Resting at y 0, nothing is culled.
    line->setY(960);
    // The line at 960 would be hidden at another list position, as the last case below shows, but
    // a list y of exactly 0 skips the culling.
    scroll->_visibleCheck();
    EXPECT_TRUE(line->visible());
    line->setY(0);

    struct Case {
        double top;
        bool shown;
    } cases[] = {{40, false}, {60, true}, {500, true}, {940, true}, {960, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.top);
        list->setY(c.top);
        scroll->_visibleCheck();
        EXPECT_EQ(line->visible(), c.shown);
        EXPECT_TRUE(shape->visible()) << "only timeline clips are culled";
    }
    // A child added later is collected on the next pass.
    auto late = boxClip("late", 0, 2000, 600, 50);
    list->addChild(late);
    // Any y other than 0 turns culling on; 10 puts the late clip at 2010, far below the band.
    list->setY(10);
    scroll->_visibleCheck();
    EXPECT_FALSE(late->visible());
}

// Three lines are 150 high, so 900 - 150 = 750 would put the end below the start. MIN_Y is held at
// MAX_Y instead, leaving a distance of 0.
TEST_F(Scroll, ContentShorterThanItsViewDoesNotScroll) {
    makeScroller(3);
    scroll->_start();
    EXPECT_EQ(scroll->MIN_Y, 100);
    EXPECT_EQ(scroll->MAX_Y, 100);
    EXPECT_EQ(scroll->DISTANCE, 0);
    EXPECT_EQ(scroll->getNowPercent(), 1) << "the start shows; no division by a zero distance";
    press(150);
    moveTo(190);
    EXPECT_EQ(list->y(), 140);
    release(190);
    runtime.step(40);
    EXPECT_EQ(list->y(), 100) << "the spring undoes the drag";
}

TEST_F(Scroll, AHandleDrivesTheDragLikeTheList) {
    makeScroller();
    // The handle lies below the band, at 950 to 1050, so the press at 1000 can't come from the
    // list itself. Registering it twice must not double the drag: 30 up moves the list from -500
    // to -530, not to -560.
    auto handle = boxClip("handle", 600, 950, 40, 100);
    scene->addChild(handle);
    scroll->addRegistHandler(handle);
    scroll->addRegistHandler(handle);  // once only
    list->setY(-500);
    runtime.pointerDown(620, 1000);
    runtime.step();
    runtime.pointerMove(620, 970);
    runtime.step();
    EXPECT_EQ(list->y(), -530);
    EXPECT_TRUE(scroll->isMoving());
}

TEST_F(Scroll, AfterTeardownTouchesNoLongerMoveTheList) {
    makeScroller();
    scroll->_start();
    scroll->_remove();
    EXPECT_EQ(list->hitArea(), nullptr);
    // Back to the 40 lines alone: teardown takes the touch region out of the list as well as
    // clearing the hit area.
    EXPECT_EQ(list->numChildren(), 40);
    list->setY(-500);
    press(500);
    moveTo(540);
    release(540);
    runtime.step(5);
    EXPECT_EQ(list->y(), -500);
}

// The scene and the fixture both give up the list while the scroller is still running. Frames, the
// percentage and teardown must all cope with that; the percentage falls back to 1, as for a list
// at its start.
TEST_F(Scroll, AListFreedBeforeItsScrollerLeavesItHarmless) {
    makeScroller();
    scroll->_start();
    scene->removeChild(*list);
    list.reset();
    runtime.step(3);
    EXPECT_EQ(scroll->getNowPercent(), 1);
    scroll->_remove();
    scroll.reset();
}

// ---- the position bar ----

class PositionBar : public Scroll {
protected:
    // The base fixture is complete by now, so the bar attaches to a measured list of 40 lines. The
    // thumb starts at 333, which matches no end or percentage used in the tests, so any move the
    // bar makes shows up.
    PositionBar() {
        makeScroller();
        thumb->graphics().beginFill(0x333333);
        thumb->graphics().drawRect(0, -20, 20, 40);  // centred on its origin
        thumb->setPosition(600, 333);
        for (auto& c : {track, thumb, up, down}) scene->addChild(c);
        scroll->toUseDepthMeter(thumb, track, up, down);
    }
    // Taps the middle of a clip whose box starts at its own origin. The scene sits unscaled at 0,
    // 0, so the clip's position is also its stage position: the up button is hit at 580, 40.
    void tap(const rt::MovieClip& button) {
        const rt::Rectangle b = button.getBounds(nullptr);
        tapAt(button.x() + b.width / 2, button.y() + b.height / 2);
    }

    std::shared_ptr<rt::MovieClip> track = boxClip("track", 600, 100, 20, 800);
    std::shared_ptr<rt::MovieClip> thumb = std::make_shared<rt::MovieClip>();
    std::shared_ptr<rt::MovieClip> up = boxClip("up", 560, 20, 40, 40);
    std::shared_ptr<rt::MovieClip> down = boxClip("down", 560, 960, 40, 40);
};

// The thumb is 40 high, so its origin stays 20 inside the track's 100 to 900, giving 120 to 880.
// The percentage counts upwards from the bottom: 0.5 gives 880 - 0.5 * 760 = 500, and 1 gives 120.
TEST_F(PositionBar, TheThumbTravelsTheTrackLessHalfItsHeightAtEachEnd) {
    DepthManager& bar = *scroll->depthManager;
    EXPECT_EQ(bar.MIN_Y, 120);
    EXPECT_EQ(bar.MAX_Y, 880);
    EXPECT_EQ(bar.DISTANCE, 760);
    EXPECT_FALSE(thumb->mouseEnabled());
    bar.synchroDepth(0);
    EXPECT_EQ(thumb->y(), 333) << "0 is the position it starts from, so nothing moves";
    bar.synchroDepth(0.5);
    EXPECT_EQ(thumb->y(), 500);
    scroll->_start();
    runtime.step();
    EXPECT_EQ(thumb->y(), 120) << "the list at its start puts the thumb at the top";
}

// Up raises the percentage, towards the start of the list, and down lowers it. Results are
// clamped: 0.98 + 0.05 stops at 1 and 0.02 - 0.05 stops at 0.
TEST_F(PositionBar, TheStepButtonsMoveFivePercentWithinTheEnds) {
    struct Case {
        const char* name;
        bool useUp;
        double from, to;
    } cases[] = {
        {"up at 0.98", true, 0.98, 1},
        {"up at 0.5", true, 0.5, 0.55},
        {"down at 0.02", false, 0.02, 0},
        {"down at 0.5", false, 0.5, 0.45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->OrderDepth(c.from);
        tap(c.useUp ? *up : *down);
        EXPECT_NEAR(scroll->getNowPercent(), c.to, 1e-12);
    }
}

TEST_F(PositionBar, TheStepButtonsDarkenWhilePressed) {
    runtime.pointerDown(580, 40);
    runtime.step();
    EXPECT_EQ(up->colorTransform().redMultiplier, 0.7);
    runtime.pointerUp(580, 40);
    runtime.step();
    EXPECT_EQ(up->colorTransform(), rt::ColorTransform{});
}

TEST_F(PositionBar, DraggingOnTheTrackMovesTheThumbAndTheList) {
    // A tap on the track without moving does nothing.
    tapAt(610, 500);
    EXPECT_EQ(list->y(), 100);
    EXPECT_EQ(thumb->y(), 333);

    runtime.pointerDown(610, 500);
    runtime.step();
    runtime.pointerMove(610, 690);
    runtime.step();
    EXPECT_EQ(thumb->y(), 690);
    // 190 / 760 is 0.25, so the list stands a quarter of its distance above MIN_Y, at -1100 + 300
    // = -800.
    EXPECT_DOUBLE_EQ(scroll->getNowPercent(), (880.0 - 690) / 760);
    runtime.pointerMove(610, 105);  // above the thumb's travel, still on the track
    runtime.step();
    EXPECT_EQ(thumb->y(), 120);
    EXPECT_EQ(list->y(), scroll->MAX_Y) << "the thumb at the top shows the start";
    runtime.pointerUp(610, 105);
    runtime.step();
}

// The bar's touch entries live in the click manager, outside the scroller, so ejecting has to
// withdraw the track and both buttons there. The final tap confirms that a button still on the
// scene no longer moves the list.
TEST_F(PositionBar, EjectingTheBarLetsGoOfItsTouches) {
    MyClickManager& m = manager();
    EXPECT_TRUE(m.hitCheck(*track));
    EXPECT_TRUE(m.hitCheck(*up));
    scroll->toEjectDepthMeter();
    EXPECT_EQ(scroll->depthManager, nullptr);
    EXPECT_FALSE(m.hitCheck(*track));
    EXPECT_FALSE(m.hitCheck(*up));
    EXPECT_FALSE(m.hitCheck(*down));
    tap(*down);
    EXPECT_EQ(list->y(), 100);
}

TEST_F(PositionBar, AListThatCannotScrollShowsItsStartOnTheBar) {
    scroll->toEjectDepthMeter();
    // Index 0 holds the touch region, so removing from 1 onwards takes out the lines. The new
    // measure then has no distance to scroll.
    list->removeChildren(1);
    scroll->checkMySize();
    ASSERT_EQ(scroll->DISTANCE, 0);
    scroll->toUseDepthMeter(thumb, track);
    // Moves the thumb off the top first, so that 120 after the frame proves the list's percentage
    // of 1 was applied. Dividing by the zero distance would show up as NaN in the list's y.
    scroll->depthManager->synchroDepth(0.5);
    scroll->_start();
    runtime.step();
    EXPECT_EQ(thumb->y(), 120);
    EXPECT_FALSE(std::isnan(list->y()));
}

// ---- the touch region ----

class TouchRegion : public shell_test::ShellInputTest {};

TEST_F(TouchRegion, ByDefaultItCoversTheStageBeneathEverythingAndStaysHidden) {
    auto user = std::make_shared<rt::MovieClip>();
    auto child = boxClip("child", 0, 0, 10, 10);
    user->addChild(child);
    root->addChild(user);
    auto region = std::make_shared<DummySprite>();
    region->_start(*user);
    EXPECT_EQ(user->getChildIndex(*region), 0);
    EXPECT_FALSE(region->visible());
    EXPECT_EQ(user->hitArea(), region);
    // With the user at the origin, these are stage coordinates: 100 beyond the left, top and right
    // edges, but down to -100 + 1160 = 1060 on a stage 1120 high. The region catches touches while
    // invisible because it serves as the user's hit area.
    EXPECT_EQ(region->getBounds(user.get()), (rt::Rectangle{-100, -100, 840, 1160}));
    // A touch in a gap of the content reaches the user.
    EXPECT_EQ(rt::findPointerTarget(stage, 300, 600), user.get());
    EXPECT_NE(rt::findPointerTarget(stage, 300, 1100), user.get()) << "it ends 60 units above the bottom";

    region->_remove();
    EXPECT_EQ(region->parent(), nullptr);
    EXPECT_TRUE(region->graphics().empty());
    EXPECT_EQ(user->hitArea(), nullptr);
    region->_remove();  // without a parent: nothing
    EXPECT_EQ(user->numChildren(), 1);
}

}  // namespace
