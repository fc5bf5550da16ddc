// Name paths: the first name depth-first over the stage in display order, the rest direct
// children, and the centre of the object's bounds on the stage.
#include <gtest/gtest.h>

#include "rt/name_path.h"
#include "rt/runtime.h"
#include "rt/sprite.h"
#include "rt/stage.h"
#include "rt/virtual_platform.h"

namespace {

// Draws the rectangle from the sprite's own origin, so x and y alone decide where its corner lands
// in the parent. The filled shape is what gives the sprite bounds for the centre tests to measure.
std::shared_ptr<rt::Sprite> box(const std::string& name, double x, double y, double w, double h) {
    auto s = std::make_shared<rt::Sprite>();
    s->setName(name);
    s->setX(x);
    s->setY(y);
    s->graphics().beginFill(0xff0000);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

// The stage is a reference into the runtime, so the runtime has to be declared first: members are
// initialised in the order they are declared.
class NamePath : public ::testing::Test {
protected:
    rt::Runtime runtime{rt::makeVirtualServices()};
    rt::Stage& stage = runtime.stage();
};

TEST_F(NamePath, TheFirstNameIsFoundDepthFirstInDisplayOrder) {
    // stage: [a: [deep: [target#1]], target#2, footer#1: [], footer#2: [orderButton]]
    auto a = box("a", 0, 0, 10, 10);
    auto deep = box("deep", 0, 0, 10, 10);
    auto first = box("target", 0, 0, 10, 10);
    deep->addChild(first);
    a->addChild(deep);
    stage.addChild(a);
    auto second = box("target", 0, 0, 10, 10);
    stage.addChild(second);
    auto emptyFooter = box("footer", 0, 0, 10, 10);
    stage.addChild(emptyFooter);
    auto footer = box("footer", 100, 200, 10, 10);
    auto order = box("orderButton", 20, 30, 40, 60);
    footer->addChild(order);
    stage.addChild(footer);
    // Hidden before any lookup, so the first two expectations also show that the plain search does
    // not look at visibility.
    first->setVisible(false);

    EXPECT_EQ(rt::findByNamePath(stage, "target"), first.get()) << "before a later sibling, hidden or not";
    EXPECT_EQ(rt::findByNamePath(stage, "a.deep.target"), first.get());
    EXPECT_EQ(rt::findByNamePath(stage, "footer"), emptyFooter.get());
    EXPECT_EQ(rt::findByNamePath(stage, "footer.orderButton"), order.get())
        << "the first footer whose children resolve";
    // Only the first name of a path is searched for at depth, so "a.target" fails although a
    // target lies two levels below a. An empty part at the start, middle or end of the path makes
    // the whole path fail.
    for (const char* none :
         {"", "a.target", "orderButton.footer", "nobody", "a..deep", ".a", "a.", "footer.x"}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(rt::findByNamePath(stage, none), nullptr);
    }
}

TEST_F(NamePath, TheShownSearchPassesOverWhatAPlayerCannotSee) {
    // stage: [card#1 (hidden): [ok], panel: [card#2: [ok (hidden)]], under: [card: [ok]], card#3: [ok]]
    auto hiddenCard = box("card", 0, 0, 10, 10);
    auto okOfHidden = box("ok", 0, 0, 10, 10);
    hiddenCard->addChild(okOfHidden);
    hiddenCard->setVisible(false);
    stage.addChild(hiddenCard);
    auto panel = box("panel", 0, 0, 10, 10);
    auto shownCard = box("card", 0, 0, 10, 10);
    auto hiddenOk = box("ok", 0, 0, 10, 10);
    hiddenOk->setVisible(false);
    shownCard->addChild(hiddenOk);
    panel->addChild(shownCard);
    stage.addChild(panel);
    auto under = box("under", 0, 0, 10, 10);
    auto underCard = box("card", 0, 0, 10, 10);
    underCard->addChild(box("ok", 0, 0, 10, 10));
    under->addChild(underCard);
    stage.addChild(under);
    auto lastCard = box("card", 50, 60, 10, 10);
    auto ok = box("ok", 10, 20, 20, 40);
    lastCard->addChild(ok);
    stage.addChild(lastCard);

    EXPECT_EQ(rt::findByNamePath(stage, "card.ok"), okOfHidden.get()) << "the plain search takes hidden ones";
    // The card in the panel drops out because its ok is hidden. The cards in under and on the
    // stage both resolve, and the one added to the stage last wins, the reverse of the plain
    // search's order.
    EXPECT_EQ(rt::findShownByNamePath(stage, "card.ok"), ok.get())
        << "hidden ones passed over, and of the shown the one drawn on top";
    const auto at = rt::shownNamePathCentre(stage, "card.ok");
    ASSERT_TRUE(at);
    // The card's place plus the child's place plus half the child's size: 50 + 10 + 20 / 2 = 70
    // across and 60 + 20 + 40 / 2 = 100 down.
    EXPECT_DOUBLE_EQ(at->x, 70);
    EXPECT_DOUBLE_EQ(at->y, 100);
    lastCard->setVisible(false);
    EXPECT_EQ(rt::findShownByNamePath(stage, "card.ok"), underCard->getChildByName("ok").get());
    // Hiding the two parents is enough: the cards inside them keep their own visible flag, yet no
    // longer count as shown.
    under->setVisible(false);
    panel->setVisible(false);
    EXPECT_EQ(rt::findShownByNamePath(stage, "card.ok"), nullptr);
    EXPECT_FALSE(rt::shownNamePathCentre(stage, "card"));
}

TEST_F(NamePath, TheCentreIsOfTheBoundsOnTheStage) {
    auto footer = box("footer", 100, 200, 10, 10);
    footer->setScaleX(2);
    auto order = box("orderButton", 20, 30, 40, 60);
    footer->addChild(order);
    stage.addChild(footer);
    auto p = rt::namePathCentre(stage, "footer.orderButton");
    ASSERT_TRUE(p);
    // The parent's scale applies to the child's offset and to its half width: 100 + 2 * 40 = 180.
    // The vertical axis is unscaled, so y is 200 + 30 + 30 = 260.
    EXPECT_DOUBLE_EQ(p->x, 100 + 2 * (20 + 20));
    EXPECT_DOUBLE_EQ(p->y, 200 + 30 + 30);
    // A path that finds nothing gives an empty result, not a point at zero.
    EXPECT_FALSE(rt::namePathCentre(stage, "cell_3"));
    // Off the stage there is no centre to give.
    rt::Sprite loose;
    EXPECT_FALSE(rt::stageCentre(loose));
}

}  // namespace
