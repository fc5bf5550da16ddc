// Change stamps: every change to how an object draws stamps it and its ancestors' trees
// with the open epoch, and nothing else does; a renderer that closed the epoch before the
// change sees the change's tree, and only that tree, as changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/bitmap.h"
#include "rt/sprite.h"
#include "rt/text_field.h"

namespace {

// root holds mid and sibling; mid holds leaf, other, text and bitmap, at indexes 0 to 3. Each part
// has its own shared pointer here, so one that is taken out of its parent stays alive to be
// examined. The leaf is drawn in the constructor, which puts those stamps before the epoch a test
// closes.
struct Tree {
    std::shared_ptr<rt::Sprite> root = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> mid = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Shape> leaf = std::make_shared<rt::Shape>();
    std::shared_ptr<rt::Shape> sibling = std::make_shared<rt::Shape>();  // beside mid
    std::shared_ptr<rt::Shape> other = std::make_shared<rt::Shape>();    // second child of mid
    std::shared_ptr<rt::TextField> text = std::make_shared<rt::TextField>();
    std::shared_ptr<rt::Bitmap> bitmap = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(4, 4));

    Tree() {
        root->addChild(mid);
        root->addChild(sibling);
        mid->addChild(leaf);
        mid->addChild(other);
        mid->addChild(text);
        mid->addChild(bitmap);
        leaf->graphics().beginFill(0xFF0000);
        leaf->graphics().drawRect(0, 0, 10, 10);
    }
};

// One of the tree's objects, as the object a change is to.
template <auto member>
rt::DisplayObject& part(Tree& t) {
    // The pointer to member is a template argument, so each part<...> is a plain function that
    // fits Case::changed and picks its object from whichever Tree it is given.
    return *(t.*member);
}

TEST(ChangeStamps, EveryChangeToHowAnObjectDrawsStampsItAndItsAncestors) {
    struct Case {
        const char* what;
        rt::DisplayObject& (*changed)(Tree&);  // the object the change is to
        std::function<void(Tree&)> change;
    };
    const std::vector<Case> cases = {
        {"x", part<&Tree::leaf>, [](Tree& t) { t.leaf->setX(3); }},
        {"y", part<&Tree::leaf>, [](Tree& t) { t.leaf->setY(3); }},
        {"scale", part<&Tree::leaf>, [](Tree& t) { t.leaf->setScale(2); }},
        {"scaleX", part<&Tree::leaf>, [](Tree& t) { t.leaf->setScaleX(-1); }},
        {"scaleY", part<&Tree::leaf>, [](Tree& t) { t.leaf->setScaleY(0.5); }},
        {"rotation", part<&Tree::leaf>, [](Tree& t) { t.leaf->setRotation(30); }},
        {"matrix", part<&Tree::leaf>,
         [](Tree& t) {
             t.leaf->setMatrix({1, 0, 0.3, 1, 0, 0});
         }},
        {"alpha", part<&Tree::leaf>, [](Tree& t) { t.leaf->setAlpha(0.5); }},
        {"visible", part<&Tree::leaf>, [](Tree& t) { t.leaf->setVisible(false); }},
        {"colour", part<&Tree::leaf>,
         [](Tree& t) {
             rt::ColorTransform ct;
             ct.redMultiplier = 0.5;
             t.leaf->setColorTransform(ct);
         }},
        {"graphics", part<&Tree::leaf>, [](Tree& t) { t.leaf->graphics().drawCircle(0, 0, 4); }},
        {"graphics cleared", part<&Tree::leaf>, [](Tree& t) { t.leaf->graphics().clear(); }},
        {"text", part<&Tree::text>, [](Tree& t) { t.text->setText("きのこ"); }},
        {"bitmap data", part<&Tree::bitmap>,
         [](Tree& t) { t.bitmap->setBitmapData(std::make_shared<rt::BitmapData>(2, 2)); }},
        {"mask", part<&Tree::leaf>, [](Tree& t) { t.leaf->setMask(t.other); }},
        {"child added", part<&Tree::mid>, [](Tree& t) { t.mid->addChild(std::make_shared<rt::Shape>()); }},
        {"child removed", part<&Tree::mid>, [](Tree& t) { t.mid->removeChild(*t.other); }},
        {"children removed", part<&Tree::mid>, [](Tree& t) { t.mid->removeChildren(); }},
        {"child index", part<&Tree::mid>, [](Tree& t) { t.mid->setChildIndex(*t.leaf, 1); }},
        {"children swapped", part<&Tree::mid>, [](Tree& t) { t.mid->swapChildrenAt(0, 1); }},
        {"moved in", part<&Tree::mid>, [](Tree& t) { t.mid->addChild(t.sibling); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each case, since some changes take away what others need: "children
        // removed" empties mid, for one.
        Tree t;
        // Stamps made while building the tree are at or below the value returned here, so a stamp
        // above it can only come from the change that follows.
        const uint64_t seen = rt::DisplayObject::closeChangeEpoch();
        c.change(t);
        const rt::DisplayObject& changed = c.changed(t);
        EXPECT_GT(changed.changeStamp(), seen);
        EXPECT_GT(changed.treeChangeStamp(), seen);
        // For a change to leaf, text or bitmap this shows the stamp climbing to the parent; for a
        // change to mid itself it repeats the check above.
        EXPECT_GT(t.mid->treeChangeStamp(), seen);
        EXPECT_GT(t.root->treeChangeStamp(), seen);
        // The root itself and the untouched do not change (but for the one taken off it).
        if (c.what != std::string("moved in")) {
            // Own stamp and tree stamp part ways here: the root's tree stamp rose, its own did
            // not. sibling, which lies beside mid, shows that stamps travel up and not sideways.
            EXPECT_LE(t.root->changeStamp(), seen);
            EXPECT_LE(t.sibling->treeChangeStamp(), seen);
        }
    }
}

TEST(ChangeStamps, SettingWhatAlreadyIsStampsNothing) {
    Tree t;
    // These give the leaf its values before the epoch closes, so that the same calls below have
    // nothing left to alter.
    t.leaf->setPosition(5, 6);
    t.leaf->setScale(2);
    t.leaf->setRotation(10);
    t.leaf->setAlpha(0.5);
    const uint64_t seen = rt::DisplayObject::closeChangeEpoch();
    t.leaf->setPosition(5, 6);
    t.leaf->setScale(2);
    t.leaf->setRotation(370);  // the same turn
    t.leaf->setAlpha(0.5);
    // No earlier call set these: the leaf is visible from the start, carries the colour transform
    // it is handed back, apart from nothing new, and has been mid's child 0 since the tree was
    // built.
    t.leaf->setVisible(true);
    t.leaf->setColorTransform(t.leaf->colorTransform());
    t.mid->setChildIndex(*t.leaf, 0);
    EXPECT_LE(t.leaf->changeStamp(), seen);
    // The root's tree stamp also covers the call on mid, as a stamp there would have climbed to
    // the root.
    EXPECT_LE(t.root->treeChangeStamp(), seen);
}

// An object already stamped under one parent moves to another chain, and both the new parent and
// the sprite above it must show as changed.
TEST(ChangeStamps, ASecondChangeInOneEpochStillReachesANewParent) {
    Tree t;
    rt::DisplayObject::closeChangeEpoch();
    t.leaf->setX(1);  // stamps leaf, mid and root in this epoch
    // leaf leaves mid carrying its stamps and later joins ancestors that had no part in the change
    // that set them.
    t.mid->removeChild(*t.leaf);
    auto elsewhere = std::make_shared<rt::Sprite>();
    auto top = std::make_shared<rt::Sprite>();
    top->addChild(elsewhere);
    // elsewhere was put into top before this point, so that step cannot account for a stamp above
    // seen; only the two calls below can.
    const uint64_t seen = rt::DisplayObject::closeChangeEpoch();
    elsewhere->addChild(t.leaf);
    t.leaf->setX(2);
    EXPECT_GT(elsewhere->treeChangeStamp(), seen);
    EXPECT_GT(top->treeChangeStamp(), seen);
}

}  // namespace
