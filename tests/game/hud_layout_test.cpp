// The game screen's top row with an order running and a friend visiting: the fever button,
// the order strip and the picture-book button side by side, the visitor's greeting clear of
// all three, so nothing the player reads or presses lies under another control. And the
// visitor once it has greeted: a tap makes it hop and speak again.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/screen_parts.h"
#include "order_fixture.h"
#include "pieces/chara.h"
#include "pieces/hud_controls.h"
#include "pieces/placed_buttons.h"
#include "popups/order_views.h"
#include "render/render.h"
#include "rt/runtime.h"
#include "shell/main.h"

namespace {

using order_test::OrderGame;

// The drawn bounds of an object on the stage; empty when it is missing or hidden.
rt::Rectangle onStage(const rt::DisplayObject* o) {
    if (!o || !o->visible() || !o->stage()) return {};
    return o->getBounds(o->stage());
}

// Where a button is seen and pressed: its face and its hit box (a glow around it is
// neither).
rt::Rectangle buttonBox(const rt::DisplayObject* face, const PlacedButton& button) {
    rt::Rectangle box = onStage(face);
    if (button.dummy && button.stage()) box = box.unionWith(button.dummy->getBounds(button.stage()));
    return box;
}

bool overlap(const rt::Rectangle& a, const rt::Rectangle& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string show(const rt::Rectangle& r) {
    std::ostringstream out;
    out << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
    return out.str();
}

class VisitorAndStrip : public OrderGame {
protected:
    // Text measured with the shipped font, as the binary measures it.
    VisitorAndStrip() {
        configure = [](rt::VirtualPlatform& p) {
            render::installRenderServices(p.services, rt::defaultAssetDir());
        };
    }
    // An order of three lines running for customer 2, customer 1 a friend, and the half
    // hour of play coming up in five seconds: the friend walks in and greets.
    MainScene& withVisitor() {
        MainScene& s = enter({{"orderFlg", I(1)},
                              {"orderCharaNo", I(2)},
                              {"orderKinoko1Rank", I(2)},
                              {"orderKinoko1Max", I(2)},
                              {"orderKinoko2Rank", I(3)},
                              {"orderKinoko2Max", I(1)},
                              {"orderKinoko3Rank", I(4)},
                              {"orderKinoko3Max", I(1)},
                              {"orderHousyuu", D(5000)},
                              {"orderMessageNo", I(1)},
                              {"feverInterval", I(0)},
                              {"playTime", I(1795)},
                              {"orderCharaFriendPoint", L({0, 8, 0, 0, 0, 0})}});
        EXPECT_TRUE(s.orderSyousaiWaku);
        return s;
    }
    // Steps until the visitor's bubble stands open (its art at full size).
    void untilGreeting(MainScene& s) {
        ASSERT_LE(
            stepUntil([&] { return s.orderCharaEvent == 4 && s.orderCharaFukidashi->currentFrame() >= 9; },
                      600),
            600);
    }
};

TEST_F(VisitorAndStrip, TheStripAndTheGreetingLieClearOfTheFeverAndBookButtons) {
    MainScene& s = withVisitor();
    ASSERT_NO_FATAL_FAILURE(untilGreeting(s));
    ASSERT_TRUE(s.feverButton->visible());
    const rt::Rectangle fever = buttonBox(s.feverButton->waku.get(), *s.feverButton),
                        book = buttonBox(s.zukanButton.get(), *s.zukanButton),
                        strip = onStage(s.orderSyousaiWaku.get()),
                        greeting = onStage(s.orderCharaFukidashi->mc.get()),
                        visitor = onStage(s.orderChara.get());
    SCOPED_TRACE("fever " + show(fever) + " book " + show(book) + " strip " + show(strip) + " greeting " +
                 show(greeting) + " visitor " + show(visitor));
    for (const rt::Rectangle* r : {&fever, &book, &strip, &greeting}) ASSERT_FALSE(r->isEmpty());
    EXPECT_FALSE(overlap(strip, fever));
    EXPECT_FALSE(overlap(strip, book));
    EXPECT_FALSE(overlap(greeting, fever));
    EXPECT_FALSE(overlap(greeting, book));
    EXPECT_FALSE(overlap(greeting, strip));
    EXPECT_FALSE(overlap(greeting, visitor)) << "the visitor speaks beside itself, not over itself";
    EXPECT_GE(greeting.x, 0);
    EXPECT_LE(greeting.x + greeting.width, 640);
    // The greeting's text stands whole inside the bubble.
    const rt::TextField& text = *s.orderCharaFukidashi->fukidashiText;
    EXPECT_FALSE(text.text().empty());
    EXPECT_LE(text.textWidth(), text.boxWidth() - 2 * rt::TextField::kGutter + 0.5) << text.text();
    EXPECT_LE(text.textHeight(), text.boxHeight() - 2 * rt::TextField::kGutter + 0.5) << text.text();

    // The fever video button, when the cool-down offers it, stands clear of the strip and
    // of the visitor.
    s.feverDougaButton->setVisible(true);
    s.feverDougaButton->gotoAndStop(24);
    const rt::Rectangle video = onStage(s.feverDougaButton.get());
    SCOPED_TRACE("video " + show(video));
    EXPECT_FALSE(overlap(video, strip));
    EXPECT_FALSE(overlap(video, visitor));
    EXPECT_FALSE(overlap(video, greeting));
    EXPECT_GE(video.x, 0);
}

// Once its greeting has gone, a tap on the visitor at rest makes it hop and say one of its
// five remarks; taps while it hops or speaks do nothing more.
TEST_F(VisitorAndStrip, ATapAfterTheGreetingHopsAndSpeaks) {
    MainScene& s = withVisitor();
    ASSERT_NO_FATAL_FAILURE(untilGreeting(s));
    const int customer = s.orderChara->orderCharaNo;
    ASSERT_EQ(customer, 1);
    ASSERT_LE(stepUntil([&] { return s.orderCharaFukidashi->currentFrame() == 2; }, 200), 200)
        << "the greeting ends";
    step(5);
    ASSERT_EQ(s.orderChara->currentFrame(), 1) << "at rest";
    const int before = played("se_chara");
    // The holder is what a finger on the character finds (the character itself takes no
    // input), the visitor's as the shelf characters'.
    for (const char* holder : {"orderChara", "chara1", "chara5"}) {
        const rt::Point c = centreOf(holder);
        const rt::InteractiveObject* target = rt::findPointerTarget(stage(), c.x, c.y);
        EXPECT_EQ(target, find(holder))
            << holder << " is not what a tap on it finds: " << (target ? target->name() : "nothing");
    }

    tap("orderChara");
    step();
    EXPECT_EQ(played("se_chara"), before + 1);
    EXPECT_GT(s.orderChara->currentFrame(), 1) << "it hops";
    EXPECT_GE(s.orderCharaFukidashi->currentFrame(), 3) << "it speaks";
    EXPECT_TRUE(s.orderCharaFukidashi->visible());
    std::vector<std::string> remarks;
    for (int c = 15; c <= 19; ++c) remarks.push_back(orderviews::irainushiText(customer, c));
    EXPECT_NE(std::find(remarks.begin(), remarks.end(), s.orderCharaFukidashi->fukidashiText->text()),
              remarks.end())
        << s.orderCharaFukidashi->fukidashiText->text();

    // While it speaks, another tap does nothing.
    tap("orderChara");
    step();
    EXPECT_EQ(played("se_chara"), before + 1);

    // And once that remark has gone too, it answers again.
    ASSERT_LE(
        stepUntil(
            [&] { return s.orderCharaFukidashi->currentFrame() == 2 && s.orderChara->currentFrame() == 1; },
            200),
        200);
    tap("orderChara");
    step();
    EXPECT_EQ(played("se_chara"), before + 2);
}

}  // namespace

namespace {

// A shelf character tapped says its word in a bubble that shows itself and stands over the
// top row (the order strip included), not under it.
TEST_F(VisitorAndStrip, AShelfCharacterTappedSpeaksOverTheTopRow) {
    MainScene& s = withVisitor();
    step(10);
    ASSERT_TRUE(s.charaFukidashi[1] && s.orderSyousaiWaku);
    tap("chara1");
    step(8);
    CharaFukidashi& bubble = *s.charaFukidashi[1];
    EXPECT_TRUE(bubble.visible());
    EXPECT_GE(bubble.currentFrame(), 3);
    EXPECT_FALSE(bubble.fukidashiText->text().empty());
    rt::DisplayObjectContainer* layer = bubble.parent();
    ASSERT_EQ(layer, s.orderSyousaiWaku->parent());
    EXPECT_GT(layer->getChildIndex(bubble), layer->getChildIndex(*s.orderSyousaiWaku));
    EXPECT_GT(layer->getChildIndex(bubble), layer->getChildIndex(*s.feverButton));
    EXPECT_LE(stepUntil([&] { return !bubble.visible(); }, 120), 120) << "and it goes by itself";
}

}  // namespace

namespace {

// While a fever runs with an order, the time left shows between the picture book and the
// fever button, and the order strip, dipped below it, leaves it whole.
TEST_F(VisitorAndStrip, TheFeverTimeLeftStandsClearOfTheDippedStripAndTheButtons) {
    MainScene& s = withVisitor();
    step(2);
    tap("feverButton");
    ASSERT_LE(stepUntil([&] { return s.feverNokoriMC && s.feverNokoriMC->currentFrame() == 14; }, 400), 400);
    step(2);
    ASSERT_TRUE(s.orderSyousaiWaku);
    const rt::Rectangle timeLeft = onStage(s.feverNokoriMC.get()), strip = onStage(s.orderSyousaiWaku.get()),
                        fever = buttonBox(s.feverButton->waku.get(), *s.feverButton),
                        book = buttonBox(s.zukanButton.get(), *s.zukanButton);
    SCOPED_TRACE("time left " + show(timeLeft) + " strip " + show(strip) + " fever " + show(fever) +
                 " book " + show(book));
    ASSERT_FALSE(timeLeft.isEmpty());
    EXPECT_GT(s.orderSyousaiWaku->y(), 205 + 60) << "the strip has dipped";
    EXPECT_FALSE(overlap(timeLeft, strip));
    EXPECT_FALSE(overlap(timeLeft, fever));
    EXPECT_FALSE(overlap(timeLeft, book));
}

}  // namespace
