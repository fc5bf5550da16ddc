/*
 * Checks how display objects place, measure, hit-test, colour and nest themselves, with expected
 * numbers worked out from small scenes. A point travels up from an object through each parent's
 * matrix, and bounds and hit tests must agree with that same chain, so one rotated and scaled
 * scene serves three tests. The others build their own objects, and the stage events are tested on
 * the fixture's stage. Objects that join a tree are made with make_shared, since addChild takes
 * shared pointers; those examined alone can sit on the stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/sprite.h"
#include "rt_fixture.h"

namespace {

// x and y shift the drawing within the sprite's own space; the sprite itself stays at position (0,
// 0).
std::shared_ptr<rt::Sprite> rectSprite(double x, double y, double w, double h) {
    auto s = std::make_shared<rt::Sprite>();
    s->graphics().beginFill(0);
    s->graphics().drawRect(x, y, w, h);
    return s;
}

// The tolerance leaves room for rounding: in floating point the cosine of 90 degrees does not come
// out as exactly 0.
void expectRect(const rt::Rectangle& r, double x, double y, double w, double h, const char* what = "") {
    EXPECT_NEAR(r.x, x, 1e-9) << what;
    EXPECT_NEAR(r.y, y, 1e-9) << what;
    EXPECT_NEAR(r.width, w, 1e-9) << what;
    EXPECT_NEAR(r.height, h, 1e-9) << what;
}

// parent at (100, 50) scaled 2; child inside it at (10, 0), rotated 90 degrees, scaleX 0.5;
// the child draws a 40 by 20 box from its origin.
struct RotatedScaled : ::testing::Test {
    RotatedScaled() {
        parent->setPosition(100, 50);
        parent->setScale(2);
        child->setPosition(10, 0);
        child->setRotation(90);
        child->setScaleX(0.5);
        parent->addChild(child);
    }
    // These initialisers run before the constructor body above, which relies on both sprites being
    // there.
    std::shared_ptr<rt::Sprite> parent = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> child = rectSprite(0, 0, 40, 20);
};

TEST_F(RotatedScaled, PointsBetweenSpaces) {
    // child (40, 20): scaleX 0.5 -> (20, 20); rotate 90 -> (-20, 20); +(10, 0) -> (-10, 20);
    // parent: x2 -> (-20, 40); +(100, 50) -> (80, 90).
    rt::Point g = child->localToGlobal({40, 20});
    EXPECT_NEAR(g.x, 80, 1e-9);
    EXPECT_NEAR(g.y, 90, 1e-9);
    // The way back undoes the parent's matrix first and then the child's, and must end at the
    // starting point.
    rt::Point back = child->globalToLocal(g);
    EXPECT_NEAR(back.x, 40, 1e-9);
    EXPECT_NEAR(back.y, 20, 1e-9);
    rt::Matrix m = child->concatenatedMatrix();
    // The child's origin is (10, 0) in the parent, doubles to (20, 0), and moves by (100, 50) to
    // (120, 50).
    EXPECT_NEAR(m.transformPoint({0, 0}).x, 120, 1e-9);
    EXPECT_NEAR(m.transformPoint({0, 0}).y, 50, 1e-9);
}

TEST_F(RotatedScaled, BoundsInEverySpace) {
    expectRect(child->getBounds(child.get()), 0, 0, 40, 20, "own space");
    expectRect(child->getBounds(nullptr), 0, 0, 40, 20, "null is own space");
    // In the parent: x from 10-20 to 10, y from 0 to 20.
    expectRect(child->getBounds(parent.get()), -10, 0, 20, 20, "parent space");
    // parent has no parent of its own yet, so this takes the root() branch.
    expectRect(child->getBounds(parent->parent() ? parent->parent() : parent->root()), -10, 0, 20, 20);
    expectRect(parent->getBounds(parent.get()), -10, 0, 20, 20, "parent's own bounds");
    // On the stage side of the parent: x 80..120, y 50..90.
    auto holder = std::make_shared<rt::Sprite>();
    // holder is neither moved nor scaled, so the parent-space box (-10, 0, 20, 20) doubles to
    // (-20, 0, 40, 40) and moves by (100, 50).
    holder->addChild(parent);
    expectRect(child->getBounds(holder.get()), 80, 50, 40, 40, "grandparent space");
    // From the parent's bounds back into the child's space.
    expectRect(parent->getBounds(child.get()), 0, 0, 40, 20, "child space");
    // Sizes are measured in the space of the object's parent. After the quarter turn the child's
    // width comes from its drawn height, 20, and its height from 40 * 0.5 = 20. The scale of 2
    // enters only in the parent's own size, 20 * 2 = 40.
    EXPECT_NEAR(child->width(), 20, 1e-9);
    EXPECT_NEAR(child->height(), 20, 1e-9);
    EXPECT_NEAR(parent->width(), 40, 1e-9);
    EXPECT_NEAR(parent->height(), 40, 1e-9);
}

TEST_F(RotatedScaled, HitTests) {
    struct Case {
        double x, y;
        bool shape;
        bool expected;
    } cases[] = {
        {100, 70, true, true},    // inside the rotated box
        {81, 89, true, true},     // near its far corner
        {79, 70, true, false},    // left of it
        {121, 70, true, false},   // right of it
        {100, 95, false, false},  // below the bounds
        {100, 70, false, true},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(child->hitTestPoint(k.x, k.y, k.shape), k.expected)
            << k.x << "," << k.y << " shape " << k.shape;
        // The parent draws nothing itself, so its answer has to come from the child.
        EXPECT_EQ(parent->hitTestPoint(k.x, k.y, k.shape), k.expected) << "through the parent";
    }
    child->setVisible(false);
    EXPECT_TRUE(child->hitTestPoint(100, 70, true)) << "hidden objects still have a shape";

    auto other = rectSprite(0, 0, 10, 10);
    // The child covers 80..120 by 50..90, so a 10 by 10 box at (115, 85) overlaps its corner by 5
    // each way; at x = 121 it starts past the right edge.
    other->setPosition(115, 85);
    EXPECT_TRUE(child->hitTestObject(*other));
    other->setX(121);
    EXPECT_FALSE(child->hitTestObject(*other));
}

TEST(DisplayObject, ShapeFlagFollowsTheDrawnShapeNotTheBox) {
    auto s = std::make_shared<rt::Sprite>();
    s->graphics().beginFill(0);
    s->graphics().drawCircle(50, 50, 50);
    // (3, 3) is inside the circle's 100 by 100 box, but about 66 from its centre, beyond the
    // radius of 50.
    EXPECT_TRUE(s->hitTestPoint(3, 3, false));
    EXPECT_FALSE(s->hitTestPoint(3, 3, true));
    EXPECT_TRUE(s->hitTestPoint(50, 50, true));
}

TEST(DisplayObject, MaskLimitsTheShape) {
    auto s = rectSprite(0, 0, 100, 100);
    auto m = rectSprite(0, 0, 50, 50);
    s->setMask(m);
    // The link shows on both sides: the mask knows the object it masks, and clearing the mask has
    // to undo that too.
    EXPECT_EQ(m->maskedObject(), s.get());
    EXPECT_TRUE(s->hitTestPoint(25, 25, true));
    EXPECT_FALSE(s->hitTestPoint(75, 75, true));
    s->setMask(nullptr);
    EXPECT_EQ(m->maskedObject(), nullptr);
    EXPECT_TRUE(s->hitTestPoint(75, 75, true));
}

TEST(DisplayObject, WidthAndHeightScaleTheDrawnSize) {
    auto box = rectSprite(-10, -5, 20, 10);  // drawn centred on its origin
    // A width is reached by changing the scale: 93 over the drawn width of 20 gives scaleX 4.65,
    // and likewise 83 over 10 gives scaleY 8.3.
    box->setWidth(93);
    box->setHeight(83);
    EXPECT_NEAR(box->width(), 93, 1e-9);
    EXPECT_NEAR(box->height(), 83, 1e-9);
    EXPECT_NEAR(box->scaleX(), 93.0 / 20, 1e-12);
    EXPECT_NEAR(box->scaleY(), 83.0 / 10, 1e-12);
    auto empty = std::make_shared<rt::Sprite>();
    empty->setWidth(50);
    EXPECT_EQ(empty->scaleX(), 1) << "nothing drawn: nothing to scale";
    box->setRotation(30);
    // Turned by 30 degrees, the box takes its width from both sides: 93 * cos 30 + 83 * sin 30,
    // about 122. The scale for 40 is therefore no longer just 40 / 20.
    box->setWidth(40);
    EXPECT_NEAR(box->width(), 40, 1e-6);
}

TEST(DisplayObject, MatrixRoundTripAndRotationRange) {
    rt::Sprite s;
    // Rotation reads back as the equal turn nearer zero: 270 - 360 = -90, and -190 + 360 = 170.
    s.setRotation(270);
    EXPECT_DOUBLE_EQ(s.rotation(), -90);
    s.setRotation(-190);
    EXPECT_DOUBLE_EQ(s.rotation(), 170);
    // The negative scaleY must come back as it was given, though the same matrix could also be
    // read as scales -2 and 3 with a turn of -150.
    rt::Matrix m = rt::Matrix::compose(5, 6, 2, -3, 30);
    s.setMatrix(m);
    EXPECT_NEAR(s.x(), 5, 1e-12);
    EXPECT_NEAR(s.scaleX(), 2, 1e-12);
    EXPECT_NEAR(s.scaleY(), -3, 1e-12);
    EXPECT_NEAR(s.rotation(), 30, 1e-9);
    // Here x shifts by 0.5 for each unit of y, which scale and rotation cannot express. Rebuilding
    // the matrix from those two in setX would lose it.
    rt::Matrix skew{1, 0, 0.5, 1, 0, 0};
    s.setMatrix(skew);
    s.setX(7);
    EXPECT_EQ(s.matrix().c, 0.5) << "moving keeps a skew";
    EXPECT_EQ(s.matrix().tx, 7);
}

TEST(DisplayObject, AlphaIsTheColourTransformsAlphaMultiplier) {
    rt::Sprite s;
    s.setAlpha(0.5);
    EXPECT_EQ(s.colorTransform().alphaMultiplier, 0.5);
    rt::ColorTransform tint;
    tint.redMultiplier = tint.greenMultiplier = tint.blueMultiplier = 0.7;
    s.setColorTransform(tint);  // replaced wholesale: alpha back to 1
    EXPECT_EQ(s.alpha(), 1);
    // In the other direction, setting alpha leaves the tint's colour multipliers as they are.
    s.setAlpha(0.5);
    EXPECT_EQ(s.colorTransform().redMultiplier, 0.7);

    auto parent = std::make_shared<rt::Sprite>();
    auto child = std::make_shared<rt::Sprite>();
    parent->addChild(child);
    rt::ColorTransform p;
    p.redOffset = 100;
    p.alphaMultiplier = 0.5;
    parent->setColorTransform(p);
    rt::ColorTransform c;
    c.redMultiplier = 0.5;
    c.redOffset = 10;
    child->setColorTransform(c);
    // The child's transform applies first and the parent's to its result: the red offset is 10 * 1
    // + 100 = 110.
    rt::ColorTransform all = child->concatenatedColorTransform();
    EXPECT_EQ(all.redMultiplier, 0.5);
    EXPECT_EQ(all.redOffset, 110);
    EXPECT_EQ(all.alphaMultiplier, 0.5);
    // On opaque black, red is 0 * 0.5 + 110 = 0x6E, and alpha is 255 * 0.5 = 127.5, rounded up to
    // 0x80.
    EXPECT_EQ(all.apply(0xFF000000), 0x806E0000u);
}

TEST(DisplayObject, Children) {
    auto c = std::make_shared<rt::Sprite>();
    auto a = std::make_shared<rt::Sprite>();
    auto b = std::make_shared<rt::Sprite>();
    auto d = std::make_shared<rt::Sprite>();
    a->setName("a");
    b->setName("b");
    d->setName("d");
    c->addChild(a);
    c->addChild(b);
    c->addChildAt(d, 1);
    auto names = [&] {
        std::string s;
        for (auto& k : c->children()) s += k->name();
        return s;
    };
    EXPECT_EQ(names(), "adb");
    EXPECT_EQ(c->numChildren(), 3);
    EXPECT_EQ(c->getChildAt(1), d);
    EXPECT_EQ(c->getChildByName("b"), b);
    EXPECT_EQ(c->getChildByName("zz"), nullptr);
    EXPECT_EQ(c->getChildIndex(*b), 2);
    c->setChildIndex(*b, 0);
    EXPECT_EQ(names(), "bad");
    c->addChild(b);  // re-adding moves to the top
    EXPECT_EQ(names(), "adb");
    c->swapChildren(*a, *b);
    EXPECT_EQ(names(), "bda");
    EXPECT_TRUE(c->contains(a.get()));
    // A container counts as containing itself.
    EXPECT_TRUE(c->contains(c.get()));
    EXPECT_EQ(a->parent(), c.get());

    auto other = std::make_shared<rt::Sprite>();
    other->addChild(a);  // moves it
    EXPECT_EQ(names(), "bd");
    EXPECT_EQ(a->parent(), other.get());

    EXPECT_EQ(c->removeChildAt(0), b);
    EXPECT_EQ(b->parent(), nullptr);
    c->addChild(b);
    c->addChild(a);
    // The order is d, b, a by now, a having been taken back from other. The argument is the first
    // index to go, so d stays.
    c->removeChildren(1);
    EXPECT_EQ(names(), "d");
    c->removeChildren();
    EXPECT_EQ(c->numChildren(), 0);
    c->removeChildren();  // nothing to remove: fine

    // c is empty here, so even index 0 is out of range, and a is not a child that could be
    // removed.
    EXPECT_THROW(c->getChildAt(0), std::out_of_range);
    EXPECT_THROW(c->addChildAt(a, 5), std::out_of_range);
    EXPECT_THROW(c->removeChild(*a), std::invalid_argument);
    c->addChild(a);
    EXPECT_THROW(a->addChild(c), std::invalid_argument) << "a container inside its own child";
    EXPECT_THROW(c->addChild(c), std::invalid_argument);
}

TEST(DisplayObject, ChildrenOutliveAParentThatGoes) {
    auto child = std::make_shared<rt::Sprite>();
    {
        auto parent = std::make_shared<rt::Sprite>();
        parent->addChild(child);
    }
    // parent() gives a plain pointer, so a parent that is destroyed has to clear it in its
    // children, or this would be left dangling.
    EXPECT_EQ(child->parent(), nullptr);
}

TEST(DisplayObject, SharedFromThis) {
    auto s = std::make_shared<rt::Sprite>();
    rt::Sprite* raw = s.get();
    EXPECT_EQ(rt::sharedFrom(raw), s);
    std::weak_ptr<rt::Sprite> w = rt::weakFrom(raw);
    EXPECT_EQ(w.lock(), s);
    EXPECT_EQ(raw->sharedAs<rt::DisplayObject>(), s);
    // An object on the stack has no shared owner; the helper then gives null, where
    // shared_from_this would throw.
    rt::Sprite onStack;
    EXPECT_EQ(rt::sharedFrom(&onStack), nullptr);
}

using StageEvents = RuntimeTest;

TEST_F(StageEvents, AddedAndRemovedFromStageReachTheWholeSubtreeParentsFirst) {
    std::vector<std::string> log;
    auto a = std::make_shared<rt::Sprite>();
    auto b = std::make_shared<rt::Sprite>();
    a->setName("a");
    b->setName("b");
    a->addChild(b);
    for (rt::Sprite* o : {a.get(), b.get()}) {
        // o is captured as a plain pointer: a shared one, kept in the object's own listener, would
        // stop the object from ever being freed.
        o->addEventListener(rt::Event::ADDED_TO_STAGE, [&log, o](rt::Event&) {
            log.push_back("added " + o->name());
            EXPECT_TRUE(o->onStage());
        });
        o->addEventListener(rt::Event::REMOVED_FROM_STAGE,
                            [&log, o](rt::Event&) { log.push_back("removed " + o->name()); });
    }
    // off is not on the stage, so joining it sends nothing. Both events come later, when off
    // itself is added and takes its whole subtree along.
    auto off = std::make_shared<rt::Sprite>();
    off->addChild(a);
    EXPECT_TRUE(log.empty());
    stage.addChild(off);
    EXPECT_EQ(b->stage(), &stage);
    stage.removeChild(*off);
    EXPECT_EQ(b->stage(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"added a", "added b", "removed a", "removed b"}));
}

}  // namespace
