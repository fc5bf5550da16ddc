// Display helpers on small trees: input switches, clip walks, stage points and tints.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <variant>
#include <vector>

#include "rt/movie_clip.h"
#include "rt/runtime.h"
#include "rt/sprite.h"
#include "rt/text_field.h"
#include "util/my_util.h"
#include "util/sutility.h"
#include "util/tutility.h"
#include "util/utility.h"
#include "util_fixture.h"

namespace {

// Gives the clip several frames so that a step has somewhere to go and shows in currentFrame().
// The wrap test asks for 3 so that it reaches the end quickly.
std::shared_ptr<rt::MovieClip> clip(int frames = 5) {
    auto c = std::make_shared<rt::MovieClip>();
    c->setTotalFrames(frames);
    return c;
}

// The filled rectangle gives the sprite an area the pointer can land on: a 100 by 100 box is what
// the pointer search finds at (50, 50).
std::shared_ptr<rt::Sprite> box(double w, double h) {
    auto s = std::make_shared<rt::Sprite>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, w, h);
    return s;
}

// A clip holding a plain sprite holding a clip holding a clip, and a shape beside them.
struct Tree {
    // The tree holds a shared reference to each node, so a test can still read a node whatever a
    // helper does to the parent links.
    std::shared_ptr<rt::MovieClip> top = clip();
    std::shared_ptr<rt::Sprite> plain = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::MovieClip> middle = clip();
    std::shared_ptr<rt::MovieClip> deep = clip();
    std::shared_ptr<rt::Shape> shape = std::make_shared<rt::Shape>();
    Tree() {
        top->addChild(plain);
        top->addChild(shape);
        plain->addChild(middle);
        middle->addChild(deep);
    }
    // Parents come before children, and the plain sprite and the shape are left out because they
    // have no playhead. The pointers are borrowed: they hold only as long as the Tree does.
    std::vector<rt::MovieClip*> clips() const { return {top.get(), middle.get(), deep.get()}; }
};

class DisplayHelpers : public util_test::UtilTest {};

TEST_F(DisplayHelpers, StopAllClipsReachesClipsBelowAPlainContainer) {
    Tree t;
    // Set playing first, so that the stopped state checked below can only come from the helper.
    for (auto* c : t.clips()) c->play();
    Tutility::_stopAllClips(*t.top);
    for (auto* c : t.clips()) EXPECT_FALSE(c->isPlaying());

    Tutility::_playAllClips(*t.plain);  // a plain sprite: only the clips below it
    EXPECT_FALSE(t.top->isPlaying());
    EXPECT_TRUE(t.middle->isPlaying());
    EXPECT_TRUE(t.deep->isPlaying());
}

TEST_F(DisplayHelpers, AClipThatLeavesDuringTheWalkIsStillWalkedSafely) {
    // An effect whose frame 2 takes it off its owner, as finished effects do.
    auto owner = clip();
    auto effect = clip();
    auto spark = clip();
    effect->addChild(spark);
    owner->addChild(effect);
    rt::MovieClip* raw = effect.get();
    // The script holds a raw pointer on purpose. A shared one would make the clip own itself
    // through its own script, and the weak pointer below would never expire.
    effect->addFrameScript(2, [raw] { raw->parent()->removeChild(*raw); });
    std::weak_ptr<rt::MovieClip> watch = effect;
    // From here the owner's child list holds the last lasting reference, so the removal in the
    // script would destroy the clip in mid-walk unless the walk keeps one of its own.
    effect.reset();
    // This steps the effect from frame 1 to 2, which runs the script and detaches it. The walk
    // must still go down to the spark, then let go of the effect, or it would not have expired
    // below.
    Sutility::childStart(*owner);
    EXPECT_EQ(owner->numChildren(), 0);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(spark->currentFrame(), 2);  // the walk finished the clip it had started on
}

TEST_F(DisplayHelpers, ChildStartAndStopLeaveTheClipItself) {
    Tree t;
    // A known start: with everything stopped on frame 1, whatever plays or stands on frame 2
    // afterwards was moved by childStart.
    Tutility::_stopAllClips(*t.top);
    Sutility::childStart(*t.top);
    EXPECT_FALSE(t.top->isPlaying());
    EXPECT_EQ(t.top->currentFrame(), 1);
    EXPECT_TRUE(t.middle->isPlaying());
    EXPECT_EQ(t.middle->currentFrame(), 2);
    EXPECT_EQ(t.deep->currentFrame(), 2);
    // The top clip has to be playing here, or the check that childStop leaves it alone would pass
    // without proving anything.
    t.top->play();
    Sutility::childStop(*t.top);
    EXPECT_TRUE(t.top->isPlaying());
    EXPECT_FALSE(t.middle->isPlaying());
    EXPECT_FALSE(t.deep->isPlaying());
}

TEST_F(DisplayHelpers, ToEnabledMakesTheWholeClipInertAndBack) {
    auto panel = clip();
    auto button = box(100, 100);
    panel->addChild(button);
    auto& stage = runtime.stage();
    // The pointer search starts at the stage, so the panel must hang below it to be found.
    stage.addChild(panel);
    EXPECT_EQ(rt::findPointerTarget(stage, 50, 50), button.get());

    Tutility::toEnabled(*panel, false);
    EXPECT_FALSE(panel->mouseEnabled());
    EXPECT_FALSE(panel->mouseChildren());
    EXPECT_TRUE(button->mouseEnabled());  // the content's own switches are left alone
    // With the panel inert the search does not come back empty: it falls through to the stage
    // itself.
    EXPECT_EQ(rt::findPointerTarget(stage, 50, 50), &stage);

    Tutility::toEnabled(*panel, true);
    EXPECT_EQ(rt::findPointerTarget(stage, 50, 50), button.get());
}

TEST_F(DisplayHelpers, ExceptAllKeepsOnlyTheNamedClipsPressable) {
    auto panel = clip();
    auto kept = clip();
    auto other = clip();
    auto caption = std::make_shared<rt::TextField>();
    // Switched on explicitly, so that the false expected below is the helper's work and not a
    // default.
    caption->setMouseEnabled(true);
    auto picture = box(1, 1);
    // The element type is spelled out because the list mixes clips, a text field and a sprite,
    // which share just their base type.
    for (auto c : std::vector<std::shared_ptr<rt::DisplayObject>>{kept, other, caption, picture})
        panel->addChild(c);
    // Three outcomes: the kept clip takes presses itself but its children do not, the other clip
    // and the text field are switched off, and a plain sprite is passed over with both switches as
    // they were.
    Tutility::mcExceptAllMouseEnaChildFalse(*panel, {kept.get()});
    EXPECT_TRUE(kept->mouseEnabled());
    EXPECT_FALSE(kept->mouseChildren());
    EXPECT_FALSE(other->mouseEnabled());
    EXPECT_FALSE(other->mouseChildren());
    EXPECT_FALSE(caption->mouseEnabled());
    EXPECT_TRUE(picture->mouseEnabled());
    EXPECT_TRUE(picture->mouseChildren());
}

TEST_F(DisplayHelpers, NextFrameWrapsToTheFirst) {
    auto c = clip(3);
    Tutility::mcNextFrame(*c);
    EXPECT_EQ(c->currentFrame(), 2);
    EXPECT_FALSE(c->isPlaying());
    // The two steps go from 2 to 3 and then from 3 back to 1.
    Tutility::mcNextFrame(*c);
    Tutility::mcNextFrame(*c);
    EXPECT_EQ(c->currentFrame(), 1);
}

TEST_F(DisplayHelpers, GlobalPointThroughAScaledAndMovedParent) {
    auto outer = std::make_shared<rt::Sprite>();
    outer->setPosition(100, 200);
    outer->setScale(2);
    auto inner = std::make_shared<rt::Sprite>();
    inner->setPosition(10, -5);
    auto item = std::make_shared<rt::Sprite>();
    item->setPosition(3, 4);
    outer->addChild(inner);
    inner->addChild(item);
    runtime.stage().addChild(outer);
    // The inner offsets add up to (10 + 3, -5 + 4) = (13, -1). Doubled and moved by (100, 200)
    // that is (126, 198), whole numbers that can be compared exactly.
    EXPECT_EQ(MyUtil::getGlobalPoint(*item), (rt::Point{100 + 2 * 13, 200 + 2 * -1}));

    outer->setRotation(90);  // (13, -1) turned a quarter: (1, 13), then scaled and moved
    // The expected point is (102, 226). It is compared with a tolerance because the sine and
    // cosine of a quarter turn are not exact in floating point.
    const rt::Point p = MyUtil::getGlobalPoint(*item);
    EXPECT_NEAR(p.x, 100 + 2 * 1, 1e-9);
    EXPECT_NEAR(p.y, 200 + 2 * 13, 1e-9);
}

TEST_F(DisplayHelpers, ChangeColorIsTheSilhouetteTint) {
    auto chara = clip();
    chara->setAlpha(0.5);
    // At full strength the multipliers drop to 0 and the offsets carry the colour alone: 0x42 is
    // 66, 0x21 is 33.
    Tutility::changeColor(*chara, "0x422100", 1);
    rt::ColorTransform silhouette;
    silhouette.redMultiplier = silhouette.greenMultiplier = silhouette.blueMultiplier = 0;
    silhouette.redOffset = 66;
    silhouette.greenOffset = 33;
    silhouette.blueOffset = 0;
    EXPECT_EQ(chara->colorTransform(), silhouette);
    // Each pixel becomes the colour with its own alpha.
    EXPECT_EQ(chara->colorTransform().apply(0x80FFFFFF), 0x80422100u);
    EXPECT_EQ(chara->colorTransform().apply(0xFF123456), 0xFF422100u);

    // Strength 0 clears the tint left by the call before, so a call replaces the transform rather
    // than adding to it.
    Tutility::changeColor(*chara, "0x422100", 0);
    EXPECT_TRUE(chara->colorTransform().isIdentity());

    // Half strength keeps half of the picture and adds half of the colour: 66 * 0.5 = 33 and 33 *
    // 0.5 = 16.5, with no rounding.
    Tutility::changeColor(*chara, "0x422100", 0.5);
    EXPECT_DOUBLE_EQ(chara->colorTransform().redMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(chara->colorTransform().redOffset, 33);
    EXPECT_DOUBLE_EQ(chara->colorTransform().greenOffset, 16.5);
}

TEST_F(DisplayHelpers, ChangeColorByName) {
    auto chara = clip();
    EXPECT_TRUE(Sutility::changeColor(*chara, "茶", 1));
    EXPECT_DOUBLE_EQ(chara->colorTransform().redOffset, 0xA5);
    EXPECT_DOUBLE_EQ(chara->colorTransform().greenOffset, 0x2A);
    // An opacity other than the default, so that a write by the refused call would show.
    chara->setAlpha(0.3);
    EXPECT_FALSE(Sutility::changeColor(*chara, "ピンク", 1));
    EXPECT_DOUBLE_EQ(chara->alpha(), 0.3);  // untouched
}

TEST_F(DisplayHelpers, MeidoChangeKeepsTheOpacity) {
    auto button = clip();
    button->setAlpha(0.4);
    // A negative amount darkens: the multiplier is 1 - 0.3 = 0.7 and nothing is added.
    MyUtil::meidoChange(*button, -0.3);
    EXPECT_DOUBLE_EQ(button->colorTransform().redMultiplier, 0.7);
    EXPECT_DOUBLE_EQ(button->colorTransform().redOffset, 0);
    EXPECT_DOUBLE_EQ(button->alpha(), 0.4);
    // A positive amount lightens towards white: the multiplier is 1 - 0.2 = 0.8 and the offset 0.2
    // * 255 = 51. It starts afresh; on top of the earlier call the multiplier would be 0.56.
    MyUtil::meidoChange(*button, 0.2);
    EXPECT_DOUBLE_EQ(button->colorTransform().blueMultiplier, 0.8);
    EXPECT_DOUBLE_EQ(button->colorTransform().blueOffset, 51);
    EXPECT_DOUBLE_EQ(button->alpha(), 0.4);
}

TEST_F(DisplayHelpers, SortYPutsLowerPiecesInFront) {
    auto desk = std::make_shared<rt::Sprite>();
    auto background = std::make_shared<rt::Sprite>();
    auto a = std::make_shared<rt::Sprite>();
    auto b = std::make_shared<rt::Sprite>();
    auto c = std::make_shared<rt::Sprite>();
    auto hud = std::make_shared<rt::Sprite>();
    a->setY(300);
    b->setY(100);
    c->setY(200);
    for (auto o : {background, a, b, hud, c}) desk->addChild(o);
    Utility::sortY({a, b, c}, *desk);
    EXPECT_EQ(desk->getChildIndex(*background), 0);
    EXPECT_LT(desk->getChildIndex(*b), desk->getChildIndex(*c));
    EXPECT_LT(desk->getChildIndex(*c), desk->getChildIndex(*a));
    // Index 4 is the top of five children, so the lowest piece ends up above the hud, which is not
    // in the sorted list.
    EXPECT_EQ(desk->getChildIndex(*a), 4);
}

TEST_F(DisplayHelpers, OugiCircleDrawsASectorOfShortPieces) {
    rt::Sprite pie;
    pie.graphics().drawRect(0, 0, 1, 1);  // cleared first
    // Centre (10, 20), radius 50, from 0 degrees over a sweep of 5. The sweep splits into 1 + 2 +
    // 2 degrees, hence three curves.
    Tutility::ougiCircle(pie, 10, 20, 50, 0, 5, {0x000000, 0}, {0xFF0000, 0.5});
    const auto& cmds = pie.graphics().commands();
    // no line, fill, move to centre, line to start, 1 + 2 pieces, back to centre, end
    ASSERT_EQ(cmds.size(), 9u);
    const auto& noLine = std::get<rt::gfx::LineStyle>(cmds[0]);
    // An outline of thickness 0 must mean no line at all; either way of recording that is
    // accepted.
    EXPECT_TRUE(noLine.noLine || std::isnan(noLine.thickness));
    EXPECT_EQ(std::get<rt::gfx::BeginFill>(cmds[1]).color, 0xFF0000u);
    EXPECT_DOUBLE_EQ(std::get<rt::gfx::BeginFill>(cmds[1]).alpha, 0.5);
    EXPECT_EQ(std::get<rt::gfx::MoveTo>(cmds[2]).x, 10);
    const auto start = std::get<rt::gfx::LineTo>(cmds[3]);
    EXPECT_DOUBLE_EQ(start.x, 60);
    EXPECT_DOUBLE_EQ(start.y, 20);
    // The remainder (1 degree) comes first, then whole 2-degree pieces.
    const double rad = std::numbers::pi / 180;
    const auto first = std::get<rt::gfx::CurveTo>(cmds[4]);
    EXPECT_NEAR(first.x, 10 + 50 * std::cos(1 * rad), 1e-9);
    EXPECT_NEAR(first.y, 20 + 50 * std::sin(1 * rad), 1e-9);
    // The control point is where the tangents at both ends meet: on the bisecting ray at
    // r / cos(half the angle) from the centre.
    EXPECT_NEAR(std::hypot(first.cx - 10, first.cy - 20), 50 / std::cos(0.5 * rad), 1e-9);
    EXPECT_NEAR(std::atan2(first.cy - 20, first.cx - 10), 0.5 * rad, 1e-9);
    const auto second = std::get<rt::gfx::CurveTo>(cmds[5]);
    // This piece runs from 1 to 3 degrees, so its control point lies on the ray at 2.
    EXPECT_NEAR(std::atan2(second.cy - 20, second.cx - 10), 2 * rad, 1e-9);
    const auto last = std::get<rt::gfx::CurveTo>(cmds[6]);
    // The last piece must end exactly at start plus sweep, or the sector would not close at the
    // right angle.
    EXPECT_NEAR(last.x, 10 + 50 * std::cos(5 * rad), 1e-9);
    EXPECT_NEAR(last.y, 20 + 50 * std::sin(5 * rad), 1e-9);
    EXPECT_EQ(std::get<rt::gfx::LineTo>(cmds[7]).x, 10);
    EXPECT_EQ(std::get<rt::gfx::LineTo>(cmds[7]).y, 20);
    EXPECT_TRUE(std::holds_alternative<rt::gfx::EndFill>(cmds[8]));
}

TEST_F(DisplayHelpers, OugiCircleWithAnOutlineAndASmallSweep) {
    rt::Sprite pie;
    Tutility::ougiCircle(pie, 0, 0, 10, 90, 1.5, {0x00FF00, 3}, {0x0000FF, 1});
    const auto& cmds = pie.graphics().commands();
    // A sweep of 1.5 is less than one whole piece, so the remainder is the single curve beside the
    // six fixed commands.
    ASSERT_EQ(cmds.size(), 7u);  // one piece
    const auto& line = std::get<rt::gfx::LineStyle>(cmds[0]);
    EXPECT_DOUBLE_EQ(line.thickness, 3);
    EXPECT_EQ(line.color, 0x00FF00u);
    const auto piece = std::get<rt::gfx::CurveTo>(cmds[4]);
    EXPECT_NEAR(piece.x, 10 * std::cos(91.5 * std::numbers::pi / 180), 1e-9);
    EXPECT_NEAR(piece.y, 10 * std::sin(91.5 * std::numbers::pi / 180), 1e-9);
}

}  // namespace
