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

TEST(ChangeStamps, EveryChangeToHowAnObjectDrawsStampsItAndItsAncestors) {
    struct Case {
        const char* what;
        std::function<rt::DisplayObject&(Tree&)> change;  // returns the object changed
    };
    const std::vector<Case> cases = {
        {"x",
         [](Tree& t) -> rt::DisplayObject& {
             t.leaf->setX(3);
             return *t.leaf;
         }},
        {"y",
         [](Tree& t) -> rt::DisplayObject& {
             t.leaf->setY(3);
             return *t.leaf;
         }},
        {"scale",
         [](Tree& t) -> rt::DisplayObject& {
             t.leaf->setScale(2);
             return *t.leaf;
         }},
        {"scaleX",
         [](Tree& t) -> rt::DisplayObject& {
             t.leaf->setScaleX(-1);
             return *t.leaf;
         }},
        {"scaleY",
         [](Tree& t) -> rt::DisplayObject& {
             t.leaf->setScaleY(0.5);
             return *t.leaf;
         }},
        {"rotation",
         [](Tree& t) -> rt::DisplayObject& {
             t.leaf->setRotation(30);
             return *t.leaf;
         }},
        {"matrix",
         [](Tree& t) -> rt::DisplayObject& {
             t.leaf->setMatrix({1, 0, 0.3, 1, 0, 0});
             return *t.leaf;
         }},
        {"alpha",
         [](Tree& t) -> rt::DisplayObject& {
             t.leaf->setAlpha(0.5);
             return *t.leaf;
         }},
        {"visible",
         [](Tree& t) -> rt::DisplayObject& {
             t.leaf->setVisible(false);
             return *t.leaf;
         }},
        {"colour",
         [](Tree& t) -> rt::DisplayObject& {
             rt::ColorTransform ct;
             ct.redMultiplier = 0.5;
             t.leaf->setColorTransform(ct);
             return *t.leaf;
         }},
        {"graphics",
         [](Tree& t) -> rt::DisplayObject& {
             t.leaf->graphics().drawCircle(0, 0, 4);
             return *t.leaf;
         }},
        {"graphics cleared",
         [](Tree& t) -> rt::DisplayObject& {
             t.leaf->graphics().clear();
             return *t.leaf;
         }},
        {"text",
         [](Tree& t) -> rt::DisplayObject& {
             t.text->setText("きのこ");
             return *t.text;
         }},
        {"bitmap data",
         [](Tree& t) -> rt::DisplayObject& {
             t.bitmap->setBitmapData(std::make_shared<rt::BitmapData>(2, 2));
             return *t.bitmap;
         }},
        {"mask",
         [](Tree& t) -> rt::DisplayObject& {
             t.leaf->setMask(t.other);
             return *t.leaf;
         }},
        {"child added",
         [](Tree& t) -> rt::DisplayObject& {
             t.mid->addChild(std::make_shared<rt::Shape>());
             return *t.mid;
         }},
        {"child removed",
         [](Tree& t) -> rt::DisplayObject& {
             t.mid->removeChild(*t.other);
             return *t.mid;
         }},
        {"children removed",
         [](Tree& t) -> rt::DisplayObject& {
             t.mid->removeChildren();
             return *t.mid;
         }},
        {"child index",
         [](Tree& t) -> rt::DisplayObject& {
             t.mid->setChildIndex(*t.leaf, 1);
             return *t.mid;
         }},
        {"children swapped",
         [](Tree& t) -> rt::DisplayObject& {
             t.mid->swapChildrenAt(0, 1);
             return *t.mid;
         }},
        {"moved in",
         [](Tree& t) -> rt::DisplayObject& {
             t.mid->addChild(t.sibling);
             return *t.mid;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t;
        const uint64_t seen = rt::DisplayObject::closeChangeEpoch();
        rt::DisplayObject& changed = c.change(t);
        EXPECT_GT(changed.changeStamp(), seen);
        EXPECT_GT(changed.treeChangeStamp(), seen);
        EXPECT_GT(t.mid->treeChangeStamp(), seen);
        EXPECT_GT(t.root->treeChangeStamp(), seen);
        // The root itself and the untouched do not change (but for the one taken off it).
        if (c.what != std::string("moved in")) {
            EXPECT_LE(t.root->changeStamp(), seen);
            EXPECT_LE(t.sibling->treeChangeStamp(), seen);
        }
    }
}

TEST(ChangeStamps, SettingWhatAlreadyIsStampsNothing) {
    Tree t;
    t.leaf->setPosition(5, 6);
    t.leaf->setScale(2);
    t.leaf->setRotation(10);
    t.leaf->setAlpha(0.5);
    const uint64_t seen = rt::DisplayObject::closeChangeEpoch();
    t.leaf->setPosition(5, 6);
    t.leaf->setScale(2);
    t.leaf->setRotation(370);  // the same turn
    t.leaf->setAlpha(0.5);
    t.leaf->setVisible(true);
    t.leaf->setColorTransform(t.leaf->colorTransform());
    t.mid->setChildIndex(*t.leaf, 0);
    EXPECT_LE(t.leaf->changeStamp(), seen);
    EXPECT_LE(t.root->treeChangeStamp(), seen);
}

TEST(ChangeStamps, ASecondChangeInOneEpochStillReachesANewParent) {
    Tree t;
    rt::DisplayObject::closeChangeEpoch();
    t.leaf->setX(1);  // stamps leaf, mid and root in this epoch
    t.mid->removeChild(*t.leaf);
    auto elsewhere = std::make_shared<rt::Sprite>();
    auto top = std::make_shared<rt::Sprite>();
    top->addChild(elsewhere);
    const uint64_t seen = rt::DisplayObject::closeChangeEpoch();
    elsewhere->addChild(t.leaf);
    t.leaf->setX(2);
    EXPECT_GT(elsewhere->treeChangeStamp(), seen);
    EXPECT_GT(top->treeChangeStamp(), seen);
}

}  // namespace
