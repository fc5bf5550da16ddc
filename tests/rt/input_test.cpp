/*
 * Builds a small display tree on a stage and checks which object a pointer touches and which mouse
 * events follow. Some tests ask the hit search directly through targetAt, which needs no queue and
 * no tick. The others queue pointer input on the fixture's runtime, call step to deliver it, and
 * read what the listeners recorded, so a check made before step sees the old state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rt/sprite.h"
#include "rt_fixture.h"

namespace {

// The rectangle starts at the local origin, so the box reaches from (x, y) to (x + w, y + h) in
// its parent.
std::shared_ptr<rt::Sprite> box(const std::string& name, double x, double y, double w, double h) {
    auto s = std::make_shared<rt::Sprite>();
    s->setName(name);
    s->setPosition(x, y);
    s->graphics().beginFill(0x808080);
    s->graphics().drawRect(0, 0, w, h);
    return s;
}

// stage > screen (whole stage) > panel (100,100 200x200) > button (+50,+50 50x50) > icon
struct Tree {
    // The objects already exist here because member initialisers run before the body. The unnamed
    // icon covers stage 150 to 170 on both axes, the button's top left corner.
    explicit Tree(rt::Stage& st) : stage(st) {
        stage.addChild(screen);
        screen->addChild(panel);
        panel->addChild(button);
        icon->graphics().beginFill(0xFF0000);
        icon->graphics().drawRect(0, 0, 20, 20);
        button->addChild(icon);
    }
    std::string targetAt(double x, double y) {
        auto* t = rt::findPointerTarget(stage, x, y);
        return t ? t->name() : "null";
    }

    rt::Stage& stage;
    std::shared_ptr<rt::Sprite> screen = box("screen", 0, 0, 640, 1120);
    std::shared_ptr<rt::Sprite> panel = box("panel", 100, 100, 200, 200);
    std::shared_ptr<rt::Sprite> button = box("button", 50, 50, 50, 50);
    std::shared_ptr<rt::Shape> icon = std::make_shared<rt::Shape>();
};

// RuntimeTest must stay the first base: bases are built in the order listed, and the Tree
// constructor already adds children to the stage it is given.
class Input : public RuntimeTest, public Tree {
protected:
    Input() : Tree(RuntimeTest::stage) {}

    // Logs "<type> <object>" for the given types on each object.
    void logEvents(std::vector<std::shared_ptr<rt::DisplayObject>> objects, std::vector<const char*> types) {
        for (auto& o : objects) {
            for (const char* t : types) {
                o->addEventListener(
                    t, [this, name = o->name()](rt::MouseEvent& e) { log.push_back(e.type() + " " + name); });
            }
        }
    }

    // Both bases have a member called stage, so the plain name would be ambiguous in the tests
    // without this one hiding them.
    rt::Stage& stage = RuntimeTest::stage;
    std::vector<std::string> log;
};

TEST_F(Input, PressBubblesFromTheTargetThroughEachAncestor) {
    std::vector<std::string> seen;
    for (rt::DisplayObject* o :
         {static_cast<rt::DisplayObject*>(button.get()), static_cast<rt::DisplayObject*>(panel.get()),
          static_cast<rt::DisplayObject*>(screen.get()), static_cast<rt::DisplayObject*>(&stage)}) {
        o->addEventListener(rt::MouseEvent::MOUSE_DOWN, [&seen, o](rt::MouseEvent& e) {
            EXPECT_EQ(e.currentTarget(), o);
            EXPECT_EQ(e.targetObject()->name(), "button");
            // Bubbling changes the current target but not the target, so the coordinates are the
            // same at each stop: 160 - 100 (panel) - 50 (button) = 10.
            EXPECT_DOUBLE_EQ(e.stageX(), 160);
            EXPECT_DOUBLE_EQ(e.localX(), 10) << "local to the target";
            seen.push_back(o->name());
        });
    }
    rt.pointerDown(160, 170);
    rt.step(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"button", "panel", "screen", "stage"}));

    seen.clear();
    // Added after the recording listener on the same panel, which therefore still notes the panel;
    // the screen and the stage are cut off.
    panel->addEventListener(rt::MouseEvent::MOUSE_DOWN, [](rt::MouseEvent& e) { e.stopPropagation(); });
    rt.pointerDown(160, 170);
    rt.step(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"button", "panel"}));
}

TEST_F(Input, InnermostTargetThatTakesInput) {
    struct Case {
        const char* what;
        std::function<void(Tree&)> setUp;
        double x, y;
        const char* expected;
    } cases[] = {
        {"shape child goes to its container", [](Tree&) {}, 155, 155, "button"},
        {"button outside its icon", [](Tree&) {}, 190, 190, "button"},
        {"panel around the button", [](Tree&) {}, 120, 120, "panel"},
        {"nothing drawn there", [](Tree& t) { t.screen->graphics().clear(); }, 500, 900, "stage"},
        {"button not enabled passes to the panel", [](Tree& t) { t.button->setMouseEnabled(false); }, 160,
         160, "panel"},
        {"panel takes its children's touches", [](Tree& t) { t.panel->setMouseChildren(false); }, 160, 160,
         "panel"},
        {"panel insensitive altogether",
         [](Tree& t) {
             t.panel->setMouseChildren(false);
             t.panel->setMouseEnabled(false);
         },
         160, 160, "screen"},
        {"hidden button is not touched", [](Tree& t) { t.button->setVisible(false); }, 160, 160, "panel"},
        {"an insensitive overlay lets the touch through",
         [](Tree& t) {
             auto overlay = box("overlay", 0, 0, 640, 1120);
             overlay->setMouseEnabled(false);
             overlay->setMouseChildren(false);
             t.screen->addChild(overlay);
         },
         160, 160, "button"},
        {"a sensitive overlay takes it", [](Tree& t) { t.screen->addChild(box("overlay", 0, 0, 640, 1120)); },
         160, 160, "overlay"},
        {"outside a mask",
         [](Tree& t) {
             // The mask covers stage 100 to 155 on both axes. At 190 the button and the panel are
             // cut away, so the screen behind them is found.
             auto m = box("mask", 100, 100, 55, 55);
             t.screen->addChild(m);
             t.panel->setMask(m);
         },
         190, 190, "screen"},
        {"inside a mask",
         [](Tree& t) {
             // The mask was added above the panel and also covers 152, yet the button is expected:
             // a sprite serving as a mask does not take the touch.
             auto m = box("mask", 100, 100, 55, 55);
             t.screen->addChild(m);
             t.panel->setMask(m);
         },
         152, 152, "button"},
    };
    for (auto& k : cases) {
        // A fresh stage and tree for each case, since setUp hides, masks or covers objects and
        // those changes would leak into the next row.
        auto st = std::make_shared<rt::Stage>();
        Tree t(*st);
        k.setUp(t);
        EXPECT_EQ(t.targetAt(k.x, k.y), k.expected) << k.what;
    }
}

TEST_F(Input, HiddenHitAreaDefinesWhereAPieceIsTouched) {
    // A piece: its picture takes no input, an invisible box below the origin is its touch
    // shape (the box itself is never a target).
    auto piece = std::make_shared<rt::Sprite>();
    piece->setName("piece");
    piece->setPosition(400, 400);
    auto picture = box("picture", -50, -50, 100, 100);
    picture->setMouseEnabled(false);
    picture->setMouseChildren(false);
    // On the stage this box spans 380 to 420 across and 400 to 430 down. So (400, 410) is inside,
    // (400, 360) is on the picture alone, and (430, 410) is past the right edge.
    auto dummy = box("dummy", -20, 0, 40, 30);
    dummy->setVisible(false);
    piece->addChild(picture);
    piece->addChild(dummy);
    piece->setHitArea(dummy);
    screen->addChild(piece);

    EXPECT_EQ(targetAt(400, 410), "piece");
    EXPECT_EQ(targetAt(400, 360), "screen") << "the picture alone does not take touches";
    EXPECT_EQ(targetAt(430, 410), "screen");
    piece->setHitArea(nullptr);
    EXPECT_EQ(targetAt(400, 410), "screen") << "without it the hidden box is not touched";

    // A hit area also gives a container with mouseChildren false its shape.
    piece->setHitArea(dummy);
    piece->setMouseChildren(false);
    EXPECT_EQ(targetAt(400, 410), "piece");
}

TEST_F(Input, RollOutAndOverFollowTheObjectTogetherWithItsChildren) {
    logEvents({screen, panel, button}, {rt::MouseEvent::ROLL_OVER, rt::MouseEvent::ROLL_OUT});
    rt.pointerMove(10, 10);  // on the screen
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"rollOver screen"}));

    log.clear();
    rt.pointerMove(160, 160);  // onto the button: the panel is entered too, outermost first
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"rollOver panel", "rollOver button"}));

    log.clear();
    rt.pointerMove(120, 120);  // from the child into its parent: only the child is left
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"rollOut button"}));

    log.clear();
    rt.pointerMove(10, 10);
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"rollOut panel"}));

    log.clear();
    // Both inputs wait for the same step and are handled in order. Entering runs from the
    // outermost object inwards, leaving from the innermost outwards; the screen has no rollOver
    // because the pointer was over it already.
    rt.pointerMove(160, 160);
    rt.pointerLeave();
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"rollOver panel", "rollOver button", "rollOut button",
                                             "rollOut panel", "rollOut screen"}));
}

TEST_F(Input, ObjectTakenAwayUnderAStillPointerRollsOut) {
    logEvents({button}, {rt::MouseEvent::ROLL_OUT, rt::MouseEvent::MOUSE_DOWN});
    rt.pointerDown(160, 160);
    rt.step(1);
    panel->removeChild(*button);
    // No pointer input is queued for this step, so the rollOut has to come from the step looking
    // again at what lies under the resting pointer.
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown button", "rollOut button"}));
}

TEST_F(Input, ClickNeedsPressAndReleaseOnTheSameObject) {
    logEvents({button, panel}, {rt::MouseEvent::CLICK, rt::MouseEvent::MOUSE_UP});
    rt.pointerDown(160, 160);
    rt.pointerUp(160, 160);
    rt.step(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"mouseUp button", "mouseUp panel", "click button", "click panel"}));

    log.clear();
    // Pressed on the button, released on the bare panel. The panel is an ancestor of the pressed
    // button and still gets no click, since the press and release targets differ.
    rt.pointerDown(160, 160);
    rt.pointerMove(120, 120);
    rt.pointerUp(120, 120);
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseUp panel"}));
}

TEST_F(Input, PressAndReleaseBetweenTwoTicksAreBothDeliveredPressFirst) {
    logEvents({button}, {rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_UP});
    rt.pointerDown(160, 160);
    rt.pointerUp(160, 160);
    EXPECT_EQ(rt.queuedInputCount(), 2u);
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown button", "mouseUp button"}));
    EXPECT_EQ(rt.queuedInputCount(), 0u);
}

TEST_F(Input, PointerPositionOnTheStageAndInAnObject) {
    rt.pointerMove(123.5, 456.25);
    EXPECT_FALSE(stage.pointerPresent()) << "moves only when delivered";
    rt.step(1);
    EXPECT_TRUE(stage.pointerPresent());
    EXPECT_DOUBLE_EQ(stage.pointerX(), 123.5);
    EXPECT_DOUBLE_EQ(stage.pointerY(), 456.25);
    // Subtracting the offsets gives 123.5 - 100 = 23.5 and 456.25 - 100 - 50 = 306.25. The second
    // lies far below the 50 high button: the position is not limited to the object's bounds.
    EXPECT_DOUBLE_EQ(panel->mouseX(), 23.5);
    EXPECT_DOUBLE_EQ(button->mouseY(), 306.25);
}

TEST_F(Input, SettingTheLocalPositionMovesTheStagePositionThroughTheTarget) {
    panel->setRotation(90);  // panel's x axis points down the stage
    panel->setScale(2);
    rt::MouseEvent kept(rt::MouseEvent::MOUSE_DOWN);
    button->addEventListener(rt::MouseEvent::MOUSE_DOWN, [&](rt::MouseEvent& e) { kept = e; });
    // button origin: panel (100,100) + rotate90(scale2 * (50,50)) = (100-100, 100+100)
    rt.pointerDown(0 - 10, 200 + 10);
    rt.step(1);
    ASSERT_EQ(kept.targetObject(), button.get());
    // With this turn and scale, a point (x, y) in the button lands on the stage at (-2y, 200 +
    // 2x). The press at (-10, 210) is therefore local (5, 5), and local (10, 0) maps back to (0,
    // 220).
    EXPECT_NEAR(kept.localX(), 5, 1e-9);
    EXPECT_NEAR(kept.localY(), 5, 1e-9);
    kept.setLocal(10, 0);  // 10 along the button's x: 20 stage units down
    EXPECT_NEAR(kept.stageX(), 0, 1e-9);
    EXPECT_NEAR(kept.stageY(), 220, 1e-9);
    kept.setLocalY(3);
    EXPECT_NEAR(kept.stageX(), -6, 1e-9);

    // A kept record whose target is gone answers null and keeps the values it is given.
    panel->removeChild(*button);
    // The second owner after the panel; with both gone the button is destroyed, which shows that
    // the record does not keep its target alive.
    button.reset();
    EXPECT_EQ(kept.target(), nullptr);
    // Without a target there is no transform to apply, so local 7 is also taken as stage 7.
    kept.setLocal(7, 8);
    EXPECT_DOUBLE_EQ(kept.stageX(), 7);
}

}  // namespace
